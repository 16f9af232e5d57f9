#pragma once

#include "core/logic/classroom/board_cards.h"
#include "core/logic/classroom/board_layout.h"

#include <QString>

namespace veltro {

class ConfigStore;

// The classroom's edits of which board cards and focus buttons are shown and where the grid cards
// sit. Each makes one update of the store; those answering yes or no change nothing on a no, and
// the calling screen tells the teacher why.
namespace ClassroomActions {

// Shows or hides a card; showing places a grid card among the visible ones. No when there is no
// room for it (it then stays hidden).
bool setBoardCardShown(ConfigStore& store, BoardCardId card, bool shown);
void toggleCardShown(ConfigStore& store, BoardCardId card);
void setBoardLayout(ConfigStore& store, const BoardLayout& layouts);
void resetBoardLayout(ConfigStore& store);
// Moves and resizes are checked against the visible grid cards only.
bool setBoardCardPosition(ConfigStore& store, const QString& id, qint64 column, qint64 row);
bool resizeBoardCardBy(ConfigStore& store, const QString& id, qint64 widthDelta, qint64 heightDelta);
bool resizeBoardCardFromLeft(ConfigStore& store, const QString& id, qint64 delta);
bool resizeBoardCardFromTop(ConfigStore& store, const QString& id, qint64 delta);
void toggleFocusButton(ConfigStore& store, FocusButtonId button);

} // namespace ClassroomActions

} // namespace veltro
