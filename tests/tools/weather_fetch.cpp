// Runs the program's weather client against the services at the two given base addresses and
// prints the resulting weather as JSON, every field and the derived levels and warning included:
//   weather_fetch FORECAST_BASE AIR_BASE LAT LON
// A failed fetch prints the reason to standard error and exits with 3.
//   weather_fetch --place ADDRESS
// prints the place the board would look the weather up for.
#include "core/data/place_lookup.h"
#include "core/data/weather_client.h"
#include "weather_json.h"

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

int place(const QString& address) {
    const veltro::Coords coords = veltro::coordsFromAddress(address);
    Json out = Json::object();
    out["label"] = veltro::json::text(coords.label);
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
    const veltro::WeatherClient client(network, veltro::Clock::system(), args[0], args[1]);
    int exitCode = kFetchFailed;
    client.fetchWeather(veltro::Coords{lat, lon, QString()}, [&](veltro::Result<veltro::WeatherInfo> result) {
        exitCode =
            result.ok() ? print(veltro::tools::weatherToJson(result.value())) : failWith(result.error(), kFetchFailed);
        QCoreApplication::exit(0);
    });
    app.exec();
    return exitCode;
}
