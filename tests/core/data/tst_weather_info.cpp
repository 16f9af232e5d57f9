/*
 * Tests the weather logic that needs no network: the level scales with their labels and colours,
 * and the feels-like temperature. Also covered are the weather-code looks, the outdoor warning,
 * and readWeather, which turns a forecast and an air-quality JSON answer into one WeatherInfo at a
 * given moment. Parsing tests start from good answers built by ForecastAnswer and AirAnswer, then
 * change or remove one value by key or JSON pointer. Each test checks whether readWeather fails as
 * a whole or counts the value as missing. The test answers' hourly series start at midnight of
 * kMoment's day, so index 10 is 10:00 of that day.
 */
#include "core/data/weather_info.h"

#include "weather_answers.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

using LevelFn = WeatherLevel (*)(double);

} // namespace veltro

// Registering the function pointer type and WeatherInfo lets QTest data rows carry them and QFETCH
// read them back.
Q_DECLARE_METATYPE(veltro::LevelFn)
Q_DECLARE_METATYPE(veltro::WeatherInfo)

namespace veltro {

namespace {

// The fixed moment for parsing; its 10:15:30 decides where the hourly window starts.
const QDateTime kMoment(QDate(2025, 3, 3), QTime(10, 15, 30));

Result<WeatherInfo> read(const test::ForecastAnswer& forecast, const test::AirAnswer& air = {}) {
    // The place given here comes back unchanged as info->place, as currentReadings checks.
    return readWeather(forecast.toJson(), air.toJson(), Coords{37.5, 127.0, u"역삼동"_s}, kMoment);
}

// Builds a time on the given day of kMoment's month, on the hour unless a minute is given.
QDateTime at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute));
}

// A weather value that sends no one indoors, for changing one reading at a time.
WeatherInfo harmless() {
    // outdoorWarnings_data copies this for each row and changes only the readings that row tests.
    // dust is computed from the same pm values so the fields agree.
    WeatherInfo info;
    info.temp = 20;
    info.feels = 20;
    info.pm10 = 20;
    info.pm25 = 10;
    info.dust = dustLevel(20, 10);
    info.ozonePpm = 0.02;
    info.uv = 3;
    return info;
}

} // namespace

