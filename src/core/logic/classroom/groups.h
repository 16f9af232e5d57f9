#pragma once

#include "core/logic/classroom/random_source.h"
#include "core/logic/classroom/roster.h"
#include "core/model/classroom.h"

#include <QList>

// Splitting the students who are present into small groups at random, optionally by gender, while
// keeping apart the students named in the apart rules (only sharing a group counts here).

namespace veltro {

using StudentGroup = QList<Student>;
using GroupSplit = QList<StudentGroup>;

// mixed: genders spread evenly over all groups; same: groups of one gender; random: no regard.
enum class GroupMode { mixed, same, random };

// The number of groups for a wished group size: ceil(students ÷ size) within 1..students.
[[nodiscard]] qint64 groupCountForSize(qint64 students, qint64 size);

// The students dealt into n groups (clamped to 1..students), then separated by the apart rules.
[[nodiscard]] GroupSplit makeGroups(const QList<Student>& students, qint64 n, GroupMode mode, RandomSource& random,
                                    const QList<ApartRule>& rules = {});

// The rules, in list order, for which some group holds a student named a and one named b.
[[nodiscard]] QList<ApartRule> groupConflicts(const GroupSplit& split, const QList<ApartRule>& rules);

} // namespace veltro
