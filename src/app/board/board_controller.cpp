/*
 * Drives the board screen. BoardController reads the config, board data, secret and weather
 * stores, works out a BoardView on each tick, store change or user action, and emits viewChanged
 * only when that view differs from the last one. Costly values are kept in two layers: DayValues,
 * worked out again when the config pointer, the data generation or the day changes, and
 * HomeworkValues, worked out again only when the homework-related lists or the day change,
 * optionally started ahead on a SideWork. Each rebuild also decides chimes, warnings, music cues
 * and bell screens. After firstFrame, ticks start the stores and ask for school-event months,
 * retrying failed ones.
 */
#include "app/board/board_controller.h"

#include "core/actions/classroom_actions.h"
#include "core/actions/qr_actions.h"
#include "core/logic/board/board_values.h"

#include "core/actions/homework_actions.h"
#include "core/data/board_data_store.h"
#include "core/data/neis_client.h"
#include "core/data/weather_info.h"
#include "core/data/weather_store.h"
#include "core/logic/calendar/time.h"
#include "core/logic/classroom/board_cards.h"
#include "core/logic/classroom/random_source.h"
#include "core/logic/classroom/roster.h"
#include "core/logic/homework/attendance.h"
#include "core/logic/homework/coupons.h"
#include "core/logic/homework/homework.h"
#include "core/logic/homework/homework_progress.h"
#include "core/logic/homework/passes.h"
#include "core/logic/links/qr_links.h"
#include "core/logic/meals/meal_rules.h"
#include "core/logic/notices/notice_planning.h"
#include "core/logic/school_day/holidays.h"
#include "core/logic/school_day/music_cues.h"
#include "core/logic/school_day/timeline.h"
#include "core/logic/school_day/timetable_days.h"
#include "core/model/side_work.h"
#include "core/sound/sound_player.h"
#include "core/store/config_store.h"
#include "core/store/secret_store.h"

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Pairs an overlay with the string key that overlayKey and overlayOfKey translate to and from;
// kOverlayNames is the single table both read.
struct OverlayName {
    Overlay overlay;
    QStringView key;
};

constexpr std::array kOverlayNames{
    OverlayName{Overlay::none, u"none"},
    OverlayName{Overlay::focus, u"focus"},
    OverlayName{Overlay::setup, u"setup"},
    OverlayName{Overlay::settings, u"settings"},
    OverlayName{Overlay::homeworkRepeats, u"homeworkRepeats"},
    OverlayName{Overlay::homeworkHistory, u"homeworkHistory"},
    OverlayName{Overlay::students, u"students"},
    OverlayName{Overlay::seats, u"seats"},
    OverlayName{Overlay::groups, u"groups"},
    OverlayName{Overlay::qr, u"qr"},
    OverlayName{Overlay::presenter, u"presenter"},
    OverlayName{Overlay::attendance, u"attendance"},
    OverlayName{Overlay::roles, u"roles"},
    OverlayName{Overlay::clubs, u"clubs"},
    OverlayName{Overlay::week, u"week"},
    OverlayName{Overlay::weekMeal, u"weekMeal"},
    OverlayName{Overlay::coupons, u"coupons"},
    OverlayName{Overlay::notice, u"notice"},
    OverlayName{Overlay::noticeBig, u"noticeBig"},
    OverlayName{Overlay::mealBig, u"mealBig"},
    OverlayName{Overlay::favorites, u"favorites"},
};

// Takes the first six characters as the month key, the same form used for the keys of
// eventsByMonth.
QString monthOf(const QString& ymd) {
    return ymd.left(6);
}

// The school's events that can fall on `day`: its month's list when fetched, and the list of the
// month the data store shows (which may be the same month).
QList<SchoolEvent> eventsAround(const BoardData& data, const QString& day) {
    // value() gives an empty list for a month never fetched, leaving only data.events; when both
    // are the same month, an event can appear twice in the result.
    QList<SchoolEvent> events = data.eventsByMonth.value(monthOf(day));
    events += data.events;
    return events;
}

// Only the three bell screens map to overlays; the trailing return covers values outside the
// listed cases.
Overlay overlayOfScreen(BellScreen screen) {
    switch (screen) {
    case BellScreen::focus:
        return Overlay::focus;
    case BellScreen::meal:
        return Overlay::mealBig;
    case BellScreen::notice:
        return Overlay::noticeBig;
    }
    return Overlay::none;
}

// The office and school codes joined with a slash identify a school for m_monthsSchool, so a
// change in either one resets the month bookkeeping.
QString schoolKeyOf(const SchoolRef& school) {
    return school.officeCode + u'/' + school.schoolCode;
}

} // namespace

// Linear search of the table; an overlay not listed yields an empty string.
QString overlayKey(Overlay overlay) {
    for (const OverlayName& name : kOverlayNames) {
        if (name.overlay == overlay)
            return name.key.toString();
    }
    return {};
}

// Exact match only; an unknown key gives nullopt, not Overlay::none.
std::optional<Overlay> overlayOfKey(const QString& key) {
    for (const OverlayName& name : kOverlayNames) {
        if (name.key == key)
            return name.overlay;
    }
    return std::nullopt;
}

// Any panel other than roles maps to the coupon drawer key.
QString sidePanelKey(SidePanel panel) {
    return panel == SidePanel::roles ? u"roleDrawer"_s : u"couponDrawer"_s;
}

