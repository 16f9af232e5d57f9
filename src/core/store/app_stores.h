#pragma once

namespace veltro {

class BoardDataStore;
class ConfigStore;
class SecretStore;
class UsageStatsStore;
class WeatherStore;

// The stores every screen of a run shares, created once at start and alive until the program ends.
struct AppStores {
    ConfigStore* config = nullptr;
    SecretStore* secrets = nullptr;
    UsageStatsStore* usage = nullptr;
    BoardDataStore* boardData = nullptr;
    WeatherStore* weather = nullptr;
};

} // namespace veltro
