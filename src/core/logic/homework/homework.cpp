#include "core/logic/homework/homework.h"

#include "core/logic/homework/homework_absence.h"
#include "core/logic/calendar/time.h"
#include "core/model/result.h"

#include <QDateTime>
#include <QSet>
#include <QTime>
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
    }
    return days;
}

// The answers about one item, kept for the next question about the same item: the board asks about every
// item of a long-kept class several times after each change of the document, and an item rarely changes.
// They hold only while the item and the attendance asked with it are equal to those they were worked out
// from, and the roster and join days are the same (the roster kept alongside, as above).
struct ItemAnswers {
    Homework homework;
    QList<AttendanceEntry> attendance;
    std::optional<QStringList> required;
    std::optional<bool> complete;
    std::optional<QStringList> owing;
};

ItemAnswers& answersFor(const Homework& homework, const QStringList& students, const JoinDays& joined,
                        const QList<AttendanceEntry>& attendance) {
    thread_local QStringList roster;
    thread_local JoinDays joinedAt;
    thread_local QHash<QString, ItemAnswers> kept;
    if (roster.constData() != students.constData() || roster.size() != students.size() || !(joinedAt == joined)) {
        roster = students;
        joinedAt = joined;
        kept.clear();
    }
    ItemAnswers& answers = kept[homework.id];
    if (!(answers.homework == homework) || !(answers.attendance == attendance))
        answers = ItemAnswers{homework, attendance, {}, {}, {}};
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
    for (qsizetype i = 0; i < roster.names.size(); ++i) {
        const QString& name = roster.names.at(i);
        if (!name.isEmpty() && !homework.excluded.contains(name) && inClassSince(roster.joinDays.at(i), day))
            out.append(name);
    }
    return out;
}

namespace {

QStringList workOutRequired(const Homework& homework, const QStringList& students, const JoinDays& joined,
                            const QList<AttendanceEntry>& attendance) {
    QStringList targets = targetStudents(homework, students, joined);
    const QStringList absent = absentStudents(homework, attendance);
    if (absent.isEmpty())
        return targets;
    const QSet<QString> away(absent.cbegin(), absent.cend());
    targets.removeIf([&](const QString& name) { return away.contains(name); });
    return targets;
}

bool workOutComplete(const Homework& homework, const QStringList& required) {
    if (required.isEmpty())
        return false;
    const QSet<QString> completed(homework.completedBy.cbegin(), homework.completedBy.cend());
    return std::all_of(required.cbegin(), required.cend(), [&](const QString& n) { return completed.contains(n); });
}

} // namespace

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

// Works out the required students too, into `required` when they are not known yet: they come out of the
// same look at the targets, and the board asks for them next about the same items.
QStringList workOutOwing(const Homework& homework, const QStringList& students, const JoinDays& joined,
                         const QList<AttendanceEntry>& attendance, std::optional<QStringList>& required) {
    // Only late or absent students can owe anything: most items have neither, so they cost one look.
    const QStringList absent = absentStudents(homework, attendance);
    if (homework.lateBy.isEmpty() && absent.isEmpty())
        return {};
    // One pass over the roster's lines: the board asks this of every past item on every tick. Each name the
    // item lists marks the lines it stands on, so a line's standing is a few bits instead of looking its name
    // up in every list.
    enum : quint8 { kExcluded = 1, kAbsent = 2, kLate = 4, kDone = 8 };
    const RosterDays& roster = rosterDaysOf(students, joined);
    thread_local std::vector<quint8> marks;
    marks.assign(size_t(roster.names.size()), 0);
    const auto mark = [&](const QStringList& names, quint8 bit) {
        for (const QString& name : names) {
            const auto lines = roster.linesOf.constFind(name);
            if (lines != roster.linesOf.cend()) {
                for (qsizetype line : *lines)
                    marks[size_t(line)] |= bit;
            }
        }
    };
    mark(homework.excluded, kExcluded);
    mark(absent, kAbsent);
    mark(homework.lateBy, kLate);
    mark(homework.completedBy, kDone);
    const QString day = homeworkYmd(homework).value_or(QString());
    const auto isTarget = [&](qsizetype line) {
        return !roster.names.at(line).isEmpty() && !(marks[size_t(line)] & kExcluded) &&
               inClassSince(roster.joinDays.at(line), day);
    };

    const bool keepRequired = !required.has_value();
    QStringList present;
    bool anyRequired = false;
    bool allRequiredDone = true;
    for (qsizetype line = 0; line < roster.names.size(); ++line) {
        if (!isTarget(line) || (marks[size_t(line)] & kAbsent))
            continue;
        anyRequired = true;
        allRequiredDone = allRequiredDone && (marks[size_t(line)] & kDone);
        if (keepRequired)
            present.append(roster.names.at(line));
    }
    if (keepRequired)
        required = std::move(present);
    const bool complete = homework.done || (!students.isEmpty() && anyRequired && allRequiredDone);
    const bool settled = !homework.lateBy.isEmpty() || complete;
    const bool absentOwe = !homework.done && homework.due && settled;
    QStringList out;
    for (qsizetype line = 0; line < roster.names.size(); ++line) {
        const quint8 m = marks[size_t(line)];
        if (!isTarget(line) || (m & kDone))
            continue;
        const bool owes = absentOwe ? (m & (kLate | kAbsent)) != 0 : (m & kLate) && !(m & kAbsent);
        if (owes)
            out.append(roster.names.at(line));
    }
    return out;
}

// The kept answer, worked out first when there is none yet.
template <typename T, typename Work>
const T& keptOr(std::optional<T>& kept, Work work) {
    if (!kept)
        kept = work();
    return *kept;
}

} // namespace

QStringList requiredStudents(const Homework& homework, const QStringList& students, const JoinDays& joined,
                             const QList<AttendanceEntry>& attendance) {
    return keptOr(answersFor(homework, students, joined, attendance).required,
                  [&] { return workOutRequired(homework, students, joined, attendance); });
}

bool isComplete(const Homework& homework, const QStringList& students, const JoinDays& joined,
                const QList<AttendanceEntry>& attendance) {
    if (homework.done)
        return true;
    if (students.isEmpty())
        return false;
    // The required students are kept under the same item: asking for them adds no entry.
    return keptOr(answersFor(homework, students, joined, attendance).complete, [&] {
        return workOutComplete(homework, requiredStudents(homework, students, joined, attendance));
    });
}

QStringList owingStudents(const Homework& homework, const QStringList& students, const JoinDays& joined,
                          const QList<AttendanceEntry>& attendance) {
    ItemAnswers& answers = answersFor(homework, students, joined, attendance);
    return keptOr(answers.owing, [&] { return workOutOwing(homework, students, joined, attendance, answers.required); });
}

std::optional<HomeworkOutcome> homeworkOutcome(const Homework& homework, const QStringList& students,
                                               const JoinDays& joined, const QList<AttendanceEntry>& attendance) {
    if (!isComplete(homework, students, joined, attendance))
        return std::nullopt;
    if (!homework.lateBy.isEmpty()) {
        const QStringList required = requiredStudents(homework, students, joined, attendance);
        for (const QString& name : homework.lateBy) {
            if (required.contains(name))
                return HomeworkOutcome::fail;
        }
    }
    if (!homework.due || !homework.completedAt)
        return HomeworkOutcome::success;
    return localYmdOfMs(*homework.completedAt) <= *homework.due ? HomeworkOutcome::success : HomeworkOutcome::fail;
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
