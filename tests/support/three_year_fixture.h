#pragma once

#include "core/model/app_config.h"

namespace veltro::test {

// A large, realistic document of a class kept for three school years: 35 students, about 1,000
// homework items with per-student marks, 3,000 notes, 2,000 attendance entries, 150 seat charts
// with their seats, and a year of notices. The same seed gives the same document.
[[nodiscard]] AppConfig makeThreeYearConfig(unsigned seed = 20250303);

} // namespace veltro::test
