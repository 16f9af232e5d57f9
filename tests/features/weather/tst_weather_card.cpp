#include "features/weather/weather_card.h"

#include "core/data/weather_services.h"
#include "core/data/weather_store.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "features/weather/weather_details.h"
#include "support/ui_screenshot.h"
#include "weather_fixture.h"

#include <QAbstractButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// A tile in a stand-in header, counting the refreshes it asks for.
struct Header {
    test::BoardStandIn board;
    int refreshes = 0;
    std::function<void()> onRefresh = [this] { ++refreshes; };
    WeatherCard* card;

    explicit Header(const BoardTheme& theme = {}, QSize size = {1200, 300})
        : board(theme), card(new WeatherCard({[this] { onRefresh(); }}, &board)) {
        card->move(20, 20);
        (void)test::renderWidget(board, size);
        card->resize(card->sizeHint());
    }

    [[nodiscard]] QAbstractButton* load() const { return card->findChild<QAbstractButton*>(u"weather-load"_s); }
    [[nodiscard]] QAbstractButton* refresh() const { return card->findChild<QAbstractButton*>(u"weather-refresh"_s); }
    [[nodiscard]] QWidget* range() const { return card->findChild<QWidget*>(u"weather-range"_s); }
    void tapTile(QPoint at = {60, 36}) const { QTest::mouseClick(card, Qt::LeftButton, {}, at); }
    // A tap given to the button, as the window gives it: a disabled button passes it on to the tile.
    void tapRefresh() const { QTest::mouseClick(refresh(), Qt::LeftButton); }
};

const Coords kSeoul{37.5665, 126.978, u"서울"_s};

} // namespace

class TestWeatherCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void sameBoxInEveryState_data() {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("box");
        QTest::newRow("half size keeps the height") << 0.5 << QSize(462, 72);
        QTest::newRow("normal") << 1.0 << QSize(750, 72);
        QTest::newRow("larger") << 1.25 << QSize(894, 84);
    }
    void sameBoxInEveryState() {
        QFETCH(qreal, scale);
        QFETCH(QSize, box);
        Header header(BoardTheme{paletteOf(u"cream"_s), u"jua"_s, scale});
        QCOMPARE(header.card->sizeHint(), box);
        header.card->setInputs({std::nullopt, true});
        QCOMPARE(header.card->sizeHint(), box);
        header.card->setInputs({test::marchMorning(), true});
        QCOMPARE(header.card->sizeHint(), box);
    }

    // The header feeds the tile from the store; the tile follows it through a first fetch, a failed one
    // and what the refresh button does before the place is known.
    void followsTheStore() {
        test::WeatherServices services;
        services.answerWell();
        WeatherStore store(services.client);
        Header header;
        header.onRefresh = [&] {
            ++header.refreshes;
            store.refreshNow();
        };
        const auto feed = [&] { header.card->setInputs({store.info(), store.loading()}); };
        QObject::connect(&store, &WeatherStore::changed, header.card, feed);
        feed();

        // Nothing yet: only the button to fetch, and before the place is known it fetches nothing.
        QVERIFY(header.load()->isVisible());
        QVERIFY(header.load()->isEnabled());
        QCOMPARE(header.load()->text(), u"날씨 새로고침"_s);
        QVERIFY(!header.refresh()->isVisible());
        QTest::mouseClick(header.load(), Qt::LeftButton);
        QCOMPARE(header.refreshes, 1);
        QVERIFY(!store.loading());
        QCOMPARE(header.load()->text(), u"날씨 새로고침"_s);
        header.tapTile({4, 4}); // beside the button: there is nothing to open
        QVERIFY(header.card->details() == nullptr);
        QCOMPARE(header.refreshes, 1);

        // Loading: the same button, disabled, saying so.
        bool over = false;
        store.refresh(kSeoul, [&] { over = true; });
        QVERIFY(!header.load()->isEnabled());
        QCOMPARE(header.load()->text(), u"날씨 받는 중"_s);
        QTest::mouseClick(header.load(), Qt::LeftButton);
        QCOMPARE(header.refreshes, 1);
        QVERIFY(QTest::qWaitFor([&] { return over; }, 30'000));

        // Fresh weather: the whole tile opens the details, the small button refreshes.
        const WeatherInfo good = *store.info();
        QVERIFY(!header.load()->isVisible());
        QVERIFY(header.refresh()->isVisible() && header.refresh()->isEnabled());
        QCOMPARE(header.card->accessibleName(), u"날씨 상세 보기"_s);
        QCOMPARE(header.range()->accessibleName(), u"최저 -3도, 최고 15도"_s);

        // A failed fetch: the spinner while it runs, then the last good weather stays.
        services.server.setDefaultAnswer(test::kForecastPath, test::HttpAnswer::withStatus(503));
        over = false;
        store.refresh(kSeoul, [&] { over = true; });
        QVERIFY(!header.refresh()->isEnabled());
        QVERIFY(header.card->inputs().info.has_value());
        QVERIFY(QTest::qWaitFor([&] { return over; }, 30'000));
        QCOMPARE(*header.card->inputs().info, good);
        QVERIFY(header.refresh()->isEnabled());
        QVERIFY(!header.load()->isVisible());
    }

    void refreshButtonOrDetails() {
        Header header;
        header.card->setInputs({test::marchMorning(), false});
        header.tapRefresh();
        QCOMPARE(header.refreshes, 1);
        QVERIFY(header.card->details() == nullptr);

        // While busy the button takes no tap, and the tap opens the details like the rest of the tile.
        header.card->setInputs({test::marchMorning(), true});
        header.tapRefresh();
        QCOMPARE(header.refreshes, 1);
        QVERIFY(header.card->details() != nullptr);
        QCOMPARE(header.card->details()->parentWidget(), header.card->window());
    }

    void openDetailsKeepTheirWeather() {
        Header header;
        header.card->setInputs({test::marchMorning(), false});
        header.tapTile();
        WeatherDetails* details = header.card->details();
        QVERIFY(details != nullptr);
        QVERIFY(details->isVisible());
        QCOMPARE(details->geometry(), header.board.rect());

        WeatherInfo warmer = test::marchMorning();
        warmer.temp = 25;
        header.card->setInputs({warmer, false});
        QCOMPARE(details->findChild<BoardLabel*>(u"weather-details-now"_s)->text(), u"12° · 흐림"_s);

        // A tap on the backdrop closes them; the next tap opens them anew with the newer weather.
        QTest::mouseClick(details, Qt::LeftButton, {}, QPoint(5, 250));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(header.card->details() == nullptr);
        header.tapTile();
        QVERIFY(header.card->details() != nullptr);
        QCOMPARE(header.card->details()->findChild<BoardLabel*>(u"weather-details-now"_s)->text(), u"25° · 흐림"_s);
    }

    void rangeReadsOutBelowZero_data() {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("frosty morning") << -3 << 5 << u"최저 -3도, 최고 5도"_s;
        QTest::newRow("cold all day") << -12 << -1 << u"최저 -12도, 최고 -1도"_s;
    }
    void rangeReadsOutBelowZero() {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(QString, spoken);
        Header header;
        WeatherInfo info = test::marchMorning();
        info.todayMin = min;
        info.todayMax = max;
        header.card->setInputs({info, false});
        QCOMPARE(header.range()->accessibleName(), spoken);
        // The minus signs take room in the drawn range too.
        TemperatureRange positive;
        positive.setRange(std::abs(min), std::abs(max));
        QVERIFY(header.range()->sizeHint().width() > positive.sizeHint().width());
    }

    void pictures_data() {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QString>("palette");
        for (const qreal scale : {1.0, 0.5}) {
            for (const QString& palette : {u"cream"_s, u"forest"_s}) {
                const QString name = QString::number(scale) + u'_' + palette;
                QTest::newRow(qPrintable(name)) << scale << palette;
            }
        }
    }
    void pictures() {
        QFETCH(qreal, scale);
        QFETCH(QString, palette);
        const BoardTheme theme{paletteOf(palette), u"jua"_s, scale};
        const QSize tile = WeatherCard::tileSize(scale);
        test::BoardStandIn board(theme);
        const auto column = [&](int row) {
            auto* card = new WeatherCard({}, &board);
            card->setGeometry(QRect(QPoint(16, 16 + row * (tile.height() + 16)), tile));
            return card;
        };
        column(0)->setInputs({std::nullopt, false});
        column(1)->setInputs({std::nullopt, true});
        column(2)->setInputs({test::marchMorning(), false});
        column(3)->setInputs({test::marchMorning(), true});
        WeatherInfo longNames = test::marchMorning(u"경기도 성남시 분당구 정자동 아주 긴 동네 이름"_s);
        longNames.label = u"천둥번개와 우박이 함께 오는 날"_s;
        longNames.todayMin = -12;
        longNames.todayMax = -1;
        longNames.temp = -7;
        longNames.dust = pm10Level(160);
        column(4)->setInputs({longNames, false});
        const QSize size(tile.width() + 32, 5 * (tile.height() + 16) + 16);
        const QString name = u"weather_card_"_s + QString::number(qRound(scale * 100)) + u'_' + palette;
        QVERIFY(!test::saveScreenshot(board, size, name).isEmpty());
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestWeatherCard)
#include "tst_weather_card.moc"
