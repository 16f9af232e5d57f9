/*
 * Runs the full-screen focus display, which has two modes. In clock mode a painted clock column
 * (date, status headline, clock, progress bar, detail and upcoming texts) sits above an optional
 * panel and a row of pill buttons, with today's timetable or its folded handle at the left edge.
 * In timer mode all of that is hidden and a centred ring with its controls takes the screen. New
 * inputs flow through setInputs into refresh, which rebuilds buttons and panel only when what they
 * show differs and then calls layOut; a tick that only moves the clock repaints just the clock
 * column. The timer's onChanged hook drives timerChanged, and any left-button tap that no control
 * takes closes the screen through onClose.
 */
#include "features/focus/focus_view.h"

#include "core/logic/calendar/time.h"
#include "core/logic/classroom/board_cards.h"
#include "core/theme/app_theme.h"
#include "core/theme/colors.h"
#include "core/theme/pill.h"
#include "core/theme/scaled_px.h"
#include "core/theme/soft_button.h"
#include "features/common/board_progress_bar.h"
#include "features/focus/focus_paint.h"
#include "features/focus/focus_panels.h"
#include "features/focus/focus_timer.h"
#include "features/focus/focus_timetable.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr int kMargin = 24;
constexpr int kGap = 16;
constexpr int kButtonGap = 10;
constexpr qreal kLeastFit = 0.3; // smaller than this the buttons could not be read anyway
constexpr qreal kCloseEm = 1.25;
constexpr qreal kButtonEm = 1.25;
// Both refresh and layOut turn this into pixels with scaledPx, so the width the timetable is given
// matches the geometry it receives.
constexpr qreal kTabWidth = 272; // at scale 1
constexpr int kTabEdge = 12;
// When the centred room beside the timetable column is narrower than this, panels stretch to the
// right margin instead of staying centred.
constexpr int kNarrowContent = 800;

// Caps on the panel's height, as shares of the view's height. After school takes precedence over
// the lesson panel, and every other panel gets the smallest cap.
constexpr qreal kAfterSchoolPanel = 0.62;
constexpr qreal kLessonPanel = 0.5;
constexpr qreal kOtherPanel = 0.38;

// Clock mode, in em: without a panel, and (second) with one.
constexpr qreal kDateEm[] = {4.5, 3.25};
// The date row's height and baseline use this multiple of the date font's pixel size.
constexpr qreal kDateLineHeight = 1.1;
constexpr qreal kHeadlineEm[] = {9, 6};
constexpr qreal kDigitsEm[] = {11, 8};
constexpr qreal kColonEm = 9;
constexpr qreal kSecondsEm = 5;
constexpr qreal kDetailEm = 2.25;
constexpr qreal kUpcomingEm[] = {6, 3.75};
constexpr qreal kUpcomingLineHeight = 1.1;
constexpr qreal kColonOpacity = 0.3;
constexpr qreal kSecondsOpacity = 0.4;
constexpr qreal kBarShare = 0.75;
// Spacing of the column, in em.
constexpr qreal kRowGapEm = 0.45;
constexpr qreal kSecondsGapEm = 0.5;
constexpr qreal kPillTextShare = 0.62; // the weekday pill's text against the date's size
// Horizontal padding on each side of the pill text, as a share of the pill font's pixel size; the
// pill's extra height uses 0.6 of this padding.
constexpr qreal kPillPadShare = 0.45;

const QColor kSaturdayBlue(0x4E, 0x8F, 0xD1);

// Maps a panel to its button id by subtracting one, so the two enums have to stay in the same
// order, with each panel valued one above its button.
FocusButtonId buttonOf(FocusPanel panel) {
    return FocusButtonId(int(panel) - 1);
}

// Only class and break statuses show the progress bar; every other status leaves it out of the
// clock column.
bool hasBar(const NowStatus& status) {
    return std::holds_alternative<ClassStatus>(status) || std::holds_alternative<BreakStatus>(status);
}

// Only a class yields a period. During a break the timetable is given no current period, and
// setInputs uses this value to tell a period change from a plain tick.
std::optional<qint64> currentPeriodOf(const NowStatus& status) {
    if (const auto* c = std::get_if<ClassStatus>(&status))
        return c->period;
    return std::nullopt;
}

// Statuses without a bar give 0; run draws the bar only when hasBar holds.
qreal progressOf(const NowStatus& status) {
    if (const auto* c = std::get_if<ClassStatus>(&status))
        return c->progress;
    if (const auto* b = std::get_if<BreakStatus>(&status))
        return b->progress;
    return 0;
}

// Takes every tap on its area and does nothing with it: the gaps between buttons never close the screen.
class TapSink final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

// Places a scaled theme on `host` only when the factor really changed, since each placement restyles the
// whole subtree.
void placeFactor(QWidget* host, qreal& current, qreal wanted) {
    // The 0.005 tolerance stops rounding noise from restyling the subtree on every layout.
    // `current` is updated through the reference, so the caller's cached factor always holds the
    // one that was last placed.
    if (std::abs(current - wanted) > 0.005) {
        current = wanted;
        BoardTheme::placeScaled(host, wanted);
        // The layout's cached hint still holds the old sizes.
        if (host->layout())
            host->layout()->invalidate();
    }
}

} // namespace

