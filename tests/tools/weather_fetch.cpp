// Runs the program's weather client against the services at the two given base addresses and
// prints the resulting weather as JSON, every field and the derived levels and warning included:
//   weather_fetch FORECAST_BASE AIR_BASE LAT LON
// A failed fetch prints the reason to standard error and exits with 3.
//   weather_fetch --place ADDRESS
// prints the place the board would look the weather up for.
#include "core/data/place_lookup.h"
#include "core/data/weather_client.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <cstdio>

using namespace Qt::StringLiterals;
using veltro::Json;

namespace {

constexpr int kUsage = 2;
constexpr int kFetchFailed = 3;

int failWith(const QString& message, int code) {
    std::fputs(qPrintable(message + u'\n'), stderr);
    return code;
}

int print(const Json& value) {
    const QByteArray out = veltro::json::dump(value) + '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

Json text(const QString& value) {
    return veltro::json::text(value);
}

Json time(const QDateTime& t) {
    return text(t.toString(u"yyyy-MM-dd'T'HH:mm:ss"_s));
}

Json level(const veltro::WeatherLevel& l) {
    Json out = Json::object();
    out["step"] = l.step;
    out["label"] = text(l.label);
    out["color"] = text(u"0x"_s + QString::number(l.color, 16).toUpper());
    return out;
}

Json hour(const veltro::HourlyWeather& h) {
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
    out["worstStep"] = h.worstStep();
    return out;
}

Json day(const veltro::DailyWeather& d) {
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

Json weather(const veltro::WeatherInfo& w) {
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
    out["feelsGrade"] = level(w.feelsGrade());
    out["ozoneGrade"] = level(w.ozoneGrade());
    const auto warning = veltro::outdoorWarning(w);
    out["warning"] = warning ? text(*warning) : Json(nullptr);
    return out;
}

int place(const QString& address) {
    const veltro::Coords coords = veltro::coordsFromAddress(address);
    Json out = Json::object();
    out["label"] = text(coords.label);
    out["latitude"] = coords.lat;
    out["longitude"] = coords.lon;
    return print(out);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == u"--place"_s)
        return place(args[1]);
    if (args.size() != 4)
        return failWith(u"usage: weather_fetch FORECAST_BASE AIR_BASE LAT LON | weather_fetch --place ADDRESS"_s,
                        kUsage);
    bool latOk = false;
    bool lonOk = false;
    const double lat = args[2].toDouble(&latOk);
    const double lon = args[3].toDouble(&lonOk);
    if (!latOk || !lonOk)
        return failWith(u"LAT and LON must be numbers"_s, kUsage);

    QNetworkAccessManager network;
    const veltro::WeatherClient client(network, args[0], args[1]);
    int exitCode = kFetchFailed;
    client.fetchWeather(veltro::Coords{lat, lon, QString()}, [&](veltro::Result<veltro::WeatherInfo> result) {
        exitCode = result.ok() ? print(weather(result.value())) : failWith(result.error(), kFetchFailed);
        QCoreApplication::exit(0);
    });
    app.exec();
    return exitCode;
}
