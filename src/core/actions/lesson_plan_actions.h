#pragma once

#include "core/logic/notices/lesson_plans.h"
#include "core/store/config_store.h"

#include <QString>

namespace veltro::LessonPlanActions {

// Applies the lesson-plan dialog's changes and drops plans older than 400 days; no changes, no save.
void saveLessonPlans(ConfigStore& store, const LessonChanges& changes, const QString& today);
// Exchanges the plans of two periods; nothing happens when neither has a plan.
void swapLessonPlanSlots(ConfigStore& store, const LessonSlot& a, const LessonSlot& b);

} // namespace veltro::LessonPlanActions
