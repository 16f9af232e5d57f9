/*
 * Reads and writes the whole app document and applies patches to it. fromJson rejects anything but
 * an object, sets aside every key not in knownKeys, starts background reads for the lists that
 * grow over time, then reads each field and collects the background results; read wraps fromJson
 * and turns a FormatError into a failed Result. toJson starts from the set-aside keys and writes
 * each known field over them, leaving some fields out when they are empty or absent. copyWith
 * copies the config and overwrites each field the patch carries.
 */
#include "core/model/app_config.h"

#include "core/model/json_ahead.h"
#include "core/model/patch.h"

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Always the first pass-term use after reading, and the reason a list holding only this use is not
// written back.
const QString kHomeworkUse = u"homework"_s;
// A notice log of this many days or more is read on another thread beside the rest of the document.
constexpr size_t kLogDaysAhead = 64;

// A key of a nested timetable map: its text form must be a whole decimal number.
std::optional<qint64> periodKey(const std::string& key) {
    // Parsed in base 10, so any text that does not read as a whole number gives nothing.
    bool ok = false;
    const qint64 value = qstr(key).toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<WeekTimetable> timetableFromJson(const Json& object) {
    const Json* value = json::member(object, "savedTimetable");
    // A missing or non-object savedTimetable means no saved timetable at all.
    if (!value || !value->is_object())
        return std::nullopt;
    WeekTimetable week;
    for (auto day = value->begin(); day != value->end(); ++day) {
        // Error paths name the failing key, such as "savedTimetable.2" for a day or
        // "savedTimetable.2.3" for a period.
        const std::string where = "savedTimetable." + day.key();
        const auto weekday = periodKey(day.key());
        if (!weekday)
            json::fail(where, "a whole number as key");
        if (!day->is_object())
            json::fail(where, "an object");
        PeriodSubjects periods;
        for (auto period = day->begin(); period != day->end(); ++period) {
            const auto number = periodKey(period.key());
            if (!number)
                json::fail(where + '.' + period.key(), "a whole number as key");
            // Subjects are stored in their text form, so a number stored as a subject reads as its
            // decimal text.
            periods.insert(*number, json::textForm(*period));
        }
        week.insert(*weekday, periods);
    }
    return week;
}

OrderedMap<QString, PeriodSubjects> lockedDaysFromJson(const Json& object) {
    OrderedMap<QString, PeriodSubjects> days;
    const Json* value = json::member(object, "timetableDays");
    // Unlike the saved timetable, locked days are read leniently: non-object days and non-numeric
    // period keys are skipped instead of reported.
    if (!value || !value->is_object())
        return days;
    for (auto day = value->begin(); day != value->end(); ++day) {
        if (!day->is_object())
            continue;
        PeriodSubjects periods;
        for (auto period = day->begin(); period != day->end(); ++period) {
            const auto number = periodKey(period.key());
            if (!number)
                continue;
            // A null subject reads as empty text, which keeps the period present but empty.
            periods.insert(*number, period->is_null() ? QString() : json::textForm(*period));
        }
        days.insert(qstr(day.key()), periods);
    }
    return days;
}

Json periodsToJson(const PeriodSubjects& periods) {
    Json out = Json::object();
    for (const auto& [period, subject] : periods)
        out[std::to_string(period)] = utf8(subject);
    return out;
}

QStringList passTermUsesFromJson(const Json& object) {
    // The homework use comes first, then the stored uses in order with repeats dropped.
    QStringList uses{kHomeworkUse};
    for (const QString& use : json::readTextList(object, "passTermUses")) {
        if (!uses.contains(use))
            uses.append(use);
    }
    return uses;
}

OrderedMap<QString, QString> noticesFromJson(const Json& object) {
    OrderedMap<QString, QString> notices;
    const Json* value = json::readObject(object, "notices");
    if (!value)
        return notices;
    for (auto it = value->begin(); it != value->end(); ++it) {
        const QString text = it->is_null() ? QString() : json::textForm(*it);
        // Notices whose text is null or only white space are dropped on reading.
        if (!text.trimmed().isEmpty())
            notices.insert(qstr(it.key()), text);
    }
    return notices;
}

OrderedMap<QString, QList<NoticeStamp>> noticeLogFromJson(const Json& object) {
    return json::readMap<QList<NoticeStamp>>(object, "noticeLog", [](const Json& v, std::string_view path) {
        return json::readListValue<NoticeStamp>(v, path, [](const Json& item, std::string_view where) {
            // Every stamp must be an object; errors inside a stamp are reported under that stamp's
            // path.
            if (!item.is_object())
                json::fail(where, "an object");
            return json::within(where, [&] { return NoticeStamp::fromJson(item); });
        });
    });
}

std::optional<QString> recordsLockFromJson(const Json& object) {
    const std::optional<QString> lock = json::readOptText(object, "recordsLock");
    // A blank lock reads the same as no lock.
    if (!lock || lock->trimmed().isEmpty())
        return std::nullopt;
    return lock;
}

template <class T>
void take(T& field, const std::optional<T>& value) {
    // A patch field that is absent leaves the current value in place.
    if (value)
        field = *value;
}

} // namespace

