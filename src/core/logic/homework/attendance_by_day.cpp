#include "core/logic/homework/attendance_by_day.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/homework.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace veltro {
namespace attendance_by_day_detail {

// Entries longer than this are not spread over their days but checked for every day.
constexpr int kByDaySpreadDays = 62;
constexpr qsizetype kByDayYmdLength = 8;

// The calendar day a day text names when it is written the way the board writes days ("20250301"):
// eight digits of a real day of a four-digit year. Anything else is compared as text by the rules.
std::optional<QDate> byDayDateOf(const QString& ymd) {
    if (ymd.size() != kByDayYmdLength)
        return std::nullopt;
    int digits[kByDayYmdLength] = {};
    for (qsizetype i = 0; i < kByDayYmdLength; ++i) {
        const char16_t c = ymd.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits[i] = c - u'0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const QDate date(year, digits[4] * 10 + digits[5], digits[6] * 10 + digits[7]);
    if (year < 1000 || !date.isValid())
        return std::nullopt;
    return date;
}

} // namespace attendance_by_day_detail

AttendanceByDay::AttendanceByDay(const QList<AttendanceEntry>& entries) : m_entries(entries) {
    using namespace attendance_by_day_detail;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const AttendanceEntry& e = entries.at(i);
        const std::optional<QDate> from = byDayDateOf(e.from);
        const std::optional<QDate> to = byDayDateOf(e.to);
        if (!from || !to || from->daysTo(*to) > kByDaySpreadDays) {
            m_everyDay.append(i);
            continue;
        }
        if (e.from == e.to) {
            m_byDay[e.from].append(i); // most entries are one day long
            continue;
        }
        for (QDate d = *from; d <= *to; d = d.addDays(1))
            m_byDay[ymdOf(d)].append(i);
    }
}

QList<AttendanceEntry> AttendanceByDay::of(const Homework& homework) const {
    const std::optional<QString> day = homeworkYmd(homework);
    // A day written otherwise (a hand-edited "2025-3-1") is compared as text with every entry.
    if (day && !attendance_by_day_detail::byDayDateOf(*day))
        return m_entries;
    const QList<qsizetype> onDay = day ? m_byDay.value(*day) : QList<qsizetype>();
    QList<qsizetype> positions;
    positions.reserve(onDay.size() + m_everyDay.size());
    std::merge(onDay.cbegin(), onDay.cend(), m_everyDay.cbegin(), m_everyDay.cend(), std::back_inserter(positions));
    QList<AttendanceEntry> out;
    out.reserve(positions.size());
    for (const qsizetype at : std::as_const(positions))
        out.append(m_entries.at(at));
    return out;
}

} // namespace veltro