// Each hook forwards to the SoundPlayer singleton; nowPlaying points at that same instance.
BoardSound BoardSound::player() {
    return {
        .ring = [](ChimeKind kind, const QString& text, const std::optional<QString>& customFile, bool speak,
                   SpeechTone tone,
                   double volume) { SoundPlayer::instance().ring(kind, text, customFile, speak, tone, volume); },
        .playMusic = [](const std::optional<QString>& file, qint64 seconds,
                        double volume) { SoundPlayer::instance().playMusic(file, seconds, volume); },
        .speak = [](const QString& text, SpeechTone tone,
                    double volume) { SoundPlayer::instance().speak(text, tone, volume); },
        .warmUp = [] { SoundPlayer::instance().warmUp(); },
        .nowPlaying = &SoundPlayer::instance(),
    };
}

// client builds a fresh NeisClient on every call and reads the key at that moment, so a key
// changed in the secret store reaches the next request. An empty base uses the one-argument
// constructor.
BoardSync BoardSync::stores(AppStores stores, const QUrl& neisBase) {
    // The key delivered with the installation wins; the secret store already answers that way.
    const auto client = [stores, neisBase] {
        const QString key = stores.secrets ? stores.secrets->neisKey() : QString();
        return neisBase.isEmpty() ? NeisClient(key) : NeisClient(key, neisBase);
    };
    return {
        .startStores =
            [stores, client](const AppConfig& config, const QString& today) {
                // Stores that are absent are skipped, so the controller runs with only some of
                // them present.
                if (stores.boardData)
                    stores.boardData->start(client(), config.school, int(config.grade), config.classNo, today);
                if (stores.weather)
                    stores.weather->start(config.school.address);
            },
        .ensureEvents =
            [stores, client](const SchoolRef& school, const QString& month, std::function<void()> done) {
                // Without a data store the callback still runs at once, so the caller's completion
                // logic always executes.
                if (stores.boardData)
                    stores.boardData->ensureEvents(client(), school, month, done);
                else if (done)
                    done();
            },
    };
}

// Values that depend only on the document, the fetched data and the day: worked out again only
// when one of those changes, never on a plain tick.
struct BoardController::DayValues {
    // The config pointer, data generation and day record what these values were worked out from;
    // dayValues compares the pointer by identity, not by content.
    std::shared_ptr<const AppConfig> config;
    quint64 dataGeneration = 0;
    QString today;

    // Full schedule of blocks; todayBlocks and nextLessons are trimmed from it by each day's
    // subjects.
    QList<TimeBlock> timeline;
    PeriodSubjects todaySubjects;
    std::optional<QString> holidayName;
    QString nextSchoolDay;
    QString nextWord;
    std::optional<QString> nextFirstSubject;
    PeriodSubjects nextSubjects;
    QList<TimeBlock> todayBlocks;
    QList<TimeBlock> todayLessons;
    QList<TimeBlock> nextLessons;
    // Highest period number found in the timeline, 0 when no block has one.
    qint64 periods = 0;
    bool hasLunch = false;
    QString noticeText;
    bool hasNotice = false;
    HeaderView header;
    bool showFavorites = true;
    QList<GridCardView> grid;
    QStringList mealDates;
    std::optional<QString> lunchDish;
    QList<PassKind> passKinds;
    QList<QrLink> starredQrLinks;
    std::optional<QrLink> qrShortcut;
    QStringList absentNames;
    PresenterPool presenters;
    QList<FocusDeadline> deadlines;
    std::optional<QString> firstPending;
};

// Values worked out from the homework, the roster and the attendance: kept while none of the parts they
// read changes, so an edit elsewhere in the document (a notice, a setting) does not work them out again.
// The parts are implicitly shared lists, so keeping and comparing them costs next to nothing.
struct BoardController::HomeworkValues {
    QList<Homework> homework;
    QStringList students;
    JoinDays joined;
    QList<AttendanceEntry> attendance;
    QList<ClassEvent> classEvents;
    QList<CouponTxn> couponTxns;
    QString today;

    QList<qsizetype> pending; // places in `homework`
    QList<FocusDeadline> deadlines;
    qint64 couponCount = 0;
    // The rules' answers about the items, when the values were worked out on another thread.
    std::shared_ptr<KeptAnswers> answers;

    // Any difference in one of the lists or in the day makes the kept values stale; the answers
    // pointer takes no part in the comparison.
    [[nodiscard]] bool readFrom(const AppConfig& c, const QString& day) const {
        return today == day && homework == c.homework && students == c.students && joined == c.studentJoined &&
               attendance == c.attendance && classEvents == c.classEvents && couponTxns == c.couponTxns;
    }
};

// The clock is read once, so m_now and m_lastTouch start equal and auto focus counts idle time
// from construction.
BoardController::BoardController(AppStores stores, Services services, QObject* parent, FirstView firstView)
    : QObject(parent), m_stores(stores), m_services(std::move(services)) {
    m_now = clock().now();
    // With FirstView::homeworkLater, the homework values are started on a SideWork from a snapshot
    // of the config pointer and today's date. Until completeFirstView runs, the board uses empty
    // homework values.
    if (firstView == FirstView::homeworkLater && m_stores.config) {
        m_homeworkLater = true;
        m_homeworkAhead = std::make_unique<SideWork<std::unique_ptr<HomeworkValues>>>(
            [config = m_stores.config->configPtr(), today = ymdOf(m_now)] {
                std::unique_ptr<HomeworkValues> values = workOutHomeworkValues(*config, today);
                // takeKeptAnswers runs inside the SideWork task, so it collects the answers that
                // task just worked out and sends them along with the values.
                values->answers = takeKeptAnswers();
                return values;
            });
    }
    m_lastTouch = m_now;
    if (m_stores.config)
        connect(m_stores.config, &ConfigStore::changed, this, &BoardController::storeChanged);
    if (m_stores.secrets)
        connect(m_stores.secrets, &SecretStore::changed, this, &BoardController::storeChanged);
    if (m_stores.weather)
        connect(m_stores.weather, &WeatherStore::changed, this, &BoardController::storeChanged);
    if (m_stores.boardData) {
        // Only board data bumps m_dataGeneration, because DayValues cannot tell from a pointer
        // whether fetched data changed; the other stores only cause a rebuild.
        connect(m_stores.boardData, &BoardDataStore::changed, this, [this] {
            ++m_dataGeneration;
            storeChanged();
        });
    }
    // An initial rebuild gives m_view content before start or any tick.
    rebuild();
}

