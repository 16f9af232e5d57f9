#pragma once

#include "core/model/app_config.h"
#include "core/model/schedule.h"

#include <QList>
#include <QString>
#include <optional>

// The school day as an ordered, gap-free list of blocks built from the bell schedule, the cut of its
// empty tail on days with fewer periods, and the simple preset of the schedule editor.

namespace veltro {

inline const QString kClassKind = QStringLiteral("class");
inline const QString kBreakKind = QStringLiteral("break");
inline const QString kLunchKind = QStringLiteral("lunch");
inline const QString kPlayKind = QStringLiteral("play");

// The six numbers of the schedule editor.
struct SchedulePreset {
    QString firstStart;
    qint64 classMin;
    qint64 breakMin;
    qint64 periodCount;
    qint64 lunchAfter; // lunch follows this period; 0 = no lunch
    qint64 lunchMin;   // 0 = no lunch

    friend bool operator==(const SchedulePreset&, const SchedulePreset&) = default;
};

// Used when the schedule has no periods: six 40-minute periods from 09:00, 10-minute breaks and a
// 50-minute lunch after the fourth.
[[nodiscard]] const SchedulePreset& defaultSchedulePreset();

// The day's blocks, ordered by start: periods and specials, with "쉬는 시간" blocks in the gaps. A
// block whose clock texts cannot be read, or that does not start before it ends, is left out.
[[nodiscard]] QList<TimeBlock> buildTimeline(const ScheduleConfig& schedule);

// The timeline without the day's empty tail: trailing breaks and periods without a subject go, up to
// the last period with a subject or the last special. Unchanged when that would leave no period.
[[nodiscard]] QList<TimeBlock> trimAfterSchool(const QList<TimeBlock>& blocks, const PeriodSubjects& daySubjects);

[[nodiscard]] QList<TimeBlock> classBlocks(const QList<TimeBlock>& blocks);

[[nodiscard]] SchedulePreset readPreset(const ScheduleConfig& schedule);
[[nodiscard]] ScheduleConfig generateSchedule(const SchedulePreset& preset);

} // namespace veltro
