#pragma once

#include "core/logic/classroom/assignments.h"
#include "core/logic/records/behaviour.h"
#include "core/logic/records/student_digest.h"
#include "core/logic/calendar/time.h"
#include "core/model/attendance_entry.h"
#include "core/model/behaviour_records.h"
#include "core/model/homework.h"
#include "core/model/roles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The per-student report the behaviour records show and print for a chosen span (month, term, all):
// which days the span covers, attendance counts, classmates who come up in notes, and where the student
// sat and with whom. Recomputed whenever it is viewed; nothing of it is saved.

namespace veltro {

// The days of one student's attendance entries that fall in a range, by kind.
struct AttendanceTally {
    OrderedMap<QString, qint64> byKind{}; // the four kinds first, in table order; others appended
    QList<AttendanceEntry> entries{};     // the student's entries touching the range, latest start first

    [[nodiscard]] qint64 days() const;
    [[nodiscard]] qint64 awayDays() const; // absent and field
    friend bool operator==(const AttendanceTally&, const AttendanceTally&) = default;
};

// A classmate who appears in notes together with the student.
struct NotePartner {
    QString name{};
    qint64 together = 0;
    qint64 badTogether = 0;
    qint64 harmed = 0; // the student was on the harmed side
    qint64 caused = 0; // the student was on the causing side
    friend bool operator==(const NotePartner&, const NotePartner&) = default;
};

// Where the student sat, or with whom he or she worked, in one remembered plan.
struct SeatMemory {
    PairingLog log{};
    std::optional<qint64> seat{};
    std::optional<QString> partner{};
    QStringList neighbours{};
    QStringList mates{};
    friend bool operator==(const SeatMemory&, const SeatMemory&) = default;
};

// What a report is built from: the configuration's lists and today's day text.
struct ReportSources {
    QList<AttendanceEntry> attendance{};
    QList<Homework> homework{};
    JoinDays joined{};
    QList<StudentNote> notes{};
    QList<PairingLog> pairings{};
    QList<PassTxn> passes{};
    QList<RoleTerm> roleTerms{};
    QList<Assignment> roles{};
    QStringList students{}; // roster lines
    QString today{};
};

struct StudentReport {
    QString student{};
    RecordSpan span = RecordSpan::month;
    DayRange range{};
    QList<StudentNote> notes{}; // most recently written first
    KindCounts countsByKind{};
    qint64 goodCount = 0;
    qint64 badCount = 0;
    QList<HomeworkLog> homeworkLog{};
    SubmitRate submitted{};
    MarkCounts markTally{};
    AttendanceTally attendance{};
    qint64 passBalance = 0; // homework passes, over all time
    QList<PassTxn> passes{};
    qint64 coupons = 0; // coupon-earning homework of the span that targeted the student
    QList<PastRole> pastRoles{};
    QStringList roles{};
    QList<PairingLog> pairingLogs{}; // newest first
    qint64 partnersMet = 0;
    friend bool operator==(const StudentReport&, const StudentReport&) = default;
};

// The days of a span around today: a calendar month, a school term (March to August, September to
// February) or everything ("00000000" to "99999999", also when today is not a day text).
[[nodiscard]] DayRange spanRange(RecordSpan span, const QString& today);
// An eight-character day text inside the range.
[[nodiscard]] bool inSpan(const QString& ymd, const DayRange& range);
[[nodiscard]] bool spanTouches(const QString& from, const QString& to, const DayRange& range);
[[nodiscard]] QString ymdOfMillis(qint64 ms);

[[nodiscard]] StudentReport buildStudentReport(const ReportSources& sources, RecordSpan span, const QString& student);
[[nodiscard]] AttendanceTally attendanceTallyOf(const QList<AttendanceEntry>& entries, const QString& name,
                                                const DayRange& range);
// Classmates named in notes with the student, most quarrels first, then most notes, then by name.
[[nodiscard]] QList<NotePartner> notePartnersOf(const QList<StudentNote>& notes, const QString& name);
// The student's place in each remembered plan, newest first; plans without the student are left out.
[[nodiscard]] QList<SeatMemory> seatHistoryOf(const QList<PairingLog>& logs, const QString& name);

} // namespace veltro
