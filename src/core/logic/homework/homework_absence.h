#pragma once

#include "core/model/attendance_entry.h"
#include "core/model/homework.h"

#include <QList>
#include <QString>
#include <QStringList>

// Who counts as absent for one homework: students away in the class attendance on the item's day,
// and students the teacher marked absent on the item itself, less the per-item overrides to present.

namespace veltro {

// One absent student of one homework and the label shown for the absence.
struct AbsenceNote {
    QString student;
    QString label;

    friend bool operator==(const AbsenceNote&, const AbsenceNote&) = default;
};

// The item's new absentBy and presentBy after flipping one student's absence.
struct ToggledAbsence {
    QStringList absentBy;
    QStringList presentBy;

    friend bool operator==(const ToggledAbsence&, const ToggledAbsence&) = default;
};

// Attendance absences first (in attendance order, with the entry's label), then hand-marked ones ("결석").
[[nodiscard]] QList<AbsenceNote> absenceNotes(const Homework& homework, const QList<AttendanceEntry>& attendance);
// The students of absenceNotes, each once, in order.
[[nodiscard]] QStringList absentStudents(const Homework& homework, const QList<AttendanceEntry>& attendance);
[[nodiscard]] bool isAbsentFor(const Homework& homework, const QList<AttendanceEntry>& attendance, const QString& name);
// The label of the student's absence; "" when the student is not absent.
[[nodiscard]] QString absenceLabelOf(const Homework& homework, const QList<AttendanceEntry>& attendance,
                                     const QString& name);
// Only the kind of the student's absence ("결석", "조퇴" …), never its reason: for screens shown in front
// of the class. Empty when the student is not absent for the item.
[[nodiscard]] QString absenceKindLabelOf(const Homework& homework, const QList<AttendanceEntry>& attendance,
                                         const QString& name);
[[nodiscard]] ToggledAbsence toggledAbsence(const Homework& homework, const QList<AttendanceEntry>& attendance,
                                            const QString& name);

} // namespace veltro
