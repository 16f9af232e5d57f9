#pragma once

#include "core/logic/school_day/focus_deadlines.h"
#include "core/logic/school_day/status.h"
#include "core/model/schedule.h"
#include "core/store/clock.h"
#include "core/store/timers.h"
#include "features/common/lesson_plan_dialog.h"
#include "features/common/slot_editing.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace veltro {

class FocusTimer;
class FocusTimerClock;
class FocusTimerControls;
class FocusTimetableTab;
class FocusTimetableHandle;
class SoftButton;

// The panels that can stand under the focus clock, in the order their buttons appear.
enum class FocusPanel { none, lesson, timer, notice, deadlines, absent, presenter };

// The colour of the weekday pill under the focus clock: blue on Saturday, red on Sunday and on holidays.
[[nodiscard]] QColor weekdayPillColor(const QDate& date, const NowStatus& status, const QColor& accent);

// The board's full-screen clock: date, headline, a clock with seconds and the time left in the block, with one
// panel under it, a row of panel buttons and shortcuts, today's timetable at the left edge, and a countdown
// that takes the whole screen while it runs. It lives only while the board shows it; its chosen panel and its
// timer go with it.
class FocusView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusView)

public:
    struct Inputs {
        NowStatus status = HolidayStatus{};
        QDateTime now;
        QString notice;
        int noticeFontSize = 45;
        QStringList absentNames;
        std::optional<QString> presenterName;
        qint64 presenterLeft = 0;
        bool presenterRoundDone = false;
        QList<FocusDeadline> deadlines;
        QList<TimeBlock> blocks;
        PeriodSubjects subjects;
        bool locked = false;
        bool timetableFolded = false;
        LessonPlans lessonPlans;
        std::optional<qint64> lessonPeriod;
        QStringList hiddenButtons;
        // What is there to offer: a presenter pool to pick from, pending homework, roles.
        bool presenterPool = false;
        bool pendingHomework = false;
        bool roles = false;

        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    // Set once; whether an action is offered comes with the inputs.
    struct Callbacks {
        std::function<void()> onClose;
        std::function<void()> onPickPresenter;
        std::function<void()> onOpenAttendance;
        std::function<void()> onTimerDone;
        std::function<void(bool busy)> onTimerActive;
        std::function<void()> onToggleTimetable;
        std::function<void(const LockedDays&)> onLockDays;
        std::function<void(const QString& ymd)> onUnlockDay;
        std::function<void()> onHomework;
        std::function<void()> onRoles;
        std::function<void()> onCoupons;
        std::function<void()> onGroups;
        std::function<void()> onQr;
        LessonEdits lessons;
    };

    // The clock column is laid out at least this wide, then shrunk to the room it has.
    static constexpr int columnWidth = 1100;

    FocusView(Callbacks callbacks, QWidget* parent, const Clock& clock, Timers& timers);
    // Tells the board at once that a busy timer is gone, so its automatic screens may run again.
    ~FocusView() override;

    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    [[nodiscard]] FocusPanel shownPanel() const;
    [[nodiscard]] QList<FocusPanel> openablePanels() const;
    [[nodiscard]] bool timerMode() const;
    [[nodiscard]] FocusTimer* timer() const { return m_timer; }
    // The factor the clock column is drawn at (1 when it fits the room as laid out).
    [[nodiscard]] qreal clockScale() const;
    // The focus screen's own detail line and the subject coming up (empty when there is none).
    [[nodiscard]] QString detailText() const;
    [[nodiscard]] QString upcomingText() const;

    class ClockColumn;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    [[nodiscard]] bool buttonOn(FocusPanel panel) const;
    [[nodiscard]] bool afterSchool() const;
    [[nodiscard]] QString today() const;
    // The board's lesson edits joined with the plans it gave last.
    [[nodiscard]] LessonHooks lessons() const { return {m_callbacks.lessons, m_inputs.lessonPlans}; }
    void tapPanel(FocusPanel panel);
    void nextReading();
    void editLesson(bool openAfter);
    void tapActivity(qint64 index);
    void choose(FocusPanel panel);
    void reportActive();
    void timerChanged();

    void rebuildButtons();
    void rebuildPanel();
    void refresh();
    void layOut();

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_hasInputs = false;
    FocusPanel m_chosen = FocusPanel::none;
    bool m_hasChosen = false;
    bool m_reportedBusy = false;

    FocusTimer* m_timer;
    SoftButton* m_close;
    ClockColumn* m_clock;
    QWidget* m_panelHost;
    QWidget* m_panel = nullptr;
    FocusTimerControls* m_timerPanel = nullptr;
    struct PanelShown;
    std::unique_ptr<PanelShown> m_panelShown; // what the panel under the clock was made from
    QWidget* m_buttonRow;
    QWidget* m_buttons;
    QStringList m_buttonsShown; // the buttons of the row, each key with "*" when selected
    FocusTimetableTab* m_tab;
    FocusTimetableHandle* m_handle;
    QWidget* m_timerColumn;
    FocusTimerClock* m_ring;
    FocusTimerControls* m_ringControls;
    int m_lastPhase = 0;
    qreal m_buttonScale = 1;
    qreal m_timerScale = 1;
};

} // namespace veltro
