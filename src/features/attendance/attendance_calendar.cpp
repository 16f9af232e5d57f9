/*
 * Paints a month of attendance as a grid: a weekday heading row, then per day a rounded cell with
 * the day number, any holiday name, event lines and one coloured chip per attendance entry.
 * setInputs rebuilds the cells and, within the same month, repaints only the cells that changed.
 * setSpan repaints the cells whose selection changed. Mouse and touch drags report a span of
 * weekdays through onSpan; the calendar shows it only once the caller passes it back through
 * setSpan. A crowded cell scrolls under the wheel, with an offset kept per day. Painting, hit
 * testing and partial repaints all take positions from cellRectAt.
 */
#include "features/attendance/attendance_calendar.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/attendance.h"
#include "core/logic/homework/attendance_by_day.h"
#include "core/theme/app_theme.h"
#include "core/theme/colors.h"
#include "core/theme/scaled_px.h"
#include "core/theme/shrink.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace veltro {

namespace attendance_calendar_detail {

// The order follows the grid's columns; column 0 is the one paintCell treats as Sunday and writes
// in red.
const QStringList kWeekdayLetters = {u"일"_s, u"월"_s, u"화"_s, u"수"_s, u"목"_s, u"금"_s, u"토"_s};
constexpr int kColumns = 7;
constexpr qreal kHeadSize = 16;
constexpr qreal kHeadGap = 6;
// The gaps, radii and insets are in unscaled pixels, while the text sizes go through scaledPx with
// the theme.
constexpr qreal kCellGap = 4;
// A cell's preferred height is its width divided by this.
constexpr qreal kCellAspect = 1.1; // width over height
// Cells never get flatter than this, however small the window.
constexpr qreal kLeastCellHeight = 32;
constexpr qreal kCellRadius = 12;
constexpr qreal kCellInset = 6;
constexpr qreal kDaySize = 15.2;
constexpr qreal kMarkSize = 12.8;
constexpr qreal kMarkLineHeight = 1.15;
constexpr qreal kChipNameSize = 14.4;
constexpr qreal kChipLabelSize = 12.8;
constexpr qreal kChipLineHeight = 1.1;
constexpr qreal kChipRadius = 6;
constexpr qreal kChipInsetH = 4;
constexpr qreal kChipGapAbove = 2;
constexpr qreal kHolidayGap = 4;
constexpr qreal kSelectedBorder = 2;
constexpr qreal kTodayBorder = 1;

// One line written as large as it comes, shrunk as a whole when wider than `box`, never enlarged;
// left-aligned and centred in the box's height.
void drawFittedLine(QPainter& p, const QRectF& box, const QString& text, QFont font, const QColor& color) {
    const qreal factor = shrinkFactor(QFontMetricsF(font).horizontalAdvance(text), box.width());
    if (factor < 1.0)
        font.setPixelSize(std::max(1, qFloor(font.pixelSize() * factor)));
    p.setFont(font);
    p.setPen(color);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

QString chipLabel(const AttendanceEntry& entry) {
    QString label = fullLabel(entry);
    // The period number and its suffix are appended only when the entry has one.
    if (entry.period)
        label += u' ' + QString::number(*entry.period) + u"교시"_s;
    return label;
}

} // namespace attendance_calendar_detail

using namespace attendance_calendar_detail;

AttendanceCalendar::AttendanceCalendar(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)) {
    setObjectName(u"attendance-calendar"_s);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    repaintOnThemeChange(this);
}

void AttendanceCalendar::setInputs(const Inputs& inputs) {
    // The first call always builds, even with inputs equal to the defaults, because m_days is
    // still empty.
    if (inputs == m_inputs && !m_days.isEmpty())
        return;
    // A change of today also counts as a new month here, because today's border would move to
    // another cell.
    const bool sameMonth = !m_days.isEmpty() && inputs.month == m_inputs.month && inputs.today == m_inputs.today;
    if (inputs.month != m_inputs.month)
        m_cellScroll.clear();
    m_inputs = inputs;
    // Within the same month the grid is expected to be the same, so old and new cells line up by
    // index for the comparison below.
    const QList<Cell> before = m_cells;
    rebuildCells();
    if (!sameMonth) {
        update();
        return;
    }
    // Within the month only the days whose content changed are painted again: an entry for the whole
    // class touches the days of its span alone.
    for (int i = 0; i < m_cells.size(); ++i) {
        if (m_cells.at(i) != before.at(i))
            update(cellRectAt(i).toAlignedRect().adjusted(-1, -1, 1, 1));
    }
}

