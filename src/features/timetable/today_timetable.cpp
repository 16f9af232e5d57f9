/*
 * Shows one school day's periods as a card. The header has arrows, a tappable day title and a week
 * button; below it sit an optional swap bar and a scrollable column of period rows, or a tappable
 * empty message when the day has no blocks. setInputs stores the latest Inputs and passes the
 * shown day to DaySlotEditing; on a change it calls refreshHeader, then rebuildRows. rebuildRows
 * adds or drops PeriodRow widgets to match the block count, sets each row's RowLook, then lets
 * layOutRows size them from the scroll viewport. A long press on a row edits that period. A plain
 * tap reaches DaySlotEditing only while a swap waits, and swapChanged redraws both header and
 * rows.
 */
#include "features/timetable/today_timetable.h"

#include "core/logic/calendar/time.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/round_icon_button.h"
#include "features/common/long_press.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal headerIconSize = 22;
constexpr qreal titleSize = 22;
constexpr qreal lockSize = 17.6;
constexpr qreal headerIconPadding = 6;
// Opacity used for rows whose period comes before the current one.
constexpr qreal overOpacity = 0.45;
// Margin between a row's edge and its number circle and mark; the circle's diameter is the row
// height less twice this.
constexpr int rowInset = 8;
constexpr qreal outlineWidth = 3;

// An icon button of the header; without an action it stays faint and ignores taps.
RoundIconButton* headerIconButton(const QString& icon, const QString& tip) {
    auto* button = new RoundIconButton(icon, headerIconSize);
    button->setPadding(headerIconPadding);
    button->setLook(RoundIconButton::Look::bareInk);
    button->setToolTip(tip);
    return button;
}

// The planned-lesson mark at the end of a row.
class LessonMark final : public QWidget {
protected:
    // The font size is half the widget's width, so the mark grows with the square box that
    // placeMark gives it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QFont font = BoardTheme::of(this).textFont(width() / 2.0);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, u"🎯"_s);
    }
};

} // namespace

