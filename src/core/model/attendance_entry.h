#pragma once

#include "core/model/json.h"

#include <QString>
#include <optional>

namespace veltro {

// What happened with one student's attendance on a day or over several days (absent, late, left
// early, out on field learning). Entries are values: editing one means building its replacement.
struct AttendanceEntry {
    QString id{};
    qint64 at = 0; // ms since the epoch when first added
    QString student{};
    QString kind = QStringLiteral("absent"); // "field", "absent", "late" or "early"
    QString from{};                          // first day
    QString to{};                            // last day; read as `from` when not stored
    std::optional<QString> reason{};         // "sick", "excused", "etc" or "unexcused"
    QString note{};
    std::optional<qint64> period{}; // of a late arrival or an early leave

    static AttendanceEntry fromJson(const Json& j);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const AttendanceEntry&, const AttendanceEntry&) = default;
};

} // namespace veltro
