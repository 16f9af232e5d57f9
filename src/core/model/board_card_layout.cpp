/*
 * Converts one card's board place and size between its stored JSON form and the struct, and builds
 * changed copies from a patch. Missing fields fall back to one cell of size, no place (-1) and no
 * recorded grid width (0). copyWith keeps the id and takes each other field from the patch only
 * where the patch holds a value.
 */
#include "core/model/board_card_layout.h"

namespace veltro {

BoardCardLayout BoardCardLayout::fromJson(const Json& j) {
    return BoardCardLayout{
        .id = json::readTextForm(j, "id"),
        .width = json::readInt(j, "width", 1),
        .height = json::readInt(j, "height", 1),
        .column = json::readInt(j, "column", -1),
        .row = json::readInt(j, "row", -1),
        .gridColumns = json::readInt(j, "gridColumns", 0),
    };
}

Json BoardCardLayout::toJson() const {
    // The place comes before the size in the stored file.
    Json j = Json::object();
    j["id"] = json::text(id);
    j["column"] = column;
    j["row"] = row;
    j["gridColumns"] = gridColumns;
    j["width"] = width;
    j["height"] = height;
    return j;
}

BoardCardLayout BoardCardLayout::copyWith(const BoardCardLayoutPatch& patch) const {
    return BoardCardLayout{
        .id = id,
        .width = patch.width.value_or(width),
        .height = patch.height.value_or(height),
        .column = patch.column.value_or(column),
        .row = patch.row.value_or(row),
        .gridColumns = patch.gridColumns.value_or(gridColumns),
    };
}

} // namespace veltro