// The unknown keys are held behind a shared pointer to const, so copying the config does not copy
// the document itself.
RawKeys::RawKeys(Json object) : m_object(std::make_shared<const Json>(std::move(object))) {}

const Json& RawKeys::json() const {
    static const Json empty = Json::object();
    // A RawKeys without an object reads as an empty object, so toJson can always start from it.
    return m_object ? *m_object : empty;
}

QStringList AppConfig::defaultPassReasons() {
    return {u"칭찬"_s, u"발표 잘함"_s, u"도움 주기"_s, u"이벤트"_s};
}

const QList<std::string>& AppConfig::knownKeys() {
    // Every key fromJson reads must be listed here; otherwise its stored value is also kept as an
    // unknown key and comes back in toJson whenever that field is not written, as with the fields
    // written only when non-empty.
    static const QList<std::string> keys = {
        "school",        "grade",          "classNo",           "schedule",       "timetableSource",
        "savedTimetable", "timetableDays", "lessonPlans",       "subjectSites",   "favorites",
        "qrLinks",       "appearance",     "sound",             "autoFocus",      "startup",
        "allergies",     "students",       "notices",           "noticeLog",      "noticeRepeats",
        "noticeFontSize", "mealFontSize",  "homework",          "homeworkRepeats", "classEvents",
        "studentJoined", "passes",         "passReasons",       "couponTerm",     "passTerm",
        "passKinds",     "passTermUses",   "couponGoal",        "couponTxns",     "cardScales",
        "hiddenCards",   "hiddenFocusButtons", "boardLayout",   "seatLayout",     "seatApart",
        "presenter",     "absences",       "attendance",        "roles",          "roleChecks",
        "roleTerms",     "clubs",          "notes",             "pairings",       "recordsLock",
    };
    return keys;
}

