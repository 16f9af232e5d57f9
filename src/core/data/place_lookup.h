#pragma once

#include "core/data/weather_info.h"

#include <QString>

namespace veltro {

// Where the weather is asked for when no address says otherwise.
[[nodiscard]] Coords fallbackPlace();

// The place of a school's road address, from the built-in tables of cities and provinces, named by
// the neighbourhood word of the address (동, 읍, 면, 리) when it has one. Reads nothing from outside.
[[nodiscard]] Coords coordsFromAddress(const QString& address);

} // namespace veltro
