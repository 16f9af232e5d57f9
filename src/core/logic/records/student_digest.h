#pragma once

#include "core/logic/classroom/roster.h"
#include "core/model/attendance_entry.h"
#include "core/model/behaviour_records.h"
#include "core/model/homework.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Small summaries for the homework and records screens: one homework's students grouped by mark,
// one student's homework record with counts and the share handed in, newest-first sorting, passes
// used and positive notes. Maps by mark always carry all six marks, in HomeworkMark's order.

namespace veltro {

using MarkNames = QMap<HomeworkMark, QStringList>;
using MarkCounts = QMap<HomeworkMark, qint64>;

// One homework in a student's log.
struct HomeworkLog {
    Homework homework{};
    HomeworkMark mark = HomeworkMark::waiting;
    QString absenceLabel{}; // why the student was absent; empty unless the mark is absent

    // The homework's day, or "" when it has none.
    [[nodiscard]] QString ymd() const;
    friend bool operator==(const HomeworkLog&, const HomeworkLog&) = default;
};

// Homework handed in (pass, made up, done) out of those that counted (those and missing).
struct SubmitRate {
    qint64 handedIn = 0;
    qint64 counted = 0;
    friend bool operator==(const SubmitRate&, const SubmitRate&) = default;
};

// The target students of the homework by their mark, in roster order.
[[nodiscard]] MarkNames markedStudents(const Homework& homework, const QList<AttendanceEntry>& attendance,
                                       const QStringList& lines, const JoinDays& joined);
// The homework that targets the student, newest first, with the student's mark.
[[nodiscard]] QList<HomeworkLog> homeworkLogOf(const QList<Homework>& homework,
                                               const QList<AttendanceEntry>& attendance, const QStringList& lines,
                                               const JoinDays& joined, const QString& name);
[[nodiscard]] MarkCounts tallyMarks(const QList<HomeworkLog>& log);
[[nodiscard]] SubmitRate submitRate(const QList<HomeworkLog>& log);
// Dated homework first, the later day first; then by creation time, newest first.
[[nodiscard]] QList<Homework> recentHomework(const QList<Homework>& homework);
// The student's pass entries, newest first.
[[nodiscard]] QList<PassTxn> passLogOf(const QList<PassTxn>& passes, const QString& name);
// The notes about or with the student of a "good" kind (praise, help), newest written first.
[[nodiscard]] QList<StudentNote> praiseNotesOf(const QList<StudentNote>& notes, const QString& name);

} // namespace veltro
