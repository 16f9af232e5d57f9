/*
 * Counts local loads and saves of the configuration per day, with estimates of what they would
 * cost in a cloud document database. record adds to today's entry, trims to the newest kDaysKept
 * days and restarts a single-shot timer, so a burst of records ends in one flush of the whole map
 * to usage-stats.json. The static estimators compare JSON documents: each member named in
 * kCollectionKeys splits into one document per record, and all other members together form one
 * settings document. dispose stops the timer and makes later records do nothing.
 */
#include "core/store/usage_stats_store.h"

#include "core/store/app_paths.h"
#include "core/store/atomic_file.h"

#include <QSet>
#include <array>
#include <string_view>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Keys of the document whose records would each be a document of their own in the cloud database.
constexpr std::array<std::string_view, 21> kCollectionKeys = {
    "students",        "subjectSites", "favorites",     "notices",   "noticeLog",  "noticeRepeats", "homework",
    "homeworkRepeats", "classEvents",  "studentJoined", "passes",    "couponTxns", "seatApart",     "absences",
    "attendance",      "roles",        "roleChecks",    "roleTerms", "clubs",      "notes",         "pairings"};

bool isCollectionKey(const std::string& key) {
    return std::find(kCollectionKeys.begin(), kCollectionKeys.end(), key) != kCollectionKeys.end();
}

const Json& nullJson() {
    // One shared null value, so that valueAt can return a reference even for an absent member.
    static const Json value;
    return value;
}

const Json& valueAt(const Json& object, const std::string& key) {
    // A non-object and a missing key both read as null, so an absent member compares equal to
    // another absent member.
    if (!object.is_object())
        return nullJson();
    const auto it = object.find(key);
    return it == object.end() ? nullJson() : *it;
}

// One value of a collection split into the documents it would be stored as.
OrderedMap<std::string, Json> asDocuments(const Json& value) {
    OrderedMap<std::string, Json> out;
    // Object members keep their own names, and array records are named by their "id" or by their
    // position. Any other non-null value becomes one document named "value", and null gives none.
    if (value.is_object()) {
        for (const auto& [name, item] : value.items())
            out.insert(name, item);
    } else if (value.is_array()) {
        std::size_t position = 0;
        for (const Json& item : value) {
            const Json* id = item.is_object() ? json::find(item, "id") : nullptr;
            // Appending rather than prefixing: GCC 12 at -O3 sees a bogus overflow in "literal" + string&&.
            std::string name = id ? "id:" : "#";
            // For example, [{"id": 7}, {"x": 1}] gives "id:7" and "#1": the position counts every
            // item, with or without an id.
            name += id ? utf8(json::textForm(*id)) : std::to_string(position);
            out.insert(name, item);
            ++position;
        }
    } else if (!value.is_null()) {
        out.insert("value", value);
    }
    return out;
}

// The documents that differ between two values of one collection; a change is never counted as 0.
qint64 changedDocuments(const Json& previous, const Json& current) {
    const OrderedMap<std::string, Json> before = asDocuments(previous);
    const OrderedMap<std::string, Json> after = asDocuments(current);
    qint64 count = 0;
    for (const auto& [name, doc] : before) {
        const Json* now = after.find(name);
        // Counts records removed or changed, then records added. For example, before holds ids 1
        // and 2, and after holds id 1 changed and a new id 3: that gives 1 + 1 + 1 = 3.
        if (!now || *now != doc)
            ++count;
    }
    for (const auto& [name, doc] : after) {
        if (!before.contains(name))
            ++count;
    }
    // Callers come here only when the two values differ. A change that alters no record, such as
    // reordering records that carry ids, therefore still costs 1.
    return std::max<qint64>(count, 1);
}

} // namespace

DailyUsage DailyUsage::fromJson(const Json& json) {
    const auto count = [&](std::string_view key) -> qint64 {
        const Json* value = json::member(json, key);
        // For example, {"localReads": "3"} counts 0 reads.
        return value && value->is_number() ? json::toInt(*value, key) : 0;
    };
    return DailyUsage{count("localReads"), count("localWrites"), count("estimatedFirestoreReads"),
                      count("estimatedFirestoreWrites")};
}

Json DailyUsage::toJson() const {
    Json j = Json::object();
    j["localReads"] = localReads;
    j["localWrites"] = localWrites;
    j["estimatedFirestoreReads"] = estimatedFirestoreReads;
    j["estimatedFirestoreWrites"] = estimatedFirestoreWrites;
    return j;
}

DailyUsage DailyUsage::add(const DailyUsage& other) const {
    return DailyUsage{localReads + other.localReads, localWrites + other.localWrites,
                      estimatedFirestoreReads + other.estimatedFirestoreReads,
                      estimatedFirestoreWrites + other.estimatedFirestoreWrites};
}

UsageStatsStore::UsageStatsStore(const Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(kFlushDelayMs);
    // Every record restarts this timer, so a burst of records is written once, 300 ms after the
    // last one.
    connect(&m_flushTimer, &QTimer::timeout, this, [this] { flush(); });
}

