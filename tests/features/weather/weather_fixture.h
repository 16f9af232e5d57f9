#pragma once

#include "core/data/weather_answers.h"
#include "core/data/weather_info.h"
#include "core/theme/app_theme.h"

#include <QPainter>
#include <QWidget>

namespace veltro::test {

// The weather of a March morning read from answers shaped like the services' own: 12 °C and cloudy at
// 10:15, PM10 42, the hours from 10 o'clock on and a week of days.
inline WeatherInfo marchMorning(const QString& place = QStringLiteral("역삼동")) {
    const QDateTime moment(QDate(2025, 3, 3), QTime(10, 15, 30));
    auto read = readWeather(ForecastAnswer{}.toJson(), AirAnswer{}.toJson(), Coords{37.5, 127.0, place}, moment);
    if (!read.ok()) {
        qFatal("the sample answers no longer read");
    }
    return std::move(read).value();
}

// A window-sized stand-in for the board: the palette's background under whatever a test puts on it.
class BoardStandIn final : public QWidget {
public:
    explicit BoardStandIn(const BoardTheme& theme) { BoardTheme::place(this, theme); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), BoardTheme::of(this).palette.background);
    }
};

} // namespace veltro::test
