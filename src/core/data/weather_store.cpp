/*
 * Keeps the weather of one place current. start turns the address into coordinates, bumps a
 * generation counter and fetches; a repeating timer created on the first start fetches again for
 * the stored coordinates. refresh lets one fetch run at a time. Its callback drops the answer when
 * the store is gone or disposed, and when the generation has moved on it treats the answer as
 * stale and fetches again for the new coordinates. Each change to the loading state or the weather
 * emits changed.
 */
#include "core/data/weather_store.h"

#include "core/data/place_lookup.h"

#include <QPointer>

namespace veltro {

WeatherStore::WeatherStore(WeatherClient& client, std::chrono::milliseconds refreshEvery, QObject* parent)
    : QObject(parent), m_client(client), m_refreshEvery(refreshEvery) {}

WeatherStore::~WeatherStore() = default;

void WeatherStore::start(const QString& address) {
    if (m_disposed)
        return;
    // The timer is created once, on the first start, even when the address matches the current
    // one; from then on it fetches whenever coordinates are known.
    if (!m_refreshTimer) {
        m_refreshTimer = new QTimer(this);
        m_refreshTimer->setInterval(m_refreshEvery);
        connect(m_refreshTimer, &QTimer::timeout, this, [this] {
            if (m_coords)
                refresh(*m_coords);
        });
        m_refreshTimer->start();
    }
    if (address == m_address)
        return;
    m_address = address;
    // Bumping the generation marks any fetch still on its way as stale, so its answer is never
    // shown for the new place.
    ++m_generation;
    m_coords = coordsFromAddress(address);
    refresh(*m_coords);
}

void WeatherStore::refresh(const Coords& coords, const std::function<void()>& done) {
    // `done` still runs when the call is turned away, so a caller waiting on it is never left
    // hanging.
    if (m_loading || m_disposed) {
        if (done)
            done();
        return;
    }
    m_loading = true;
    Q_EMIT changed();
    const quint64 generation = m_generation;
    QPointer<WeatherStore> self(this);
    m_client.fetchWeather(coords, [this, self, generation, done](Result<WeatherInfo> result) {
        // The store may be deleted or disposed before the answer comes; then nothing is touched
        // and `done` does not run.
        if (!self || m_disposed)
            return;
        // The school moved while this was on its way: its weather belongs to the old place.
        const bool stale = generation != m_generation;
        // A failed fetch keeps the weather shown before.
        if (result.ok() && !stale)
            show(std::move(result).value());
        m_loading = false;
        Q_EMIT changed();
        // m_loading was cleared just above; otherwise this refresh would be turned away by its own
        // guard.
        if (stale && m_coords)
            refresh(*m_coords);
        if (done)
            done();
    });
}

void WeatherStore::show(WeatherInfo info) {
    m_info = std::move(info);
    Q_EMIT changed();
}

void WeatherStore::refreshNow(const std::function<void()>& done) {
    if (!m_coords) {
        if (done)
            done();
        return;
    }
    refresh(*m_coords, done);
}

void WeatherStore::dispose() {
    m_disposed = true;
    if (m_refreshTimer)
        m_refreshTimer->stop();
}

} // namespace veltro
