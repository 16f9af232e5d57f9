/*
 * Paints four chart widgets for the records report by hand with QPainter. Each takes its data
 * through a setter that returns early when nothing changed, and otherwise stores the data and asks
 * for a repaint. Setters whose data affects size also ask for a geometry update. Colours come from
 * noteKinds() and the board theme's palette, and every widget repaints on a theme change. ToneBar
 * splits one bar between the praise and conflict colours, and MonthlyBars stacks kind colours in
 * each month's column. KindBars draws one line per kind and maps taps back through the same
 * lineRect. PartnerChips measures its chips, lays them out with wrapChips and uses that layout for
 * both its height and its painting.
 */
#include "features/records/record_charts.h"

#include "core/logic/records/behaviour.h"
#include "core/theme/app_theme.h"

#include "core/theme/colors.h"
#include "core/theme/scaled_px.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace record_charts_detail {

// Size of the dash drawn when there is nothing to weigh. It also fixes ToneBar's height through
// the 1.3 factor in sizeHint.
constexpr qreal kDashEm = 1.0;

QColor kindColour(const QString& id) {
    return QColor::fromRgba(noteKind(id).colour);
}

} // namespace record_charts_detail

namespace rchd = record_charts_detail;

ToneBar::ToneBar(QWidget* parent) : QWidget(parent) {
    repaintOnThemeChange(this);
    // A fixed policy makes the widget keep exactly its sizeHint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToneBar::setCounts(qint64 good, qint64 bad) {
    if (good == m_good && bad == m_bad)
        return;
    m_good = good;
    m_bad = bad;
    update();
}

QSize ToneBar::sizeHint() const {
    const BoardTheme theme = BoardTheme::of(this);
    // The height is the larger of the bar height and 1.3 times the dash's font size, so the dash
    // is never cut off.
    return {barWidth, qCeil(std::max<qreal>(barHeight, theme.size(rchd::kDashEm) * 1.3))};
}

void ToneBar::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A zero or negative sum draws the dash instead of dividing by it below.
    if (m_good + m_bad <= 0) {
        p.setPen(theme.palette.mutedInk);
        p.setFont(theme.textFont(theme.size(rchd::kDashEm)));
        p.drawText(rect(), Qt::AlignCenter, u"—"_s);
        return;
    }
    const QRectF bar((width() - barWidth) / 2.0, (height() - barHeight) / 2.0, barWidth, barHeight);
    QPainterPath clip;
    // The rounded clip gives both plain rectangles the round ends of one bar.
    clip.addRoundedRect(bar, barHeight / 2.0, barHeight / 2.0);
    p.setClipPath(clip);
    // Praise takes good/(good+bad) of the width. Example: good 3 and bad 1 on 110 px gives 82.5 px
    // of praise colour and 27.5 px of conflict colour.
    const qreal goodWidth = bar.width() * qreal(m_good) / qreal(m_good + m_bad);
    p.fillRect(QRectF(bar.left(), bar.top(), goodWidth, bar.height()), rchd::kindColour(u"praise"_s));
    p.fillRect(QRectF(bar.left() + goodWidth, bar.top(), bar.width() - goodWidth, bar.height()),
               rchd::kindColour(u"conflict"_s));
}

namespace record_charts_plots {

// Monthly bars.
constexpr qreal kColumnSide = 4;
constexpr qreal kFigureLine = 20;
constexpr qreal kAboveBar = 2;
constexpr qreal kBelowBar = 4;
constexpr qreal kBarRadius = 8;
constexpr qreal kFlatLine = 2;
constexpr qreal kMonthEm = 0.9;
constexpr int kMinWidth = 240;
// Kind bars.
constexpr qreal kKindLabelWidth = 92;
constexpr qreal kKindBarHeight = 18;
constexpr qreal kKindCountWidth = 28;
constexpr qreal kKindGap = 8;
constexpr qreal kKindLineSpace = 3;
constexpr qreal kKindTotalGap = 4;
constexpr qreal kKindTextPx = 15;
// Partner chips.
constexpr qreal kChipGap = 6;
constexpr qreal kChipRadius = 12;
constexpr qreal kChipNameGap = 6;
constexpr qreal kChipPadH = 10;
constexpr qreal kChipPadV = 5;
constexpr qreal kChipTextPx = 15;
constexpr qreal kShadeFloor = 0.2;
constexpr qreal kShadeSpan = 0.7;
constexpr qreal kWhiteAbove = 0.5;
constexpr qreal kCountOpacity = 0.7;

} // namespace record_charts_plots

namespace rcp = record_charts_plots;