void AttendanceCalendar::rebuildCells() {
    m_days = monthGrid(m_inputs.month);
    m_cells.clear();
    m_cells.reserve(m_days.size());
    // A year of entries is looked up by day, not walked for each of the grid's days.
    const std::shared_ptr<const AttendanceByDay> byDay = AttendanceByDay::kept(m_inputs.attendance);
    for (const QString& day : std::as_const(m_days)) {
        m_cells.append({.day = day,
                        .outside = !day.startsWith(m_inputs.month),
                        .weekend = isWeekendYmd(day),
                        .marks = dayMarks(m_inputs.schoolEvents, m_inputs.classEvents, day),
                        .entries = entriesOn(*byDay, day)});
    }
}

bool AttendanceCalendar::isSelected(const QString& day) const {
    // Days are compared as strings, which gives date order for fixed-width digit dates. Weekends
    // are never selected, even inside the span.
    return !m_from.isEmpty() && m_from <= day && day <= m_to && !isWeekendYmd(day);
}

void AttendanceCalendar::setSpan(const QString& from, const QString& to) {
    if (from == m_from && to == m_to)
        return;
    const QString oldFrom = m_from;
    const QString oldTo = m_to;
    m_from = from;
    m_to = to;
    for (int i = 0; i < m_cells.size(); ++i) {
        const QString& day = m_cells.at(i).day;
        const bool was = !oldFrom.isEmpty() && oldFrom <= day && day <= oldTo;
        // Only cells whose in-span state flipped are repainted; extending a span by one day
        // repaints that one cell.
        if (was != (from <= day && day <= to))
            update(cellRectAt(i).toAlignedRect().adjusted(-1, -1, 1, 1));
    }
}

qreal AttendanceCalendar::headHeight() const {
    const BoardTheme theme = BoardTheme::of(this);
    return QFontMetricsF(theme.textFont(theme.size(kHeadSize / BoardTheme::baseEm))).height();
}

QSizeF AttendanceCalendar::cellSize() const {
    // The width is shared by seven cells and six gaps. For example, width 700 gives (700 - 24) / 7
    // ≈ 96.6.
    const qreal w = (width() - (kColumns - 1) * kCellGap) / kColumns;
    // At least one row, so an empty grid cannot divide by zero.
    const int rows = std::max<int>(1, int(m_days.size() / kColumns));
    const qreal fit = (height() - headHeight() - kHeadGap - (rows - 1) * kCellGap) / rows;
    // The cells keep their shape while the month fits; a taller month makes them flatter rather
    // than pushing its last week out of sight.
    return {std::max<qreal>(0, w), std::max(kLeastCellHeight, std::min(w / kCellAspect, fit))};
}

QRectF AttendanceCalendar::cellRectAt(int index) const {
    const QSizeF cell = cellSize();
    const int row = index / kColumns;
    const int column = index % kColumns;
    return {column * (cell.width() + kCellGap), headHeight() + kHeadGap + row * (cell.height() + kCellGap),
            cell.width(), cell.height()};
}

QRectF AttendanceCalendar::cellRect(const QString& day) const {
    const qsizetype index = m_days.indexOf(day);
    return index < 0 ? QRectF() : cellRectAt(int(index));
}

std::optional<QString> AttendanceCalendar::dayAt(QPointF at) const {
    for (int i = 0; i < m_cells.size(); ++i) {
        if (cellRectAt(i).contains(at))
            return m_cells.at(i).weekend ? std::nullopt : std::optional(m_cells.at(i).day);
    }
    return std::nullopt;
}

QSize AttendanceCalendar::sizeHint() const {
    // Fixed hints in logical pixels that do not follow the theme scale.
    return {700, 560};
}

QSize AttendanceCalendar::minimumSizeHint() const {
    return {280, 240};
}

