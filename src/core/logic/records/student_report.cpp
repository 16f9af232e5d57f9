/*
 * Assembles one student's StudentReport for a day range chosen by spanRange. Day texts are eight
 * characters: year, then month, then day. They are compared as plain strings, which gives calendar
 * order. buildStudentReport passes each source list through inSpan. It hands homework to
 * homeworkLogOf, submitRate and tallyMarks, and attendance to attendanceTallyOf. Pairing logs are
 * sorted newest first before partnersOf reads them. notePartnersOf and seatHistoryOf are separate
 * queries over the same lists, and seatMemoryOf reads one plan in one of three ways depending on
 * how it was stored.
 */
#include "core/logic/records/student_report.h"

#include "core/logic/homework/attendance.h"
#include "core/logic/homework/coupons.h"
#include "core/logic/homework/homework.h"
#include "core/logic/homework/passes.h"
#include "core/logic/classroom/seat_history.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// inSpan accepts only day texts of exactly this length, which rules out empty or malformed days.
constexpr qsizetype kReportDayLength = 8;
const QString kReportGoodTone = u"good"_s;
const QString kBadTone = u"bad"_s;
const QString kAbsentKind = u"absent"_s;
const QString kFieldKind = u"field"_s;
constexpr int kFirstTermMonth = 3;  // March
constexpr int kLastTermMonth = 8;   // August
constexpr int kSecondTermMonth = 9; // September

// Every eight-digit day text sorts between these two bounds. The range is static, so returning it
// by reference stays valid.
const DayRange& everything() {
    static const DayRange range{u"00000000"_s, u"99999999"_s};
    return range;
}

// The first and last day of the months from `first` to `lastMonth` (of `lastYear`).
DayRange monthsRange(const QDate& first, int lastYear, int lastMonth) {
    // The first day of the next month minus one day is the last day of `lastMonth`. Example:
    // lastYear 2025 and lastMonth 2 give 2025-03-01, minus one day, which is 2025-02-28.
    const QDate end = QDate(lastYear, lastMonth, 1).addMonths(1).addDays(-1);
    return DayRange{ymdOf(first), ymdOf(end)};
}

// Newest first: by day text, then by the time of writing.
void sortLogsNewestFirst(QList<PairingLog>& logs) {
    // Logs on the same day are ordered by `at`, latest first. The stable sort keeps exact ties in
    // their input order.
    std::stable_sort(logs.begin(), logs.end(), [](const PairingLog& a, const PairingLog& b) {
        return a.ymd != b.ymd ? a.ymd > b.ymd : a.at > b.at;
    });
}

bool hasTone(const QString& kind, const QString& tone) {
    return noteKind(kind).tone == tone;
}

// The first group holding the name, and the other names in it.
std::optional<QStringList> othersInGroupOf(const QList<QStringList>& groups, const QString& name) {
    for (const QStringList& group : groups) {
        if (!group.contains(name))
            continue;
        // Blank names and every copy of `name` are dropped. A student alone in the group gets an
        // empty list, not nullopt.
        QStringList others;
        for (const QString& n : group)
            if (!n.isEmpty() && n != name)
                others.append(n);
        return others;
    }
    return std::nullopt;
}

std::optional<SeatMemory> seatMemoryOf(const PairingLog& log, const QString& name) {
    // Group plans yield the other group members only.
    if (log.kind == PairingKind::group) {
        const auto mates = othersInGroupOf(log.groups, name);
        if (!mates)
            return std::nullopt;
        return SeatMemory{.log = log, .mates = *mates};
    }
    // A seat plan with places is read by grid position: neighbours are the students in the eight
    // surrounding cells. The partner is one in the same row whose column falls in the same pair
    // (col / 2).
    if (log.seats && !log.seats->places.isEmpty()) {
        const QList<SeatPlace>& places = log.seats->places;
        const auto own =
            std::find_if(places.cbegin(), places.cend(), [&](const SeatPlace& p) { return p.name == name; });
        if (own == places.cend())
            return std::nullopt;
        const SeatPosition mine = seatPositionOf(own->seat, log.seats->cols);
        SeatMemory memory{.log = log, .seat = own->seat};
        for (const SeatPlace& other : places) {
            // Blank places and any other entry on the student's own seat are not neighbours.
            if (other.name.isEmpty() || other.seat == own->seat)
                continue;
            const SeatPosition theirs = seatPositionOf(other.seat, log.seats->cols);
            // Example: the student at col 2, row 1. A classmate at col 3, row 1 is a neighbour,
            // and 3/2 == 2/2, so also the partner. One at col 1, row 1 is a neighbour but not the
            // partner, since 1/2 is 0. If several qualify as partner, the last one in `places`
            // wins.
            if (std::abs(theirs.col - mine.col) > 1 || std::abs(theirs.row - mine.row) > 1)
                continue;
            memory.neighbours.append(other.name);
            if (theirs.row == mine.row && theirs.col / 2 == mine.col / 2)
                memory.partner = other.name;
        }
        return memory;
    }
    // Without a seat grid, the groups are read as pairs. A partner is named only when exactly one
    // other name remains; all others still become neighbours.
    const auto pair = othersInGroupOf(log.groups, name);
    if (!pair)
        return std::nullopt;
    return SeatMemory{
        .log = log,
        .partner = pair->size() == 1 ? std::optional(pair->first()) : std::nullopt,
        .neighbours = *pair,
    };
}

} // namespace

