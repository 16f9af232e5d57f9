/*
 * Converts a WeatherInfo to a JSON object and back for the test tools. weatherToJson writes every
 * stored field through small helpers that format text, times, levels, hours and days. It then
 * appends derived values: each hour's worstStep, the feels and ozone grades, and the outdoor
 * warning. weatherFromJson reads only the stored fields with at() lookups, so a missing key or a
 * wrong type throws, and its catch turns that into a failure Result; it never reads the derived
 * keys. Both directions use the same seconds-precision pattern with no zone, so a written time
 * parses back to the same clock reading.
 */
#include "weather_json.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace veltro::tools {

namespace {

Json text(const QString& value) {
    return json::text(value);
}

Json time(const QDateTime& t) {
    // The format has no zone or milliseconds, so any sub-second part of the time is dropped in the
    // output.
    return text(t.toString(u"yyyy-MM-dd'T'HH:mm:ss"_s));
}

Json level(const WeatherLevel& l) {
    Json out = Json::object();
    out["step"] = l.step;
    out["label"] = text(l.label);
    // Writes the color as uppercase hex with a 0x prefix, for example 16711680 becomes "0xFF0000";
    // levelOf strips the first two characters before parsing it back.
    out["color"] = text(u"0x"_s + QString::number(l.color, 16).toUpper());
    return out;
}

Json hour(const HourlyWeather& h) {
    Json out = Json::object();
    out["time"] = time(h.time);
    out["temp"] = h.temp;
    out["feels"] = h.feels;
    out["label"] = text(h.label);
    out["icon"] = text(h.icon);
    out["rainChance"] = h.rainChance;
    out["precipitation"] = h.precipitation;
    out["humidity"] = h.humidity;
    out["wind"] = h.wind;
    out["uv"] = h.uv;
    out["pm10"] = h.pm10;
    out["pm25"] = h.pm25;
    out["ozonePpm"] = h.ozonePpm;
    out["dust"] = level(h.dust);
    // Derived for inspection only; the hourly reader in weatherFromJson skips this key.
    out["worstStep"] = h.worstStep();
    return out;
}

Json day(const DailyWeather& d) {
    Json out = Json::object();
    out["date"] = time(d.date);
    out["high"] = d.high;
    out["low"] = d.low;
    out["feelsHigh"] = d.feelsHigh;
    out["feelsLow"] = d.feelsLow;
    out["label"] = text(d.label);
    out["icon"] = text(d.icon);
    out["rainChanceMax"] = d.rainChanceMax;
    out["windMax"] = d.windMax;
    out["uvMax"] = d.uvMax;
    return out;
}

// at() throws on a missing key and get<std::string>() throws on a non-string value;
// weatherFromJson's catch turns both into a failure.
QString textOf(const Json& object, const char* key) {
    return QString::fromStdString(object.at(key).get<std::string>());
}

QDateTime timeOf(const Json& object, const char* key) {
    const QDateTime t = QDateTime::fromString(textOf(object, key), u"yyyy-MM-dd'T'HH:mm:ss"_s);
    // fromString returns an invalid QDateTime when the text does not match the pattern; throwing
    // puts the offending key name in the failure message.
    if (!t.isValid())
        throw std::runtime_error(std::string(key) + " is not a time");
    return t;
}

WeatherLevel levelOf(const Json& l) {
    bool ok = false;
    // If the hex does not parse, for example "0xZZ", the color falls back to 0 instead of failing
    // the whole read. The step and label keys must still be present.
    const quint32 color = textOf(l, "color").mid(2).toUInt(&ok, 16);
    return {l.at("step").get<int>(), textOf(l, "label"), ok ? color : 0};
}

} // namespace

