#pragma once

#include <QColor>

namespace veltro {

// The one red of the board, the same in every palette: warnings, refused moves, holidays and Sundays,
// the lesson being swapped, the last minute of a timer.
inline constexpr QRgb kWarningRed = 0xFFD64545;
// Its pale tint, the fill behind what still waits or cannot be placed.
inline constexpr QRgb kPaleWarningRed = 0xFFF7DCDC;

// `c` with its opacity set to `opacity` (0 … 1).
[[nodiscard]] inline QColor withOpacity(QColor c, qreal opacity) {
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

// The colour `amountOfB` of the way from `a` to `b` (opaque), for pressed and hovered fills.
[[nodiscard]] inline QColor mixed(const QColor& a, const QColor& b, qreal amountOfB) {
    const auto mix = [amountOfB](int x, int y) { return qRound(x + (y - x) * amountOfB); };
    return {mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue())};
}

} // namespace veltro
