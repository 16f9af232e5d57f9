#pragma once

#include "core/model/app_config.h"

namespace veltro::test {

// A large, realistic document of a class kept for three school years: 35 students, about 1,000
// homework items with per-student marks, 3,000 notes, 2,000 attendance entries, 150 seat charts
// with their seats, and a year of notices. The same seed gives the same document.
[[nodiscard]] AppConfig makeThreeYearConfig(unsigned seed = 20250303);

// The same class kept for `years` school years: the last year of makeThreeYearConfig alone for one year, and
// for more than three that last year's homework and attendance repeated further back, a year before each
// other, under ids of their own.
[[nodiscard]] AppConfig makeClassYearsConfig(int years);

} // namespace veltro::test