// dayOfWeek runs from 1 for Monday to 7 for Sunday, and `% 7` turns Sunday into 0 for the calendar
// constants. Saturday is checked first, so a Saturday holiday stays blue, while a Sunday or any
// holiday status on a weekday is red.
QColor weekdayPillColor(const QDate& date, const NowStatus& status, const QColor& accent) {
    const int weekday = date.dayOfWeek() % 7;
    if (weekday == kSaturday)
        return kSaturdayBlue;
    if (weekday == kSunday || std::holds_alternative<HolidayStatus>(status))
        return QColor::fromRgba(kWarningRed);
    return accent;
}

// The date, headline, clock, bar and texts of clock mode, laid out at least 1100 pixels wide and drawn
// smaller, as one piece, when the room is narrower or shorter. It takes no taps: they close the screen.
class FocusView::ClockColumn final : public QWidget {
public:
    // Transparent to the mouse, so presses and releases on the clock fall through to FocusView,
    // where they close the screen.
    explicit ClockColumn(FocusView* view) : QWidget(view), m_view(view), m_date(new QWidget(this)) {
        setObjectName(u"focus-clock"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The date is painted with the column; this empty child only marks where it stands, and what it
        // reads, for automated checks.
        m_date->setObjectName(u"focus-date"_s);
        m_date->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Moves the date's marker onto the painted date line.
    void placeDate() {
        // Runs a measuring pass to refresh m_dateRect and then maps that rect through the same
        // centring and scale that paintEvent uses, so the marker sits exactly over the drawn date.
        // layOut calls this after giving the column its geometry.
        const qreal w = naturalWidth();
        const qreal h = run(nullptr, w);
        const qreal s = scale();
        const QPointF origin((width() - w * s) / 2, (height() - h * s) / 2);
        m_date->setGeometry(QRectF(origin + m_dateRect.topLeft() * s, m_dateRect.size() * s).toAlignedRect());
        m_date->setAccessibleName(m_dateText);
    }

    // Lays the column out at no less than columnWidth; a wider room is used as it is.
    [[nodiscard]] qreal naturalWidth() const { return std::max<qreal>(width(), columnWidth); }
    // Never enlarges; it takes the tighter of the width and height ratios. Example: a width of 550
    // against a natural width of 1100 gives 0.5, and if the height allows only 0.4 then 0.4 wins.
    // The h > 0 guard avoids a division by zero.
    [[nodiscard]] qreal scale() const {
        const qreal w = naturalWidth();
        const qreal h = run(nullptr, w);
        return std::min({1.0, width() / w, h > 0 ? height() / h : 1.0});
    }

protected:
    // Measures first (scale measures again), then centres the scaled column and replays the same
    // layout with a painter.
    void paintEvent(QPaintEvent*) override {
        const qreal w = naturalWidth();
        const qreal h = run(nullptr, w);
        const qreal s = scale();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate((width() - w * s) / 2, (height() - h * s) / 2);
        p.scale(s, s);
        run(&p, w);
    }

private:
    // Lays the column out at `width` and returns its height; paints it too when a painter is given.
    qreal run(QPainter* p, qreal width) const {
        const Inputs& in = m_view->inputs();
        const BoardTheme theme = BoardTheme::of(this);
        const Palette& palette = theme.palette;
        const int k = m_view->shownPanel() == FocusPanel::none ? 0 : 1;
        const qreal em = theme.em();
        qreal y = 0;

        // Draws a row of natural width `natural` centred, shrunk on its own when it is wider than the column.
        const auto row = [&](qreal natural, qreal height, const std::function<void(QPainter&)>& draw) {
            // m_lastRow records the row's rect in column coordinates even when there is no
            // painter, which lets placeDate find the date without painting.
            const qreal rowScale = shrinkFactor(natural, width);
            m_lastRow = QRectF((width - natural * rowScale) / 2, y, natural * rowScale, height);
            if (p) {
                const qreal s = rowScale;
                p->save();
                // The vertical offset keeps a shrunk row centred in its slot, while y still
                // advances by the full natural height.
                p->translate((width - natural * s) / 2, y + height * (1 - s) / 2);
                p->scale(s, s);
                draw(*p);
                p->restore();
            }
            y += height;
        };

        // Date and weekday pill.
        const QDate date = in.now.date().isValid() ? in.now.date() : QDate(2000, 1, 1);
        const QFont dateFont = theme.textFont(theme.size(kDateEm[k]));
        const QFont pillFont = theme.textFont(dateFont.pixelSize() * kPillTextShare);
        const QString dateText = u"%1월 %2일"_s.arg(date.month()).arg(date.day());
        // Sunday becomes 0 here, matching weekdayPillColor.
        const int weekday = date.dayOfWeek() % 7;
        const QString pillText = weekdayLetter(weekday) + u"요일"_s;
        const qreal dateHeight = dateFont.pixelSize() * kDateLineHeight;
        const QFontMetricsF pillMetrics(pillFont);
        const qreal pillPad = pillFont.pixelSize() * kPillPadShare;
        const qreal pillWidth = pillMetrics.horizontalAdvance(pillText) + 2 * pillPad;
        const qreal pillHeight = pillMetrics.height() + pillPad * 0.6;
        const qreal dateWidth = QFontMetricsF(dateFont).horizontalAdvance(dateText);
        // The gap between the date and the pill grows with the date font, at 0.3 of its pixel
        // size.
        const qreal pillGap = 0.3 * dateFont.pixelSize();
        const QColor pillColor = weekdayPillColor(date, in.status, palette.accent);
        row(dateWidth + pillGap + pillWidth, dateHeight, [&](QPainter& q) {
            q.setFont(dateFont);
            q.setPen(palette.ink);
            q.drawText(QPointF(0, focus::baselineIn(dateFont, kDateLineHeight)), dateText);
            const QRectF pill(dateWidth + pillGap, (dateHeight - pillHeight) / 2, pillWidth, pillHeight);
            q.setPen(Qt::NoPen);
            q.setBrush(pillColor);
            q.drawRoundedRect(pill, pillHeight / 2, pillHeight / 2);
            q.setFont(pillFont);
            q.setPen(Qt::white);
            q.drawText(pill, Qt::AlignCenter, pillText);
        });
        // Taken right after the date row, before later rows overwrite m_lastRow.
        m_dateRect = m_lastRow;
        // The marker's accessible name joins the date and the weekday pill text with a space.
        m_dateText = dateText + u' ' + pillText;
        y += kRowGapEm * em;

        // Headline.
        const QFont headlineFont = theme.textFont(theme.size(kHeadlineEm[k]));
        const QString headline = statusHeadline(in.status);
        // This row is exactly one font pixel size tall, and its baseline uses a line height of
        // 1.0.
        row(QFontMetricsF(headlineFont).horizontalAdvance(headline), headlineFont.pixelSize(), [&](QPainter& q) {
            q.setFont(headlineFont);
            q.setPen(palette.ink);
            q.drawText(QPointF(0, focus::baselineIn(headlineFont, 1.0)), headline);
        });
        y += kRowGapEm * em;

        // Clock: hour and minute in digit cells, the colon and the seconds on the same baseline.
        const QFont digits = theme.textFont(theme.size(kDigitsEm[k]));
        const QFont colon = theme.textFont(theme.size(kColonEm));
        const QFont seconds = theme.textFont(theme.size(kSecondsEm));
        // A default or invalid time shows as 00:00:00.
        const QTime time = in.now.time().isValid() ? in.now.time() : QTime(0, 0);
        const QString hour = pad(time.hour());
        const QString minute = pad(time.minute());
        const QString second = pad(time.second());
        const QString colonText = u":"_s;
        const qreal secondsGap = kSecondsGapEm * em;
        // Sums the pieces in the order they are drawn below (hour cells, colon, minute cells, gap,
        // seconds cells). If the two differ, the row is centred wrongly.
        const qreal clockWidth = digitCellsWidth(hour + minute, digits) +
                                 QFontMetricsF(colon).horizontalAdvance(colonText) + secondsGap +
                                 digitCellsWidth(second, seconds);
        // The row is as tall as the large digits; the smaller seconds share their baseline and so
        // sit low.
        const qreal clockHeight = digits.pixelSize();
        row(clockWidth, clockHeight, [&](QPainter& q) {
            const qreal baseline = focus::baselineIn(digits, 1.0);
            q.setPen(palette.ink);
            // drawDigitCells returns the x just past the cells it drew, which chains the pieces
            // left to right.
            qreal x = drawDigitCells(q, 0, baseline, hour, digits);
            q.setPen(withOpacity(palette.ink, kColonOpacity));
            q.setFont(colon);
            q.drawText(QPointF(x, baseline), colonText);
            x += QFontMetricsF(colon).horizontalAdvance(colonText);
            q.setPen(palette.ink);
            x = drawDigitCells(q, x, baseline, minute, digits);
            q.setPen(withOpacity(palette.ink, kSecondsOpacity));
            drawDigitCells(q, x + secondsGap, baseline, second, seconds);
        });

        if (hasBar(in.status)) {
            y += kRowGapEm * em * 1.5;
            // The bar spans three quarters of the column's layout width, so it scales with the
            // whole column rather than shrinking on its own.
            const qreal barWidth = width * kBarShare;
            row(barWidth, BoardProgressBar::barHeight, [&](QPainter& q) {
                paintProgressBar(q, QRectF(0, 0, barWidth, BoardProgressBar::barHeight), progressOf(in.status),
                                 palette);
            });
        }

        // The detail line always follows, even when its text is empty.
        y += kRowGapEm * em;
        const QFont detailFont = theme.textFont(theme.size(kDetailEm));
        const QString detail = m_view->detailText();
        const QFontMetricsF detailMetrics(detailFont);
        row(detailMetrics.horizontalAdvance(detail), detailMetrics.height(), [&](QPainter& q) {
            q.setFont(detailFont);
            q.setPen(palette.mutedInk);
            q.drawText(QPointF(0, detailMetrics.ascent()), detail);
        });

        const QString upcoming = m_view->upcomingText();
        // The upcoming subject is drawn in warning red, behind only half a gap, and is skipped
        // when the text is empty.
        if (!upcoming.isEmpty()) {
            y += kRowGapEm * em * 0.5;
            const QFont upcomingFont = theme.textFont(theme.size(kUpcomingEm[k]));
            row(QFontMetricsF(upcomingFont).horizontalAdvance(upcoming), upcomingFont.pixelSize() * kUpcomingLineHeight,
                [&](QPainter& q) {
                    q.setFont(upcomingFont);
                    q.setPen(QColor::fromRgba(kWarningRed));
                    q.drawText(QPointF(0, focus::baselineIn(upcomingFont, kUpcomingLineHeight)), upcoming);
                });
        }
        // The total height, with no trailing gap after the last row.
        return y;
    }

    FocusView* m_view;
    QWidget* m_date;
    // Mutable because run is const yet records these rects during a measuring pass.
    mutable QRectF m_lastRow;
    mutable QRectF m_dateRect;
    mutable QString m_dateText;
};

// The values the panel under the clock is made from; it is made again only when they differ.
struct FocusView::PanelShown {
    // Only the fields for the shown panel are filled, so changes to inputs that another panel uses
    // never rebuild this one. paletteId makes a palette switch rebuild the panel.
    FocusPanel panel = FocusPanel::none;
    QString paletteId;
    QString ymd;
    std::optional<qint64> period;
    QString subject;
    std::optional<LessonPlan> plan;
    QString notice;
    int noticeFontSize = 0;
    bool afterSchool = false;
    QList<FocusDeadline> deadlines;
    QStringList absentNames;
    std::optional<QString> presenterName;
    qint64 presenterLeft = 0;
    bool presenterRoundDone = false;
    bool presenterPool = false;
    friend bool operator==(const PanelShown&, const PanelShown&) = default;
};

// The timetable tab and its handle are created in the body because their callbacks capture `this`.
// Both start hidden, and the closing refresh lays the view out with default inputs.
FocusView::FocusView(Callbacks callbacks, QWidget* parent, const Clock& clock, Timers& timers)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_timer(new FocusTimer(clock, timers, this)),
      m_close(new SoftButton(u"닫기"_s, this)), m_clock(new ClockColumn(this)), m_panelHost(new QWidget(this)),
      m_buttonRow(new TapSink(this)), m_buttons(new QWidget(m_buttonRow)), m_tab(nullptr), m_handle(nullptr),
      m_timerColumn(new QWidget(this)), m_ring(new FocusTimerClock(m_timerColumn)),
      m_ringControls(new FocusTimerControls(m_timer, true, m_timerColumn)) {
    setObjectName(u"focus"_s);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_close->setObjectName(u"focus-close"_s);
    // Sized from the unscaled base em, so the close button does not follow the theme scale.
    m_close->setPixelSize(kCloseEm * BoardTheme::baseEm);
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onClose)
            m_callbacks.onClose();
    });

    // Holds at most one panel at a time; rebuildPanel swaps the widget inside it.
    auto* panelBox = new QVBoxLayout(m_panelHost);
    panelBox->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(kButtonGap);

    auto* timerColumn = new QVBoxLayout(m_timerColumn);
    timerColumn->setContentsMargins(0, 0, 0, 0);
    timerColumn->setSpacing(kGap);
    timerColumn->addWidget(m_ring, 0, Qt::AlignHCenter);
    timerColumn->addWidget(m_ringControls);
    // Stays hidden until the timer is busy; refresh switches between modes by toggling visibility.
    m_timerColumn->hide();

    // Each forwarder checks its callback when it is called, so unset ones are skipped. The fold
    // button and the handle both call onToggleTimetable, and the folded state comes back through
    // Inputs::timetableFolded.
    m_tab = new FocusTimetableTab({[this] {
                                       if (m_callbacks.onToggleTimetable)
                                           m_callbacks.onToggleTimetable();
                                   },
                                   [this](const LockedDays& days) {
                                       if (m_callbacks.onLockDays)
                                           m_callbacks.onLockDays(days);
                                   },
                                   [this](const QString& ymd) {
                                       if (m_callbacks.onUnlockDay)
                                           m_callbacks.onUnlockDay(ymd);
                                   },
                                   m_callbacks.lessons},
                                  timers, this);
    m_handle = new FocusTimetableHandle(
        [this] {
            if (m_callbacks.onToggleTimetable)
                m_callbacks.onToggleTimetable();
        },
        this);
    m_tab->hide();
    m_handle->hide();

    // Timer changes arrive here up to ten times a second; timerChanged decides how much to redo.
    m_timer->onChanged = [this] { timerChanged(); };
    m_timer->onDone = [this] {
        if (m_callbacks.onTimerDone)
            m_callbacks.onTimerDone();
    };
    // Children created later (tab, handle, timer column) stack above the close button; raising it
    // keeps it on top and clickable.
    m_close->raise();
    refresh();
}

