#include "core/logic/homework/homework_progress.h"

#include "core/logic/homework/homework.h"
#include "core/logic/calendar/time.h"

#include <QHash>

namespace veltro {
namespace {

// Entries longer than this are not spread over their days but checked for every day.
constexpr int kMaxSpreadDays = 62;
constexpr qsizetype kProgressYmdLength = 8;

// The attendance entries that may touch each day. The homework rules look at the entries of an
// item's own day only, so handing them just those gives the same answers without walking the
// whole attendance list for every item on every tick.
class AttendanceByDay {
public:
    explicit AttendanceByDay(const QList<AttendanceEntry>& entries) {
        for (const AttendanceEntry& e : entries) {
            if (e.from.size() != kProgressYmdLength || e.to.size() != kProgressYmdLength) {
                m_everyDay.append(e);
                continue;
            }
            try {
                const QDate from = dateOfYmdDate(e.from);
                const QDate to = dateOfYmdDate(e.to);
                // A day that is not on the calendar (20250230) is compared as text by the rules.
                if (ymdOf(from) != e.from || ymdOf(to) != e.to || from.daysTo(to) > kMaxSpreadDays) {
                    m_everyDay.append(e);
                    continue;
                }
                for (QDate d = from; d <= to; d = d.addDays(1))
                    m_byDay[ymdOf(d)].append(e);
            } catch (const FormatError&) {
                m_everyDay.append(e); // a hand-edited day text: the rules judge it by text
            }
        }
    }

    [[nodiscard]] QList<AttendanceEntry> of(const Homework& homework) const {
        const std::optional<QString> day = homeworkYmd(homework);
        QList<AttendanceEntry> out = day ? m_byDay.value(*day) : QList<AttendanceEntry>();
        out.append(m_everyDay);
        return out;
    }

private:
    QHash<QString, QList<AttendanceEntry>> m_byDay;
    QList<AttendanceEntry> m_everyDay;
};

} // namespace

HomeworkProgress homeworkProgressOf(const AppConfig& config) {
    // The lists are implicitly shared, so the bound copies cost nothing.
    const QStringList students = config.students;
    const JoinDays joined = config.studentJoined;
    const auto attendance = std::make_shared<const AttendanceByDay>(config.attendance);
    return HomeworkProgress{
        .isComplete = [=](const Homework& h) { return isComplete(h, students, joined, attendance->of(h)); },
        .owingStudents = [=](const Homework& h) { return owingStudents(h, students, joined, attendance->of(h)); },
        .requiredStudents = [=](const Homework& h) { return requiredStudents(h, students, joined, attendance->of(h)); },
    };
}

} // namespace veltro
