#include "core/logic/homework/homework.h"

#include "core/logic/homework/attendance.h"
#include "core/logic/homework/attendance_by_day.h"
#include "core/logic/homework/homework_absence.h"
#include "core/logic/calendar/time.h"
#include "core/model/result.h"

#include <QDateTime>
#include <QHash>
#include <QTime>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// The last minute of a due day still counts as on time for completions that absences brought about.
constexpr int kDueDayEndHour = 23;
constexpr int kDueDayEndMinute = 59;

QString localYmdOfMs(qint64 ms) {
    return ymdOf(QDateTime::fromMSecsSinceEpoch(ms));
}

// The names of the roster's lines with the day each joined the class, worked out once for a roster and join
// days that the rules ask about for every item of a long-kept class. The roster is kept alongside: while
// this copy shares its data, a change to either list copies it first, so the same data means the same lines.
struct RosterDays {
    QStringList names;
    QStringList joinDays;                     // "" for a student with no join day
    QHash<QString, QList<qsizetype>> linesOf; // the lines each name stands on
    QList<bool> alone;                        // by line: no other line has its name
};

const RosterDays& rosterDaysOf(const QStringList& students, const JoinDays& joined) {
    thread_local QStringList roster;
    thread_local JoinDays joinedAt;
    thread_local RosterDays days;
    if (roster.constData() != students.constData() || roster.size() != students.size() || !(joinedAt == joined)) {
        roster = students;
        joinedAt = joined;
        days.names.clear();
        days.joinDays.clear();
        days.linesOf.clear();
        days.names.reserve(students.size());
        days.joinDays.reserve(students.size());
        for (const QString& line : students) {
            const QString name = studentName(line);
            days.linesOf[name].append(days.names.size());
            days.names.append(name);
            days.joinDays.append(joined.value(name));
        }
        days.alone.clear();
        days.alone.reserve(days.names.size());
        for (const QString& name : std::as_const(days.names))
            days.alone.append(days.linesOf.value(name).size() == 1);
    }
    return days;
}

// Whether the student on the roster's line is one the item targets on its day.
bool targetedOn(const RosterDays& roster, qsizetype line, bool excluded, const QString& day) {
    return !roster.names.at(line).isEmpty() && !excluded && inClassSince(roster.joinDays.at(line), day);
}

// The answers about one item, kept for the next question about the same item: the board asks about every
// item of a long-kept class several times after each change of the document, and an item rarely changes.
// They hold only while the item and the attendance asked with it are equal to those they were worked out
// from, and the roster and join days are the same (the roster kept alongside, as above).
struct ItemAnswers {
    Homework homework;
    QList<AttendanceEntry> attendance;
    bool known = false; // the three below are worked out
    QStringList required;
    bool complete = false;
    QStringList owing;
};

} // namespace

// A thread's answers by item id, with the roster and join days they hold for.
struct KeptAnswers {
    QStringList roster;
    JoinDays joinedAt;
    QHash<QString, ItemAnswers> byId;
};

namespace {

KeptAnswers& keptHere() {
    thread_local KeptAnswers kept;
    return kept;
}

// The attendance an item's answers are worked out from: the entries given, or those of the item's day in the
// class's index by day, which are compared where they lie instead of being copied out for every asking.
bool workedOutFrom(const ItemAnswers& answers, const Homework&, const QList<AttendanceEntry>& attendance) {
    return answers.attendance == attendance;
}
bool workedOutFrom(const ItemAnswers& answers, const Homework& homework, const AttendanceByDay& attendance) {
    return attendance.sameAsOf(homework, answers.attendance);
}
QList<AttendanceEntry> entriesFor(const Homework&, const QList<AttendanceEntry>& attendance) {
    return attendance;
}
QList<AttendanceEntry> entriesFor(const Homework& homework, const AttendanceByDay& attendance) {
    return attendance.of(homework);
}

template <class Attendance>
ItemAnswers& answersFor(const Homework& homework, const QStringList& students, const JoinDays& joined,
                        const Attendance& attendance) {
    KeptAnswers& kept = keptHere();
    if (kept.roster.constData() != students.constData() || kept.roster.size() != students.size() ||
        !(kept.joinedAt == joined)) {
        kept.roster = students;
        kept.joinedAt = joined;
        kept.byId.clear();
    }
    ItemAnswers& answers = kept.byId[homework.id];
    if (!(answers.homework == homework) || !workedOutFrom(answers, homework, attendance))
        answers = ItemAnswers{homework, entriesFor(homework, attendance)};
    return answers;
}

} // namespace

