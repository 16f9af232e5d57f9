#pragma once

#include "core/data/weather_info.h"
#include "core/model/json.h"
#include "core/model/result.h"

// The weather as the test tools print it: every field, the derived levels and the outdoor warning.
// `weather_fetch` prints it; `screen_shot --weather` reads it back to picture the board with it.
namespace veltro::tools {

[[nodiscard]] Json weatherToJson(const WeatherInfo& w);
// Reads what weatherToJson printed; the derived fields are worked out again, not read.
[[nodiscard]] Result<WeatherInfo> weatherFromJson(const Json& json);

} // namespace veltro::tools
