/*
 * Keeps the board grid's card places valid. Each card is a rectangle of columns and rows on a
 * kBoardColumns by kBoardRows board, and cards must not overlap. Before any test, stored places
 * pass through converted, which scales up layouts from narrower grids, and safe, which clamps
 * width and height between the card's minimum and the board. resolvedBoardLayout builds the shown
 * layout from the saved places, then adds the default places. placeBoardCard, moveBoardCard and
 * resizeBoardCard return a changed copy, or none when the change cannot fit.
 * previewBoardCardResize returns the dragged shape with a flag saying whether it fits. firstFree
 * is the fallback search when a card's own spot is taken.
 */
#include "core/logic/classroom/board_layout.h"

#include "core/logic/classroom/board_cards.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Layouts written before the board had 32 columns were stored for this many columns or fewer.
constexpr qint64 kOldestGridColumns = 8;

bool insideBoard(const BoardCardLayout& c) {
    // Edges are exclusive, so a card whose right edge equals kBoardColumns is still inside.
    return c.column >= 0 && c.row >= 0 && c.column + c.width <= kBoardColumns && c.row + c.height <= kBoardRows;
}

bool overlaps(const BoardCardLayout& a, const BoardCardLayout& b) {
    // Ranges are half-open, so cards that only share an edge do not overlap. A card at column 0
    // with width 8 and one at column 8 fail the 8 < 8 test.
    return a.column < b.column + b.width && b.column < a.column + a.width && a.row < b.row + b.height &&
           b.row < a.row + a.height;
}

// Only the size is clamped and the grid count stamped; the position is untouched, so a card can
// still reach past the board and insideBoard must decide.
BoardCardLayout safe(const BoardCardLayout& c) {
    const BoardCardSize min = minimumBoardCardSize(c.id);
    return c.copyWith({.width = std::clamp(c.width, min.width, kBoardColumns),
                       .height = std::clamp(c.height, min.height, kBoardRows),
                       .gridColumns = kBoardColumns});
}

bool canPlace(const BoardCardLayout& card, const BoardLayout& obstacles) {
    return insideBoard(card) &&
           std::none_of(obstacles.cbegin(), obstacles.cend(), [&](const auto& o) { return overlaps(card, o); });
}

// Topmost, then leftmost spot where the card fits among the obstacles.
std::optional<BoardCardLayout> firstFree(const BoardCardLayout& card, const BoardLayout& obstacles) {
    // Rows are scanned before columns. Because safe caps the size at the board, each loop runs at
    // least once.
    for (qint64 row = 0; row <= kBoardRows - card.height; ++row) {
        for (qint64 column = 0; column <= kBoardColumns - card.width; ++column) {
            const BoardCardLayout at = card.copyWith({.column = column, .row = row});
            if (canPlace(at, obstacles))
                return at;
        }
    }
    return std::nullopt;
}

// Places from 8- and 16-column boards grow to the 32-column board.
BoardCardLayout converted(const BoardCardLayout& c) {
    // Places with a negative column or row are passed through unscaled.
    if (c.column < 0 || c.row < 0)
        return c;
    const qint64 g = std::max(c.gridColumns, kOldestGridColumns);
    if (g >= kBoardColumns || kBoardColumns % g != 0)
        return c;
    // Every coordinate and size is multiplied by the same factor. On the 32-column board, a place
    // stored for 8 columns at column 2 with width 4 becomes column 8 with width 16. A grid count
    // that does not divide the board, or that is already at its width, is left as is.
    const qint64 f = kBoardColumns / g;
    return c.copyWith({.column = c.column * f,
                       .row = c.row * f,
                       .width = c.width * f,
                       .height = c.height * f,
                       .gridColumns = kBoardColumns});
}

qsizetype indexOf(const BoardLayout& layouts, const QString& id) {
    const auto it = std::find_if(layouts.cbegin(), layouts.cend(), [&](const auto& c) { return c.id == id; });
    // -1 when no card has the id.
    return it == layouts.cend() ? -1 : it - layouts.cbegin();
}