qreal AttendanceCalendar::contentHeight(const Cell& cell, qreal listHeight) const {
    const BoardTheme theme = BoardTheme::of(this);
    const qreal mark = scaledPx(kMarkSize, theme) * kMarkLineHeight;
    const qreal name = scaledPx(kChipNameSize, theme) * kChipLineHeight;
    const qreal twoLines = kChipGapAbove + name + scaledPx(kChipLabelSize, theme) * kChipLineHeight;
    // This makes the same one-line decision as paintCell, so the wheel's scroll range matches what
    // is painted.
    const qreal chip = listHeight < twoLines ? kChipGapAbove + name : twoLines;
    return cell.marks.lines.size() * mark + cell.entries.size() * chip;
}

void AttendanceCalendar::paintEvent(QPaintEvent* event) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QSizeF cell = cellSize();
    const qreal head = headHeight();
    const QFont headFont = theme.textFont(scaledPx(kHeadSize, theme));
    p.setFont(headFont);
    for (int c = 0; c < kColumns; ++c) {
        const QRectF box(c * (cell.width() + kCellGap), 0, cell.width(), head);
        p.setPen(c == 0 ? QColor::fromRgba(kWarningRed) : theme.palette.mutedInk);
        p.drawText(box, Qt::AlignCenter, kWeekdayLetters.at(c));
    }
    for (int i = 0; i < m_cells.size(); ++i) {
        // Only cells meeting the dirty region are painted, so the partial updates from setInputs,
        // setSpan and the wheel stay small.
        if (event->region().intersects(cellRectAt(i).toAlignedRect()))
            paintCell(p, i);
    }
}

