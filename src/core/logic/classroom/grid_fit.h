#pragma once

#include <QtGlobal>
#include <functional>

namespace veltro {

// How n equal cards fill a box: the column count and every card's size in pixels.
struct GridFit {
    qint64 columns = 1;
    double cellWidth = 0;
    double cellHeight = 0;
    bool scrolls = false; // only when the cards cannot fit and the grid must scroll
    friend bool operator==(const GridFit&, const GridFit&) = default;
};

// Whether a card keeps what it must show in a cell of that width and height.
using CellFits = std::function<bool(double cellWidth, double cellHeight)>;

// Picks columns and rows so n cards fill a width × height box as big as they can get with 10 px gaps
// and no scrolling; when even that is too cramped, small cards in a grid that scrolls instead. With `fits`,
// a column count counts only when a card fits its cells, and the scrolling grid takes fewer columns until
// its cards fit (down to one).
[[nodiscard]] GridFit fillGrid(qint64 n, double width, double height, const CellFits& fits = {});

} // namespace veltro
