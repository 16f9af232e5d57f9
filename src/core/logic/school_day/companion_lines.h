#pragma once

#include "core/logic/homework/homework_progress.h"
#include "core/logic/school_day/status.h"
#include "core/model/board_data.h"
#include "core/model/homework.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the companion character says: lines suited to the current moment of the day plus lines about
// the days ahead (holidays, events, homework, the season). The clock chooses among them, so the
// bubble changes every 20 seconds without any stored state.

namespace veltro {

// The sentence changes on every boundary of this many seconds of the seed.
inline constexpr qint64 kLineSeconds = 20;
// The week ahead runs from today to this many days later.
inline constexpr int kWeekAheadDays = 7;

[[nodiscard]] QStringList baseLines(const NowStatus& status, const std::optional<QString>& lunchDish);
// Base and extra lines alternate, the shorter list repeating.
[[nodiscard]] QStringList mixLines(const QStringList& base, const QStringList& extra);
// At most three event and homework lines, at most two holiday lines, then the season line of today.
// Homework complete by `progress` (which holds the roster) says nothing; without a roster only the stored
// flag decides.
[[nodiscard]] QStringList weekAheadLines(const QList<SchoolEvent>& events, const QList<Homework>& homework,
                                         const HomeworkProgress& progress, const QString& today);
// "오늘", "내일", "모레", "이번 주 금요일", "다음 주 월요일" or "3월 7일".
[[nodiscard]] QString dayWord(const QString& today, const QString& day);
// The line at (seed / 20) modulo the count; "" for no lines.
[[nodiscard]] QString pickLine(const QStringList& lines, qint64 seed);

} // namespace veltro
