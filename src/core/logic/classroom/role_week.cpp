/*
 * Answers the role panel's questions for one day text: which roles apply on its weekday, which are
 * checked off, the school days of its week, and how done counts turn into a percentage or bar
 * fraction.
 */
#include "core/logic/classroom/role_week.h"

#include "core/logic/calendar/time.h"
#include "core/logic/school_day/holidays.h"

#include <cmath>

namespace veltro {

QList<Assignment> rolesOn(const QList<Assignment>& roles, const QString& day) {
    QList<Assignment> out;
    // A malformed day gives no roles at all, not even those without chosen weekdays.
    if (!isDayText(day))
        return out;
    const int weekday = weekdayOfYmd(day);
    for (const Assignment& role : roles) {
        if (role.days.isEmpty() || role.days.contains(weekday))
            out.append(role);
    }
    return out;
}

bool roleDoneOn(const RoleChecks& checks, const QString& day, const QString& roleId) {
    const QStringList* done = checks.find(day);
    return done != nullptr && done->contains(roleId);
}

QStringList roleWeekDays(const QList<SchoolEvent>& events, const QString& day) {
    if (!isDayText(day))
        return {};
    const QString monday = weekRangeOf(day).from;
    const Result<QStringList> days = schoolDaysBetween(events, monday, shiftYmd(monday, 4));
    // A failed lookup of school days yields an empty week rather than an error.
    return days ? days.value() : QStringList();
}

qint64 progressPercent(const RoleProgress& progress) {
    if (progress.total <= 0)
        return 100;
    // Worked case: 2 done of 3 gives 66.67, rounded to 67.
    return std::llround(100.0 * double(progress.done) / double(progress.total));
}

double progressFraction(const RoleProgress& progress) {
    return progress.total <= 0 ? 1.0 : double(progress.done) / double(progress.total);
}

} // namespace veltro
