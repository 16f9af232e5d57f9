/*
 * Checks the meal rules. These cover picking the midday meal, matching dish allergens against a
 * class's allergies, and naming the shown day relative to today. They also cover a fit token that
 * changes with dishes and allergies, guessing a dish kind from its name, and laying dishes out on
 * a tray inside a given box. The helpers build meals on one fixed day with allergen-free dishes,
 * so each case changes only what it tests. One case reads a stored service answer through
 * readNeisAnswer and mealsFromRows to check kinds on real dish names.
 */
#include "core/logic/meals/meal_rules.h"

#include "core/data/neis_answers.h"
#include "support/fixtures.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// All meals share one day, since these rules look at type and dishes.
MealInfo meal(const QString& type, const QList<Dish>& dishes, const QString& kcal = {}) {
    return MealInfo{.date = u"20250305"_s, .type = type, .dishes = dishes, .kcal = kcal};
}

// Dishes without allergens, for cases that look only at names.
QList<Dish> named(const QStringList& names) {
    QList<Dish> dishes;
    for (const QString& name : names) {
        dishes.append(Dish{name, {}});
    }
    return dishes;
}

// Number of wells in each tray row, top row first.
QList<int> rowSizes(const TrayLayout& tray) {
    QList<int> sizes;
    for (const auto& row : tray.rows) {
        sizes.append(static_cast<int>(row.size()));
    }
    return sizes;
}

} // namespace

class TestMealRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lunchIsTheMiddayMeal_data() {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("lunch");
        QTest::newRow("three meals") << QStringList{u"조식"_s, u"중식"_s, u"석식"_s} << u"중식"_s;
        // A single meal is taken even when it is dinner.
        QTest::newRow("only dinner") << QStringList{u"석식"_s} << u"석식"_s;
        // Without a midday meal, the first meal in the list is taken.
        QTest::newRow("no lunch among two") << QStringList{u"조식"_s, u"석식"_s} << u"조식"_s;
        // A type carrying extra text after the lunch name still counts as lunch.
        QTest::newRow("lunch with a longer name") << QStringList{u"조식"_s, u"중식(특식)"_s} << u"중식(특식)"_s;
        // An empty expected type means lunchOf must find nothing.
        QTest::newRow("no meals") << QStringList{} << QString();
    }
    void lunchIsTheMiddayMeal() {
        QFETCH(QStringList, types);
        QFETCH(QString, lunch);
        QList<MealInfo> meals;
        for (const QString& type : types) {
            meals.append(meal(type, named({type + u"밥"_s})));
        }
        const auto found = lunchOf(meals);
        QCOMPARE(found.has_value(), !lunch.isEmpty());
        if (found) {
            QCOMPARE(found->type, lunch);
        }
    }

    void warnsOnlyTheClassAllergensOnce() {
        const MealInfo lunch = meal(u"중식"_s, {Dish{u"된장국"_s, {5, 6}}, Dish{u"빵"_s, {1, 6, 13}}});
        // Allergen 6 sits in both dishes but is warned once; 1 and 5 are not in the class list.
        QCOMPARE(warnedAllergens(lunch, {6, 13}), (QList<qint64>{6, 13}));
        QCOMPARE(warnedAllergens(lunch, {13, 6, 2}), (QList<qint64>{6, 13})); // ascending whatever the order
        // Class allergies absent from the meal give no warning.
        QCOMPARE(warnedAllergens(lunch, {2}), QList<qint64>());
        // No meal gives an empty list rather than failing.
        QCOMPARE(warnedAllergens(std::nullopt, {6}), QList<qint64>());
        // Per-dish check: the soup carries 5 and 6, and only 6 is in the class list.
        QCOMPARE(warnedAllergensOf(lunch.dishes[0], {6, 13}), QList<qint64>{6});
        QCOMPARE(allergenWarning({6, 13}), u"조심 · 밀, 아황산류"_s);
    }

    void titleNamesTheDayNearToday_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("title");
        QTest::newRow("today") << u"20250305"_s << u"20250305"_s << u"오늘의 급식"_s;
        QTest::newRow("tomorrow") << u"20250306"_s << u"20250305"_s << u"내일 급식"_s;
        QTest::newRow("yesterday") << u"20250304"_s << u"20250305"_s << u"어제 급식"_s;
        // Beyond one day either way, the title is month/day with the weekday.
        QTest::newRow("two days ahead") << u"20250307"_s << u"20250305"_s << u"3/7(금) 급식"_s;
        // Neighbour days are found by calendar date, not by digits, so a month end or a year end
        // is still one day apart.
        QTest::newRow("tomorrow in a new month") << u"20250301"_s << u"20250228"_s << u"내일 급식"_s;
        QTest::newRow("last year") << u"20241231"_s << u"20250101"_s << u"어제 급식"_s;
        // A day that cannot be read as eight digits is shown as it stands.
        QTest::newRow("unreadable day") << u"2025-3-7"_s << u"20250305"_s << u"2025-3-7 급식"_s;
    }
    void titleNamesTheDayNearToday() {
        QFETCH(QString, shown);
        QFETCH(QString, today);
        QFETCH(QString, title);
        QCOMPARE(mealTitle(shown, today), title);
    }

    void fitTokenFollowsDishesAndAllergies() {
        const MealInfo lunch = meal(u"중식"_s, {Dish{u"된장국"_s, {5, 6}}, Dish{u"밥"_s, {}}}, u"600 kcal"_s);
        // The same input gives the same token, so a stored token can be compared with a fresh one.
        const quint64 token = mealFitToken(lunch, {6});
        QCOMPARE(mealFitToken(lunch, {6}), token);
        MealInfo otherEnergy = lunch;
        otherEnergy.kcal = u"700 kcal"_s;
        QCOMPARE(mealFitToken(otherEnergy, {6}), token); // the energy is not in the dish list

        QVERIFY(mealFitToken(lunch, {6, 13}) != token); // a new class allergy, same dishes
        // An empty class list also changes the token.
        QVERIFY(mealFitToken(lunch, {}) != token);
        MealInfo renamed = lunch;
        renamed.dishes[1].name = u"쌀밥"_s;
        // Dish names are part of the token.
        QVERIFY(mealFitToken(renamed, {6}) != token);
        MealInfo moreAllergens = lunch;
        moreAllergens.dishes[1].allergens = {6};
        // Adding an allergen to a dish changes the token.
        QVERIFY(mealFitToken(moreAllergens, {6}) != token);
        MealInfo swapped = lunch;
        swapped.dishes.swapItemsAt(0, 1);
        // Dish order is part of the token.
        QVERIFY(mealFitToken(swapped, {6}) != token);
        // Moving an allergen from one dish to the next is a change too.
        const MealInfo a = meal(u"중식"_s, {Dish{u"국"_s, {1}}, Dish{u"밥"_s, {}}});
        const MealInfo b = meal(u"중식"_s, {Dish{u"국"_s, {}}, Dish{u"밥"_s, {1}}});
        // Allergens must be tied to their dish in the token, or these meals, with equal names and
        // equal allergen sets, would give the same one.
        QVERIFY(mealFitToken(a, {}) != mealFitToken(b, {}));
    }

    void dishKindFromItsName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<MealKind>("kind");
        // Adds one row per name, titled with the name, all expecting the same kind.
        const auto rows = [](const QStringList& names, MealKind kind) {
            for (const QString& name : names) {
                QTest::newRow(qPrintable(name)) << name << kind;
            }
        };
        // Rice is found even with allergen numbers or blanks inside the name.
        rows({u"흰쌀밥"_s, u"카레덮밥"_s, u"김치볶음밥(5.9)"_s, u"비빔(1.5)밥"_s, u"현미 밥"_s, u"친환경쌀밥"_s,
              u"날치알비빔밥"_s},
             MealKind::rice);
        // Noodle dishes count as soups.
        rows({u"미역국"_s, u"갈비탕"_s, u"된장찌개"_s, u"잔치국수"_s, u"쇠고기미역국"_s, u"순두부찌개"_s,
              u"미소 라멘"_s, u"크림스프"_s, u"짬뽕"_s},
             MealKind::soup);
        // Milk, fruit, drinks and cake are desserts, including the one-syllable 배.
        rows({u"우유(2)"_s, u"사과"_s, u"요구르트"_s, u"배"_s, u"딸기우유"_s, u"초코케이크"_s, u"감귤주스"_s},
             MealKind::dessert);
        // Names containing 국, such as 국물떡볶이 and 떡국떡, must still come out as sides.
        rows({u"배추김치"_s, u"불고기"_s, u"국물떡볶이"_s, u"깍두기"_s, u"오징어볶음"_s, u"닭갈비"_s, u"떡국떡"_s},
             MealKind::side);
    }
    void dishKindFromItsName() {
        QFETCH(QString, name);
        QFETCH(MealKind, kind);
        QCOMPARE(mealKind(name), kind);
    }

    // The fixture is read through the same path as a live answer, so the names keep whatever marks
    // the service sends.
    void dishKindsOfAFetchedWeek() {
        // The dish names as the meal service sends them, through the service's own reading.
        const auto answer = readNeisAnswer(u"mealServiceDietInfo"_s, test::readFixture(u"neis/meals.json"_s));
        QVERIFY(answer.ok());
        QStringList seen;
        for (const MealInfo& m : mealsFromRows(answer.value)) {
            for (const Dish& dish : m.dishes) {
                // Each entry is name=label, so the failure message lists every pair seen.
                seen.append(dish.name + u'=' + mealKindLabel(mealKind(dish.name)));
            }
        }
        QVERIFY2(seen.contains(u"현미밥=밥"_s), qPrintable(seen.join(u", "_s)));
        QVERIFY2(seen.contains(u"쇠고기미역국=국 · 면"_s), qPrintable(seen.join(u", "_s)));
        QVERIFY2(seen.contains(u"배추김치=반찬"_s), qPrintable(seen.join(u", "_s)));
        QVERIFY2(seen.contains(u"요구르트=후식"_s), qPrintable(seen.join(u", "_s)));
        QVERIFY2(seen.contains(u"순두부찌개=국 · 면"_s), qPrintable(seen.join(u", "_s)));
    }

    void allergenLineOfADish_data() {
        QTest::addColumn<QList<qint64>>("dish");
        QTest::addColumn<QList<qint64>>("allergies");
        QTest::addColumn<QString>("line");
        // Only the dish allergens in the class list are named, after 포함.
        QTest::newRow("class allergic to one") << QList<qint64>{1, 2, 5} << QList<qint64>{5} << u"포함 · 대두"_s;
        // Names follow the dish's order, 1 before 5, not the class list's order.
        QTest::newRow("in the dish's order")
            << QList<qint64>{1, 2, 5} << QList<qint64>{5, 1} << u"포함 · 난류 · 대두"_s;
        // Without a match, every allergen number of the dish is listed.
        QTest::newRow("class allergic to none")
            << QList<qint64>{1, 2, 5} << QList<qint64>{13} << u"알레르기 1 · 2 · 5"_s;
        // A dish without allergens gives no line.
        QTest::newRow("no allergens") << QList<qint64>{} << QList<qint64>{5} << QString();
    }
    void allergenLineOfADish() {
        QFETCH(QList<qint64>, dish);
        QFETCH(QList<qint64>, allergies);
        QFETCH(QString, line);
        QCOMPARE(dishAllergenLine(Dish{u"된장국"_s, dish}, allergies), line);
    }

    void longSideNamesBreakInTwo_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // A long side name is broken into two lines at its middle.
        QTest::newRow("half way") << u"돼지고기김치볶음"_s << u"돼지고기\n김치볶음"_s;
        // A known word start near the middle moves the break to before it: 3 and 5 characters
        // here.
        QTest::newRow("before a vegetable") << u"양배추야채샐러드"_s << u"양배추\n야채샐러드"_s;
        // Nine characters break after the fifth, so the first line takes the extra one.
        QTest::newRow("odd length rounds up") << u"소불고기당면잡채볶음"_s.left(9) << u"소불고기당\n면잡채볶"_s;
        // The marker at the very start of the name gives no break there, so the middle is used: 4
        // and 4.
        QTest::newRow("marker too early") << u"야채돈까스와소스"_s << u"야채돈까\n스와소스"_s;
        // The break falls before 로스트, leaving 2 and 7 characters.
        QTest::newRow("before a roast") << u"치킨로스트감자구이"_s << u"치킨\n로스트감자구이"_s;
        // A name that already has spaces is left as it is.
        QTest::newRow("with spaces") << u"참치 마요 샐러드"_s << u"참치 마요 샐러드"_s;
        QTest::newRow("short") << u"배추김치"_s << u"배추김치"_s;
        // Only sides are broken; a long soup name stays on one line.
        QTest::newRow("long but a soup") << u"돼지고기김치찌개국"_s << u"돼지고기김치찌개국"_s;
    }
    void longSideNamesBreakInTwo() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(shownDishName(Dish{name, {}}, mealKind(name)), shown);
    }

    void trayRowsFollowTheWidth_data() {
        QTest::addColumn<QStringList>("dishes");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("desserts");
        // Seven sides plus rice and soup make nine dishes.
        const QStringList sevenSides{u"불고기"_s,     u"배추김치"_s, u"잡채"_s,      u"계란말이"_s,
                                     u"시금치나물"_s, u"두부조림"_s, u"오징어볶음"_s};
        const QStringList full = QStringList{u"흰쌀밥"_s, u"미역국"_s} + sevenSides;
        // At width 600 the sides go three to a row with the seventh alone, and rice and soup share
        // the last row.
        QTest::newRow("wide tray") << full << 600.0 << QList<int>{3, 3, 1, 2} << 0;
        // At 400 only two wells fit in a row, so the seven sides take four rows.
        QTest::newRow("narrow tray") << full << 400.0 << QList<int>{2, 2, 2, 1, 2} << 0;
        // 460 is still wide enough for three wells.
        QTest::newRow("just wide enough") << full << 460.0 << QList<int>{3, 3, 1, 2} << 0;
        // Three mains and no sides give a row of one and then a row of two; the milk goes to the
        // dessert strip.
        QTest::newRow("three mains") << QStringList{u"흰쌀밥"_s, u"미역국"_s, u"짜장면"_s, u"우유"_s} << 600.0
                                     << QList<int>{1, 2} << 1;
        // Desserts alone give no tray body and no rows.
        QTest::newRow("desserts only") << QStringList{u"우유"_s, u"사과"_s} << 600.0 << QList<int>{} << 2;
        QTest::newRow("nothing") << QStringList{} << 600.0 << QList<int>{} << 0;
    }
    void trayRowsFollowTheWidth() {
        QFETCH(QStringList, dishes);
        QFETCH(qreal, width);
        QFETCH(QList<int>, rows);
        QFETCH(int, desserts);
        // The height stays 500 in every case; only the width changes.
        const QSizeF box(width, 500);
        const TrayLayout tray = layOutTray(named(dishes), box, 1.0);
        QCOMPARE(rowSizes(tray), rows);
        QCOMPARE(tray.desserts.size(), desserts);
        // A tray body exists exactly when there are wells.
        QCOMPARE(tray.body.has_value(), !rows.isEmpty());
        // Sides stay in menu order on top, the mains come last; every well is inside the tray body.
        int lastDish = -1;
        bool mainsStarted = false;
        for (const auto& row : tray.rows) {
            for (const TrayPlace& place : row) {
                // Rice and soup are the mains; any other kind in a row is a side.
                const bool main = place.kind == MealKind::rice || place.kind == MealKind::soup;
                QVERIFY(!mainsStarted || main);
                mainsStarted = mainsStarted || main;
                if (!main) {
                    // Sides must keep rising menu indexes.
                    QVERIFY(place.dish > lastDish);
                    lastDish = place.dish;
                }
                QVERIFY(tray.body->contains(place.rect));
                // All wells of a row share one width.
                QCOMPARE(place.rect.width(), row.front().rect.width());
            }
        }
        for (const TrayPlace& place : tray.desserts) {
            QVERIFY(QRectF(QPointF(), box).contains(place.rect));
            // Desserts lie below the body and its shadow.
            QVERIFY(!tray.body || place.rect.top() > tray.body->bottom() + tray.shadowOffset);
        }
        if (!tray.body && desserts > 0) {
            QCOMPARE(tray.desserts.front().rect.height(), box.height()); // the strip fills the box
        }
    }

    void trayGeometryAtScale() {
        // Wells of the first row: margin 14, gaps 0.7 × 16, equal widths; the strip is 0.19 of the height.
        const TrayLayout tray = layOutTray(named({u"불고기"_s, u"김치"_s, u"잡채"_s, u"밥"_s, u"국"_s, u"우유"_s}),
                                           QSizeF(1000, 1000), 1.0);
        QVERIFY(tray.body);
        const auto& first = tray.rows.front();
        QCOMPARE(first.front().rect.left(), 14.0);
        QCOMPARE(first[1].rect.left() - first[0].rect.right(), 0.7 * 16);
        QCOMPARE(first.back().rect.right(), 1000.0 - 14);
        // The strip height is 0.19 × 1000.
        QCOMPARE(tray.desserts.front().rect.height(), 190.0);
        // The gap is the smaller of 16 × scale and 0.025 × height: here 16 against 25, so 16.
        QCOMPARE(tray.body->bottom() + tray.shadowOffset + 16, tray.desserts.front().rect.top());
        // A short box takes the height-relative gap: 0.025 × 200 = 5.
        const TrayLayout small = layOutTray(named({u"밥"_s, u"우유"_s}), QSizeF(400, 200), 2.0);
        // At scale 2 the choice is 32 against 0.025 × 200 = 5, so 5.
        QCOMPARE(small.desserts.front().rect.top() - (small.body->bottom() + small.shadowOffset), 5.0);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestMealRules)
#include "tst_meal_rules.moc"