struct NormalisedCard {
    // at is the card's index in the list, card is its normalised place, and min is its minimum
    // size.
    qsizetype at;
    BoardCardLayout card;
    BoardCardSize min;
};

std::optional<NormalisedCard> findNormalised(const BoardLayout& layouts, const QString& id) {
    const qsizetype at = indexOf(layouts, id);
    if (at < 0)
        return std::nullopt;
    return NormalisedCard{at, safe(layouts.at(at)), minimumBoardCardSize(id)};
}

BoardLayout activeOnly(const BoardLayout& layouts, const CardIdSet& activeIds) {
    BoardLayout out;
    for (const auto& c : layouts) {
        // Keeps the list order.
        if (activeIds.contains(c.id))
            out.append(c);
    }
    return out;
}

} // namespace

BoardCardSize minimumBoardCardSize(const QString& id) {
    static const QHash<QString, BoardCardSize> sizes{
        {u"now"_s, {8, 4}},    {u"buddy"_s, {4, 4}}, {u"notice"_s, {4, 4}},     {u"timetable"_s, {6, 6}},
        {u"events"_s, {6, 6}}, {u"meal"_s, {8, 4}},  {u"attendance"_s, {4, 2}},
    };
    // Ids without an entry get 2 by 2.
    return sizes.value(id, BoardCardSize{2, 2});
}

BoardLayout defaultBoardLayout() {
    const auto card = [](const QString& id, qint64 column, qint64 row, qint64 width, qint64 height) {
        // The lambda takes column and row first, then reorders the arguments into the layout's
        // field order: id, width, height, column, row.
        return BoardCardLayout{id, width, height, column, row, kBoardColumns};
    };
    // The defaults tile without gaps or overlap: row 0 holds 16 + 8 + 8 columns, rows 4 to 11 hold
    // 8 + 16 + 8, and attendance fills row 12.
    return {
        card(u"now"_s, 0, 0, 16, 4),         card(u"buddy"_s, 16, 0, 8, 4), card(u"notice"_s, 24, 0, 8, 4),
        card(u"timetable"_s, 0, 4, 8, 8),    card(u"meal"_s, 8, 4, 16, 8),  card(u"events"_s, 24, 4, 8, 8),
        card(u"attendance"_s, 0, 12, 16, 4),
    };
}

BoardLayout resolvedBoardLayout(const BoardLayout& saved) {
    BoardLayout result;
    CardIdSet taken;
    for (const auto& stored : saved) {
        // Ids that are not grid cards are dropped. For a repeated id, only the first stored place
        // is used.
        if (!isGridCard(stored.id) || taken.contains(stored.id))
            continue;
        taken.insert(stored.id);
        const BoardCardLayout card = safe(converted(stored));
        // Stored cards that overlap each other are kept as they are; the board then says so.
        if (insideBoard(card)) {
            result.append(card);
        } else if (const auto spot = firstFree(card, result)) {
            result.append(*spot);
        } else {
            // The id is freed so the default pass below can still try to place this card.
            taken.remove(stored.id);
        }
    }
    // Cards the saved list lacks, or could not place, take their default spot if it is free,
    // otherwise the first free spot. When neither exists they are left out of the result.
    for (const auto& def : defaultBoardLayout()) {
        if (taken.contains(def.id))
            continue;
        taken.insert(def.id);
        if (canPlace(def, result)) {
            result.append(def);
        } else if (const auto spot = firstFree(def, result)) {
            result.append(*spot);
        }
    }
    return result;
}

std::optional<BoardLayout> placeBoardCard(const BoardLayout& layouts, const QString& id, const CardIdSet& activeIds) {
    const qsizetype at = indexOf(layouts, id);
    if (at < 0)
        return std::nullopt;
    BoardLayout obstacles;
    for (const auto& c : layouts) {
        // Inactive cards are not obstacles, even where they overlap.
        if (c.id != id && activeIds.contains(c.id))
            obstacles.append(safe(c));
    }
    BoardCardLayout card = safe(layouts.at(at));
    // The card keeps its own spot when that fits and moves only otherwise. The other entries of
    // out are returned as stored.
    if (!canPlace(card, obstacles)) {
        const auto spot = firstFree(card, obstacles);
        if (!spot)
            return std::nullopt;
        card = *spot;
    }
    BoardLayout out = layouts;
    out[at] = card;
    return out;
}

