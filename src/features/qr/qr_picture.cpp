#include "features/qr/qr_picture.h"

#include "core/theme/app_theme.h"

#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <cerrno>
#include <cmath>
#include <qrencode.h>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Tile geometry, as parts of its side.
constexpr qreal tileCornerRatio = 0.03;
constexpr qreal tileMarginRatio = 0.06;

// Picture geometry in pixels: the code's side, the white margin and the gap above the caption.
constexpr qreal pngCodeSide = 1024;
constexpr qreal pngMargin = 0.08 * pngCodeSide;
constexpr qreal pngCaptionGap = 0.04 * pngCodeSide;
constexpr qreal pngCaptionSize = 0.065 * pngCodeSide;
constexpr int pngCaptionLines = 2;
// The picture is measured and painted at 96 dots per inch, whatever the screen's, so the caption's size in
// pixels is the same on every computer.
constexpr int pngDotsPerMeter = 3780;

QImage pictureCanvas(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(pngDotsPerMeter);
    image.setDotsPerMeterY(pngDotsPerMeter);
    return image;
}

// The caption's lines, wrapped at the code's width, with a cut second line ending in "…".
QStringList captionLines(const QString& caption, const QFont& font, QPaintDevice* device) {
    QTextLayout layout(caption, font, device);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(pngCodeSide);
        if (lines.size() == pngCaptionLines - 1) {
            // The last line allowed takes the rest of the text, cut where it no longer fits.
            const QString rest = caption.mid(line.textStart()).trimmed();
            lines.append(elidedWithEllipsis(rest, QFontMetricsF(font, device), pngCodeSide));
            break;
        }
        lines.append(caption.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QFont captionFont(const QString& family) {
    QFont font(family);
    font.setPointSizeF(pngCaptionSize * 72.0 / 96.0); // pixels at the canvas's 96 dots per inch
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace

Result<QrModules, QrModules::Failure> QrModules::encode(const QString& content) {
    const QByteArray bytes = content.toUtf8();
    errno = 0;
    QRcode* code = QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                                     QR_ECLEVEL_M);
    if (code == nullptr) {
        return Result<QrModules, Failure>::failure(errno == ERANGE ? Failure::tooLong : Failure::encoderError);
    }
    QrModules modules;
    modules.m_width = code->width;
    modules.m_dark.resize(qsizetype(code->width) * code->width);
    for (qsizetype i = 0; i < modules.m_dark.size(); ++i) {
        modules.m_dark[i] = (code->data[i] & 1) != 0; // the lowest bit of each byte marks a dark module
    }
    QRcode_free(code);
    return modules;
}

void QrModules::paint(QPainter& painter, const QRectF& square) const {
    if (m_width == 0) {
        return;
    }
    // Aliased runs of whole rows: neighbouring modules share their edges exactly, so no hairline of white
    // shows between them at any fractional module size.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const qreal module = square.width() / m_width;
    for (int row = 0; row < m_width; ++row) {
        int column = 0;
        while (column < m_width) {
            if (!isDark(column, row)) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < m_width && isDark(column, row)) {
                ++column;
            }
            painter.drawRect(
                QRectF(square.left() + start * module, square.top() + row * module, (column - start) * module, module));
        }
    }
    painter.restore();
}

QrPicture::QrPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(u"qr-picture"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(1, 1);
}

void QrPicture::setContent(const QString& content) {
    if (content == m_content && (m_modules || content.isEmpty())) {
        return;
    }
    m_content = content;
    auto encoded = QrModules::encode(content);
    m_modules = encoded.ok() ? std::optional<QrModules>(std::move(encoded).value()) : std::nullopt;
    update();
}

QRectF QrPicture::tileRect() const {
    const qreal side = std::min(width(), height());
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

QRectF QrPicture::codeRect() const {
    const QRectF tile = tileRect();
    const qreal margin = tileMarginRatio * tile.width();
    return tile.adjusted(margin, margin, -margin, -margin);
}

void QrPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = tileRect();
    const qreal radius = tileCornerRatio * tile.width();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(tile, radius, radius);
    if (m_modules) {
        m_modules->paint(painter, codeRect());
    } else if (!m_content.isEmpty()) {
        // Only a link edited by hand into the saved file can be too long; say so rather than show a
        // blank tile that looks like a code that failed to load.
        const BoardTheme theme = BoardTheme::of(this);
        painter.setPen(QColor(0xFF666666));
        painter.setFont(theme.textFont(theme.size(1)));
        painter.drawText(codeRect(), Qt::AlignCenter | Qt::TextWordWrap, u"너무 길어서 QR 한 장에 안 들어가요"_s);
    }
}

void QrPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    if (tileRect().contains(event->position())) {
        Q_EMIT doubleTapped();
    }
    event->accept();
}

QString elidedWithEllipsis(const QString& text, const QFontMetricsF& metrics, qreal width) {
    if (metrics.horizontalAdvance(text) <= width) {
        return text;
    }
    const QString ellipsis(QChar(0x2026));
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.toEnd();
    for (qsizetype end = graphemes.toPreviousBoundary(); end > 0; end = graphemes.toPreviousBoundary()) {
        const QString cut = text.left(end).trimmed() + ellipsis;
        if (metrics.horizontalAdvance(cut) <= width) {
            return cut;
        }
    }
    return ellipsis;
}

QStringList qrCaptionLines(const QString& caption, const QString& fontFamily) {
    QImage measure = pictureCanvas(1, 1);
    const QString trimmed = caption.trimmed();
    return trimmed.isEmpty() ? QStringList() : captionLines(trimmed, captionFont(fontFamily), &measure);
}

Result<QByteArray> renderQrPng(const QString& content, const QString& fontFamily, const QString& caption) {
    auto modules = QrModules::encode(content);
    if (!modules) {
        return Result<QByteArray>::failure(u"QR 코드를 만들지 못했어요"_s);
    }
    const QFont font = captionFont(fontFamily);
    QImage measure = pictureCanvas(1, 1);
    const QString trimmed = caption.trimmed();
    const QStringList lines = trimmed.isEmpty() ? QStringList() : captionLines(trimmed, font, &measure);

    const QFontMetricsF metrics(font, &measure);
    const qreal imageWidth = pngCodeSide + 2 * pngMargin;
    qreal imageHeight = pngCodeSide + 2 * pngMargin;
    if (!lines.isEmpty()) {
        imageHeight += pngCaptionGap + lines.size() * metrics.height();
    }
    QImage image = pictureCanvas(int(std::ceil(imageWidth)), int(std::ceil(imageHeight)));
    if (image.isNull()) {
        return Result<QByteArray>::failure(u"그림을 만들지 못했어요"_s);
    }
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        modules->paint(painter, QRectF(pngMargin, pngMargin, pngCodeSide, pngCodeSide));
        if (!lines.isEmpty()) {
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setFont(font);
            painter.setPen(Qt::black);
            qreal widest = 0;
            for (const QString& line : lines) {
                widest = std::max(widest, metrics.horizontalAdvance(line));
            }
            // Lines are centred on each other inside a block that is itself centred on the picture.
            const qreal left = (imageWidth - widest) / 2;
            qreal top = pngMargin + pngCodeSide + pngCaptionGap;
            for (const QString& line : lines) {
                painter.drawText(QRectF(left, top, widest, metrics.height()), Qt::AlignHCenter | Qt::AlignTop, line);
                top += metrics.height();
            }
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return Result<QByteArray>::failure(u"그림을 만들지 못했어요"_s);
    }
    return png;
}

} // namespace veltro
