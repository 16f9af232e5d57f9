#include "core/logic/homework/attendance_by_day.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/attendance.h"
#include "core/logic/homework/homework.h"

#include <algorithm>
#include <optional>

namespace veltro {
namespace attendance_by_day_detail {

// Entries longer than this are not spread over their days but checked for every day.
constexpr qint64 kMaxSpreadDays = 62;

} // namespace attendance_by_day_detail

using namespace attendance_by_day_detail;

// Entries between two dates of the calendar are spread over the days' numbers: among day texts that are dates
// the text order is the calendar's. Any other text (20250230, a hand-edited value) is compared as text by
// `covers`, so it is never looked up by its day.
AttendanceByDay::AttendanceByDay(const QList<AttendanceEntry>& entries) : m_entries(entries) {
    m_days.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const AttendanceEntry& e = entries.at(i);
        const std::optional<qint64> from = dayNumberOf(e.from);
        const std::optional<qint64> to = dayNumberOf(e.to);
        if (!from || !to || *to < *from || *to - *from > kMaxSpreadDays) {
            m_unspread.append(i);
            continue;
        }
        for (qint64 day = *from; day <= *to; ++day)
            m_days.emplace_back(day, i);
    }
    // The list mostly runs by day already.
    std::sort(m_days.begin(), m_days.end());
}

std::shared_ptr<const AttendanceByDay> AttendanceByDay::kept(const QList<AttendanceEntry>& entries) {
    // The index keeps its own copy of the list, which shares the list's data: while it is kept, that data
    // stays as it is (a change to the list copies it first), so the same data means the same entries.
    thread_local std::shared_ptr<const AttendanceByDay> last;
    if (!last || last->m_entries.constData() != entries.constData() || last->m_entries.size() != entries.size())
        last = std::make_shared<const AttendanceByDay>(entries);
    return last;
}

template <class Take> bool AttendanceByDay::eachOn(const QString& ymd, qsizetype& most, Take take) const {
    const std::optional<qint64> day = dayNumberOf(ymd);
    if (!day) {
        most = 0; // not known before the walk
        for (const AttendanceEntry& e : m_entries) {
            if (covers(e, ymd) && !take(e))
                return false;
        }
        return true;
    }
    // Both position lists ascend: merged, they keep the list's order.
    const auto byDay = [](const std::pair<qint64, qsizetype>& p, qint64 d) { return p.first < d; };
    auto a = std::lower_bound(m_days.begin(), m_days.end(), *day, byDay);
    auto spreadEnd = a;
    while (spreadEnd != m_days.end() && spreadEnd->first == *day)
        ++spreadEnd;
    most = (spreadEnd - a) + m_unspread.size();
    qsizetype b = 0;
    while (a != spreadEnd || b < m_unspread.size()) {
        const bool takeSpread = b == m_unspread.size() || (a != spreadEnd && a->second < m_unspread.at(b));
        const AttendanceEntry& e = m_entries.at(takeSpread ? (a++)->second : m_unspread.at(b++));
        if ((takeSpread || covers(e, ymd)) && !take(e))
            return false;
    }
    return true;
}

QList<AttendanceEntry> AttendanceByDay::on(const QString& ymd) const {
    QList<AttendanceEntry> out;
    qsizetype most = 0;
    eachOn(ymd, most, [&](const AttendanceEntry& e) {
        if (out.isEmpty())
            out.reserve(most);
        out.append(e);
        return true;
    });
    return out;
}

QList<AttendanceEntry> AttendanceByDay::touching(const QString& from, const QString& to) const {
    const auto touches = [&](const AttendanceEntry& e) { return e.from <= to && e.to >= from; };
    const std::optional<qint64> first = dayNumberOf(from);
    const std::optional<qint64> last = dayNumberOf(to);
    QList<AttendanceEntry> out;
    if (!first || !last) {
        for (const AttendanceEntry& e : m_entries) {
            if (touches(e))
                out.append(e);
        }
        return out;
    }
    std::vector<qsizetype> at;
    const auto byDay = [](const std::pair<qint64, qsizetype>& p, qint64 d) { return p.first < d; };
    for (auto it = std::lower_bound(m_days.begin(), m_days.end(), *first, byDay);
         it != m_days.end() && it->first <= *last; ++it)
        at.push_back(it->second);
    for (const qsizetype i : m_unspread) {
        if (touches(m_entries.at(i)))
            at.push_back(i);
    }
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    out.reserve(qsizetype(at.size()));
    for (const qsizetype i : at)
        out.append(m_entries.at(i));
    return out;
}

const QString* AttendanceByDay::dayOf(const Homework& homework, std::optional<QString>& made) {
    // The due day read where it lies: the board's threads ask about the same items side by side, and a copy
    // of the text counts its users up and down on memory they all share.
    if (homework.due)
        return &*homework.due;
    made = homeworkYmd(homework);
    return made ? &*made : nullptr;
}

QList<AttendanceEntry> AttendanceByDay::of(const Homework& homework) const {
    std::optional<QString> made;
    const QString* day = dayOf(homework, made);
    return day ? on(*day) : QList<AttendanceEntry>();
}

bool AttendanceByDay::sameAsOf(const Homework& homework, const QList<AttendanceEntry>& entries) const {
    std::optional<QString> made;
    const QString* day = dayOf(homework, made);
    if (!day)
        return entries.isEmpty();
    qsizetype matched = 0;
    qsizetype most = 0;
    const bool allMatch = eachOn(
        *day, most, [&](const AttendanceEntry& e) { return matched < entries.size() && entries.at(matched++) == e; });
    return allMatch && matched == entries.size();
}

} // namespace veltro