void AttendanceCalendar::paintCell(QPainter& p, int index) const {
    const BoardTheme theme = BoardTheme::of(this);
    const Palette& palette = theme.palette;
    const Cell& cell = m_cells.at(index);
    const QRectF r = cellRectAt(index);
    const bool selected = isSelected(cell.day);
    const bool sundayColumn = index % kColumns == 0;
    const bool isToday = cell.day == m_inputs.today;
    const QColor red = QColor::fromRgba(kWarningRed);

    qreal fill = 1.0;
    if (!selected)
        fill = cell.outside ? (cell.weekend ? 0.15 : 0.3) : (cell.weekend ? 0.4 : 1.0);
    QPainterPath box;
    box.addRoundedRect(r, kCellRadius, kCellRadius);
    p.fillPath(box, selected ? palette.surface : withOpacity(palette.softAccent, fill));
    // Weekends get no border, not even for today.
    if (!cell.weekend && (selected || isToday)) {
        const qreal border = selected ? kSelectedBorder : kTodayBorder;
        p.setPen(QPen(selected ? palette.accent : withOpacity(palette.accent, 0.5), border));
        p.setBrush(Qt::NoBrush);
        const qreal half = border / 2;
        // Inset by half the pen width so the stroke stays inside the cell, with the radius reduced
        // to stay concentric with the fill.
        p.drawRoundedRect(r.adjusted(half, half, -half, -half), kCellRadius - half, kCellRadius - half);
    }

    // The save and restore bracket the clipping, so the next cell and the heading are not clipped
    // to this one.
    p.save();
    const QRectF inner = r.adjusted(kCellInset, kCellInset, -kCellInset, -kCellInset);
    p.setClipRect(inner);

    // The day's number, and a holiday's name beside it.
    const QFont dayFont = theme.textFont(scaledPx(kDaySize, theme));
    const QFontMetricsF dayMetrics(dayFont);
    // The day number comes from the last two characters, so "07" is written as 7.
    const QString number = QString::number(cell.day.right(2).toInt());
    QColor numberColor;
    // The Sunday column and holidays are written in red and everything else in muted ink. The
    // Saturday column is faded to 0.45, and other months' days are fainter still.
    if (!sundayColumn && !cell.marks.holiday)
        numberColor = withOpacity(palette.mutedInk, cell.outside ? 0.4 : (index % kColumns == 6 ? 0.45 : 1.0));
    else
        numberColor = withOpacity(red, cell.outside ? 0.35 : (sundayColumn ? 0.5 : 1.0));
    const qreal firstLine = dayMetrics.height();
    p.setFont(dayFont);
    p.setPen(numberColor);
    const qreal numberWidth = dayMetrics.horizontalAdvance(number);
    // One extra pixel keeps the number from being clipped by rounding of its measured width.
    p.drawText(QRectF(inner.left(), inner.top(), numberWidth + 1, firstLine), Qt::AlignLeft | Qt::AlignVCenter, number);
    if (cell.marks.holiday) {
        const qreal left = inner.left() + numberWidth + kHolidayGap;
        drawFittedLine(p, QRectF(left, inner.top(), inner.right() - left, firstLine), *cell.marks.holiday,
                       theme.textFont(scaledPx(kMarkSize, theme)), withOpacity(red, cell.outside ? 0.35 : 1.0));
    }

    // Events, then who is away, late or leaving early; a crowded day scrolls under the wheel.
    const QRectF list(inner.left(), inner.top() + firstLine, inner.width(), inner.height() - firstLine);
    p.setClipRect(list);
    // The day's scroll offset moves the list up; the clip keeps it below the number line.
    qreal y = list.top() - m_cellScroll.value(cell.day);
    const QFont markFont = theme.textFont(scaledPx(kMarkSize, theme));
    const qreal markHeight = scaledPx(kMarkSize, theme) * kMarkLineHeight;
    for (const QString& line : cell.marks.lines) {
        drawFittedLine(p, QRectF(list.left(), y, list.width(), markHeight), line, markFont,
                       withOpacity(palette.accent, cell.outside ? 0.45 : 1.0));
        y += markHeight;
    }
    const QFont nameFont = theme.textFont(scaledPx(kChipNameSize, theme));
    const QFont labelFont = theme.textFont(scaledPx(kChipLabelSize, theme));
    const qreal nameHeight = scaledPx(kChipNameSize, theme) * kChipLineHeight;
    const qreal labelHeight = scaledPx(kChipLabelSize, theme) * kChipLineHeight;
    // A cell too short for two lines keeps each chip to its name; the chip's colour still says the kind.
    const bool oneLine = list.height() < kChipGapAbove + nameHeight + labelHeight;
    for (const AttendanceEntry& entry : cell.entries) {
        y += kChipGapAbove;
        const QRectF chip(list.left(), y, list.width(), oneLine ? nameHeight : nameHeight + labelHeight);
        QPainterPath chipPath;
        chipPath.addRoundedRect(chip, kChipRadius, kChipRadius);
        // The chip's fill comes from the entry's kind.
        p.fillPath(chipPath, QColor::fromRgba(attendanceKind(entry.kind).color));
        const QRectF text = chip.adjusted(kChipInsetH, 0, -kChipInsetH, 0);
        if (oneLine) {
            drawFittedLine(p, text, entry.student, nameFont, Qt::white);
        } else {
            drawFittedLine(p, QRectF(text.left(), text.top(), text.width(), nameHeight), entry.student, nameFont,
                           Qt::white);
            drawFittedLine(p, QRectF(text.left(), text.top() + nameHeight, text.width(), labelHeight), chipLabel(entry),
                           labelFont, Qt::white);
        }
        y += chip.height();
    }
    p.restore();
}

bool AttendanceCalendar::startDrag(QPointF at) {
    const std::optional<QString> day = dayAt(at);
    if (!day)
        return false;
    // The anchor is the day the drag started on; a tap alone reports a span of that single day.
    m_anchor = day;
    if (m_callbacks.onSpan)
        m_callbacks.onSpan(*day, *day);
    return true;
}

void AttendanceCalendar::extendDrag(QPointF at) {
    if (!m_anchor)
        return;
    const std::optional<QString> day = dayAt(at);
    if (!day)
        return; // over a weekend or a gap the span stays as it was
    // Ordering the anchor and the current day lets a drag run backwards as well as forwards.
    const QString first = std::min(*m_anchor, *day);
    const QString last = std::max(*m_anchor, *day);
    // The span is reported only when it differs from the one last set through setSpan, so moving
    // within one day does not call back again.
    if ((first != m_from || last != m_to) && m_callbacks.onSpan)
        m_callbacks.onSpan(first, last);
}