// Clearing the hooks stops a tick during teardown from reaching a half-destroyed view. A busy
// state that was reported is withdrawn with a direct call, since a queued call would outlive the
// view.
FocusView::~FocusView() {
    m_timer->onChanged = nullptr;
    m_timer->onDone = nullptr;
    if (m_reportedBusy && m_callbacks.onTimerActive)
        m_callbacks.onTimerActive(false);
}

// reportActive runs even on repeated inputs, because the timer's busy state changes apart from the
// inputs.
void FocusView::setInputs(const Inputs& inputs) {
    const bool same = m_hasInputs && inputs == m_inputs;
    reportActive();
    if (same)
        return;
    // The once-a-second tick usually moves only the clock and the numbers of the status; then nothing but the
    // clock column is repainted, and panels, buttons and the timetable stay as they are.
    const bool clockOnly = m_hasInputs && [&] {
        Inputs moved = inputs;
        moved.now = m_inputs.now;
        moved.status = m_inputs.status;
        return moved == m_inputs && inputs.status.index() == m_inputs.status.index() &&
               statusHeadline(inputs.status) == statusHeadline(m_inputs.status) &&
               currentPeriodOf(inputs.status) == currentPeriodOf(m_inputs.status) &&
               ymdOf(inputs.now) == ymdOf(m_inputs.now);
    }();
    m_inputs = inputs;
    m_hasInputs = true;
    if (clockOnly) {
        // No relayout is needed; the clock column repaints with the new time and status numbers.
        m_clock->update();
        return;
    }
    refresh();
}

