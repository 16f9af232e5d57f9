#pragma once

#include "core/model/roles.h"
#include "core/store/clock.h"

#include <QList>
#include <QString>
#include <optional>

namespace veltro {

class ConfigStore;

// Which of the two lists of Assignment an edit works on.
enum class AssignKind { roles, clubs };

[[nodiscard]] QString assignKindText(AssignKind kind); // "AssignKind.roles", "AssignKind.clubs"

// The fields updateAssignment replaces; what is not given stays.
struct AssignmentUpdate {
    std::optional<qint64> count{}; // clamped to 1 to 40
    std::optional<QList<qint64>> days{};
    std::optional<QString> detail{};
    std::optional<QString> name{};
};

// The edits of the roles and clubs tools. Role checks and terms exist for roles only.
namespace RolesActions {

[[nodiscard]] QList<Assignment> assignments(const ConfigStore& store, AssignKind kind);
void setAssignments(ConfigStore& store, AssignKind kind, const QList<Assignment>& list);
// Appends a new entry (name and detail trimmed, places clamped to 1 to 40); ignored for a blank name.
void addAssignment(ConfigStore& store, AssignKind kind, const QString& name, qint64 count, const QString& detail,
                   const Clock& clock);
void updateAssignment(ConfigStore& store, AssignKind kind, const QString& id, const AssignmentUpdate& update);
void removeAssignment(ConfigStore& store, AssignKind kind, const QString& id);
// Puts the student into the entry, taking him or her out of every other entry of the kind, or takes
// the student out of the entry when already in it.
void toggleAssignmentMember(ConfigStore& store, AssignKind kind, const QString& id, const QString& student);

// Records who holds which role now; nothing when no role has members.
void confirmRoleTerm(ConfigStore& store, const QString& ymd, const Clock& clock);
void removeRoleTerm(ConfigStore& store, const QString& id);

// Marks the role done on the day, or takes the mark back; a coupon a student spent to be excused
// from the role that day is then refunded.
void toggleRoleCheck(ConfigStore& store, const QString& ymd, const QString& roleId, const Clock& clock);

} // namespace RolesActions
} // namespace veltro
