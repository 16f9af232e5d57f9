#include "core/logic/homework/homework_absence.h"

#include "core/logic/homework/attendance.h"
#include "core/logic/homework/homework.h"
#include "core/model/ordered_map.h"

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
    QList<AbsenceNote> out;
    for (const QString& name : absentStudents(homework, attendance)) {
        const AttendanceEntry* entry = away.find(name);
        out.append({name, entry ? fullLabel(*entry) : u"결석"_s});
    }
    return out;
}

QStringList absentStudents(const Homework& homework, const QList<AttendanceEntry>& attendance) {
    // Those away on the item's day in the order first named, then those marked absent by hand; a student
    // marked present for the item is neither. The board asks this of every item of a long-kept class.
    QStringList out;
    const auto add = [&](const QString& name) {
        if (!homework.presentBy.contains(name) && !out.contains(name))
            out.append(name);
    };
    if (const std::optional<QString> day = homeworkYmd(homework); day && !day->isEmpty()) {
        for (const AttendanceEntry& e : awayOn(attendance, *day))
            add(e.student);
    }
    for (const QString& name : homework.absentBy)
        add(name);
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
    if (!isAbsentFor(homework, attendance, name))
        return {};
    const OrderedMap<QString, AttendanceEntry> away = awayByStudent(homework, attendance);
    return away.contains(name) ? attendanceKind(away.value(name).kind).label : u"결석"_s;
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
