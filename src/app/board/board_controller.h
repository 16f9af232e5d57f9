#pragma once

#include "core/store/app_stores.h"
#include "core/logic/classroom/board_layout.h"
#include "core/logic/classroom/presenter.h"
#include "core/logic/school_day/focus_deadlines.h"
#include "core/logic/school_day/bells.h"
#include "core/logic/school_day/status.h"
#include "core/model/app_config.h"
#include "core/model/board_data.h"
#include "core/model/side_work.h"
#include "core/sound/speech.h"
#include "core/store/clock.h"
#include "core/store/timers.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace veltro {

class SoundPlayer;

// The full-screen screens that can cover the board, at most one at a time.
enum class Overlay {
    none,
    focus,
    setup,
    settings,
    homeworkRepeats,
    homeworkHistory,
    students,
    seats,
    groups,
    qr,
    presenter,
    attendance,
    roles,
    clubs,
    week,
    weekMeal,
    coupons,
    notice,
    noticeBig,
    mealBig,
    favorites,
};

// The drawers that slide over the board from the side.
enum class SidePanel { roles, coupons };

// The key of an overlay as tests and the picture tool name it ("focus", "mealBig" …).
[[nodiscard]] QString overlayKey(Overlay overlay);
[[nodiscard]] std::optional<Overlay> overlayOfKey(const QString& key);
[[nodiscard]] QString sidePanelKey(SidePanel panel);

// How the board makes sound. The program binds these to the one sound player; tests record them.
struct BoardSound {
    std::function<void(ChimeKind kind, const QString& text, const std::optional<QString>& customFile, bool speak,
                       SpeechTone tone, double volume)>
        ring;
    std::function<void(const std::optional<QString>& file, qint64 seconds, double volume)> playMusic;
    std::function<void(const QString& text, SpeechTone tone, double volume)> speak;
    std::function<void()> warmUp;
    // The player whose music the board's music window shows; none shows no window.
    SoundPlayer* nowPlaying = nullptr;

    [[nodiscard]] static BoardSound player();
};

// How the board keeps the online data current. The program binds these to the data and weather
// stores with a NEIS client made from the key setting; tests record the calls and answer by hand.
struct BoardSync {
    // Brings meals, timetable, this month's events and the weather up to date; cheap when current.
    std::function<void(const AppConfig& config, const QString& today)> startStores;
    // Asks for one month's school events; `done` runs when the store has given up or has them.
    std::function<void(const SchoolRef& school, const QString& month, std::function<void()> done)> ensureEvents;

    // `neisBase` is the school-data service's address; tests give a server of their own.
    [[nodiscard]] static BoardSync stores(AppStores stores, const QUrl& neisBase = {});
};

// The header's slice: changes once a day or when the document changes.
struct HeaderView {
    QString dateText;
    QString classLine;
    bool editing = false;
    bool showCoupons = true;
    bool showWeather = true;
    qint64 couponCount = 0;
    QString couponTerm;
    qint64 couponGoal = 10;
    friend bool operator==(const HeaderView&, const HeaderView&) = default;
};

// The save-warning band's slice; an empty text hides the band.
struct BandView {
    QString text;
    bool closable = false;
    friend bool operator==(const BandView&, const BandView&) = default;
};

// The messages of the stores that the band shows.
struct BandMessages {
    std::optional<QString> loadWarning;   // the document had to be recovered
    std::optional<QString> keyWarning;    // the key file could not be read
    std::optional<QString> backupWarning; // the automatic copy failed
    std::optional<QString> heldSaves;     // the document cannot be written at all
    std::optional<QString> saveError;
};

// One line per message, the save error with its retry sentence last; only warnings can be dismissed.
[[nodiscard]] BandView bandOf(const BandMessages& messages);

// A card on the grid: where it sits and its name in the edit bar.
struct GridCardView {
    BoardCardLayout layout;
    QString label;
    friend bool operator==(const GridCardView&, const GridCardView&) = default;
};

// What the timetable card shows.
struct TimetableDayView {
    QString shownDay;
    bool canPrev = false;
    bool canNext = false;
    PeriodSubjects subjects;
    std::optional<qint64> currentPeriod; // only on today, in class
    friend bool operator==(const TimetableDayView&, const TimetableDayView&) = default;
};

// What the meal card and the big meal view show.
struct MealDayView {
    QString shownDay;
    std::optional<QString> prevDay;
    std::optional<QString> nextDay;
    friend bool operator==(const MealDayView&, const MealDayView&) = default;
};

