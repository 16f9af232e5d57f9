/*
 * Draws a whole month on one widget: a month label between two arrow buttons, a row of weekday
 * headings, and weeks that start on Sunday, with a dot under each marked day. All geometry comes
 * from the widget's size: cells are one seventh of the inner width, kept at a fixed aspect, and
 * are flattened only when the height runs short. dayRect is the single place that positions a day,
 * and both painting and click hit-testing go through it. The file also builds the own and repeat
 * marks that the page feeds in.
 */
#include "features/notices/notice_calendar.h"

#include "core/logic/calendar/time.h"
#include "core/logic/notices/notice_planning.h"
#include "core/theme/app_theme.h"
#include "core/theme/scaled_px.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal inset = 12;
constexpr qreal radius = 16;
constexpr qreal headerGap = 8;
constexpr qreal cellAspect = 1.1; // width over height
constexpr qreal cellRadius = 10;
constexpr qreal todayRing = 2;
constexpr qreal dotSize = 6;
constexpr qreal dotGap = 2;
// Alpha factor for a day that only has repeats, so its dot shows fainter than a day with its own
// note.
constexpr qreal faintDot = 0.4;
constexpr qreal labelSize = 18;
constexpr qreal weekdaySize = 12.8;
constexpr qreal numberSize = 16;
constexpr qreal arrowSize = 20;
constexpr QMarginsF arrowInset(12, 2, 12, 2);
constexpr qreal arrowRadius = 10;
constexpr int daysInWeek = 7;

// One month arrow: its sign in ink on the surface colour.
class MonthArrow final : public QAbstractButton {
public:
    MonthArrow(const QString& sign, const QString& tip, QWidget* parent) : QAbstractButton(parent) {
        setText(sign);
        setToolTip(tip);
        setCursor(Qt::PointingHandCursor);
    }
    // The arrow's size is its sign's text advance and line height plus arrowInset, at the theme's
    // arrow font size.
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFontMetricsF metrics(theme.textFont(theme.size(arrowSize / BoardTheme::baseEm)));
        return QSizeF(metrics.horizontalAdvance(text()) + arrowInset.left() + arrowInset.right(),
                      metrics.height() + arrowInset.top() + arrowInset.bottom())
            .toSize();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.surface);
        painter.drawRoundedRect(QRectF(rect()), arrowRadius, arrowRadius);
        painter.setPen(theme.palette.ink);
        painter.setFont(theme.textFont(theme.size(arrowSize / BoardTheme::baseEm)));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

// The days of a month text, or none for anything that is not one (the calendar before its first month).
std::optional<DayRange> daysOf(const QString& month) {
    // A month must be exactly six characters and its 01 must be a valid day text. Anything else
    // produces no range, and callers draw or mark nothing.
    if (month.size() != 6 || !isDayText(month + u"01"_s)) {
        return std::nullopt;
    }
    return monthRangeOf(month);
}

QString monthLabel(const QString& month) {
    // The year is kept as written, and the month passes through toInt to drop a leading zero.
    return month.left(4) + u"년 "_s + QString::number(month.mid(4, 2).toInt()) + u'월';
}

} // namespace

NoticeDayMarks noticeDayMarks(const QString& month, const OrderedMap<QString, QString>& notices,
                              const QList<NoticeRepeat>& repeats) {
    // Every day of the month is checked one by one. A day can land in both sets, and an invalid
    // month returns both sets empty.
    NoticeDayMarks marks;
    const std::optional<DayRange> range = daysOf(month);
    if (!range) {
        return marks;
    }
    for (QString day = range->from; day <= range->to; day = shiftYmd(day, 1)) {
        if (!notices.value(day).trimmed().isEmpty()) {
            marks.own.insert(day);
        }
        if (!repeatsOn(repeats, day).isEmpty()) {
            marks.repeat.insert(day);
        }
    }
    return marks;
}

