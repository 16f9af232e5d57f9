/*
 * Works out small board values from the document: today's lunch dish, presenter numbers,
 * unfinished homework and absent names, each by a free function that only reads its inputs.
 */
#include "app/board/board_values.h"

#include "core/logic/classroom/presenter.h"
#include "core/logic/classroom/roster.h"
#include "core/logic/homework/homework.h"

#include <algorithm>

namespace veltro {

using namespace Qt::StringLiterals;

std::optional<QString> lunchDishOf(const BoardData& data, const QString& today) {
    // Only the first meal dated today is looked at; no meal for today gives nothing.
    const auto meal = std::find_if(data.todayMeals.begin(), data.todayMeals.end(),
                                   [&](const MealInfo& m) { return m.date == today; });
    if (meal == data.todayMeals.end())
        return std::nullopt;
    for (const Dish& dish : meal->dishes) {
        const QString name = dish.name.trimmed();
        // Trimmed names of one character or fewer are skipped, so " " or "x" lets the next dish
        // win; no such dish gives nothing.
        if (name.size() > 1)
            return name;
    }
    return std::nullopt;
}

QList<qint64> boardPresenterNumbers(const AppConfig& config) {
    // Fewer than two names give an empty list, whatever the presenter settings.
    if (namesOf(config.students).size() < 2)
        return {};
    return presenterNumbers(config.students, config.presenter);
}

QList<Homework> pendingHomework(const AppConfig& config) {
    QList<Homework> out;
    for (const Homework& hw : config.homework) {
        if (!isSettled(hw, config.students, config.studentJoined, config.attendance) ||
            !owingStudents(hw, config.students, config.studentJoined, config.attendance).isEmpty())
            out.append(hw);
    }
    std::stable_sort(out.begin(), out.end(), [](const Homework& a, const Homework& b) {
        // Homework without a due day compares as u"99999999"; stable_sort keeps document order
        // among equal dues.
        return a.due.value_or(u"99999999"_s) < b.due.value_or(u"99999999"_s);
    });
    return out;
}

QStringList absentNamesOf(const QStringList& students, const QList<qint64>& absentNumbers) {
    QStringList out;
    for (qint64 n : absentNumbers) {
        const QString name = nameOfNumber(students, n);
        if (!name.isEmpty())
            out.append(name);
    }
    return out;
}

} // namespace veltro
