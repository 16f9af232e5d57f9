#include "features/weather/weather_details.h"

#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "core/theme/pill.h"
#include "features/weather/hourly_chart.h"
#include "features/weather/weather_parts.h"
#include "support/ui_screenshot.h"
#include "weather_fixture.h"

#include <QAbstractButton>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The details opened over a stand-in board.
struct Opened {
    test::BoardStandIn board;
    // A QPointer, so a test can see the details become null after they are closed and deleted.
    QPointer<WeatherDetails> details;

    explicit Opened(const WeatherInfo& info, QSize size = {1920, 1080}, const BoardTheme& theme = {}) : board(theme) {
        // The board gets its size before the details are made, so they open over a board of the
        // right size.
        board.resize(size);
        details = new WeatherDetails(info, theme, &board);
        (void)test::renderWidget(board, size);
    }

    // Finds a child by object name, as a button unless another type is given; a missing child
    // stops the run through qFatal, so a test never dereferences null.
    template <typename T = QAbstractButton> T* find(const QString& key) const {
        T* found = details->findChild<T*>(key);
        if (found == nullptr) {
            qFatal("no %s", qPrintable(key));
        }
        return found;
    }
    void click(const QString& key) const { QTest::mouseClick(find(key), Qt::LeftButton); }
    [[nodiscard]] HourlyChart* chart() const { return details->findChild<HourlyChart*>(); }
    [[nodiscard]] QWidget* shownBody() const {
        // The body is a stacked widget; its current page is the graph, the hourly list, the week
        // list or a label with a failure text.
        return find<QStackedWidget>(u"weather-details-body"_s)->currentWidget();
    }
    [[nodiscard]] QString shownText() const {
        const auto* label = qobject_cast<BoardLabel*>(shownBody());
        // Returns an empty string when the shown page is not a label, so a failure text and a
        // working view can be told apart.
        return label != nullptr ? label->text() : QString();
    }
    [[nodiscard]] QStringList checkedTiles() const {
        QStringList ids;
        for (const QAbstractButton* b : details->findChildren<QAbstractButton*>()) {
            // Only the quantity tiles are counted, by their object-name prefix; checking the list
            // keeps exactly one tile checked at a time.
            if (b->objectName().startsWith(u"weather-tile-"_s) && b->isChecked()) {
                ids.append(b->objectName());
            }
        }
        return ids;
    }
    [[nodiscard]] bool pillSelected(const QString& key) const { return find<Pill>(key)->isSelected(); }
};

} // namespace

