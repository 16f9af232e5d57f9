#pragma once

#include <QSize>
#include <QWidget>

namespace veltro {

// The least width and height, in logical pixels, of anything the board is tapped on. Cards of a small board
// are scaled well below their normal size and shrink further to fit; what a finger has to hit never goes
// below this, whatever the scale.
inline constexpr int kLeastTouch = 24;
// The least text size, in logical pixels, of a chip or a button: however far a card shrinks, its words stay
// readable across the room.
inline constexpr qreal kLeastChipText = 11;

// Keeps `widget` at least kLeastTouch wide and high; its layout gives it the room.
inline void keepTouchable(QWidget* widget) {
    widget->setMinimumSize(widget->minimumSize().expandedTo(QSize(kLeastTouch, kLeastTouch)));
}

} // namespace veltro
