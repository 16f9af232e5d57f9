/*
 * Tests the meal card widget. Each test builds a CardPage, feeds MealCard::setInputs either a
 * fixture day or a hand-made lunch, renders it at a chosen size, and then checks child widgets
 * found by object name. The page's callbacks add a name to a list, so click tests compare that
 * list with the single callback they expect. The checks cover the header title and today pill,
 * which control runs which callback, allergen warnings and pills, the empty-body texts, the scale
 * and compact form for a card size, the two-column dish list, when text fitting restarts, and
 * screenshots in two palettes.
 */
#include "features/meals/meal_card.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "features/meals/meal_controls.h"
#include "meal_fixture.h"
#include "support/ui_screenshot.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// A fixed today for every test, so header titles and the today pill depend only on the shown day.
const QString today = u"20250311"_s;

// A card on a themed page that records which callback ran.
struct CardPage {
    // The themed parent. The layout reparents the card to it, so destroying the page also destroys
    // the card.
    QWidget root;
    // Names of the callbacks that ran, in call order. Click tests expect exactly one entry, and
    // the faded-arrow test expects none.
    QStringList calls;
    MealCard* card;

    explicit CardPage(const QString& palette = u"cream"_s) {
        // record(name) returns a callback that appends name to calls. The click test confirms that
        // each control reaches the callback named here.
        const auto record = [this](const QString& name) { return [this, name] { calls.append(name); }; };
        card = new MealCard(
            {record(u"prev"_s), record(u"next"_s), record(u"today"_s), record(u"week"_s), record(u"open"_s)});
        // The theme is placed on the root, the card's parent-to-be, before the layout adopts the
        // card.
        BoardTheme::place(&root, BoardTheme{paletteOf(palette), u"jua"_s, 1.0});
        auto* layout = new QVBoxLayout(&root);
        // Zero margins make the card fill the root, so the size given to show is the card's own
        // size; the scale and compact checks rely on this.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(card);
    }
    // The rendered image is dropped; these tests only read the layout and visibility that
    // rendering leaves behind.
    void show(QSize size) { (void)test::renderWidget(root, size); }
    // Returns null when no child has that object name, which is why the click test checks the
    // pointer before using it.
    template <class T = QWidget> [[nodiscard]] T* find(const QString& key) const { return card->findChild<T*>(key); }
    // The dish list is found by type, because the object name meal-dishes belongs to its FitToCard
    // wrapper.
    [[nodiscard]] MealDishes* dishes() const { return card->findChild<MealDishes*>(); }
    [[nodiscard]] FitToCard* fit() const { return find<FitToCard>(u"meal-dishes"_s); }
};

// Reloads the fixture on each call and takes that day's meals, an empty list if the fixture has
// none. Both arrows are on, loading is off and there is no error.
MealCard::Inputs fixtureDay(const QString& day, const QList<qint64>& allergies = {}) {
    const MealsByDate meals = test::fixtureMeals();
    return {meals.value(day), allergies, day, today, true, true, false, std::nullopt};
}

} // namespace

class TestMealCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Stops the run early if the built-in fonts fail to register, since text sizes and screenshots
    // depend on them.
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // Today, yesterday and tomorrow get relative titles, while two days ahead falls back to
    // month/day and weekday. The today pill shows on every day except today.
    void headerNamesTheDay_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("todayPill");
        QTest::newRow("today") << today << u"오늘의 급식"_s << false;
        QTest::newRow("tomorrow") << u"20250312"_s << u"내일 급식"_s << true;
        QTest::newRow("yesterday") << u"20250310"_s << u"어제 급식"_s << true;
        QTest::newRow("two days ahead") << u"20250313"_s << u"3/13(목) 급식"_s << true;
    }
    void headerNamesTheDay() {
        QFETCH(QString, shown);
        QFETCH(QString, title);
        QFETCH(bool, todayPill);
        CardPage page;
        page.card->setInputs(fixtureDay(shown));
        page.show({600, 420});
        QCOMPARE(page.find<QAbstractButton>(u"meal-title"_s)->text(), title);
        // Visibility only means something after show, which is why the page is rendered before
        // these checks.
        QCOMPARE(page.find(u"meal-today"_s)->isVisible(), todayPill);
    }

    // Two pairs share a callback: the week button and the title both open the week, and both the
    // dish area and the energy text call open.
    void controlsRunTheirCallbacks_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("call");
        QTest::newRow("previous day") << u"meal-prev"_s << u"prev"_s;
        QTest::newRow("next day") << u"meal-next"_s << u"next"_s;
        QTest::newRow("back to today") << u"meal-today"_s << u"today"_s;
        QTest::newRow("week button") << u"meal-week"_s << u"week"_s;
        QTest::newRow("title") << u"meal-title"_s << u"week"_s;
        QTest::newRow("dish area") << u"meal-dishes"_s << u"open"_s;
        QTest::newRow("energy text") << u"meal-kcal"_s << u"open"_s;
    }
    void controlsRunTheirCallbacks() {
        QFETCH(QString, key);
        QFETCH(QString, call);
        CardPage page;
        // A day other than today, so the today pill is visible and clickable, and fixtureDay keeps
        // both arrows available.
        page.card->setInputs(fixtureDay(u"20250313"_s));
        page.show({600, 420});
        QWidget* control = page.find(key);
        // A missing or hidden control fails here, instead of crashing or clicking nothing.
        QVERIFY(control && control->isVisible());
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        // Exactly one entry is required, so a control that fired two callbacks would also fail.
        QCOMPARE(page.calls, QStringList{call});
    }

    // With no previous or next day the arrows report isAvailable false, and a click on either must
    // record nothing.
    void fadedArrowsTakeNoTap() {
        CardPage page;
        MealCard::Inputs inputs = fixtureDay(today);
        inputs.hasPrev = false;
        inputs.hasNext = false;
        page.card->setInputs(inputs);
        page.show({600, 420});
        for (const QString& key : {u"meal-prev"_s, u"meal-next"_s}) {
            auto* arrow = page.find<MealFlatButton>(key);
            QVERIFY(!arrow->isAvailable());
            QTest::mouseClick(arrow, Qt::LeftButton, {}, arrow->rect().center());
        }
        QCOMPARE(page.calls, QStringList());
    }

    void allergensWarnOncePerCardAndPerDish() {
        CardPage page;
        const MealInfo lunch{.date = today,
                             .type = u"중식"_s,
                             .dishes = {Dish{u"된장국"_s, {5, 6}}, Dish{u"식빵"_s, {1, 6}}, Dish{u"밥"_s, {}}},
                             .kcal = u"600 kcal"_s};
        // The class allergies are 6 and 13. The soup lists 5 and 6, the bread 1 and 6, and the
        // rice none. Only 6 matches, so the band names one allergen even though two dishes carry
        // it, and those two dishes get the same pill.
        page.card->setInputs({{lunch}, {6, 13}, today, today, false, false, false, std::nullopt});
        page.show({600, 420});
        QWidget* band = page.find(u"meal-allergen-band"_s);
        QVERIFY(band->isVisible());
        QCOMPARE(band->accessibleName(), u"조심 · 밀"_s);
        const QList<MealDishes::Row> rows = page.dishes()->rows();
        // Every dish gets a row, whether or not it has a pill.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].pillText, u"밀"_s);
        QCOMPARE(rows[1].pillText, u"밀"_s);
        QVERIFY(!rows[2].pill);

        // With only 13, which no dish lists, the band hides and the first dish loses its pill. The
        // change shows without another render.
        page.card->setInputs({{lunch}, {13}, today, today, false, false, false, std::nullopt});
        QVERIFY(!band->isVisible());
        QVERIFY(!page.dishes()->rows()[0].pill);
    }

    // A pill that does not fit beside its name must not drop to a line of its own, where it would read as
    // the allergens of the dish below.
    void allergenPillStaysOnItsDishsLine_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(600, 420);
        QTest::newRow("one column") << QSize(330, 420);
        QTest::newRow("small board") << QSize(260, 220);
        QTest::newRow("two narrow columns") << QSize(360, 160);
    }
    void allergenPillStaysOnItsDishsLine() {
        QFETCH(QSize, size);
        CardPage page;
        const MealInfo lunch{.date = today,
                             .type = u"중식"_s,
                             .dishes = {Dish{u"현미찹쌀밥"_s, {}}, Dish{u"쇠고기미역국"_s, {5, 6, 16}},
                                        Dish{u"매콤닭갈비떡볶음"_s, {1, 5, 6, 13, 15}}, Dish{u"배추김치"_s, {9}},
                                        Dish{u"요구르트"_s, {2}}},
                             .kcal = u"700 kcal"_s};
        // Every dish except the first has a class allergen, so four pills must be placed at each
        // size, including the narrow two-column one.
        page.card->setInputs({{lunch}, {1, 2, 5, 6, 9, 13, 15, 16}, today, today, false, false, false, std::nullopt});
        page.show(size);
        const QList<MealDishes::Row> rows = page.dishes()->rows();
        QCOMPARE(rows.size(), 5);
        for (const MealDishes::Row& row : rows) {
            if (!row.pill) {
                continue;
            }
            // The row's dish index maps it back to its dish, so a failure message names that dish.
            const QByteArray what = page.dishes()->dishes()[row.dish].name.toUtf8();
            // The pill must start to the right of its name's start, have its vertical centre
            // inside the name's line box, and end within the list width plus one pixel for
            // rounding. A pill wrapped to a new line would fail the first two checks.
            QVERIFY2(row.pill->left() > row.name.left(), what);
            QVERIFY2(row.pill->center().y() > row.name.top() && row.pill->center().y() < row.name.bottom(), what);
            QVERIFY2(row.pill->right() <= page.dishes()->width() + 1, what);
        }
    }

    void emptyBodyTells_data() {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("text");
        QTest::newRow("no meal") << false << false << u"급식이 없는 날이에요"_s;
        QTest::newRow("fetching") << true << false << u"급식을 받아오는 중이에요"_s;
        // Loading takes priority over a failure: a fetch in progress after an error still shows
        // the fetching text.
        QTest::newRow("fetching after a failure") << true << true << u"급식을 받아오는 중이에요"_s;
        QTest::newRow("failed") << false << true << u"급식을 받지 못했어요"_s;
    }
    void emptyBodyTells() {
        QFETCH(bool, loading);
        QFETCH(bool, failed);
        QFETCH(QString, text);
        CardPage page;
        // No meals on a day other than today. Only whether an error exists picks the failure text;
        // the error string itself is not what the card shows.
        page.card->setInputs({{},
                              {},
                              u"20250312"_s,
                              today,
                              true,
                              true,
                              loading,
                              failed ? std::optional(u"연결이 끊겼어요"_s) : std::nullopt});
        page.show({600, 420});
        auto* empty = page.find<BoardLabel>(u"meal-empty"_s);
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->text(), text);
        // The empty text takes the place of both the dish list and the energy label.
        QVERIFY(!page.fit()->isVisible());
        QVERIFY(!page.find(u"meal-kcal"_s)->isVisible());
    }

    void mealWithoutDishesShowsAnEmptyList() {
        CardPage page;
        const MealInfo lunch{.date = today, .type = u"중식"_s, .dishes = {}, .kcal = {}};
        // A meal that exists but has no dishes still counts as a meal, even with loading on: the
        // empty text stays hidden and the list shows with zero rows.
        page.card->setInputs({{lunch}, {}, today, today, false, false, true, std::nullopt});
        page.show({600, 420});
        QVERIFY(!page.find(u"meal-empty"_s)->isVisible());
        QVERIFY(page.fit()->isVisible());
        QVERIFY(page.dishes()->rows().isEmpty());
    }

    void cardScaleAndCompactForm_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("compact");
        // The rows fit a scale that is the smaller of width/460 and height/320, held between 0.62
        // and 1.0. For example, 920×640 gives 1.0 rather than 2.0, 600×240 gives 240/320 = 0.75,
        // and 230×160 would give 0.5 but yields 0.62. Compact is true in each row whose scale is
        // below 1.
        QTest::newRow("large") << QSize(920, 640) << 1.0 << false;
        QTest::newRow("base") << QSize(460, 320) << 1.0 << false;
        QTest::newRow("narrow") << QSize(380, 320) << 380.0 / 460 << true;
        QTest::newRow("low") << QSize(600, 240) << 0.75 << true;
        QTest::newRow("tiny") << QSize(230, 160) << 0.62 << true;
    }
    void cardScaleAndCompactForm() {
        QFETCH(QSize, size);
        QFETCH(qreal, scale);
        QFETCH(bool, compact);
        QCOMPARE(MealCard::scaleFor(size), scale);
        QCOMPARE(MealCard::isCompact(size), compact);

        CardPage page;
        page.card->setInputs(fixtureDay(today));
        page.show(size);
        auto* week = page.find<MealFlatButton>(u"meal-week"_s);
        // Compact cards swap the soft-pill week button for an icon and hide the energy text. The
        // tooltip is the same in both forms.
        QCOMPARE(week->look(), compact ? MealFlatButton::Look::icon : MealFlatButton::Look::softPill);
        QCOMPARE(week->toolTip(), u"한 주 급식 한 판에 보기"_s);
        QCOMPARE(page.find(u"meal-kcal"_s)->isVisible(), !compact);
        // The fitted size stays in the form's range and the list fits the space it got.
        const int fitted = page.fit()->fontSize();
        QVERIFY2(fitted >= (compact ? 12 : 20) && fitted <= 90, qPrintable(QString::number(fitted)));
        // At the lower bound the list may still overflow, so the fit check only applies once
        // fitting chose a larger size.
        if (fitted > (compact ? 12 : 20)) {
            QVERIFY(page.dishes()->heightForWidth(page.fit()->viewport()->width()) <= page.fit()->viewport()->height());
        }
    }

    void dishColumns_data() {
        QTest::addColumn<int>("dishes");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("columns");
        // Five dishes split 3+2 at width 400 but stay in one column at 330; six split 3+3 at 340;
        // a single dish never splits.
        QTest::newRow("five in a wide list") << 5 << 400 << QList<int>{0, 0, 0, 1, 1};
        QTest::newRow("five in a narrow list") << 5 << 330 << QList<int>{0, 0, 0, 0, 0};
        QTest::newRow("one in a wide list") << 1 << 800 << QList<int>{0};
        QTest::newRow("six") << 6 << 340 << QList<int>{0, 0, 0, 1, 1, 1};
    }
    void dishColumns() {
        QFETCH(int, dishes);
        QFETCH(int, width);
        QFETCH(QList<int>, columns);
        // A bare list with the default theme and no card around it, so the width set by resize
        // alone decides the columns.
        QWidget root;
        BoardTheme::place(&root, BoardTheme{});
        auto* list = new MealDishes(&root);
        QList<Dish> menu;
        for (int i = 0; i < dishes; ++i) {
            menu.append(Dish{u"반찬 %1"_s.arg(i), {}});
        }
        list->setDishes(menu, {});
        // The font size is fixed at 20; the column offset checked below is derived from this same
        // 20.
        list->setFitFontSize(20);
        list->resize(width, 400);
        QList<int> seen;
        for (const auto& row : list->rows()) {
            seen.append(row.column);
        }
        QCOMPARE(seen, columns);
        // Both columns start at the top.
        if (columns.contains(1)) {
            const auto rows = list->rows();
            // The second column starts at the top. Its names begin after the first name's width
            // plus a gap of 0.4 × font size, here 0.4 × 20 = 8 pixels.
            QCOMPARE(rows[columns.indexOf(1)].name.top(), 0.0);
            QCOMPARE(rows[columns.indexOf(1)].name.left(), (rows[0].name.width() + 0.4 * 20));
        }
    }

    void fittingStartsOverOnlyWhenTheListChanges() {
        CardPage page;
        MealCard::Inputs inputs = fixtureDay(today);
        page.card->setInputs(inputs);
        page.show({600, 420});
        // fitKeyChanged is the list's signal that fitting starts over; the spy counts how often it
        // fires.
        QSignalSpy restarts(page.dishes(), &FitContent::fitKeyChanged);
        inputs.loading = true; // the card rebuilds every second with such changes
        inputs.hasNext = false;
        page.card->setInputs(inputs);
        // Neither the loading flag nor the arrows touch the list's content, so the fit key stays
        // the same.
        QCOMPARE(restarts.size(), 0);
        inputs.allergies = {13}; // same dishes, a new class allergy
        page.card->setInputs(inputs);
        // A new class allergy can add pills, which change the list's width needs, so fitting
        // restarts exactly once.
        QCOMPARE(restarts.size(), 1);
    }

    void pictures_data() {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("day");
        for (const QString& palette : {u"cream"_s, u"grape"_s}) {
            // Cards as the grid gives them on a 1920×1080 and on a 1024×640 board.
            QTest::addRow("%s-large", qPrintable(palette)) << palette << QSize(600, 420) << u"20250313"_s;
            QTest::addRow("%s-medium", qPrintable(palette)) << palette << QSize(460, 320) << today;
            QTest::addRow("%s-small", qPrintable(palette)) << palette << QSize(320, 220) << u"20250310"_s;
            // The fixture has no meal on 20250312, so this row pictures the empty body.
            QTest::addRow("%s-none", qPrintable(palette)) << palette << QSize(320, 220) << u"20250312"_s;
        }
    }
    void pictures() {
        QFETCH(QString, palette);
        QFETCH(QSize, size);
        QFETCH(QString, day);
        CardPage page(palette);
        // Class allergies 2 and 5 put allergen pills into the pictures.
        page.card->setInputs(fixtureDay(day, {2, 5}));
        const QString name = u"meal-card-%1-%2x%3-%4"_s.arg(palette).arg(size.width()).arg(size.height()).arg(day);
        // Only a non-empty result is checked; the picture itself is not compared.
        QVERIFY(!test::saveScreenshot(page.root, size, name).isEmpty());
    }
};

} // namespace veltro

// Generates main, which creates the application object the widgets need and runs every slot above
// in order.
QTEST_MAIN(veltro::TestMealCard)
#include "tst_meal_card.moc"
