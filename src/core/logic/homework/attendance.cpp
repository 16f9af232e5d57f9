/*
 * Holds the attendance tables of kinds and reasons, and answers questions about an attendance
 * list: which entries cover a day, which roster numbers are away, how many school days each
 * student spent under each kind in a month, and which entries start soon. Day texts are compared
 * as text for covering and overlap, and are parsed into QDate only where days must be counted or
 * labelled. readDay turns a text that does not parse into nothing, so FormatError does not escape.
 * entriesOn, monthEntries and monthCounts each take either a plain list or an AttendanceByDay
 * index, and both forms pass through the same ordering helpers, so they sort alike. School days
 * are Monday to Friday, and weekday numbers count from Sunday as 0.
 */
#include "core/logic/homework/attendance.h"

#include "core/logic/classroom/roster.h"
#include "core/logic/homework/attendance_by_day.h"
#include "core/logic/calendar/time.h"
#include "core/logic/school_day/holidays.h"
#include "core/model/result.h"

#include <QDate>
#include <QSet>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

constexpr int kAttendanceYmdLength = 8;
constexpr int kMonthLength = 6;
constexpr int kUpcomingDays = 14;
constexpr int kDaysPerWeek = 7;

// The date of a day text, or nothing for a text that is not one (entries from an altered file).
std::optional<QDate> readDay(const QString& ymd) {
    if (ymd.size() != kAttendanceYmdLength)
        return std::nullopt;
    try {
        return dateOfYmdDate(ymd);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

// Qt numbers Monday 1 to Sunday 7; the modulo turns Sunday into 0 and leaves Monday to Saturday as
// 1 to 6, the Sunday-first numbering the month views use.
int attendanceWeekdayOf(const QDate& date) {
    return date.dayOfWeek() % kDaysPerWeek;
}

bool isSchoolDay(const QDate& date) {
    const int w = attendanceWeekdayOf(date);
    return w != kSunday && w != kSaturday;
}

// Counts both ends; a `from` after `to` gives 0. It steps one day at a time, so callers bound the
// span, as countsOf does by clipping to a month.
qint64 schoolDaysBetween(const QDate& from, const QDate& to) {
    qint64 count = 0;
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        if (isSchoolDay(d))
            ++count;
    }
    return count;
}

// Position of a kind in the table; a kind not in it comes first.
qsizetype kindRank(const QString& id) {
    const auto& kinds = attendanceKinds();
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        if (kinds.at(i).id == id)
            return i;
    }
    return -1;
}

// First and last day of a month text.
DayRange monthBounds(const QString& month) {
    // Keeps at most the first six characters and appends "01", so "202503" and "20250315" both
    // give the month starting at "20250301"; a shorter text is passed on as it stands plus "01".
    return monthRangeOf(month.first(std::min<qsizetype>(month.size(), kMonthLength)) + u"01"_s);
}

} // namespace

const QList<AttendanceKindInfo>& attendanceKinds() {
    // Built once on first call; the references attendanceKind and fullLabel take point into it and
    // stay valid for the program's run. Only the first two rows are away; late arrival and early
    // leave are not.
    static const QList<AttendanceKindInfo> kinds{
        {u"field"_s, u"체험학습"_s, u"체"_s, 0xFF3B9E5B, true},
        {u"absent"_s, u"결석"_s, u"결"_s, 0xFFD64545, true},
        {u"late"_s, u"지각"_s, u"지"_s, 0xFFE08A2E, false},
        {u"early"_s, u"조퇴"_s, u"조"_s, 0xFF3E8FD0, false},
    };
    return kinds;
}