QString homeworkOutcomeText(HomeworkOutcome outcome) {
    return outcome == HomeworkOutcome::success ? u"success"_s : u"fail"_s;
}

std::optional<QString> homeworkYmd(const Homework& homework) {
    if (homework.due)
        return homework.due;
    if (homework.createdAt != 0)
        return localYmdOfMs(homework.createdAt);
    return std::nullopt;
}

QStringList targetStudents(const Homework& homework, const QStringList& students, const JoinDays& joined) {
    const QString day = homeworkYmd(homework).value_or(QString());
    const RosterDays& roster = rosterDaysOf(students, joined);
    QStringList out;
    out.reserve(roster.names.size());
    for (qsizetype line = 0; line < roster.names.size(); ++line) {
        const QString& name = roster.names.at(line);
        if (targetedOn(roster, line, homework.excluded.contains(name), day))
            out.append(name);
    }
    return out;
}

bool isSettled(const Homework& homework, const QStringList& students, const JoinDays& joined,
               const QList<AttendanceEntry>& attendance) {
    return !homework.lateBy.isEmpty() || isComplete(homework, students, joined, attendance);
}

QStringList makeupStudents(const Homework& homework, const QStringList& students, const JoinDays& joined,
                           const QList<AttendanceEntry>& attendance) {
    if (homework.lateBy.isEmpty())
        return {};
    QStringList out;
    for (const QString& name : requiredStudents(homework, students, joined, attendance)) {
        if (homework.lateBy.contains(name) && !homework.completedBy.contains(name))
            out.append(name);
    }
    return out;
}