void AttendanceCalendar::endDrag() {
    if (!m_anchor)
        return;
    m_anchor.reset();
    // Only a mouse drag grabs the mouse; a touch drag ends without a release.
    if (mouseGrabber() == this)
        releaseMouse();
    // A day of a neighbouring month tapped alone turns the calendar to that month.
    if (m_from == m_to && !m_from.startsWith(m_inputs.month) && m_callbacks.onMonth)
        m_callbacks.onMonth(m_from.left(6));
}

void AttendanceCalendar::mousePressEvent(QMouseEvent* event) {
    // A second press while a drag is running is passed on too.
    if (event->button() != Qt::LeftButton || m_anchor || !startDrag(event->position())) {
        // Not a day: the tap goes on to the tool, which treats it as a tap beside the controls.
        event->ignore();
        return;
    }
    // The press holds the mouse until it is let go, wherever the pointer goes; losing it to another
    // grabber ends the drag.
    grabMouse();
    event->accept();
}

void AttendanceCalendar::mouseMoveEvent(QMouseEvent* event) {
    extendDrag(event->position());
}

void AttendanceCalendar::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_anchor) {
        event->ignore();
        return;
    }
    extendDrag(event->position());
    endDrag();
}

void AttendanceCalendar::wheelEvent(QWheelEvent* event) {
    if (m_anchor) {
        event->accept(); // nothing moves under a drag
        return;
    }
    // Unlike dayAt, this includes weekend cells, so they scroll as well.
    const std::optional<QString> day = [&]() -> std::optional<QString> {
        for (int i = 0; i < m_cells.size(); ++i) {
            if (cellRectAt(i).contains(event->position()))
                return m_cells.at(i).day;
        }
        return std::nullopt;
    }();
    if (!day) {
        event->ignore();
        return;
    }
    const qsizetype index = m_days.indexOf(*day);
    const Cell& cell = m_cells.at(index);
    const QRectF r = cellRectAt(int(index));
    // The same list height as paintCell uses: the cell height less both insets and the day
    // number's line.
    const qreal listHeight =
        r.height() - 2 * kCellInset -
        QFontMetricsF(BoardTheme::of(this).textFont(scaledPx(kDaySize, BoardTheme::of(this)))).height();
    // The room is how far the content overflows the list. Zero or less means it all fits, so the
    // wheel goes on to the parent.
    const qreal room = contentHeight(cell, listHeight) - listHeight;
    if (room <= 0) {
        event->ignore();
        return;
    }
    // A standard notch of 120 moves 24 pixels, and pixel deltas are used as given. The sign is
    // flipped so turning the wheel away from the user shows earlier lines.
    const qreal step = event->pixelDelta().isNull() ? -event->angleDelta().y() / 120.0 * 24 : -event->pixelDelta().y();
    // Clamped between 0 and the overflow; for example, with 30 pixels of room the offset never
    // passes 30.
    m_cellScroll[*day] = std::clamp(m_cellScroll.value(*day) + step, 0.0, room);
    update(r.toAlignedRect());
    event->accept();
}

void AttendanceCalendar::hideEvent(QHideEvent* event) {
    // Ending the drag when hidden keeps an anchor or mouse grab from outliving the view.
    endDrag();
    QWidget::hideEvent(event);
}

bool AttendanceCalendar::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin: {
        auto* touch = static_cast<QTouchEvent*>(event);
        // A touch that begins while a drag is already running is ignored like one that misses a
        // day.
        if (touch->points().isEmpty() || m_anchor || !startDrag(touch->points().first().position())) {
            event->ignore(); // comes back as a mouse press, which passes the tap on to the tool
            return false;
        }
        event->accept();
        return true;
    }
    case QEvent::TouchUpdate: {
        auto* touch = static_cast<QTouchEvent*>(event);
        if (!touch->points().isEmpty())
            extendDrag(touch->points().first().position());
        // Accepting the updates keeps the rest of the touch sequence coming to this widget.
        return true;
    }
    case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(event);
        if (!touch->points().isEmpty())
            extendDrag(touch->points().first().position());
        endDrag();
        return true;
    }
    case QEvent::TouchCancel:
    // Losing the mouse grab to another widget ends the drag; the event still goes to the base
    // class.
    case QEvent::UngrabMouse:
        endDrag();
        return QWidget::event(event);
    default:
        return QWidget::event(event);
    }
}

} // namespace veltro
