#pragma once

#include "core/model/json.h"

#include <QString>
#include <optional>

namespace veltro {

struct BoardCardLayoutPatch {
    std::optional<qint64> column{};
    std::optional<qint64> row{};
    std::optional<qint64> width{};
    std::optional<qint64> height{};
    std::optional<qint64> gridColumns{};
};

// Where one card sits on the board and how big it is, counted in grid cells. Stored as it came: any
// card that falls off the grid or has an id we do not know is sorted out by the layout rules.
struct BoardCardLayout {
    QString id{}; // card id, e.g. "now"
    qint64 width = 1;
    qint64 height = 1;
    qint64 column = -1;     // -1: not placed
    qint64 row = -1;        // -1: not placed
    qint64 gridColumns = 0; // columns of the grid the place was stored for; 0 in older files

    static BoardCardLayout fromJson(const Json& j);
    [[nodiscard]] Json toJson() const;
    // The id never changes through a copy.
    [[nodiscard]] BoardCardLayout copyWith(const BoardCardLayoutPatch& patch) const;
    friend bool operator==(const BoardCardLayout&, const BoardCardLayout&) = default;
};

} // namespace veltro
