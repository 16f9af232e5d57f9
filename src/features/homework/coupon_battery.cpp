/*
 * Draws a coupon count as a clickable card: an optional term label, the count in digit cells, the
 * goal after a slash, and a small battery bar filled to the count's share of the goal, with onOpen
 * called on click. The coupon_look helpers turn a count and target into a goal of at least 1, a
 * percent clamped to 0 to 100, and a colour from couponColor. setInputs stores the inputs,
 * rebuilds the text, accessible name and tooltip, and asks for new geometry. sizeHint and
 * paintEvent walk the same left-to-right run of pieces, so a width change must be made in both.
 */
#include "features/homework/coupon_battery.h"

#include "core/logic/homework/coupons.h"
#include "core/theme/app_theme.h"
#include "core/theme/digit_cells.h"
#include "core/theme/scaled_px.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace coupon_look {

// A target of zero or below becomes 1, so percentOf never divides by zero and the card reads "/
// 1".
qint64 goalOf(qint64 target) {
    return std::max<qint64>(1, target);
}

// Example: 3 of 10 gives 30; 15 of 10 gives 150, clamped to 100; 3 against a target of 0 uses goal
// 1 and also gives 100.
qreal percentOf(qint64 count, qint64 target) {
    return std::clamp(qreal(count) / qreal(goalOf(target)) * 100, 0.0, 100.0);
}

QColor colorOf(qint64 count, qint64 target) {
    return QColor::fromRgba(couponColor(percentOf(count, target)));
}

void paintBar(QPainter& painter, const QRectF& box, qreal fraction, const QColor& fill, qreal radius,
              qreal innerRadius, qreal outline) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The outer rect is inset by half the outline so the pen, centred on its edge, stays inside
    // box.
    const QRectF outer = box.adjusted(outline / 2, outline / 2, -outline / 2, -outline / 2);
    painter.setPen(outline > 0 ? QPen(fill, outline) : QPen(Qt::NoPen));
    painter.setBrush(track);
    painter.drawRoundedRect(outer, radius, radius);
    const QRectF inner = box.adjusted(outline, outline, -outline, -outline);
    // Example: a 56 by 18 box with outline 2 gives a 52 by 14 inner rect, and fraction 0.3 fills
    // 15.6 of its width.
    const qreal width = inner.width() * std::clamp(fraction, 0.0, 1.0);
    // At fraction 0 only the track is drawn.
    if (width > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(inner.topLeft(), QSizeF(width, inner.height())), innerRadius, innerRadius);
    }
    painter.restore();
}

} // namespace coupon_look

namespace {

constexpr qreal batteryTermSize = 14.4;
constexpr qreal batteryCountSize = 30;
constexpr qreal batteryGoalSize = 16;
constexpr qreal batteryLineHeight = 1.1;
constexpr int batteryTermGap = 8;
constexpr int batteryBoxGap = 10;
constexpr QSizeF batteryBox{56, 18};
constexpr qreal batteryBoxRadius = 6;
constexpr qreal batteryBarRadius = 3;
constexpr qreal batteryOutline = 2;
constexpr qreal batteryPadH = 16;
constexpr qreal batteryPadV = 10;
constexpr qreal batteryCardRadius = 20;

} // namespace

struct CouponBattery::Fonts {
    QFont term;
    QFont count;
    QFont goal;
};

CouponBattery::CouponBattery(Callbacks callbacks, QWidget* parent)
    : QAbstractButton(parent), m_callbacks(std::move(callbacks)) {
    repaintOnThemeChange(this);
    setObjectName(u"coupon-battery"_s);
    setCursor(Qt::PointingHandCursor);
    // NoFocus keeps a click on the card from taking keyboard focus away from other widgets.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onOpen)
            m_callbacks.onOpen();
    });
    // m_shown is still false here, so the default inputs are applied even though they equal
    // m_inputs and the text gets set.
    setInputs({});
}

