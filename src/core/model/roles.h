#pragma once

#include "core/model/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace veltro {

struct AssignmentPatch {
    std::optional<QString> name{};
    std::optional<qint64> count{};
    std::optional<QString> detail{};
    std::optional<QStringList> members{};
    std::optional<QList<qint64>> days{};
};

// One class role or one club.
struct Assignment {
    QString id{};
    QString name{};
    qint64 count = 1;      // places; kept as stored, the edits clamp it
    QString detail{};      // what the role does or what the club is
    QStringList members{}; // student names in the order they joined
    QList<qint64> days{};  // weekdays (0 = Sunday) it works on; empty: every school day

    static Assignment fromJson(const Json& j);
    [[nodiscard]] Json toJson() const;
    // The id never changes through a copy.
    [[nodiscard]] Assignment copyWith(const AssignmentPatch& patch) const;
    friend bool operator==(const Assignment&, const Assignment&) = default;
};

// One role of a recorded term. It keeps the role's name, so the term stays readable after the
// role is renamed or removed.
struct RoleTermEntry {
    QString name{};
    QStringList members{};

    static RoleTermEntry fromJson(const Json& j);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const RoleTermEntry&, const RoleTermEntry&) = default;
};

// Who held which role from a given day on.
struct RoleTerm {
    QString id{};
    QString ymd{}; // the day the term was recorded
    qint64 at = 0; // ms since the epoch when it was recorded
    QList<RoleTermEntry> entries{};

    static RoleTerm fromJson(const Json& j);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const RoleTerm&, const RoleTerm&) = default;
};

} // namespace veltro