// The day's title, centred, with the lock of a fixed day; a tap goes back to today.
class TodayTimetable::TitleArea final : public QWidget {
public:
    explicit TitleArea(std::function<void()> onTap) : m_onTap(std::move(onTap)) {
        setObjectName(u"today-title"_s);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // Returns early when nothing changed, so repeated refreshes of the same day don't reset the
    // tooltip or cursor or repaint. The hand cursor appears only on another day, because only then
    // does a tap do anything.
    void set(const QString& title, bool locked, bool today) {
        if (title == m_title && locked == m_locked && today == m_today) {
            return;
        }
        m_title = title;
        m_locked = locked;
        m_today = today;
        setToolTip(locked ? u"고친 시간표 — 나이스를 다시 받아도 그대로예요"_s : QString());
        setCursor(today ? Qt::ArrowCursor : Qt::PointingHandCursor);
        update();
    }
    [[nodiscard]] QString title() const { return m_title; }
    // The height is one line of the scaled title font; the width of 100 is only a hint, since the
    // policy lets the title expand.
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        return {100,
                int(std::ceil(QFontMetricsF(theme.textFont(theme.size(titleSize / BoardTheme::baseEm))).height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = theme.textFont(theme.size(titleSize / BoardTheme::baseEm));
        const QFontMetricsF metrics(font);
        const qreal lock = m_locked ? theme.size(lockSize / BoardTheme::baseEm) : 0;
        const qreal gap = m_locked ? 6 : 0;
        // The title is elided to the width left after the lock and its gap, and x then centres
        // lock plus text as one group. For example, with a width of 300, a lock of 17.6, a gap of
        // 6 and text 120 wide, x starts at (300 − 143.6) / 2 = 78.2.
        const QString shown = metrics.elidedText(m_title, Qt::ElideRight, std::max<qreal>(0, width() - lock - gap));
        const qreal total = lock + gap + metrics.horizontalAdvance(shown);
        qreal x = (width() - total) / 2;
        if (m_locked) {
            paintIcon(painter, QRectF(x, (height() - lock) / 2, lock, lock), u"lock"_s, theme.palette.accent);
            x += lock + gap;
        }
        painter.setFont(font);
        // Ink marks today; any other day is drawn in the accent colour, the same colour as the
        // lock.
        painter.setPen(m_today ? theme.palette.ink : theme.palette.accent);
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
    // Accepting the press makes Qt deliver the matching release to this widget.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Fires only while another day is shown and the release lands inside, so dragging off the
        // title cancels the tap.
        if (!m_today && rect().contains(event->position().toPoint()) && m_onTap) {
            m_onTap();
        }
    }

private:
    std::function<void()> m_onTap;
    QString m_title;
    bool m_locked = false;
    bool m_today = true;
};

// One period: its number in a circle, the subject, and the lesson mark. A long press edits it; a tap
// matters only while a swap waits.
class TodayTimetable::PeriodRow final : public QWidget {
public:
    using Look = RowLook;

    // The mark is a child widget, so placeMark must position it on every resize and look change.
    explicit PeriodRow(std::function<void(qint64)> onTap) : m_onTap(std::move(onTap)), m_mark(new LessonMark) {
        m_mark->setParent(this);
    }

    // An equal look is ignored. Object names carry the period number, so they are renamed when a
    // reused row gets another period.
    void setLook(const Look& look) {
        if (look == m_look) {
            return;
        }
        m_look = look;
        setObjectName(u"today-period-"_s + QString::number(look.period));
        m_mark->setObjectName(u"today-lesson-"_s + QString::number(look.period));
        m_mark->setVisible(look.lessonMark);
        placeMark();
        update();
    }
    [[nodiscard]] const Look& look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const Palette& palette = theme.palette;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Set before any drawing, so box, circle and text of a past period are all faded together.
        if (m_look.over) {
            painter.setOpacity(overOpacity);
        }
        // Inset by half the outline width so the swap-source outline stays inside the widget.
        const QRectF box =
            QRectF(rect()).adjusted(outlineWidth / 2, outlineWidth / 2, -outlineWidth / 2, -outlineWidth / 2);
        // The radius is capped at half the height, so short rows become stadium shaped.
        const qreal radius = std::min<qreal>(16, box.height() / 2);
        // A warning-red outline marks the row picked as the swap source; other rows have no
        // outline.
        painter.setPen(m_look.swapSource ? QPen(QColor::fromRgba(kWarningRed), outlineWidth) : Qt::NoPen);
        painter.setBrush(m_look.inProgress ? palette.accent : palette.softAccent);
        painter.drawRoundedRect(box, radius, radius);

        const qreal inner = height() - 2 * rowInset;
        const qreal d = circle();
        const QRectF circleBox(rowInset + 4, (height() - d) / 2, d, d);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_look.inProgress ? QColor(255, 255, 255, 51) : palette.surface);
        painter.drawEllipse(circleBox);
        // The number uses the scaled 20 px size, but never more than half the circle's diameter.
        painter.setFont(theme.textFont(std::min(theme.size(20.0 / BoardTheme::baseEm), d / 2)));
        painter.setPen(m_look.inProgress ? QColor(Qt::white) : palette.mutedInk);
        painter.drawText(circleBox, Qt::AlignCenter, QString::number(m_look.period));

        // Subjects of fewer than five code points get 2.25 em and longer ones 1.5 em, both capped
        // at 62% of the inner height. toUcs4 counts characters rather than UTF-16 units.
        const qreal k = m_look.subject.toUcs4().size() < 5 ? 2.25 : 1.5;
        const QFont subjectFont = theme.textFont(std::min(k * theme.size(1.0), 0.62 * inner));
        painter.setFont(subjectFont);
        painter.setPen(m_look.inProgress ? QColor(Qt::white) : palette.ink);
        // The text area leaves as much room on the right as the circle takes on the left, so the
        // subject stays centred and clear of the mark.
        const QRectF middle(circleBox.right() + 8, rowInset, width() - 2 * (circleBox.right() + 8), inner);
        painter.drawText(middle, Qt::AlignCenter,
                         QFontMetricsF(subjectFont).elidedText(m_look.subject, Qt::ElideRight, middle.width()));
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        placeMark();
    }
    // A long press is the row's filter's; a release after one never arrives here.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            m_pressAt = event->position();
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        // A release counts as a tap only if the pointer moved no more than the long-press slop,
        // measured as Manhattan distance.
        const bool still = (event->position() - m_pressAt).manhattanLength() <= LongPressFilter::kSlopPx;
        if (still && rect().contains(event->position().toPoint()) && m_onTap) {
            m_onTap(m_look.period);
        }
    }

private:
    // The diameter is the row height less the insets, clamped to 24…44. A 96 px row gives 80,
    // which becomes 44; a 34 px row gives 18, which becomes 24.
    [[nodiscard]] qreal circle() const { return std::clamp<qreal>(height() - 2 * rowInset, 24, 44); }
    void placeMark() {
        const int d = int(circle());
        // Mirrors the circle: the same 4 px extra offset, measured from the right edge.
        m_mark->setGeometry(width() - rowInset - 4 - d, (height() - d) / 2, d, d);
    }

