#include "core/theme/shrink.h"

#include <cmath>

namespace veltro {

namespace {

constexpr int kRounds = 3;
constexpr qreal kTolerance = 0.005; // smaller moves would change nothing a person could see
constexpr qreal kStep = 0.01;       // the least a correcting round shrinks

} // namespace

qreal fitThemeFactor(qreal current, int available, qreal least, const std::function<int()>& measure,
                     const std::function<void(qreal)>& place) {
    const auto moveTo = [&](qreal wanted) {
        wanted = std::clamp(wanted, least, 1.0);
        if (std::abs(wanted - current) < kTolerance)
            return false;
        current = wanted;
        place(wanted);
        return true;
    };
    moveTo(current * available / std::max(measure(), 1));
    for (int round = 0; round < kRounds; ++round) {
        const int need = measure();
        if (need <= available || !moveTo(std::min(current * available / need, current - kStep)))
            break;
    }
    return current;
}

} // namespace veltro
