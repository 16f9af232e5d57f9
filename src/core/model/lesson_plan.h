#pragma once

#include "core/model/json.h"
#include "core/model/ordered_map.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace veltro {

struct LessonPlanPatch {
    std::optional<QString> subject{};
    std::optional<qint64> current{};
    bool clearCurrent = false; // wins over current
};

// The goal and activities the teacher wrote for one period of one day.
struct LessonPlan {
    QString subject{}; // the period's subject when the plan was written
    QString goal{};
    QStringList activities{};        // never blank
    std::optional<qint64> current{}; // index of the activity in progress

    static LessonPlan fromJson(const Json& j);
    [[nodiscard]] Json toJson() const;
    // Goal and activities never change through a copy; a new plan is built instead.
    [[nodiscard]] LessonPlan copyWith(const LessonPlanPatch& patch) const;
    friend bool operator==(const LessonPlan&, const LessonPlan&) = default;
};

// Period number → plan, and day text → the day's plans; keys keep their stored order.
using DayLessonPlans = OrderedMap<qint64, LessonPlan>;
using LessonPlans = OrderedMap<QString, DayLessonPlans>;

// Reads the stored plans leniently: anything but an object gives no plans; days and periods that
// do not read are skipped, and plans without a goal or activities are dropped, as is a day left
// without plans. A plan with a value of the wrong kind inside still fails the read.
[[nodiscard]] LessonPlans lessonPlansFromJson(const Json& value);
// Writes every plan as it stands, period numbers as decimal texts.
[[nodiscard]] Json lessonPlansToJson(const LessonPlans& plans);

} // namespace veltro
