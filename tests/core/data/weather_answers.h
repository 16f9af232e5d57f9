/*
 * Builds JSON answers shaped like those of a forecast service and an air-quality service, for
 * tests to serve in place of the real ones. ForecastAnswer and AirAnswer keep their current
 * readings in plain fields with defaults, so a test can change one field and then call toJson for
 * the whole answer. Each toJson derives its hourly arrays from the hour index alone, starting at
 * midnight of the current date, so a test can predict any entry. The forecast also adds one daily
 * entry per day. Every time text goes through serviceTime, so all times share the same
 * minute-precision form.
 */
#pragma once

#include "core/model/json.h"

#include <QDateTime>
#include <QString>

namespace veltro::test {

// Answers shaped like those of the forecast and air-quality services: local times without seconds,
// hourly arrays running from midnight of the first day.
inline QString serviceTime(const QDateTime& t) {
    // Seconds are dropped: 10:15:30 on 3 March 2025 comes out as "2025-03-03T10:15".
    return t.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm"));
}

struct ForecastAnswer {
    QDateTime current = QDateTime(QDate(2025, 3, 3), QTime(10, 15));
    double temperature = 12.4;
    double humidity = 55;
    double precipitation = 0.2;
    int code = 3;
    double wind = 7.2;
    double uv = 3.6;
    // Hourly arrays get days × 24 entries (168 by default) and daily arrays get days entries; zero
    // or less leaves every array empty.
    int days = 7;

    // Hour h of the forecast (counted from the first midnight) is 5 + h / 10 degrees, code 61.
    [[nodiscard]] Json toJson() const {
        Json hourly = Json::object();
        Json times = Json::array(), temps = Json::array(), hums = Json::array(), codes = Json::array(),
             chances = Json::array(), rain = Json::array(), winds = Json::array(), uvs = Json::array();
        // Index h is h hours after midnight, not after the current hour. With the default 10:15,
        // index 10 is the current hour and its temperature is 5 + 10 / 10.0 = 6.0.
        const QDateTime first(current.date(), QTime(0, 0));
        for (int h = 0; h < days * 24; ++h) {
            times.push_back(utf8(serviceTime(first.addSecs(h * 3600LL))));
            // Dividing by 10.0 keeps the tenths, so hour 25 gives 7.5 rather than 7.
            temps.push_back(5 + h / 10.0);
            hums.push_back(60);
            codes.push_back(61);
            // The chance cycles from 0 to 99 with the hour, so hour 130 gives 30.
            chances.push_back(h % 100);
            rain.push_back(0.5);
            winds.push_back(3.0);
            uvs.push_back(1.5);
        }
        hourly["time"] = times;
        hourly["temperature_2m"] = temps;
        hourly["relative_humidity_2m"] = hums;
        hourly["weather_code"] = codes;
        hourly["precipitation_probability"] = chances;
        hourly["precipitation"] = rain;
        hourly["wind_speed_10m"] = winds;
        hourly["uv_index"] = uvs;

        Json daily = Json::object();
        Json dTimes = Json::array(), dCodes = Json::array(), maxes = Json::array(), mins = Json::array(),
             dChances = Json::array(), dWinds = Json::array(), dUvs = Json::array();
        for (int d = 0; d < days; ++d) {
            dTimes.push_back(utf8(current.date().addDays(d).toString(Qt::ISODate)));
            // The code is the day index, and the max and min rise by one per day: day 2 has a max
            // of 16.5 and a min of -0.5.
            dCodes.push_back(d);
            maxes.push_back(14.5 + d);
            mins.push_back(-2.5 + d);
            dChances.push_back(40);
            dWinds.push_back(20.4);
            dUvs.push_back(4.5);
        }
        daily["time"] = dTimes;
        daily["weather_code"] = dCodes;
        daily["temperature_2m_max"] = maxes;
        daily["temperature_2m_min"] = mins;
        daily["precipitation_probability_max"] = dChances;
        daily["wind_speed_10m_max"] = dWinds;
        daily["uv_index_max"] = dUvs;

        Json out = Json::object();
        out["latitude"] = 37.55;
        out["longitude"] = 127.0;
        out["utc_offset_seconds"] = 32400;
        out["timezone"] = "Asia/Seoul";
        out["current_units"] = Json{{"time", "iso8601"}, {"temperature_2m", "°C"}};
        Json now = Json::object();
        // The current block reads only the fields, so changing temperature or code alters the
        // current readings and never the hourly arrays.
        now["time"] = utf8(serviceTime(current));
        now["interval"] = 900;
        now["temperature_2m"] = temperature;
        now["relative_humidity_2m"] = humidity;
        now["precipitation"] = precipitation;
        now["weather_code"] = code;
        now["wind_speed_10m"] = wind;
        now["uv_index"] = uv;
        out["current"] = now;
        out["hourly_units"] = Json{{"time", "iso8601"}};
        out["hourly"] = hourly;
        out["daily_units"] = Json{{"time", "iso8601"}};
        out["daily"] = daily;
        return out;
    }
};

struct AirAnswer {
    QDateTime current = QDateTime(QDate(2025, 3, 3), QTime(10, 0));
    double pm10 = 42.4;
    double pm25 = 12.6;
    double ozone = 70;
    int days = 3;

    // Hour h of the air forecast has PM10 h, PM2.5 h / 2 and ozone 2 h µg/m³.
    [[nodiscard]] Json toJson() const {
        Json times = Json::array(), p10 = Json::array(), p25 = Json::array(), o3 = Json::array();
        const QDateTime first(current.date(), QTime(0, 0));
        for (int h = 0; h < days * 24; ++h) {
            times.push_back(utf8(serviceTime(first.addSecs(h * 3600LL))));
            p10.push_back(h);
            // Hour 5 gives PM2.5 2.5 and ozone 10; the hourly values do not depend on the pm10,
            // pm25 or ozone fields.
            p25.push_back(h / 2.0);
            o3.push_back(2.0 * h);
        }
        Json out = Json::object();
        out["utc_offset_seconds"] = 32400;
        out["current_units"] = Json{{"time", "iso8601"}, {"pm10", "μg/m³"}};
        out["current"] = Json{{"time", utf8(serviceTime(current))},
                              {"interval", 3600},
                              {"pm10", pm10},
                              {"pm2_5", pm25},
                              {"ozone", ozone}};
        out["hourly"] = Json{{"time", times}, {"pm10", p10}, {"pm2_5", p25}, {"ozone", o3}};
        return out;
    }
};

} // namespace veltro::test