// ---- panel rules ----

bool FocusView::buttonOn(FocusPanel panel) const {
    // A button hidden in the settings also hides its panel, both from the button row and from the
    // automatic notice.
    return cardShown(m_inputs.hiddenButtons, buttonOf(panel));
}

bool FocusView::afterSchool() const {
    return std::holds_alternative<AfterStatus>(m_inputs.status);
}

QString FocusView::today() const {
    return ymdOf(m_inputs.now);
}

// An explicit choice always wins, including a choice of none. Without one, the notice opens on its
// own after school when it has text and its button is not hidden.
FocusPanel FocusView::shownPanel() const {
    if (m_hasChosen)
        return m_chosen;
    if (afterSchool() && !m_inputs.notice.trimmed().isEmpty() && buttonOn(FocusPanel::notice))
        return FocusPanel::notice;
    return FocusPanel::none;
}

// This order (lesson, timer, notice, deadlines, absent, presenter) is the order of the panel
// buttons. The timer is offered unless its button is hidden; the others need content as well.
QList<FocusPanel> FocusView::openablePanels() const {
    QList<FocusPanel> panels;
    if (m_inputs.lessonPeriod)
        panels << FocusPanel::lesson;
    panels << FocusPanel::timer;
    if (!m_inputs.notice.trimmed().isEmpty())
        panels << FocusPanel::notice;
    if (!m_inputs.deadlines.isEmpty())
        panels << FocusPanel::deadlines;
    if (!m_inputs.absentNames.isEmpty())
        panels << FocusPanel::absent;
    if (m_inputs.presenterPool)
        panels << FocusPanel::presenter;
    panels.removeIf([this](FocusPanel panel) { return !buttonOn(panel); });
    return panels;
}

