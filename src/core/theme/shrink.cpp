#include "core/theme/shrink.h"

#include <cmath>
#include <optional>

namespace veltro {

namespace {

constexpr int kRounds = 3;
constexpr qreal kTolerance = 0.005; // smaller moves would change nothing a person could see
constexpr qreal kStep = 0.01;       // the least a correcting round shrinks
// The least a fitting content grows by. Measured widths are whole pixels, so a content that just fits often
// measures a pixel or two narrower than its factor says: growing by that little would overshoot, be shrunk
// back in the next round, and the factor would then move on every fitting without anything having changed.
constexpr qreal kGrowTolerance = 0.02;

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
    // The first guess takes the measure as scaling with the factor; the rounds correct it for the parts that
    // do not, shrinking while the content is too wide and growing while a fitting one has room to spare. A
    // growth that overshoots goes back to the factor that fitted.
    std::optional<qreal> fitted;
    int need = measure();
    for (int round = 0; round <= kRounds; ++round) {
        if (round > 0)
            need = measure();
        if (need <= available) {
            const qreal wanted = current * available / std::max(need, 1);
            if (wanted - current < kGrowTolerance || round == kRounds) // the last round only checks
                break;
            fitted = current;
            if (!moveTo(wanted))
                break;
        } else if (fitted) {
            moveTo(*fitted);
            break;
        } else if (!moveTo(round == 0 ? current * available / need
                                      : std::min(current * available / need, current - kStep))) {
            break;
        }
    }
    return current;
}

} // namespace veltro
