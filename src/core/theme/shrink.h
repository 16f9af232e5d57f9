#pragma once

#include <QtGlobal>

#include <algorithm>

namespace veltro {

// The factor that brings something `natural` wide (or high) into `available`: below 1 when it does not fit,
// and never above 1, so text is written smaller to fit but never larger.
[[nodiscard]] inline qreal shrinkFactor(qreal natural, qreal available) {
    return natural > available && natural > 0 ? std::max<qreal>(0, available) / natural : 1.0;
}

} // namespace veltro
