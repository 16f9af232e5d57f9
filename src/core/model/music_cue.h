#pragma once

#include "core/model/json.h"

#include <QString>
#include <optional>

namespace veltro {

struct MusicCuePatch;

// One timed music entry of the sound settings: which file plays at which point of a school-day block.
struct MusicCue {
    static constexpr qint64 kMinMinutes = 0;
    static constexpr qint64 kMaxMinutes = 30;

    QString id{};
    QString block = QStringLiteral("lunch"); // a block key of the day's timeline
    QString file{};                          // path of the sound file
    bool atEnd = true;                       // count `min` back from the block's end, else forward from its start
    qint64 min = 1;                          // minutes, always within kMinMinutes..kMaxMinutes when read or copied
    bool on = true;

    static MusicCue fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] MusicCue copyWith(const MusicCuePatch& patch) const;
    friend bool operator==(const MusicCue&, const MusicCue&) = default;
};

struct MusicCuePatch {
    std::optional<bool> atEnd{};
    std::optional<QString> block{};
    std::optional<QString> file{};
    std::optional<qint64> min{};
    std::optional<bool> on{};
};

} // namespace veltro
