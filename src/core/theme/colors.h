#pragma once

#include <QColor>

namespace veltro {

// The one red of the board, the same in every palette: warnings, refused moves, holidays and Sundays,
// the lesson being swapped, the last minute of a timer.
inline constexpr QRgb kWarningRed = 0xFFD64545;
// Its pale tint, the fill behind what still waits or cannot be placed.
inline constexpr QRgb kPaleWarningRed = 0xFFF7DCDC;
// The orange beside it: lateness, made-up work, the coupon kind, a level that asks for care.
inline constexpr QRgb kCautionOrange = 0xFFE08A2E;
// The green of what went well: done work, good deeds, a finished role.
inline constexpr QRgb kGoodGreen = 0xFF3B9E5B;
// The calm blue: the harmed side of a note, the day's low temperature.
inline constexpr QRgb kCalmBlue = 0xFF3E8FD0;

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