void CouponBattery::setInputs(const Inputs& inputs) {
    // Skips identical inputs, but only after the first call has filled the text.
    if (m_shown && inputs == m_inputs)
        return;
    m_shown = true;
    m_inputs = inputs;
    const QString goal = QString::number(coupon_look::goalOf(inputs.goal));
    const QString count = QString::number(inputs.count);
    setText(inputs.term + u' ' + count + u" / "_s + goal);
    setAccessibleName(text());
    setToolTip(goal + u"개 모으면 상을 받아요 (지금 "_s + count + u"개)"_s);
    // The count's digits change the width sizeHint reports, so the layout is asked to measure
    // again.
    updateGeometry();
    update();
}

QColor CouponBattery::color() const {
    return coupon_look::colorOf(m_inputs.count, m_inputs.goal);
}

CouponBattery::Fonts CouponBattery::fonts() const {
    const BoardTheme theme = BoardTheme::of(this);
    return {theme.textFont(scaledPx(batteryTermSize, theme)), theme.textFont(scaledPx(batteryCountSize, theme)),
            theme.textFont(scaledPx(batteryGoalSize, theme))};
}

QSize CouponBattery::sizeHint() const {
    const Fonts f = fonts();
    const QString goal = u" / "_s + QString::number(coupon_look::goalOf(m_inputs.goal));
    // Sums the same pieces paintEvent advances x through: padding, count digits, goal text, gap
    // and bar.
    qreal width = batteryPadH * 2 + digitCellsWidth(QString::number(m_inputs.count), f.count) +
                  QFontMetricsF(f.goal).horizontalAdvance(goal) + batteryBoxGap + batteryBox.width();
    // The term and its gap count only when a term is set, as in paintEvent.
    if (!m_inputs.term.isEmpty())
        width += QFontMetricsF(f.term).horizontalAdvance(m_inputs.term) + batteryTermGap;
    const qreal height = batteryPadV * 2 + QFontMetricsF(f.count).height() * batteryLineHeight;
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void CouponBattery::paintEvent(QPaintEvent*) {
    const Palette& palette = BoardTheme::of(this).palette;
    const Fonts f = fonts();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A pressed card uses softAccent in place of surface.
    painter.setBrush(isDown() ? palette.softAccent : palette.surface);
    painter.drawRoundedRect(QRectF(rect()), batteryCardRadius, batteryCardRadius);

    // Everything stands on the count's baseline, centred in the card's height.
    const QFontMetricsF countMetrics(f.count);
    const qreal baseline = (height() - countMetrics.height()) / 2 + countMetrics.ascent();
    qreal x = batteryPadH;
    if (!m_inputs.term.isEmpty()) {
        painter.setFont(f.term);
        painter.setPen(palette.mutedInk);
        painter.drawText(QPointF(x, baseline), m_inputs.term);
        x += QFontMetricsF(f.term).horizontalAdvance(m_inputs.term) + batteryTermGap;
    }
    const QColor tone = color();
    painter.setPen(tone);
    // drawDigitCells returns the x just past the last digit, where the goal text starts.
    x = drawDigitCells(painter, x, baseline, QString::number(m_inputs.count), f.count);
    painter.setFont(f.goal);
    painter.setPen(palette.mutedInk);
    const QString goal = u" / "_s + QString::number(coupon_look::goalOf(m_inputs.goal));
    painter.drawText(QPointF(x, baseline), goal);
    x += QFontMetricsF(f.goal).horizontalAdvance(goal) + batteryBoxGap;
    const QRectF box(QPointF(x, (height() - batteryBox.height()) / 2), batteryBox);
    // The percent is divided by 100 because paintBar takes a fraction from 0 to 1.
    coupon_look::paintBar(painter, box, coupon_look::percentOf(m_inputs.count, m_inputs.goal) / 100, tone,
                          batteryBoxRadius, batteryBarRadius, batteryOutline);
}

} // namespace veltro