bool FocusView::timerMode() const {
    return m_timer->busy();
}

void FocusView::choose(FocusPanel panel) {
    m_hasChosen = true;
    m_chosen = panel;
    refresh();
}

void FocusView::tapPanel(FocusPanel panel) {
    // The lesson button for a period with no plan today opens the editor instead, and the panel
    // opens only once a plan is saved.
    if (panel == FocusPanel::lesson && m_inputs.lessonPeriod && !lessons().at(today(), *m_inputs.lessonPeriod)) {
        editLesson(true);
        return;
    }
    // Tapping the panel that is already shown closes it.
    choose(panel == shownPanel() ? FocusPanel::none : panel);
}

// Cycles between notice and deadlines and does nothing unless both have content. Example: with
// notice shown (index 0) it goes to deadlines; from deadlines (index 1), (1 + 1) % 2 returns to
// notice; from any other panel it starts at the notice.
void FocusView::nextReading() {
    QList<FocusPanel> reading;
    if (!m_inputs.notice.trimmed().isEmpty())
        reading << FocusPanel::notice;
    if (!m_inputs.deadlines.isEmpty())
        reading << FocusPanel::deadlines;
    if (reading.size() < 2)
        return;
    const qsizetype at = reading.indexOf(shownPanel());
    choose(at < 0 ? reading.first() : reading.at((at + 1) % reading.size()));
}

void FocusView::editLesson(bool openAfter) {
    if (!m_inputs.lessonPeriod)
        return;
    // The editor may finish after the view is gone; the QPointer makes the completion do nothing
    // then.
    QPointer<FocusView> self(this);
    lessons().edit(this, m_inputs.subjects, *m_inputs.lessonPeriod, today(), [self, openAfter](bool saved) {
        if (self && saved && openAfter)
            self->choose(FocusPanel::lesson);
    });
}

void FocusView::tapActivity(qint64 index) {
    if (!m_inputs.lessonPeriod)
        return;
    const std::optional<LessonPlan> plan = lessons().at(today(), *m_inputs.lessonPeriod);
    if (!plan)
        return;
    // Tapping the current step moves past it, and tapping any other step jumps to that step.
    // Example: with current 2, tapping 2 sets step 3 and tapping 0 sets step 0.
    const qint64 step = plan->current == index ? index + 1 : index;
    lessons().setStep(today(), *m_inputs.lessonPeriod, step);
}

// ---- texts of clock mode ----

QString FocusView::detailText() const {
    // Class shows minutes left. A break counts down to the next period's number, or to its label
    // when there is none. Before school counts down to the label. All other statuses fall back to
    // statusDetail.
    return std::visit(Overloaded{[](const ClassStatus& c) { return u"%1분 남음"_s.arg(c.minutesLeft); },
                                 [](const BreakStatus& b) {
                                     return b.nextPeriod ? u"%1교시까지 %2분"_s.arg(*b.nextPeriod).arg(b.minutesLeft)
                                                         : u"%1까지 %2분"_s.arg(b.nextLabel).arg(b.minutesLeft);
                                 },
                                 [](const BeforeStatus& b) { return u"%1까지 %2분"_s.arg(b.label).arg(b.minutesLeft); },
                                 [this](const auto&) { return statusDetail(m_inputs.status); }},
                      m_inputs.status);
}

// Only breaks and the time before school name a coming subject; an empty result drops the upcoming
// row from the clock.
QString FocusView::upcomingText() const {
    if (const auto* b = std::get_if<BreakStatus>(&m_inputs.status))
        return b->nextSubject.value_or(QString()).trimmed();
    if (const auto* b = std::get_if<BeforeStatus>(&m_inputs.status))
        return b->subject.value_or(QString()).trimmed();
    return {};
}

qreal FocusView::clockScale() const {
    return m_clock->scale();
}

// ---- timer ----

