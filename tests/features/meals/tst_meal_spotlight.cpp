/*
 * Tests the full-screen meal spotlight. A SpotlightPage themes a root, counts calls to the single
 * close callback, and hosts a MealSpotlight fed with inputs built from the fixture. The tests
 * check the status text shown when there is no lunch, that an arriving lunch replaces that text
 * with a tray in the same frame, that taps close the spotlight, how the panel is sized and
 * centred, the header date and energy formatting, and screenshots across palettes, sizes and days.
 */
#include "features/meals/meal_spotlight.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "features/meals/meal_tray.h"
#include "meal_fixture.h"
#include "support/ui_screenshot.h"

#include <QAbstractButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

const QString today = u"20250311"_s;

struct SpotlightPage {
    QWidget root;
    int closes = 0;
    // Built in the member initializer with no parent; the layout below adopts it. The lambda
    // counts every close request.
    MealSpotlight* spotlight = new MealSpotlight({[this] { ++closes; }});

    explicit SpotlightPage(const QString& palette = u"cream"_s) {
        BoardTheme::place(&root, BoardTheme{paletteOf(palette), u"jua"_s, 1.0});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(spotlight);
    }
    void show(QSize size = {1280, 720}) { (void)test::renderWidget(root, size); }
    // With an empty key findChild matches any object name, so find<MealTray>() returns the first
    // tray found.
    template <class T = QWidget> [[nodiscard]] T* find(const QString& key = {}) const {
        return spotlight->findChild<T*>(key);
    }
};

MealSpotlight::Inputs dayOf(const QString& day, const QList<qint64>& allergies = {}) {
    // Not loading and no error; the last field is a fixed name string.
    return {test::fixtureMeals().value(day), allergies, day, today, false, std::nullopt, u"서울가람초등학교"_s};
}

} // namespace

