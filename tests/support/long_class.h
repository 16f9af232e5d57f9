#pragma once

#include "core/model/app_config.h"

#include <QDateTime>

namespace veltro::test {

// The moment the long class is seen: a Wednesday morning in its third period.
[[nodiscard]] QDateTime longClassMoment();

// The busy class with everything a screen has to fit made as long as a real class makes it: 45 students
// with 10-letter names, homework titles of 40 to 49 letters (one due today with excluded, late and
// make-up names), 12 roles all checked today, a notice of 2,000 letters, a coupon reward of 200 letters and
// favourites with long names. Its timetable and school data are the busy class's.
[[nodiscard]] AppConfig makeLongClass();

} // namespace veltro::test
