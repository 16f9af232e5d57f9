/*
 * Tests for HourlyChartPainter, which turns a list of hourly weather readings and the series of
 * one metric into a ChartPicture of value scale, grid, level bands, lines, dots, bars and labels,
 * and then paints it. Helpers build hours on a fixed day from 9 o'clock, fill in the chosen metric
 * and its partner, and make a painter with an 11-pixel label font; the canvas constants below
 * depend on that font size. The data tables pin the padded value range and grid labels, the level
 * bands for a range, and how hour labels thin out. Other tests check positions for single or
 * missing hours, bar rules, line styles, the sizes too small to draw in, and when a painter asks
 * to be repainted.
 */
#include "features/weather/hourly_chart.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Looks up a metric by id in weatherMetrics(); an unknown id stops the whole test run through
// qFatal rather than returning an invalid reference.
const WeatherMetric& metricOf(const QString& id) {
    for (const WeatherMetric& m : weatherMetrics()) {
        if (m.id == id) {
            return m;
        }
    }
    qFatal("no such metric");
}

// Hours from 9 o'clock on, `values` set on the chosen metric; the partner metric of a pair (feels-like for
// temperature, PM2.5 for PM10) gets `partner`, or the same values when none are given.
QList<HourlyWeather> hoursOf(const QString& id, const QList<double>& values, QList<double> partner = {}) {
    // With no partner given, the partner series copies the main values, so a pair draws two
    // identical lines.
    if (partner.isEmpty()) {
        partner = values;
    }
    QList<HourlyWeather> hours;
    for (qsizetype i = 0; i < values.size(); ++i) {
        HourlyWeather h;
        // Each reading is one hour after the previous one, starting at 9 o'clock, so index i is
        // labelled 9 + i.
        h.time = QDateTime(QDate(2025, 3, 3), QTime(9, 0)).addSecs(3600 * i);
        const double v = values[i];
        if (id == u"temperature"_s) {
            h.temp = v;
            h.feels = partner[i];
        } else if (id == u"pm10"_s) {
            h.pm10 = v;
            h.pm25 = partner[i];
        } else if (id == u"humidity"_s) {
            // Metrics other than temperature and pm10 have no partner, so the partner values are
            // ignored for them; an id not listed here leaves every field at its default.
            h.humidity = v;
        } else if (id == u"rainfall"_s) {
            h.precipitation = v;
        } else if (id == u"rain-chance"_s) {
            h.rainChance = v;
        } else if (id == u"wind"_s) {
            h.wind = v;
        }
        hours.append(h);
    }
    return hours;
}

QFont labelFont() {
    QFont font;
    // The chart's margins scale with this pixel size: the left axis is 5.6 × 11 = 61.6, the hour
    // label 4.8 × 11 = 52.8, and the vertical margins total 2.4 × 11 + 30 = 56.4.
    font.setPixelSize(11);
    return font;
}

HourlyChartPainter painterFor(const QString& id, const QList<HourlyWeather>& hours) {
    return {hours, seriesFor(metricOf(id)), Qt::black, Qt::gray, Qt::lightGray, labelFont()};
}

// The chart at 600 × 300 with 11-pixel labels: the plot starts at x 61.6 and is 524.4 wide, 243.6 high.
constexpr QSizeF canvas(600, 300);
// 61.6 + 524.4 = 586, leaving 14 pixels to the right of the plot on the 600-pixel canvas.
constexpr qreal axis = 61.6;
constexpr qreal plotWidth = 524.4;

QStringList texts(const QList<ChartPicture::Text>& labels) {
    QStringList out;
    for (const auto& label : labels) {
        out.append(label.text);
    }
    return out;
}

} // namespace

