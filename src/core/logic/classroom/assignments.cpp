/*
 * Works over the class's role and club lists: who is on them, who is still free, filling the open
 * places, comparing them with recorded terms, and counting work days marked done. Membership is
 * matched by exact name against namesOf of the roster lines. membersOf gathers every member into
 * one set, which unassignedStudents and, through it, autoAssign use. autoAssign first prunes
 * leavers, then shuffles the free students with the given RandomSource and hands them out in list
 * order. Every function takes its inputs by const reference and returns new values.
 */
#include "core/logic/classroom/assignments.h"

#include "core/logic/classroom/roster.h"
#include "core/logic/calendar/time.h"

#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

QSet<QString> membersOf(const QList<Assignment>& list) {
    // A set, so a student on several entries is counted once.
    QSet<QString> members;
    for (const Assignment& entry : list)
        for (const QString& name : entry.members)
            members.insert(name);
    return members;
}

// "name:member,member" with the members sorted, the form in which a role is compared with a term.
QString roleKey(const QString& name, QStringList members) {
    // Sorting the copy makes the same people in another order give the same key: roleKey("sweep",
    // {"b","a"}) gives "sweep:a,b".
    members.sort();
    return name + u':' + members.join(u',');
}

} // namespace

qint64 totalSlots(const QList<Assignment>& list) {
    qint64 total = 0;
    for (const Assignment& entry : list)
        total += entry.count;
    return total;
}

QStringList unassignedStudents(const QStringList& lines, const QList<Assignment>& list) {
    const QSet<QString> taken = membersOf(list);
    QStringList free;
    for (const QString& name : namesOf(lines))
        if (!taken.contains(name))
            free.append(name);
    return free;
}

OrderedMap<QString, QStringList> assignmentMap(const QList<Assignment>& list) {
    OrderedMap<QString, QStringList> map;
    for (const Assignment& entry : list) {
        QStringList members = entry.members;
        // A name listed twice in one entry adds that entry once. A member on two entries gets both
        // names, in list order.
        members.removeDuplicates();
        for (const QString& member : members)
            map.insert(member, map.value(member) << entry.name);
    }
    return map;
}

bool isFull(const Assignment& entry) {
    // Uses >= so an over-full entry, and any entry with count 0, counts as full.
    return entry.members.size() >= entry.count;
}

QList<Assignment> pruneMembers(const QList<Assignment>& list, const QStringList& lines) {
    const QStringList names = namesOf(lines);
    const QSet<QString> roster(names.cbegin(), names.cend());
    QList<Assignment> out;
    out.reserve(list.size());
    for (const Assignment& entry : list) {
        QStringList kept;
        for (const QString& member : entry.members)
            if (roster.contains(member))
                kept.append(member);
        out.append(entry.copyWith({.members = kept}));
    }
    return out;
}

QList<Assignment> autoAssign(const QList<Assignment>& list, const QStringList& lines, RandomSource& random) {
    const QList<Assignment> pruned = pruneMembers(list, lines);
    const QStringList free = shuffled(unassignedStudents(lines, pruned), random);
    qsizetype cursor = 0;
    QList<Assignment> out;
    out.reserve(pruned.size());
    for (const Assignment& entry : pruned) {
        // The open places are floored at 0 so an over-full entry takes nobody. The taken students
        // are capped by the free ones left. Example: 3 free students and two entries with 2 open
        // places each: the first gets 2, the second gets 1, and the cursor ends at 3.
        const qsizetype open = std::max<qint64>(0, entry.count - entry.members.size());
        const qsizetype taken = std::min(open, free.size() - cursor);
        out.append(entry.copyWith({.members = entry.members + free.mid(cursor, taken)}));
        cursor += taken;
    }
    return out;
}

bool sameAsLastTerm(const QList<Assignment>& roles, const QList<RoleTerm>& terms) {
    if (terms.isEmpty())
        return false;
    QStringList current;
    for (const Assignment& role : roles)
        if (!role.members.isEmpty())
            current.append(roleKey(role.name, role.members));
    QStringList recorded;
    for (const RoleTermEntry& entry : terms.last().entries)
        recorded.append(roleKey(entry.name, entry.members));
    // Both sides are sorted so that role order does not matter. Duplicate keys are kept, so their
    // counts must match too.
    current.sort();
    recorded.sort();
    return current == recorded;
}

OrderedMap<QString, QList<PastRole>> pastRolesByStudent(const QList<RoleTerm>& terms) {
    QList<RoleTerm> newestFirst = terms;
    // Day texts compare newest-first as plain text. stable_sort keeps terms of the same day in
    // their given order.
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [](const RoleTerm& a, const RoleTerm& b) { return a.ymd > b.ymd; });
    OrderedMap<QString, QList<PastRole>> byStudent;
    for (const RoleTerm& term : newestFirst)
        for (const RoleTermEntry& entry : term.entries)
            for (const QString& member : entry.members)
                byStudent.insert(member, byStudent.value(member) << PastRole{entry.name, term.ymd});
    return byStudent;
}

QStringList workdaysOf(const Assignment& entry, const QStringList& days) {
    QStringList out;
    for (const QString& day : days)
        if (isDayText(day) && (entry.days.isEmpty() || entry.days.contains(weekdayOfYmd(day))))
            out.append(day);
    return out;
}

RoleProgress roleProgress(const Assignment& entry, const RoleChecks& checks, const QStringList& days) {
    const QStringList work = workdaysOf(entry, days);
    // Only work days count. A check recorded on a day the role does not work adds nothing to done.
    const auto done = std::count_if(work.cbegin(), work.cend(), [&](const QString& day) {
        const QStringList* marked = checks.find(day);
        return marked && marked->contains(entry.id);
    });
    return RoleProgress{.done = done, .total = work.size()};
}

RoleProgress classProgress(const QList<Assignment>& list, const RoleChecks& checks, const QStringList& days) {
    // Starts at (0, 0), which is what an empty list returns.
    RoleProgress sum;
    for (const Assignment& entry : list) {
        const RoleProgress one = roleProgress(entry, checks, days);
        sum.done += one.done;
        sum.total += one.total;
    }
    return sum;
}

} // namespace veltro
