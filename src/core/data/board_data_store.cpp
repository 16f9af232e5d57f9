/*
 * Keeps the board's meals, timetables and events for one school and class. It fetches each kind
 * through the client when the kind's keys say it is due, and caches the result in a JSON file.
 * start() is the repeated entry point: it resets state when the school or class changes, releases
 * retries whose wait is over, and launches fetchMeals, fetchTimetables or fetchEvents when the
 * "asked" and "held" keys differ from the current ones. Each answer is checked against
 * m_generation and m_disposed before it touches m_data. A success clears the kind's error and
 * schedules a delayed save; a failure records a message and perhaps a retry time.
 */
#include "core/data/board_data_store.h"

#include "core/logic/calendar/time.h"
#include "core/store/app_paths.h"
#include "core/store/atomic_file.h"

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Kind names, used as the keys of m_errors, m_retryAt and m_retryCount.
const auto kMeal = u"meal"_s;
const auto kTimetable = u"timetable"_s;
const auto kEvents = u"events"_s;

// Waits before the n-th retry of a failing kind; after the last one the kind waits for a new key.
constexpr std::array<qint64, 4> kRetryDelaysSec = {60, 300, 900, 1'800};
// Meals are asked from this week's Monday through Monday plus 19 days, which is the Saturday of
// the third week.
constexpr int kMealRangeDays = 19;
// The yyyyMM prefix of a yyyyMMdd day.
constexpr qsizetype kMonthLength = 6;

// Shown when a failure carries no error of its own from the client.
const auto kFetchFailed = u"자료를 새로 받지 못했어요"_s;

// A key member of the cache: missing or null is empty, anything else its text form.
QString cacheKey(const Json& object, std::string_view key) {
    return json::readTextForm(object, key);
}

// JSON object keys are always strings, so weekday and period numbers arrive as text. nullopt makes
// readTimetables skip an entry whose key is not a whole number.
std::optional<qint64> wholeNumber(const std::string& text) {
    bool ok = false;
    const qint64 value = qstr(text).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// An object of day or month texts to lists of records; `adjust` sees each record as it is read.
template <class R, class Fn>
OrderedMap<QString, QList<R>> readListsByKey(const Json& data, std::string_view key, Fn adjust) {
    // A missing or non-object member gives an empty map; non-array values and non-object items are
    // skipped. An exception from R::fromJson is not caught here.
    OrderedMap<QString, QList<R>> out;
    const Json* object = json::member(data, key);
    if (!object || !object->is_object())
        return out;
    for (auto it = object->begin(); it != object->end(); ++it) {
        if (!it.value().is_array())
            continue;
        QList<R> records;
        for (const Json& item : it.value()) {
            if (item.is_object())
                records.append(adjust(R::fromJson(item)));
        }
        out.insert(qstr(it.key()), records);
    }
    return out;
}

// Reads Monday text → weekday number → period number → subject text.
FetchedTimetables readTimetables(const Json& data) {
    FetchedTimetables out;
    const Json* weeks = json::member(data, "timetables");
    if (!weeks || !weeks->is_object())
        return out;
    for (auto week = weeks->begin(); week != weeks->end(); ++week) {
        FetchedTimetable days;
        if (week.value().is_object()) {
            for (auto day = week.value().begin(); day != week.value().end(); ++day) {
                const auto weekday = wholeNumber(day.key());
                if (!weekday || !day.value().is_object())
                    continue;
                OrderedMap<qint64, QString> periods;
                for (auto slot = day.value().begin(); slot != day.value().end(); ++slot) {
                    if (const auto period = wholeNumber(slot.key()))
                        periods.insert(*period, json::textForm(slot.value()));
                }
                days.insert(*weekday, periods);
            }
        }
        // A week whose value is not an object is still kept, with no days.
        out.insert(qstr(week.key()), days);
    }
    return out;
}

// The writer side of readTimetables: one entry per week, keyed by its Monday.
Json timetablesJson(const FetchedTimetables& timetables) {
    Json out = Json::object();
    for (const auto& [monday, days] : timetables)
        out[utf8(monday)] = timetableJson(days);
    return out;
}

} // namespace

// Single shot, restarted by every scheduleSave, so a burst of changes within 300 ms writes the
// file once.
BoardDataStore::BoardDataStore(const Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &BoardDataStore::save);
}

BoardDataStore::~BoardDataStore() = default;

QString BoardDataStore::cacheFilePath() const {
    return AppPaths::dataFile(QString::fromLatin1(kCacheFileName));
}

