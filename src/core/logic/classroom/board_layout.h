#pragma once

#include "core/model/board_card_layout.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// Rules of the board grid: 32 columns by 16 rows of whole cells on which the seven grid cards
// sit. Every function takes layout lists and returns new ones; none changes its input.

namespace veltro {

inline constexpr qint64 kBoardColumns = 32;
inline constexpr qint64 kBoardRows = 16;

struct BoardCardSize {
    qint64 width = 0;
    qint64 height = 0;
    friend bool operator==(const BoardCardSize&, const BoardCardSize&) = default;
};

using BoardLayout = QList<BoardCardLayout>;
using CardIdSet = QSet<QString>;

// The smallest size a card may take, in cells; 2 by 2 for ids that are no grid card.
[[nodiscard]] BoardCardSize minimumBoardCardSize(const QString& id);

// The seven grid cards at their default places, in the order missing cards are added.
[[nodiscard]] BoardLayout defaultBoardLayout();

// The cleaned layout of a stored list: older grids converted, sizes clamped, cards outside the
// board re-placed, unknown and repeated ids dropped, missing grid cards added. Never fails.
[[nodiscard]] BoardLayout resolvedBoardLayout(const BoardLayout& saved);

// Puts card `id` back among the shown cards: where it was last if that spot is still empty, otherwise
// in the first gap that fits it. Nothing when the id is unknown to the list or the board is full.
[[nodiscard]] std::optional<BoardLayout> placeBoardCard(const BoardLayout& layouts, const QString& id,
                                                        const CardIdSet& activeIds);

// The list with card id moved to (column, row); none when the card is missing or the result does
// not fit. With activeIds only those cards are checked, else the whole list.
[[nodiscard]] std::optional<BoardLayout> moveBoardCard(const BoardLayout& layouts, const QString& id, qint64 column,
                                                       qint64 row,
                                                       const std::optional<CardIdSet>& activeIds = std::nullopt);

struct BoardCardResize {
    qint64 columnBy = 0;
    qint64 rowBy = 0;
    qint64 widthBy = 0;
    qint64 heightBy = 0;
};

// The list with card id resized (sizes clamped to the minimum and the board; the position moves
// only when the size really changed). The input itself when the size stays; none when the card is
// missing or the cards of activeIds no longer fit.
[[nodiscard]] std::optional<BoardLayout> resizeBoardCard(const BoardLayout& layouts, const QString& id,
                                                         const CardIdSet& activeIds, const BoardCardResize& by);

struct BoardEdgeDeltas {
    qint64 top = 0;
    qint64 left = 0;
    qint64 right = 0;
    qint64 bottom = 0;
};

struct BoardCardPreview {
    BoardCardLayout card;
    bool fits = false; // whether the whole list fits with the card in place
};

// What an edge drag would make of a card: the opposite edge stays, the card keeps its minimum
// size and stays on the board. None when the card is not in the list.
[[nodiscard]] std::optional<BoardCardPreview> previewBoardCardResize(const BoardLayout& layouts, const QString& id,
                                                                     const BoardEdgeDeltas& deltas);

// Whether the layout is usable as saved: after normalising, all cards are on the board without overlaps.
[[nodiscard]] bool boardLayoutFits(const BoardLayout& layouts);

} // namespace veltro