class TestWeatherInfo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void levels_data() {
        QTest::addColumn<LevelFn>("level");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("label");
        // A row names a level function, a value and the expected step and label. The colour is not
        // listed because levels looks it up by step.
        const auto row = [](const char* name, LevelFn fn, double value, int step, const QString& label) {
            QTest::newRow(name) << fn << value << step << label;
        };
        // Each bound belongs to the lower step: pm10 of exactly 30 stays 0 and 30.5 is 1, and
        // likewise 150 stays 2 and 151 is 3.
        row("pm10 at 30 stays good", pm10Level, 30, 0, u"좋음"_s);
        row("pm10 above 30", pm10Level, 30.5, 1, u"보통"_s);
        row("pm10 at 150", pm10Level, 150, 2, u"나쁨"_s);
        row("pm10 above 150", pm10Level, 151, 3, u"매우 나쁨"_s);
        row("pm25 at 15", pm25Level, 15, 0, u"좋음"_s);
        row("pm25 at 35", pm25Level, 35, 1, u"보통"_s);
        row("pm25 at 76", pm25Level, 76, 3, u"매우 나쁨"_s);
        row("uv at 2", uvLevel, 2, 0, u"낮음"_s);
        row("uv at 7", uvLevel, 7, 2, u"높음"_s);
        row("uv above 7", uvLevel, 7.1, 3, u"매우 높음"_s);
        row("ozone at 0.09", ozoneLevel, 0.09, 1, u"보통"_s);
        row("ozone above 0.09", ozoneLevel, 0.0901, 2, u"나쁨"_s);
        row("rainfall at 0.1", rainfallLevel, 0.1, 0, u"없음"_s);
        row("rainfall above 0.1", rainfallLevel, 0.2, 1, u"약한 비"_s);
        row("rainfall above 10", rainfallLevel, 10.5, 3, u"많은 비"_s);
        row("rain chance at 70", rainChanceLevel, 70, 2, u"높음"_s);
        row("wind at 35", windLevel, 35, 2, u"강함"_s);
        row("wind above 35", windLevel, 35.1, 3, u"매우 강함"_s);
        // A value below every bound lands on step 0, so negative input needs no case of its own.
        row("negative below every bound", windLevel, -1, 0, u"약함"_s);
        // The feels scale rises both ways from step 0. It is 3 at 35 and up, 2 from 33 to 34.9, 1
        // at 28, 0 from 10 to 27.9, 1 from 0 to 9.9, 2 from -0.1 to -10 and 3 below -10.
        row("feels 35", feelsLevel, 35, 3, u"위험"_s);
        row("feels 34.9", feelsLevel, 34.9, 2, u"매우 더움"_s);
        row("feels 33", feelsLevel, 33, 2, u"매우 더움"_s);
        row("feels 28", feelsLevel, 28, 1, u"더움"_s);
        row("feels 27.9", feelsLevel, 27.9, 0, u"알맞음"_s);
        row("feels 10", feelsLevel, 10, 0, u"알맞음"_s);
        row("feels 9.9", feelsLevel, 9.9, 1, u"쌀쌀함"_s);
        row("feels 0", feelsLevel, 0, 1, u"쌀쌀함"_s);
        row("feels -0.1", feelsLevel, -0.1, 2, u"추움"_s);
        row("feels -10", feelsLevel, -10, 2, u"추움"_s);
        row("feels -10.1", feelsLevel, -10.1, 3, u"매우 추움"_s);
        // tempLevel shares the feels scale: 33 gives the same step and label as feels 33.
        row("temperature on the feels scale", tempLevel, 33, 2, u"매우 더움"_s);
        // Humidity also rises both ways from 40, the step-0 value. Up, 60 is 1 and 80 is 2; down,
        // 30 and 35 are 1 and 29.9 is 2.
        row("humidity 80", humidityLevel, 80, 2, u"매우 습함"_s);
        row("humidity 60", humidityLevel, 60, 1, u"눅눅함"_s);
        row("humidity 40", humidityLevel, 40, 0, u"알맞음"_s);
        row("humidity 35", humidityLevel, 35, 1, u"조금 건조"_s);
        row("humidity 30", humidityLevel, 30, 1, u"조금 건조"_s);
        row("humidity 29.9", humidityLevel, 29.9, 2, u"건조함"_s);
    }
    void levels() {
        QFETCH(LevelFn, level);
        QFETCH(double, value);
        QFETCH(int, step);
        QFETCH(QString, label);
        const WeatherLevel got = level(value);
        QCOMPARE(got.step, step);
        QCOMPARE(got.label, label);
        // The colour must be the table entry at the step, so a level's colour can never drift from
        // its step.
        QCOMPARE(got.color, kWeatherLevelColors[size_t(step)]);
    }

    void stepColours() {
        // Pins all four colours exactly, in step order 0 to 3.
        QCOMPARE(kWeatherLevelColors, (std::array<quint32, 4>{0xFF3B9E5B, 0xFF3E8FD0, 0xFFE08A2E, 0xFFD64545}));
    }

    void dustTakesTheWorseOfTheTwo() {
        QCOMPARE(dustLevel(50, 40), pm25Level(40)); // PM10 step 1, PM2.5 step 2
        // Here PM10 is the worse of the two, so its level wins; with both low the step stays 0.
        QCOMPARE(dustLevel(100, 20), pm10Level(100));
        QCOMPARE(dustLevel(10, 10).step, 0);
    }

    void feelsLike_data() {
        QTest::addColumn<double>("temperature");
        QTest::addColumn<double>("humidity");
        QTest::addColumn<double>("wind");
        QTest::addColumn<double>("expected");
        // At 10 °C the wind correction starts at 4.8 km/h: 4.8 lowers the value to 9.8175, while
        // 4.7 leaves the air temperature as it is.
        QTest::newRow("wind chill from 4.8 km/h") << 10.0 << 50.0 << 4.8 << 9.8175;
        QTest::newRow("still air below 4.8 km/h") << 10.0 << 50.0 << 4.7 << 10.0;
        // At 15 °C neither formula applies, so even a 20 km/h wind gives back the temperature
        // itself.
        QTest::newRow("between the formulas") << 15.0 << 50.0 << 20.0 << 15.0;
        QTest::newRow("winter wind") << -5.0 << 50.0 << 20.0 << -11.5514;
        // From 20 °C the humidity formula applies, giving 19.8009 even in still air. Humidity over
        // 100 is read as 100, so 120 gives the value of 100.
        QTest::newRow("summer formula from 20") << 20.0 << 50.0 << 0.0 << 19.8009;
        QTest::newRow("humid summer day") << 30.0 << 70.0 << 5.0 << 31.2894;
        QTest::newRow("humidity above 100 counts as 100") << 20.0 << 120.0 << 0.0 << 23.1799;
    }
    void feelsLike() {
        QFETCH(double, temperature);
        QFETCH(double, humidity);
        QFETCH(double, wind);
        QFETCH(double, expected);
        // Results are compared within 1e-3, and on failure the message prints the value actually
        // computed.
        QVERIFY2(std::abs(feelsLikeC(temperature, humidity, wind) - expected) < 1e-3,
                 qPrintable(QString::number(feelsLikeC(temperature, humidity, wind))));
    }

    void weatherCodes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("label");
        // Codes map in groups: 1 and 2 share one look, 45 and 48 share another, and 71 and 85
        // share icon and label.
        QTest::newRow("0") << 0 << u"\u2600\uFE0F"_s << u"맑음"_s;
        QTest::newRow("1") << 1 << u"\U0001F324\uFE0F"_s << u"구름 조금"_s;
        QTest::newRow("2") << 2 << u"\U0001F324\uFE0F"_s << u"구름 조금"_s;
        QTest::newRow("3") << 3 << u"\u2601\uFE0F"_s << u"흐림"_s;
        QTest::newRow("45") << 45 << u"\U0001F32B\uFE0F"_s << u"안개"_s;
        QTest::newRow("48") << 48 << u"\U0001F32B\uFE0F"_s << u"안개"_s;
        QTest::newRow("51") << 51 << u"\U0001F326\uFE0F"_s << u"이슬비"_s;
        QTest::newRow("61") << 61 << u"\U0001F327\uFE0F"_s << u"비"_s;
        QTest::newRow("71") << 71 << u"\U0001F328\uFE0F"_s << u"눈"_s;
        QTest::newRow("80") << 80 << u"\U0001F326\uFE0F"_s << u"소나기"_s;
        QTest::newRow("85") << 85 << u"\U0001F328\uFE0F"_s << u"눈"_s;
        QTest::newRow("95") << 95 << u"\u26C8\uFE0F"_s << u"천둥번개"_s;
    }
    void weatherCodes() {
        QFETCH(int, code);
        QFETCH(QString, icon);
        QFETCH(QString, label);
        const WeatherCodeLook look = weatherCodeLook(code);
        QCOMPARE(look.icon, icon);
        QCOMPARE(look.label, label);
    }

    void outdoorWarnings_data() {
        QTest::addColumn<WeatherInfo>("info");
        QTest::addColumn<QString>("warning"); // empty: none
        // Every warning ends with this same sentence.
        const QString inside = u" 운동장은 나가지 마세요."_s;
        const auto with = [](auto change) {
            WeatherInfo info = harmless();
            change(info);
            return info;
        };
        // The harmless base gives no warning at all.
        QTest::newRow("harmless") << harmless() << QString();
        QTest::newRow("bad dust") << with([](WeatherInfo& w) { w.dust = dustLevel(81, 10); })
                                  << u"미세먼지가 나쁨이에요."_s + inside;
        // With every reading bad at once only the dust warning comes back: dust is checked first
        // and the first hit wins.
        QTest::newRow("dust before everything") << with([](WeatherInfo& w) {
            w.dust = dustLevel(10, 80);
            w.ozonePpm = 0.2;
            w.feels = 36;
            w.uv = 9;
            w.temp = 33;
        }) << u"미세먼지가 매우 나쁨이에요."_s + inside;
        QTest::newRow("bad ozone") << with([](WeatherInfo& w) { w.ozonePpm = 0.1; })
                                   << u"오존이 나쁨이에요."_s + inside;
        // The cold bound lies below -5, where -11 warns and -5 does not; on the hot side 33 warns
        // and 32 does not.
        QTest::newRow("feels -5") << with([](WeatherInfo& w) { w.feels = -5; }) << QString();
        QTest::newRow("feels -11") << with([](WeatherInfo& w) { w.feels = -11; })
                                   << u"체감온도가 -11도예요."_s + inside;
        QTest::newRow("feels 33") << with([](WeatherInfo& w) { w.feels = 33; }) << u"체감온도가 33도예요."_s + inside;
        QTest::newRow("feels 32") << with([](WeatherInfo& w) { w.feels = 32; }) << QString();
        // UV and heat warn only together: uv 8 at 31 degrees warns, but uv 7, or 30 degrees, does
        // not.
        QTest::newRow("uv 8 at 31") << with([](WeatherInfo& w) {
            w.uv = 8;
            w.temp = 31;
        }) << u"자외선이 강하고 더워요."_s + inside;
        QTest::newRow("uv 7 at 31") << with([](WeatherInfo& w) {
            w.uv = 7;
            w.temp = 31;
        }) << QString();
        QTest::newRow("uv 8 at 30") << with([](WeatherInfo& w) {
            w.uv = 8;
            w.temp = 30;
        }) << QString();
    }
    void outdoorWarnings() {
        QFETCH(WeatherInfo, info);
        QFETCH(QString, warning);
        QCOMPARE(outdoorWarning(info).value_or(QString()), warning);
    }

    // With no weather at all there is no warning, rather than one built from default values.
    void noWeatherNoWarning() { QVERIFY(!outdoorWarning(std::nullopt)); }

    void currentReadings() {
        const auto info = read({});
        QVERIFY2(info.ok(), qPrintable(info.error()));
        QCOMPARE(info->temp, 12);
        QCOMPARE(info->todayMax, 15); // 14.5: halves go away from zero
        QCOMPARE(info->todayMin, -3); // -2.5
        QCOMPARE(info->label, u"흐림"_s);
        QCOMPARE(info->pm10, 42);
        QCOMPARE(info->pm25, 13);
        // Ozone is the air answer's reading of 70 divided by 1995.7, compared exactly.
        QCOMPARE(info->ozonePpm, 70 / 1995.7);
        // PM10 42 is step 1 while PM2.5 13 is step 0, so dust takes PM10's level.
        QCOMPARE(info->dust, pm10Level(42));
        QCOMPARE(info->uv, 4);
        QCOMPARE(info->place, u"역삼동"_s);
        // info->time keeps its minutes, unlike the hourly entries, which start on the hour.
        QCOMPARE(info->time, at(3, 10, 15));
        QCOMPARE(info->feels, 12); // 12.4 °C at 7.2 km/h is too warm for wind chill
        QCOMPARE(info->humidity, 55);
        QCOMPARE(info->wind, 7);
        QCOMPARE(info->precipitation, 0.2);
        // The current block asks for no rain chance, so now() takes it from the first hourly
        // entry.
        QCOMPARE(info->now().rainChance, info->hourly.first().rainChance);
        QCOMPARE(info->now().temp, 12.0);
    }

    void hourlyWindow_data() {
        QTest::addColumn<QDateTime>("current");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("count");
        // The window starts at the current hour with the minutes dropped, and normally holds 24
        // entries.
        QTest::newRow("on the hour") << at(3, 10) << at(3, 10) << 7 << 24;
        QTest::newRow("a minute before the next hour") << at(3, 10, 59) << at(3, 10) << 7 << 24;
        QTest::newRow("midnight") << at(4, 0) << at(4, 0) << 7 << 24;
        // With a one-day forecast at 20:30 only 20:00 to 23:00 remain, so the window shrinks to 4
        // entries rather than running past the data.
        QTest::newRow("near the forecast's end") << at(3, 20, 30) << at(3, 20) << 1 << 4;
    }
    void hourlyWindow() {
        QFETCH(QDateTime, current);
        QFETCH(QDateTime, first);
        QFETCH(int, days);
        QFETCH(int, count);
        test::ForecastAnswer forecast;
        forecast.current = current;
        forecast.days = days;
        const auto info = read(forecast);
        QVERIFY2(info.ok(), qPrintable(info.error()));
        QCOMPARE(info->hourly.size(), count);
        QCOMPARE(info->hourly.first().time, first);
        // Entries are one hour apart, so the last is first plus count minus one hours.
        QCOMPARE(info->hourly.last().time, first.addSecs((count - 1) * 3600LL));
    }

    void hourlyValues() {
        test::AirAnswer air;
        air.days = 1; // air readings end at midnight of the first day
        test::ForecastAnswer forecast;
        // At 22:40 the window starts at 22:00, so its third entry is midnight, past the air data.
        forecast.current = at(3, 22, 40);
        const auto info = read(forecast, air);
        QVERIFY2(info.ok(), qPrintable(info.error()));
        const HourlyWeather& h = info->hourly.first();
        QCOMPARE(h.time, at(3, 22));
        // The test forecast's hourly temperature is 5 plus a tenth of the hour's index, so 7.2 at
        // 22:00. feels equals it because the 3 km/h wind is below the 4.8 km/h where wind chill
        // starts.
        QCOMPARE(h.temp, 5 + 22 / 10.0);
        QCOMPARE(h.feels, 5 + 22 / 10.0);
        QCOMPARE(h.label, u"비"_s);
        QCOMPARE(h.rainChance, 22.0);
        QCOMPARE(h.precipitation, 0.5);
        QCOMPARE(h.humidity, 60.0);
        QCOMPARE(h.wind, 3.0);
        QCOMPARE(h.uv, 1.5);
        QCOMPARE(h.pm10, 22.0);
        QCOMPARE(h.pm25, 11.0);
        // Hourly ozone is the air's 44 divided by the same 1995.7 as the current value.
        QCOMPARE(h.ozonePpm, 44 / 1995.7);
        QCOMPARE(h.dust, dustLevel(22, 11));
        // From midnight the air service has no hours: nothing read, clean air.
        const HourlyWeather& late = info->hourly.at(2);
        QCOMPARE(late.time, at(4, 0));
        QCOMPARE(late.pm10, 0.0);
        QCOMPARE(late.pm25, 0.0);
        QCOMPARE(late.ozonePpm, 0.0);
        QCOMPARE(late.dust.step, 0);
    }

    void worstStepOfAnHour() {
        // worstStep gives the highest step among the hour's readings; feels 20 and low dust start
        // it at 0.
        HourlyWeather h;
        h.feels = 20;
        h.dust = dustLevel(10, 10);
        QCOMPARE(h.worstStep(), 0);
        h.uv = 8;
        // UV 8 is past the 7 bound on its own, so step 3.
        QCOMPARE(h.worstStep(), 3);
        h.uv = 0;
        h.ozonePpm = 0.1;
        // Ozone 0.1 is past the 0.09 bound, step 2, and feels -3 is step 2 on the cold side too,
        // so the worst stays 2.
        QCOMPARE(h.worstStep(), 2);
        h.feels = -3;
        QCOMPARE(h.worstStep(), 2);
    }

    void dailyEntries() {
        test::ForecastAnswer forecast;
        forecast.days = 7;
        const auto info = read(forecast);
        QVERIFY2(info.ok(), qPrintable(info.error()));
        QCOMPARE(info->daily.size(), 7);
        const DailyWeather& second = info->daily.at(1);
        // The second daily entry is midnight of the next day.
        QCOMPARE(second.date, at(4, 0));
        QCOMPARE(second.high, 16); // 15.5
        QCOMPARE(second.low, -2);  // -1.5
        // Every hour of the day counts, also those before the current hour: 5 + 24/10 … 5 + 47/10.
        QCOMPARE(second.feelsLow, 7);
        // Rounded, 7.4 gives feelsLow 7 and 9.7 gives feelsHigh 10.
        QCOMPARE(second.feelsHigh, 10);
        QCOMPARE(second.label, u"구름 조금"_s);
        QCOMPARE(second.rainChanceMax, 40);
        QCOMPARE(second.windMax, 20);
        QCOMPARE(second.uvMax, 5);
        QCOMPARE(info->daily.at(0).feelsLow, 5); // the first day's midnight, though it has passed
    }

    void dayWithoutHoursFeelsItsOwnRange() {
        Json forecast = test::ForecastAnswer{}.toJson();
        Json& times = forecast["hourly"]["time"];
        // Every hour from index 24 on, that is every day after the first, gets a time that will
        // not parse.
        for (size_t h = 24; h < times.size(); ++h)
            times[h] = "kein Datum"; // hours that do not read are skipped
        const auto info = readWeather(forecast, test::AirAnswer{}.toJson(), {}, kMoment);
        QVERIFY2(info.ok(), qPrintable(info.error()));
        QCOMPARE(info->hourly.size(), 14); // 10:00 to 23:00 of the first day
        const DailyWeather& third = info->daily.at(2);
        // The third day has no hours left, so its feels range falls back to its own high and low.
        QCOMPARE(third.feelsHigh, third.high);
        QCOMPARE(third.feelsLow, third.low);
    }

    void missingCurrentFails_data() {
        QTest::addColumn<bool>("inForecast");
        QTest::newRow("forecast") << true;
        QTest::newRow("air quality") << false;
    }
    void missingCurrentFails() {
        QFETCH(bool, inForecast);
        Json forecast = test::ForecastAnswer{}.toJson();
        Json air = test::AirAnswer{}.toJson();
        (inForecast ? forecast : air).erase("current");
        // Either answer without its current block fails the whole read.
        QVERIFY(!readWeather(forecast, air, {}, kMoment).ok());
    }

    // An error answer of the service, or one whose readings are nothing a sky could show, gives no
    // weather at all: the board keeps its last good value instead of showing 0 °C or a storm.
    void noUsableCurrentReadingFails_data() {
        // Each row writes one value at a JSON pointer into an otherwise good forecast.
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QByteArray>("value");
        // An empty object in place of current drops every current reading at once.
        QTest::newRow("error answer") << u"/current"_s << QByteArray("{}");
        // 1e308 and -3 are numbers, but no weather code has either value.
        QTest::newRow("code beyond any code") << u"/current/weather_code"_s << QByteArray("1e308");
        QTest::newRow("code below zero") << u"/current/weather_code"_s << QByteArray("-3");
        QTest::newRow("temperature null") << u"/current/temperature_2m"_s << QByteArray("null");
        // 5500 is a number but out of any real range, so the current temperature gets a range
        // check, not only a type check.
        QTest::newRow("temperature of the sun") << u"/current/temperature_2m"_s << QByteArray("5500");
        QTest::newRow("temperature a text") << u"/current/temperature_2m"_s << QByteArray("\"warm\"");
    }
    void noUsableCurrentReadingFails() {
        QFETCH(QString, pointer);
        QFETCH(QByteArray, value);
        Json forecast = test::ForecastAnswer{}.toJson();
        // The row's value is parsed as JSON, so a row can put any kind at the pointer, from null
        // to a string.
        forecast[Json::json_pointer(utf8(pointer))] = Json::parse(value.toStdString());
        QVERIFY(!readWeather(forecast, test::AirAnswer{}.toJson(), {}, kMoment).ok());
    }

    // Values of the wrong kind or beyond any real range count as missing; an hour or a day without
    // its temperatures is left out rather than shown at 0 °C.
    void impossibleValuesCountAsMissing() {
        Json forecast = test::ForecastAnswer{}.toJson();
        // Unlike the current temperature, these current values become 0 when unusable: uv as a
        // string, humidity of 250.
        forecast["current"]["uv_index"] = "high";
        forecast["current"]["relative_humidity_2m"] = 250;
        // Index 10 is 10:00 of the first day; its unusable code gives code 0's label, and the hour
        // is kept.
        forecast["hourly"]["weather_code"][10] = 1e308;
        // 11:00 and 12:00 lose their temperature and are dropped, so the second entry is 13:00,
        // and later hours still fill the window to 24.
        forecast["hourly"]["temperature_2m"][11] = nullptr;
        forecast["hourly"]["temperature_2m"][12] = "warm";
        // The second day's maximum is out of range, so that day is dropped: six days remain, and
        // the second entry falls two days after kMoment.
        forecast["daily"]["temperature_2m_max"][1] = -1e300;
        Json air = test::AirAnswer{}.toJson();
        // An object as PM10 counts as missing, giving 0 for that hour.
        air["hourly"]["pm10"][10] = Json::object();
        const auto info = readWeather(forecast, air, {}, kMoment);
        QVERIFY2(info.ok(), qPrintable(info.error()));
        QCOMPARE(info->uv, 0);
        QCOMPARE(info->humidity, 0);
        QCOMPARE(info->hourly.first().time, QDateTime(kMoment.date(), QTime(10, 0)));
        QCOMPARE(info->hourly.first().label, u"맑음"_s);
        QCOMPARE(info->hourly.first().pm10, 0.0);
        QCOMPARE(info->hourly.at(1).time, QDateTime(kMoment.date(), QTime(13, 0)));
        QCOMPARE(info->hourly.size(), 24);
        QCOMPARE(info->daily.size(), 6);
        QCOMPARE(info->daily.at(1).date.date(), kMoment.date().addDays(2));
    }

    void nullCountsAsMissing() {
        Json forecast = test::ForecastAnswer{}.toJson();
        // null counts as missing at each level: 0 for the current UV, and 0 for that hour's UV and
        // PM10.
        forecast["current"]["uv_index"] = nullptr;
        forecast["hourly"]["uv_index"][10] = nullptr;
        Json air = test::AirAnswer{}.toJson();
        air["hourly"]["pm10"][10] = nullptr;
        const auto info = readWeather(forecast, air, {}, kMoment);
        QVERIFY2(info.ok(), qPrintable(info.error()));
        QCOMPARE(info->uv, 0);
        QCOMPARE(info->hourly.first().uv, 0.0);
        QCOMPARE(info->hourly.first().pm10, 0.0);
    }

    void wrongKindsFail_data() {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<bool>("inForecast");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("current temperature a text") << u"/current/temperature_2m"_s << true << QByteArray("\"warm\"");
        // When a whole block or series has the wrong JSON kind the read fails, unlike one wrong
        // value inside a series.
        QTest::newRow("hourly an array") << u"/hourly"_s << true << QByteArray("[]");
        QTest::newRow("daily maxima a number") << u"/daily/temperature_2m_max"_s << true << QByteArray("1");
        QTest::newRow("air current an array") << u"/current"_s << false << QByteArray("[]");
    }
    void wrongKindsFail() {
        QFETCH(QString, pointer);
        QFETCH(bool, inForecast);
        QFETCH(QByteArray, value);
        Json forecast = test::ForecastAnswer{}.toJson();
        Json air = test::AirAnswer{}.toJson();
        (inForecast ? forecast : air)[Json::json_pointer(utf8(pointer))] = Json::parse(value.toStdString());
        QVERIFY(!readWeather(forecast, air, {}, kMoment).ok());
    }

    void answersMustBeObjects() {
        // Either answer given as a non-object, here an array or a plain string, fails the read.
        QVERIFY(!readWeather(Json::array(), test::AirAnswer{}.toJson(), {}, kMoment).ok());
        QVERIFY(!readWeather(test::ForecastAnswer{}.toJson(), Json("text"), {}, kMoment).ok());
    }
};

} // namespace veltro

// Runs without a GUI as in the client tests; the moc include serves the Q_OBJECT class declared in
// this file.
QTEST_GUILESS_MAIN(veltro::TestWeatherInfo)
#include "tst_weather_info.moc"
