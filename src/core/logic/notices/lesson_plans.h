#pragma once

#include "core/model/lesson_plan.h"
#include "core/model/ordered_map.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Rules over the stored lesson plans (day text → period → plan): loading earlier plans, swapping two
// periods, saving the lesson-plan dialog's changes, and the activity list.

namespace veltro {

// Plans are kept for this many days back from today.
inline constexpr int kLessonPlanKeepDays = 400;
// At most this many earlier plans are offered for loading.
inline constexpr qsizetype kPastLessonLimit = 8;

// One period of one day.
struct LessonSlot {
    qint64 period = 0;
    QString day{};
    friend bool operator==(const LessonSlot&, const LessonSlot&) = default;
};

inline size_t qHash(const LessonSlot& slot, size_t seed = 0) {
    return qHashMulti(seed, slot.period, slot.day);
}

// An earlier plan offered for loading.
struct PastLesson {
    qint64 period = 0;
    LessonPlan plan{};
    QString day{};
    friend bool operator==(const PastLesson&, const PastLesson&) = default;
};

// Slot → new plan, or nothing to delete the slot's plan; applied in the map's order.
using LessonChanges = OrderedMap<LessonSlot, std::optional<LessonPlan>>;

// Up to eight other plans of the subject (of any subject when it is blank), latest day first and on
// one day the highest period first.
// The plan written for one period of one day, or null.
[[nodiscard]] const LessonPlan* lessonPlanAt(const LessonPlans& plans, const QString& ymd, qint64 period);
[[nodiscard]] QList<PastLesson> pastLessons(const LessonPlans& plans, const LessonSlot& slot, const QString& subject);
// The plans with the plans of a and b exchanged; nothing when neither slot holds a plan.
[[nodiscard]] std::optional<LessonPlans> swapLessonPlans(const LessonPlans& plans, const LessonSlot& a,
                                                         const LessonSlot& b);
// The plans with days older than 400 days before today dropped and the changes applied; an empty
// plan removes its slot and a day without plans goes.
[[nodiscard]] LessonPlans applyLessonChanges(const LessonPlans& plans, const LessonChanges& changes,
                                             const QString& today);
// Typed or pasted activities, one per line, without their list marks.
[[nodiscard]] QStringList parseActivities(const QString& text);
// ① … ⑳ for the first twenty activities, then "21." and so on.
[[nodiscard]] QString activityMark(qsizetype index);

} // namespace veltro
