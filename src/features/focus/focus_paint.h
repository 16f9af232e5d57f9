#pragma once

#include "core/theme/digit_cells.h"
#include "core/theme/shrink.h"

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

} // namespace veltro::focus
