/*
 * Shows either a built-in companion drawing, rendered as vectors from its SVG, or the class's own
 * raster picture, decoded once at the device's pixel size, centred in a fixed square. setInputs
 * ignores identical inputs; otherwise reload throws away both the renderer and the image and
 * builds whichever one the id calls for. paintEvent draws the renderer when it is valid, else the
 * picture. The ids "custom" and "none" are handled apart; any other id is looked up among the
 * built-in drawings.
 */
#include "features/common/character_art.h"

#include "features/common/characters.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

const QString kCustomId = u"custom"_s;
const QString kNoneId = u"none"_s;

// The kinds of picture a class's own picture may be, told by its content. Drawings (SVG) are not among
// them: a drawing can name other files, and showing it would open them.
const QList<QByteArray> kRasterFormats = {"png", "jpeg", "jpg", "gif", "webp", "bmp"};

// Decodes the own picture straight at the size it is shown, after checking its header: a picture that claims
// huge dimensions is never decoded at all.
QImage decodePicture(const QByteArray& bytes, int side) {
    // Empty data or a zero side give a null image, which paintEvent then leaves blank.
    if (bytes.isEmpty() || side <= 0)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is read from the bytes' header, not from any name, and lower-cased to match the
    // list.
    const QByteArray format = QImageReader::imageFormat(&buffer).toLower();
    if (!kRasterFormats.contains(format))
        return {};
    QImageReader reader(&buffer, format);
    // With the format fixed, the reader does not fall back to other decoders.
    reader.setAutoDetectImageFormat(false);
    // Applies the orientation stored in the picture, so a rotated photo shows upright.
    reader.setAutoTransform(true);
    // The reader takes the size from the header, before any pixels are decoded.
    const QSize full = reader.size();
    if (!full.isValid() || full.isEmpty() || full.width() > kMaxCustomImageSide || full.height() > kMaxCustomImageSide)
        return {};
    // A 400x200 picture at side 120 decodes to 120x60; a very thin one still gets at least 1x1.
    reader.setScaledSize(full.scaled(side, side, Qt::KeepAspectRatio).expandedTo({1, 1}));
    return reader.read();
}

} // namespace

CharacterArt::CharacterArt(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

CharacterArt::~CharacterArt() = default;

bool CharacterArt::isVisible(const QString& id, const std::optional<QString>& customImage) {
    if (id == kNoneId)
        return false;
    if (id == kCustomId)
        return decodeCustomImage(customImage).has_value();
    return characterSvg(id).has_value();
}

void CharacterArt::setInputs(const Inputs& inputs) {
    // Equal inputs do nothing, so callers may set the same inputs repeatedly without reloading.
    if (inputs == m_inputs)
        return;
    // A fuzzy comparison keeps tiny float differences from asking for a new layout.
    const bool sizeChanged = !qFuzzyCompare(inputs.size, m_inputs.size);
    m_inputs = inputs;
    reload();
    if (sizeChanged)
        updateGeometry();
    update();
}

void CharacterArt::reload() {
    // Both are cleared first, so switching between a drawing and a picture never leaves the old
    // one to paint.
    m_drawing.reset();
    m_picture = {};
    const int side = qRound(m_inputs.size);
    // A size of 80.4 gives an 80x80 widget, matching sizeHint.
    setFixedSize(side, side);
    if (m_inputs.id == kCustomId) {
        if (const auto bytes = decodeCustomImage(m_inputs.customImage))
            m_picture = decodePicture(*bytes, qCeil(m_inputs.size * devicePixelRatioF()));
        setAccessibleName(characterLabel(m_inputs.id));
        return;
    }
    if (const auto svg = characterSvg(m_inputs.id)) {
        // An unreadable SVG still gives a renderer; paintEvent checks isValid before drawing it.
        m_drawing = std::make_unique<QSvgRenderer>(svg->toUtf8());
        m_drawing->setAspectRatioMode(Qt::KeepAspectRatio);
    }
    setAccessibleName(characterLabel(m_inputs.id));
}

QSize CharacterArt::sizeHint() const {
    const int side = qRound(m_inputs.size);
    return {side, side};
}

void CharacterArt::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, m_inputs.size, m_inputs.size);
    if (m_drawing && m_drawing->isValid()) {
        m_drawing->render(&p, box);
    } else if (!m_picture.isNull()) {
        // The physical-size picture is drawn back into the logical square, centred and kept in
        // proportion: a 120x60 image in an 80 box shows as 80x40 starting at y 20.
        QSizeF shown = QSizeF(m_picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(box.center() - QPointF(shown.width(), shown.height()) / 2, shown), m_picture);
    }
}

} // namespace veltro
