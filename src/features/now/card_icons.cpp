/*
 * Paints small SVG icons recoloured to a given colour, and provides a round icon button that draws
 * with them and takes no focus. paintTintedSvg keeps each resource's SVG text in a static cache,
 * swaps its black fill for the colour's hex, and renders it into the box at the colour's alpha.
 * The button sizes itself from the theme's scale plus padding, draws a filled or pressed circle
 * behind the icon, and lays itself out again when the theme changes.
 */
#include "features/now/card_icons.h"

#include "core/theme/app_theme.h"
#include "core/theme/colors.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

// The resource initialiser must be called from the global namespace.
static void initCardIcons() {
    Q_INIT_RESOURCE(card_icons);
}

namespace veltro {

namespace {

constexpr qreal kPressedShade = 0.15;
constexpr qreal kPressedMix = 0.3;

} // namespace

void paintTintedSvg(QPainter& painter, const QString& resource, const QColor& color, const QRectF& box) {
    // The icons are tiny and few; their text is read once and recoloured on the spot.
    static QHash<QString, QByteArray> sources;
    // This static's initialiser registers the resources exactly once, on the first paint, before
    // any resource file is opened.
    [[maybe_unused]] static const bool loaded = (initCardIcons(), true);
    auto found = sources.find(resource);
    if (found == sources.end()) {
        QFile file(resource);
        // A resource that cannot be opened is cached as empty, so it is not tried again; the
        // renderer then rejects it and nothing is drawn.
        found = sources.insert(resource, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    QByteArray svg = *found;
    svg.replace("#000000", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return;
    painter.save();
    // The replaced hex carries no alpha, so the colour's alpha is applied as painter opacity,
    // multiplied into any opacity already set.
    painter.setOpacity(painter.opacity() * color.alphaF());
    renderer.render(&painter, box);
    painter.restore();
}

RoundIconButton::RoundIconButton(const QString& resource, qreal iconSize, QWidget* parent)
    : QAbstractButton(parent), m_resource(resource), m_iconSize(iconSize) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void RoundIconButton::setFilled(bool filled) {
    if (filled != m_filled) {
        m_filled = filled;
        update();
    }
}

int RoundIconButton::side() const {
    return qCeil(m_iconSize * BoardTheme::of(this).scale + 2 * padding);
}

void RoundIconButton::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    const Palette& palette = theme.palette;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (m_filled) {
        p.setBrush(isDown() ? mixed(palette.softAccent, palette.accent, kPressedMix) : palette.softAccent);
        p.drawEllipse(QRectF(rect()));
    } else if (isDown()) {
        p.setBrush(withOpacity(palette.mutedInk, kPressedShade));
        p.drawEllipse(QRectF(rect()));
    }
    const qreal icon = m_iconSize * theme.scale;
    paintTintedSvg(p, m_resource, m_filled ? palette.ink : palette.mutedInk,
                   QRectF(QPointF(width() - icon, height() - icon) / 2, QSizeF(icon, icon)));
}

bool RoundIconButton::event(QEvent* event) {
    if (isBoardThemeChange(event)) {
        updateGeometry();
        update();
    }
    return QAbstractButton::event(event);
}

} // namespace veltro