Json weatherToJson(const WeatherInfo& w) {
    Json out = Json::object();
    out["temp"] = w.temp;
    out["todayMax"] = w.todayMax;
    out["todayMin"] = w.todayMin;
    out["label"] = text(w.label);
    out["icon"] = text(w.icon);
    out["pm10"] = w.pm10;
    out["pm25"] = w.pm25;
    out["ozonePpm"] = w.ozonePpm;
    out["dust"] = level(w.dust);
    out["uv"] = w.uv;
    out["place"] = text(w.place);
    out["time"] = time(w.time);
    out["feels"] = w.feels;
    out["humidity"] = w.humidity;
    out["wind"] = w.wind;
    out["precipitation"] = w.precipitation;
    out["hourly"] = Json::array();
    for (const auto& h : w.hourly)
        out["hourly"].push_back(hour(h));
    out["daily"] = Json::array();
    for (const auto& d : w.daily)
        out["daily"].push_back(day(d));
    // Both grades are worked out from the stored fields at write time, so they match whatever
    // values were just written.
    out["feelsGrade"] = level(w.feelsGrade());
    out["ozoneGrade"] = level(w.ozoneGrade());
    const auto warning = outdoorWarning(w);
    // The key is always present: a JSON null when there is no warning, so readers can tell "no
    // warning" from a missing field.
    out["warning"] = warning ? text(*warning) : Json(nullptr);
    return out;
}

Result<WeatherInfo> weatherFromJson(const Json& json) {
    // Non-objects are rejected up front so the failure says what shape is expected. Otherwise the
    // first at() lookup would throw a less specific library error.
    if (!json.is_object())
        return Result<WeatherInfo>::failure(u"날씨는 JSON 객체로 적어 주세요."_s);
    try {
        WeatherInfo w;
        w.temp = json.at("temp").get<int>();
        w.todayMax = json.at("todayMax").get<int>();
        w.todayMin = json.at("todayMin").get<int>();
        w.label = textOf(json, "label");
        w.icon = textOf(json, "icon");
        w.pm10 = json.at("pm10").get<int>();
        w.pm25 = json.at("pm25").get<int>();
        w.ozonePpm = json.at("ozonePpm").get<double>();
        w.dust = levelOf(json.at("dust"));
        w.uv = json.at("uv").get<int>();
        w.place = textOf(json, "place");
        w.time = timeOf(json, "time");
        w.feels = json.at("feels").get<int>();
        w.humidity = json.at("humidity").get<int>();
        w.wind = json.at("wind").get<int>();
        w.precipitation = json.at("precipitation").get<double>();
        // The hourly and daily arrays are appended in their input order, so the order
        // weatherToJson wrote is preserved. An empty array leaves the list empty.
        for (const Json& h : json.at("hourly")) {
            w.hourly.append({.time = timeOf(h, "time"),
                             .temp = h.at("temp").get<double>(),
                             .feels = h.at("feels").get<double>(),
                             .label = textOf(h, "label"),
                             .icon = textOf(h, "icon"),
                             .rainChance = h.at("rainChance").get<double>(),
                             .precipitation = h.at("precipitation").get<double>(),
                             .humidity = h.at("humidity").get<double>(),
                             .wind = h.at("wind").get<double>(),
                             .uv = h.at("uv").get<double>(),
                             .pm10 = h.at("pm10").get<double>(),
                             .pm25 = h.at("pm25").get<double>(),
                             .ozonePpm = h.at("ozonePpm").get<double>(),
                             .dust = levelOf(h.at("dust"))});
        }
        for (const Json& d : json.at("daily")) {
            w.daily.append({.date = timeOf(d, "date"),
                            .high = d.at("high").get<int>(),
                            .low = d.at("low").get<int>(),
                            .feelsHigh = d.at("feelsHigh").get<int>(),
                            .feelsLow = d.at("feelsLow").get<int>(),
                            .label = textOf(d, "label"),
                            .icon = textOf(d, "icon"),
                            .rainChanceMax = d.at("rainChanceMax").get<int>(),
                            .windMax = d.at("windMax").get<int>(),
                            .uvMax = d.at("uvMax").get<int>()});
        }
        return w;
    } catch (const std::exception& e) {
        // Every lookup, type or time error above ends here, and the library's message is appended
        // after the fixed prefix.
        return Result<WeatherInfo>::failure(u"날씨로 읽지 못했어요: "_s + QString::fromUtf8(e.what()));
    }
}

} // namespace veltro::tools
