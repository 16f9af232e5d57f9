#pragma once

#include <QtGlobal>

#include <algorithm>
#include <functional>

namespace veltro {

// The factor that brings something `natural` wide (or high) into `available`: below 1 when it does not fit,
// and never above 1, so text is written smaller to fit but never larger.
[[nodiscard]] inline qreal shrinkFactor(qreal natural, qreal available) {
    return natural > available && natural > 0 ? std::max<qreal>(0, available) / natural : 1.0;
}

// The factor of a scaled theme under which content fits `available` pixels: worked out from the `current`
// factor and the width `measure` gives under it, between `least` and 1, then corrected in a few rounds for the
// parts that do not shrink in step with the text (padding, gaps). `place` puts a new factor in force and is
// called only when the factor moves, since every move lays the content out again. Returns the factor.
[[nodiscard]] qreal fitThemeFactor(qreal current, int available, qreal least, const std::function<int()>& measure,
                                   const std::function<void(qreal)>& place);

} // namespace veltro
