/*
 * Serializes homework items, repeat rules, coupon goals and ledgers, and pass kinds and ledger
 * entries to and from JSON. It also turns the homework enums into stored keys and shown labels.
 * Readers fill absent fields with defaults and read empty optional texts as absent. For many
 * fields, writers omit the key when the value is the default or empty, and the readers' defaults
 * give those values back. The copyWith functions change only the fields a patch carries; flags
 * clear the optionals that must be able to become absent.
 */
#include "core/model/homework.h"

#include "core/model/patch.h"

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// A text field whose empty text means "none".
std::optional<QString> optTextForm(const Json& object, std::string_view key) {
    QString text = json::readTextForm(object, key);
    // An empty text becomes absent; for example, "due": "" reads as no due day, so an empty string
    // never reaches the struct.
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// A list of names (or pass-kind ids) that may be absent; an empty list stays empty.
std::optional<QStringList> optNames(const Json& object, std::string_view key) {
    // Presence decides the result. A missing key gives absent, meaning the kind's default passes.
    // An existing empty array gives an empty list, meaning no pass is usable. Merging the two
    // cases would change which passes apply.
    if (!json::readArray(object, key))
        return std::nullopt;
    return json::readTextList(object, key);
}

HomeworkKind readKind(const Json& object) {
    return parseHomeworkKind(json::readTextForm(object, "kind"));
}

// Completion times by name; an entry whose time is not a number is dropped.
OrderedMap<QString, qint64> readDoneAt(const Json& object) {
    const Json* map = json::readObject(object, "doneAt");
    if (!map)
        return {};
    QList<std::pair<QString, qint64>> doneAt;
    doneAt.reserve(qsizetype(map->size()));
    for (auto it = map->begin(); it != map->end(); ++it) {
        // A value that is not a number, such as null or "x", is skipped rather than read as 0; a
        // missing or non-object doneAt gives an empty map.
        if (it.value().is_number())
            doneAt.append({qstr(it.key()), json::toInt(it.value(), "doneAt")});
    }
    return OrderedMap<QString, qint64>::fromEntries(std::move(doneAt));
}

void putOptText(Json& j, const char* key, const std::optional<QString>& value) {
    // An absent value writes no key, and optTextForm reads a missing key back as absent.
    if (value)
        j[key] = json::text(*value);
}

void putOptList(Json& j, const char* key, const std::optional<QStringList>& value) {
    if (value)
        j[key] = json::textList(*value);
}

void putNonEmptyList(Json& j, const char* key, const QStringList& value) {
    // An empty list writes no key, so only lists with names appear in the stored object.
    if (!value.isEmpty())
        j[key] = json::textList(value);
}

} // namespace

HomeworkKind parseHomeworkKind(const QString& text) {
    return text == u"submit" ? HomeworkKind::submit : HomeworkKind::homework;
}

QString homeworkKindText(HomeworkKind kind) {
    return kind == HomeworkKind::submit ? u"submit"_s : u"homework"_s;
}

QString homeworkKindLabel(HomeworkKind kind) {
    return kind == HomeworkKind::submit ? u"제출"_s : u"숙제"_s;
}

QString homeworkMarkKey(HomeworkMark mark) {
    // waiting breaks out so that the trailing return also covers any value outside the enum.
    switch (mark) {
    case HomeworkMark::pass:
        return u"pass"_s;
    case HomeworkMark::madeUp:
        return u"madeUp"_s;
    case HomeworkMark::done:
        return u"done"_s;
    case HomeworkMark::absent:
        return u"absent"_s;
    case HomeworkMark::missing:
        return u"missing"_s;
    case HomeworkMark::waiting:
        break;
    }
    return u"waiting"_s;
}

QString homeworkMarkLabel(HomeworkMark mark) {
    // Same shape as homeworkMarkKey: waiting, or any value outside the enum, gets the final label.
    switch (mark) {
    case HomeworkMark::pass:
        return u"면제"_s;
    case HomeworkMark::madeUp:
        return u"늦게 냄"_s;
    case HomeworkMark::done:
        return u"냈음"_s;
    case HomeworkMark::absent:
        return u"결석"_s;
    case HomeworkMark::missing:
        return u"안 냄"_s;
    case HomeworkMark::waiting:
        break;
    }
    return u"아직"_s;
}

QString recordSpanLabel(RecordSpan span) {
    // all breaks out, so the final label is also the fallback for any value outside the enum.
    switch (span) {
    case RecordSpan::month:
        return u"이번 달"_s;
    case RecordSpan::term:
        return u"이번 학기"_s;
    case RecordSpan::all:
        break;
    }
    return u"전체"_s;
}