std::optional<BoardLayout> moveBoardCard(const BoardLayout& layouts, const QString& id, qint64 column, qint64 row,
                                         const std::optional<CardIdSet>& activeIds) {
    const qsizetype at = indexOf(layouts, id);
    if (at < 0)
        return std::nullopt;
    BoardLayout out = layouts;
    // The new position is not bounds-checked here; boardLayoutFits decides. Without activeIds,
    // every card in the list counts.
    out[at] = safe(layouts.at(at)).copyWith({.column = column, .row = row});
    const bool fits = boardLayoutFits(activeIds ? activeOnly(out, *activeIds) : out);
    return fits ? std::optional(out) : std::nullopt;
}

std::optional<BoardLayout> resizeBoardCard(const BoardLayout& layouts, const QString& id, const CardIdSet& activeIds,
                                           const BoardCardResize& by) {
    const auto found = findNormalised(layouts, id);
    if (!found)
        return std::nullopt;
    const auto& [at, card, min] = *found;
    const qint64 width = std::clamp(card.width + by.widthBy, min.width, kBoardColumns);
    const qint64 height = std::clamp(card.height + by.heightBy, min.height, kBoardRows);
    // When clamping leaves the size as it was, the layout comes back unchanged and the column and
    // row shifts are ignored.
    if (width == card.width && height == card.height)
        return layouts;
    BoardLayout out = layouts;
    // The position moves only along an axis whose size changed, which is how a drag on the left or
    // top edge keeps the opposite edge still. Example: column 8, width 8, widthBy 2, columnBy -2
    // gives column 6, width 10.
    out[at] = card.copyWith({.column = width != card.width ? card.column + by.columnBy : card.column,
                             .row = height != card.height ? card.row + by.rowBy : card.row,
                             .width = width,
                             .height = height});
    return boardLayoutFits(activeOnly(out, activeIds)) ? std::optional(out) : std::nullopt;
}

std::optional<BoardCardPreview> previewBoardCardResize(const BoardLayout& layouts, const QString& id,
                                                       const BoardEdgeDeltas& deltas) {
    const auto found = findNormalised(layouts, id);
    if (!found)
        return std::nullopt;
    const auto& [at, card, min] = *found;
    // The max() keeps the bounds ordered for a card that already reaches past the board.
    const qint64 left =
        std::clamp(card.column + deltas.left, qint64{0}, std::max<qint64>(0, card.column + card.width - min.width));
    const qint64 top =
        std::clamp(card.row + deltas.top, qint64{0}, std::max<qint64>(0, card.row + card.height - min.height));
    // The right edge stays at least the minimum width past the new left edge and at most at the
    // board's edge, unless the minimum itself would pass it.
    const qint64 right = std::clamp(card.column + card.width + deltas.right, left + min.width,
                                    std::max(kBoardColumns, left + min.width));
    const qint64 bottom =
        std::clamp(card.row + card.height + deltas.bottom, top + min.height, std::max(kBoardRows, top + min.height));
    const BoardCardLayout previewed =
        card.copyWith({.column = left, .row = top, .width = right - left, .height = bottom - top});
    BoardLayout out = layouts;
    out[at] = previewed;
    // The preview is returned even when it does not fit. Every card in the list is tested, active
    // or not.
    return BoardCardPreview{previewed, boardLayoutFits(out)};
}

bool boardLayoutFits(const BoardLayout& layouts) {
    BoardLayout cards;
    cards.reserve(layouts.size());
    // Every card is normalised first, so sizes below a card's minimum are tested at that minimum.
    for (const auto& c : layouts)
        cards.append(safe(c));
    // Every pair is compared once. An empty layout fits, and any card outside the board or any
    // overlapping pair makes the whole layout fail.
    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (!insideBoard(cards.at(i)))
            return false;
        for (qsizetype k = i + 1; k < cards.size(); ++k) {
            if (overlaps(cards.at(i), cards.at(k)))
                return false;
        }
    }
    return true;
}

} // namespace veltro
