/*
 * Reads, writes and patches a MusicCue, clamping its minute count to kMinMinutes..kMaxMinutes on
 * every read and copy, so 45 becomes 30 and -2 becomes 0.
 */
#include "core/model/music_cue.h"

#include <algorithm>

namespace veltro {

namespace {

qint64 clampMinutes(qint64 minutes) {
    return std::clamp(minutes, MusicCue::kMinMinutes, MusicCue::kMaxMinutes);
}

} // namespace

MusicCue MusicCue::fromJson(const Json& object) {
    // Absent fields fall back to the values of a default-constructed cue.
    const MusicCue defaults;
    return MusicCue{
        .id = json::readTextForm(object, "id", defaults.id),
        .block = json::readTextForm(object, "block", defaults.block),
        .file = json::readTextForm(object, "file", defaults.file),
        .atEnd = json::readBool(object, "atEnd", defaults.atEnd),
        .min = clampMinutes(json::readInt(object, "min", defaults.min)),
        .on = json::readBool(object, "on", defaults.on),
    };
}

Json MusicCue::toJson() const {
    Json j = Json::object();
    j["id"] = json::text(id);
    j["block"] = json::text(block);
    j["file"] = json::text(file);
    j["atEnd"] = atEnd;
    j["min"] = min;
    j["on"] = on;
    return j;
}

// id is always kept; every other field takes the patch value when one is given.
MusicCue MusicCue::copyWith(const MusicCuePatch& patch) const {
    return MusicCue{
        .id = id,
        .block = patch.block.value_or(block),
        .file = patch.file.value_or(file),
        .atEnd = patch.atEnd.value_or(atEnd),
        .min = clampMinutes(patch.min.value_or(min)),
        .on = patch.on.value_or(on),
    };
}

} // namespace veltro