AppConfig AppConfig::fromJson(const Json& object) {
    if (!object.is_object())
        throw FormatError(u"the document is not an object"_s);

    // Unknown keys are kept with their values unchanged so that toJson writes them back.
    Json unknown = Json::object();
    const auto& known = knownKeys();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!known.contains(it.key()))
            unknown[it.key()] = it.value();
    }

    const SharedTexts shared;
    // The notice log gains a day's stamps every school day: a long one is read on another thread too, started
    // first since this thread comes to it soon.
    std::optional<SideWork<OrderedMap<QString, QList<NoticeStamp>>>> noticeLog;
    // The background read happens only for a log object with at least kLogDaysAhead days; the
    // lambda refers to the caller's document, which outlives it because take is called in this
    // function.
    if (const Json* log = json::member(object, "noticeLog"); log && log->is_object() && log->size() >= kLogDaysAhead)
        noticeLog.emplace([&object] {
            const SharedTexts shared;
            return noticeLogFromJson(object);
        });
    // The lists a class keeps adding to are read meanwhile on other threads.
    json::RecordListAhead<Homework> homework(object, "homework");
    json::RecordListAhead<PassTxn> passes(object, "passes");
    json::RecordListAhead<CouponTxn> couponTxns(object, "couponTxns");
    json::RecordListAhead<AttendanceEntry> attendance(object, "attendance");
    json::RecordListAhead<StudentNote> notes(object, "notes");
    json::RecordListAhead<PairingLog> pairings(object, "pairings");

    // Fields start at their defaults, and several reads below pass the current value as the
    // fallback for a missing key.
    AppConfig c;
    c.school = json::readRecord<SchoolRef>(object, "school");
    c.grade = json::readInt(object, "grade", c.grade);
    c.classNo = json::readTextForm(object, "classNo", c.classNo);
    c.schedule = json::readRecord<ScheduleConfig>(object, "schedule");
    c.timetableSource = json::readText(object, "timetableSource", c.timetableSource);
    c.savedTimetable = timetableFromJson(object);
    c.timetableDays = lockedDaysFromJson(object);
    // lessonPlans is read only when the key exists; within adds the key to the path of any error
    // from inside.
    if (const Json* plans = json::member(object, "lessonPlans"))
        c.lessonPlans = json::within("lessonPlans", [&] { return lessonPlansFromJson(*plans); });
    c.subjectSites = json::readMap<SubjectSite>(object, "subjectSites", [](const Json& v, std::string_view path) {
        if (!v.is_object())
            json::fail(path, "an object");
        return json::within(path, [&] { return SubjectSite::fromJson(v); });
    });
    c.favorites = json::readRecordList<Favorite>(object, "favorites");
    c.qrLinks = json::readRecordListSkipping<QrLink>(object, "qrLinks");
    // Links with empty content are removed after reading.
    c.qrLinks.removeIf([](const QrLink& link) { return link.content.isEmpty(); });
    c.appearance = json::readRecord<AppearanceConfig>(object, "appearance");
    c.sound = json::readRecord<SoundConfig>(object, "sound");
    c.autoFocus = json::readRecord<AutoFocusConfig>(object, "autoFocus");
    c.startup = json::readRecord<StartupConfig>(object, "startup");
    c.allergies = json::readIntList(object, "allergies");
    c.students = json::readTextList(object, "students");
    c.notices = noticesFromJson(object);
    // Both paths use the same reader, so a short log gives the same result on this thread.
    c.noticeLog = noticeLog ? noticeLog->take() : noticeLogFromJson(object);
    c.noticeRepeats = json::readRecordList<NoticeRepeat>(object, "noticeRepeats");
    c.noticeFontSize = json::readInt(object, "noticeFontSize", c.noticeFontSize);
    c.mealFontSize = json::readInt(object, "mealFontSize", c.mealFontSize);
    c.homework = homework.take();
    c.homeworkRepeats = json::readRecordList<HomeworkRepeat>(object, "homeworkRepeats");
    c.classEvents = json::readRecordList<ClassEvent>(object, "classEvents");
    c.studentJoined = json::readMap<QString>(object, "studentJoined", [](const Json& v, std::string_view) {
        // A null entry reads as empty text.
        return v.is_null() ? QString() : json::textForm(v);
    });
    c.passes = passes.take();
    c.passReasons = json::readTextList(object, "passReasons", c.passReasons);
    c.couponTerm = json::readTextForm(object, "couponTerm", c.couponTerm);
    c.passTerm = json::readTextForm(object, "passTerm", c.passTerm);
    c.passKinds = json::readRecordListSkipping<PassKind>(object, "passKinds");
    c.passTermUses = passTermUsesFromJson(object);
    c.couponGoal = json::readRecord<CouponGoal>(object, "couponGoal");
    c.couponTxns = couponTxns.take();
    c.cardScales = json::readMap<double>(object, "cardScales", [](const Json& v, std::string_view path) {
        // Every card scale must be a number; anything else is reported with its path.
        if (!v.is_number())
            json::fail(path, "a number");
        return v.get<double>();
    });
    c.hiddenCards = json::readTextList(object, "hiddenCards");
    c.hiddenFocusButtons = json::readTextList(object, "hiddenFocusButtons");
    c.boardLayout = json::readRecordListSkipping<BoardCardLayout>(object, "boardLayout");
    c.seatLayout = json::readRecord<SeatLayout>(object, "seatLayout");
    c.seatApart = json::readRecordList<SeatApart>(object, "seatApart");
    c.presenter = json::readRecord<PresenterState>(object, "presenter");
    c.absences = json::readMap<QList<qint64>>(object, "absences", [](const Json& v, std::string_view path) {
        return json::readListValue<qint64>(v, path, json::toInt);
    });
    // Dates with no absent numbers are dropped, so toJson never writes empty lists for them.
    c.absences.removeIf([](const QList<qint64>& numbers) { return numbers.isEmpty(); });
    c.attendance = attendance.take();
    c.roles = json::readRecordList<Assignment>(object, "roles");
    c.roleChecks = json::readMap<QStringList>(object, "roleChecks", [](const Json& v, std::string_view path) {
        QStringList ids;
        // A null entry reads as an empty list, which is then removed below together with stored
        // empty arrays.
        if (v.is_null())
            return ids;
        if (!v.is_array())
            json::fail(path, "an array");
        for (const Json& item : v)
            ids.append(json::textForm(item));
        return ids;
    });
    c.roleChecks.removeIf([](const QStringList& ids) { return ids.isEmpty(); });
    c.roleTerms = json::readRecordList<RoleTerm>(object, "roleTerms");
    c.clubs = json::readRecordList<Assignment>(object, "clubs");
    c.notes = notes.take();
    c.pairings = pairings.take();
    c.recordsLock = recordsLockFromJson(object);
    // Set last, from the keys collected before any field was read.
    c.raw = RawKeys(std::move(unknown));
    return c;
}

