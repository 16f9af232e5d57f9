/*
 * Fetches a forecast and an air-quality answer for one place and turns them into one weather
 * result. fetchWeather builds both URLs and creates a WeatherFetch, which starts two bounded GET
 * requests. Each answer comes back through finish. The first timeout, oversize answer, bad status
 * or transport error ends the fetch with a Korean reason. When both bodies have arrived, they are
 * parsed and combined by readWeather on a worker thread, and the result comes back on the
 * application's thread. The m_over flag lets the done callback run at most once, after which the
 * fetch schedules its own deletion.
 */
#include "core/data/weather_client.h"

#include "core/data/bounded_get.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include <QUrl>
#include <array>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Any other non-zero HTTP status ends the whole fetch.
constexpr int kHttpOk = 200;

// Both services name the school's time zone in the query so that their times are Korean local times.
QString commonQuery(const Coords& coords) {
    // The shortest text that reads back as the same number, and a whole number keeps its ".0".
    const auto coordinate = [](double value) {
        // Fixed notation with shortest round-trip digits: 126.978 gives "126.978", while 127.0
        // gives "127", which then becomes "127.0".
        QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
        if (!text.contains(u'.'))
            text += u".0"_s;
        return text;
    };
    // For Seoul this yields "latitude=37.5665&longitude=126.978&timezone=Asia%2FSeoul"; the slash
    // in the zone name is written percent-encoded.
    return u"latitude="_s + coordinate(coords.lat) + u"&longitude="_s + coordinate(coords.lon) +
           u"&timezone=Asia%2FSeoul"_s;
}

QUrl serviceUrl(QString base, const QString& path, const QString& query) {
    while (base.endsWith(u'/'))
        base.chop(1);
    QUrl url(base + path);
    url.setQuery(query);
    return url;
}

// One answer's body as JSON, read in the character set its content type names (UTF-8 when it names
// none, as JSON itself prescribes).
Result<Json> bodyJson(const QByteArray& body, const QString& contentType) {
    QByteArray utf8Body = body;
    // The offset 8 is the length of "charset=". For "application/json; charset=\"EUC-KR\"; q=1",
    // section and trimming give "\"EUC-KR\"", and the quotes are then stripped.
    const qsizetype at = contentType.indexOf(u"charset="_s, 0, Qt::CaseInsensitive);
    if (at >= 0) {
        QString charset = contentType.mid(at + 8).section(u';', 0, 0).trimmed();
        if (charset.size() >= 2 && charset.startsWith(u'"') && charset.endsWith(u'"'))
            charset = charset.mid(1, charset.size() - 2);
        const bool isUtf8 = charset.compare(u"utf-8"_s, Qt::CaseInsensitive) == 0 ||
                            charset.compare(u"utf8"_s, Qt::CaseInsensitive) == 0;
        if (!isUtf8) {
            // The decoder is looked up by the charset's name; a name Qt does not know gives an
            // invalid decoder and a failure naming the charset.
            QStringDecoder decoder(charset.toLatin1().constData());
            if (!decoder.isValid())
                return Result<Json>::failure(u"알 수 없는 문자 집합이에요: "_s + charset);
            const QString text = decoder.decode(body);
            if (decoder.hasError())
                return Result<Json>::failure(u"답을 "_s + charset + u"(으)로 읽지 못했어요."_s);
            // The parser is always handed UTF-8 bytes, so text in any other charset is re-encoded
            // first.
            utf8Body = text.toUtf8();
        }
    }
    auto parsed = json::parse(utf8Body);
    if (!parsed.ok())
        return Result<Json>::failure(u"답이 JSON이 아니에요: "_s + parsed.error());
    // Valid JSON that is not an object, such as an array, is refused here.
    if (!parsed.value().is_object())
        return Result<Json>::failure(u"답이 JSON 객체가 아니에요."_s);
    return parsed;
}

// The two requests of one fetch. It lives until both have answered, one has failed or the time is
// up, then hands over its one result and deletes itself. The answers are read on a worker thread.
class WeatherFetch final : public QObject {
public:
    // Parented to the network manager, so a fetch that never hands a result is still deleted along
    // with the manager.
    WeatherFetch(QNetworkAccessManager& network, Coords coords, const Clock& clock, WeatherClient::Done done)
        : QObject(&network), m_coords(std::move(coords)), m_clock(clock), m_done(std::move(done)) {}

    // Leg 0 is the forecast and leg 1 the air quality, in the order of urls. Each reply is
    // parented to the fetch, so deleting the fetch deletes any reply still running.
    void start(QNetworkAccessManager& network, const std::array<QUrl, 2>& urls, std::chrono::milliseconds timeout) {
        for (size_t i = 0; i < m_legs.size(); ++i) {
            QNetworkRequest request(urls[i]);
            request.setRawHeader("Accept", "application/json");
            QNetworkReply* reply = boundedGet(network, request, WeatherClient::kMaxBodyBytes, timeout,
                                              [this, i](BoundedAnswer answer) { finish(i, std::move(answer)); });
            reply->setParent(this);
        }
    }

private:
    struct Leg {
        bool done = false;
        QByteArray body;
        QString contentType;
    };