qint64 AttendanceTally::days() const {
    qint64 sum = 0;
    for (const auto& [kind, count] : byKind)
        sum += count;
    return sum;
}

qint64 AttendanceTally::awayDays() const {
    // value() gives 0 for a kind that is not in the map.
    return byKind.value(kAbsentKind) + byKind.value(kFieldKind);
}

DayRange spanRange(RecordSpan span, const QString& today) {
    // The year and month are read from the first six characters; the day part is not checked. A
    // non-numeric year or month gives 0, so the QDate is invalid and the range falls back to
    // everything.
    if (span == RecordSpan::all || today.size() != kReportDayLength)
        return everything();
    const int y = today.left(4).toInt();
    const int m = today.mid(4, 2).toInt();
    if (!QDate(y, m, 1).isValid())
        return everything();
    if (span == RecordSpan::month)
        return monthsRange(QDate(y, m, 1), y, m);
    if (m >= kFirstTermMonth && m <= kLastTermMonth)
        return monthsRange(QDate(y, kFirstTermMonth, 1), y, kLastTermMonth);
    // Months outside March to August belong to the term that starts in September. Example: today
    // "20250115" has m 1, so startYear is 2024 and the range is "20240901" to "20250228".
    const int startYear = m >= kSecondTermMonth ? y : y - 1;
    return monthsRange(QDate(startYear, kSecondTermMonth, 1), startYear + 1, 2);
}

bool inSpan(const QString& ymd, const DayRange& range) {
    // Plain string comparison is enough, because the length check makes both sides eight
    // characters.
    return ymd.size() == kReportDayLength && range.from <= ymd && ymd <= range.to;
}

bool spanTouches(const QString& from, const QString& to, const DayRange& range) {
    // Overlap of two inclusive ranges; unlike inSpan, the lengths are not checked.
    return from <= range.to && to >= range.from;
}

QString ymdOfMillis(qint64 ms) {
    // fromMSecsSinceEpoch yields local time, so the day is the local calendar day.
    return ymdOf(QDateTime::fromMSecsSinceEpoch(ms));
}

AttendanceTally attendanceTallyOf(const QList<AttendanceEntry>& entries, const QString& name, const DayRange& range) {
    AttendanceTally tally;
    // Every kind of attendanceKinds starts at 0, in table order. A kind not in the table is added
    // later when an entry carries it.
    for (const AttendanceKindInfo& kind : attendanceKinds())
        tally.byKind.insert(kind.id, 0);
    for (const AttendanceEntry& e : entries)
        if (e.student == name && spanTouches(e.from, e.to, range))
            tally.entries.append(e);
    std::stable_sort(tally.entries.begin(), tally.entries.end(),
                     [](const AttendanceEntry& a, const AttendanceEntry& b) { return a.from > b.from; });
    for (const AttendanceEntry& e : tally.entries) {
        // Only the days inside the range count, so the walk is clipped to it first.
        const QStringList days = schoolDaysOfSpan(std::max(e.from, range.from), std::min(e.to, range.to));
        const auto inside =
            std::count_if(days.cbegin(), days.cend(), [&](const QString& d) { return inSpan(d, range); });
        tally.byKind.insert(e.kind, tally.byKind.value(e.kind) + inside);
    }
    return tally;
}

