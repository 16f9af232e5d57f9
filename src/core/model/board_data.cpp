/*
 * Reads and writes the cached forms of dishes, meals and school events, and answers lookups on
 * fetched board data. The readers skip list items of the wrong type instead of failing, so partly
 * malformed input still gives a value. BoardData's copyWith and lookups work only on its day- and
 * month-keyed maps. allergenName turns the meal service's allergen numbers into names.
 */
#include "core/model/board_data.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Keeps only the numeric items of the array under key, in order, so [1, "x", 5] gives [1, 5]. When
// json::readArray finds no array, the list is empty.
QList<qint64> numbersOnly(const Json& j, std::string_view key) {
    QList<qint64> out;
    if (const Json* list = json::readArray(j, key)) {
        for (const Json& item : *list) {
            if (item.is_number())
                out.append(json::toInt(item, key));
        }
    }
    return out;
}

} // namespace

Dish Dish::fromJson(const Json& j) {
    return Dish{.name = json::readText(j, "name"), .allergens = numbersOnly(j, "allergens")};
}

Json Dish::toJson() const {
    Json j = Json::object();
    j["name"] = json::text(name);
    j["allergens"] = json::intList(allergens);
    return j;
}

MealInfo MealInfo::fromJson(const Json& j) {
    QList<Dish> dishes;
    if (const Json* list = json::readArray(j, "dishes")) {
        qsizetype index = 0;
        for (const Json& item : *list) {
            // The label counts every item, skipped ones included, so "dishes[2]" always names the
            // third item of the source array; the Dish parse runs under it through json::within.
            const std::string where = "dishes[" + std::to_string(index++) + ']';
            if (item.is_object())
                dishes.append(json::within(where, [&] { return Dish::fromJson(item); }));
        }
    }
    return MealInfo{
        .date = json::readText(j, "date"),
        .type = json::readText(j, "type"),
        .dishes = dishes,
        .kcal = json::readText(j, "kcal"),
        .origin = json::readText(j, "origin"),
        .nutrition = json::readText(j, "nutrition"),
    };
}

Json MealInfo::toJson() const {
    Json j = Json::object();
    j["date"] = json::text(date);
    j["type"] = json::text(type);
    j["dishes"] = json::recordList(dishes);
    j["kcal"] = json::text(kcal);
    j["origin"] = json::text(origin);
    j["nutrition"] = json::text(nutrition);
    return j;
}

SchoolEvent SchoolEvent::fromJson(const Json& j) {
    return SchoolEvent{
        .date = json::readText(j, "date"),
        .name = json::readText(j, "name"),
        .dayKind = json::readOptText(j, "dayKind"),
    };
}

Json SchoolEvent::toJson() const {
    Json j = Json::object();
    j["date"] = json::text(date);
    j["name"] = json::text(name);
    if (dayKind)
        j["dayKind"] = json::text(*dayKind);
    return j;
}

bool SchoolEvent::isHoliday() const {
    // An absent dayKind is never a holiday. Otherwise this is a substring test, so any kind text
    // that merely contains either word counts.
    return dayKind && (dayKind->contains(u"휴업"_s) || dayKind->contains(u"공휴"_s));
}

BoardData BoardData::copyWith(const BoardDataPatch& patch) const {
    // The three shown-day fields are always copied unchanged; only the four keyed collections can
    // be replaced by the patch.
    return BoardData{
        .todayMeals = todayMeals,
        .nextMeals = nextMeals,
        .nextMealDate = nextMealDate,
        .mealsByDate = patch.mealsByDate.value_or(mealsByDate),
        .timetables = patch.timetables.value_or(timetables),
        .events = patch.events.value_or(events),
        .eventsByMonth = patch.eventsByMonth.value_or(eventsByMonth),
    };
}

QList<MealInfo> BoardData::mealsOn(const QString& day) const {
    // A day that is not a key gives an empty list, so callers need not check for it first.
    return mealsByDate.value(day);
}

QList<SchoolEvent> BoardData::eventsIn(const QString& month) const {
    return eventsByMonth.value(month);
}

QStringList BoardData::mealDates() const {
    QStringList out;
    for (const auto& [day, meals] : mealsByDate) {
        // A day whose meals all have empty dish lists is left out, and so is a day with no meals
        // at all.
        if (std::any_of(meals.cbegin(), meals.cend(), [](const MealInfo& m) { return !m.dishes.isEmpty(); }))
            out.append(day);
    }
    // Sorted as text, so the map's own order of days is not kept.
    out.sort();
    return out;
}

QString allergenName(qint64 number) {
    static const std::array<QString, 18> names = {
        u"난류"_s,     u"우유"_s, u"메밀"_s,   u"땅콩"_s,     u"대두"_s,   u"밀"_s,
        u"고등어"_s,   u"게"_s,   u"새우"_s,   u"돼지고기"_s, u"복숭아"_s, u"토마토"_s,
        u"아황산류"_s, u"호두"_s, u"닭고기"_s, u"쇠고기"_s,   u"오징어"_s, u"조개류"_s,
    };
    // Numbers 1 to 18 index the table one-based, so 1 gives the first name and 18 the last. 0, 19
    // or any negative number falls through to its decimal text; for example, 19 gives "19".
    if (number >= 1 && number <= qint64(names.size()))
        return names[size_t(number - 1)];
    return QString::number(number);
}

} // namespace veltro
