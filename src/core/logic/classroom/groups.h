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

// How a group card fits its names: the font size, names per line, line height, and whether the list scrolls.
struct GroupNameFit {
    qreal font = 0;
    qint64 perLine = 1;
    qreal lineHeight = 0;
    bool scrolls = false;
    friend bool operator==(const GroupNameFit&, const GroupNameFit&) = default;
};

// The layout that gives the largest names for `count` names (the largest group) of at most `longest`
// characters in a `width` × `height` area, with line heights between minLine and maxLine. One, two or three
// names a line are tried; a layout must win by more than a tenth to beat a narrower one. When no choice keeps
// lines at least minLine high, two names a line at minLine scroll.
[[nodiscard]] GroupNameFit groupNameFit(qint64 count, qint64 longest, qreal height, qreal maxLine, qreal minLine,
                                        qreal width);

// The number of characters a reader sees in the name: a Hangul syllable or an emoji counts one.
[[nodiscard]] qint64 perceivedLength(const QString& name);

// Which kept-apart rules this split breaks (both students in one group), in the rules' own order.
[[nodiscard]] QList<ApartRule> groupConflicts(const GroupSplit& split, const QList<ApartRule>& rules);

} // namespace veltro