// What the focus screen shows besides its clock.
struct FocusValues {
    QStringList absentNames;
    PresenterPool presenters;             // today's pool and those not yet picked in this round
    std::optional<QString> presenterName; // the student just picked on the focus screen
    bool presenterRoundDone = false;      // that pick finished the round
    QList<FocusDeadline> deadlines;
    QList<TimeBlock> blocks;             // today's lessons, none on a day off
    std::optional<QString> firstPending; // the homework its shortcut opens
    std::optional<qint64> lessonPeriod;  // the lesson its plan box is about
    std::optional<QrLink> qrShortcut;    // the starred link its QR button shows at once
    friend bool operator==(const FocusValues&, const FocusValues&) = default;
};

// Everything the board shows at one moment, worked out once per tick and once per store change.
struct BoardView {
    QDateTime now;
    QString today;
    NowStatus status = HolidayStatus{};
    std::optional<QString> holidayName;
    QString nextSchoolDay;
    QString nextWord;
    PeriodSubjects todaySubjects;
    QList<TimeBlock> todayBlocks;

    Overlay overlay = Overlay::none;
    bool editing = false;
    std::optional<SidePanel> sidePanel;
    std::optional<QString> drawerHomeworkId;
    bool homeworkDrawerShown = false;
    QList<Homework> drawerItems; // what the homework drawer lists while it is shown
    std::optional<QrLink> qrShown;

    HeaderView header;
    BandView band;
    bool showFavorites = true;
    QList<GridCardView> grid; // the shown grid cards in the resolved layout's order
    TimetableDayView timetable;
    QList<TimeBlock> timetableBlocks; // the lessons of the timetable card's day
    qint64 periods = 0;               // the most periods of a day in the bell schedule
    std::optional<QString> outdoorWarning;
    MealDayView meal;
    QString weekStart;
    QList<SchoolEvent> weekSchoolEvents; // the school's events of the months the shown week touches
    QString noticeText;
    double noticeSpotlightSize = 0;
    std::optional<QString> lunchDish; // the dish the companion talks about
    QList<PassKind> passKinds;
    QList<QrLink> starredQrLinks;
    FocusValues focus;
    // Bumped by every store notification: cards that show the document or the school data directly
    // hear of each change, even when nothing above changed.
    quint64 storeGeneration = 0;

    friend bool operator==(const BoardView&, const BoardView&) = default;
};

// The board page without its widgets: the clock ticking on whole seconds, the status of now, the
// bells and the screens the board opens by itself, the days and weeks the cards show, and keeping
// the online data current. The page shows view() and calls the intent functions below.
class BoardController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoardController)

public:
    struct Services {
        const Clock* clock = nullptr; // required: the program's clock, or a test's
        Timers* timers = nullptr;     // required: the program's timers, or a test's
        BoardSound sound;
        BoardSync sync;
    };

    // Back-off of a month whose events could not be fetched, in seconds, the last one repeating.
    static constexpr qint64 kMonthRetrySeconds[] = {60, 300, 900, 1800};
    // A touch this recent holds back a bell screen.
    static constexpr qint64 kTouchHoldSeconds = 30;

    // How much of the first view the constructor makes. On a long-kept class the homework values (the
    // coupons earned, the pending homework, the focus screen's deadlines) take a while: the page has them
    // worked out on other threads while it builds its widgets, and completes the view before showing it.
    enum class FirstView {
        whole,         // the constructor's view is complete
        homeworkLater, // without the homework values until completeFirstView()
    };

    BoardController(AppStores stores, Services services, QObject* parent = nullptr,
                    FirstView firstView = FirstView::whole);
    ~BoardController() override;

    // Takes the homework values worked out meanwhile into the view, waiting for them when they are not
    // ready yet. Nothing to do after a whole first view, or once done.
    void completeFirstView();

    // Starts the tick; the page calls firstFrame() once it has painted, which brings the online data up
    // to date and warms the chimes and the audio outputs up.
    void start();
    void firstFrame();
    // Opens the setup over the board when no class file existed; once per run.
    void openSetupIfFirstRun();

    [[nodiscard]] const BoardView& view() const { return m_view; }
    [[nodiscard]] const AppConfig& config() const;
    [[nodiscard]] const BoardData& data() const;
    [[nodiscard]] AppStores stores() const { return m_stores; }
    [[nodiscard]] const Clock& clock() const { return *m_services.clock; }
    [[nodiscard]] const BoardSound& sound() const { return m_services.sound; }
    [[nodiscard]] Timers& timers() const { return *m_services.timers; }

    // One tick, as the timer runs it (tests and the picture tool call it directly too).
    void tick();

    // ---- what the teacher does
    void touched();
    // Opens or closes a full-screen overlay; a screen the teacher opens is never the board's own.
    void openOverlay(Overlay overlay);
    void closeOverlay();
    // The group maker and the QR tool go back to where they were opened from.
    void closeTool();
    void toolFromFocus(Overlay tool);
    void setEditing(bool editing);
    void setSidePanel(std::optional<SidePanel> panel);
    void setDrawerHomework(std::optional<QString> id);
    void setQrShown(std::optional<QrLink> link);
    void setFocusTimerBusy(bool busy) { m_focusTimerBusy = busy; }
    void setNoticeEditing(bool editing) { m_noticeEditing = editing; }
    void timetablePrev();
    void timetableNext();
    void timetableToday();
    void mealPrev();
    void mealNext();
    void mealToday();
    void showWeek(const QString& monday);
    // Draws the next presenter among those still to come in this round and records the pick.
    void pickPresenter();
    void forgetPresenterPick();
    // The focus screen's QR button: the shortcut's link on the big code, else the QR tool.
    void showQrShortcut();
    // Shows another starred link in the spotlight; showing it counts as a use.
    void switchQr(const QrLink& link);
    // The band's "확인": every warning goes; a save error stays until a save succeeds.
    void dismissBand();

    // Asks for one month's school events, unless asked already in this run (a failed month is asked
    // again after its wait).
    void ensureMonthEvents(const QString& month) { ensureMonths({month}); }

    // Months whose school events have been asked for, and when a failed one is asked again.
    [[nodiscard]] QSet<QString> requestedMonths() const;

