#pragma once

#include "core/logic/classroom/assignments.h"
#include "core/model/board_data.h"

#include <QList>
#include <QString>
#include <QStringList>

// The week of the class roles as the role panel and the role drawer show it: which roles work today,
// the school days of this week and how far the class has come.

namespace veltro {

// The roles without chosen weekdays and those whose weekdays hold the day's, in list order. On a
// weekend only the roles without chosen weekdays.
[[nodiscard]] QList<Assignment> rolesOn(const QList<Assignment>& roles, const QString& day);
// Whether the role is marked done on the day.
[[nodiscard]] bool roleDoneOn(const RoleChecks& checks, const QString& day, const QString& roleId);
// The school days (no weekend, fixed day off or school holiday) from Monday to Friday of the day's week.
[[nodiscard]] QStringList roleWeekDays(const QList<SchoolEvent>& events, const QString& day);
// done / total as a whole percentage, rounded to the nearest; 100 when there was nothing to do.
[[nodiscard]] qint64 progressPercent(const RoleProgress& progress);
// done / total as a fraction for a bar; 1 when there was nothing to do.
[[nodiscard]] double progressFraction(const RoleProgress& progress);

} // namespace veltro
