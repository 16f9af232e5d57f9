/*
 * Turns the forecast and air-quality answers into a WeatherInfo and grades its readings into
 * four-step levels. readWeather checks that both answers are objects and passes them to assemble.
 * assemble reads the current values, builds up to 24 forecast hours from the current hour on with
 * air values joined by time text, and builds the daily list with feels-like highs and lows taken
 * from the hourly entries of each date. Every number passes through reading, so one outside its
 * range in kSpans, or of the wrong kind, counts as missing like null. The level functions all end
 * in stepLevel, so a step also picks its colour, and outdoorWarning turns those steps into one
 * sentence.
 */
#include "core/data/weather_info.h"

#include <QHash>
#include <QMap>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The air-quality service gives ozone in µg/m³; the board shows ppm.
constexpr double kOzoneMicrogramsPerPpm = 1995.7;
// Upper bound on the forecast hours kept; hours past it still feed each day's feels-like range.
constexpr int kHoursShown = 24;

// The edges between feelsLikeC's three cases, in °C and km/h as the header states.
constexpr double kSummerFormulaFrom = 20;
constexpr double kWindChillUpTo = 10;
constexpr double kWindChillMinWind = 4.8;

// outdoorWarning warns from step 2 on for dust and ozone; the feels, UV and temperature bounds
// below are compared with the rounded whole values of WeatherInfo.
constexpr int kDustWarningStep = 2;
constexpr int kHotFeels = 33;
constexpr int kStrongUv = 8;
constexpr int kHotTemp = 31;
const QString kStayInside = u"운동장은 나가지 마세요."_s;