QList<NotePartner> notePartnersOf(const QList<StudentNote>& notes, const QString& name) {
    OrderedMap<QString, NotePartner> partners;
    for (const StudentNote& note : notes) {
        // The note's own student and those named with it are merged, with blanks and repeats
        // removed, so a student listed twice counts once per note.
        QStringList people = QStringList{note.student} + note.withStudents;
        people.removeAll(QString());
        people.removeDuplicates();
        if (!people.contains(name))
            continue;
        const std::optional<NoteSide> side = sideOf(note, name);
        const bool bad = hasTone(note.kind, kBadTone);
        for (const QString& other : people) {
            if (other == name)
                continue;
            // A classmate seen for the first time starts from a zero NotePartner with their name.
            // The OrderedMap keeps first-seen order until the sort below.
            NotePartner p = partners.value(other, NotePartner{.name = other});
            ++p.together;
            p.badTogether += bad ? 1 : 0;
            p.harmed += side == NoteSide::harmed ? 1 : 0;
            p.caused += side == NoteSide::caused ? 1 : 0;
            partners.insert(other, p);
        }
    }
    QList<NotePartner> out;
    for (const auto& [key, partner] : partners)
        out.append(partner);
    // Most bad notes together first, then most notes together, then by name.
    std::stable_sort(out.begin(), out.end(), [](const NotePartner& a, const NotePartner& b) {
        if (a.badTogether != b.badTogether)
            return a.badTogether > b.badTogether;
        if (a.together != b.together)
            return a.together > b.together;
        return a.name < b.name;
    });
    return out;
}

QList<SeatMemory> seatHistoryOf(const QList<PairingLog>& logs, const QString& name) {
    // The caller's list is copied before sorting; plans where seatMemoryOf does not find the
    // student are skipped.
    QList<PairingLog> sorted = logs;
    sortLogsNewestFirst(sorted);
    QList<SeatMemory> out;
    for (const PairingLog& log : sorted)
        if (auto memory = seatMemoryOf(log, name))
            out.append(std::move(*memory));
    return out;
}

StudentReport buildStudentReport(const ReportSources& sources, RecordSpan span, const QString& student) {
    StudentReport report{.student = student, .span = span, .range = spanRange(span, sources.today)};
    const DayRange& range = report.range;

    // inSpan needs an eight-character day, so a note without one is left out even for the span
    // all. The order is the one notesOf returns.
    for (const StudentNote& note : notesOf(sources.notes, student))
        if (inSpan(note.ymd, range))
            report.notes.append(note);
    report.countsByKind = countByKind(report.notes);
    // Kinds whose tone is neither good nor bad add to neither count.
    for (const auto& [kind, count] : report.countsByKind) {
        report.goodCount += hasTone(kind, kReportGoodTone) ? count : 0;
        report.badCount += hasTone(kind, kBadTone) ? count : 0;
    }

    for (const HomeworkLog& entry :
         homeworkLogOf(sources.homework, sources.attendance, sources.students, sources.joined, student))
        if (span == RecordSpan::all || inSpan(entry.ymd(), range))
            report.homeworkLog.append(entry);

    for (const PairingLog& log : sources.pairings)
        if (inSpan(log.ymd, range))
            report.pairingLogs.append(log);
    // partnersOf below reads these logs in this newest-first order.
    sortLogsNewestFirst(report.pairingLogs);

    report.submitted = submitRate(report.homeworkLog);
    report.markTally = tallyMarks(report.homeworkLog);
    report.attendance = attendanceTallyOf(sources.attendance, student, range);
    // The balance runs over all passes; only the listed entries are limited to the span.
    report.passBalance = balanceOf(sources.passes, student);
    for (const PassTxn& txn : passLogOf(sources.passes, student))
        if (inSpan(ymdOfMillis(txn.at), range))
            report.passes.append(txn);

    // Coupons earned by anyone are counted only when the homework falls in the span and targeted
    // this student.
    for (const Homework& h : earnedCoupons(sources.homework, sources.students, sources.joined, sources.attendance))
        if (inSpan(homeworkYmd(h).value_or(QString()), range) &&
            targetStudents(h, sources.students, sources.joined).contains(student))
            ++report.coupons;

    // value() gives an empty list for a student with no past roles.
    for (const PastRole& past : pastRolesByStudent(sources.roleTerms).value(student))
        if (inSpan(past.ymd, range))
            report.pastRoles.append(past);
    // Current roles are not limited by the span.
    for (const Assignment& role : sources.roles)
        if (role.members.contains(student))
            report.roles.append(role.name);

    const QList<PartnerEntry> met = partnersOf(report.pairingLogs, student);
    // Only partners met at least once in the span's pairing logs are counted.
    report.partnersMet = std::count_if(met.cbegin(), met.cend(), [](const PartnerEntry& p) { return p.count > 0; });
    return report;
}

} // namespace veltro
