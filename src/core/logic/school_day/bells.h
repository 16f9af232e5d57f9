#pragma once

#include "core/logic/school_day/status.h"
#include "core/model/school_settings.h"

#include <QString>
#include <optional>

// What the classroom sees and hears at a bell: the big screen the board opens by itself, the chime
// and spoken sentence at the start of a period, a break or lunch, the warning before the next class,
// and quiet time. The current time is always passed in.

namespace veltro {

enum class BellScreen { focus, meal, notice };

// The chimes the sound player rings; their names key the user's own files in customChimes.
enum class ChimeKind { klass, breakTime, lunch, timer };

[[nodiscard]] QString chimeKindName(ChimeKind kind); // "klass", "breakTime", "lunch", "timer"

// Minutes after the last block that stand for a day without blocks.
inline constexpr qint64 kNoBlocksMinutesAfter = 1'048'576;
// From this many minutes after the last block, after school is a second bell without a screen.
inline constexpr qint64 kLateAfterSchoolMin = 30;

struct BellDecision {
    bool schoolTime = false; // in a class or a break
    QString key;             // a change of it is a bell
    std::optional<BellScreen> screen;
    friend bool operator==(const BellDecision&, const BellDecision&) = default;
};

struct ChimeDecision {
    ChimeKind kind = ChimeKind::klass;
    QString sentence; // spoken when speaking is on
    friend bool operator==(const ChimeDecision&, const ChimeDecision&) = default;
};

// Whole minutes between the end of the last block and now, or kNoBlocksMinutesAfter without blocks.
[[nodiscard]] qint64 minutesAfterLastBlock(const QList<TimeBlock>& blocks, qint64 secondOfDay);

[[nodiscard]] BellDecision bellScreenFor(const NowStatus& status, bool lunchHasDishes, bool noticeHasText,
                                         qint64 minutesAfterLast);

// The chime for a change of the status key; nothing on the first tick (no previous key).
[[nodiscard]] std::optional<ChimeDecision> chimeToPlay(const std::optional<QString>& previousKey,
                                                       const NowStatus& status, const SoundConfig& sound, qint64 nowMs);
[[nodiscard]] std::optional<ChimeDecision> alertFor(const NowStatus& status, const SoundConfig& sound);

// The seconds left in the break when the warning before the next class is due now.
[[nodiscard]] std::optional<qint64> warnToPlay(const NowStatus& status, const SoundConfig& sound, qint64 nowMs);

[[nodiscard]] bool isQuiet(const std::optional<qint64>& quietUntil, qint64 nowMs);
[[nodiscard]] qint64 quietMinutesLeft(const std::optional<qint64>& quietUntil, qint64 nowMs);

} // namespace veltro