void FocusView::reportActive() {
    // Only changes are reported. m_reportedBusy is set at once so repeated calls before delivery
    // queue nothing more, and the queued call keeps onTimerActive from running inside the caller's
    // own update.
    const bool busy = m_timer->busy();
    if (busy == m_reportedBusy)
        return;
    m_reportedBusy = busy;
    QMetaObject::invokeMethod(
        this,
        [this, busy] {
            if (m_callbacks.onTimerActive)
                m_callbacks.onTimerActive(busy);
        },
        Qt::QueuedConnection);
}

void FocusView::timerChanged() {
    const FocusTimer::Phase phase = m_timer->phase();
    // A mismatch between the timer column's visibility and the busy state means the mode must
    // switch, which needs a full refresh.
    const bool modeChanged = m_timerColumn->isVisible() != m_timer->busy();
    m_ring->setLook(
        {m_timer->left(), m_timer->fraction(), phase == FocusTimer::Phase::paused, phase == FocusTimer::Phase::ended});
    m_ringControls->refresh();
    if (m_timerPanel)
        m_timerPanel->refresh();
    reportActive();
    // Ten times a second only the ring moves; the controls change their set only with the phase.
    if (modeChanged)
        refresh();
    else if (m_timerColumn->isVisible() && int(phase) != m_lastPhase)
        layOut();
    // Stored as an int so the next change can be compared with this one.
    m_lastPhase = int(phase);
}

// ---- building ----

void FocusView::rebuildButtons() {
    // Collects the wanted buttons, turns their keys into a signature with "*" marking the selected
    // one, and rebuilds the row only when that signature changes.
    struct Button {
        QString key;
        QString text;
        bool selected;
        std::function<void()> tap;
    };
    QList<Button> wanted;
    const FocusPanel shown = shownPanel();
    for (const FocusPanel panel : openablePanels()) {
        const FocusButtonInfo& info = focusButtonInfo(buttonOf(panel));
        wanted.append({u"panel-"_s + info.id, info.text(), panel == shown, [this, panel] { tapPanel(panel); }});
    }
    struct Shortcut {
        FocusButtonId id;
        // A pointer to member lets one loop handle all five shortcut callbacks.
        std::function<void()> Callbacks::*member;
        bool offered;
    };
    const Shortcut shortcuts[] = {{FocusButtonId::homework, &Callbacks::onHomework, m_inputs.pendingHomework},
                                  {FocusButtonId::roles, &Callbacks::onRoles, m_inputs.roles},
                                  {FocusButtonId::coupons, &Callbacks::onCoupons, true},
                                  {FocusButtonId::groups, &Callbacks::onGroups, true},
                                  {FocusButtonId::qr, &Callbacks::onQr, true}};
    for (const auto& [id, member, offered] : shortcuts) {
        // A shortcut needs all three: it is offered, its button is not hidden, and its callback is
        // set.
        if (!offered || !cardShown(m_inputs.hiddenButtons, id) || !(m_callbacks.*member))
            continue;
        const FocusButtonInfo& info = focusButtonInfo(id);
        wanted.append({u"panel-"_s + info.id, info.text(), false, [this, member] {
                           if (m_callbacks.*member)
                               (m_callbacks.*member)();
                       }});
    }
    QStringList shownNow;
    for (const Button& b : wanted)
        shownNow << b.key + (b.selected ? u"*"_s : QString());
    if (shownNow == m_buttonsShown)
        return;
    m_buttonsShown = shownNow;
    QLayout* row = m_buttons->layout();
    // Old pills are hidden and deleted later, because this can run from inside a pill's own
    // clicked signal (tap, choose, refresh).
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (const Button& b : wanted) {
        auto* pill = new Pill(b.text, m_buttons);
        pill->setObjectName(b.key);
        pill->setPixelSize(kButtonEm * BoardTheme::baseEm);
        pill->setUnselectedTone(Pill::Tone::mutedInk);
        pill->setSelected(b.selected);
        connect(pill, &QAbstractButton::clicked, this, b.tap);
        row->addWidget(pill);
        pill->show();
    }
    // The row disappears when there is no button at all.
    m_buttonRow->setVisible(!wanted.isEmpty());
}

