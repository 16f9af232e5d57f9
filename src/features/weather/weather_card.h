#pragma once

#include "core/data/weather_info.h"
#include "features/weather/weather_details.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;

namespace veltro {

class IconButton;
class TemperatureRange;

// The weather at a glance in the board's header: the sky and temperature, the dust level and today's range.
// It draws what it is given and never fetches; a tap opens the details, the small button asks for a refresh.
class WeatherCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WeatherCard)

public:
    struct Inputs {
        std::optional<WeatherInfo> info; // none before the first successful fetch
        bool busy = false;               // a fetch is running
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void()> onRefresh;
    };

    explicit WeatherCard(Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    // The tile's box at this theme scale; the same in every state, so the header never jumps.
    [[nodiscard]] static QSize tileSize(qreal scale);
    // The narrowest the tile gets on a crowded header: the sky and today's range, without the middle columns.
    [[nodiscard]] int leastWidth() const;
    // The details opened from this tile, while they are open.
    [[nodiscard]] WeatherDetails* details() const { return m_details; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Layout;
    [[nodiscard]] Layout layout() const;
    void refreshState();
    void openDetails();

    Callbacks m_callbacks;
    Inputs m_inputs;
    QAbstractButton* m_load;
    IconButton* m_refresh;
    TemperatureRange* m_range;
    QPointer<WeatherDetails> m_details;
    bool m_pressed = false;
};

// Today's lowest and highest temperature in blue and red, read out as one sentence.
class TemperatureRange final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TemperatureRange)

public:
    explicit TemperatureRange(QWidget* parent = nullptr);

    void setRange(int min, int max);
    // Text size in logical pixels at scale 1.
    void setPixelSize(qreal pixelSize);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QFont currentFont() const;

    int m_min = 0;
    int m_max = 0;
    qreal m_pixelSize = 13.6;
};

} // namespace veltro
