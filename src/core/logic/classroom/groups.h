#pragma once

#include "core/logic/classroom/random_source.h"
#include "core/logic/classroom/roster.h"
#include "core/model/classroom.h"

#include <QList>

// Random groups of today's present students, by gender if the teacher asks, honouring the kept-apart
// pairs (for groups only being in the same group matters, not sitting close).

namespace veltro {

using StudentGroup = QList<Student>;
using GroupSplit = QList<StudentGroup>;

// mixed balances boys and girls across groups, same keeps each group single-gender, random ignores it.
enum class GroupMode { mixed, same, random };

// The number of groups for a wished group size: ceil(students ÷ size) within 1..students.
[[nodiscard]] qint64 groupCountForSize(qint64 students, qint64 size);

// The students dealt into n groups (clamped to 1..students), then separated by the apart rules.
[[nodiscard]] GroupSplit makeGroups(const QList<Student>& students, qint64 n, GroupMode mode, RandomSource& random,
                                    const QList<ApartRule>& rules = {});

// Which kept-apart rules this split breaks (both students in one group), in the rules' own order.
[[nodiscard]] QList<ApartRule> groupConflicts(const GroupSplit& split, const QList<ApartRule>& rules);

} // namespace veltro
