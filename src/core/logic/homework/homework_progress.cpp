/*
 * Binds the homework completion, owing and required-student rules to one configuration's roster,
 * join days and attendance, giving three callables that each take only a homework item.
 */
#include "core/logic/homework/homework_progress.h"

#include "core/logic/homework/attendance_by_day.h"
#include "core/logic/homework/homework.h"

#include <memory>

namespace veltro {

HomeworkProgress homeworkProgressOf(const AppConfig& config) {
    // The lists are implicitly shared, so the bound copies cost nothing.
    const QStringList students = config.students;
    // The closures capture these copies and the attendance handle by value, so they see the
    // roster, join days and attendance as they were at this call, not later edits of config.
    const JoinDays joined = config.studentJoined;
    const auto attendance = AttendanceByDay::kept(config.attendance);
    return HomeworkProgress{
        .isComplete = [=](const Homework& h) { return isComplete(h, students, joined, *attendance); },
        .owingStudents = [=](const Homework& h) { return owingStudents(h, students, joined, *attendance); },
        .requiredStudents = [=](const Homework& h) { return requiredStudents(h, students, joined, *attendance); },
    };
}

} // namespace veltro