// Builds the signature of what the panel would show. It returns early when that matches the last
// one and a panel widget exists exactly when one should.
void FocusView::rebuildPanel() {
    const FocusPanel shown = shownPanel();
    const QString ymd = today();
    PanelShown now{.panel = shown, .paletteId = BoardTheme::of(this).palette.id};
    switch (shown) {
    case FocusPanel::none:
    case FocusPanel::timer:
        break;
    case FocusPanel::lesson:
        now.ymd = ymd;
        now.period = m_inputs.lessonPeriod;
        // Without a lesson period, the -1 lookup yields an empty subject.
        now.subject = m_inputs.subjects.value(m_inputs.lessonPeriod.value_or(-1));
        now.plan = m_inputs.lessonPeriod ? lessons().at(ymd, *m_inputs.lessonPeriod) : std::nullopt;
        break;
    case FocusPanel::notice:
        now.notice = m_inputs.notice;
        now.noticeFontSize = m_inputs.noticeFontSize;
        now.afterSchool = afterSchool();
        break;
    case FocusPanel::deadlines:
        now.ymd = ymd;
        now.deadlines = m_inputs.deadlines;
        break;
    case FocusPanel::absent:
        now.absentNames = m_inputs.absentNames;
        break;
    case FocusPanel::presenter:
        now.presenterName = m_inputs.presenterName;
        now.presenterLeft = m_inputs.presenterLeft;
        now.presenterRoundDone = m_inputs.presenterRoundDone;
        now.presenterPool = m_inputs.presenterPool;
        break;
    }
    if (m_panelShown && *m_panelShown == now && (m_panel != nullptr) == (shown != FocusPanel::none))
        return;
    // The new signature is stored before the widget is built, so the next call compares against
    // it.
    m_panelShown = std::make_unique<PanelShown>(std::move(now));
    // The old panel is deleted later, since a tap inside it (nextReading, for instance) can lead
    // here. m_timerPanel points at the same widget, so it is cleared too.
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
        m_panel = nullptr;
        m_timerPanel = nullptr;
    }
    switch (shown) {
    case FocusPanel::none:
        break;
    case FocusPanel::lesson: {
        const std::optional<qint64> period = m_inputs.lessonPeriod;
        m_panel = new FocusLessonBox(
            period ? lessons().at(ymd, *period) : std::nullopt, period,
            period ? m_inputs.subjects.value(*period) : QString(), [this](qint64 i) { tapActivity(i); },
            [this] { editLesson(false); }, m_panelHost);
        break;
    }
    case FocusPanel::timer:
        // This second set of timer controls is kept in m_timerPanel so timerChanged can refresh
        // it; the ring's own controls are built with the other flag.
        m_timerPanel = new FocusTimerControls(m_timer, false, m_panelHost);
        m_panel = m_timerPanel;
        break;
    case FocusPanel::notice:
        m_panel = new FocusNoticeBand(
            m_inputs.notice, m_inputs.noticeFontSize * noticeScale(m_inputs.notice, afterSchool()),
            [this] { nextReading(); }, m_panelHost);
        break;
    case FocusPanel::deadlines:
        m_panel = new FocusDeadlineBand(
            m_inputs.deadlines, ymd, [this] { nextReading(); }, m_panelHost);
        break;
    case FocusPanel::absent:
        m_panel = new FocusAbsentBox(
            m_inputs.absentNames,
            [this] {
                if (m_callbacks.onOpenAttendance)
                    m_callbacks.onOpenAttendance();
            },
            m_panelHost);
        break;
    case FocusPanel::presenter:
        // The pick callback is given only while there is a presenter pool; otherwise the box gets
        // an empty function.
        m_panel = new FocusPresenterBox(m_inputs.presenterName, m_inputs.presenterLeft, m_inputs.presenterRoundDone,
                                        m_inputs.presenterPool ? std::function<void()>([this] {
                                            if (m_callbacks.onPickPresenter)
                                                m_callbacks.onPickPresenter();
                                        })
                                                               : std::function<void()>(),
                                        m_panelHost);
        break;
    }
    if (m_panel) {
        m_panelHost->layout()->addWidget(m_panel);
        m_panel->show();
    }
}

void FocusView::refresh() {
    // In timer mode the buttons and panel are left as they are and simply hidden, and they are
    // brought up to date when clock mode returns.
    const bool timer = timerMode();
    const bool hasBlocks = !m_inputs.blocks.isEmpty();
    if (!timer) {
        rebuildButtons();
        rebuildPanel();
    }
    if (!timer && hasBlocks && !m_inputs.timetableFolded) {
        // The width passed here uses the same scaled value that layOut gives the tab.
        m_tab->setInputs({m_inputs.blocks, m_inputs.subjects, today(), scaledPx(kTabWidth, BoardTheme::of(this)),
                          currentPeriodOf(m_inputs.status), m_inputs.locked, m_inputs.lessonPlans});
    } else if (m_tab->isVisible()) {
        // Folding or the timer removes the column, and with it a swap that was waiting.
        m_tab->slotEditing()->cancelSwap();
    }
    m_tab->setVisible(!timer && hasBlocks && !m_inputs.timetableFolded);
    m_handle->setVisible(!timer && hasBlocks && m_inputs.timetableFolded);
    m_clock->setVisible(!timer);
    // The panel host is shown only when a panel widget exists.
    m_panelHost->setVisible(!timer && m_panel);
    m_buttonRow->setVisible(!timer && !m_buttonsShown.isEmpty());
    m_timerColumn->setVisible(timer);
    if (timer) {
        // The ring's look is set here as well, so entering timer mode shows the right state before
        // the next tick.
        m_ring->setLook({m_timer->left(), m_timer->fraction(), m_timer->phase() == FocusTimer::Phase::paused,
                         m_timer->phase() == FocusTimer::Phase::ended});
        m_ringControls->refresh();
    }
    layOut();
    m_clock->update();
    update();
}

