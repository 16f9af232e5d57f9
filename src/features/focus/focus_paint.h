#pragma once

#include "core/theme/digit_cells.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>

// Small drawing helpers of the focus screen's painted faces.

namespace veltro::focus {

// Baseline inside a line `lineHeight` times the font size high, the spare room shared above and below.
[[nodiscard]] inline qreal baselineIn(const QFont& font, qreal lineHeight) {
    const QFontMetricsF metrics(font);
    return (font.pixelSize() * lineHeight - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
}

[[nodiscard]] inline qreal shrinkFactor(qreal natural, qreal available) {
    return natural > available && natural > 0 ? std::max<qreal>(0, available) / natural : 1.0;
}

} // namespace veltro::focus
