/*
 * Converts one attendance entry between its stored JSON object and AttendanceEntry, filling
 * defaults on read and leaving out unset optional fields on write.
 */
#include "core/model/attendance_entry.h"

using namespace Qt::StringLiterals;

namespace veltro {

AttendanceEntry AttendanceEntry::fromJson(const Json& j) {
    // Read first so that a missing "to" falls back to it: an entry stored with only "from" reads
    // as lasting that one day.
    const QString from = json::readTextForm(j, "from");
    const Json* reason = json::find(j, "reason");
    return AttendanceEntry{
        .id = json::readTextForm(j, "id"),
        .at = json::readInt(j, "at", 0),
        .student = json::readTextForm(j, "student"),
        .kind = json::readTextForm(j, "kind", u"absent"_s),
        .from = from,
        .to = json::readTextForm(j, "to", from),
        .reason = reason ? std::optional(json::textForm(*reason)) : std::nullopt,
        .note = json::readTextForm(j, "note"),
        .period = json::readOptInt(j, "period"),
    };
}

Json AttendanceEntry::toJson() const {
    Json j = Json::object();
    j["id"] = json::text(id);
    j["at"] = at;
    j["student"] = json::text(student);
    j["kind"] = json::text(kind);
    j["from"] = json::text(from);
    j["to"] = json::text(to);
    // An unset reason or period writes no key, so reading the object back gives nullopt again.
    if (reason)
        j["reason"] = json::text(*reason);
    j["note"] = json::text(note);
    if (period)
        j["period"] = *period;
    return j;
}

} // namespace veltro
