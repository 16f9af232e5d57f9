#pragma once

#include "core/logic/school_day/timetable_days.h"
#include "core/store/config_store.h"

#include <QString>

// How the timetable cards fix days: an edited or pasted day is locked and wins over the fetched and
// the saved timetable until it is unlocked or older than the kept period.

namespace veltro::TimetableActions {

// Locks every given day with its subjects (a locked day keeps its place) and drops locked days older
// than 56 days before today. An empty map changes nothing.
void lockTimetableDays(ConfigStore& store, const LockedDays& days, const QString& today);
// Nothing changes when the day is not locked.
void unlockTimetableDay(ConfigStore& store, const QString& ymd);

} // namespace veltro::TimetableActions
