#pragma once

#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace veltro {

// The least width and height, in logical pixels, of anything the board is tapped on. Cards of a small board
// are scaled well below their normal size and shrink further to fit; what a finger has to hit never goes
// below this, whatever the scale.
inline constexpr int kLeastTouch = 24;
// The least text size, in logical pixels, of a chip or a button: however far a card shrinks, its words stay
// readable across the room.
inline constexpr qreal kLeastChipText = 11;

// A control that paints its own words keeps what it last drew under these properties: the words as drawn
// (cut with an ellipsis when they did not fit) and their size in logical pixels. A check of the board's
// layout reads them as it reads a label's text and font.
inline constexpr char kDrawnText[] = "drawnText";
inline constexpr char kDrawnTextSize[] = "drawnTextSize";
inline void noteDrawnText(QWidget* widget, const QString& drawn, qreal pixelSize) {
    if (widget->property(kDrawnText).toString() != drawn)
        widget->setProperty(kDrawnText, drawn);
    if (widget->property(kDrawnTextSize).toReal() != pixelSize)
        widget->setProperty(kDrawnTextSize, pixelSize);
}

// Keeps `widget` at least kLeastTouch wide and high; its layout gives it the room.
inline void keepTouchable(QWidget* widget) {
    widget->setMinimumSize(widget->minimumSize().expandedTo(QSize(kLeastTouch, kLeastTouch)));
}

} // namespace veltro