// Halves away from zero, and values beyond an int's range held at its ends.
int roundWhole(double value) {
    // Both tests are negated so that a NaN, which fails every comparison, lands on the minimum;
    // 2.5 rounds to 3 and -2.5 to -3.
    const double r = std::round(value);
    if (!(r > double(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (!(r < double(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return int(r);
}

// step indexes kWeatherLevelColors directly, so callers must pass 0 to 3.
WeatherLevel stepLevel(int step, const QString& label) {
    return WeatherLevel{step, label, kWeatherLevelColors[size_t(step)]};
}

// The values each quantity can take on this planet, with room to spare. A reading outside them, or
// of the wrong kind, is a fault of the other end and counts as missing, like null.
struct Span {
    std::string_view key;
    double low;
    double high;
};
// Bounds are inclusive; a key not listed here accepts any finite number.
constexpr Span kSpans[] = {
    {"temperature_2m", -100, 70},
    {"temperature_2m_max", -100, 70},
    {"temperature_2m_min", -100, 70},
    {"relative_humidity_2m", 0, 100},
    {"precipitation", 0, 2000},
    {"precipitation_probability", 0, 100},
    {"precipitation_probability_max", 0, 100},
    {"weather_code", 0, 99},
    {"wind_speed_10m", 0, 500},
    {"wind_speed_10m_max", 0, 500},
    {"uv_index", 0, 30},
    {"uv_index_max", 0, 30},
    {"pm10", 0, 10000},
    {"pm2_5", 0, 10000},
    {"ozone", 0, 10000},
};

// Checks in order: a missing value or a non-number such as null, text or a boolean, then NaN or
// infinity, then the key's range if it has one.
std::optional<double> reading(const Json* value, std::string_view key) {
    if (!value || !value->is_number())
        return std::nullopt;
    const double v = value->get<double>();
    if (!std::isfinite(v))
        return std::nullopt;
    for (const Span& span : kSpans) {
        if (span.key == key)
            return v >= span.low && v <= span.high ? std::optional(v) : std::nullopt;
    }
    return v;
}

// Reading the answers: a missing object, member or array position counts as missing; null is the
// service's way of saying a value is missing.
std::optional<double> optNumber(const Json* object, std::string_view key) {
    return object ? reading(json::find(*object, key), key) : std::nullopt;
}

// A missing reading becomes 0; assemble uses optNumber instead wherever a 0 would be a false
// value.
double number(const Json* object, std::string_view key) {
    return optNumber(object, key).value_or(0);
}

const Json* array(const Json* object, std::string_view key) {
    return object ? json::readArray(*object, key) : nullptr;
}

// A position past the end counts as missing, so arrays of unequal length are never read beyond
// their size.
std::optional<double> numberAt(const Json* items, std::string_view key, size_t index) {
    if (!items || index >= items->size())
        return std::nullopt;
    return reading(&(*items)[index], key);
}

std::optional<QString> textAt(const Json* items, size_t index) {
    if (!items || index >= items->size() || !(*items)[index].is_string())
        return std::nullopt;
    return qstr((*items)[index].get<std::string>());
}

std::optional<QDateTime> localDateTime(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    QDateTime t = QDateTime::fromString(*text, Qt::ISODate);
    if (!t.isValid())
        return std::nullopt;
    // The service already answers in the school's time zone; an offset it might add is dropped.
    return QDateTime(t.date(), t.time());
}

std::optional<QDate> localDate(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    // Only the first ten characters are parsed, so a date-time text also yields its date.
    const QDate d = QDate::fromString(text->left(10), Qt::ISODate);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// One array of a section, looked up once and read by position.
struct Series {
    // Null when the section or the array is absent; every read then gives nullopt.
    const Json* items = nullptr;
    // The array's own name, used again to find its range in kSpans.
    std::string_view key;
    Series(const Json* section, std::string_view name) : items(array(section, name)), key(name) {}
    [[nodiscard]] double at(size_t index) const { return read(index).value_or(0); }
    [[nodiscard]] std::optional<double> read(size_t index) const { return numberAt(items, key, index); }
};

// Starts at opposite infinities so that the first hour of a date sets both ends.
struct FeelsRange {
    double high = -std::numeric_limits<double>::infinity();
    double low = std::numeric_limits<double>::infinity();
};

// Only the two current blocks are required: a missing hourly or daily section gives empty lists,
// and a missing air hourly section leaves every hour's air values at 0.
Result<WeatherInfo> assemble(const Json& forecast, const Json& air, const Coords& coords, const QDateTime& moment) {
    const Json* current = json::readObject(forecast, "current");
    const Json* hourly = json::readObject(forecast, "hourly");
    const Json* daily = json::readObject(forecast, "daily");
    const Json* airCurrent = json::readObject(air, "current");
    const Json* airHourly = json::readObject(air, "hourly");
    if (!current)
        return Result<WeatherInfo>::failure(u"날씨 답에 지금의 날씨가 없어요."_s);
    if (!airCurrent)
        return Result<WeatherInfo>::failure(u"대기 질 답에 지금의 값이 없어요."_s);

    // Without these two there is nothing true to show; the board keeps its last good weather.
    const std::optional<double> currentTemperature = optNumber(current, "temperature_2m");
    const std::optional<double> currentCode = optNumber(current, "weather_code");
    if (!currentTemperature || !currentCode)
        return Result<WeatherInfo>::failure(u"날씨 답에 쓸 수 있는 지금의 기온과 날씨가 없어요."_s);
    const double temperature = *currentTemperature;
    const double humidity = number(current, "relative_humidity_2m");
    const double wind = number(current, "wind_speed_10m");
    const double precipitation = number(current, "precipitation");
    const int code = roundWhole(*currentCode);
    const int uv = roundWhole(number(current, "uv_index"));
    // The reading time of the current block, or moment when it is absent, not a string, or not an
    // ISO date-time.
    const QDateTime time = [&] {
        const Json* t = json::find(*current, "time");
        const auto read =
            localDateTime(t && t->is_string() ? std::optional(qstr(t->get<std::string>())) : std::nullopt);
        return read.value_or(moment);
    }();
    const int pm10 = roundWhole(number(airCurrent, "pm10"));
    const int pm25 = roundWhole(number(airCurrent, "pm2_5"));
    const double ozone = number(airCurrent, "ozone");

    // Maps each air hour's time text to its position so forecast hours can be joined on exactly
    // the same text; a repeated text keeps the later position.
    QHash<QString, size_t> airIndex;
    const Json* airTimes = array(airHourly, "time");
    for (size_t j = 0; airTimes && j < airTimes->size(); ++j) {
        if (const auto text = textAt(airTimes, j))
            airIndex.insert(*text, j);
    }
    const Series airPm10(airHourly, "pm10");
    const Series airPm25(airHourly, "pm2_5");
    const Series airOzone(airHourly, "ozone");

    // Truncated to the hour so the hour in progress is kept: a reading at 10:40 keeps the 10:00
    // entry.
    const QDateTime currentHour(time.date(), QTime(time.time().hour(), 0));
    const Json* hourTimes = array(hourly, "time");
    const Series hourTemp(hourly, "temperature_2m");
    const Series hourHumidity(hourly, "relative_humidity_2m");
    const Series hourWind(hourly, "wind_speed_10m");
    const Series hourCode(hourly, "weather_code");
    const Series hourRainChance(hourly, "precipitation_probability");
    const Series hourRain(hourly, "precipitation");
    const Series hourUv(hourly, "uv_index");

    QList<HourlyWeather> hours;
    QMap<QDate, FeelsRange> feelsByDay;
    // Every dated hour with a temperature feeds feelsByDay, past hours and those beyond the first
    // 24 included, so each day's range covers all of its forecast hours.
    for (size_t i = 0; hourTimes && i < hourTimes->size(); ++i) {
        const auto text = textAt(hourTimes, i);
        const auto t = localDateTime(text);
        const std::optional<double> hourTemperature = hourTemp.read(i);
        // An hour without a temperature is left out rather than shown at 0 °C.
        if (!t || !hourTemperature)
            continue;
        const double temp = *hourTemperature;
        const double hum = hourHumidity.at(i);
        const double wnd = hourWind.at(i);
        const double feels = feelsLikeC(temp, hum, wnd);
        FeelsRange& range = feelsByDay[t->date()];
        range.high = std::max(range.high, feels);
        range.low = std::min(range.low, feels);
        if (*t < currentHour || hours.size() >= kHoursShown)
            continue;
        // With no air hour of the same text the air values stay 0, which grades dust at step 0.
        const auto j = airIndex.constFind(*text);
        const bool matched = j != airIndex.cend();
        const double p10 = matched ? airPm10.at(*j) : 0;
        const double p25 = matched ? airPm25.at(*j) : 0;
        const double o3 = matched ? airOzone.at(*j) : 0;
        const WeatherCodeLook look = weatherCodeLook(roundWhole(hourCode.at(i)));
        // Ozone is converted per hour as the current value is: 100 µg/m³ gives about 0.050 ppm.
        hours.append(HourlyWeather{*t, temp, feels, look.label, look.icon, hourRainChance.at(i), hourRain.at(i), hum,
                                   wnd, hourUv.at(i), p10, p25, o3 / kOzoneMicrogramsPerPpm, dustLevel(p10, p25)});
    }

    QList<DailyWeather> days;
    const Json* dayTimes = array(daily, "time");
    const Series dayMax(daily, "temperature_2m_max");
    const Series dayMin(daily, "temperature_2m_min");
    const Series dayCode(daily, "weather_code");
    const Series dayRainChance(daily, "precipitation_probability_max");
    const Series dayWind(daily, "wind_speed_10m_max");
    const Series dayUv(daily, "uv_index_max");
    // A day without a readable date, high or low is dropped.
    for (size_t i = 0; dayTimes && i < dayTimes->size(); ++i) {
        const auto d = localDate(textAt(dayTimes, i));
        const std::optional<double> dayHigh = dayMax.read(i);
        const std::optional<double> dayLow = dayMin.read(i);
        if (!d || !dayHigh || !dayLow)
            continue;
        const int high = roundWhole(*dayHigh);
        const int low = roundWhole(*dayLow);
        // The feels-like extremes come from the hourly pass; a date with no hourly entries falls
        // back to its plain high and low.
        const auto range = feelsByDay.constFind(*d);
        const bool felt = range != feelsByDay.cend();
        const WeatherCodeLook look = weatherCodeLook(roundWhole(dayCode.at(i)));
        days.append(DailyWeather{QDateTime(*d, QTime(0, 0)), high, low, felt ? roundWhole(range->high) : high,
                                 felt ? roundWhole(range->low) : low, look.label, look.icon,
                                 roundWhole(dayRainChance.at(i)), roundWhole(dayWind.at(i)), roundWhole(dayUv.at(i))});
    }

    const WeatherCodeLook look = weatherCodeLook(code);
    WeatherInfo info;
    info.temp = roundWhole(temperature);
    // Position 0 of the raw daily series, read even if that day was dropped above; a missing value
    // gives 0.
    info.todayMax = roundWhole(dayMax.at(0));
    info.todayMin = roundWhole(dayMin.at(0));
    info.label = look.label;
    info.icon = look.icon;
    info.pm10 = pm10;
    info.pm25 = pm25;
    info.ozonePpm = ozone / kOzoneMicrogramsPerPpm;
    info.dust = dustLevel(pm10, pm25);
    info.uv = uv;
    info.place = coords.label;
    info.time = time;
    // Feels-like is worked out from the unrounded temperature, humidity and wind, and only the
    // result is rounded.
    info.feels = roundWhole(feelsLikeC(temperature, humidity, wind));
    info.humidity = roundWhole(humidity);
    info.wind = roundWhole(wind);
    info.precipitation = precipitation;
    info.hourly = hours;
    info.daily = days;
    return info;
}

} // namespace

// One bad quantity makes the whole hour bad: dust at step 1 with UV at step 3 gives 3.
int HourlyWeather::worstStep() const {
    return std::max({dust.step, ozoneLevel(ozonePpm).step, uvLevel(uv).step, feelsLevel(feels).step});
}

WeatherLevel WeatherInfo::feelsGrade() const {
    return feelsLevel(feels);
}

WeatherLevel WeatherInfo::ozoneGrade() const {
    return ozoneLevel(ozonePpm);
}

// There is no current rain chance, so the first kept forecast hour lends it, or 0 when none was
// kept; the int fields are widened back to double and carry their rounded values.
HourlyWeather WeatherInfo::now() const {
    const double rainChance = hourly.isEmpty() ? 0 : hourly.first().rainChance;
    return HourlyWeather{time,         double(temp),  double(feels),    label,        icon,
                         rainChance,   precipitation, double(humidity), double(wind), double(uv),
                         double(pm10), double(pm25),  ozonePpm,         dust};
}

WeatherCodeLook weatherCodeLook(int code) {
    struct Row {
        int upTo;
        const char16_t* icon;
        const char16_t* label;
    };
    // Tried in order; the first bound the code does not exceed names it.
    static constexpr Row rows[] = {
        {0, u"\u2600\uFE0F", u"맑음"},      {2, u"\U0001F324\uFE0F", u"구름 조금"}, {3, u"\u2601\uFE0F", u"흐림"},
        {48, u"\U0001F32B\uFE0F", u"안개"}, {57, u"\U0001F326\uFE0F", u"이슬비"},   {67, u"\U0001F327\uFE0F", u"비"},
        {77, u"\U0001F328\uFE0F", u"눈"},   {82, u"\U0001F326\uFE0F", u"소나기"},   {86, u"\U0001F328\uFE0F", u"눈"},
    };
    // Code 45 passes the 0, 2 and 3 rows and stops at 48; code 95 exceeds every bound and reaches
    // the thunder fallback.
    for (const Row& row : rows) {
        // Only 0 itself is clear sky; codes below it fall to the next row.
        const bool matches = row.upTo == 0 ? code == 0 : code <= row.upTo;
        if (matches)
            return {QString::fromUtf16(row.icon), QString::fromUtf16(row.label)};
    }
    return {u"\u26C8\uFE0F"_s, u"천둥번개"_s};
}

double feelsLikeC(double temperature, double humidity, double wind) {
    const double t = temperature;
    // The summer case is tested first, so from 20 °C up the wind plays no part; between 10 and 20
    // °C, or in weaker wind, the temperature comes back unchanged.
    if (t >= kSummerFormulaFrom) {
        // Clamped so that the square root and the 1.5 power below always get a non-negative
        // humidity.
        const double rh = std::clamp(humidity, 0.0, 100.0);
        const double tw = t * std::atan(0.151977 * std::sqrt(rh + 8.313659)) + std::atan(t + rh) -
                          std::atan(rh - 1.67633) + 0.00391838 * std::pow(rh, 1.5) * std::atan(0.023101 * rh) -
                          4.686035;
        return -0.2442 + 0.55399 * tw + 0.45535 * t - 0.0022 * tw * tw + 0.00278 * tw * t + 3.0;
    }
    if (t <= kWindChillUpTo && wind >= kWindChillMinWind) {
        const double v = std::pow(wind, 0.16);
        return 13.12 + 0.6215 * t - 11.37 * v + 0.3965 * v * t;
    }
    return t;
}

// Counts the thresholds the value strictly exceeds: UV 5 stays at step 1, UV 6 reaches step 2, and
// anything above 7 is step 3.
WeatherLevel levelOf(const std::array<double, 3>& thresholds, const std::array<QString, 4>& labels, double value) {
    int step = 0;
    while (step < int(thresholds.size()) && value > thresholds[size_t(step)])
        ++step;
    return stepLevel(step, labels[size_t(step)]);
}

WeatherLevel uvLevel(double value) {
    static const std::array<QString, 4> labels{u"낮음"_s, u"보통"_s, u"높음"_s, u"매우 높음"_s};
    return levelOf({2, 5, 7}, labels, value);
}

namespace {
// Shared by the three air-quality scales and built once, on first use.
const std::array<QString, 4>& airLabels() {
    static const std::array<QString, 4> labels{u"좋음"_s, u"보통"_s, u"나쁨"_s, u"매우 나쁨"_s};
    return labels;
}
} // namespace

WeatherLevel pm10Level(double value) {
    return levelOf({30, 80, 150}, airLabels(), value);
}

WeatherLevel pm25Level(double value) {
    return levelOf({15, 35, 75}, airLabels(), value);
}

WeatherLevel ozoneLevel(double value) {
    // Thresholds in ppm, the unit of ozonePpm after the conversion in assemble.
    return levelOf({0.03, 0.09, 0.15}, airLabels(), value);
}

WeatherLevel rainfallLevel(double value) {
    static const std::array<QString, 4> labels{u"없음"_s, u"약한 비"_s, u"비"_s, u"많은 비"_s};
    return levelOf({0.1, 3, 10}, labels, value);
}

WeatherLevel rainChanceLevel(double value) {
    static const std::array<QString, 4> labels{u"낮음"_s, u"보통"_s, u"높음"_s, u"매우 높음"_s};
    return levelOf({20, 50, 70}, labels, value);
}

WeatherLevel windLevel(double value) {
    static const std::array<QString, 4> labels{u"약함"_s, u"보통"_s, u"강함"_s, u"매우 강함"_s};
    return levelOf({10, 20, 35}, labels, value);
}

namespace {

// A scale read from the top: the first band whose lower bound the value reaches, else the last step.
struct Band {
    double atLeast;
    int step;
    const char16_t* label;
};
// Bands must be listed from the highest bound down, since the first one reached wins.
WeatherLevel fromTop(double value, std::initializer_list<Band> bands, int lowestStep, const char16_t* lowestLabel) {
    for (const Band& band : bands) {
        if (value >= band.atLeast)
            return stepLevel(band.step, QString::fromUtf16(band.label));
    }
    return stepLevel(lowestStep, QString::fromUtf16(lowestLabel));
}

} // namespace

// Steps rise away from the comfortable middle: feels 30 is step 1, 5 is step 1, -5 is step 2 and
// anything below -10 is step 3.
WeatherLevel feelsLevel(double value) {
    return fromTop(value,
                   {{35, 3, u"위험"},
                    {33, 2, u"매우 더움"},
                    {28, 1, u"더움"},
                    {10, 0, u"알맞음"},
                    {0, 1, u"쌀쌀함"},
                    {-10, 2, u"추움"}},
                   3, u"매우 추움");
}

// Temperature is graded on the same scale as feels-like.
WeatherLevel tempLevel(double value) {
    return feelsLevel(value);
}

WeatherLevel humidityLevel(double value) {
    // Both ends count against it: 50% is step 0, 35% is step 1 and anything below 30% is step 2.
    return fromTop(value, {{80, 2, u"매우 습함"}, {60, 1, u"눅눅함"}, {40, 0, u"알맞음"}, {30, 1, u"조금 건조"}}, 2,
                   u"건조함");
}

// On a tie the coarse-dust level is kept, so its label is the one shown.
WeatherLevel dustLevel(double pm10, double pm25) {
    const WeatherLevel coarse = pm10Level(pm10);
    const WeatherLevel fine = pm25Level(pm25);
    return fine.step > coarse.step ? fine : coarse;
}

// The checks run in a fixed order and the first that holds names the warning: dust, then ozone,
// then feels-like, then UV with heat.
std::optional<QString> outdoorWarning(const std::optional<WeatherInfo>& info) {
    if (!info)
        return std::nullopt;
    if (info->dust.step >= kDustWarningStep)
        return u"미세먼지가 "_s + info->dust.label + u"이에요. "_s + kStayInside;
    const WeatherLevel ozone = info->ozoneGrade();
    if (ozone.step >= kDustWarningStep)
        return u"오존이 "_s + ozone.label + u"이에요. "_s + kStayInside;
    const WeatherLevel feels = info->feelsGrade();
    // Hot needs step 2 or more at 33° or above; cold needs step 3 below zero, which on the feels
    // scale means below -10.
    if ((feels.step >= 2 && info->feels >= kHotFeels) || (feels.step == 3 && info->feels < 0))
        return u"체감온도가 "_s + QString::number(info->feels) + u"도예요. "_s + kStayInside;
    // Uses the rounded current UV and temperature, not the hourly values.
    if (info->uv >= kStrongUv && info->temp >= kHotTemp)
        return u"자외선이 강하고 더워요. "_s + kStayInside;
    return std::nullopt;
}

std::optional<QString> breakWeatherWarning(const NowStatus& status, const std::optional<WeatherInfo>& weather) {
    // Any status other than a break, or a break of any other kind, gives nothing.
    const auto* pause = std::get_if<BreakStatus>(&status);
    if (!pause || (pause->kind != u"lunch" && pause->kind != u"play"))
        return std::nullopt;
    return outdoorWarning(weather);
}

// Both answers must be objects before assemble reads their sections; a FormatError thrown while
// assembling becomes a failure carrying its message, so no partial WeatherInfo is returned.
Result<WeatherInfo> readWeather(const Json& forecast, const Json& air, const Coords& coords, const QDateTime& moment) {
    if (!forecast.is_object() || !air.is_object())
        return Result<WeatherInfo>::failure(u"날씨 답이 JSON 객체가 아니에요."_s);
    try {
        return assemble(forecast, air, coords, moment);
    } catch (const FormatError& e) {
        return Result<WeatherInfo>::failure(u"날씨 답을 읽지 못했어요: "_s + e.message());
    }
}

} // namespace veltro
