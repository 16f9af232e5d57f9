#pragma once

#include "core/logic/classroom/random_source.h"
#include "core/model/ordered_map.h"
#include "core/model/roles.h"

#include <QList>
#include <QString>
#include <QStringList>

// Class roles and clubs, both kept as lists of Assignment: the places they offer, who has which, filling
// free places automatically, past terms and how many times someone has had a role. Members are
// named exactly as on the roster.

namespace veltro {

// Day text → ids of the roles marked done that day, in the order they were marked.
using RoleChecks = OrderedMap<QString, QStringList>;

// Work days of a role in a span and how many of them it was marked done.
struct RoleProgress {
    qint64 done = 0;
    qint64 total = 0;
    friend bool operator==(const RoleProgress&, const RoleProgress&) = default;
};

// A role a student held in a recorded term.
struct PastRole {
    QString role{};
    QString ymd{};
    friend bool operator==(const PastRole&, const PastRole&) = default;
};

// The places of all entries together.
[[nodiscard]] qint64 totalSlots(const QList<Assignment>& list);
// The roster's names (roster order) that stand in no entry.
[[nodiscard]] QStringList unassignedStudents(const QStringList& lines, const QList<Assignment>& list);
// Member → the names of the entries that list the member, keys in order of first appearance.
[[nodiscard]] OrderedMap<QString, QStringList> assignmentMap(const QList<Assignment>& list);
[[nodiscard]] bool isFull(const Assignment& entry);
// The entries with every member who left the roster dropped.
[[nodiscard]] QList<Assignment> pruneMembers(const QList<Assignment>& list, const QStringList& lines);
// Drops leavers, then fills the empty places in list order with the free students in random order.
// Entries that are full (or over-full) keep their members; when the free students run out, later
// entries stay short.
[[nodiscard]] QList<Assignment> autoAssign(const QList<Assignment>& list, const QStringList& lines,
                                           RandomSource& random);

// Whether the roles that have members are those of the last recorded term (names and members
// compared exactly, in any order).
[[nodiscard]] bool sameAsLastTerm(const QList<Assignment>& roles, const QList<RoleTerm>& terms);
// Student → the roles held in recorded terms, newest term first.
[[nodiscard]] OrderedMap<QString, QList<PastRole>> pastRolesByStudent(const QList<RoleTerm>& terms);

// The given days (day texts, in order) on which the entry works.
[[nodiscard]] QStringList workdaysOf(const Assignment& entry, const QStringList& days);
[[nodiscard]] RoleProgress roleProgress(const Assignment& entry, const RoleChecks& checks, const QStringList& days);
// The sums over all entries; (0, 0) for none.
[[nodiscard]] RoleProgress classProgress(const QList<Assignment>& list, const RoleChecks& checks,
                                         const QStringList& days);

} // namespace veltro