// The arrows are direct children placed by placeArrows, not members of a layout. Height-for-width
// lets the layout give the grid a height that matches its width.
NoticeCalendar::NoticeCalendar(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_previous(new MonthArrow(u"‹"_s, u"지난 달"_s, this)),
      m_next(new MonthArrow(u"›"_s, u"다음 달"_s, this)) {
    setObjectName(u"notice-calendar"_s);
    m_previous->setObjectName(u"notice-calendar-previous"_s);
    m_next->setObjectName(u"notice-calendar-next"_s);
    connect(m_previous, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onShift) {
            m_callbacks.onShift(-1);
        }
    });
    connect(m_next, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onShift) {
            m_callbacks.onShift(1);
        }
    });
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void NoticeCalendar::setInputs(const Inputs& inputs) {
    if (inputs == m_inputs) {
        return;
    }
    // The row count depends only on the month. Geometry is recomputed only when the month changes,
    // while other changes just repaint.
    const bool rowsChange = inputs.month != m_inputs.month;
    m_inputs = inputs;
    if (rowsChange) {
        updateGeometry();
    }
    update();
}

qreal NoticeCalendar::cellWidth(int width) const {
    // The width is clamped at zero, so a widget narrower than its insets yields zero-width cells
    // instead of negative ones.
    return std::max<qreal>(0, width - 2 * inset) / daysInWeek;
}

qreal NoticeCalendar::headerHeight() const {
    const BoardTheme theme = BoardTheme::of(this);
    const qreal label = QFontMetricsF(theme.textFont(theme.size(labelSize / BoardTheme::baseEm))).height();
    // The header is as tall as the taller of the month label and the previous arrow.
    return std::max<qreal>(label, m_previous->sizeHint().height());
}

int NoticeCalendar::rowCount() const {
    const std::optional<DayRange> range = daysOf(m_inputs.month);
    if (!range) {
        return 1;
    }
    const int lead = weekdayOfYmd(range->from);
    const int days = range->to.right(2).toInt();
    // With lead 5 and 31 days, (5 + 31 + 6) / 7 = 6 weeks, plus 1 heading row gives 7. An invalid
    // month gives only the heading row.
    return 1 + (lead + days + daysInWeek - 1) / daysInWeek; // the weekday headings, then the weeks
}

int NoticeCalendar::heightForWidth(int width) const {
    const qreal cell = cellWidth(width) / cellAspect;
    // At width 400 the cells are (400 − 24) / 7 ≈ 53.7 wide and about 48.8 tall. The total height
    // is 24 of insets, plus header and gap, plus rowCount × 48.8, rounded up.
    return static_cast<int>(std::ceil(2 * inset + headerHeight() + headerGap + rowCount() * cell));
}

QSize NoticeCalendar::sizeHint() const {
    const int width = scaledPx(400, BoardTheme::of(this));
    return {width, heightForWidth(width)};
}

QSize NoticeCalendar::minimumSizeHint() const {
    const int width = 7 * 28;
    return {width, heightForWidth(width)};
}

qreal NoticeCalendar::cellHeight() const {
    // Cells keep their shape while there is room; on a short screen they flatten rather than cut the month.
    const qreal room = (height() - 2 * inset - headerHeight() - headerGap) / rowCount();
    // The cell height never drops below 1 px, even when the room left is zero or negative.
    return std::max<qreal>(1, std::min(cellWidth(width()) / cellAspect, room));
}

QRectF NoticeCalendar::dayRect(const QString& ymd) const {
    const std::optional<DayRange> range = daysOf(m_inputs.month);
    if (!range || ymd.size() != 8 || ymd < range->from || ymd > range->to) {
        return {};
    }
    // The index counts cells from the first Sunday column of the grid. With lead 3, day 10 gets
    // index 12: column 12 % 7 = 5 and week row 12 / 7 = 1.
    const int index = weekdayOfYmd(range->from) + ymd.right(2).toInt() - 1;
    const qreal w = cellWidth(width());
    const qreal h = cellHeight();
    // The first week row sits one cell height lower than the grid top, because the weekday
    // headings take a row of the same height.
    const qreal top = inset + headerHeight() + headerGap + h; // below the weekday headings
    return {inset + (index % daysInWeek) * w, top + (index / daysInWeek) * h, w, h};
}

// Runs a linear scan over the month's rects. A point outside every cell, or an invalid month,
// yields empty text.
QString NoticeCalendar::dayAt(QPointF at) const {
    const std::optional<DayRange> range = daysOf(m_inputs.month);
    if (!range) {
        return {};
    }
    for (QString day = range->from; day <= range->to; day = shiftYmd(day, 1)) {
        if (dayRect(day).contains(at)) {
            return day;
        }
    }
    return {};
}

