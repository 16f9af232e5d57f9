/*
 * Paints the meal card's small controls. MealFlatButton has three looks (a centred icon, a plain
 * text title elided to its width, and a soft pill), and TodayPill is an outlined accent pill. Each
 * is sized from a logical pixel size passed through scaledPx for the board theme. Their setters
 * call updateGeometry and update only when a value changes, and both repaint on theme changes.
 * MealFlatButton's size hints never go below kLeastTouch.
 */
#include "features/meals/meal_controls.h"

#include "core/theme/app_theme.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "core/theme/touch.h"
#include "features/meals/meal_text.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The ink opacity of an unavailable button.
constexpr qreal unavailableOpacity = 0.25;
// How far a pressed soft pill mixes toward the ink.
constexpr qreal pressedShade = 0.12;
// Pills: padding around the text, in multiples of the text size.
constexpr qreal pillPadH = 0.6;
constexpr qreal pillPadV = 0.25;
// TodayPill's fill opacity at rest; a press doubles it.
constexpr qreal todayFillOpacity = 0.16;

} // namespace

MealFlatButton::MealFlatButton(Look look, QWidget* parent) : QAbstractButton(parent), m_look(look) {
    repaintOnThemeChange(this);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A faded control takes no tap, and neither does the card under it.
    setAttribute(Qt::WA_NoMousePropagation);
}

void MealFlatButton::setLook(Look look) {
    if (look != m_look) {
        m_look = look;
        updateGeometry();
        update();
    }
}

void MealFlatButton::setIconName(const QString& name) {
    if (name != m_iconName) {
        m_iconName = name;
        update();
    }
}

void MealFlatButton::setPixelSize(qreal pixelSize) {
    if (!qFuzzyCompare(pixelSize, m_pixelSize)) {
        m_pixelSize = pixelSize;
        updateGeometry();
        update();
    }
}

// Disabling also blocks clicks, and the arrow cursor shows that nothing happens.
void MealFlatButton::setAvailable(bool available) {
    if (available != m_available) {
        m_available = available;
        setEnabled(available);
        setCursor(available ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

// The logical size passed through the theme's scaling; every size and paint call uses this, not
// m_pixelSize directly.
qreal MealFlatButton::pixels() const {
    return scaledPx(m_pixelSize, BoardTheme::of(this));
}

QSize MealFlatButton::sizeHint() const {
    const qreal px = pixels();
    // However small the card, a finger still finds the button: the box never goes under the least touch.
    const QSize least(kLeastTouch, kLeastTouch);
    if (m_look == Look::icon) {
        // An icon's box is its pixel size squared, grown to the touch floor.
        return QSizeF(px, px).toSize().expandedTo(least);
    }
    const QFontMetricsF metrics(mealFont(BoardTheme::of(this), px));
    const qreal textWidth = metrics.horizontalAdvance(text());
    if (m_look == Look::softPill) {
        return QSizeF(textWidth + 2 * pillPadH * px, metrics.height() + 2 * pillPadV * px).toSize().expandedTo(least);
    }
    // Rounding the width up and adding one pixel keeps the title from being elided at its own hint
    // width.
    return QSizeF(std::ceil(textWidth) + 1, metrics.height()).toSize().expandedTo(least);
}

QSize MealFlatButton::minimumSizeHint() const {
    // A text title can shrink down to its ellipsis.
    return m_look == Look::text ? QSize(std::max(qRound(pixels() * 2), kLeastTouch), sizeHint().height()) : sizeHint();
}

void MealFlatButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const BoardTheme theme = BoardTheme::of(this);
    const QColor ink = m_available ? theme.palette.mutedInk : withOpacity(theme.palette.mutedInk, unavailableOpacity);
    const qreal px = pixels();
    if (m_look == Look::icon) {
        // The icon stays at its pixel size, centred in a box that may be larger because of the
        // touch floor.
        const QRectF box(QPointF((width() - px) / 2, (height() - px) / 2), QSizeF(px, px));
        paintIcon(painter, box, m_iconName, ink);
        return;
    }
    const QFont font = mealFont(theme, px);
    painter.setFont(font);
    if (m_look == Look::softPill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? mixed(theme.palette.softAccent, theme.palette.ink, pressedShade)
                                  : theme.palette.softAccent);
        const qreal radius = height() / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        painter.setPen(theme.palette.ink);
        painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
        return;
    }
    painter.setPen(ink);
    // Elision applies only when the layout gives the title less than its hint, down to the minimum
    // from minimumSizeHint.
    const QString shown = QFontMetricsF(font).elidedText(text(), Qt::ElideRight, width());
    painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

TodayPill::TodayPill(QWidget* parent) : QAbstractButton(parent) {
    repaintOnThemeChange(this);
    setText(u"오늘"_s);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TodayPill::setPixelSize(qreal pixelSize) {
    if (!qFuzzyCompare(pixelSize, m_pixelSize)) {
        m_pixelSize = pixelSize;
        updateGeometry();
        update();
    }
}

QSize TodayPill::sizeHint() const {
    const qreal px = scaledPx(m_pixelSize, BoardTheme::of(this));
    const QFontMetricsF metrics(mealFont(BoardTheme::of(this), px));
    // Unlike MealFlatButton, this hint has no touch floor.
    return QSizeF(metrics.horizontalAdvance(text()) + 2 * pillPadH * px, metrics.height() + 2 * pillPadV * px).toSize();
}

void TodayPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const BoardTheme theme = BoardTheme::of(this);
    const QColor accent = theme.palette.accent;
    const qreal radius = height() / 2.0;
    painter.setPen(QPen(accent, 1.5));
    painter.setBrush(withOpacity(accent, isDown() ? 2 * todayFillOpacity : todayFillOpacity));
    // Insetting by half the 1.5 pen width keeps the whole outline inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    // The label in the accent, darkened toward the ink so light accents stay readable.
    painter.setPen(mixed(accent, theme.palette.ink, 0.35));
    painter.setFont(mealFont(theme, scaledPx(m_pixelSize, theme)));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
}

} // namespace veltro
