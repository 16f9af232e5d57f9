#pragma once

#include "core/model/app_config.h"
#include "core/model/homework.h"

#include <QStringList>
#include <functional>

namespace veltro {

// What the board's summaries (the focus screen's deadlines, the companion's lines) need to know about
// the students of one homework item. The board binds these to the homework rules over the roster,
// the joining days and the attendance, so the summaries stay free of those rules.
struct HomeworkProgress {
    std::function<bool(const Homework&)> isComplete;
    std::function<QStringList(const Homework&)> owingStudents;
    std::function<QStringList(const Homework&)> requiredStudents;
};

// The homework rules over the document's roster, join days and attendance.
[[nodiscard]] HomeworkProgress homeworkProgressOf(const AppConfig& config);

} // namespace veltro
