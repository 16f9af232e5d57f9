/*
 * Tests the week meal view. WeekPage hosts WeekMeals in a themed root, counts its close callback,
 * and reads the shell's subtitle and the prev, this and next pills by object name. twoWeeks trims
 * the fixture to the weeks of 10 and 17 March, so paging has exactly two weeks with meals to move
 * between. Tests cover which week opens for a given today, paging limited to weeks with meals, the
 * text for a week without meals, recovery from an unreadable today, the labels of each day column,
 * and screenshots.
 */
#include "features/meals/week_meals.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "features/tools/tool_shell.h"
#include "meal_fixture.h"
#include "support/ui_screenshot.h"

#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

struct WeekPage {
    QWidget root;
    int closes = 0;
    // Counts close requests from the view.
    WeekMeals* week = new WeekMeals({[this] { ++closes; }});

    explicit WeekPage(const QString& palette = u"cream"_s) {
        BoardTheme::place(&root, BoardTheme{paletteOf(palette), u"jua"_s, 1.0});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(week);
    }
    void show(QSize size = {1280, 720}) { (void)test::renderWidget(root, size); }
    template <class T = QWidget> [[nodiscard]] T* find(const QString& key) const { return week->findChild<T*>(key); }
    // The subtitle label belongs to the tool shell around the view; it names the week and adds a
    // note when the week has no meals.
    [[nodiscard]] QString subtitle() const { return find<BoardLabel>(u"tool-shell-subtitle"_s)->text(); }
    [[nodiscard]] QAbstractButton* pill(const QString& which) const {
        // Pills are named week-meals- followed by prev, this or next.
        return find<QAbstractButton>(u"week-meals-"_s + which);
    }
};

// Only the meals of one week and the next: 10 to 14 and 17 March 2025.
MealsByDate twoWeeks() {
    MealsByDate meals;
    const MealsByDate all = test::fixtureMeals();
    for (const auto& [day, list] : all.entries()) {
        // Day keys are yyyyMMdd strings, so string comparison orders them like dates.
        if (day >= u"20250310"_s) {
            meals.insert(day, list);
        }
    }
    return meals;
}

} // namespace