class TestWeatherDetails : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void opensOnTheTemperatureGraph() {
        Opened open(test::marchMorning());
        QCOMPARE(open.details->view(), WeatherDetails::View::graph);
        QVERIFY(open.pillSelected(u"weather-view-graph"_s));
        QVERIFY(!open.pillSelected(u"weather-view-hourly"_s));
        // Opening charts the temperature, so its tile is the one checked and its pill the one
        // selected.
        QCOMPARE(open.checkedTiles(), QStringList{u"weather-tile-temperature"_s});
        QVERIFY(open.pillSelected(u"weather-graph-pick-temperature"_s));
        QCOMPARE(open.chart()->objectName(), u"weather-chart-temperature"_s);
        // The accessible name and the legend list the temperature first, then the feels-like
        // partner.
        QCOMPARE(open.chart()->accessibleName(), u"시간별 기온, 체감온도 그래프"_s);
        QCOMPARE(open.details->legendLabels(), (QStringList{u"기온"_s, u"체감온도"_s}));
        QCOMPARE(open.find<BoardLabel>(u"weather-details-title"_s)->text(), u"역삼동 날씨"_s);
        QCOMPARE(open.find<EmojiIcon>(u"weather-details-icon"_s)->emoji(), u"\u2601\uFE0F"_s);
        QCOMPARE(open.find<BoardLabel>(u"weather-details-now"_s)->text(), u"12° · 흐림"_s);
        QCOMPARE(open.find<BoardLabel>(u"weather-details-time"_s)->text(), u"3월 3일 10:15 기준"_s);
        QCOMPARE(open.find(u"weather-tile-rain-chance"_s)->accessibleName(), u"강수 확률 10% · 낮음"_s);
        QCOMPARE(open.find(u"weather-tile-ozone"_s)->accessibleName(), u"오존 0.035 ppm · 보통"_s);
    }

    void aTileChartsItsQuantityFromAnyView() {
        Opened open(test::marchMorning());
        open.click(u"weather-view-week"_s);
        QCOMPARE(open.details->view(), WeatherDetails::View::week);
        QVERIFY(open.pillSelected(u"weather-view-week"_s));
        QCOMPARE(open.shownBody()->findChild<QWidget*>(u"weather-week-list"_s)->isVisible(), true);

        // A tile tapped while the week view shows switches back to the graph and charts that
        // tile's quantity.
        open.click(u"weather-tile-humidity"_s);
        QCOMPARE(open.details->view(), WeatherDetails::View::graph);
        QCOMPARE(open.details->weatherMetric().id, u"humidity"_s);
        QCOMPARE(open.checkedTiles(), QStringList{u"weather-tile-humidity"_s});
        QVERIFY(open.pillSelected(u"weather-graph-pick-humidity"_s));
        QVERIFY(!open.pillSelected(u"weather-graph-pick-temperature"_s));
        QCOMPARE(open.chart()->objectName(), u"weather-chart-humidity"_s);

        // Tapping the charted tile again keeps it checked.
        open.click(u"weather-tile-humidity"_s);
        QCOMPARE(open.checkedTiles(), QStringList{u"weather-tile-humidity"_s});
    }

    void metricPillsPickWhatIsDrawn_data() {
        QTest::addColumn<QString>("metric");
        QTest::addColumn<QStringList>("drawn");
        QTest::newRow("fine dust with the finer dust") << u"pm10"_s << QStringList{u"미세먼지"_s, u"초미세먼지"_s};
        QTest::newRow("feels-like with the temperature") << u"feels"_s << QStringList{u"체감온도"_s, u"기온"_s};
        QTest::newRow("wind alone") << u"wind"_s << QStringList{u"바람"_s};
        QTest::newRow("chance of rain alone, as bars") << u"rain-chance"_s << QStringList{u"강수 확률"_s};
    }
    void metricPillsPickWhatIsDrawn() {
        QFETCH(QString, metric);
        QFETCH(QStringList, drawn);
        Opened open(test::marchMorning());
        open.click(u"weather-graph-pick-"_s + metric);
        QCOMPARE(open.details->view(), WeatherDetails::View::graph);
        // Paired metrics draw the picked quantity first and its partner second; wind and chance of
        // rain draw only themselves.
        QCOMPARE(open.details->legendLabels(), drawn);
        // The chart draws one series per legend entry.
        QCOMPARE(open.chart()->chartPainter().series.size(), drawn.size());
        QCOMPARE(open.chart()->objectName(), u"weather-chart-"_s + metric);
        QCOMPARE(open.checkedTiles(), QStringList{u"weather-tile-"_s + metric});
    }

    void hourRowsEndWithTheChosenQuantity() {
        Opened open(test::marchMorning());
        open.click(u"weather-graph-pick-rain-chance"_s);
        open.click(u"weather-view-hourly"_s);
        QCOMPARE(open.details->view(), WeatherDetails::View::hourly);
        QCOMPARE(open.details->weatherMetric().id, u"rain-chance"_s);
        // The first hour is 10 o'clock, whose chance of rain the sample sets to 10 %.
        QCOMPARE(open.details->hourRowEnding(0), u"강수 확률 10% · 낮음"_s);
        // The quantity chosen on the graph also decides what each hourly row ends with; index 20
        // is a later hour of the sample.
        QCOMPARE(open.details->hourRowEnding(20), u"강수 확률 30% · 보통"_s);
        open.click(u"weather-tile-ozone"_s);
        // Tapping a tile while the hourly view shows changes the row endings to that quantity.
        QCOMPARE(open.details->hourRowEnding(0), u"오존 0.010 ppm · 좋음"_s);
    }

    void emptyForecastListsSayTheyFailed() {
        WeatherInfo info = test::marchMorning();
        info.hourly.clear();
        Opened open(info);
        // With no hourly readings, the graph and the hourly list each show their own failure text
        // instead of a chart or a list.
        QCOMPARE(open.shownText(), u"시간별 예보를 불러오지 못했어요."_s);
        open.click(u"weather-view-hourly"_s);
        QCOMPARE(open.shownText(), u"시간대별 예보를 불러오지 못했어요."_s);
        open.click(u"weather-view-week"_s);
        // The week list needs only the daily forecast, which is still there.
        QVERIFY(open.shownBody()->findChild<QWidget*>(u"weather-week-list"_s) != nullptr);
        // The tile still reads a value and level with no hourly readings left.
        QCOMPARE(open.find(u"weather-tile-rain-chance"_s)->accessibleName(), u"강수 확률 0% · 낮음"_s);
        // The tiles still chart nothing but switch the view.
        open.click(u"weather-tile-wind"_s);
        QCOMPARE(open.details->view(), WeatherDetails::View::graph);
        QCOMPARE(open.shownText(), u"시간별 예보를 불러오지 못했어요."_s);

        // Only the daily forecast is removed now; the hourly list was already cleared above.
        info.daily.clear();
        Opened bare(info);
        bare.click(u"weather-view-week"_s);
        QCOMPARE(bare.shownText(), u"주간 예보를 불러오지 못했어요."_s);
    }

    void closesOnItsButtonOrATapOutside() {
        Opened open(test::marchMorning());
        QSignalSpy closed(open.details.data(), &WeatherDetails::closed);
        // A tap inside the panel does not close the details.
        QTest::mouseClick(open.details->panel(), Qt::LeftButton, {}, QPoint(500, 300));
        QCOMPARE(closed.size(), 0);
        // A tap on the backdrop at its corner closes, hides and then deletes the details; the
        // deletion is deferred, so posted deletions are delivered before the pointer is checked.
        QTest::mouseClick(open.details, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(closed.size(), 1);
        QVERIFY(!open.details->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(open.details.isNull());

        Opened again(test::marchMorning());
        QSignalSpy closedAgain(again.details.data(), &WeatherDetails::closed);
        again.click(u"weather-details-close"_s);
        QCOMPARE(closedAgain.size(), 1);
    }

    void panelKeepsClearOfTheEdges_data() {
        QTest::addColumn<QSize>("board");
        QTest::addColumn<QRect>("panel");
        // The panel is centred on the board: (1920 − 980) / 2 = 470 and (1080 − 760) / 2 = 160.
        QTest::newRow("full hd") << QSize(1920, 1080) << QRect(470, 160, 980, 760);
        // On a small board the panel fills it minus 32 pixels on each side: 1024 − 64 = 960 and
        // 640 − 64 = 576.
        QTest::newRow("small board") << QSize(1024, 640) << QRect(32, 32, 960, 576);
    }
    void panelKeepsClearOfTheEdges() {
        QFETCH(QSize, board);
        QFETCH(QRect, panel);
        Opened open(test::marchMorning(), board);
        QCOMPARE(open.details->geometry(), QRect(QPoint(0, 0), board));
        QCOMPARE(open.details->panel()->geometry(), panel);
        // The details follow the board's size after a resize.
        open.board.resize(board + QSize(100, 100));
        QCOMPARE(open.details->geometry(), QRect(QPoint(0, 0), board + QSize(100, 100)));
    }

    void pictures_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("palette");
        QTest::addColumn<qreal>("scale");
        for (const QSize size : {QSize(1920, 1080), QSize(1024, 640)}) {
            for (const QString& palette : {u"cream"_s, u"forest"_s}) {
                const QString name = QString::number(size.width()) + u'_' + palette;
                // Row names join the board width and the palette, and the screenshot names are
                // built from the same parts.
                QTest::newRow(qPrintable(name)) << size << palette << 1.0;
            }
        }
        QTest::newRow("1920_cream_large") << QSize(1920, 1080) << u"cream"_s << 1.25;
    }
    void pictures() {
        QFETCH(QSize, size);
        QFETCH(QString, palette);
        QFETCH(qreal, scale);
        const BoardTheme theme{paletteOf(palette), u"jua"_s, scale};
        Opened open(test::marchMorning(u"서울특별시 강남구 역삼동"_s), size, theme);
        const QString base = u"weather_details_"_s + QString::number(size.width()) + u'_' + palette +
                             (scale > 1 ? u"_large"_s : QString());
        QVERIFY(!test::saveScreenshot(open.board, size, base + u"_graph"_s).isEmpty());
        // Each screenshot follows a click on the same open details, so the pictures show the
        // graph, then the rain bars, the hourly list and the week list in turn.
        open.click(u"weather-graph-pick-rain-chance"_s);
        QVERIFY(!test::saveScreenshot(open.board, size, base + u"_bars"_s).isEmpty());
        open.click(u"weather-view-hourly"_s);
        QVERIFY(!test::saveScreenshot(open.board, size, base + u"_hourly"_s).isEmpty());
        open.click(u"weather-view-week"_s);
        QVERIFY(!test::saveScreenshot(open.board, size, base + u"_week"_s).isEmpty());
    }

    // Hours that cross several levels, so the bands, the paler second line and the dots show their colours.
    void pictureOfAHotDustyDay() {
        WeatherInfo info = test::marchMorning();
        for (qsizetype i = 0; i < info.hourly.size(); ++i) {
            HourlyWeather& hour = info.hourly[i];
            // sin(i / 4) swings slowly across the hours, taking the temperature from 23 to 35 and
            // fine dust from 10 to 110, so the lines cross several levels.
            const double wave = std::sin(double(i) / 4);
            hour.temp = 29 + 6 * wave;
            hour.feels = hour.temp + 2;
            hour.pm10 = 60 + 50 * wave;
            hour.pm25 = 30 + 25 * wave;
        }
        Opened open(info, {1024, 640});
        QVERIFY(!test::saveScreenshot(open.board, {1024, 640}, u"weather_details_1024_hot_graph"_s).isEmpty());
        open.click(u"weather-graph-pick-pm10"_s);
        QVERIFY(!test::saveScreenshot(open.board, {1024, 640}, u"weather_details_1024_dusty_graph"_s).isEmpty());
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestWeatherDetails)
#include "tst_weather_details.moc"
