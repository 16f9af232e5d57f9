#pragma once

#include "core/logic/classroom/random_source.h"
#include "core/logic/classroom/roster.h"
#include "core/model/classroom.h"

#include <QList>
#include <optional>

// The presenter picker is meant to be fair: during one day nobody present gets a second turn until
// all present students have had one. Students are given by roster number (lines counted from 1).

namespace veltro {

struct PresenterPool {
    QList<qint64> pool;      // numbers in play that are not absent, in their order
    QList<qint64> remaining; // numbers of the pool not yet picked in the current cycle
    friend bool operator==(const PresenterPool&, const PresenterPool&) = default;
};

// The roster numbers in play: the numbers of the named lines from the state's from (at least 1, at
// most the last named line) up to its to when above 0, else up to the last named line. Blank lines keep
// their numbers but are never in play, so a gap in the roster neither adds a nobody nor drops the last
// student.
[[nodiscard]] QList<qint64> presenterNumbers(const QStringList& roster, const PresenterState& state);

[[nodiscard]] PresenterPool pickablePool(const QList<qint64>& inPlay, const QList<qint64>& absent,
                                         const QList<qint64>& picks);

// The picks since the last completed cycle; picks outside the pool are skipped and a number picked
// twice starts a new cycle.
[[nodiscard]] QList<qint64> currentRound(const QList<qint64>& picks, const QList<qint64>& pool);

// One number drawn uniformly from the remaining ones; none when nobody remains.
[[nodiscard]] std::optional<qint64> drawPresenter(const QList<qint64>& remaining, RandomSource& random);

} // namespace veltro