Result<AppConfig> AppConfig::read(const Json& object) {
    // Only FormatError becomes a failed Result; any other exception passes to the caller.
    try {
        return fromJson(object);
    } catch (const FormatError& e) {
        return Result<AppConfig>::failure(e.message());
    }
}

Json AppConfig::toJson() const {
    // Starting from the unknown keys keeps fields this version does not read; every known field
    // written below overwrites its key.
    Json j = raw.json();
    j["school"] = school.toJson();
    j["grade"] = grade;
    j["classNo"] = utf8(classNo);
    j["schedule"] = schedule.toJson();
    j["timetableSource"] = utf8(timetableSource);
    // No saved timetable leaves the key out, which reads back as no timetable.
    if (savedTimetable) {
        Json week = Json::object();
        for (const auto& [weekday, periods] : *savedTimetable)
            week[std::to_string(weekday)] = periodsToJson(periods);
        j["savedTimetable"] = std::move(week);
    }
    // Written only when there are locked days; a missing key reads back as an empty map.
    if (!timetableDays.isEmpty())
        j["timetableDays"] = json::map(timetableDays, periodsToJson);
    if (!lessonPlans.isEmpty())
        j["lessonPlans"] = lessonPlansToJson(lessonPlans);
    j["subjectSites"] = json::map(subjectSites, [](const SubjectSite& s) { return s.toJson(); });
    j["favorites"] = json::recordList(favorites);
    j["qrLinks"] = json::recordList(qrLinks);
    j["appearance"] = appearance.toJson();
    j["sound"] = sound.toJson();
    j["autoFocus"] = autoFocus.toJson();
    j["startup"] = startup.toJson();
    j["allergies"] = json::intList(allergies);
    j["students"] = json::textList(students);
    j["notices"] = json::map(notices, json::text);
    j["noticeLog"] = json::map(noticeLog, [](const QList<NoticeStamp>& s) { return json::recordList(s); });
    j["noticeRepeats"] = json::recordList(noticeRepeats);
    j["noticeFontSize"] = noticeFontSize;
    j["mealFontSize"] = mealFontSize;
    j["homework"] = json::recordList(homework);
    j["homeworkRepeats"] = json::recordList(homeworkRepeats);
    j["classEvents"] = json::recordList(classEvents);
    j["studentJoined"] = json::map(studentJoined, json::text);
    j["passes"] = json::recordList(passes);
    j["passReasons"] = json::textList(passReasons);
    j["couponTerm"] = utf8(couponTerm);
    j["passTerm"] = utf8(passTerm);
    if (!passKinds.isEmpty())
        j["passKinds"] = json::recordList(passKinds);
    // Written only when some use is not homework: a list of just homework is left out, and reading
    // adds homework back, so it round-trips.
    if (std::any_of(passTermUses.cbegin(), passTermUses.cend(), [](const QString& u) { return u != kHomeworkUse; }))
        j["passTermUses"] = json::textList(passTermUses);
    j["couponGoal"] = couponGoal.toJson();
    j["couponTxns"] = json::recordList(couponTxns);
    j["cardScales"] = json::map(cardScales, [](double v) { return Json(v); });
    j["hiddenCards"] = json::textList(hiddenCards);
    if (!hiddenFocusButtons.isEmpty())
        j["hiddenFocusButtons"] = json::textList(hiddenFocusButtons);
    if (!boardLayout.isEmpty())
        j["boardLayout"] = json::recordList(boardLayout);
    j["seatLayout"] = seatLayout.toJson();
    j["seatApart"] = json::recordList(seatApart);
    j["presenter"] = presenter.toJson();
    j["absences"] = json::map(absences, json::intList);
    j["attendance"] = json::recordList(attendance);
    j["roles"] = json::recordList(roles);
    j["roleChecks"] = json::map(roleChecks, json::textList);
    j["roleTerms"] = json::recordList(roleTerms);
    j["clubs"] = json::recordList(clubs);
    j["notes"] = json::recordList(notes);
    j["pairings"] = json::recordList(pairings);
    // No lock leaves the key out, matching the reader, which treats a missing or blank lock as
    // none.
    if (recordsLock)
        j["recordsLock"] = utf8(*recordsLock);
    return j;
}

