#pragma once

#include "core/model/app_config.h"
#include "core/store/clock.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace veltro {

class UsageStatsStore;

// An edit of the document: returns the new document, or nothing when there is nothing to change
// (then nobody is notified and nothing is saved). A returned document counts as a change even when
// it equals the old one.
using ConfigEdit = std::function<std::optional<AppConfig>(const AppConfig&)>;

// The one owner of the classroom's document, in memory and in config.json. Screens read it and
// change it only through update(); saving follows by itself, coalesced and atomic.
class ConfigStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfigStore)

public:
    // stats may be null (nothing is counted); the clock stamps saves and names the automatic copies.
    explicit ConfigStore(UsageStatsStore* stats, const Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~ConfigStore() override;

    [[nodiscard]] const AppConfig& config() const { return *m_config; }
    [[nodiscard]] std::shared_ptr<const AppConfig> configPtr() const { return m_config; }

    void update(const ConfigEdit& edit);

Q_SIGNALS:
    // Emitted once after every change of the document or of the store's messages.
    void changed();

private:
    void scheduleSave();

    UsageStatsStore* m_stats;
    const Clock& m_clock;
    std::shared_ptr<const AppConfig> m_config;
};

} // namespace veltro