const QList<AttendanceReasonInfo>& attendanceReasons() {
    static const QList<AttendanceReasonInfo> reasons{
        {u"sick"_s, u"질병"_s, u"질"_s, 0xFFD64545,
         u"2일 이내는 처방전·투약 봉투·담임 확인서, 3일 이상은 진료 확인서·소견서·진단서"_s},
        {u"excused"_s, u"출석인정"_s, u"인"_s, 0xFF3B9E5B, u"감염병 소견서·경조사 증빙·대회 참가 공문 등"_s},
        {u"etc"_s, u"기타"_s, u"기"_s, 0xFF3E8FD0, u"부득이한 개인 사정을 밝힌 서류나 담임 확인서"_s},
        {u"unexcused"_s, u"미인정"_s, u"미"_s, 0xFF8A4FBE, u"증빙 없이 빠진 경우 (결석계에 미인정으로 표시)"_s},
    };
    return reasons;
}

const AttendanceKindInfo& attendanceKind(const QString& id) {
    const auto& kinds = attendanceKinds();
    const auto it = std::find_if(kinds.cbegin(), kinds.cend(), [&](const auto& k) { return k.id == id; });
    return it == kinds.cend() ? kinds.first() : *it;
}

const AttendanceReasonInfo& attendanceReason(const QString& id) {
    const auto& reasons = attendanceReasons();
    const auto it = std::find_if(reasons.cbegin(), reasons.cend(), [&](const auto& r) { return r.id == id; });
    return it == reasons.cend() ? reasons.first() : *it;
}

bool needsReason(const QString& kindId) {
    // Every id other than "field" asks for a reason, an unknown id included.
    return kindId != u"field"_s;
}

QString fullLabel(const AttendanceEntry& entry) {
    const QString& kind = attendanceKind(entry.kind).label;
    if (!entry.reason)
        return kind;
    // The reason's label comes first, then a space, then the kind's label.
    return attendanceReason(*entry.reason).label + u' ' + kind;
}

namespace {

// A day's entries, taken in the list's order, put in the order entriesOn gives them.
QList<AttendanceEntry> sortedForTheDay(QList<AttendanceEntry> entries) {
    // Stable, so entries with the same kind and student keep the order they had in the list,
    // whichever entriesOn overload collected them.
    std::stable_sort(entries.begin(), entries.end(), [](const AttendanceEntry& a, const AttendanceEntry& b) {
        const qsizetype ra = kindRank(a.kind);
        const qsizetype rb = kindRank(b.kind);
        if (ra != rb)
            return ra < rb;
        return a.student < b.student;
    });
    return entries;
}

} // namespace

QList<AttendanceEntry> entriesOn(const QList<AttendanceEntry>& entries, const QString& ymd) {
    QList<AttendanceEntry> out;
    for (const AttendanceEntry& e : entries) {
        if (covers(e, ymd))
            out.append(e);
    }
    return sortedForTheDay(std::move(out));
}

QList<AttendanceEntry> entriesOn(const AttendanceByDay& entries, const QString& ymd) {
    return sortedForTheDay(entries.on(ymd));
}

QList<AttendanceEntry> awayOn(const QList<AttendanceEntry>& entries, const QString& ymd) {
    QList<AttendanceEntry> out = entriesOn(entries, ymd);
    // An unknown kind reads as the first row, which is away, so such entries stay in.
    out.removeIf([](const AttendanceEntry& e) { return !attendanceKind(e.kind).away; });
    return out;
}

QList<qint64> awayNumbersOn(const QList<AttendanceEntry>& entries, const QStringList& lines, const QString& ymd) {
    QSet<QString> away;
    for (const AttendanceEntry& e : awayOn(entries, ymd))
        away.insert(e.student);
    QList<qint64> out;
    // A student's number is the line's position plus one; a line without a name is skipped but
    // still counts toward the numbers of the lines after it. Walking the lines in order keeps the
    // numbers ascending.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = studentName(lines.at(i));
        if (!name.isEmpty() && away.contains(name))
            out.append(i + 1);
    }
    return out;
}