// Pending timers are cancelled so their callbacks, which capture this, cannot run against a
// destroyed controller.
BoardController::~BoardController() {
    if (m_tickTimer)
        m_services.timers->cancel(*m_tickTimer);
    if (m_rebuildTimer)
        m_services.timers->cancel(*m_rebuildTimer);
}

// Without a config store the member m_emptyConfig is returned, so callers need no null check.
const AppConfig& BoardController::config() const {
    return m_stores.config ? m_stores.config->config() : m_emptyConfig;
}

const BoardData& BoardController::data() const {
    return m_stores.boardData ? m_stores.boardData->data() : m_emptyData;
}

// A second call returns early instead of chaining a second tick timer.
void BoardController::start() {
    if (m_started)
        return;
    m_started = true;
    scheduleTick();
}

// Months asked for before the first frame are sent now, and the exchange empties the queue so they
// are not queued twice.
void BoardController::firstFrame() {
    m_framed = true;
    ensureMonths(std::exchange(m_monthsAfterFrame, {}));
    syncStores();
    openSetupIfFirstRun();
    // Nothing the first frame shows depends on the sound, so the chimes are made after it.
    if (m_services.sound.warmUp)
        m_services.sound.warmUp();
}

// m_setupOffered opens the setup overlay at most once for each controller, even while firstRun
// stays true.
void BoardController::openSetupIfFirstRun() {
    if (m_setupOffered || !m_stores.config || !m_stores.config->firstRun())
        return;
    m_setupOffered = true;
    setOverlay(Overlay::setup);
    rebuild();
}

// Example: at 12:00:00.250 the timer is set for 750 ms and fires just after 12:00:01. The handle
// is reset before tick, so the destructor never cancels a timer that has already fired.
void BoardController::scheduleTick() {
    // Ticks fall just after each whole second, so the clocks on the board turn with the wall clock.
    const int ms = clock().now().time().msec();
    m_tickTimer = m_services.timers->start(1000 - ms, [this] {
        m_tickTimer.reset();
        tick();
        scheduleTick();
    });
}

// m_storeGeneration rises on every notification, even ones folded into a single rebuild, and it
// goes into the view so that a store change always yields a view unequal to the last.
void BoardController::storeChanged() {
    ++m_storeGeneration;
    if (m_rebuildTimer)
        return;
    // Several stores often notify together; one rebuild serves them all.
    m_rebuildTimer = m_services.timers->start(0, [this] {
        m_rebuildTimer.reset();
        rebuild();
    });
}

// Bell overlays and auto focus are settled before rebuild so the view shows them; a bell noted by
// a previous rebuild is applied here, on a later tick.
void BoardController::tick() {
    m_now = clock().now();
    applyBellScreen();
    maybeAutoFocus();
    // A tick that comes before the first frame leaves the online data to the first frame.
    if (m_framed) {
        syncStores();
        retryFailedMonths();
    }
    rebuild();
}

// Dropping m_day makes dayValues work out again, so the deadlines, first pending item and coupon
// count then come from real homework values.
void BoardController::completeFirstView() {
    if (!m_homeworkLater)
        return;
    m_homeworkLater = false;
    m_day.reset(); // made without the homework values
    rebuild();
}

// Three paths: while homework is deferred, a static empty value is returned; when a SideWork
// exists, its result is taken over; after that, kept values are reused if readFrom matches and are
// worked out again otherwise.
const BoardController::HomeworkValues& BoardController::homeworkValues(const QString& today) {
    const AppConfig& c = config();
    if (m_homeworkLater) {
        static const HomeworkValues none; // no coupons, nothing pending, no deadlines
        return none;
    }
    if (m_homeworkAhead) {
        // Worked out from the document as it was then: like any kept values, they stand while it is unchanged.
        m_homework = m_homeworkAhead->take();
        m_homeworkAhead.reset();
        // m_drawerItems holds a pointer into the old m_homework, so it is dropped whenever
        // m_homework is replaced.
        m_drawerItems.reset();
        // The cards ask about the same items next, and the values after an edit are worked out here.
        adoptKeptAnswers(std::exchange(m_homework->answers, nullptr));
    }
    // Values taken from the SideWork still go through readFrom, so if the config changed since the
    // snapshot they are worked out again.
    if (m_homework && m_homework->readFrom(c, today))
        return *m_homework;
    m_drawerItems.reset(); // it points into the values it was worked out from
    m_homework = workOutHomeworkValues(c, today);
    return *m_homework;
}

std::unique_ptr<BoardController::HomeworkValues> BoardController::workOutHomeworkValues(const AppConfig& c,
                                                                                        const QString& today) {
    // The aggregate initializer copies the input lists in field order; pending and deadlines start
    // empty and the count starts at 0, and all three are filled below.
    auto values = std::make_unique<HomeworkValues>(HomeworkValues{
        c.homework, c.students, c.studentJoined, c.attendance, c.classEvents, c.couponTxns, today, {}, {}, 0});
    // Each of the three walks every homework item of the document, one after the other on this thread: the
    // answers about each item are kept on the thread that worked them out, so the second and third walks
    // reuse the first one's, and after an edit only the items it touched are worked out again. Split over
    // other threads, each walk worked every item out again from its thread's own, older answers.
    values->deadlines = nearbyFocusDeadlines(c.classEvents, c.homework, homeworkProgressOf(c), today);
    values->pending = pendingHomeworkPlaces(c);
    values->couponCount = couponCount(c.homework, c.students, c.studentJoined, c.couponTxns, c.attendance);
    return values;
}

