/*
 * Writes lesson-plan edits into the config store, each as one store update that replaces only the
 * `lessonPlans` field.
 */
#include "core/actions/lesson_plan_actions.h"

namespace veltro::LessonPlanActions {

void saveLessonPlans(ConfigStore& store, const LessonChanges& changes, const QString& today) {
    if (changes.isEmpty())
        return;
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        return c.copyWith({.lessonPlans = applyLessonChanges(c.lessonPlans, changes, today)});
    });
}

void swapLessonPlanSlots(ConfigStore& store, const LessonSlot& a, const LessonSlot& b) {
    // The swap is worked out from the current config before any update, so a swap that yields
    // nothing returns without calling update at all.
    const std::optional<LessonPlans> swapped = swapLessonPlans(store.config().lessonPlans, a, b);
    if (!swapped)
        return;
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> { return c.copyWith({.lessonPlans = *swapped}); });
}

} // namespace veltro::LessonPlanActions
