#include "core/logic/homework/attendance_by_day.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/homework.h"

#include <algorithm>
#include <iterator>

namespace veltro {

namespace {

// Entries longer than this are not spread over their days but checked for every day.
constexpr int kMaxSpreadDays = 62;

// The day of a day text that names a real calendar day in its usual form; none for anything else
// (20250230, a hand-edited text), which the rules compare as text.
std::optional<QDate> spreadableDayOf(const QString& ymd) {
    if (!isDayText(ymd))
        return std::nullopt;
    try {
        const QDate day = dateOfYmdDate(ymd);
        if (day.isValid() && ymdOf(day) == ymd)
            return day;
    } catch (const FormatError&) {
    }
    return std::nullopt;
}

} // namespace

AttendanceByDay::AttendanceByDay(const QList<AttendanceEntry>& entries) : m_entries(entries) {
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const AttendanceEntry& e = entries.at(i);
        const std::optional<QDate> from = spreadableDayOf(e.from);
        const std::optional<QDate> to = spreadableDayOf(e.to);
        if (!from || !to || from->daysTo(*to) > kMaxSpreadDays) {
            m_everyDay.append(i);
            continue;
        }
        for (QDate d = *from; d <= *to; d = d.addDays(1))
            m_byDay[ymdOf(d)].append(i);
    }
}

QList<AttendanceEntry> AttendanceByDay::of(const Homework& homework) const {
    const std::optional<QString> day = homeworkYmd(homework);
    if (day && !day->isEmpty() && !spreadableDayOf(*day))
        return m_entries;
    const QList<qsizetype> spread = day ? m_byDay.value(*day) : QList<qsizetype>();
    QList<qsizetype> positions;
    positions.reserve(spread.size() + m_everyDay.size());
    std::merge(spread.cbegin(), spread.cend(), m_everyDay.cbegin(), m_everyDay.cend(), std::back_inserter(positions));
    QList<AttendanceEntry> out;
    out.reserve(positions.size());
    for (const qsizetype i : positions)
        out.append(m_entries.at(i));
    return out;
}

} // namespace veltro