void FocusView::layOut() {
    const int w = width();
    const int h = height();
    const QSize close = m_close->sizeHint();
    m_close->setGeometry(w - kMargin - close.width(), kMargin, close.width(), close.height());
    // Content below the close button starts here, though only timer mode uses it; the clock column
    // still starts at the top margin.
    const int top = kMargin + close.height() + kGap / 2;

    if (m_timerColumn->isVisible()) {
        const QRect area(kMargin, top, w - 2 * kMargin, h - top - kMargin);
        // The ring and its controls are measured at their own size and shrunk together into the room.
        const auto measure = [this] {
            const int width = m_timerColumn->sizeHint().width();
            return QSize(width, m_timerColumn->heightForWidth(width));
        };
        const QSize natural = measure();
        // natural is measured at the current factor, so multiplying the room by m_timerScale gives
        // the factor relative to full size. Example: at factor 1 with a natural height of 800 and
        // a room of 600 the factor becomes 0.75; measured again at 0.75, 600 × 0.75 / 600 keeps
        // it. The max(1, ...) guards against a zero size.
        placeFactor(m_timerColumn, m_timerScale,
                    std::min({1.0, area.width() * m_timerScale / std::max(1, natural.width()),
                              area.height() * m_timerScale / std::max(1, natural.height())}));
        // boundedTo keeps the column inside the room even if rounding leaves it slightly too big.
        const QSize fitted = measure().boundedTo(area.size());
        m_timerColumn->setGeometry(
            QRect(QPoint(area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2), fitted));
        return;
    }

    int left = kMargin;
    int right = w - kMargin;
    if (m_tab->isVisible()) {
        const int tabWidth = qRound(scaledPx(kTabWidth, BoardTheme::of(this)));
        // The tab is never taller than the view minus its margins, and it is centred vertically.
        const int tabHeight = std::min(m_tab->sizeHint().height(), h - 2 * kMargin);
        m_tab->setGeometry(kTabEdge, (h - tabHeight) / 2, tabWidth, tabHeight);
        // The content keeps the tab's width free on both sides so it stays centred on the screen.
        left = kTabEdge + tabWidth + kGap;
        right = w - left;
    } else if (m_handle->isVisible()) {
        const QSize handle = m_handle->sizeHint();
        m_handle->setGeometry(kTabEdge, (h - handle.height()) / 2, handle.width(), handle.height());
    }
    const int contentWidth = std::max(0, right - left);
    // On a small screen the centred room beside the timetable column is too narrow for a panel to be read;
    // panels then take everything right of the column.
    const int panelWidth = m_tab->isVisible() && contentWidth < kNarrowContent ? w - kMargin - left : contentWidth;

    int bottom = h - kMargin;
    if (m_buttonRow->isVisible()) {
        const QSize hint = m_buttons->sizeHint();
        // Below the timetable column the row may use the whole width, which keeps it legible on small screens.
        const int naturalHeight = qRound(hint.height() / m_buttonScale);
        // When the full-size row fits below the timetable column with a gap, it spans the whole
        // width from the left margin.
        const bool clearOfTab = !m_tab->isVisible() || bottom - naturalHeight > m_tab->geometry().bottom() + kGap;
        const int rowLeft = clearOfTab ? kMargin : left;
        const int rowWidth = clearOfTab ? w - 2 * kMargin : contentWidth;
        // The fitted factor is kept in m_buttonScale, so the next layout starts from it.
        m_buttonScale = fitThemeFactor(
            m_buttonScale, rowWidth, kLeastFit, [this] { return m_buttons->sizeHint().width(); },
            [this](qreal f) {
                BoardTheme::placeScaled(m_buttons, f);
                m_buttons->layout()->invalidate(); // its cached hint is the old one
            });
        const QSize fitted = m_buttons->sizeHint();
        m_buttonRow->setGeometry(rowLeft, bottom - fitted.height(), rowWidth, fitted.height());
        // The pills are centred inside the row and never wider than it.
        m_buttons->setGeometry((rowWidth - std::min(fitted.width(), rowWidth)) / 2, 0,
                               std::min(fitted.width(), rowWidth), fitted.height());
        bottom = m_buttonRow->y() - kGap;
    }
    if (m_panelHost->isVisible() && m_panel) {
        const FocusPanel shown = shownPanel();
        // After school, the large cap applies whatever panel is shown.
        const qreal factor = afterSchool()                 ? kAfterSchoolPanel
                             : shown == FocusPanel::lesson ? kLessonPanel
                                                           : kOtherPanel;
        const int most = int(h * factor);
        const int wanted =
            m_panel->hasHeightForWidth() ? m_panel->heightForWidth(panelWidth) : m_panel->sizeHint().height();
        // A negative hint counts as zero, and the cap bounds the height. Example: at a height of
        // 1080, a deadlines panel gets at most int(1080 × 0.38) = 410.
        const int panelHeight = std::min(most, std::max(wanted, 0));
        m_panelHost->setGeometry(left, bottom - panelHeight, panelWidth, panelHeight);
        bottom = m_panelHost->y() - kGap;
    }
    // The clock takes whatever room is left above the panel and buttons, at the centred content
    // width rather than the panel width.
    m_clock->setGeometry(left, kMargin, contentWidth, std::max(0, bottom - kMargin));
    // The date marker can only be placed once the clock has its final geometry.
    m_clock->placeDate();
}

void FocusView::resizeEvent(QResizeEvent*) {
    layOut();
}

// WA_OpaquePaintEvent is set, so the whole rect has to be filled here.
void FocusView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), BoardTheme::of(this).palette.background);
}

void FocusView::mousePressEvent(QMouseEvent* event) {
    // Accepting the left-button press makes the release come to this widget, where it closes the
    // screen; other buttons pass on.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void FocusView::mouseReleaseEvent(QMouseEvent* event) {
    // Whatever no control took closes the screen: the background, the clock and its texts.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_callbacks.onClose)
        m_callbacks.onClose();
}

bool FocusView::event(QEvent* event) {
    if (isBoardThemeChange(event)) {
        // Clearing the signature forces the next rebuildPanel to make the panel again under the
        // new theme. The refresh is queued so it runs after the theme change has been handled, and
        // only once inputs exist.
        m_panelShown.reset();
        if (m_hasInputs)
            QMetaObject::invokeMethod(
                this, [this] { refresh(); }, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

} // namespace veltro