class TestHourlyChart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected ranges pad the data by 12 % of its span: 10 to 20 spans 10, so 1.2 is added at
    // each end, giving 8.8 and 21.2.
    void scaleAndGridLabels_data() {
        QTest::addColumn<QString>("metric");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("partner");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<QStringList>("labels");
        const double nan = std::nan("");
        // A flat series has no span to pad, so it gets one unit either side: 20 becomes 19 to 21,
        // and the four labels 21, 20.3, 19.7, 19 round to 21°, 20°, 20°, 19°.
        QTest::newRow("flat temperature") << u"temperature"_s << QList<double>{20, 20, 20} << QList<double>{} << 19.0
                                          << 21.0 << QStringList{u"21°"_s, u"20°"_s, u"20°"_s, u"19°"_s};
        QTest::newRow("temperature 10 to 20, feels-like inside")
            << u"temperature"_s << QList<double>{10, 15, 20} << QList<double>{12, 14, 16} << 8.8 << 21.2
            << QStringList{u"21°"_s, u"17°"_s, u"13°"_s, u"9°"_s};
        // The feels-like values widen the range: from −15 to −2 spans 13, 13 × 0.12 = 1.56, so the
        // scale runs from −16.56 to −0.44.
        QTest::newRow("feels-like below zero widens the scale")
            << u"temperature"_s << QList<double>{-12, -7, -2} << QList<double>{-15, -9, -4} << -16.56 << -0.44
            << QStringList{u"0°"_s, u"-6°"_s, u"-11°"_s, u"-17°"_s};
        QTest::newRow("humidity is fixed, no pad")
            << u"humidity"_s << QList<double>{50, 55, 60} << QList<double>{} << 0.0 << 100.0
            << QStringList{u"100%"_s, u"67%"_s, u"33%"_s, u"0%"_s};
        // Rainfall never goes below zero, so an all-dry series keeps 0 at the bottom and only gets
        // 1 added on top.
        QTest::newRow("no rain at all: only the top is padded")
            << u"rainfall"_s << QList<double>{0, 0, 0} << QList<double>{} << 0.0 << 1.0
            << QStringList{u"1.0 mm"_s, u"0.7 mm"_s, u"0.3 mm"_s, u"0.0 mm"_s};
        QTest::newRow("chance of rain all zero") << u"rain-chance"_s << QList<double>{0, 0} << QList<double>{} << 0.0
                                                 << 100.0 << QStringList{u"100%"_s, u"67%"_s, u"33%"_s, u"0%"_s};
        // Dust labels have no decimals, so the grid values 1, 0.67, 0.33, 0 round to 1, 1, 0, 0.
        QTest::newRow("clean air with a dust partner")
            << u"pm10"_s << QList<double>{0, 0} << QList<double>{0, 0} << 0.0 << 1.0
            << QStringList{u"1 ㎍/㎥"_s, u"1 ㎍/㎥"_s, u"0 ㎍/㎥"_s, u"0 ㎍/㎥"_s};
        // The NaN hour is skipped when the range is found, giving the same scale as the 10 to 20
        // row.
        QTest::newRow("an unreadable hour is left out")
            << u"temperature"_s << QList<double>{10, nan, 20} << QList<double>{} << 8.8 << 21.2
            << QStringList{u"21°"_s, u"17°"_s, u"13°"_s, u"9°"_s};
    }
    void scaleAndGridLabels() {
        QFETCH(QString, metric);
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, partner);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(QStringList, labels);
        const auto picture = painterFor(metric, hoursOf(metric, values, partner)).picture(canvas);
        QVERIFY(picture);
        // Padding is computed in floating point, so the range is compared within 1e-9 and the
        // actual value is printed on failure.
        QVERIFY2(std::abs(picture->scale.lo - lo) < 1e-9, qPrintable(QString::number(picture->scale.lo)));
        QVERIFY2(std::abs(picture->scale.hi - hi) < 1e-9, qPrintable(QString::number(picture->scale.hi)));
        QCOMPARE(texts(picture->valueLabels), labels);
        QCOMPARE(picture->grid.size(), 4);
        // The grid runs from y = 16 at the plot top to the plot bottom; with 243.6 pixels of plot
        // height the bottom is 259.6.
        QCOMPARE(picture->grid.first().y1(), 16.0);
        QCOMPARE(picture->grid.last().y1(), picture->plot.bottom());
        for (const auto& line : picture->lines) {
            for (const QPointF& p : line.points) {
                // Every drawn point, the NaN row included, must be finite and stay within the plot
                // vertically.
                QVERIFY(std::isfinite(p.y()) && p.y() >= picture->plot.top() - 1e-9 &&
                        p.y() <= picture->plot.bottom() + 1e-9);
            }
        }
    }

    void levelBandsFollowTheGrading_data() {
        QTest::addColumn<QString>("metric");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        // Each run is compared as three numbers in a row; the runs touch end to end and together
        // cover 0 to 120.
        QTest::addColumn<QList<int>>("runs"); // from, to, level of each band, top first
        QTest::newRow("humidity is graded on both sides")
            << u"humidity"_s << 0.0 << 100.0 << QList<int>{0, 25, 2, 25, 49, 1, 49, 73, 0, 73, 85, 1, 85, 120, 2};
        QTest::newRow("temperature from heat to frost")
            << u"temperature"_s << -20.0 << 40.0
            << QList<int>{0, 11, 3, 11, 15, 2, 15, 25, 1, 25, 61, 0, 61, 81, 1, 81, 101, 2, 101, 120, 3};
        QTest::newRow("a threshold value stays in the lower level")
            << u"rain-chance"_s << 0.0 << 100.0 << QList<int>{0, 36, 3, 36, 60, 2, 60, 96, 1, 96, 120, 0};
        QTest::newRow("one level over the whole plot") << u"wind"_s << 0.0 << 5.0 << QList<int>{0, 120, 0};
    }
    void levelBandsFollowTheGrading() {
        QFETCH(QString, metric);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(QList<int>, runs);
        QList<int> got;
        // levelBands is given the metric and a {lo, hi} range directly, without a painter.
        for (const LevelBand& band : levelBands(metricOf(metric), {lo, hi})) {
            got << band.from << band.to << band.level;
        }
        QCOMPARE(got, runs);
    }

    void bandsCoverThePlotInLevelColours() {
        const auto picture = painterFor(u"humidity"_s, hoursOf(u"humidity"_s, {50, 60})).picture(canvas);
        QVERIFY(picture);
        // Humidity from 0 to 100 yields five bands, matching the five runs of the humidity row
        // above; together they cover the full plot height and width.
        QCOMPARE(picture->bands.size(), 5);
        QCOMPARE(picture->bands.first().rect.top(), picture->plot.top());
        QCOMPARE(picture->bands.last().rect.bottom(), picture->plot.bottom());
        QCOMPARE(picture->bands.first().rect.width(), plotWidth);
        QCOMPARE(picture->bands[2].color.rgb(), QColor(0x3B9E5B).rgb());
        // Band colours are the level colours at about 10 % opacity.
        QVERIFY(std::abs(picture->bands[2].color.alphaF() - 0.10) < 0.01);
    }

    void hourLabelsThinOut_data() {
        QTest::addColumn<int>("hours");
        QTest::addColumn<QStringList>("labels");
        // Up to seven hours every hour is labelled; eight to fourteen hours every second one;
        // fifteen and more every third.
        QTest::newRow("seven: every hour")
            << 7 << QStringList{u"9시"_s, u"10시"_s, u"11시"_s, u"12시"_s, u"13시"_s, u"14시"_s, u"15시"_s};
        QTest::newRow("eight: every second") << 8 << QStringList{u"9시"_s, u"11시"_s, u"13시"_s, u"15시"_s};
        QTest::newRow("fourteen: every second")
            << 14 << QStringList{u"9시"_s, u"11시"_s, u"13시"_s, u"15시"_s, u"17시"_s, u"19시"_s, u"21시"_s};
        QTest::newRow("fifteen: every third")
            << 15 << QStringList{u"9시"_s, u"12시"_s, u"15시"_s, u"18시"_s, u"21시"_s};
        QTest::newRow("two days: past midnight, not padded") << 48 << [] {
            QStringList out;
            for (int i = 0; i < 48; i += 3) {
                // Hours wrap past midnight with % 24 and carry no leading zero, so 24 hours after
                // 9 the label is 9시 again.
                out.append(QString::number((9 + i) % 24) + u"시"_s);
            }
            return out;
        }();
    }
    void hourLabelsThinOut() {
        QFETCH(int, hours);
        QFETCH(QStringList, labels);
        const auto picture = painterFor(u"wind"_s, hoursOf(u"wind"_s, QList<double>(hours, 5.0))).picture(canvas);
        QVERIFY(picture);
        QCOMPARE(texts(picture->hourLabels), labels);
        // The first label is centred under the first hour, 4.8 f wide.
        QCOMPARE(picture->hourLabels.first().box.center().x(), axis);
        // 4.8 × 11 = 52.8 pixels.
        QCOMPARE(picture->hourLabels.first().box.width(), 4.8 * 11);
    }

    void missingHourKeepsTheRealHourNames() {
        QList<HourlyWeather> hours = hoursOf(u"wind"_s, {3, 4, 5});
        // Removing the middle reading leaves hours 9 and 11, whose labels come from their own
        // timestamps, not their positions in the list.
        hours.removeAt(1); // the service skipped 10 o'clock
        const auto picture = painterFor(u"wind"_s, hours).picture(canvas);
        QVERIFY(picture);
        QCOMPARE(texts(picture->hourLabels), (QStringList{u"9시"_s, u"11시"_s}));
        QCOMPARE(picture->lines.first().points.size(), 2);
        // The last of the two points still lands on the plot's right edge, 586.
        QCOMPARE(picture->lines.first().points.last().x(), axis + plotWidth);
    }

    void singleHourSitsInTheMiddle() {
        const auto line = painterFor(u"wind"_s, hoursOf(u"wind"_s, {12})).picture(canvas);
        QVERIFY(line);
        QCOMPARE(line->dots.size(), 1);
        // With one hour there is no spacing to divide, so the dot and the bar sit at the plot's
        // centre, 61.6 + 262.2 = 323.8.
        QCOMPARE(line->dots.first().centre.x(), axis + plotWidth / 2);

        const auto bar = painterFor(u"rain-chance"_s, hoursOf(u"rain-chance"_s, {40})).picture(canvas);
        QVERIFY(bar);
        QCOMPARE(bar->bars.size(), 1);
        QCOMPARE(bar->bars.first().rect.width(), 24.0);
        QCOMPARE(bar->bars.first().rect.center().x(), axis + plotWidth / 2);
    }

    void barsSkipEmptyHoursAndTakeTheLevelColour() {
        const auto picture = painterFor(u"rain-chance"_s, hoursOf(u"rain-chance"_s, {0, 70, 100, 10})).picture(canvas);
        QVERIFY(picture);
        QVERIFY(picture->lines.isEmpty());
        // The 0 % hour gets no bar, so four hours give three bars, listed in hour order.
        QCOMPARE(picture->bars.size(), 3);
        QCOMPARE(picture->bars[0].color.rgb(), QColor(0xE08A2E).rgb()); // 70 %: "높음"
        QCOMPARE(picture->bars[1].color.rgb(), QColor(0xD64545).rgb());
        QCOMPARE(picture->bars[2].color.rgb(), QColor(0x3B9E5B).rgb());
        // Bars grow up from the plot bottom; the 100 % bar reaches the plot top.
        QCOMPARE(picture->bars[0].rect.bottom(), picture->plot.bottom()); // standing on zero
        QCOMPARE(picture->bars[1].rect.top(), picture->plot.top());
        // Four hours are 174.8 apart: the bar is as wide as it may be.
        QCOMPARE(picture->bars[0].rect.width(), 30.0);

        const auto dry = painterFor(u"rainfall"_s, hoursOf(u"rainfall"_s, {0, 0, 0})).picture(canvas);
        QVERIFY(dry);
        // With no rain at all the rainfall chart draws no bars, though the scale still exists.
        QVERIFY(dry->bars.isEmpty());
    }

    void linesDotOnlyTheChosenSeries() {
        const auto picture =
            painterFor(u"temperature"_s, hoursOf(u"temperature"_s, {5, 20, 34}, {3, 18, 36})).picture(canvas);
        QVERIFY(picture);
        // The temperature series draws two lines, the temperature first and the feels-like second.
        QCOMPARE(picture->lines.size(), 2);
        const auto& temperature = picture->lines[0];
        const auto& feels = picture->lines[1];
        QCOMPARE(temperature.color, QColor(0xD64545));
        QCOMPARE(temperature.width, 2.6);
        QCOMPARE(feels.color.rgb(), QColor(0xE0663E).rgb());
        // The second line is thinner and at 60 % opacity, so the chosen quantity stands out.
        QVERIFY(std::abs(feels.color.alphaF() - 0.6) < 0.01);
        QCOMPARE(feels.width, 1.8);
        // Only the first series gets dots, one on each of its points, each coloured by the level
        // of that hour's value.
        QCOMPARE(picture->dots.size(), 3);
        const QList<QRgb> levels{QColor(0x3E8FD0).rgb(), QColor(0x3B9E5B).rgb(), QColor(0xE08A2E).rgb()};
        for (qsizetype i = 0; i < 3; ++i) {
            QCOMPARE(picture->dots[i].centre, temperature.points[i]);
            QCOMPARE(picture->dots[i].color.rgb(), levels[i]);
        }
    }

    void nothingToDraw_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("hours");
        QTest::newRow("no hours") << canvas << 0;
        // Exactly the 56.4 pixels of vertical margins leaves a plot of zero height, so no picture
        // is made.
        QTest::newRow("too low for the margins") << QSizeF(600, 2.4 * 11 + 30) << 5;
        // Exactly the axis width plus the 14-pixel right margin leaves a plot of zero width.
        QTest::newRow("too narrow for the axis") << QSizeF(5.6 * 11 + 14, 300) << 5;
    }
    void nothingToDraw() {
        QFETCH(QSizeF, size);
        QFETCH(int, hours);
        const HourlyChartPainter painter = painterFor(u"wind"_s, hoursOf(u"wind"_s, QList<double>(hours, 5.0)));
        QVERIFY(!painter.picture(size));
        // The image is at least 1 × 1 pixel so a canvas of zero size still makes a paintable
        // image.
        QImage image(size.toSize().expandedTo({1, 1}), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter canvasPainter(&image);
        painter.paint(canvasPainter, size);
        canvasPainter.end();
        // paint() draws nothing when picture() is empty, so the centre pixel keeps the white fill.
        QCOMPARE(image.pixel(image.width() / 2, image.height() / 2), QColor(Qt::white).rgb());
        if (hours > 0) {
            // A plot of one pixel in height or width is already enough to draw.
            QVERIFY(painter.picture(size + QSizeF(1, 1))); // one pixel more is enough room
        }
    }

    void repaintsOnlyForOtherInputs() {
        const HourlyChartPainter base = painterFor(u"temperature"_s, hoursOf(u"temperature"_s, {1, 2}));
        HourlyChartPainter same = base;
        // A new series list with the same metrics does not count as a change, so series are
        // compared by content, not by identity.
        same.series = seriesFor(metricOf(u"temperature"_s)); // another list with the same metrics
        QVERIFY(!same.shouldRepaint(base));
        HourlyChartPainter otherSeries = base;
        otherSeries.series = seriesFor(metricOf(u"wind"_s));
        QVERIFY(otherSeries.shouldRepaint(base));
        HourlyChartPainter otherHours = base;
        otherHours.hours = hoursOf(u"temperature"_s, {1, 3});
        QVERIFY(otherHours.shouldRepaint(base));
        HourlyChartPainter otherGrid = base;
        otherGrid.gridColor = Qt::red;
        QVERIFY(otherGrid.shouldRepaint(base));
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestHourlyChart)
#include "tst_hourly_chart.moc"