AppConfig AppConfig::copyWith(const AppConfigPatch& p) const {
    // timetableSource, savedTimetable, subjectSites, mealFontSize, passReasons, cardScales and raw
    // are not taken from the patch and stay as they are.
    AppConfig c = *this;
    take(c.school, p.school);
    take(c.grade, p.grade);
    take(c.classNo, p.classNo);
    take(c.schedule, p.schedule);
    take(c.timetableDays, p.timetableDays);
    take(c.lessonPlans, p.lessonPlans);
    take(c.favorites, p.favorites);
    take(c.qrLinks, p.qrLinks);
    take(c.appearance, p.appearance);
    take(c.sound, p.sound);
    take(c.autoFocus, p.autoFocus);
    take(c.startup, p.startup);
    take(c.allergies, p.allergies);
    take(c.students, p.students);
    take(c.notices, p.notices);
    take(c.noticeLog, p.noticeLog);
    take(c.noticeRepeats, p.noticeRepeats);
    take(c.noticeFontSize, p.noticeFontSize);
    take(c.homework, p.homework);
    take(c.homeworkRepeats, p.homeworkRepeats);
    take(c.classEvents, p.classEvents);
    take(c.studentJoined, p.studentJoined);
    take(c.passes, p.passes);
    take(c.couponTerm, p.couponTerm);
    take(c.passTerm, p.passTerm);
    take(c.passKinds, p.passKinds);
    take(c.passTermUses, p.passTermUses);
    take(c.couponGoal, p.couponGoal);
    take(c.couponTxns, p.couponTxns);
    take(c.hiddenCards, p.hiddenCards);
    take(c.hiddenFocusButtons, p.hiddenFocusButtons);
    take(c.boardLayout, p.boardLayout);
    take(c.seatLayout, p.seatLayout);
    take(c.seatApart, p.seatApart);
    take(c.presenter, p.presenter);
    take(c.absences, p.absences);
    take(c.attendance, p.attendance);
    take(c.roles, p.roles);
    take(c.roleChecks, p.roleChecks);
    take(c.roleTerms, p.roleTerms);
    take(c.clubs, p.clubs);
    take(c.notes, p.notes);
    take(c.pairings, p.pairings);
    // recordsLock is itself optional, so it goes through patched together with the patch's
    // clearRecordsLock flag instead of take.
    c.recordsLock = patched(recordsLock, p.recordsLock, p.clearRecordsLock);
    return c;
}

} // namespace veltro
