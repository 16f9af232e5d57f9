/*
 * Builds the week events card's rows from a WeekEventsSource. It filters school and class events
 * to the shown week, adds unsettled homework rows and owed make-up rows, then stable-sorts
 * everything by its day key. The attendance is built once through AttendanceByDay::kept and used
 * by both the settled and the owing checks. identity gives each row a key that stays the same
 * across refreshes, and weekTitle names a week relative to this Monday.
 */
#include "core/logic/homework/week_events_rows.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/attendance_by_day.h"
#include "core/logic/homework/homework.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Compares as text, so it relies on eight-character day texts ordering like dates. A blank day
// fails the length check.
bool within(const QString& day, const QString& from, const QString& to) {
    return day.size() == 8 && from <= day && day <= to;
}

// An absent day becomes empty text, which the callers treat as undated.
QString nonEmpty(const std::optional<QString>& day) {
    return day.value_or(QString());
}

} // namespace

QString WeekEventsRow::identity() const {
    // A homework row and a make-up row for the same item get different prefixes, so both can be
    // shown at once.
    switch (kind) {
    case WeekEventsRowKind::school:
        return u"school:"_s + school.date + u':' + school.name;
    case WeekEventsRowKind::classEvent:
        return u"class:"_s + classEvent.id;
    case WeekEventsRowKind::homework:
        return u"homework:"_s + homework.id;
    case WeekEventsRowKind::makeup:
        return u"makeup:"_s + homework.id;
    }
    // Reached only for a value outside the enum.
    return {};
}

namespace {

QList<Homework> openHomeworkAmong(const WeekEventsSource& s, const AttendanceByDay& attendance) {
    QList<Homework> open;
    for (const Homework& h : s.homework) {
        if (!isSettled(h, s.students, s.studentJoined, attendance))
            open.append(h);
    }
    return open;
}

} // namespace

QList<Homework> openHomeworkOf(const WeekEventsSource& s) {
    return openHomeworkAmong(s, *AttendanceByDay::kept(s.attendance));
}

QList<WeekEventsRow> weekEventsRows(const WeekEventsSource& s) {
    QList<WeekEventsRow> rows;
    // The calendar arithmetic below needs real days; the board always hands them, a hand-edited file may not.
    if (!isDayText(s.weekStart) || !isDayText(s.today))
        return rows;
    const QString weekEnd = shiftYmd(s.weekStart, 6);
    // The shown week is this week when its Monday is the start of today's week.
    const bool thisWeek = s.weekStart == weekRangeOf(s.today).from;

    for (const SchoolEvent& e : s.schoolEvents) {
        if (e.name.contains(kSaturdayRest) || !within(e.date, s.weekStart, weekEnd))
            continue;
        // This week drops events before today; any other week shows all seven days.
        if (thisWeek && e.date < s.today)
            continue;
        rows.append({.key = e.date, .kind = WeekEventsRowKind::school, .school = e});
    }
    for (const ClassEvent& e : s.classEvents) {
        if (!within(e.date, s.weekStart, weekEnd) || (thisWeek && e.date < s.today))
            continue;
        rows.append({.key = e.date, .kind = WeekEventsRowKind::classEvent, .classEvent = e});
    }
    const auto kept = AttendanceByDay::kept(s.attendance);
    const AttendanceByDay& attendance = *kept;
    for (const Homework& h : openHomeworkAmong(s, attendance)) {
        const QString due = nonEmpty(h.due);
        // This week lists everything still open, overdue and undated included; other weeks only what is due then.
        if (!thisWeek && !within(due, s.weekStart, weekEnd))
            continue;
        rows.append({.key = due.isEmpty() ? kUndatedKey : due, .kind = WeekEventsRowKind::homework, .homework = h});
    }
    // Goes over all homework, settled or not, and uses the make-up day, else the due day. An item
    // can therefore show as both a homework row and a make-up row.
    for (const Homework& h : s.homework) {
        QString day = nonEmpty(h.makeupDue);
        if (day.isEmpty())
            day = nonEmpty(h.due);
        if (day.isEmpty())
            continue;
        // An overdue make-up stays on this week until the last owing student is ticked.
        const bool keep =
            thisWeek ? (day < s.today || within(day, s.today, weekEnd)) : within(day, s.weekStart, weekEnd);
        if (!keep)
            continue;
        // A row appears only while someone still owes the work.
        const QStringList owing = owingStudents(h, s.students, s.studentJoined, attendance);
        if (owing.isEmpty())
            continue;
        rows.append({.key = day, .kind = WeekEventsRowKind::makeup, .homework = h, .owing = owing});
    }
    // A stable sort keeps insertion order within one day: school, class, homework, then make-up.
    // Undated homework sorts last under kUndatedKey.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const WeekEventsRow& a, const WeekEventsRow& b) { return a.key < b.key; });
    return rows;
}

QString weekTitle(const QString& weekStart, const QString& thisMonday) {
    // Checked before validation, so equal texts give this week's title even when they are not day
    // texts.
    if (weekStart == thisMonday)
        return u"이번 주"_s;
    // Without two valid days, the raw week start is returned.
    if (!isDayText(weekStart) || !isDayText(thisMonday))
        return weekStart;
    if (weekStart == shiftYmd(thisMonday, 7))
        return u"다음 주"_s;
    if (weekStart == shiftYmd(thisMonday, -7))
        return u"지난주"_s;
    const QDate monday = dateOfYmdDate(weekStart);
    return u"%1월 %2일 주"_s.arg(monday.month()).arg(monday.day());
}

} // namespace veltro
