/*
 * Builds the homework history: for each item, who got which mark, whether it is settled, its
 * outcome and who still owes it, kept by kind, search text and filter; plus a grid of roster names
 * by item, a month heading and the day a student was recorded done. Attendance is grouped by day
 * once with AttendanceByDay::kept, and every per-item rule is handed only the entries for that
 * item's day. summarizeHomework gathers the four per-item results that homeworkHistory then
 * filters.
 */
#include "core/logic/records/homework_history.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/attendance_by_day.h"
#include "core/logic/homework/homework_absence.h"

#include <QDateTime>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Removes all Unicode white space and lowers case, so "Math  Sheet" and "mathsheet" match. The
// pattern is compiled once.
QString normalizedSearch(const QString& text) {
    static const QRegularExpression space(u"\\s+"_s, QRegularExpression::UseUnicodePropertiesOption);
    return QString(text).remove(space).toLower();
}

// An unsettled item with students still owing passes both open and makeup. Settled needs no one
// owing.
bool filterKeeps(HistoryFilter filter, const HistorySummary& summary) {
    switch (filter) {
    case HistoryFilter::all:
        return true;
    case HistoryFilter::open:
        return !summary.settled;
    case HistoryFilter::makeup:
        return !summary.owing.isEmpty();
    case HistoryFilter::settled:
        return summary.settled && summary.owing.isEmpty();
    }
    // Reached only for a value outside the enum.
    return true;
}

// A mark with no names counts 0.
qsizetype countOf(const MarkNames& byMark, HomeworkMark mark) {
    return byMark.value(mark).size();
}

} // namespace

QString historyFilterLabel(HistoryFilter filter) {
    switch (filter) {
    case HistoryFilter::all:
        return u"전체"_s;
    case HistoryFilter::open:
        return u"진행 중"_s;
    case HistoryFilter::makeup:
        return u"보강 남음"_s;
    case HistoryFilter::settled:
        return u"끝남"_s;
    }
    return {};
}

qint64 HistorySummary::total() const {
    qint64 sum = 0;
    for (const QStringList& names : studentsByMark)
        sum += names.size();
    // Every listed name counts once, then the absent ones are taken off: ten names with two absent
    // give 8.
    return sum - countOf(studentsByMark, HomeworkMark::absent);
}

qint64 HistorySummary::done() const {
    return countOf(studentsByMark, HomeworkMark::done) + countOf(studentsByMark, HomeworkMark::madeUp) +
           countOf(studentsByMark, HomeworkMark::pass);
}

qint64 HistoryGridRow::missing() const {
    // Cells with no mark are not targets and never count as missing.
    return std::count(marks.cbegin(), marks.cend(), std::optional(HomeworkMark::missing));
}

// Cells for items that do not target the student are left out before submitRate sees the marks.
SubmitRate HistoryGridRow::rate() const {
    QList<HomeworkLog> log;
    for (const auto& mark : marks)
        if (mark)
            log.append(HomeworkLog{.mark = *mark});
    return submitRate(log);
}

QList<HistorySummary> homeworkHistory(const QList<Homework>& homework, const QStringList& lines, const JoinDays& joined,
                                      const QList<AttendanceEntry>& attendance, HistoryFilter filter,
                                      std::optional<HomeworkKind> kind, const QString& search) {
    // The search text is normalized once; each item's text is normalized per check.
    const QString needle = normalizedSearch(search);
    // Every rule of an item looks at the attendance of the item's own day only: handed just those entries, an
    // item's summary does not walk the whole kept list.
    const auto byDay = AttendanceByDay::kept(attendance);
    QList<HistorySummary> out;
    for (const Homework& h : recentHomework(homework)) {
        if (kind && h.kind != *kind)
            continue;
        // An empty search keeps every item.
        if (!needle.isEmpty() && !normalizedSearch(h.text).contains(needle))
            continue;
        HistorySummary summary = summarizeHomework(h, lines, joined, byDay->of(h));
        if (filterKeeps(filter, summary))
            out.append(std::move(summary));
    }
    return out;
}

HistorySummary summarizeHomework(const Homework& homework, const QStringList& lines, const JoinDays& joined,
                                 const QList<AttendanceEntry>& attendance) {
    return HistorySummary{
        .homework = homework,
        .studentsByMark = markedStudents(homework, attendance, lines, joined),
        .settled = isSettled(homework, lines, joined, attendance),
        .outcome = homeworkOutcome(homework, lines, joined, attendance),
        .owing = owingStudents(homework, lines, joined, attendance),
    };
}

QList<HistoryGridRow> historyGrid(const QList<Homework>& homework, const QStringList& lines, const JoinDays& joined,
                                  const QList<AttendanceEntry>& attendance) {
    // Each item's targets and absent students once, not once per cell, from its own day's attendance.
    const auto byDay = AttendanceByDay::kept(attendance);
    // Built in homework order, so index i matches the grid's column i.
    QList<QStringList> targets;
    QList<QStringList> absent;
    targets.reserve(homework.size());
    absent.reserve(homework.size());
    for (const Homework& h : homework) {
        targets.append(targetStudents(h, lines, joined));
        absent.append(absentStudents(h, byDay->of(h)));
    }
    QList<HistoryGridRow> rows;
    for (const QString& name : namesOf(lines)) {
        HistoryGridRow row{.name = name};
        row.marks.reserve(homework.size());
        for (qsizetype i = 0; i < homework.size(); ++i) {
            // A student the item does not target gets no mark rather than one computed from the
            // absent list.
            row.marks.append(targets[i].contains(name) ? std::optional(homeworkMarkAmong(homework[i], absent[i], name))
                                                       : std::nullopt);
        }
        rows.append(std::move(row));
    }
    return rows;
}

QString historyMonthOf(const Homework& homework) {
    const std::optional<QString> ymd = homeworkYmd(homework);
    // Gives the no-date heading when the item has no day or its text is not a day text.
    if (!ymd || !isDayText(*ymd))
        return u"날짜 없음"_s;
    // The month goes through toInt, so "20250314" reads "2025년 3월", unpadded.
    return ymd->left(4) + u"년 "_s + QString::number(ymd->mid(4, 2).toInt()) + u"월"_s;
}

std::optional<DoneDay> doneDayOf(const Homework& homework, const QString& name) {
    const qint64* at = homework.doneAt.find(name);
    // Needs both a recorded time and the name in completedBy; either alone gives nothing.
    if (!at || !homework.completedBy.contains(name))
        return std::nullopt;
    const QString ymd = ymdOf(QDateTime::fromMSecsSinceEpoch(*at));
    return DoneDay{
        .ymd = ymd,
        .label = dateLabel(ymd),
        .late = homework.due && ymd > *homework.due,
    };
}

} // namespace veltro