namespace {

// Works out everything the rules say about the item's students in one pass over the roster's lines: the
// board asks all of it about every past item of a long-kept class, again after each change. Each name the
// item lists marks the lines it stands on, so a line's standing is a few bits instead of looking its name
// up in every list.
void workOut(const Homework& homework, const QStringList& students, const JoinDays& joined,
             const QList<AttendanceEntry>& attendance, ItemAnswers& answers) {
    enum : quint8 { kExcluded = 1, kAbsent = 2, kLate = 4, kDone = 8, kTarget = 16 };
    const RosterDays& roster = rosterDaysOf(students, joined);
    thread_local std::vector<quint8> marks;
    const qsizetype lineCount = roster.names.size();
    marks.assign(size_t(lineCount), 0);
    // Marks the lines the name stands on. The lists mostly name students in the roster's order, so the line
    // after the last one found (`next`) is tried first; a name that stands on that line alone needs no look-up.
    const auto markName = [&](const QString& name, quint8 bit, qsizetype& next) {
        if (next < lineCount && roster.alone.at(next) && roster.names.at(next) == name) {
            marks[size_t(next++)] |= bit;
            return;
        }
        const auto lines = roster.linesOf.constFind(name);
        if (lines != roster.linesOf.cend()) {
            for (qsizetype line : *lines)
                marks[size_t(line)] |= bit;
            next = lines->constLast() + 1;
        }
    };
    const auto mark = [&](const QStringList& names, quint8 bit) {
        qsizetype next = 0;
        for (const QString& name : names)
            markName(name, bit, next);
    };
    const QString day = homeworkYmd(homework).value_or(QString());

    // The absent, as `absentStudents` names them: away on the item's day by the attendance, or marked
    // absent for the item, unless marked present for it. Only who they are counts here, not their order.
    bool anyAbsent = false;
    qsizetype nextAbsent = 0;
    const auto markAbsent = [&](const QString& name) {
        if (homework.presentBy.contains(name))
            return;
        anyAbsent = true;
        markName(name, kAbsent, nextAbsent);
    };
    if (!day.isEmpty()) {
        for (const AttendanceEntry& e : attendance) {
            if (covers(e, day) && attendanceKind(e.kind).away)
                markAbsent(e.student);
        }
    }
    nextAbsent = 0;
    for (const QString& name : homework.absentBy)
        markAbsent(name);
    mark(homework.excluded, kExcluded);
    mark(homework.lateBy, kLate);
    mark(homework.completedBy, kDone);

    // The required: the targets who were there.
    QStringList required;
    required.reserve(lineCount);
    bool allRequiredDone = true;
    for (qsizetype line = 0; line < lineCount; ++line) {
        quint8& m = marks[size_t(line)];
        if (!targetedOn(roster, line, (m & kExcluded) != 0, day))
            continue;
        m |= kTarget;
        if (m & kAbsent)
            continue;
        allRequiredDone = allRequiredDone && (m & kDone);
        required.append(roster.names.at(line));
    }
    const bool complete = homework.done || (!students.isEmpty() && !required.isEmpty() && allRequiredDone);

    // Only late or absent students can owe anything.
    QStringList owing;
    if (!homework.lateBy.isEmpty() || anyAbsent) {
        const bool settled = !homework.lateBy.isEmpty() || complete;
        const bool absentOwe = !homework.done && homework.due && settled;
        for (qsizetype line = 0; line < lineCount; ++line) {
            const quint8 m = marks[size_t(line)];
            if (!(m & kTarget) || (m & kDone))
                continue;
            const bool owes = absentOwe ? (m & (kLate | kAbsent)) != 0 : (m & kLate) && !(m & kAbsent);
            if (owes)
                owing.append(roster.names.at(line));
        }
    }
    answers.known = true;
    answers.required = std::move(required);
    answers.complete = complete;
    answers.owing = std::move(owing);
}

// The answers about the item, worked out first when they are not kept yet.
template <class Attendance>
const ItemAnswers& answersOf(const Homework& homework, const QStringList& students, const JoinDays& joined,
                             const Attendance& attendance) {
    ItemAnswers& answers = answersFor(homework, students, joined, attendance);
    if (!answers.known)
        workOut(homework, students, joined, answers.attendance, answers);
    return answers;
}

template <class Attendance>
bool completeFor(const Homework& homework, const QStringList& students, const JoinDays& joined,
                 const Attendance& attendance) {
    if (homework.done)
        return true;
    if (students.isEmpty())
        return false;
    return answersOf(homework, students, joined, attendance).complete;
}

template <class Attendance>
std::optional<HomeworkOutcome> outcomeFor(const Homework& homework, const QStringList& students, const JoinDays& joined,
                                          const Attendance& attendance) {
    if (!completeFor(homework, students, joined, attendance))
        return std::nullopt;
    if (!homework.lateBy.isEmpty()) {
        const QStringList required = answersOf(homework, students, joined, attendance).required;
        for (const QString& name : homework.lateBy) {
            if (required.contains(name))
                return HomeworkOutcome::fail;
        }
    }
    if (!homework.due || !homework.completedAt)
        return HomeworkOutcome::success;
    return localYmdOfMs(*homework.completedAt) <= *homework.due ? HomeworkOutcome::success : HomeworkOutcome::fail;
}

} // namespace

std::shared_ptr<KeptAnswers> takeKeptAnswers() {
    return std::make_shared<KeptAnswers>(std::exchange(keptHere(), KeptAnswers{}));
}

void adoptKeptAnswers(std::shared_ptr<KeptAnswers> answers) {
    if (answers)
        keptHere() = std::move(*answers);
}

QStringList requiredStudents(const Homework& homework, const QStringList& students, const JoinDays& joined,
                             const QList<AttendanceEntry>& attendance) {
    return answersOf(homework, students, joined, attendance).required;
}

QStringList requiredStudents(const Homework& homework, const QStringList& students, const JoinDays& joined,
                             const AttendanceByDay& attendance) {
    return answersOf(homework, students, joined, attendance).required;
}

bool isComplete(const Homework& homework, const QStringList& students, const JoinDays& joined,
                const QList<AttendanceEntry>& attendance) {
    return completeFor(homework, students, joined, attendance);
}

bool isComplete(const Homework& homework, const QStringList& students, const JoinDays& joined,
                const AttendanceByDay& attendance) {
    return completeFor(homework, students, joined, attendance);
}

bool isSettled(const Homework& homework, const QStringList& students, const JoinDays& joined,
               const AttendanceByDay& attendance) {
    return !homework.lateBy.isEmpty() || completeFor(homework, students, joined, attendance);
}

QStringList owingStudents(const Homework& homework, const QStringList& students, const JoinDays& joined,
                          const QList<AttendanceEntry>& attendance) {
    return answersOf(homework, students, joined, attendance).owing;
}

QStringList owingStudents(const Homework& homework, const QStringList& students, const JoinDays& joined,
                          const AttendanceByDay& attendance) {
    return answersOf(homework, students, joined, attendance).owing;
}

