#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>

// Small drawing helpers of the focus screen's painted faces.

namespace veltro::focus {

// The widest of the ten digits, so a number that changes every second never moves its neighbours.
[[nodiscard]] inline qreal digitCell(const QFontMetricsF& metrics) {
    qreal widest = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(d)));
    return widest;
}

// Width of `text` when every digit stands in its own cell.
[[nodiscard]] inline qreal cellWidth(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(metrics);
    qreal width = 0;
    for (const QChar c : text)
        width += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    return width;
}

// Draws `text` from `x` on `baseline`, each digit centred in a cell; returns the x after it.
inline qreal drawCells(QPainter& painter, qreal x, qreal baseline, const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(metrics);
    painter.setFont(font);
    for (const QChar c : text) {
        const qreal advance = metrics.horizontalAdvance(c);
        const qreal width = c.isDigit() ? cell : advance;
        painter.drawText(QPointF(x + (width - advance) / 2, baseline), QString(c));
        x += width;
    }
    return x;
}

// Baseline inside a line `lineHeight` times the font size high, the spare room shared above and below.
[[nodiscard]] inline qreal baselineIn(const QFont& font, qreal lineHeight) {
    const QFontMetricsF metrics(font);
    return (font.pixelSize() * lineHeight - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
}

[[nodiscard]] inline qreal shrinkFactor(qreal natural, qreal available) {
    return natural > available && natural > 0 ? std::max<qreal>(0, available) / natural : 1.0;
}

} // namespace veltro::focus