class TestWeekMeals : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void opensOnTodaysWeek_data() {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("monday");
        QTest::newRow("tuesday") << u"20250311"_s << u"20250310"_s;
        QTest::newRow("monday") << u"20250310"_s << u"20250310"_s;
        // Weeks run Monday to Sunday: Sunday the 16th still opens the week of the 10th.
        QTest::newRow("sunday belongs to the week before") << u"20250316"_s << u"20250310"_s;
        QTest::newRow("saturday") << u"20250315"_s << u"20250310"_s;
    }
    void opensOnTodaysWeek() {
        QFETCH(QString, today);
        QFETCH(QString, monday);
        WeekPage page;
        page.week->setInputs({twoWeeks(), {}, today, false, std::nullopt});
        // shownWeek returns the Monday key of the week on screen.
        QCOMPARE(page.week->shownWeek(), monday);
        // The range runs Monday to Friday even when today is a Saturday or Sunday.
        QVERIFY(page.subtitle().startsWith(u"이번 주 · 3/10(월) ~ 3/14(금)"_s));
    }

    void pagesOnlyToWeeksWithMeals() {
        WeekPage page;
        page.week->setInputs({twoWeeks(), {}, u"20250311"_s, false, std::nullopt});
        page.show();
        // Prev is off because the trimmed data has no meals before the 10th, and the this pill is
        // selected while today's week is shown.
        QVERIFY(!page.pill(u"prev"_s)->isEnabled());
        QVERIFY(page.pill(u"next"_s)->isEnabled());
        QVERIFY(page.find<ToolPill>(u"week-meals-this"_s)->isSelected());

        QTest::mouseClick(page.pill(u"next"_s), Qt::LeftButton);
        QCOMPARE(page.week->shownWeek(), u"20250317"_s);
        QVERIFY(page.subtitle().startsWith(u"다음 주 · 3/17(월) ~ 3/21(금)"_s));
        QVERIFY(!page.subtitle().contains(u"받아 온 급식이 없어요"_s));
        // After paging to the 17th, nothing later has meals, so next turns off, prev turns on and
        // this loses its selection.
        QVERIFY(!page.pill(u"next"_s)->isEnabled());
        QVERIFY(page.pill(u"prev"_s)->isEnabled());
        QVERIFY(!page.find<ToolPill>(u"week-meals-this"_s)->isSelected());

        // New data from the board keeps the shown week.
        page.week->setInputs({twoWeeks(), {2}, u"20250311"_s, true, std::nullopt});
        // Even with loading on and a new allergy, the week of the 17th stays on screen.
        QCOMPARE(page.week->shownWeek(), u"20250317"_s);

        QTest::mouseClick(page.pill(u"this"_s), Qt::LeftButton);
        QCOMPARE(page.week->shownWeek(), u"20250310"_s);
        QTest::mouseClick(page.pill(u"next"_s), Qt::LeftButton);
        QTest::mouseClick(page.pill(u"prev"_s), Qt::LeftButton);
        // The this pill returns to today's week, and next followed by prev comes back to the same
        // Monday.
        QCOMPARE(page.week->shownWeek(), u"20250310"_s);

        QTest::mouseClick(page.find<QAbstractButton>(u"tool-shell-close"_s), Qt::LeftButton);
        QCOMPARE(page.closes, 1);
    }

    void weekWithoutMeals_data() {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing fetched") << false << std::optional<QString>() << u"이 주에는 받아 온 급식이 없어요."_s;
        QTest::newRow("fetching") << true << std::optional<QString>() << u"급식을 받아 오는 중이에요."_s;
        // Unlike the card, the view shows the error text itself, and the error takes priority over
        // loading.
        QTest::newRow("failed") << true << std::optional(u"인증키가 맞지 않아요"_s) << u"인증키가 맞지 않아요"_s;
    }
    void weekWithoutMeals() {
        QFETCH(bool, loading);
        QFETCH(std::optional<QString>, error);
        QFETCH(QString, text);
        WeekPage page;
        MealsByDate meals = twoWeeks();
        // A day whose only meal has no dishes does not make a week with meals.
        meals.insert(u"20250325"_s, {MealInfo{.date = u"20250325"_s, .type = u"중식"_s}});
        // Today, the 24th, falls in a week whose only entry, the 25th, has no dishes, so the week
        // counts as empty. The week of the 17th lies before it, so prev is on and next is off.
        page.week->setInputs({meals, {}, u"20250324"_s, loading, error});
        page.show();
        QVERIFY(page.subtitle().endsWith(u" · 받아 온 급식이 없어요"_s));
        QVERIFY(page.subtitle().startsWith(u"이번 주"_s));
        auto* empty = page.find<BoardLabel>(u"week-meals-empty"_s);
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->text(), text);
        QVERIFY(page.pill(u"prev"_s)->isEnabled()); // the week of 17 March has meals
        QVERIFY(!page.pill(u"next"_s)->isEnabled());
    }

    void unreadableTodayShowsAnEmptyWeek() {
        WeekPage page;
        // A today that is not yyyyMMdd gives no week: the subtitle carries no date range and both
        // pills are off.
        page.week->setInputs({twoWeeks(), {}, u"2025-03-11"_s, false, std::nullopt});
        page.show();
        QCOMPARE(page.subtitle(), u"이번 주 · 받아 온 급식이 없어요"_s);
        QVERIFY(!page.pill(u"prev"_s)->isEnabled());
        QVERIFY(!page.pill(u"next"_s)->isEnabled());
        // The next build with a readable day finds the week again.
        page.week->setInputs({twoWeeks(), {}, u"20250311"_s, false, std::nullopt});
        QCOMPARE(page.week->shownWeek(), u"20250310"_s);
        // The empty text hides again once the week is found.
        QVERIFY(!page.find(u"week-meals-empty"_s)->isVisible());
    }

    void dayColumnsShowEachDay() {
        WeekPage page;
        MealsByDate meals = twoWeeks();
        // Inserting under an existing key replaces the fixture entry, so the 14th is left with
        // only a dishless lunch.
        meals.insert(u"20250314"_s, {MealInfo{.date = u"20250314"_s, .type = u"중식"_s}});
        page.week->setInputs({meals, {2, 7}, u"20250311"_s, false, std::nullopt});
        page.show();
        const auto labels = [&page](const QString& day) {
            QStringList texts;
            // findChildren searches recursively and keeps child order; hidden labels are skipped
            // so that labels a day does not use are left out.
            for (const auto* label : page.find(u"week-meals-day-"_s + day)->findChildren<BoardLabel*>()) {
                if (label->isVisible()) {
                    texts.append(label->text());
                }
            }
            return texts;
        };
        // Tuesday: the lunch (not breakfast or dinner), its energy and the class allergen named once.
        QCOMPARE(labels(u"20250311"_s), (QStringList{u"화"_s, u"3/11"_s, u"702 kcal"_s, u"조심 · 우유"_s}));
        // Wednesday has no entry, Friday a lunch without dishes: both say so, without energy.
        QCOMPARE(labels(u"20250312"_s), (QStringList{u"수"_s, u"3/12"_s, u"급식 없음"_s}));
        QCOMPARE(labels(u"20250314"_s), (QStringList{u"금"_s, u"3/14"_s, u"급식 없음"_s}));
        // Tuesday's dinner had mackerel (7); the lunch did not, so nothing warns of it.
        QVERIFY(!labels(u"20250311"_s).join(u' ').contains(u"고등어"_s));
    }

    void pictures_data() {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QSize>("size");
        for (const QString& palette : {u"cream"_s, u"grape"_s}) {
            for (const QSize size : {QSize(1920, 1080), QSize(1024, 640)}) {
                QTest::addRow("%s-%dx%d", qPrintable(palette), size.width(), size.height()) << palette << size;
            }
        }
    }
    void pictures() {
        QFETCH(QString, palette);
        QFETCH(QSize, size);
        WeekPage page(palette);
        // The whole fixture, including the first week of March, with class allergies 2 and 5; four
        // screenshots in all.
        page.week->setInputs({test::fixtureMeals(), {2, 5}, u"20250311"_s, false, std::nullopt});
        const QString name = u"week-meals-%1-%2x%3"_s.arg(palette).arg(size.width()).arg(size.height());
        QVERIFY(!test::saveScreenshot(page.root, size, name).isEmpty());
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestWeekMeals)
#include "tst_week_meals.moc"