// The message of the first entry of m_errors, whichever kind that is.
std::optional<QString> BoardDataStore::error() const {
    if (m_errors.isEmpty())
        return std::nullopt;
    return m_errors.entries().first().second;
}

// Any read status other than ok leaves the current state untouched.
void BoardDataStore::load() {
    const FileRead read = readFileCapped(cacheFilePath(), kMaxCacheBytes);
    if (read.status != FileRead::Status::ok)
        return;
    readCache(read.bytes);
}

// Every value is read into locals first and assigned only after all reads succeeded, so a
// FormatError thrown midway leaves the store as it was.
void BoardDataStore::readCache(const QByteArray& text) {
    auto parsed = json::parse(text);
    if (!parsed || !parsed->is_object())
        return;
    const Json& root = *parsed;
    try {
        QString schoolKey = cacheKey(root, "schoolKey");
        QString classKey = cacheKey(root, "classKey");
        QString mealThrough = cacheKey(root, "mealThrough");
        QString mealDay = cacheKey(root, "mealDay");
        QString timetableDay = cacheKey(root, "timetableDay");
        QString eventsMonth = cacheKey(root, "eventsMonth");
        BoardData data;
        if (const Json* stored = json::member(root, "data"); stored && stored->is_object()) {
            // Names cached by older versions may still carry allergen marks.
            data.mealsByDate = readListsByKey<MealInfo>(*stored, "mealsByDate", [](MealInfo meal) {
                for (Dish& dish : meal.dishes)
                    dish.name = cleanDishName(dish.name);
                return meal;
            });
            data.timetables = readTimetables(*stored);
            data.eventsByMonth = readListsByKey<SchoolEvent>(*stored, "eventsByMonth", [](SchoolEvent e) { return e; });
        }
        m_schoolKey = std::move(schoolKey);
        m_classKey = std::move(classKey);
        m_mealThrough = std::move(mealThrough);
        m_mealDay = std::move(mealDay);
        m_timetableDay = std::move(timetableDay);
        // Marks the held timetable and events as already asked, so start does not fetch them again
        // after a restart. Meals need no such mark, because start checks m_mealThrough and
        // m_mealDay first.
        m_timetableAsked = m_timetableDay;
        m_eventsMonth = std::move(eventsMonth);
        m_eventsAsked = m_eventsMonth;
        m_data = std::move(data);
    } catch (const FormatError&) {
        // A damaged cache only costs a fetch: start empty, and the next save replaces the file.
    }
}