Homework Homework::fromJson(const Json& object) {
    // Defaults for missing keys are targetFromAll true, couponExcluded and done false, and
    // createdAt 0. due, makeupDue and repeatId go through optTextForm, so empty texts read as
    // absent. completedAt stays absent when missing.
    return Homework{
        .id = json::readTextForm(object, "id"),
        .text = json::readTextForm(object, "text"),
        .kind = readKind(object),
        .due = optTextForm(object, "due"),
        .excluded = json::readTextList(object, "excluded"),
        .targetFromAll = json::readBool(object, "targetFromAll", true),
        .couponExcluded = json::readBool(object, "couponExcluded", false),
        .done = json::readBool(object, "done", false),
        .completedBy = json::readTextList(object, "completedBy"),
        .passUsedBy = json::readTextList(object, "passUsedBy"),
        .doneAt = readDoneAt(object),
        .lateBy = json::readTextList(object, "lateBy"),
        .absentBy = json::readTextList(object, "absentBy"),
        .presentBy = json::readTextList(object, "presentBy"),
        .makeupDue = optTextForm(object, "makeupDue"),
        .completedAt = json::readOptInt(object, "completedAt"),
        .createdAt = json::readInt(object, "createdAt", 0),
        .repeatId = optTextForm(object, "repeatId"),
        .passTypes = optNames(object, "passTypes"),
    };
}

Json Homework::toJson() const {
    Json j = Json::object();
    j["id"] = json::text(id);
    j["text"] = json::text(text);
    j["kind"] = json::text(homeworkKindText(kind));
    putOptText(j, "due", due);
    j["excluded"] = json::textList(excluded);
    putOptList(j, "passTypes", passTypes);
    // Only the non-default values of targetFromAll and couponExcluded are written; the reader's
    // defaults (true, false) restore the rest.
    if (!targetFromAll)
        j["targetFromAll"] = false;
    if (couponExcluded)
        j["couponExcluded"] = true;
    j["done"] = done;
    j["completedBy"] = json::textList(completedBy);
    j["passUsedBy"] = json::textList(passUsedBy);
    // doneAt is written only when it holds entries; readDoneAt gives an empty map for a missing
    // key.
    if (!doneAt.isEmpty())
        j["doneAt"] = json::map(doneAt, [](qint64 at) { return Json(at); });
    j["lateBy"] = json::textList(lateBy);
    // absentBy and presentBy are left out when empty, while excluded, completedBy, passUsedBy and
    // lateBy are always written, even when empty.
    putNonEmptyList(j, "absentBy", absentBy);
    putNonEmptyList(j, "presentBy", presentBy);
    putOptText(j, "makeupDue", makeupDue);
    if (completedAt)
        j["completedAt"] = *completedAt;
    j["createdAt"] = createdAt;
    putOptText(j, "repeatId", repeatId);
    return j;
}

Homework Homework::copyWith(const HomeworkPatch& patch) const {
    // Starting from a full copy keeps id, text, kind, due, the targets, couponExcluded, createdAt,
    // repeatId and passTypes unchanged; only the tracking fields below can change.
    Homework copy = *this;
    copy.done = patch.done.value_or(done);
    copy.completedBy = patch.completedBy.value_or(completedBy);
    copy.passUsedBy = patch.passUsedBy.value_or(passUsedBy);
    copy.doneAt = patch.doneAt.value_or(doneAt);
    copy.lateBy = patch.lateBy.value_or(lateBy);
    copy.absentBy = patch.absentBy.value_or(absentBy);
    copy.presentBy = patch.presentBy.value_or(presentBy);
    // Unlike the fields above, these two optionals go through patched with a separate clear flag,
    // because an absent patch value alone cannot tell "keep" from "clear".
    copy.makeupDue = patched(makeupDue, patch.makeupDue, patch.clearMakeupDue);
    copy.completedAt = patched(completedAt, patch.completedAt, patch.clearCompletedAt);
    return copy;
}

HomeworkRepeat HomeworkRepeat::fromJson(const Json& object) {
    // leadDays stays absent when missing rather than becoming 7 here; from, until and lastYmd read
    // empty text as absent.
    return HomeworkRepeat{
        .id = json::readTextForm(object, "id"),
        .text = json::readTextForm(object, "text"),
        .kind = readKind(object),
        .passTypes = optNames(object, "passTypes"),
        .weekdays = json::readIntList(object, "weekdays"),
        .leadDays = json::readOptInt(object, "leadDays"),
        .excluded = json::readTextList(object, "excluded"),
        .targetFromAll = json::readBool(object, "targetFromAll", true),
        .from = optTextForm(object, "from"),
        .until = optTextForm(object, "until"),
        .lastYmd = optTextForm(object, "lastYmd"),
    };
}

