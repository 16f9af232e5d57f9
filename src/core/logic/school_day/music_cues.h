#pragma once

#include "core/model/music_cue.h"
#include "core/model/schedule.h"
#include "core/model/school_settings.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// Music cues name their block of the day by a key that survives changes of the bell times:
// "class:3", "lunch", or "after:2" for the blocks after period 2 (after:0 before the first period).

namespace veltro {

// A cue is due from its start second up to this many seconds later.
inline constexpr qint64 kCueDueSec = 3;

// One block the settings offer for a cue.
struct CueChoice {
    TimeBlock block;
    QString key;
    QString label;
    friend bool operator==(const CueChoice&, const CueChoice&) = default;
};

// The cue to start now and how long its block still runs.
struct CueStart {
    MusicCue cue;
    qint64 secondsLeft = 0;
    friend bool operator==(const CueStart&, const CueStart&) = default;
};

[[nodiscard]] QString blockKeyOf(const QList<TimeBlock>& blocks, qsizetype index);
[[nodiscard]] QString blockLabelOf(const QList<TimeBlock>& blocks, qsizetype index);
// The first block of every key, in timeline order.
[[nodiscard]] QList<CueChoice> cueBlocks(const QList<TimeBlock>& blocks);

// The second of the day the cue starts at, always inside its block; nothing when no block has its key.
[[nodiscard]] std::optional<qint64> cueStartSec(const MusicCue& cue, const QList<TimeBlock>& blocks);
// Changes with the cue's block, timing and minutes, so an edited cue can play again the same day.
[[nodiscard]] QString cuePlayKey(const MusicCue& cue, const QString& ymd);

// The cue to start at this second, skipping cues whose play key is in `played`; when several are due
// the one latest in the list wins.
[[nodiscard]] std::optional<CueStart> cueToPlay(qint64 secondOfDay, const QSet<QString>& played,
                                                const SoundConfig& sound, const QList<TimeBlock>& blocks,
                                                const QString& ymd, qint64 nowMs);

} // namespace veltro
