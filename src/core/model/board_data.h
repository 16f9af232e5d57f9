#pragma once

#include "core/model/json.h"
#include "core/model/ordered_map.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace veltro {

// One dish of a school meal.
struct Dish {
    QString name{};            // cleaned of allergen marks; never empty
    QList<qint64> allergens{}; // distinct, ascending

    // The cached form: name, allergens. Items of allergens that are not numbers are passed over.
    static Dish fromJson(const Json& j);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const Dish&, const Dish&) = default;
};

// One meal of one day as the school's meal service gives it.
struct MealInfo {
    QString date{}; // serving day
    QString type{}; // the service's name of the meal; the lunch contains "중식"
    QList<Dish> dishes{};
    QString kcal{}; // "612.3 kcal" style text, the service's text, or empty
    QString origin{};
    QString nutrition{};

    // The cached form. Items of dishes that are not objects are passed over.
    static MealInfo fromJson(const Json& j);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const MealInfo&, const MealInfo&) = default;
};

// One day of the school's calendar.
struct SchoolEvent {
    QString date{};
    QString name{};                   // never empty
    std::optional<QString> dayKind{}; // the kind of school day, e.g. a holiday without classes

    // The cached form; dayKind is written only when present.
    static SchoolEvent fromJson(const Json& j);
    [[nodiscard]] Json toJson() const;
    // A day off: the kind of day names a closure (휴업) or a public holiday (공휴).
    [[nodiscard]] bool isHoliday() const;
    friend bool operator==(const SchoolEvent&, const SchoolEvent&) = default;
};

// Day text → that day's meals, in the order fetched.
using MealsByDate = OrderedMap<QString, QList<MealInfo>>;
// Weekday number (0 = Sunday) → period number → subject: one fetched week of the class timetable.
using FetchedTimetable = OrderedMap<qint64, OrderedMap<qint64, QString>>;
// Day text of a week's Monday → that week's timetable.
using FetchedTimetables = OrderedMap<QString, FetchedTimetable>;
// Month text (yyyyMM) → that month's school events.
using EventsByMonth = OrderedMap<QString, QList<SchoolEvent>>;

struct BoardDataPatch {
    std::optional<MealsByDate> mealsByDate{};
    std::optional<FetchedTimetables> timetables{};
    std::optional<QList<SchoolEvent>> events{};
    std::optional<EventsByMonth> eventsByMonth{};
};

// What the board fetched for the chosen school and class: meals, the class timetable and the
// school calendar. Not part of the stored configuration; the board-data store caches it itself.
struct BoardData {
    QList<MealInfo> todayMeals{};          // meals of the day the board shows
    QList<MealInfo> nextMeals{};           // meals of the first later day with dishes
    std::optional<QString> nextMealDate{}; // that later day
    MealsByDate mealsByDate{};
    FetchedTimetables timetables{};
    QList<SchoolEvent> events{}; // events of the month the board shows
    EventsByMonth eventsByMonth{};

    // The shown day's meals always carry over; the store builds a new value when the day changes.
    [[nodiscard]] BoardData copyWith(const BoardDataPatch& patch) const;
    [[nodiscard]] QList<MealInfo> mealsOn(const QString& day) const;
    [[nodiscard]] QList<SchoolEvent> eventsIn(const QString& month) const;
    // Days with at least one dish, ascending.
    [[nodiscard]] QStringList mealDates() const;
    friend bool operator==(const BoardData&, const BoardData&) = default;
};

// The Korean name of an allergen number of the meal service (1 to 18); other numbers give their
// decimal text.
[[nodiscard]] QString allergenName(qint64 number);

} // namespace veltro