    // Late answers are ignored once the fetch is over. A bad HTTP status is reported even when the
    // transport also failed. Only a status of 0 with a failed outcome reports the network error
    // code.
    void finish(size_t i, BoundedAnswer answer) {
        if (m_over)
            return;
        switch (answer.outcome) {
        case BoundedAnswer::Outcome::timedOut:
            return fail(u"날씨 서버가 제때 답하지 않았어요."_s);
        case BoundedAnswer::Outcome::tooLarge:
            return fail(u"날씨 답이 너무 커서 받지 않았어요."_s);
        case BoundedAnswer::Outcome::ok:
        case BoundedAnswer::Outcome::failed:
            break;
        }
        if (answer.status != 0 && answer.status != kHttpOk)
            return fail(u"날씨 서버가 "_s + QString::number(answer.status) + u" 상태로 답했어요."_s);
        if (answer.outcome != BoundedAnswer::Outcome::ok)
            return fail(u"날씨 서버에 닿지 못했어요 (오류 "_s + QString::number(int(answer.error)) + u")."_s);
        // Only an answer with status 0 or 200 and an ok outcome is stored; the second stored leg
        // triggers parsing.
        m_legs[i] = Leg{.done = true, .body = std::move(answer.body), .contentType = answer.contentType};
        if (m_legs[0].done && m_legs[1].done)
            readAside();
    }

    // m_over is set first so that nothing reaching finish or fail afterwards can hand a second
    // result.
    void readAside() {
        m_over = true;
        const QPointer<WeatherFetch> self(this);
        // The legs are moved into the task, and the time is read on this thread. Each body is
        // dropped as soon as it is parsed, so both raw answers are not held alongside the parsed
        // JSON.
        QtConcurrent::run([legs = std::move(m_legs), coords = m_coords, moment = m_clock.now()]() mutable {
            auto forecast = bodyJson(legs[0].body, legs[0].contentType);
            if (!forecast.ok())
                return Result<WeatherInfo>::failure(forecast.error());
            legs[0] = {};
            auto air = bodyJson(legs[1].body, legs[1].contentType);
            if (!air.ok())
                return Result<WeatherInfo>::failure(air.error());
            legs[1] = {};
            return readWeather(forecast.value(), air.value(), coords, moment);
        }).then(QCoreApplication::instance(), [self](Result<WeatherInfo> result) {
            if (self)
                self->hand(std::move(result));
        });
    }

    void fail(const QString& reason) {
        if (m_over)
            return;
        m_over = true;
        hand(Result<WeatherInfo>::failure(reason));
    }

    // A leg still running is dropped quietly: deleting this fetch deletes its reply, which closes the
    // connection without a word back.
    void hand(Result<WeatherInfo> result) {
        // deleteLater only queues the deletion, so the fetch is still alive while m_done runs.
        deleteLater();
        m_done(std::move(result));
    }

    Coords m_coords;
    // Held by reference, so the clock must outlive every fetch in flight.
    const Clock& m_clock;
    WeatherClient::Done m_done;
    std::array<Leg, 2> m_legs;
    bool m_over = false;
};

} // namespace

QString WeatherClient::defaultForecastBase() {
    return u"https://api.open-meteo.com"_s;
}

QString WeatherClient::defaultAirBase() {
    return u"https://air-quality-api.open-meteo.com"_s;
}

// The clock is kept by reference and read once per fetch, when both answers have arrived.
WeatherClient::WeatherClient(QNetworkAccessManager& network, const Clock& clock, QString forecastBase, QString airBase,
                             std::chrono::milliseconds timeout)
    : m_network(network), m_forecastBase(std::move(forecastBase)), m_airBase(std::move(airBase)), m_timeout(timeout),
      m_clock(clock) {}

QString WeatherClient::forecastQuery(const Coords& coords) {
    // Current values, hourly values and seven days of daily values from the forecast service.
    return commonQuery(coords) +
           u"&current=temperature_2m,relative_humidity_2m,precipitation,weather_code,wind_speed_10m,uv_index"
           u"&hourly=temperature_2m,relative_humidity_2m,weather_code,precipitation_probability,precipitation,"
           u"wind_speed_10m,uv_index"
           u"&daily=weather_code,temperature_2m_max,temperature_2m_min,precipitation_probability_max,"
           u"wind_speed_10m_max,uv_index_max&forecast_days=7"_s;
}

QString WeatherClient::airQuery(const Coords& coords) {
    // Current and hourly particulate matter and ozone for three days.
    return commonQuery(coords) + u"&current=pm10,pm2_5,ozone&hourly=pm10,pm2_5,ozone&forecast_days=3"_s;
}

void WeatherClient::fetchWeather(const Coords& coords, Done done) const {
    // Not owned by the client: the network manager is its parent until it deletes itself, which is
    // why this method can be const.
    auto* fetch = new WeatherFetch(m_network, coords, m_clock, std::move(done));
    fetch->start(m_network,
                 {serviceUrl(m_forecastBase, u"/v1/forecast"_s, forecastQuery(coords)),
                  serviceUrl(m_airBase, u"/v1/air-quality"_s, airQuery(coords))},
                 m_timeout);
}

} // namespace veltro
