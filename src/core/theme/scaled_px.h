#pragma once

#include "core/theme/app_theme.h"

#include <QMargins>

namespace veltro {

// The one way a size given in logical pixels at the normal size follows the theme's scale (sizes in em
// go through BoardTheme::size).
[[nodiscard]] inline qreal scaledPx(qreal atScaleOne, const BoardTheme& theme) {
    return atScaleOne * theme.scale;
}

// The same in whole pixels, for layouts that hear only the scale.
[[nodiscard]] inline int scaledPx(int atScaleOne, qreal scale) {
    return qRound(atScaleOne * scale);
}
[[nodiscard]] inline QMargins scaledPx(const QMargins& m, qreal scale) {
    return {scaledPx(m.left(), scale), scaledPx(m.top(), scale), scaledPx(m.right(), scale),
            scaledPx(m.bottom(), scale)};
}

} // namespace veltro