Q_SIGNALS:
    // The view differs from the last one.
    void viewChanged();

private:
    struct DayValues;
    struct HomeworkValues;
    struct MonthAsk {
        int failures = 0;
        std::optional<QDateTime> retryAt; // set while the month waits after a failure
        bool inFlight = false;
    };

    void scheduleTick();
    void storeChanged();
    void rebuild();
    const DayValues& dayValues();
    const HomeworkValues& homeworkValues(const QString& today);
    [[nodiscard]] static std::unique_ptr<HomeworkValues> workOutHomeworkValues(const AppConfig& c,
                                                                               const QString& today);
    void maybeRing(const NowStatus& status);
    void maybeWarn(const NowStatus& status);
    void maybeMusic(const QList<TimeBlock>& blocks, const NowStatus& status, const QString& today);
    void noteBell(const BellDecision& record);
    void applyBellScreen();
    void maybeAutoFocus();
    void syncStores();
    void ensureMonths(const QStringList& months);
    void askMonth(const QString& month);
    void retryFailedMonths();
    void setOverlay(Overlay overlay);
    [[nodiscard]] QString shownTimetableDay(const DayValues& day, const NowStatus& status) const;
    [[nodiscard]] MealDayView mealDayView(const DayValues& day, const NowStatus& status) const;
    [[nodiscard]] BandView bandView() const;

    AppStores m_stores;
    Services m_services;
    AppConfig m_emptyConfig;
    BoardData m_emptyData;
    BoardView m_view;
    std::unique_ptr<DayValues> m_day;
    std::unique_ptr<HomeworkValues> m_homework;
    // The first view's homework values while other threads work them out; the view holds none meanwhile.
    std::unique_ptr<SideWork<std::unique_ptr<HomeworkValues>>> m_homeworkAhead;
    bool m_homeworkLater = false; // the view is made without the homework values until completeFirstView()
    // The homework drawer's list, worked out again only when the pending homework or the selection changes.
    struct DrawerItems {
        const HomeworkValues* from = nullptr;
        QString id;
        QList<Homework> items;
    };
    std::optional<DrawerItems> m_drawerItems;
    quint64 m_dataGeneration = 0;
    quint64 m_storeGeneration = 0;
    std::optional<Timers::Id> m_tickTimer;
    std::optional<Timers::Id> m_rebuildTimer;
    bool m_started = false;
    bool m_setupOffered = false;
    // Until the first frame is painted nothing goes to the network: the months to ask for wait here.
    bool m_framed = false;
    QStringList m_monthsAfterFrame;

    QDateTime m_now;
    Overlay m_overlay = Overlay::none;
    bool m_editing = false;
    std::optional<Overlay> m_returnTo;
    std::optional<QrLink> m_qrShown;
    std::optional<bool> m_showNextDay;
    std::optional<QString> m_shownDay;
    std::optional<QString> m_shownWeek;
    QHash<QString, MonthAsk> m_months;
    QString m_monthsSchool;
    std::optional<QString> m_mealDay;
    std::optional<QString> m_lastStatusKey;
    std::optional<qint64> m_pickedNumber;
    bool m_pickedLast = false;
    bool m_warned = false;
    QSet<QString> m_playedCues;
    QDateTime m_lastTouch;
    std::optional<QString> m_drawerHomeworkId;
    std::optional<SidePanel> m_sidePanel;
    std::optional<QString> m_lastBellKey;
    std::optional<BellDecision> m_pendingBell;
    std::optional<Overlay> m_autoOverlay;
    bool m_focusTimerBusy = false;
    bool m_noticeEditing = false;
    QString m_repeatsAppliedDay;
    std::shared_ptr<const AppConfig> m_repeatsAppliedTo;
};

} // namespace veltro