QByteArray BoardDataStore::cacheText() const {
    Json data = Json::object();
    data["mealsByDate"] =
        json::map(m_data.mealsByDate, [](const QList<MealInfo>& meals) { return json::recordList(meals); });
    data["timetables"] = timetablesJson(m_data.timetables);
    data["eventsByMonth"] =
        json::map(m_data.eventsByMonth, [](const QList<SchoolEvent>& events) { return json::recordList(events); });
    Json root = Json::object();
    root["schoolKey"] = json::text(m_schoolKey);
    root["classKey"] = json::text(m_classKey);
    root["mealThrough"] = json::text(m_mealThrough);
    root["mealDay"] = json::text(m_mealDay);
    root["timetableDay"] = json::text(m_timetableDay);
    root["eventsMonth"] = json::text(m_eventsMonth);
    root["data"] = std::move(data);
    // error_handler_t::replace puts a replacement character in place of invalid UTF-8, so dump
    // does not throw.
    const std::string text = root.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

// After dispose nothing is saved.
void BoardDataStore::scheduleSave() {
    if (!m_disposed)
        m_saveTimer.start();
}

void BoardDataStore::save() {
    // A failed write is forgotten: the next change writes again, and the data stays in memory.
    (void)writeFileAtomically(cacheFilePath(), cacheText(), *m_fileWriter);
}

// m_disposed also makes start and ensureEvents return early and makes every later answer change
// nothing.
void BoardDataStore::dispose() {
    m_saveTimer.stop();
    m_disposed = true;
}

void BoardDataStore::start(const NeisClient& client, const SchoolRef& school, int grade, const QString& classNo,
                           const QString& today) {
    // Without a school code nothing is fetched and nothing is reset.
    if (m_disposed || school.schoolCode.isEmpty())
        return;
    bool notify = false;
    // For example "office/school" and "office/school/3/2". The asked and held keys below extend
    // these, so a key from another school or class never matches.
    const QString schoolKey = school.officeCode + u'/' + school.schoolCode;
    const QString classKey = schoolKey + u'/' + QString::number(grade) + u'/' + classNo;
    // A new school drops everything. The generation bump makes answers still in flight for the old
    // school be ignored.
    if (schoolKey != m_schoolKey) {
        m_schoolKey = schoolKey;
        m_classKey = classKey;
        for (QString* key : {&m_mealAsked, &m_mealThrough, &m_mealDay, &m_timetableAsked, &m_timetableDay,
                             &m_eventsAsked, &m_eventsMonth, &m_shownMealDay})
            key->clear();
        ++m_generation;
        m_data = BoardData{};
        m_retryAt = {};
        m_retryCount = {};
        notify = true;
    } else if (classKey != m_classKey) {
        m_classKey = classKey;
        m_timetableAsked.clear();
        m_timetableDay.clear();
        m_data = m_data.copyWith({.timetables = FetchedTimetables{}});
        notify = true;
    }
    // The asked keys carry the day, so a new day asks again anyway; here retry waits and counts
    // start over.
    if (today != m_lastDay) {
        m_lastDay = today;
        m_retryAt = {};
        m_retryCount = {};
    }
    // Done before the checks below, so that a kind whose retry is due, with its asked key cleared,
    // is fetched in this same call.
    releaseDueRetries();
    const QString shownBefore = m_shownMealDay;
    // notify is false here; a change of shown day is detected by comparing m_shownMealDay and
    // folded into the one changed() below.
    showMealsFor(today, false);
    notify = notify || m_shownMealDay != shownBefore;

    // Meals are due when none are held, when today is past the fetched range, or when the day
    // changed. The asked key then stops a second request for the same school, day and range until
    // a retry clears it.
    if (m_mealThrough.isEmpty() || today > m_mealThrough || m_mealDay != today) {
        const QString monday = weekRangeOf(today).from;
        const QString through = shiftYmd(monday, kMealRangeDays);
        const QString key = schoolKey + u'/' + today + u'/' + monday + u'/' + through;
        if (m_mealAsked != key) {
            m_mealAsked = key;
            fetchMeals(client, school, today);
        }
    }

    const QString dayKey = classKey + u'/' + today;
    // A failed fetch leaves m_timetableAsked set, so the next start asks nothing until
    // releaseDueRetries clears it.
    if (m_timetableDay != dayKey && m_timetableAsked != dayKey) {
        m_timetableAsked = dayKey;
        fetchTimetables(client, school, grade, classNo, today, dayKey);
    }

    const QString month = today.left(kMonthLength);
    // Shows the month's events from the cache when they differ from those shown, for example after
    // ensureEvents fetched a month that has now become the current one.
    if (const auto* held = m_data.eventsByMonth.find(month); held && *held != m_data.events) {
        m_data = m_data.copyWith({.events = *held});
        notify = true;
    }
    const QString monthKey = schoolKey + u'/' + month;
    if (m_eventsMonth != monthKey && m_eventsAsked != monthKey) {
        m_eventsAsked = monthKey;
        fetchEvents(client, school, month, monthKey);
    }
    if (notify)
        Q_EMIT changed();
}

// Due kinds are collected first and removed afterwards, so m_retryAt is not changed while it is
// iterated.
void BoardDataStore::releaseDueRetries() {
    if (m_retryAt.isEmpty())
        return;
    const QDateTime now = m_clock.now();
    QStringList due;
    for (const auto& [kind, at] : m_retryAt) {
        if (now >= at)
            due.append(kind);
    }
    for (const QString& kind : due) {
        m_retryAt.remove(kind);
        if (kind == kMeal)
            m_mealAsked.clear();
        else if (kind == kTimetable)
            m_timetableAsked.clear();
        else if (kind == kEvents)
            m_eventsAsked.clear();
    }
}

// Dates are compared as text, which orders same-length yyyyMMdd days correctly.
void BoardDataStore::showMealsFor(const QString& day, bool notify) {
    if (day == m_shownMealDay || m_data.mealsByDate.isEmpty())
        return;
    m_shownMealDay = day;
    QList<MealInfo> later;
    std::optional<QString> nextDay;
    for (const auto& [date, meals] : m_data.mealsByDate) {
        Q_UNUSED(date)
        for (const MealInfo& meal : meals) {
            if (meal.date <= day)
                continue;
            later.append(meal);
            // The next meal day is the earliest later date with at least one dish. Later dates
            // whose meals have no dishes are skipped over.
            if (!meal.dishes.isEmpty() && (!nextDay || meal.date < *nextDay))
                nextDay = meal.date;
        }
    }
    QList<MealInfo> next;
    if (nextDay) {
        for (const MealInfo& meal : later) {
            if (meal.date == *nextDay)
                next.append(meal);
        }
    }
    // todayMeals is empty when nothing is held for the day. nextMeals holds every meal of nextDay,
    // for example both lunch and dinner.
    BoardData data = m_data;
    data.todayMeals = m_data.mealsByDate.value(day);
    data.nextMeals = next;
    data.nextMealDate = nextDay;
    m_data = std::move(data);
    if (notify)
        Q_EMIT changed();
}

// Only the step from zero to one running fetch notifies, so loading() turns true with one signal.
void BoardDataStore::beginFetch() {
    if (m_runningFetches++ == 0)
        Q_EMIT changed();
}

// Clamped at zero; it always notifies, since a finished fetch may have changed data or errors.
void BoardDataStore::endFetch() {
    m_runningFetches = std::max(0, m_runningFetches - 1);
    Q_EMIT changed();
}

// Clears the kind's error and retry state and stamps the time of the last success.
void BoardDataStore::succeeded(const QString& kind) {
    m_errors.remove(kind);
    m_retryAt.remove(kind);
    m_retryCount.remove(kind);
    m_lastFetched = m_clock.now();
}

void BoardDataStore::failed(const QString& kind, const NeisFailure& failure) {
    m_errors.insert(kind, failure.neisError ? failure.neisError->message : kFetchFailed);
    // Only answers without an error from the client, or with an HTTP_5 code, are retried. For any
    // other error the asked key stays set, and the kind waits for a new key.
    const bool worthRetrying = !failure.neisError || failure.neisError->code.startsWith(u"HTTP_5"_s);
    if (!worthRetrying)
        return;
    // The n-th failure waits kRetryDelaysSec[n-1] seconds (60, 300, 900, 1800). The fifth gets no
    // retry time and waits for a new day or refreshNow.
    const int n = m_retryCount.value(kind, 0) + 1;
    m_retryCount.insert(kind, n);
    if (n <= int(kRetryDelaysSec.size()))
        m_retryAt.insert(kind, m_clock.now().addSecs(kRetryDelaysSec[size_t(n - 1)]));
}

void BoardDataStore::fetchMeals(const NeisClient& client, const SchoolRef& school, const QString& today) {
    const QString monday = weekRangeOf(today).from;
    const QString through = shiftYmd(monday, kMealRangeDays);
    const quint64 generation = m_generation;
    beginFetch();
    // today and through are captured so the stored range matches the request even if start runs
    // with another day before the answer comes.
    client.meals(school, monday, through, this, [this, generation, today, through](NeisResult<QList<MealInfo>> result) {
        if (generation == m_generation && !m_disposed) {
            if (result.ok()) {
                MealsByDate byDate;
                for (const MealInfo& meal : result.value) {
                    auto meals = byDate.value(meal.date);
                    meals.append(meal);
                    byDate.insert(meal.date, meals);
                }
                m_data = m_data.copyWith({.mealsByDate = byDate});
                m_mealThrough = through;
                m_mealDay = today;
                // Cleared so showMealsFor recomputes today's and the next meals from the new data
                // instead of returning early.
                m_shownMealDay.clear();
                showMealsFor(today, false);
                succeeded(kMeal);
                scheduleSave();
            } else {
                failed(kMeal, *result.failure);
            }
        }
        // Runs even for a discarded answer, to balance beginFetch.
        endFetch();
    });
}

// Asks the previous, current and next week, one request each, under a single beginFetch. The
// shared Weeks counts the answers still pending, and only the last answer to arrive acts. The
// first failure is kept and fails the whole kind, and then nothing is stored.
void BoardDataStore::fetchTimetables(const NeisClient& client, const SchoolRef& school, int grade,
                                     const QString& classNo, const QString& today, const QString& dayKey) {
    struct Weeks {
        std::array<QString, 3> mondays;
        std::array<NeisTimetable, 3> answers;
        int pending = 3;
        std::optional<NeisFailure> failure;
    };
    auto weeks = std::make_shared<Weeks>();
    const QString monday = weekRangeOf(today).from;
    const std::array<int, 3> offsets = {-7, 0, 7};
    const quint64 generation = m_generation;
    const QString classKey = m_classKey;
    beginFetch();
    for (size_t i = 0; i < offsets.size(); ++i) {
        const DayRange week = weekRangeOf(shiftYmd(monday, offsets[i]));
        weeks->mondays[i] = week.from;
        client.timetable(school, grade, classNo, week.from, week.to, this,
                         [this, weeks, i, generation, classKey, dayKey](NeisResult<NeisTimetable> result) {
                             if (result.ok())
                                 weeks->answers[i] = std::move(result.value);
                             else if (!weeks->failure)
                                 weeks->failure = std::move(result.failure);
                             // Earlier answers only fill their slot; endFetch runs once, for the
                             // last.
                             if (--weeks->pending > 0)
                                 return;
                             // The classKey check is needed because a class change does not bump
                             // the generation.
                             if (generation == m_generation && classKey == m_classKey && !m_disposed) {
                                 if (weeks->failure) {
                                     failed(kTimetable, *weeks->failure);
                                 } else {
                                     FetchedTimetables timetables;
                                     for (size_t w = 0; w < weeks->mondays.size(); ++w)
                                         timetables.insert(weeks->mondays[w], weeks->answers[w]);
                                     m_data = m_data.copyWith({.timetables = timetables});
                                     m_timetableDay = dayKey;
                                     succeeded(kTimetable);
                                     scheduleSave();
                                 }
                             }
                             endFetch();
                         });
    }
}

void BoardDataStore::fetchEvents(const NeisClient& client, const SchoolRef& school, const QString& month,
                                 const QString& monthKey) {
    // The whole month around its first day.
    const DayRange range = monthRangeOf(month + u"01"_s);
    const quint64 generation = m_generation;
    beginFetch();
    client.events(school, range.from, range.to, this,
                  [this, generation, month, monthKey](NeisResult<QList<SchoolEvent>> result) {
                      if (generation == m_generation && !m_disposed) {
                          if (result.ok()) {
                              EventsByMonth byMonth = m_data.eventsByMonth;
                              byMonth.insert(month, result.value);
                              m_data = m_data.copyWith({.events = result.value, .eventsByMonth = byMonth});
                              m_eventsMonth = monthKey;
                              succeeded(kEvents);
                              scheduleSave();
                          } else {
                              failed(kEvents, *result.failure);
                          }
                      }
                      endFetch();
                  });
}

// done runs at once when the month is held or already on the way, the school code is missing, or
// the month is not six characters long. Unlike the other fetches this one does not count toward
// loading() and records no error or retry. A failed month stays missing, so a later call asks
// again.
void BoardDataStore::ensureEvents(const NeisClient& client, const SchoolRef& school, const QString& month,
                                  const std::function<void()>& done) {
    if (m_disposed || school.schoolCode.isEmpty() || month.size() != kMonthLength ||
        m_data.eventsByMonth.contains(month) || m_monthsInFlight.contains(month)) {
        if (done)
            done();
        return;
    }
    m_monthsInFlight.insert(month);
    // The answer belongs to this school only: a school changed in the meantime must not receive it.
    const QString schoolKey = school.officeCode + u'/' + school.schoolCode;
    const DayRange range = monthRangeOf(month + u"01"_s);
    client.events(school, range.from, range.to, this,
                  [this, month, schoolKey, done](NeisResult<QList<SchoolEvent>> result) {
                      // Cleared for every answer, success or failure, so the month can be asked
                      // again.
                      m_monthsInFlight.remove(month);
                      // The school key is checked rather than the generation: it is compared with
                      // the school current when the answer arrives.
                      if (result.ok() && schoolKey == m_schoolKey && !m_disposed) {
                          EventsByMonth byMonth = m_data.eventsByMonth;
                          byMonth.insert(month, result.value);
                          m_data = m_data.copyWith({.eventsByMonth = byMonth});
                          scheduleSave();
                          Q_EMIT changed();
                      }
                      if (done)
                          done();
                  });
}

void BoardDataStore::refreshNow() {
    m_retryAt = {};
    m_retryCount = {};
    // The held keys are cleared with the asked ones, so start sees every kind as due. m_data and
    // m_shownMealDay are kept, so the board keeps showing what it has.
    for (QString* key :
         {&m_mealAsked, &m_mealThrough, &m_mealDay, &m_timetableAsked, &m_timetableDay, &m_eventsAsked, &m_eventsMonth})
        key->clear();
    Q_EMIT changed();
}

} // namespace veltro
