/*
 * Converts one teacher-made class event between its stored JSON form and the struct; missing
 * fields read as empty texts and a creation time of 0.
 */
#include "core/model/class_event.h"

namespace veltro {

ClassEvent ClassEvent::fromJson(const Json& object) {
    std::optional<QString> time;
    // A time that is blank after trimming becomes absent: " 09:00 " is kept as "09:00", and "  "
    // is dropped. toJson then writes the key only when a time is present.
    if (QString t = json::readTextForm(object, "time").trimmed(); !t.isEmpty())
        time = std::move(t);
    return ClassEvent{
        .id = json::readTextForm(object, "id"),
        .date = json::readTextForm(object, "date"),
        .text = json::readTextForm(object, "text"),
        .time = std::move(time),
        .createdAt = json::readInt(object, "createdAt", 0),
    };
}

Json ClassEvent::toJson() const {
    Json j = Json::object();
    j["id"] = json::text(id);
    j["date"] = json::text(date);
    j["text"] = json::text(text);
    if (time)
        j["time"] = json::text(*time);
    j["createdAt"] = createdAt;
    return j;
}

} // namespace veltro
