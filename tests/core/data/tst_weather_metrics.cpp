/*
 * Checks the table from weatherMetrics(): its ten entries in display order, which HourlyWeather
 * field each entry reads, chart bounds and bar flags, how format and describe turn a value into
 * text, and which metrics seriesFor draws together. The helpers look a metric up by id and reduce
 * a metric list to its ids, so whole lists compare as a QStringList. Each data-driven slot takes
 * its rows from the matching _data slot.
 */
#include "core/data/weather_metrics.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Linear search by id where the first match wins; an unknown id stops the whole run through
// qFatal, so no reference is ever returned for a missing metric.
const WeatherMetric& metric(const QString& id) {
    for (const WeatherMetric& m : weatherMetrics()) {
        if (m.id == id)
            return m;
    }
    qFatal("no metric %s", qPrintable(id));
}

QStringList ids(const QList<WeatherMetric>& metrics) {
    QStringList out;
    for (const WeatherMetric& m : metrics)
        out.append(m.id);
    return out;
}

} // namespace

class TestWeatherMetrics : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The ids are compared as one list, so a reordered table fails just as a missing metric would.
    void tenInTheirOrder() {
        QCOMPARE(ids(weatherMetrics()),
                 (QStringList{u"temperature"_s, u"feels"_s, u"humidity"_s, u"wind"_s, u"rain-chance"_s, u"rainfall"_s,
                              u"uv"_s, u"pm10"_s, u"pm25"_s, u"ozone"_s}));
    }

    // Each metric reads its own field of an hour.
    void valuesComeFromTheirFields() {
        // Each field gets a distinct value from 1 to 10 in table order, so a metric that reads a
        // neighbour's field shows up as a misplaced number in the list.
        HourlyWeather h;
        h.temp = 1;
        h.feels = 2;
        h.humidity = 3;
        h.wind = 4;
        h.rainChance = 5;
        h.precipitation = 6;
        h.uv = 7;
        h.pm10 = 8;
        h.pm25 = 9;
        h.ozonePpm = 10;
        QList<double> values;
        for (const WeatherMetric& m : weatherMetrics())
            values.append(m.value(h));
        QCOMPARE(values, (QList<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }

    void chartBounds() {
        // Humidity is pinned to 0..100, temperature has neither bound, wind has no lower one and
        // rainfall only a floor of zero; of the three metrics checked for bars, uv is the one
        // drawn without them.
        QCOMPARE(metric(u"humidity"_s).min, 0.0);
        QCOMPARE(metric(u"humidity"_s).max, 100.0);
        QVERIFY(!metric(u"temperature"_s).min && !metric(u"temperature"_s).max);
        QVERIFY(!metric(u"wind"_s).min);
        QCOMPARE(metric(u"rainfall"_s).min, 0.0);
        QVERIFY(!metric(u"rainfall"_s).max);
        QVERIFY(metric(u"rain-chance"_s).bars && metric(u"rainfall"_s).bars && !metric(u"uv"_s).bars);
    }

    void format_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("temperature rounds") << u"temperature"_s << 23.6 << u"24°"_s;
        // -0.4 rounds to -0, which must print as 0° and not -0°.
        QTest::newRow("small frost is no negative zero") << u"temperature"_s << -0.4 << u"0°"_s;
        QTest::newRow("frost") << u"feels"_s << -3.6 << u"-4°"_s;
        // One decimal place, so 0.26 becomes 0.3.
        QTest::newRow("rainfall one decimal") << u"rainfall"_s << 0.26 << u"0.3 mm"_s;
        QTest::newRow("ozone three decimals") << u"ozone"_s << 0.0314 << u"0.031 ppm"_s;
        // 6.4 rounds to 6, and no unit is appended.
        QTest::newRow("uv has no unit") << u"uv"_s << 6.4 << u"6"_s;
        QTest::newRow("rain chance") << u"rain-chance"_s << 40.0 << u"40%"_s;
        QTest::newRow("wind") << u"wind"_s << 12.2 << u"12 km/h"_s;
        QTest::newRow("fine dust") << u"pm25"_s << 18.0 << u"18 ㎍/㎥"_s;
    }
    void format() {
        QFETCH(QString, id);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(metric(id).format(value), text);
    }

    void describe_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // 35 falls in the same band on both dust scales, but 36 crosses the pm25 bound, so each
        // metric grades against its own thresholds.
        QTest::newRow("pm10 on its own scale") << u"pm10"_s << 35.0 << u"35 ㎍/㎥ · 보통"_s;
        QTest::newRow("pm25 on its own scale") << u"pm25"_s << 35.0 << u"35 ㎍/㎥ · 보통"_s;
        QTest::newRow("pm25 above its bound") << u"pm25"_s << 36.0 << u"36 ㎍/㎥ · 나쁨"_s;
        QTest::newRow("hot") << u"temperature"_s << 34.0 << u"34° · 매우 더움"_s;
        QTest::newRow("dry air") << u"humidity"_s << 35.0 << u"35% · 조금 건조"_s;
        // Ozone keeps three decimals, so 0.1 prints as 0.100 before its grade.
        QTest::newRow("ozone") << u"ozone"_s << 0.1 << u"0.100 ppm · 나쁨"_s;
    }
    void describe() {
        QFETCH(QString, id);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(metric(id).describe(value), text);
    }

    void series_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("series");
        // A metric that shares a chart lists itself first and its partner second; wind and ozone
        // have no partner.
        QTest::newRow("temperature") << u"temperature"_s << QStringList{u"temperature"_s, u"feels"_s};
        QTest::newRow("feels") << u"feels"_s << QStringList{u"feels"_s, u"temperature"_s};
        QTest::newRow("pm10") << u"pm10"_s << QStringList{u"pm10"_s, u"pm25"_s};
        QTest::newRow("pm25") << u"pm25"_s << QStringList{u"pm25"_s, u"pm10"_s};
        QTest::newRow("wind alone") << u"wind"_s << QStringList{u"wind"_s};
        QTest::newRow("ozone alone") << u"ozone"_s << QStringList{u"ozone"_s};
    }
    void series() {
        QFETCH(QString, id);
        QFETCH(QStringList, series);
        QCOMPARE(ids(seriesFor(metric(id))), series);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestWeatherMetrics)
#include "tst_weather_metrics.moc"
