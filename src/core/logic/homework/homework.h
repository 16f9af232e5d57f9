#pragma once

#include "core/logic/classroom/roster.h"
#include "core/model/attendance_entry.h"
#include "core/model/homework.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// What the board shows and counts for a homework item: which students it targets and which must
// still do it, whether it is complete and since when, how it ended, who owes make-up work and the
// mark of one student. Arguments: `students` are the raw roster lines, `joined` the join days, and
// `attendance` the class attendance entries. Rosters hold a few dozen names.

namespace veltro {

enum class HomeworkOutcome { success, fail };

[[nodiscard]] QString homeworkOutcomeText(HomeworkOutcome outcome); // "success", "fail"

// The day the item belongs to: its due day, else the day it was made, else none.
[[nodiscard]] std::optional<QString> homeworkYmd(const Homework& homework);

// Roster students the item is for: not excluded, and already in the class on the item's day.
[[nodiscard]] QStringList targetStudents(const Homework& homework, const QStringList& students, const JoinDays& joined);
// The targets less the students absent for the item.
[[nodiscard]] QStringList requiredStudents(const Homework& homework, const QStringList& students,
                                           const JoinDays& joined, const QList<AttendanceEntry>& attendance);
// Finished by hand, or every required student (at least one) has completed it.
[[nodiscard]] bool isComplete(const Homework& homework, const QStringList& students, const JoinDays& joined,
                              const QList<AttendanceEntry>& attendance);
// The deadline was marked (someone is late), or it is complete.
[[nodiscard]] bool isSettled(const Homework& homework, const QStringList& students, const JoinDays& joined,
                             const QList<AttendanceEntry>& attendance);
// Required students marked late who have not completed it yet.
[[nodiscard]] QStringList makeupStudents(const Homework& homework, const QStringList& students, const JoinDays& joined,
                                         const QList<AttendanceEntry>& attendance);
// Who still owes the item: the make-up students, and for a settled dated item also absent targets.
[[nodiscard]] QStringList owingStudents(const Homework& homework, const QStringList& students, const JoinDays& joined,
                                        const QList<AttendanceEntry>& attendance);
// The same answers with the class's attendance given as its index by day: the entries of the item's day are
// looked up there. The board asks about every item of a long-kept class after each change.
class AttendanceByDay;
[[nodiscard]] QStringList requiredStudents(const Homework& homework, const QStringList& students,
                                           const JoinDays& joined, const AttendanceByDay& attendance);
[[nodiscard]] bool isComplete(const Homework& homework, const QStringList& students, const JoinDays& joined,
                              const AttendanceByDay& attendance);
[[nodiscard]] bool isSettled(const Homework& homework, const QStringList& students, const JoinDays& joined,
                             const AttendanceByDay& attendance);
[[nodiscard]] QStringList owingStudents(const Homework& homework, const QStringList& students, const JoinDays& joined,
                                        const AttendanceByDay& attendance);
// Not settled, or someone still owes it: the homework the board lists as still to be dealt with.
[[nodiscard]] bool isPending(const Homework& homework, const QStringList& students, const JoinDays& joined,
                             const AttendanceByDay& attendance);
// The answers above are kept on each thread for the next asking about the same item. Work done ahead on
// another thread can hand its answers over: taken there (leaving that thread none) and adopted here, in
// place of this thread's own. They still hold only for the items, attendance and roster they were worked
// out from.
struct KeptAnswers;
[[nodiscard]] std::shared_ptr<KeptAnswers> takeKeptAnswers();
void adoptKeptAnswers(std::shared_ptr<KeptAnswers> answers);

// How a complete item ended; none while it is not complete.
[[nodiscard]] std::optional<HomeworkOutcome> homeworkOutcome(const Homework& homework, const QStringList& students,
                                                             const JoinDays& joined,
                                                             const QList<AttendanceEntry>& attendance);
[[nodiscard]] std::optional<HomeworkOutcome> homeworkOutcome(const Homework& homework, const QStringList& students,
                                                             const JoinDays& joined, const AttendanceByDay& attendance);

// The item with completedAt in step with isComplete: stamped with nowMs on completion (the first
// completion time stays), cleared when it is no longer complete. The same record when nothing changes.
[[nodiscard]] Homework withCompletion(const Homework& homework, const QStringList& students, const JoinDays& joined,
                                      const QList<AttendanceEntry>& attendance, qint64 nowMs);
// The items that have become complete stamped with nowMs; every other item, and every existing
// stamp, unchanged; the same list when nothing changes. For edits that change who all items are for
// (the roster, join days): such an edit is often undone at once (a rename taken back, a roster
// cleared and pasted again), and clearing stamps here would make on-time items late for good.
[[nodiscard]] QList<Homework> withCompletionOfAll(const QList<Homework>& homework, const QStringList& students,
                                                  const JoinDays& joined, const QList<AttendanceEntry>& attendance,
                                                  qint64 nowMs);
// `after` with doneAt in step with its completedBy: newly completed students get nowMs, students who
// stay keep their time, students taken out lose it. `after` itself when nothing changes.
[[nodiscard]] Homework withDoneTimes(const Homework& before, const Homework& after, qint64 nowMs);
// When an absence change completed the item, completion counts from 23:59 of the due day at the latest.
[[nodiscard]] Homework backdateAbsenceCompletion(const Homework& before, const Homework& after);

// "3/10(월)까지" for the make-up day; none without one.
[[nodiscard]] std::optional<QString> makeupDueLabel(const Homework& homework);

// The mark of one target student.
[[nodiscard]] HomeworkMark homeworkMarkOf(const Homework& homework, const QList<AttendanceEntry>& attendance,
                                          const QString& name);
// The same, with the item's absent students (absentStudents) worked out once for many students.
[[nodiscard]] HomeworkMark homeworkMarkAmong(const Homework& homework, const QStringList& absent, const QString& name);

} // namespace veltro
