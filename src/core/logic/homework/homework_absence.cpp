#include "core/logic/homework/homework_absence.h"

#include "core/logic/homework/attendance.h"
#include "core/logic/homework/homework.h"
#include "core/model/ordered_map.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// The away entry of each student on the item's day; a later entry of a student replaces an earlier one.
OrderedMap<QString, AttendanceEntry> awayByStudent(const Homework& homework, const QList<AttendanceEntry>& attendance) {
    OrderedMap<QString, AttendanceEntry> out;
    const std::optional<QString> day = homeworkYmd(homework);
    if (!day || day->isEmpty())
        return out;
    for (const AttendanceEntry& e : awayOn(attendance, *day))
        out.insert(e.student, e);
    return out;
}

} // namespace

QList<AbsenceNote> absenceNotes(const Homework& homework, const QList<AttendanceEntry>& attendance) {
    const OrderedMap<QString, AttendanceEntry> away = awayByStudent(homework, attendance);
    const QSet<QString> overrides(homework.presentBy.cbegin(), homework.presentBy.cend());
    QList<AbsenceNote> out;
    for (const auto& [student, entry] : away) {
        if (!overrides.contains(student))
            out.append({student, fullLabel(entry)});
    }
    for (const QString& name : homework.absentBy) {
        if (!overrides.contains(name) && !away.contains(name))
            out.append({name, u"결석"_s});
    }
    return out;
}

QStringList absentStudents(const Homework& homework, const QList<AttendanceEntry>& attendance) {
    QStringList out;
    for (const AbsenceNote& note : absenceNotes(homework, attendance)) {
        if (!out.contains(note.student))
            out.append(note.student);
    }
    return out;
}

bool isAbsentFor(const Homework& homework, const QList<AttendanceEntry>& attendance, const QString& name) {
    return absentStudents(homework, attendance).contains(name);
}

QString absenceLabelOf(const Homework& homework, const QList<AttendanceEntry>& attendance, const QString& name) {
    for (const AbsenceNote& note : absenceNotes(homework, attendance)) {
        if (note.student == name)
            return note.label;
    }
    return {};
}

QString absenceKindLabelOf(const Homework& homework, const QList<AttendanceEntry>& attendance, const QString& name) {
    if (homework.presentBy.contains(name))
        return {};
    const OrderedMap<QString, AttendanceEntry> away = awayByStudent(homework, attendance);
    if (const AttendanceEntry* entry = away.find(name))
        return attendanceKind(entry->kind).label;
    return homework.absentBy.contains(name) ? u"결석"_s : QString();
}

ToggledAbsence toggledAbsence(const Homework& homework, const QList<AttendanceEntry>& attendance, const QString& name) {
    const bool fromAttendance = awayByStudent(homework, attendance).contains(name);
    const bool absent = isAbsentFor(homework, attendance, name);
    ToggledAbsence out{homework.absentBy, homework.presentBy};
    out.absentBy.removeOne(name);
    out.presentBy.removeOne(name);
    if (absent) {
        if (fromAttendance)
            out.presentBy.append(name);
    } else if (!fromAttendance) {
        out.absentBy.append(name);
    }
    return out;
}

} // namespace veltro