    std::function<void(qint64)> m_onTap;
    QWidget* m_mark;
    QPointF m_pressAt;
    // A period of −1 matches no real look, so the first setLook always sets names, mark visibility
    // and placement.
    Look m_look{-1};
};

// Shares the height, less the gaps, among the rows and clamps the result. For 400 px and 5 rows:
// (400 − 24) / 5 = 75. For 12 rows: (400 − 66) / 12 = 27, raised to 34, so the rows overflow and
// scroll. No rows gives maxRow.
int TodayTimetable::rowHeight(int height, int count) {
    if (count <= 0) {
        return maxRow;
    }
    return std::clamp((height - rowGap * (count - 1)) / count, minRow, maxRow);
}

QString TodayTimetable::dayTitle(const QString& shownYmd, const QString& todayYmd) {
    // A day text shorter than 8 characters gets the plain title without a weekday.
    if (shownYmd.size() < 8) {
        return u"시간표"_s;
    }
    const QString letter = weekdayLetter(weekdayOfYmd(shownYmd));
    if (shownYmd == todayYmd) {
        return u"시간표 ("_s + letter + u')';
    }
    // Tomorrow and yesterday are tried only when today's text passes isDayText, so shiftYmd is
    // only called on a valid day.
    if (isDayText(todayYmd) && shownYmd == shiftYmd(todayYmd, 1)) {
        return u"내일 ("_s + letter + u')';
    }
    if (isDayText(todayYmd) && shownYmd == shiftYmd(todayYmd, -1)) {
        return u"어제 ("_s + letter + u')';
    }
    return dateLabel(shownYmd);
}

TodayTimetable::TodayTimetable(Callbacks callbacks, Timers& timers, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_timers(timers), m_editing(new DaySlotEditing(this)),
      m_header(new QWidget), m_title(new TitleArea([this] {
          if (m_callbacks.onToday) {
              m_callbacks.onToday();
          }
      })),
      m_swapBar(new SlotSwapBar([this] { m_editing->cancelSwap(); })), m_scroll(new QScrollArea), m_rows(new QWidget),
      m_empty(new BoardLabel(u"오늘 수업이 없어요 · 눌러서 주간 시간표 보기"_s, 20)) {
    repaintOnThemeChange(this);
    setObjectName(u"today-timetable"_s);
    auto* card = new BoardCard(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    auto* prev = headerIconButton(u"chevron-left"_s, u"앞 수업일"_s);
    prev->setObjectName(u"today-prev"_s);
    connect(prev, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onPrev) {
            m_callbacks.onPrev();
        }
    });
    auto* next = headerIconButton(u"chevron-right"_s, u"다음 수업일"_s);
    next->setObjectName(u"today-next"_s);
    connect(next, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onNext) {
            m_callbacks.onNext();
        }
    });
    auto* week = headerIconButton(u"calendar-week"_s, u"이번 주 시간표"_s);
    week->setObjectName(u"today-week"_s);
    connect(week, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onOpenWeek) {
            m_callbacks.onOpenWeek();
        }
    });
    m_prev = prev;
    m_next = next;
    m_week = week;
    header->addWidget(prev);
    header->addWidget(m_title, 1);
    header->addWidget(next);
    header->addWidget(week);
    column->addWidget(m_header);
    column->addWidget(m_swapBar);
    m_swapBar->hide();

    m_scroll->setObjectName(u"today-rows"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not resizable: layOutRows sizes m_rows itself, to the viewport's width and at least its
    // height.
    m_scroll->setWidgetResizable(false);
    // The rows sit on the card itself.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    m_scroll->viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_rows->setAutoFillBackground(false);
    m_scroll->setWidget(m_rows);
    // Viewport resizes reach eventFilter, which lays the rows out again.
    m_scroll->viewport()->installEventFilter(this);
    column->addWidget(m_scroll, 1);

    m_empty->setObjectName(u"today-empty"_s);
    m_empty->setTone(BoardLabel::Tone::mutedInk);
    m_empty->setMaxLines(3);
    m_empty->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The filter turns a tap on the empty message into onOpenWeek.
    m_empty->installEventFilter(this);
    m_empty->hide();
    column->addWidget(m_empty, 1);
    card->setContent(content);

    m_editing->setDialogOpener(showSlotDialog);
    // A swap change alters both the swap bar and each row's swapSource, so both are refreshed.
    connect(m_editing, &DaySlotEditing::swapChanged, this, [this] {
        refreshHeader();
        rebuildRows();
    });
}