// The cache check compares the config by shared pointer, so any replacement of the config, even
// one with equal content, works the day values out again.
const BoardController::DayValues& BoardController::dayValues() {
    const std::shared_ptr<const AppConfig> configPtr =
        m_stores.config ? m_stores.config->configPtr() : std::shared_ptr<const AppConfig>();
    const QString today = ymdOf(m_now);
    if (m_day && m_day->config == configPtr && m_day->dataGeneration == m_dataGeneration && m_day->today == today)
        return *m_day;

    const AppConfig& c = config();
    const BoardData& d = data();
    auto day = std::make_unique<DayValues>();
    day->config = configPtr;
    day->dataGeneration = m_dataGeneration;
    day->today = today;
    day->timeline = buildTimeline(c.schedule);

    // A holiday is looked up among the events of the next school day's own month, so the day
    // after a month's last school day is not taken for a school day when it is a holiday.
    QString next = nextSchoolDayYmd(today);
    // Holidays falling on school days are skipped at most kMaxSchoolDaySpan times, so an unbroken
    // run of holidays in the data cannot loop forever.
    for (int guard = 0; guard < kMaxSchoolDaySpan && holidayOn(eventsAround(d, next), next); ++guard)
        next = nextSchoolDayYmd(next);
    day->nextSchoolDay = next;
    // kTomorrowWord is used only when the next school day is the calendar day after today; if the
    // loop above skipped a holiday, next is further away and gets kNextWord.
    day->nextWord = next == shiftYmd(today, 1) ? kTomorrowWord : kNextWord;
    day->todaySubjects = subjectsOn(today, c.timetableDays, c.savedTimetable, d.timetables);
    day->nextSubjects = subjectsOn(next, c.timetableDays, c.savedTimetable, d.timetables);
    // Period 1's subject is kept only when the next day has one; getNowStatus receives it as the
    // next day's first subject.
    if (day->nextSubjects.contains(1))
        day->nextFirstSubject = day->nextSubjects.value(1);
    // Weekends take kWeekendName before any holiday lookup.
    day->holidayName = isWeekendYmd(today) ? std::optional(kWeekendName) : holidayOn(eventsAround(d, today), today);
    day->todayBlocks = trimAfterSchool(day->timeline, day->todaySubjects);
    day->todayLessons = classBlocks(day->todayBlocks);
    day->nextLessons = classBlocks(trimAfterSchool(day->timeline, day->nextSubjects));
    for (const TimeBlock& block : std::as_const(day->timeline))
        day->periods = std::max(day->periods, block.period.value_or(0));

    const std::optional<MealInfo> lunch = lunchOf(d.mealsOn(today));
    day->hasLunch = lunch && !lunch->dishes.isEmpty();
    day->noticeText = noticeTextOf(c.notices, c.noticeRepeats, today);
    // A notice counts only when plainFirstLine of its text is non-empty.
    day->hasNotice = !plainFirstLine(day->noticeText).isEmpty();
    day->mealDates = d.mealDates();
    day->lunchDish = lunchDishOf(d, today);
    day->passKinds = allPassKinds(c.passTerm, c.passKinds, c.passTermUses);
    day->starredQrLinks = starredQrLinks(c.qrLinks);
    day->qrShortcut = qrShortcutOf(c.qrLinks);

    // The absent numbers, from attendance and the day's absence entry, feed both the names shown
    // and the presenter pool.
    const QList<qint64> absent = absentNumbersOn(c.attendance, c.students, today, c.absences.value(today));
    day->absentNames = absentNamesOf(c.students, absent);
    day->presenters = pickablePool(boardPresenterNumbers(c), absent, c.presenter.pickedByDate.value(today));
    const HomeworkValues& homework = homeworkValues(today);
    day->deadlines = homework.deadlines;
    // The first pending place indexes into the kept homework list to get that item's id.
    if (!homework.pending.isEmpty())
        day->firstPending = homework.homework.at(homework.pending.first()).id;

    HeaderView& h = day->header;
    h.dateText = formatKoreanDate(m_now.date());
    QStringList parts;
    if (!c.school.schoolName.isEmpty())
        parts << c.school.schoolName;
    parts << classLabelOf(c);
    h.classLine = parts.join(u' ');
    // The coupon count is copied only while the coupon card is shown, so a hidden card leaves the
    // header's default count.
    h.showCoupons = cardShown(c.hiddenCards, BoardCardId::coupons);
    h.showWeather = cardShown(c.hiddenCards, BoardCardId::weather);
    if (h.showCoupons)
        h.couponCount = homework.couponCount;
    h.couponTerm = c.couponTerm;
    h.couponGoal = c.couponGoal.target;
    day->showFavorites = cardShown(c.hiddenCards, BoardCardId::favorites);

    // Grid cards follow the resolved layout order. Ids with no card, off-grid cards and hidden
    // cards are dropped, and a card with an empty label shows its id instead.
    for (const BoardCardLayout& placed : resolvedBoardLayout(c.boardLayout)) {
        const std::optional<BoardCardId> card = boardCardOf(placed.id);
        if (!card || !boardCardInfo(*card).onGrid || !cardShown(c.hiddenCards, *card))
            continue;
        const QString label = boardCardInfo(*card).label;
        day->grid.append({placed, label.isEmpty() ? placed.id : label});
    }
    m_day = std::move(day);
    return *m_day;
}