void NoticeCalendar::placeArrows() {
    const qreal header = headerHeight();
    const QSize left = m_previous->sizeHint();
    const QSize right = m_next->sizeHint();
    // Both arrows are centred vertically in the header. The previous arrow sits at the left inset
    // and the next arrow is flush with the right inset.
    m_previous->setGeometry(int(inset), int(inset + (header - left.height()) / 2), left.width(), left.height());
    m_next->setGeometry(int(width() - inset - right.width()), int(inset + (header - right.height()) / 2), right.width(),
                        right.height());
}

void NoticeCalendar::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    const Palette& palette = theme.palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.softAccent);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);

    const qreal header = headerHeight();
    painter.setPen(palette.ink);
    painter.setFont(theme.textFont(theme.size(labelSize / BoardTheme::baseEm)));
    painter.drawText(QRectF(inset, inset, width() - 2 * inset, header), Qt::AlignCenter, monthLabel(m_inputs.month));

    const qreal w = cellWidth(width());
    const qreal h = cellHeight();
    const qreal gridTop = inset + header + headerGap;
    painter.setFont(theme.textFont(theme.size(weekdaySize / BoardTheme::baseEm)));
    for (int weekday = 0; weekday < daysInWeek; ++weekday) {
        painter.setPen(weekday == 0 ? m_inputs.sundayInk : palette.mutedInk);
        painter.drawText(QRectF(inset + weekday * w, gridTop, w, h), Qt::AlignCenter, weekdayLetter(weekday));
    }

    // The weekday headings were already drawn, so an invalid month shows its label and headings
    // over an empty grid.
    const std::optional<DayRange> range = daysOf(m_inputs.month);
    if (!range) {
        return;
    }
    const QFont numberFont = theme.textFont(theme.size(numberSize / BoardTheme::baseEm));
    const qreal numberHeight = QFontMetricsF(numberFont).height();
    painter.setFont(numberFont);
    for (QString day = range->from; day <= range->to; day = shiftYmd(day, 1)) {
        const QRectF cell = dayRect(day);
        const bool selected = day == m_inputs.selectedYmd;
        // The selected fill takes priority: today's ring is drawn only when today is not also the
        // selected day.
        if (selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette.accent);
            painter.drawRoundedRect(cell, cellRadius, cellRadius);
        } else if (day == m_inputs.todayYmd) {
            painter.setPen(QPen(palette.accent, todayRing));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(cell.adjusted(1, 1, -1, -1), cellRadius, cellRadius);
        }
        // The number and its dot are stacked as one block, centred vertically in the cell, whether
        // or not a dot is drawn.
        const qreal top = cell.center().y() - (numberHeight + dotGap + dotSize) / 2;
        const QColor ink =
            selected ? m_inputs.selectedInk : (weekdayOfYmd(day) == 0 ? m_inputs.sundayInk : palette.ink);
        painter.setPen(ink);
        painter.drawText(QRectF(cell.left(), top, cell.width(), numberHeight), Qt::AlignCenter,
                         QString::number(day.right(2).toInt()));
        const bool own = m_inputs.marks.own.contains(day);
        if (own || m_inputs.marks.repeat.contains(day)) {
            // On the accent-filled selected cell, the dot uses the selected ink so it stays
            // visible. A repeat-only day's dot has its alpha multiplied by faintDot.
            QColor dot = selected ? m_inputs.selectedInk : palette.accent;
            if (!own) {
                dot.setAlphaF(dot.alphaF() * faintDot);
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(dot);
            painter.drawEllipse(QRectF(cell.center().x() - dotSize / 2, top + numberHeight + dotGap, dotSize, dotSize));
        }
    }
}

void NoticeCalendar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The arrows are outside any layout, so every resize has to place them again, the right one
    // especially.
    placeArrows();
}

void NoticeCalendar::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release picks a day. A release between cells or outside the month picks
    // nothing.
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QString day = dayAt(event->position());
    if (!day.isEmpty() && m_callbacks.onPick) {
        m_callbacks.onPick(day);
    }
}

bool NoticeCalendar::event(QEvent* event) {
    // A theme change can change the font sizes, which changes the arrow and header sizes. That is
    // why sizes, arrow positions, the height-for-width geometry and the painting are all redone.
    if (isBoardThemeChange(event)) {
        m_previous->updateGeometry();
        m_next->updateGeometry();
        placeArrows();
        updateGeometry();
        update();
    }
    return QWidget::event(event);
}

} // namespace veltro
