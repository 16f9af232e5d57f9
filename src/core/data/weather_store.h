#pragma once

#include "core/data/weather_client.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

namespace veltro {

// The weather of the school's place for the board: resolved from the school's address, fetched at
// once and then every hour, and kept as it was when a fetch fails.
class WeatherStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WeatherStore)

public:
    static constexpr auto kRefreshEvery = std::chrono::hours(1);

    explicit WeatherStore(WeatherClient& client, std::chrono::milliseconds refreshEvery = kRefreshEvery,
                          QObject* parent = nullptr);
    ~WeatherStore() override;

    [[nodiscard]] const std::optional<WeatherInfo>& info() const { return m_info; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] const QString& address() const { return m_address; }
    [[nodiscard]] const std::optional<Coords>& coords() const { return m_coords; }
    [[nodiscard]] quint64 generation() const { return m_generation; }

    // Called every second by the board with the school's address; does nothing while it is unchanged.
    void start(const QString& address);
    // One fetch for the place; while one runs, nothing more is started. `done` runs when it is over.
    void refresh(const Coords& coords, const std::function<void()>& done = {});
    // Fetches the current place again; nothing before a place is known.
    void refreshNow(const std::function<void()>& done = {});
    // Stops the hourly refresh; answers still on their way are dropped.
    void dispose();
    // Shows this weather as a fetch that just came back would.
    void show(WeatherInfo info);

Q_SIGNALS:
    void changed();

private:
    WeatherClient& m_client;
    std::chrono::milliseconds m_refreshEvery;
    std::optional<WeatherInfo> m_info;
    bool m_loading = false;
    QTimer* m_refreshTimer = nullptr;
    QString m_address;
    std::optional<Coords> m_coords;
    quint64 m_generation = 0;
    bool m_disposed = false;
};

} // namespace veltro