// Sound and bell decisions run on every rebuild, not only on ticks, but each is guarded by a key
// or flag, so repeating them with the same status changes nothing.
void BoardController::rebuild() {
    const DayValues& day = dayValues();
    const qint64 second = secOfDay(m_now);
    const NowStatus status =
        getNowStatus(day.holidayName, day.nextWord, second, day.todaySubjects, day.todayBlocks, day.nextFirstSubject);

    maybeRing(status);
    maybeWarn(status);
    maybeMusic(day.todayBlocks, status, day.today);
    // noteBell only records the decision; applyBellScreen acts on it at the next tick.
    noteBell(bellScreenFor(status, day.hasLunch, day.hasNotice, minutesAfterLastBlock(day.todayBlocks, second)));

    // School events of the weeks on screen, and of the next school day's month for its holidays.
    const QString monday = m_shownWeek.value_or(weekRangeOf(day.today).from);
    const QStringList attendanceDays = attendanceWeekOf(day.today);
    ensureMonths({monthOf(monday), monthOf(shiftYmd(monday, 6)), monthOf(attendanceDays.first()),
                  monthOf(attendanceDays.last()), monthOf(day.nextSchoolDay)});

    BoardView v;
    v.now = m_now;
    v.today = day.today;
    v.status = status;
    v.holidayName = day.holidayName;
    v.nextSchoolDay = day.nextSchoolDay;
    v.nextWord = day.nextWord;
    v.todaySubjects = day.todaySubjects;
    v.todayBlocks = day.todayBlocks;
    v.overlay = m_overlay;
    v.editing = m_editing;
    v.sidePanel = m_sidePanel;
    // A drawer whose homework was deleted meanwhile closes as if the teacher had closed it.
    if (m_drawerHomeworkId && !homeworkById(config(), *m_drawerHomeworkId))
        m_drawerHomeworkId.reset();
    v.drawerHomeworkId = m_drawerHomeworkId;
    v.homeworkDrawerShown = m_drawerHomeworkId.has_value();
    if (v.homeworkDrawerShown) {
        const HomeworkValues& homework = homeworkValues(day.today);
        // Drawer items are reused while they came from the same HomeworkValues object and the same
        // homework id. Pointer identity suffices because m_homework is replaced, never edited,
        // when worked out again.
        if (!m_drawerItems || m_drawerItems->from != &homework || m_drawerItems->id != *m_drawerHomeworkId)
            m_drawerItems = DrawerItems{&homework, *m_drawerHomeworkId,
                                        drawerItemsAmong(homeworkAt(homework.homework, homework.pending),
                                                         config().homework, *m_drawerHomeworkId)};
        v.drawerItems = m_drawerItems->items;
    }
    v.qrShown = m_qrShown;
    v.header = day.header;
    v.header.editing = m_editing;
    v.band = bandView();
    v.showFavorites = day.showFavorites;
    v.grid = day.grid;
    const QString shown = shownTimetableDay(day, status);
    const QString thisMonday = weekRangeOf(day.today).from;
    // Stepping back is allowed while the previous school day is on or after this Monday minus 7
    // days; stepping forward is allowed while the next one is no later than this Monday plus 11,
    // the Friday of next week.
    v.timetable = {shown, prevSchoolDayYmd(shown) >= shiftYmd(thisMonday, -7),
                   nextSchoolDayYmd(shown) <= shiftYmd(thisMonday, 11), day.todaySubjects, std::nullopt};
    v.timetableBlocks = day.todayLessons;
    // The next day's subjects and lessons are already kept in DayValues; any other shown day is
    // worked out here on each rebuild.
    if (shown == day.nextSchoolDay) {
        v.timetable.subjects = day.nextSubjects;
        v.timetableBlocks = day.nextLessons;
    } else if (shown != day.today) {
        v.timetable.subjects = subjectsOn(shown, config().timetableDays, config().savedTimetable, data().timetables);
        v.timetableBlocks = classBlocks(trimAfterSchool(day.timeline, v.timetable.subjects));
    }
    v.periods = day.periods;
    v.outdoorWarning =
        breakWeatherWarning(status, m_stores.weather ? m_stores.weather->info() : std::optional<WeatherInfo>());
    // The current period is marked only when a class is running and the timetable shows today.
    if (const auto* lesson = std::get_if<ClassStatus>(&status); lesson && shown == day.today)
        v.timetable.currentPeriod = lesson->period;
    v.meal = mealDayView(day, status);
    v.weekStart = monday;
    v.weekSchoolEvents = schoolEventsOfWeek(data(), monday);
    v.noticeText = day.noticeText;
    v.noticeSpotlightSize = spotlightNoticeSize(config().noticeFontSize);
    v.lunchDish = day.lunchDish;
    v.passKinds = day.passKinds;
    v.starredQrLinks = day.starredQrLinks;
    v.focus = {.absentNames = day.absentNames,
               .presenters = day.presenters,
               .presenterName =
                   m_pickedNumber ? std::optional(nameOfNumber(config().students, *m_pickedNumber)) : std::nullopt,
               .presenterRoundDone = m_pickedLast,
               .deadlines = day.deadlines,
               .blocks = day.holidayName ? QList<TimeBlock>() : day.todayLessons,
               .firstPending = day.firstPending,
               .lessonPeriod = planPeriodOf(status, day.todayBlocks),
               .qrShortcut = day.qrShortcut};
    v.storeGeneration = m_storeGeneration;
    // viewChanged is emitted only when some field differs from the last view.
    if (v == m_view)
        return;
    m_view = std::move(v);
    Q_EMIT viewChanged();
}