QString UsageStatsStore::filePath() {
    if (m_file.isEmpty())
        m_file = AppPaths::dataFile(u"usage-stats.json"_s);
    return m_file;
}

void UsageStatsStore::load() {
    // Any status other than ok, including a missing file or one over kMaxFileBytes, leaves the
    // counts as they are.
    const FileRead read = readFileCapped(filePath(), kMaxFileBytes);
    if (read.status != FileRead::Status::ok)
        return;
    const Result<Json> parsed = json::parse(read.bytes);
    if (!parsed.ok() || !parsed->is_object())
        return;
    for (const auto& [day, value] : parsed->items()) {
        // A day whose value is not an object is skipped; the others are kept under their key as
        // written.
        if (value.is_object())
            m_days.insert(qstr(day), DailyUsage::fromJson(value));
    }
    // A file holding more days than kDaysKept is cut back at once.
    trim();
}

void UsageStatsStore::trim() {
    if (m_days.size() <= kDaysKept)
        return;
    QList<QString> days = m_days.keys();
    // Day keys are yyyy-MM-dd, so descending text order puts the newest first. Everything past the
    // first 31 is dropped, so 33 days lose the two oldest.
    std::sort(days.begin(), days.end(), std::greater<>());
    const QSet<QString> dropped(days.cbegin() + kDaysKept, days.cend());
    // Rebuilding the map keeps the remaining days in their existing order.
    OrderedMap<QString, DailyUsage> kept;
    for (const auto& [day, usage] : m_days) {
        if (!dropped.contains(day))
            kept.insert(day, usage);
    }
    m_days = kept;
}

void UsageStatsStore::record(const DailyUsage& amounts) {
    // An all-zero record would change nothing, so it neither notifies nor schedules a write.
    if (amounts.isZero() || m_disposed)
        return;
    // The day comes from the injected clock's local date, the same key that today() looks up.
    const QString day = m_clock.now().date().toString(u"yyyy-MM-dd"_s);
    // A day not yet present starts from a zero DailyUsage.
    m_days.insert(day, m_days.value(day).add(amounts));
    trim();
    Q_EMIT changed();
    m_flushTimer.start();
}

bool UsageStatsStore::flush() {
    // Stopping the timer first makes an explicit flush stand in for the pending one.
    m_flushTimer.stop();
    Json j = Json::object();
    for (const auto& [day, usage] : m_days)
        j[utf8(day)] = usage.toJson();
    // Every kept day is serialised and written through writeFileAtomically; only the success of
    // that call is reported.
    return writeFileAtomically(filePath(), json::dump(j)).ok();
}

void UsageStatsStore::dispose() {
    m_flushTimer.stop();
    m_disposed = true;
}

DailyUsage UsageStatsStore::today() const {
    return m_days.value(m_clock.now().date().toString(u"yyyy-MM-dd"_s));
}

QList<std::pair<QString, DailyUsage>> UsageStatsStore::recentDays() const {
    QList<std::pair<QString, DailyUsage>> out(m_days.entries().cbegin(), m_days.entries().cend());
    // Sorted by day key, newest first, before the cut to kDaysKept.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (out.size() > kDaysKept)
        out.resize(kDaysKept);
    return out;
}

qint64 UsageStatsStore::estimateFirestoreReads(const Json& document) {
    qint64 reads = 1; // the settings document
    if (!document.is_object())
        return reads;
    for (const std::string_view key : kCollectionKeys) {
        const Json& value = valueAt(document, std::string(key));
        // For example, 25 students and a notes object of 3 members, with no other collections,
        // give 1 + 25 + 3 = 29 reads. A non-null scalar collection value counts one.
        if (value.is_array() || value.is_object())
            reads += qint64(value.size());
        else if (!value.is_null())
            reads += 1;
    }
    return reads;
}

qint64 UsageStatsStore::estimateFirestoreWrites(const Json& previous, const Json& current) {
    // Both documents come from the program's own writer, so value equality matches equality of
    // their compact texts (members in another order still count as a change).
    qint64 writes = 0;
    bool settingsChanged = false;
    const auto visit = [&](const std::string& key) {
        const Json& before = valueAt(previous, key);
        const Json& after = valueAt(current, key);
        // Equal values, including a key absent on both sides, cost nothing.
        if (before == after)
            return;
        if (isCollectionKey(key))
            writes += changedDocuments(before, after);
        else
            settingsChanged = true;
    };
    if (previous.is_object()) {
        for (const auto& [key, value] : previous.items())
            visit(key);
    }
    if (current.is_object()) {
        for (const auto& [key, value] : current.items()) {
            // Keys of previous were all visited above, so only keys new in current are visited
            // here. When previous is not an object, every key of current is compared with null.
            if (!previous.is_object() || !previous.contains(key))
                visit(key);
        }
    }
    // For example, two changed students and a changed grade give 2 + 1 = 3 writes.
    return writes + (settingsChanged ? 1 : 0);
}

} // namespace veltro
