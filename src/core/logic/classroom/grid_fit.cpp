/*
 * Chooses a grid for n equal cards by trying every column count from 1 to n. It keeps the largest
 * cell area that needs no scrolling and honours the optional fits check. When no count works, it
 * falls back to minimum-height cells in a grid that scrolls.
 */
#include "core/logic/classroom/grid_fit.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace veltro {

namespace {

constexpr double kGap = 10;
constexpr double kMinCellHeight = 72;
constexpr double kMaxCellHeight = 220;
constexpr double kMaxCellWidth = 520;
constexpr double kMaxHeightPerWidth = 1 / 1.5;
constexpr double kFallbackColumnWidth = 230; // gap included
constexpr double kAreaMargin = 0.5;          // a fit must beat the best area by more than this

} // namespace

GridFit fillGrid(qint64 n, double width, double height, const CellFits& fits) {
    if (n <= 0 || width <= 0 || height <= 0)
        return GridFit{1, std::max(width, 0.0), kMinCellHeight, false};

    std::optional<GridFit> best;
    double bestArea = -1;
    for (qint64 c = 1; c <= n; ++c) {
        // Cell width for c columns after c−1 gaps. Once it reaches zero, more columns only make it
        // smaller, so the loop stops.
        double w = (width - static_cast<double>(c - 1) * kGap) / static_cast<double>(c);
        if (w <= 0)
            break;
        const qint64 rows = (n + c - 1) / c;
        double h = (height - static_cast<double>(rows - 1) * kGap) / static_cast<double>(rows);
        // Height is capped by the row share, by two thirds of the width and by 220. Example: 6
        // cards in 1000×500 with c=3 gives w≈326.7, 2 rows and h=245, so min(245, 217.8,
        // 220)=217.8.
        h = std::min({h, w * kMaxHeightPerWidth, kMaxCellHeight});
        if (h < kMinCellHeight)
            continue;
        w = std::min(w, kMaxCellWidth);
        if (fits && !fits(w, h))
            continue;
        // A wider count wins only if its area beats the best by more than half a square pixel, so
        // near ties keep fewer columns.
        if (w * h > bestArea + kAreaMargin) {
            best = GridFit{c, w, h, false};
            bestArea = w * h;
        }
    }
    if (best)
        return *best;

    // Roughly one column per 230 px, clamped to 1..n. Example: 700 px gives floor(710/230)=3.
    qint64 c = std::clamp(static_cast<qint64>(std::floor((width + kGap) / kFallbackColumnWidth)), qint64{1}, n);
    const auto cellWidth = [width](qint64 columns) {
        const double w = (width - static_cast<double>(columns - 1) * kGap) / static_cast<double>(columns);
        return std::min(w, kMaxCellWidth);
    };
    // Drops columns until a card fits at minimum height. One column is returned even if it still
    // fails the check.
    while (c > 1 && fits && !fits(cellWidth(c), kMinCellHeight))
        --c;
    return GridFit{c, cellWidth(c), kMinCellHeight, true};
}

} // namespace veltro
