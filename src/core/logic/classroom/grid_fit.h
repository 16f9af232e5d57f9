#pragma once

#include <QtGlobal>

namespace veltro {

// How n equal cards fill a box: the column count and every card's size in pixels.
struct GridFit {
    qint64 columns = 1;
    double cellWidth = 0;
    double cellHeight = 0;
    bool scrolls = false; // only when the cards cannot fit and the grid must scroll
    friend bool operator==(const GridFit&, const GridFit&) = default;
};

// Lays n cards into a box of width by height pixels as large as possible without scrolling, with
// 10 pixels between cards; falls back to a scrolling grid of small cards when they cannot fit.
[[nodiscard]] GridFit fillGrid(qint64 n, double width, double height);

} // namespace veltro