QList<qint64> absentNumbersOn(const QList<AttendanceEntry>& entries, const QStringList& lines, const QString& ymd,
                              const QList<qint64>& marked) {
    QList<qint64> out = awayNumbersOn(entries, lines, ymd);
    out.append(marked);
    // Sorting first lets unique drop every repeat: away {2, 5} and marked {5, 3} give {2, 3, 5}.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

QString shortDate(const QString& ymd) {
    const std::optional<QDate> d = readDay(ymd);
    if (!d)
        return ymd;
    // Month and day are written without leading zeros.
    return QString::number(d->month()) + u"월 "_s + QString::number(d->day()) + u'일';
}

QString spanLabel(const AttendanceEntry& entry) {
    if (entry.from == entry.to)
        return shortDate(entry.from);
    const std::optional<QDate> to = readDay(entry.to);
    // Both ends are parsed before their first six characters are compared, so first() only sees
    // texts of full length. Within one month the end shows its day alone, as in "3월 3일~7일"; across
    // months both dates are written out.
    if (to && readDay(entry.from) && entry.from.first(kMonthLength) == entry.to.first(kMonthLength))
        return shortDate(entry.from) + u'~' + QString::number(to->day()) + u'일';
    return shortDate(entry.from) + u'~' + shortDate(entry.to);
}

QString periodLabel(const AttendanceEntry& entry) {
    if (!entry.period)
        return {};
    const QString number = QString::number(*entry.period);
    if (entry.kind == u"late"_s)
        return number + u"교시에 옴"_s;
    if (entry.kind == u"early"_s)
        return number + u"교시에 감"_s;
    return number + u"교시"_s;
}

QString shortMark(const AttendanceEntry& entry) {
    QString out = attendanceKind(entry.kind).shortMark;
    if (entry.reason)
        out += attendanceReason(*entry.reason).shortMark;
    if (entry.period)
        out += QString::number(*entry.period);
    return out;
}

QStringList schoolDaysOfSpan(const QString& from, const QString& to) {
    // The text checks turn away empty and reversed spans before anything is parsed.
    if (from.isEmpty() || to.isEmpty() || from > to)
        return {};
    const std::optional<QDate> first = readDay(from);
    const std::optional<QDate> last = readDay(to);
    if (!first || !last)
        return {};
    // An entry's days are read for a school year at most: a damaged end such as "99999999" would
    // otherwise be walked day by day for thousands of years.
    const QDate end = std::min(*last, first->addDays(kMaxSchoolDaySpan - 1));
    QStringList out;
    for (QDate d = *first; d <= end; d = d.addDays(1)) {
        if (isSchoolDay(d))
            out.append(ymdOf(d));
    }
    return out;
}

namespace {

// Stable, so entries with the same first day keep list order; first days are compared as text.
QList<AttendanceEntry> byFirstDay(QList<AttendanceEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const AttendanceEntry& a, const AttendanceEntry& b) { return a.from < b.from; });
    return entries;
}

// The counts of the month from its entries (`monthEntries`).
QList<AttendanceCount> countsOf(const QList<AttendanceEntry>& ofMonth, const QString& month,
                                const QStringList& students) {
    // Every row starts with each table kind at 0, so the table's kinds lead byKind in table order.
    const auto blank = [](const QString& student) {
        AttendanceCount count{.student = student, .byKind = {}, .awayDays = 0};
        for (const AttendanceKindInfo& kind : attendanceKinds())
            count.byKind.insert(kind.id, 0);
        return count;
    };
    QList<AttendanceCount> out;
    for (const QString& name : students)
        out.append(blank(name));

    const DayRange range = monthBounds(month);
    for (const AttendanceEntry& e : ofMonth) {
        auto it =
            std::find_if(out.begin(), out.end(), [&](const AttendanceCount& c) { return c.student == e.student; });
        // A student missing from `students` gets a row appended after the roster's rows, in the
        // order such entries come.
        if (it == out.end()) {
            out.append(blank(e.student));
            it = out.end() - 1;
        }
        // The entry is clipped to the month by text comparison before counting. A span from the
        // 28th of the month before to the 4th counts only the weekdays from the 1st to the 4th. An
        // end that does not parse counts 0 days, yet the kind's key is still added.
        const std::optional<QDate> from = readDay(std::max(e.from, range.from));
        const std::optional<QDate> to = readDay(std::min(e.to, range.to));
        const qint64 days = from && to ? schoolDaysBetween(*from, *to) : 0;
        it->byKind.insert(e.kind, it->byKind.value(e.kind) + days);
        // An unknown kind reads as the first row, which is away, so its days add to awayDays too.
        if (attendanceKind(e.kind).away)
            it->awayDays += days;
    }
    return out;
}

} // namespace