MonthlyBars::MonthlyBars(QWidget* parent) : QWidget(parent) {
    repaintOnThemeChange(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// updateGeometry is needed because sizeHint reports the chart height passed here.
void MonthlyBars::setMonths(const QList<MonthlyEntry>& months, int chartHeight) {
    if (months == m_months && chartHeight == m_height)
        return;
    m_months = months;
    m_height = chartHeight;
    updateGeometry();
    update();
}

QSize MonthlyBars::sizeHint() const {
    return {rcp::kMinWidth, m_height};
}

void MonthlyBars::paintEvent(QPaintEvent*) {
    if (m_months.isEmpty())
        return;
    const BoardTheme theme = BoardTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // top starts at 1, so a set of all-empty months never divides by zero; the busiest month's bar
    // fills the whole room.
    qint64 top = 1;
    for (const MonthlyEntry& month : m_months)
        top = std::max(top, month.total);
    // Every month gets an equal share of the width, narrowed by kColumnSide on each side.
    const qreal columnWidth = qreal(width()) / qreal(m_months.size());
    // From top to bottom: a figure line, a gap, the bar room, a gap and the month label line.
    // Example: height 180 gives base 180−20−4 = 156 and room 180−40−2−4 = 134.
    const qreal base = m_height - rcp::kFigureLine - rcp::kBelowBar; // the bars stand on this line
    const qreal room = m_height - 2 * rcp::kFigureLine - rcp::kAboveBar - rcp::kBelowBar;
    const QFont font = theme.textFont(theme.size(rcp::kMonthEm));
    for (qsizetype i = 0; i < m_months.size(); ++i) {
        const MonthlyEntry& month = m_months[i];
        const QRectF column(qreal(i) * columnWidth + rcp::kColumnSide, 0, columnWidth - 2 * rcp::kColumnSide, m_height);
        // Example: a total of 5 against a top of 10 gives 67 px of the 134 px room.
        const qreal barHeight = room * qreal(month.total) / qreal(top);
        const qreal barTop = base - barHeight;
        if (month.total >= 1) {
            // The count above the bar, shrunk to fit its line.
            const QString figure = QString::number(month.total);
            QFont fitted = font;
            const qreal wide = QFontMetricsF(fitted).horizontalAdvance(figure);
            // A figure wider than the column gets its pixel size scaled down by the ratio of the
            // widths, to no less than 1.
            if (wide > column.width())
                fitted.setPixelSize(std::max(1, int(fitted.pixelSize() * column.width() / wide)));
            p.setFont(fitted);
            p.setPen(theme.palette.mutedInk);
            p.drawText(QRectF(column.left(), barTop - rcp::kAboveBar - rcp::kFigureLine, column.width(), rcp::kFigureLine),
                       Qt::AlignHCenter | Qt::AlignBottom, figure);
            // The clip rounds the stack as a whole; save and restore keep it from cutting the
            // month label drawn afterwards.
            QPainterPath clip;
            clip.addRoundedRect(QRectF(column.left(), barTop, column.width(), barHeight), rcp::kBarRadius, rcp::kBarRadius);
            p.save();
            p.setClipPath(clip);
            qreal y = barTop;
            // Segments are stacked from the bar top down, in noteKinds() order, each as high as
            // its share of the month total.
            for (const NoteKindInfo& kind : noteKinds()) {
                const qint64 count = month.byKind.value(kind.id);
                if (count <= 0)
                    continue;
                const qreal h = barHeight * qreal(count) / qreal(month.total);
                p.fillRect(QRectF(column.left(), y, column.width(), h), QColor::fromRgba(kind.colour));
                y += h;
            }
            p.restore();
        } else {
            // A month with no notes shows a thin soft-accent line on the base instead of a bar.
            p.fillRect(QRectF(column.left(), base - rcp::kFlatLine, column.width(), rcp::kFlatLine), theme.palette.softAccent);
        }
        p.setFont(font);
        p.setPen(theme.palette.mutedInk);
        // Characters 4 and 5 of the month text are read as a number, so "03" is shown as 3월.
        const QString number = QString::number(month.month.mid(4, 2).toInt()) + u'월';
        // The label box reaches back over the side insets, so a label may use the full column
        // width.
        p.drawText(QRectF(column.left() - rcp::kColumnSide, base + rcp::kBelowBar, column.width() + 2 * rcp::kColumnSide, rcp::kFigureLine),
                   Qt::AlignCenter, number);
    }
}

KindBars::KindBars(std::function<void(const QString& kind)> onKind, QWidget* parent)
    : QWidget(parent), m_onKind(std::move(onKind)) {
    repaintOnThemeChange(this);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void KindBars::setCounts(const KindCounts& counts, qint64 total) {
    if (counts == m_counts && total == m_total)
        return;
    m_counts = counts;
    m_total = total;
    update();
}

// The taller of the text and the bar, plus kKindLineSpace above and below.
qreal KindBars::lineHeight() const {
    const BoardTheme theme = BoardTheme::of(this);
    const qreal text = QFontMetricsF(theme.textFont(scaledPx(rcp::kKindTextPx, theme))).height();
    return std::max(text, rcp::kKindBarHeight) + 2 * rcp::kKindLineSpace;
}

// Lines stack from the top at index × lineHeight; paintEvent and mouseReleaseEvent both use this,
// so a tap always lands on the line that was drawn there.
QRect KindBars::lineRect(int index) const {
    return QRectF(0, index * lineHeight(), width(), lineHeight()).toRect();
}

// One line per kind, then a gap and one text line for the total.
QSize KindBars::sizeHint() const {
    const BoardTheme theme = BoardTheme::of(this);
    const qreal total = QFontMetricsF(theme.textFont(scaledPx(rcp::kKindTextPx, theme))).height();
    return {rcp::kMinWidth, qCeil(qreal(noteKinds().size()) * lineHeight() + rcp::kKindTotalGap + total)};
}

void KindBars::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = theme.textFont(scaledPx(rcp::kKindTextPx, theme));
    const QFontMetricsF metrics(font);
    p.setFont(font);
    // top starts at 1; the kind with the largest count fills the whole bar area.
    qint64 top = 1;
    for (const NoteKindInfo& kind : noteKinds())
        top = std::max(top, m_counts.value(kind.id));
    const qreal labelWidth = scaledPx(rcp::kKindLabelWidth, theme);
    const qreal countWidth = scaledPx(rcp::kKindCountWidth, theme);
    const QList<NoteKindInfo>& kinds = noteKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        const QRectF line = QRectF(lineRect(i)).adjusted(0, rcp::kKindLineSpace, 0, -rcp::kKindLineSpace);
        const qint64 count = m_counts.value(kinds[i].id);
        p.setPen(theme.palette.ink);
        p.drawText(QRectF(line.left(), line.top(), labelWidth, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(kinds[i].mark + u' ' + kinds[i].label, Qt::ElideRight, labelWidth));
        // The bar area is what is left between the label column and the count column, minus
        // kKindGap.
        const QRectF area(line.left() + labelWidth, line.top(), line.width() - labelWidth - rcp::kKindGap - countWidth,
                          line.height());
        // No bar is drawn for a zero count or when the widget is too narrow to leave any area; the
        // count is still drawn.
        if (count > 0 && area.width() > 0) {
            const QRectF bar(area.left(), area.center().y() - rcp::kKindBarHeight / 2,
                             area.width() * qreal(count) / qreal(top), rcp::kKindBarHeight);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(kinds[i].colour));
            p.drawRoundedRect(bar, rcp::kKindBarHeight / 2, rcp::kKindBarHeight / 2);
        }
        p.setPen(theme.palette.mutedInk);
        p.drawText(QRectF(line.right() - countWidth, line.top(), countWidth, line.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(count));
    }
    p.setPen(theme.palette.mutedInk);
    // The total sits below the last kind line, after kKindTotalGap.
    const qreal y = qreal(kinds.size()) * lineHeight() + rcp::kKindTotalGap;
    p.drawText(QRectF(0, y, width(), height() - y), Qt::AlignLeft | Qt::AlignTop,
               u"모두 "_s + QString::number(m_total) + u'건');
}

// Only a left-button release on a kind line calls m_onKind; releases on the total line or below it
// do nothing.
void KindBars::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QList<NoteKindInfo>& kinds = noteKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        if (lineRect(i).contains(event->position().toPoint()) && m_onKind) {
            m_onKind(kinds[i].id);
            return;
        }
    }
}