Json HomeworkRepeat::toJson() const {
    Json j = Json::object();
    j["id"] = json::text(id);
    j["text"] = json::text(text);
    j["kind"] = json::text(homeworkKindText(kind));
    // weekdays is always written, even when empty. excluded, unlike on Homework, is written only
    // when it holds names.
    j["weekdays"] = json::intList(weekdays);
    if (leadDays)
        j["leadDays"] = *leadDays;
    putNonEmptyList(j, "excluded", excluded);
    if (!targetFromAll)
        j["targetFromAll"] = false;
    putOptText(j, "from", from);
    putOptText(j, "until", until);
    putOptText(j, "lastYmd", lastYmd);
    putOptList(j, "passTypes", passTypes);
    return j;
}

HomeworkRepeat HomeworkRepeat::copyWith(const HomeworkRepeatPatch& patch) const {
    return HomeworkRepeat{
        .id = id,
        .text = patch.text.value_or(text),
        .kind = patch.kind.value_or(kind),
        .passTypes = patch.passTypes ? patch.passTypes : passTypes,
        .weekdays = patch.weekdays.value_or(weekdays),
        .leadDays = patch.leadDays ? patch.leadDays : leadDays,
        .excluded = patch.excluded.value_or(excluded),
        .targetFromAll = patch.targetFromAll.value_or(targetFromAll),
        .from = from,
        .until = patched(until, patch.until, patch.clearUntil),
        .lastYmd = patch.lastYmd ? patch.lastYmd : lastYmd,
    };
}

CouponGoal CouponGoal::fromJson(const Json& object) {
    return CouponGoal{
        .target = json::readInt(object, "target", CouponGoal{}.target),
        .reward = json::readTextForm(object, "reward"),
    };
}

Json CouponGoal::toJson() const {
    Json j = Json::object();
    j["target"] = target;
    j["reward"] = json::text(reward);
    return j;
}

CouponTxn CouponTxn::fromJson(const Json& object) {
    return CouponTxn{
        .id = json::readTextForm(object, "id"),
        .delta = json::readInt(object, "delta", 0),
        .reason = json::readTextForm(object, "reason"),
        .at = json::readInt(object, "at", 0),
    };
}

Json CouponTxn::toJson() const {
    Json j = Json::object();
    j["id"] = json::text(id);
    j["delta"] = delta;
    j["reason"] = json::text(reason);
    j["at"] = at;
    return j;
}

PassKind PassKind::fromJson(const Json& object) {
    return PassKind{
        .id = json::readTextForm(object, "id"),
        .name = json::readTextForm(object, "name"),
        .uses = json::readTextList(object, "uses"),
    };
}

Json PassKind::toJson() const {
    Json j = Json::object();
    j["id"] = json::text(id);
    j["name"] = json::text(name);
    // uses is left out when empty; readTextList on the read side gives an empty list again.
    putNonEmptyList(j, "uses", uses);
    return j;
}

PassTxn PassTxn::fromJson(const Json& object) {
    // Default-built so the fallbacks for kind and type ("grant", "homework") come from the member
    // initializers and cannot drift from them.
    const PassTxn defaults;
    return PassTxn{
        .id = json::readTextForm(object, "id"),
        .student = json::readTextForm(object, "student"),
        .delta = json::readInt(object, "delta", 0),
        .kind = json::readTextForm(object, "kind", defaults.kind),
        .reason = json::readTextForm(object, "reason"),
        .at = json::readInt(object, "at", 0),
        .type = json::readTextForm(object, "type", defaults.type),
        .ref = json::readTextForm(object, "ref"),
    };
}

Json PassTxn::toJson() const {
    Json j = Json::object();
    j["id"] = json::text(id);
    j["student"] = json::text(student);
    j["delta"] = delta;
    j["kind"] = json::text(kind);
    j["reason"] = json::text(reason);
    j["at"] = at;
    // type is written only when it differs from "homework"; a missing key reads back as that
    // default. ref is likewise left out when empty.
    if (type != PassTxn{}.type)
        j["type"] = json::text(type);
    if (!ref.isEmpty())
        j["ref"] = json::text(ref);
    return j;
}

} // namespace veltro