void TodayTimetable::setInputs(const Inputs& inputs) {
    // The slot editing follows the shown day; the rows only change with what they show.
    m_editing->setDay({inputs.shownYmd, inputs.subjects, inputs.locked, {m_callbacks.lessons, inputs.lessonPlans},
                       m_callbacks.onLockDays, m_callbacks.onUnlockDay});
    // m_built makes the first call always build, even when the inputs equal the defaults.
    const bool unchanged = m_built && inputs == m_inputs;
    m_inputs = inputs;
    m_built = true;
    if (unchanged) {
        return;
    }
    refreshHeader();
    rebuildRows();
}

void TodayTimetable::refreshHeader() {
    // An empty day hides header and rows and shows only the message.
    const bool empty = m_inputs.blocks.isEmpty();
    m_header->setVisible(!empty);
    m_scroll->setVisible(!empty);
    m_empty->setVisible(empty);
    m_prev->setEnabled(m_inputs.canPrev);
    m_next->setEnabled(m_inputs.canNext);
    m_title->set(dayTitle(m_inputs.shownYmd, m_inputs.todayYmd), m_inputs.locked,
                 m_inputs.shownYmd == m_inputs.todayYmd);
    const std::optional<qint64> swap = m_editing->swapFrom();
    // The bar shows only on a non-empty day while a swap waits; it names the source period and
    // that period's subject.
    m_swapBar->setVisible(!empty && swap.has_value());
    if (swap) {
        m_swapBar->setSlot(*swap, m_inputs.subjects.value(*swap));
    }
}

void TodayTimetable::rebuildRows() {
    const qsizetype count = m_inputs.blocks.size();
    while (m_periodRows.size() > count) {
        PeriodRow* row = m_periodRows.takeLast();
        row->hide();
        row->deleteLater(); // a long press on it may be what changed the day
    }
    while (m_periodRows.size() < count) {
        // New rows pass a tap on only when a swap source exists; otherwise a tap does nothing.
        auto* row = new PeriodRow([this](qint64 period) {
            if (m_editing->swapFrom()) {
                m_editing->tapPeriod(period);
            }
        });
        row->setParent(m_rows);
        // The lambda reads the row's look at press time, so a reused row edits the period it
        // currently shows.
        new LongPressFilter(
            row, [this, row](QPoint) { m_editing->editPeriod(row->look().period); }, m_timers);
        row->show();
        m_periodRows << row;
    }
    const std::optional<qint64> current = m_inputs.currentPeriod;
    const std::optional<qint64> swap = m_editing->swapFrom();
    for (qsizetype i = 0; i < count; ++i) {
        // A block without a period becomes period 0.
        const qint64 p = m_inputs.blocks.at(i).period.value_or(0);
        // A row is in progress when its period equals the current one, and over when it is
        // smaller; with no current period no row is either.
        m_periodRows.at(i)->setLook({p, m_inputs.subjects.value(p), current == p, current && p < *current, swap == p,
                                     lessonPlanAt(m_inputs.lessonPlans, m_inputs.shownYmd, p) != nullptr});
    }
    layOutRows();
}

void TodayTimetable::layOutRows() {
    const int height = m_scroll->viewport()->height();
    const int width = m_scroll->viewport()->width();
    const int count = int(m_periodRows.size());
    const int h = rowHeight(height, count);
    const int total = count * h + rowGap * std::max(0, count - 1);
    // A scroll bar is offered only when the rows overflow; for example, 12 rows of 34 px plus 66
    // px of gaps make 474 px, more than a 400 px viewport.
    m_scroll->setVerticalScrollBarPolicy(total > height ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // m_rows is never shorter than the viewport, so the transparent area below short lists stays
    // part of the card.
    m_rows->resize(width, std::max(total, height));
    for (int i = 0; i < count; ++i) {
        m_periodRows.at(i)->setGeometry(0, i * (h + rowGap), width, h);
    }
}

QList<TodayTimetable::RowLook> TodayTimetable::rowLooks() const {
    QList<RowLook> looks;
    for (const PeriodRow* row : m_periodRows) {
        looks << row->look();
    }
    return looks;
}

bool TodayTimetable::rowsScroll() const {
    const int count = int(m_periodRows.size());
    const int height = m_scroll->viewport()->height();
    // The same sum layOutRows uses to decide whether the scroll bar may show.
    return count * rowHeight(height, count) + rowGap * std::max(0, count - 1) > height;
}

bool TodayTimetable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        layOutRows();
    } else if (watched == m_empty && event->type() == QEvent::MouseButtonPress) {
        return true;
    } else if (watched == m_empty && event->type() == QEvent::MouseButtonRelease && m_callbacks.onOpenWeek) {
        m_callbacks.onOpenWeek();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace veltro
