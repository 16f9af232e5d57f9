/*
 * Reads and writes class roles, clubs and recorded role terms as JSON objects, and builds patched
 * copies of a role. Each fromJson takes its fields by key through the json helpers, and each
 * toJson writes all of them back under the same keys. copyWith keeps the id and takes each other
 * field from the patch only where the patch sets it.
 */
#include "core/model/roles.h"

namespace veltro {

Assignment Assignment::fromJson(const Json& j) {
    QList<qint64> days;
    // With no "days" list the record keeps an empty list, which stands for every school day.
    if (const Json* list = json::readArray(j, "days")) {
        // Anything but a number is not a weekday and is passed over.
        for (const Json& item : *list) {
            if (item.is_number())
                days.append(json::toInt(item, "days"));
        }
    }
    return Assignment{
        .id = json::readTextForm(j, "id"),
        .name = json::readTextForm(j, "name"),
        .count = json::readInt(j, "count", 1),
        .detail = json::readTextForm(j, "detail"),
        .members = json::readTextList(j, "members"),
        .days = days,
    };
}

Json Assignment::toJson() const {
    Json j = Json::object();
    j["id"] = json::text(id);
    j["name"] = json::text(name);
    j["count"] = count;
    j["detail"] = json::text(detail);
    j["members"] = json::textList(members);
    j["days"] = json::intList(days);
    return j;
}

// A patch that sets no field gives a copy equal to this one.
Assignment Assignment::copyWith(const AssignmentPatch& patch) const {
    return Assignment{
        .id = id,
        .name = patch.name.value_or(name),
        .count = patch.count.value_or(count),
        .detail = patch.detail.value_or(detail),
        .members = patch.members.value_or(members),
        .days = patch.days.value_or(days),
    };
}

RoleTermEntry RoleTermEntry::fromJson(const Json& j) {
    return RoleTermEntry{.name = json::readTextForm(j, "name"), .members = json::readTextList(j, "members")};
}

Json RoleTermEntry::toJson() const {
    Json j = Json::object();
    j["name"] = json::text(name);
    j["members"] = json::textList(members);
    return j;
}

// The term's at is read with 0 passed as its fallback, the same as the field's default.
RoleTerm RoleTerm::fromJson(const Json& j) {
    return RoleTerm{
        .id = json::readTextForm(j, "id"),
        .ymd = json::readTextForm(j, "ymd"),
        .at = json::readInt(j, "at", 0),
        .entries = json::readRecordList<RoleTermEntry>(j, "entries"),
    };
}

Json RoleTerm::toJson() const {
    Json j = Json::object();
    j["id"] = json::text(id);
    j["ymd"] = json::text(ymd);
    j["at"] = at;
    j["entries"] = json::recordList(entries);
    return j;
}

} // namespace veltro
