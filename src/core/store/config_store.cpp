#include "core/store/config_store.h"

namespace veltro {

ConfigStore::ConfigStore(UsageStatsStore* stats, const Clock& clock, QObject* parent)
    : QObject(parent), m_stats(stats), m_clock(clock), m_config(std::make_shared<const AppConfig>()) {}

ConfigStore::~ConfigStore() = default;

void ConfigStore::update(const ConfigEdit& edit) {
    std::optional<AppConfig> next = edit(*m_config);
    if (!next)
        return;
    m_config = std::make_shared<const AppConfig>(std::move(*next));
    Q_EMIT changed();
    scheduleSave();
}

void ConfigStore::scheduleSave() {
    // Saving comes with the file handling of the store.
}

} // namespace veltro
