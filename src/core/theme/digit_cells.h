#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>

#include <algorithm>

// Clocks and counters that change every second draw each digit centred in a cell as wide as the
// widest digit, so a changing number never moves its neighbours (the fonts have no tabular figures
// that Qt 6.4 could switch on).

namespace veltro {

[[nodiscard]] inline qreal digitCell(const QFontMetricsF& metrics) {
    qreal widest = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(d)));
    return widest;
}

// Width of `text` when every digit stands in its own cell.
[[nodiscard]] inline qreal digitCellsWidth(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(metrics);
    qreal width = 0;
    for (const QChar c : text)
        width += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    return width;
}

// Draws `text` from `x` on `baseline`, each digit centred in a cell; returns the x after it.
inline qreal drawDigitCells(QPainter& painter, qreal x, qreal baseline, const QString& text, const QFont& font) {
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

// Draws `text` in digit cells inside `box`, placed by the horizontal part of `alignment` and centred
// vertically: figures in columns (counts, rates, days) line up from row to row.
inline void drawDigitCellsIn(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QString& text,
                             const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal width = digitCellsWidth(text, font);
    qreal x = box.left();
    if (alignment & Qt::AlignRight)
        x = box.right() - width;
    else if (alignment & Qt::AlignHCenter)
        x = box.center().x() - width / 2;
    const qreal baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    drawDigitCells(painter, x, baseline, text, font);
}

} // namespace veltro