void BoardController::pickPresenter() {
    touched();
    // The draw uses the pool as it was before this pick; when it held a single number, this pick
    // ends the round and m_pickedLast is set.
    const QList<qint64> remaining = dayValues().presenters.remaining;
    RandomSource random = freshRandom();
    const std::optional<qint64> number = drawPresenter(remaining, random);
    // An empty pool or a missing config store leaves the previous pick on screen.
    if (!number || !m_stores.config)
        return;
    ClassroomActions::recordPresenterPick(*m_stores.config, m_view.today, *number);
    m_pickedNumber = number;
    m_pickedLast = remaining.size() == 1;
    rebuild();
}

void BoardController::forgetPresenterPick() {
    m_pickedNumber.reset();
    m_pickedLast = false;
    rebuild();
}

void BoardController::showQrShortcut() {
    const std::optional<QrLink> link = dayValues().qrShortcut;
    // Without a shortcut link the QR tool opens from focus, so closing it returns to focus.
    if (!link || !m_stores.config) {
        toolFromFocus(Overlay::qr);
        return;
    }
    // The link that useQr returns is the one shown.
    const QrLink used = QrActions::useQr(*m_stores.config, link->content, clock());
    touched();
    setQrShown(used);
}

void BoardController::switchQr(const QrLink& link) {
    touched();
    setQrShown(m_stores.config ? QrActions::useQr(*m_stores.config, link.content, clock()) : link);
}

// A day reached by stepping wins. Otherwise m_showNextDay decides when set; when unset, the next
// school day shows after school or on a holiday.
QString BoardController::shownTimetableDay(const DayValues& day, const NowStatus& status) const {
    if (m_shownDay)
        return *m_shownDay;
    const bool offNow = std::holds_alternative<AfterStatus>(status) || std::holds_alternative<HolidayStatus>(status);
    if (m_showNextDay.value_or(offNow))
        return day.nextSchoolDay;
    return day.today;
}

// Example: with a lunch block whose endMin is 780, lunch counts as over from second 46800 of the
// day. With no lunch block, it counts as over once the status is after school. Once lunch is over,
// the data's next meal date shows, or today when there is none.
MealDayView BoardController::mealDayView(const DayValues& day, const NowStatus& status) const {
    QString shown = day.today;
    if (m_mealDay) {
        shown = *m_mealDay;
    } else {
        bool lunchOver = false;
        const auto lunch = std::find_if(day.timeline.begin(), day.timeline.end(),
                                        [](const TimeBlock& b) { return b.kind == kLunchKind; });
        if (lunch != day.timeline.end())
            lunchOver = secOfDay(m_now) >= lunch->endMin * 60;
        else
            lunchOver = std::holds_alternative<AfterStatus>(status);
        if (lunchOver)
            shown = data().nextMealDate.value_or(day.today);
    }
    MealDayView view{shown, std::nullopt, std::nullopt};
    // Neighbours are taken from mealDates by position; a day not in the list (index -1) gets
    // neither, and a day at either end gets only one.
    const qsizetype at = day.mealDates.indexOf(shown);
    if (at > 0)
        view.prevDay = day.mealDates.at(at - 1);
    if (at >= 0 && at < day.mealDates.size() - 1)
        view.nextDay = day.mealDates.at(at + 1);
    return view;
}

// The band is closable only when one of the three warnings is present. The held-saves and
// save-error lines are added after that check, so when only they are present the band cannot be
// closed.
BandView bandOf(const BandMessages& m) {
    QStringList entries;
    for (const std::optional<QString>* warning : {&m.loadWarning, &m.keyWarning, &m.backupWarning}) {
        if (*warning)
            entries << **warning;
    }
    const bool closable = !entries.isEmpty();
    // While the document cannot be written at all, the band keeps saying so after the warning goes.
    if (m.heldSaves)
        entries << *m.heldSaves;
    if (m.saveError)
        entries << *m.saveError + u"\n고쳐질 때까지 3초마다 다시 담아 봅니다. 이 띠가 사라지면 담긴 것입니다."_s;
    return {entries.join(u'\n'), closable};
}

BandView BoardController::bandView() const {
    BandMessages m;
    if (m_stores.config) {
        m.loadWarning = m_stores.config->loadWarning();
        m.backupWarning = m_stores.config->backupWarning();
        m.heldSaves = m_stores.config->heldSavesNotice();
        m.saveError = m_stores.config->saveError();
    }
    if (m_stores.secrets)
        m.keyWarning = m_stores.secrets->loadWarning();
    return bandOf(m);
}

// Rings only when the status key changes; for the first status seen, previous is nullopt and
// chimeToPlay decides. Any new status also clears m_warned, allowing one new warning.
void BoardController::maybeRing(const NowStatus& status) {
    const QString key = nowKey(status);
    if (m_lastStatusKey == key)
        return;
    const std::optional<QString> previous = std::exchange(m_lastStatusKey, key);
    m_warned = false;
    const SoundConfig& sound = config().sound;
    const std::optional<ChimeDecision> chime = chimeToPlay(previous, status, sound, m_now.toMSecsSinceEpoch());
    if (!chime || !m_services.sound.ring)
        return;
    const QString kindName = chimeKindName(chime->kind);
    // A custom chime file is looked up by the kind's name; when there is none, nullopt is passed
    // on.
    const std::optional<QString> custom =
        sound.customChimes.contains(kindName) ? std::optional(sound.customChimes.value(kindName)) : std::nullopt;
    m_services.sound.ring(chime->kind, chime->sentence, custom, sound.speak,
                          SpeechTone{int(sound.speakPitch), int(sound.speakRate)}, sound.volume);
}

