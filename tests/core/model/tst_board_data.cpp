/*
 * Checks the board's cached records and its lookups. cachedForms reads a stored MealInfo or
 * SchoolEvent, expects the written form in a fixed key order, and expects a second read to give
 * the same value. wrongKindsFail checks that a wrong JSON kind fails with the path to the bad
 * value. The remaining tests cover isHoliday, BoardData's lookups by day and by month, copyWith,
 * and allergenName's fallback for numbers outside its table.
 */
#include "core/model/board_data.h"
#include "record_checks.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Builds a meal whose type is always the same, so a test varies only the day and the dishes.
MealInfo meal(const QString& date, QList<Dish> dishes) {
    return MealInfo{.date = date, .type = u"중식"_s, .dishes = std::move(dishes)};
}

} // namespace

class TestBoardData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cachedForms_data() {
        QTest::addColumn<bool>("event");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        // Every meal key is written even when nothing was stored, and dishes is written as an
        // empty list.
        QTest::newRow("empty meal") << false << QByteArray("{}")
                                    << QByteArray(
                                           "{'date':'','type':'','dishes':[],'kcal':'','origin':'','nutrition':''}");
        // A dish item that is not an object (the 3) is dropped. An empty object becomes a dish
        // with an empty name. Allergens keep numbers only: the text '2' is dropped and 5.0 is
        // written as 5.
        QTest::newRow("full meal; dish items and allergens that are not kept skipped")
            << false
            << QByteArray("{'nutrition':'n','origin':'o','kcal':'612.3 kcal','dishes':[{'allergens':[1,'2',5.0],"
                          "'name':'밥'},3,{}],'type':'중식','date':'20250303'}")
            << QByteArray("{'date':'20250303','type':'중식','dishes':[{'name':'밥','allergens':[1,5]},{'name':'',"
                          "'allergens':[]}],'kcal':'612.3 kcal','origin':'o','nutrition':'n'}");
        // A null dayKind is left out of the written event rather than written as null.
        QTest::newRow("event without a kind of day")
            << true << QByteArray("{'name':'개학식','date':'20250303','dayKind':null}")
            << QByteArray("{'date':'20250303','name':'개학식'}");
        QTest::newRow("event with a kind of day")
            << true << QByteArray("{'dayKind':'휴업일','name':'재량휴업일','date':'20250502'}")
            << QByteArray("{'date':'20250502','name':'재량휴업일','dayKind':'휴업일'}");
    }
    void cachedForms() {
        QFETCH(bool, event);
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        // The same stored text is read as an event or as a meal, depending on the row's flag.
        const Json j = test::jsonOf(stored);
        if (event) {
            const SchoolEvent e = SchoolEvent::fromJson(j);
            QCOMPARE(test::compact(e.toJson()), test::compact(written));
            QCOMPARE(SchoolEvent::fromJson(e.toJson()), e);
        } else {
            const MealInfo m = MealInfo::fromJson(j);
            QCOMPARE(test::compact(m.toJson()), test::compact(written));
            QCOMPARE(MealInfo::fromJson(m.toJson()), m);
        }
    }

    void wrongKindsFail_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("path");
        QTest::newRow("kcal a number") << QByteArray("{'kcal':612}") << u"kcal"_s;
        QTest::newRow("dishes an object") << QByteArray("{'dishes':{}}") << u"dishes"_s;
        // The path goes through the list index into the dish, giving dishes[0].name rather than
        // only dishes.
        QTest::newRow("dish name a number") << QByteArray("{'dishes':[{'name':1}]}") << u"dishes[0].name"_s;
        QTest::newRow("allergens a text") << QByteArray("{'dishes':[{'allergens':'1'}]}") << u"dishes[0].allergens"_s;
    }
    void wrongKindsFail() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, path);
        const QString error = test::formatErrorOf([&] { return MealInfo::fromJson(test::jsonOf(stored)); });
        QVERIFY2(error.startsWith(path + u':'), qPrintable(error));
    }

    void holidays_data() {
        QTest::addColumn<std::optional<QString>>("dayKind");
        QTest::addColumn<bool>("holiday");
        // Two of these dayKind texts count as a holiday. A third text does not, and neither does a
        // missing dayKind.
        QTest::newRow("Saturday closure") << std::optional(u"토요휴업일"_s) << true;
        QTest::newRow("substitute public holiday") << std::optional(u"대체공휴일"_s) << true;
        QTest::newRow("other kind of day") << std::optional(u"해당없음"_s) << false;
        QTest::newRow("no kind of day") << std::optional<QString>() << false;
    }
    void holidays() {
        QFETCH(std::optional<QString>, dayKind);
        QFETCH(bool, holiday);
        QCOMPARE((SchoolEvent{.date = u"20250301"_s, .name = u"x"_s, .dayKind = dayKind}.isHoliday()), holiday);
    }

    void lookups() {
        const Dish rice{.name = u"밥"_s};
        const BoardData data{.mealsByDate = {{u"20250305"_s, {meal(u"20250305"_s, {rice})}},
                                             {u"20250304"_s, {meal(u"20250304"_s, {}), meal(u"20250304"_s, {rice})}},
                                             {u"20250303"_s, {meal(u"20250303"_s, {})}},
                                             {u"20250306"_s, {}}},
                             .eventsByMonth = {{u"202503"_s, {SchoolEvent{.date = u"20250303"_s, .name = u"a"_s}}}}};
        // mealDates keeps only days that have a meal with at least one dish. The day with only an
        // empty meal and the day with an empty list are left out. The result is ascending even
        // though the later day is listed first.
        QCOMPARE(data.mealDates(), (QStringList{u"20250304"_s, u"20250305"_s}));
        // mealsOn returns every meal of the day, including the one with no dishes.
        QCOMPARE(data.mealsOn(u"20250304"_s).size(), 2);
        // A day with no entry gives an empty list rather than a failure.
        QVERIFY(data.mealsOn(u"20250401"_s).isEmpty());
        // Events are keyed by a six-digit year and month. An unknown month gives an empty list.
        QCOMPARE(data.eventsIn(u"202503"_s).size(), 1);
        QVERIFY(data.eventsIn(u"202504"_s).isEmpty());
    }

    void copyWithKeepsShownDay() {
        const BoardData data{.todayMeals = {meal(u"20250303"_s, {})},
                             .nextMeals = {meal(u"20250304"_s, {})},
                             .nextMealDate = u"20250304"_s};
        const QList<SchoolEvent> events{SchoolEvent{.date = u"20250303"_s, .name = u"a"_s}};
        // Only events is given, so todayMeals, nextMeals and nextMealDate must come through
        // unchanged. Every other field stays at its default in the expected value.
        const BoardData changed = data.copyWith({.events = events});
        QCOMPARE(changed, (BoardData{.todayMeals = data.todayMeals,
                                     .nextMeals = data.nextMeals,
                                     .nextMealDate = data.nextMealDate,
                                     .events = events}));
    }

    void allergenNames_data() {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("name");
        // Numbers 1 through 18 have names. Zero and 19 fall outside the table and come back as the
        // number's own text.
        QTest::newRow("first") << qint64(1) << u"난류"_s;
        QTest::newRow("last") << qint64(18) << u"조개류"_s;
        QTest::newRow("past the table") << qint64(19) << u"19"_s;
        QTest::newRow("zero") << qint64(0) << u"0"_s;
    }
    void allergenNames() {
        QFETCH(qint64, number);
        QFETCH(QString, name);
        QCOMPARE(allergenName(number), name);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestBoardData)
#include "tst_board_data.moc"
