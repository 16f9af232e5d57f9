/*
 * Converts lesson plans between their stored JSON form and LessonPlan values, both one plan at a
 * time and for the whole day-by-period map. lessonPlansFromJson walks each day object and each
 * numeric period key, reads every plan with LessonPlan::fromJson inside json::within, and keeps
 * only plans with a goal or activities. lessonPlansToJson writes the map back, one plan at a time
 * through toJson.
 */
#include "core/model/lesson_plan.h"

using namespace Qt::StringLiterals;

namespace veltro {

LessonPlan LessonPlan::fromJson(const Json& j) {
    QStringList activities;
    if (const Json* list = json::readArray(j, "activities")) {
        for (const Json& item : *list) {
            QString activity = json::textForm(item);
            // Blank lines are dropped; what is kept stays exactly as typed.
            if (!activity.trimmed().isEmpty())
                activities.append(std::move(activity));
        }
    }
    return LessonPlan{
        .subject = json::readTextForm(j, "subject"),
        .goal = json::readTextForm(j, "goal"),
        .activities = activities,
        .current = json::readOptInt(j, "current"),
    };
}

Json LessonPlan::toJson() const {
    // Empty fields and an absent current are left out, so a default plan is written as {}.
    Json j = Json::object();
    if (!subject.isEmpty())
        j["subject"] = json::text(subject);
    if (!goal.isEmpty())
        j["goal"] = json::text(goal);
    if (!activities.isEmpty())
        j["activities"] = json::textList(activities);
    if (current)
        j["current"] = *current;
    return j;
}

// For current, clearCurrent wins, then a current given in the patch, then the old index; subject
// takes the patch value when one is given.
LessonPlan LessonPlan::copyWith(const LessonPlanPatch& patch) const {
    return LessonPlan{
        .subject = patch.subject.value_or(subject),
        .goal = goal,
        .activities = activities,
        .current = patch.clearCurrent ? std::nullopt : (patch.current ? patch.current : current),
    };
}

LessonPlans lessonPlansFromJson(const Json& value) {
    LessonPlans out;
    if (!value.is_object())
        return out;
    for (auto day = value.begin(); day != value.end(); ++day) {
        if (!day->is_object())
            continue;
        DayLessonPlans plans;
        for (auto slot = day->begin(); slot != day->end(); ++slot) {
            bool ok = false;
            // Period keys must read as whole numbers: "3" gives 3, while "a" or an empty key is
            // skipped.
            const qint64 period = qstr(slot.key()).toLongLong(&ok);
            if (!ok || !slot->is_object())
                continue;
            // A plan under day d and period 3 is read within the path "d.3".
            const LessonPlan plan =
                json::within(day.key() + '.' + slot.key(), [&] { return LessonPlan::fromJson(*slot); });
            // A plan with only a subject holds nothing the teacher wrote.
            if (!plan.goal.trimmed().isEmpty() || !plan.activities.isEmpty())
                plans.insert(period, plan);
        }
        if (!plans.isEmpty())
            out.insert(qstr(day.key()), plans);
    }
    return out;
}

Json lessonPlansToJson(const LessonPlans& plans) {
    return json::map(plans, [](const DayLessonPlans& day) {
        Json j = Json::object();
        for (const auto& [period, plan] : day)
            j[std::to_string(period)] = plan.toJson();
        return j;
    });
}

} // namespace veltro
