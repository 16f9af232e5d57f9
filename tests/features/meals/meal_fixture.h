#pragma once

#include "core/data/neis_answers.h"
#include "core/model/board_data.h"
#include "support/fixtures.h"

#include <QTest>

// Meals as the meal service answers them (two recorded answers: the first week of March and the two
// weeks after), read by the service's own reader and grouped by day like the board's cache.
namespace veltro::test {

inline MealsByDate fixtureMeals() {
    MealsByDate byDate;
    for (const QString& file : {QStringLiteral("neis/meals.json"), QStringLiteral("neis/meals_week.json")}) {
        const auto answer = readNeisAnswer(QStringLiteral("mealServiceDietInfo"), readFixture(file));
        if (!answer.ok()) {
            qWarning("unreadable meal fixture");
            return {};
        }
        for (const MealInfo& meal : mealsFromRows(answer.value)) {
            QList<MealInfo> day = byDate.value(meal.date);
            day.append(meal);
            byDate.insert(meal.date, day);
        }
    }
    return byDate;
}

} // namespace veltro::test