PartnerChips::PartnerChips(QWidget* parent) : QWidget(parent) {
    repaintOnThemeChange(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets a layout give the chips as many lines as wrapping needs at the width
    // it assigns.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PartnerChips::setPartners(const QList<PartnerEntry>& partners, int max) {
    // Only the first max entries are kept, in the order given. m_top is recomputed from them, with
    // 1 as its floor.
    const QList<PartnerEntry> shown = partners.mid(0, max);
    if (shown == m_shown)
        return;
    m_shown = shown;
    m_top = 1;
    for (const PartnerEntry& partner : m_shown)
        m_top = std::max(m_top, partner.count);
    updateGeometry();
    update();
}

// The count relative to the largest shown count; for non-negative counts it lies between 0 and 1.
qreal PartnerChips::share(int index) const {
    return qreal(m_shown[index].count) / qreal(m_top);
}

QColor PartnerChips::fillOf(int index) const {
    const Palette palette = BoardTheme::of(this).palette;
    if (m_shown[index].count <= 0)
        return palette.softAccent;
    // Chips with a count get 0.2 + 0.7 × share as the blend factor for mixed: a share of 1 gives
    // 0.9 and a share of 0.5 gives 0.55.
    return mixed(palette.surface, palette.accent, rcp::kShadeFloor + rcp::kShadeSpan * share(index));
}

QColor PartnerChips::nameColourOf(int index) const {
    const Palette palette = BoardTheme::of(this).palette;
    if (m_shown[index].count <= 0)
        return palette.mutedInk;
    // Names switch to white once the share passes 0.5, where the fill is darker.
    return share(index) > rcp::kWhiteAbove ? QColor(Qt::white) : palette.ink;
}

QList<QRectF> PartnerChips::placements(qreal width) const {
    const BoardTheme theme = BoardTheme::of(this);
    const QFontMetricsF metrics(theme.textFont(scaledPx(rcp::kChipTextPx, theme)));
    QList<qreal> widths;
    for (const PartnerEntry& partner : m_shown)
        widths.append(metrics.horizontalAdvance(partner.name) + rcp::kChipNameGap +
                      metrics.horizontalAdvance(QString::number(partner.count)) + 2 * scaledPx(rcp::kChipPadH, theme));
    return wrapChips(widths, width, metrics.height() + 2 * scaledPx(rcp::kChipPadV, theme), rcp::kChipGap);
}

QSize PartnerChips::sizeHint() const {
    // The current width is used, but never less than kMinWidth.
    return {rcp::kMinWidth, heightForWidth(std::max(width(), rcp::kMinWidth))};
}

int PartnerChips::heightForWidth(int width) const {
    const QList<QRectF> rects = placements(width);
    // wrapChips only moves down, so the last rectangle's bottom is the total height; no chips
    // means height 0.
    return rects.isEmpty() ? 0 : qCeil(rects.last().bottom());
}

void PartnerChips::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = theme.textFont(scaledPx(rcp::kChipTextPx, theme));
    const QFontMetricsF metrics(font);
    p.setFont(font);
    const QList<QRectF> rects = placements(width());
    for (int i = 0; i < rects.size(); ++i) {
        const QRectF chip = rects[i];
        p.setPen(Qt::NoPen);
        p.setBrush(fillOf(i));
        p.drawRoundedRect(chip, rcp::kChipRadius, rcp::kChipRadius);
        const QString count = QString::number(m_shown[i].count);
        const qreal countWidth = metrics.horizontalAdvance(count);
        const QRectF inner = chip.adjusted(scaledPx(rcp::kChipPadH, theme), 0, -scaledPx(rcp::kChipPadH, theme), 0);
        // The name gets what the count and the gap leave over, is elided to fit and never goes
        // below zero width.
        const qreal nameWidth = std::max<qreal>(0, inner.width() - countWidth - rcp::kChipNameGap);
        p.setPen(nameColourOf(i));
        p.drawText(QRectF(inner.left(), inner.top(), nameWidth, inner.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(m_shown[i].name, Qt::ElideRight, nameWidth));
        // The count uses the same white-above-half rule as the name, but fainter.
        const bool white = m_shown[i].count > 0 && share(i) > rcp::kWhiteAbove;
        p.setPen(white ? withOpacity(Qt::white, rcp::kCountOpacity) : theme.palette.mutedInk);
        p.drawText(QRectF(inner.right() - countWidth, inner.top(), countWidth, inner.height()),
                   Qt::AlignRight | Qt::AlignVCenter, count);
    }
}

// Chips are placed left to right and a new line starts when the next chip would cross width. The x
// > 0 check keeps the first chip of a line on that line even when it is too wide, and such a chip
// is cut to width. Example: width 100, chip widths 60 and 50, gap 6: the first chip sits at x 0,
// and since 66 + 50 > 100 the second starts a new line at y = chipHeight + 6.
QList<QRectF> wrapChips(const QList<qreal>& widths, qreal width, qreal chipHeight, qreal gap) {
    QList<QRectF> rects;
    qreal x = 0;
    qreal y = 0;
    for (const qreal wanted : widths) {
        const qreal w = std::min(width, wanted);
        if (x > 0 && x + w > width) {
            x = 0;
            y += chipHeight + gap;
        }
        rects.append(QRectF(x, y, w, chipHeight));
        x += w + gap;
    }
    return rects;
}

} // namespace veltro
