#pragma once

#include "core/model/attendance_entry.h"
#include "core/model/ordered_map.h"

#include <QList>
#include <QString>
#include <QStringList>

// Attendance: the kinds and reasons (label, short mark, colour), who is out on a given day, the month
// grid and what is coming up. Only weekends are skipped when counting school days here; public holidays
// are left out of it.

namespace veltro {

class AttendanceByDay;

// Colours are ARGB values, so the rules stay free of any drawing library.
using Argb = quint32;

struct AttendanceKindInfo {
    QString id;
    QString label;
    QString shortMark;
    Argb color = 0;
    bool away = false; // the student is absent for the day's homework and the presenter pool
};

struct AttendanceReasonInfo {
    QString id;
    QString label;
    QString shortMark;
    Argb color = 0;
    QString evidence; // which papers the school asks for
};

// One student's days of a month by kind; built for each view, never stored.
struct AttendanceCount {
    QString student;
    OrderedMap<QString, qint64> byKind; // the four kinds of the table first, other kinds appended
    qint64 awayDays = 0;

    friend bool operator==(const AttendanceCount&, const AttendanceCount&) = default;
};

// The kinds and reasons in the order the forms offer them.
[[nodiscard]] const QList<AttendanceKindInfo>& attendanceKinds();
[[nodiscard]] const QList<AttendanceReasonInfo>& attendanceReasons();

// The row of an id; an unknown id reads as the first row ("field", "sick").
[[nodiscard]] const AttendanceKindInfo& attendanceKind(const QString& id);
[[nodiscard]] const AttendanceReasonInfo& attendanceReason(const QString& id);

[[nodiscard]] bool needsReason(const QString& kindId);
[[nodiscard]] QString fullLabel(const AttendanceEntry& entry);
[[nodiscard]] inline bool covers(const AttendanceEntry& entry, const QString& ymd) {
    return entry.from <= ymd && ymd <= entry.to;
}

// The entries covering the day, by kind in table order, then by student.
[[nodiscard]] QList<AttendanceEntry> entriesOn(const QList<AttendanceEntry>& entries, const QString& ymd);
// The same from the list's index by day, for asking about several days of one long list.
[[nodiscard]] QList<AttendanceEntry> entriesOn(const AttendanceByDay& entries, const QString& ymd);
// Those of entriesOn whose kind makes the student away.
[[nodiscard]] QList<AttendanceEntry> awayOn(const QList<AttendanceEntry>& entries, const QString& ymd);
// The 1-based roster numbers of the students away on the day, ascending.
[[nodiscard]] QList<qint64> awayNumbersOn(const QList<AttendanceEntry>& entries, const QStringList& lines,
                                          const QString& ymd);
// awayNumbersOn joined with the numbers the teacher marked absent, each once, ascending.
[[nodiscard]] QList<qint64> absentNumbersOn(const QList<AttendanceEntry>& entries, const QStringList& lines,
                                            const QString& ymd, const QList<qint64>& marked);

// "3월 5일"; a text that is not a day is shown as it stands.
[[nodiscard]] QString shortDate(const QString& ymd);
[[nodiscard]] QString spanLabel(const AttendanceEntry& entry);
[[nodiscard]] QString periodLabel(const AttendanceEntry& entry);
[[nodiscard]] QString shortMark(const AttendanceEntry& entry);

// The Monday-to-Friday days from `from` to `to`, both included, within the first `kMaxSchoolDaySpan` days.
[[nodiscard]] QStringList schoolDaysOfSpan(const QString& from, const QString& to);

// The entries touching the month, by first day.
[[nodiscard]] QList<AttendanceEntry> monthEntries(const QList<AttendanceEntry>& entries, const QString& month);
// The same from the list's index by day.
[[nodiscard]] QList<AttendanceEntry> monthEntries(const AttendanceByDay& entries, const QString& month);
[[nodiscard]] QList<AttendanceCount> monthCounts(const QList<AttendanceEntry>& entries, const QString& month,
                                                 const QStringList& students);
[[nodiscard]] QList<AttendanceCount> monthCounts(const AttendanceByDay& entries, const QString& month,
                                                 const QStringList& students);
// Calendar cells: an empty text for each weekday before the 1st (Sunday first), then the month's days.
[[nodiscard]] QStringList monthDays(const QString& month);
// The days of the whole Sunday-to-Saturday weeks that cover the month.
[[nodiscard]] QStringList monthGrid(const QString& month);

// Entries starting after today and at most two weeks ahead, by start, then student.
[[nodiscard]] QList<AttendanceEntry> upcoming(const QList<AttendanceEntry>& entries, const QString& today);

// Monday to Friday of the school week the attendance card shows for a day: on a weekend the coming week.
// None for a text that is not a day.
[[nodiscard]] QStringList attendanceWeekOf(const QString& day);

} // namespace veltro