class TestMealSpotlight : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void withoutALunchTheCommonFrameTells_data() {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("text");
        QTest::newRow("fetching") << true << false << u"급식을 받아오는 중이에요"_s;
        QTest::newRow("no meal") << false << false << u"급식이 없는 날이에요"_s;
        QTest::newRow("failed") << false << true << u"급식을 받지 못했어요"_s;
    }
    // Without a lunch the shared frame and its close button still show, the status text sits where
    // the tray would be, and no tray exists.
    void withoutALunchTheCommonFrameTells() {
        QFETCH(bool, loading);
        QFETCH(bool, failed);
        QFETCH(QString, text);
        SpotlightPage page;
        page.spotlight->setInputs(
            {{}, {}, u"20250312"_s, today, loading, failed ? std::optional(u"서버 오류"_s) : std::nullopt, {}});
        page.show();
        QCOMPARE(page.find<BoardLabel>(u"meal-spotlight-empty"_s)->text(), text);
        QVERIFY(page.find(u"card-spotlight-frame"_s));
        QVERIFY(!page.find<MealTray>());
        auto* close = page.find<QAbstractButton>(u"card-spotlight-close"_s);
        QVERIFY(close && close->isVisible());
        QCOMPARE(close->text(), u"닫기"_s);
        QTest::mouseClick(close, Qt::LeftButton);
        QCOMPARE(page.closes, 1);
        // A tap on the status text closes as well, so the count reaches two.
        QTest::mouseClick(page.find(u"meal-spotlight-empty"_s), Qt::LeftButton);
        QCOMPARE(page.closes, 2);
    }

    void lunchArrivingReplacesTheText() {
        SpotlightPage page;
        MealSpotlight::Inputs inputs = dayOf(u"20250312"_s);
        inputs.loading = true;
        page.spotlight->setInputs(inputs);
        page.show();
        QVERIFY(page.find(u"meal-spotlight-empty"_s));
        // Switching to today's lunch with class allergy 2 must remove the status text widget, not
        // just hide it, and keep exactly one frame.
        page.spotlight->setInputs(dayOf(today, {2}));
        // Runs pending events before looking again, so a removal that waits for the event loop has
        // finished.
        QCoreApplication::processEvents();
        QVERIFY(!page.find(u"meal-spotlight-empty"_s));
        QCOMPARE(page.spotlight->findChildren<QWidget*>(u"card-spotlight-frame"_s).size(), 1);
        auto* tray = page.find<MealTray>();
        QVERIFY(tray);
        QCOMPARE(tray->inputs().dishes.size(), 7);
        QCOMPARE(tray->inputs().allergies, QList<qint64>{2});
        // The fixture's lunch today has seven dishes. The tray receives the class allergies
        // unchanged and a scale of height over 680, which is 720/680 at the default 1280×720.
        QCOMPARE(tray->inputs().scale, 720.0 / 680);
        QCOMPARE(page.find(u"meal-spotlight-warning"_s)->accessibleName(), u"조심 · 우유"_s);
    }

    void aTapAnywhereOnTheTrayCloses() {
        SpotlightPage page;
        page.spotlight->setInputs(dayOf(today));
        page.show();
        auto* tray = page.find<MealTray>();
        QTest::mouseClick(tray, Qt::LeftButton, {}, tray->rect().center());
        QCOMPARE(page.closes, 1);
        QWidget* frame = page.find(u"card-spotlight-frame"_s);
        // A tap near the frame's corner, away from the tray, closes too, counted on top of the
        // tray tap.
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(page.closes, 2);
    }

    void panelKeepsItsProportions_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("panelWidth");
        // Width min(W, 1.55 H) less the outer margin of 8 × scale on both sides.
        QTest::newRow("wide board") << QSize(1920, 1080) << qRound(1.55 * 1080 - 2 * 8 * (1080 / 680.0));
        QTest::newRow("small board") << QSize(1024, 640) << qRound(1.55 * 640 - 2 * 8 * (640 / 680.0));
        // 900 is narrower than 1.55 × 640 = 992, so width limits the panel here: 900 − 16 ×
        // 640/680 ≈ 884.9, which rounds to 885. On the wide board, height limits it: 1674 − 25.4 ≈
        // 1649.
        QTest::newRow("narrow area") << QSize(900, 640) << qRound(900 - 2 * 8 * (640 / 680.0));
    }
    void panelKeepsItsProportions() {
        QFETCH(QSize, size);
        QFETCH(int, panelWidth);
        SpotlightPage page;
        page.spotlight->setInputs(dayOf(today));
        page.show(size);
        QWidget* frame = page.find(u"card-spotlight-frame"_s);
        // One pixel of slack absorbs the rounding of the scaled margin.
        QVERIFY(qAbs(frame->width() - panelWidth) <= 1);
        // The frame is centred horizontally in the spotlight.
        QVERIFY(qAbs(frame->geometry().center().x() - size.width() / 2) <= 1);
    }

    void headerTexts() {
        // headerDate turns a yyyyMMdd key into a dotted date with the weekday and returns text it
        // cannot read unchanged. energyNumber strips the kcal unit in any letter case, with or
        // without a space before it, and keeps decimals.
        QCOMPARE(MealSpotlight::headerDate(u"20240315"_s), u"2024. 03. 15. 금요일"_s);
        QCOMPARE(MealSpotlight::headerDate(u"20251102"_s), u"2025. 11. 02. 일요일"_s);
        QCOMPARE(MealSpotlight::headerDate(u"2024-3-15"_s), u"2024-3-15"_s);
        QCOMPARE(MealSpotlight::energyNumber(u"612.3 kcal"_s), u"612.3"_s);
        QCOMPARE(MealSpotlight::energyNumber(u"813 Kcal"_s), u"813"_s);
        QCOMPARE(MealSpotlight::energyNumber(u"700KCAL"_s), u"700"_s);
    }

    void pictures_data() {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("day");
        for (const QString& palette : {u"cream"_s, u"grape"_s}) {
            // 2 palettes × 2 sizes × 4 days give 16 screenshots; one of the days, 20250312, has no
            // meal.
            for (const QSize size : {QSize(1920, 1080), QSize(1024, 640)}) {
                for (const QString& day : {u"20250313"_s, today, u"20250312"_s, u"20250310"_s}) {
                    QTest::addRow("%s-%dx%d-%s", qPrintable(palette), size.width(), size.height(), qPrintable(day))
                        << palette << size << day;
                }
            }
        }
    }
    void pictures() {
        QFETCH(QString, palette);
        QFETCH(QSize, size);
        QFETCH(QString, day);
        SpotlightPage page(palette);
        page.spotlight->setInputs(dayOf(day, {2, 5}));
        const QString name = u"meal-spotlight-%1-%2x%3-%4"_s.arg(palette).arg(size.width()).arg(size.height()).arg(day);
        QVERIFY(!test::saveScreenshot(page.root, size, name).isEmpty());
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestMealSpotlight)
#include "tst_meal_spotlight.moc"