// At most one warning is played for each status, because only maybeRing clears m_warned, and only
// when the status key changes.
void BoardController::maybeWarn(const NowStatus& status) {
    if (m_warned)
        return;
    const SoundConfig& sound = config().sound;
    const std::optional<qint64> seconds = warnToPlay(status, sound, m_now.toMSecsSinceEpoch());
    if (!seconds)
        return;
    m_warned = true;
    if (m_services.sound.playMusic)
        m_services.sound.playMusic(sound.warnFile, *seconds, sound.volume);
}

// A played cue's key with the date goes into m_playedCues and is passed back to cueToPlay, so the
// same cue on the same day is not started twice.
void BoardController::maybeMusic(const QList<TimeBlock>& blocks, const NowStatus& status, const QString& today) {
    if (std::holds_alternative<HolidayStatus>(status))
        return;
    const SoundConfig& sound = config().sound;
    const std::optional<CueStart> due =
        cueToPlay(secOfDay(m_now), m_playedCues, sound, blocks, today, m_now.toMSecsSinceEpoch());
    if (!due)
        return;
    m_playedCues.insert(cuePlayKey(due->cue, today));
    if (m_services.sound.playMusic)
        m_services.sound.playMusic(due->cue.file, due->secondsLeft, sound.volume);
}

// The first bell decision is only remembered, so starting the board does not open a screen; only
// later changes become pending.
void BoardController::noteBell(const BellDecision& record) {
    if (m_lastBellKey == record.key)
        return;
    const std::optional<QString> previous = std::exchange(m_lastBellKey, record.key);
    if (previous)
        m_pendingBell = record;
}

// A pending bell waits while a running focus timer or a notice edit is on screen and is tried
// again on the next tick. byBoard means the current overlay was opened by the board itself.
void BoardController::applyBellScreen() {
    if (!m_pendingBell)
        return;
    const AutoFocusConfig& autoFocus = config().autoFocus;
    if (!autoFocus.atBells) {
        m_pendingBell.reset();
        return;
    }
    if ((m_overlay == Overlay::focus && m_focusTimerBusy) || (m_overlay == Overlay::noticeBig && m_noticeEditing))
        return;
    const bool byBoard = m_autoOverlay && *m_autoOverlay == m_overlay && m_overlay != Overlay::none;
    const BellDecision record = *m_pendingBell;
    // A decision without a screen closes an overlay the board opened, or switches it to focus
    // during school time; an overlay the teacher opened stays, and the board gives up any claim on
    // it.
    if (!record.screen) {
        m_pendingBell.reset();
        if (!byBoard) {
            m_autoOverlay.reset();
            return;
        }
        const Overlay target = record.schoolTime ? Overlay::focus : Overlay::none;
        if (m_overlay == target)
            return;
        m_overlay = target;
        m_autoOverlay = target == Overlay::none ? std::nullopt : std::optional(target);
        return;
    }
    if (m_overlay != Overlay::none && !byBoard) {
        // A screen the teacher opened is never replaced by a bell.
        m_pendingBell.reset();
        return;
    }
    // On the plain board, a touch within kTouchHoldSeconds holds the bell back without dropping
    // it.
    if (m_overlay == Overlay::none && m_lastTouch.secsTo(m_now) < kTouchHoldSeconds)
        return;
    const Overlay target = overlayOfScreen(*record.screen);
    m_pendingBell.reset();
    if (m_overlay == target)
        return;
    // Opening the big meal screen clears any meal day the teacher stepped to.
    if (*record.screen == BellScreen::meal)
        m_mealDay.reset();
    m_overlay = target;
    m_autoOverlay = target;
}

// Example: with afterMin 0 the clamp makes it 1, so focus opens after one full idle minute; values
// above 120 wait 120 minutes.
void BoardController::maybeAutoFocus() {
    const AutoFocusConfig& autoFocus = config().autoFocus;
    if (!autoFocus.enabled || m_overlay != Overlay::none)
        return;
    const qint64 idleMinutes = m_lastTouch.secsTo(m_now) / 60;
    if (idleMinutes >= std::clamp<qint64>(autoFocus.afterMin, 1, 120)) {
        m_overlay = Overlay::focus;
        m_autoOverlay = Overlay::focus;
    }
}

void BoardController::syncStores() {
    const AppConfig& c = config();
    const QString today = ymdOf(m_now);
    // startStores is called each time syncStores runs, on every tick after the first frame.
    if (m_services.sync.startStores)
        m_services.sync.startStores(c, today);
    // Repeat rules depend only on the document and the day: once per change of either is enough.
    if (m_stores.config && (m_repeatsAppliedDay != today || m_repeatsAppliedTo != m_stores.config->configPtr())) {
        // The config pointer is read after applying, so if applying replaces the config, the new
        // pointer is the one recorded and the rules are not applied again because of their own
        // change.
        HomeworkActions::applyHomeworkRepeats(*m_stores.config, today, clock());
        m_repeatsAppliedDay = today;
        m_repeatsAppliedTo = m_stores.config->configPtr();
    }
}