bool isPending(const Homework& homework, const QStringList& students, const JoinDays& joined,
               const AttendanceByDay& attendance) {
    // One look at the kept answers for both questions.
    const ItemAnswers& answers = answersOf(homework, students, joined, attendance);
    const bool settled = !homework.lateBy.isEmpty() || answers.complete;
    return !settled || !answers.owing.isEmpty();
}

std::optional<HomeworkOutcome> homeworkOutcome(const Homework& homework, const QStringList& students,
                                               const JoinDays& joined, const QList<AttendanceEntry>& attendance) {
    return outcomeFor(homework, students, joined, attendance);
}

std::optional<HomeworkOutcome> homeworkOutcome(const Homework& homework, const QStringList& students,
                                               const JoinDays& joined, const AttendanceByDay& attendance) {
    return outcomeFor(homework, students, joined, attendance);
}

Homework withCompletion(const Homework& homework, const QStringList& students, const JoinDays& joined,
                        const QList<AttendanceEntry>& attendance, qint64 nowMs) {
    const bool complete = isComplete(homework, students, joined, attendance);
    if (complete && !homework.completedAt)
        return homework.copyWith({.completedAt = nowMs});
    if (!complete && homework.completedAt)
        return homework.copyWith({.clearCompletedAt = true});
    return homework;
}

QList<Homework> withCompletionOfAll(const QList<Homework>& homework, const QStringList& students,
                                    const JoinDays& joined, const QList<AttendanceEntry>& attendance, qint64 nowMs) {
    QList<Homework> out = homework;
    for (qsizetype i = 0; i < homework.size(); ++i) {
        const Homework& item = homework.at(i);
        if (!item.completedAt && isComplete(item, students, joined, attendance))
            out[i] = item.copyWith({.completedAt = nowMs});
    }
    return out;
}

Homework withDoneTimes(const Homework& before, const Homework& after, qint64 nowMs) {
    OrderedMap<QString, qint64> times;
    for (const auto& [name, at] : after.doneAt) {
        if (after.completedBy.contains(name))
            times.insert(name, at);
    }
    for (const QString& name : after.completedBy) {
        if (!before.completedBy.contains(name))
            times.insert(name, nowMs);
    }
    if (times == after.doneAt)
        return after;
    return after.copyWith({.doneAt = times});
}

Homework backdateAbsenceCompletion(const Homework& before, const Homework& after) {
    if (before.completedAt || !after.completedAt || !after.due)
        return after;
    QDate dueDay;
    try {
        dueDay = dateOfYmdDate(*after.due);
    } catch (const FormatError&) {
        return after; // a due day from an altered file: keep the real completion time
    }
    const qint64 dueEnd = QDateTime(dueDay, QTime(kDueDayEndHour, kDueDayEndMinute)).toMSecsSinceEpoch();
    if (dueEnd < *after.completedAt)
        return after.copyWith({.completedAt = dueEnd});
    return after;
}

std::optional<QString> makeupDueLabel(const Homework& homework) {
    if (!homework.makeupDue)
        return std::nullopt;
    try {
        return dateLabel(*homework.makeupDue) + u"까지"_s;
    } catch (const FormatError&) {
        return *homework.makeupDue + u"까지"_s;
    }
}

namespace {

// The mark, asking about the student's absence only when nothing recorded on the item decides it.
template <class AbsentFn>
HomeworkMark homeworkMarkWith(const Homework& homework, const QString& name, AbsentFn isAbsent) {
    if (homework.passUsedBy.contains(name))
        return HomeworkMark::pass;
    const bool late = homework.lateBy.contains(name);
    if (homework.completedBy.contains(name))
        return late ? HomeworkMark::madeUp : HomeworkMark::done;
    if (isAbsent())
        return HomeworkMark::absent;
    return late ? HomeworkMark::missing : HomeworkMark::waiting;
}

} // namespace

HomeworkMark homeworkMarkOf(const Homework& homework, const QList<AttendanceEntry>& attendance, const QString& name) {
    return homeworkMarkWith(homework, name, [&] { return isAbsentFor(homework, attendance, name); });
}

HomeworkMark homeworkMarkAmong(const Homework& homework, const QStringList& absent, const QString& name) {
    return homeworkMarkWith(homework, name, [&] { return absent.contains(name); });
}

} // namespace veltro
