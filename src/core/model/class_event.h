#pragma once

#include "core/model/json.h"

#include <QString>
#include <optional>

namespace veltro {

// One of the teacher's own dated class events (a field trip, a parents' meeting). Edits build a new
// value with the same id and creation time.
struct ClassEvent {
    QString id{};
    QString date{};                // day text
    QString text{};                // what happens
    std::optional<QString> time{}; // clock text, never blank
    qint64 createdAt = 0;          // milliseconds since the epoch

    static ClassEvent fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const ClassEvent&, const ClassEvent&) = default;
};

} // namespace veltro