// Before the first frame, months are only queued, without duplicates; with no school code nothing
// is asked for or queued.
void BoardController::ensureMonths(const QStringList& months) {
    const SchoolRef& school = config().school;
    if (school.schoolCode.isEmpty())
        return;
    if (!m_framed) {
        for (const QString& month : months) {
            if (!m_monthsAfterFrame.contains(month))
                m_monthsAfterFrame.append(month);
        }
        return;
    }
    // Another school's months say nothing about this one: start asking afresh.
    if (schoolKeyOf(school) != m_monthsSchool) {
        m_months.clear();
        m_monthsSchool = schoolKeyOf(school);
    }
    // A month already in m_months, whether answered, in flight or failed, is not asked for again
    // here; failed months are retried by retryFailedMonths.
    for (const QString& month : months) {
        if (!m_months.contains(month))
            askMonth(month);
    }
}

void BoardController::askMonth(const QString& month) {
    // The entry is created before the hook check, so a month counts as requested even when no
    // ensureEvents hook exists.
    MonthAsk& ask = m_months[month];
    if (!m_services.sync.ensureEvents)
        return;
    ask.inFlight = true;
    ask.retryAt.reset();
    const QString school = m_monthsSchool;
    // The callback compares the school key captured at ask time, so an answer for a school that
    // has since been replaced is ignored.
    m_services.sync.ensureEvents(config().school, month, [this, month, school] {
        if (school != m_monthsSchool || !m_months.contains(month))
            return;
        MonthAsk& done = m_months[month];
        done.inFlight = false;
        // Success is judged by whether the month now appears in eventsByMonth, not by the callback
        // having run.
        if (data().eventsByMonth.contains(month)) {
            done.failures = 0;
            return;
        }
        // Back-off: the wait is kMonthRetrySeconds at the index of the failure count, held at its
        // last entry; the first failure uses index 0, and later failures use later entries until
        // the last.
        const qint64 wait = kMonthRetrySeconds[std::min<std::size_t>(done.failures, std::size(kMonthRetrySeconds) - 1)];
        ++done.failures;
        done.retryAt = clock().now().addSecs(wait);
    });
}

void BoardController::retryFailedMonths() {
    if (config().school.schoolCode.isEmpty() || schoolKeyOf(config().school) != m_monthsSchool)
        return;
    // The keys are copied before the loop because askMonth writes into m_months.
    const QStringList months = m_months.keys();
    for (const QString& month : months) {
        const MonthAsk& ask = m_months[month];
        if (!ask.inFlight && ask.retryAt && *ask.retryAt <= m_now)
            askMonth(month);
    }
}

QSet<QString> BoardController::requestedMonths() const {
    QSet<QString> months;
    for (auto it = m_months.begin(); it != m_months.end(); ++it)
        months.insert(it.key());
    return months;
}

void BoardController::setOverlay(Overlay overlay) {
    m_overlay = overlay;
    // Whatever the teacher opens or closes is the teacher's: no later bell treats it as the board's.
    m_autoOverlay.reset();
}

// Only the load and backup warnings are dismissed; held-save and save-error lines stay in the
// band.
void BoardController::dismissBand() {
    if (m_stores.config) {
        m_stores.config->dismissLoadWarning();
        m_stores.config->dismissBackupWarning();
    }
    if (m_stores.secrets)
        m_stores.secrets->dismissLoadWarning();
}

void BoardController::touched() {
    m_lastTouch = clock().now();
}

void BoardController::openOverlay(Overlay overlay) {
    touched();
    setOverlay(overlay);
    rebuild();
}

void BoardController::closeOverlay() {
    touched();
    setOverlay(Overlay::none);
    m_returnTo.reset();
    rebuild();
}

// Returns to the overlay the tool was opened from (focus, when opened through toolFromFocus),
// whereas closeOverlay always returns to the plain board.
void BoardController::closeTool() {
    touched();
    setOverlay(m_returnTo.value_or(Overlay::none));
    m_returnTo.reset();
    rebuild();
}

void BoardController::toolFromFocus(Overlay tool) {
    touched();
    m_returnTo = Overlay::focus;
    setOverlay(tool);
    rebuild();
}

void BoardController::setEditing(bool editing) {
    m_editing = editing;
    rebuild();
}

void BoardController::setSidePanel(std::optional<SidePanel> panel) {
    m_sidePanel = panel;
    rebuild();
}

void BoardController::setDrawerHomework(std::optional<QString> id) {
    m_drawerHomeworkId = std::move(id);
    rebuild();
}

void BoardController::setQrShown(std::optional<QrLink> link) {
    m_qrShown = std::move(link);
    rebuild();
}

// Steps from the day the last view showed, and only when that view allowed the step; the range
// rule is set in rebuild.
void BoardController::timetablePrev() {
    if (!m_view.timetable.canPrev)
        return;
    m_shownDay = prevSchoolDayYmd(m_view.timetable.shownDay);
    rebuild();
}

void BoardController::timetableNext() {
    if (!m_view.timetable.canNext)
        return;
    m_shownDay = nextSchoolDayYmd(m_view.timetable.shownDay);
    rebuild();
}

// Setting m_showNextDay to false rather than clearing it keeps today shown even after school, when
// the default would show the next school day.
void BoardController::timetableToday() {
    m_shownDay.reset();
    m_showNextDay = false;
    rebuild();
}

// Meal stepping follows the neighbours that mealDayView found for the last view.
void BoardController::mealPrev() {
    if (!m_view.meal.prevDay)
        return;
    m_mealDay = m_view.meal.prevDay;
    rebuild();
}

void BoardController::mealNext() {
    if (!m_view.meal.nextDay)
        return;
    m_mealDay = m_view.meal.nextDay;
    rebuild();
}

void BoardController::mealToday() {
    m_mealDay.reset();
    rebuild();
}

// The chosen week stays shown until changed again, and rebuild asks for the months it spans.
void BoardController::showWeek(const QString& monday) {
    m_shownWeek = monday;
    rebuild();
}

} // namespace veltro
