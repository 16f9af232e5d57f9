/*
 * Applies the timetable lock edits through ConfigStore::update. Its callback returns either a new
 * AppConfig or nothing, and returning nothing leaves the stored document as it was.
 */
#include "core/actions/timetable_actions.h"

namespace veltro::TimetableActions {

void lockTimetableDays(ConfigStore& store, const LockedDays& days, const QString& today) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        if (days.isEmpty())
            return std::nullopt;
        LockedDays locked = c.timetableDays;
        for (const auto& [ymd, subjects] : days)
            locked.insert(ymd, subjects);
        // insert replaces the subjects of a day that is already locked. The pruning runs on the
        // merged map, so newly given days that are already too old are dropped as well.
        return c.copyWith({.timetableDays = pruneLockedDays(locked, today)});
    });
}

void unlockTimetableDay(ConfigStore& store, const QString& ymd) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        if (!c.timetableDays.contains(ymd))
            return std::nullopt;
        LockedDays locked = c.timetableDays;
        locked.remove(ymd);
        return c.copyWith({.timetableDays = locked});
    });
}

} // namespace veltro::TimetableActions
