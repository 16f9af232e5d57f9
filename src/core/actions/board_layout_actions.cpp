/*
 * Edits which board cards and focus buttons are visible and where the grid cards sit, each as one
 * store update. Hiding a card only toggles the hidden list. Showing a grid card must first find it
 * a place among the visible grid cards. Moves and resizes go through layoutEdit, which passes the
 * resolved layout and the visible set to a layout function. It stores that function's result, or
 * leaves the config unchanged when the function returns none.
 */
#include "core/actions/classroom_actions.h"

#include "core/store/config_store.h"

namespace veltro::ClassroomActions {

namespace {

// Collects the grid cards whose ids are not in the hidden list.
CardIdSet visibleGridCards(const QStringList& hidden) {
    CardIdSet out;
    for (const QString& id : gridCardIds()) {
        if (!hidden.contains(id))
            out.insert(id);
    }
    return out;
}

// The edit behind showing and hiding; accepted tells whether the card could be shown.
std::optional<AppConfig> shownEdit(const AppConfig& c, BoardCardId card, bool shown, bool& accepted) {
    accepted = true;
    // When the card is already in the wanted state, nothing is updated and the answer is still
    // yes.
    if (shown == cardShown(c.hiddenCards, card))
        return std::nullopt;
    if (!shown)
        return c.copyWith({.hiddenCards = toggleCard(c.hiddenCards, card)});
    // The card is taken out of the hidden list before placing, so the visible set passed to
    // placeBoardCard already includes it.
    QStringList hidden = c.hiddenCards;
    hidden.removeOne(boardCardInfo(card).id);
    const auto placed =
        placeBoardCard(resolvedBoardLayout(c.boardLayout), boardCardInfo(card).id, visibleGridCards(hidden));
    // With no place found, both the hidden list and the layout stay as they were.
    if (!placed) {
        accepted = false;
        return std::nullopt;
    }
    return c.copyWith({.hiddenCards = hidden, .boardLayout = *placed});
}

// One update that stores the changed layout, or changes nothing and answers no.
bool layoutEdit(ConfigStore& store,
                const std::function<std::optional<BoardLayout>(const BoardLayout&, const CardIdSet&)>& change) {
    bool accepted = false;
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        const auto next = change(resolvedBoardLayout(c.boardLayout), visibleGridCards(c.hiddenCards));
        // An empty result from the change leaves the config untouched and makes the answer no.
        accepted = next.has_value();
        if (!next)
            return std::nullopt;
        return c.copyWith({.boardLayout = *next});
    });
    return accepted;
}

bool resizeEdit(ConfigStore& store, const QString& id, const BoardCardResize& by) {
    return layoutEdit(store, [&](const BoardLayout& layouts, const CardIdSet& visible) {
        return resizeBoardCard(layouts, id, visible, by);
    });
}

} // namespace

bool setBoardCardShown(ConfigStore& store, BoardCardId card, bool shown) {
    bool accepted = true;
    store.update([&](const AppConfig& c) { return shownEdit(c, card, shown, accepted); });
    return accepted;
}

void toggleCardShown(ConfigStore& store, BoardCardId card) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        // Cards off the grid need no place, so they are toggled in the hidden list directly.
        if (!boardCardInfo(card).onGrid)
            return c.copyWith({.hiddenCards = toggleCard(c.hiddenCards, card)});
        bool accepted = true; // without room the card simply stays hidden
        return shownEdit(c, card, !cardShown(c.hiddenCards, card), accepted);
    });
}

void setBoardLayout(ConfigStore& store, const BoardLayout& layouts) {
    store.update([&](const AppConfig& c) { return c.copyWith({.boardLayout = layouts}); });
}

void resetBoardLayout(ConfigStore& store) {
    setBoardLayout(store, defaultBoardLayout());
}

bool setBoardCardPosition(ConfigStore& store, const QString& id, qint64 column, qint64 row) {
    return layoutEdit(store, [&](const BoardLayout& layouts, const CardIdSet& visible) {
        return moveBoardCard(layouts, id, column, row, visible);
    });
}

bool resizeBoardCardBy(ConfigStore& store, const QString& id, qint64 widthDelta, qint64 heightDelta) {
    return resizeEdit(store, id, {.widthBy = widthDelta, .heightBy = heightDelta});
}

bool resizeBoardCardFromLeft(ConfigStore& store, const QString& id, qint64 delta) {
    // Dragging the left edge asks for the column to shift by delta and the width by minus delta,
    // so the right edge stays put. For example, delta 2 on a card at column 3 with width 4 asks
    // for column 5 with width 2.
    return resizeEdit(store, id, {.columnBy = delta, .widthBy = -delta});
}

bool resizeBoardCardFromTop(ConfigStore& store, const QString& id, qint64 delta) {
    // Works like the left edge: the row moves by delta and the height by minus delta, so the
    // bottom edge stays put.
    return resizeEdit(store, id, {.rowBy = delta, .heightBy = -delta});
}

void toggleFocusButton(ConfigStore& store, FocusButtonId button) {
    store.update([&](const AppConfig& c) {
        return c.copyWith({.hiddenFocusButtons = toggleFocusButtonIds(c.hiddenFocusButtons, button)});
    });
}

} // namespace veltro::ClassroomActions