QList<AttendanceEntry> monthEntries(const QList<AttendanceEntry>& entries, const QString& month) {
    const DayRange range = monthBounds(month);
    QList<AttendanceEntry> out;
    for (const AttendanceEntry& e : entries) {
        // Overlap on texts: the entry starts no later than the month's last day and ends no
        // earlier than its first.
        if (e.from <= range.to && e.to >= range.from)
            out.append(e);
    }
    return byFirstDay(std::move(out));
}

QList<AttendanceEntry> monthEntries(const AttendanceByDay& entries, const QString& month) {
    const DayRange range = monthBounds(month);
    return byFirstDay(entries.touching(range.from, range.to));
}

QList<AttendanceCount> monthCounts(const QList<AttendanceEntry>& entries, const QString& month,
                                   const QStringList& students) {
    return countsOf(monthEntries(entries, month), month, students);
}

QList<AttendanceCount> monthCounts(const AttendanceByDay& entries, const QString& month, const QStringList& students) {
    return countsOf(monthEntries(entries, month), month, students);
}

QStringList monthDays(const QString& month) {
    const DayRange range = monthBounds(month);
    // Parsed directly, not through readDay, so a month text that does not form a date lets
    // FormatError out.
    const QDate first = dateOfYmdDate(range.from);
    const QDate last = dateOfYmdDate(range.to);
    QStringList out;
    // One blank per weekday before the 1st: a month starting on a Wednesday (3) gets three blanks.
    for (int i = 0; i < attendanceWeekdayOf(first); ++i)
        out.append(QString());
    for (QDate d = first; d <= last; d = d.addDays(1))
        out.append(ymdOf(d));
    return out;
}

QStringList monthGrid(const QString& month) {
    const DayRange range = monthBounds(month);
    const QDate first = dateOfYmdDate(range.from);
    const qint64 w = attendanceWeekdayOf(first);
    const qint64 n = first.daysInMonth();
    // Rounds the lead-in plus the month's days up to whole weeks: a 31-day month starting on a
    // Saturday (6) needs 37 cells, rounded up to 42.
    const qint64 cells = kDaysPerWeek * ((w + n + kDaysPerWeek - 1) / kDaysPerWeek);
    QStringList out;
    // The grid starts on the Sunday on or before the 1st, so its first and last rows may hold days
    // of the neighbouring months.
    const QDate start = first.addDays(-w);
    for (qint64 i = 0; i < cells; ++i)
        out.append(ymdOf(start.addDays(i)));
    return out;
}

QList<AttendanceEntry> upcoming(const QList<AttendanceEntry>& entries, const QString& today) {
    const QString limit = shiftYmd(today, kUpcomingDays);
    QList<AttendanceEntry> out;
    for (const AttendanceEntry& e : entries) {
        // Only entries starting strictly after today and at most kUpcomingDays ahead, compared as
        // text; an entry already under way today is left out.
        if (e.from > today && e.from <= limit)
            out.append(e);
    }
    std::stable_sort(out.begin(), out.end(), [](const AttendanceEntry& a, const AttendanceEntry& b) {
        if (a.from != b.from)
            return a.from < b.from;
        return a.student < b.student;
    });
    return out;
}

QStringList attendanceWeekOf(const QString& day) {
    constexpr int kSchoolWeekDays = 5;
    if (!isDayText(day))
        return {};
    // Saturday and Sunday move on to the following Monday; a weekday goes back to the start of its
    // own week.
    const QString monday = isWeekendYmd(day) ? nextMondayYmd(day) : weekRangeOf(day).from;
    QStringList days;
    for (int i = 0; i < kSchoolWeekDays; ++i)
        days.append(shiftYmd(monday, i));
    return days;
}

} // namespace veltro
