#pragma once

namespace veltro {

class ConfigStore;
class SecretStore;
class UsageStatsStore;

// The stores every screen of a run shares, created once at start and alive until the program ends.
struct AppStores {
    ConfigStore* config = nullptr;
    SecretStore* secrets = nullptr;
    UsageStatsStore* usage = nullptr;
};

} // namespace veltro
