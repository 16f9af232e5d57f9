#pragma once

#include "core/logic/classroom/board_cards.h"
#include "core/logic/classroom/board_layout.h"
#include "core/logic/classroom/roster.h"
#include "core/model/classroom.h"
#include "core/store/clock.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace veltro {

class ConfigStore;

// Changes made from the roster and the classroom tools (who is in the class and since when, who is
// away today, who has presented, desks, kept-apart pairs, allergies). Day texts passed in are the
// board's today; student numbers count roster lines from 1.
namespace ClassroomActions {

// Stores the roster and brings the join days up to date for `today`; homework completion follows.
void setStudents(ConfigStore& store, const QStringList& lines, const QString& today, const Clock& clock);
// The same for a roster that counts as the class's first, as every roster given in the first setup does:
// nobody on it joined later, so the join days are only those of `keptDays` (the class's days from before
// the setup) for the names on it; days a roster given earlier in the setup left go.
void setFirstStudents(ConfigStore& store, const QStringList& lines, const JoinDays& keptDays, const QString& today,
                      const Clock& clock);
// Sets the student's join day, or removes it when `ymd` is absent or empty; homework completion follows.
void setStudentJoined(ConfigStore& store, const QString& student, const std::optional<QString>& ymd,
                      const Clock& clock);

// Marks the student absent by hand on the day, or takes the mark back.
void toggleAbsent(ConfigStore& store, const QString& ymd, qint64 number);
// Remembers a pick of the presenter picker; repeats are kept.
void recordPresenterPick(ConfigStore& store, const QString& ymd, qint64 number);
void resetPresenterPicks(ConfigStore& store, const QString& ymd);

void toggleBlockedSeat(ConfigStore& store, qint64 seat);
// Seats per row (1 to 12), and the blocked seats when given; otherwise the blocked seats stay.
void setSeatLayout(ConfigStore& store, qint64 cols, const std::optional<QList<qint64>>& blocked = std::nullopt);

// Keeps two students apart from now on. Does nothing for a blank name, for one student twice, or when
// the pair already has a rule.
void addSeatApart(ConfigStore& store, const QString& first, const QString& second, ApartHow how, const Clock& clock);
void setSeatApartHow(ConfigStore& store, const QString& id, ApartHow how);
void removeSeatApart(ConfigStore& store, const QString& id);

void toggleAllergy(ConfigStore& store, qint64 allergen);

// ---- which board cards and focus buttons are shown, and where the grid cards sit (board_layout_actions.cpp)
// Those answering yes or no change nothing on a no, and the calling screen tells the teacher why.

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
