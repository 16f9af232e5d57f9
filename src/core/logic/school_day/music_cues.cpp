/*
 * Gives each timetable block a key that stays stable from day to day: the class period, lunch, or
 * the break following a given period. Stored music cues refer to blocks by that key. cueBlocks
 * lists one choosable block per key with a readable label. cueStartSec and startInBlock place a
 * cue a given number of minutes from its block's start or end. cueToPlay picks the cue that is due
 * now and has not yet been played, using per-day play keys that the caller keeps.
 */
#include "core/logic/school_day/music_cues.h"

#include "core/logic/school_day/bells.h"
#include "core/logic/school_day/timeline.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

constexpr qint64 kCueSecondsPerMinute = 60;

// The period of the nearest class block before index, 0 when none.
qint64 periodBefore(const QList<TimeBlock>& blocks, qsizetype index) {
    // Searches backward from the block just before index, so breaks are named by the class they
    // follow.
    for (qsizetype i = index - 1; i >= 0; --i) {
        if (blocks.at(i).kind == kClassKind)
            return blocks.at(i).period.value_or(0);
    }
    return 0;
}

QList<QString> blockKeys(const QList<TimeBlock>& blocks) {
    QList<QString> keys;
    keys.reserve(blocks.size());
    for (qsizetype i = 0; i < blocks.size(); ++i)
        keys.append(blockKeyOf(blocks, i));
    return keys;
}

// atEnd counts the minutes back from the block's end, otherwise forward from its start, and the
// result is clamped inside the block. For a block from 600 to 610 minutes, a cue 15 minutes before
// its end gives 35700 s, which is clamped up to the start, 36000 s.
qint64 startInBlock(const MusicCue& cue, const TimeBlock& block) {
    const qint64 start = block.startMin * kCueSecondsPerMinute;
    const qint64 end = block.endMin * kCueSecondsPerMinute;
    const qint64 at = cue.atEnd ? end - cue.min * kCueSecondsPerMinute : start + cue.min * kCueSecondsPerMinute;
    return std::clamp(at, start, end - 1);
}

} // namespace

QString blockKeyOf(const QList<TimeBlock>& blocks, qsizetype index) {
    const TimeBlock& b = blocks.at(index);
    if (b.kind == kClassKind)
        return u"class:"_s + QString::number(b.period.value_or(0));
    if (b.kind == kLunchKind)
        return kLunchKind;
    // Breaks before the first class share the key after:0, and two breaks after the same period
    // share a key too.
    return u"after:"_s + QString::number(periodBefore(blocks, index));
}

QString blockLabelOf(const QList<TimeBlock>& blocks, qsizetype index) {
    const TimeBlock& b = blocks.at(index);
    if (b.kind == kClassKind || b.kind == kLunchKind)
        return b.label;
    const QString label = b.label.trimmed().isEmpty() ? u"쉬는 시간"_s : b.label;
    const qint64 before = periodBefore(blocks, index);
    // For example, 3교시 뒤 쉬는 시간 for a break following period 3 with an empty label.
    return before == 0 ? QString(u"첫 교시 앞 "_s + label) : QString(QString::number(before) + u"교시 뒤 "_s + label);
}

QList<CueChoice> cueBlocks(const QList<TimeBlock>& blocks) {
    QList<CueChoice> out;
    QSet<QString> seen;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const QString key = blockKeyOf(blocks, i);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // Only the first block of each key is offered, which matches the indexOf lookups that use
        // the first block holding a key.
        out.append(CueChoice{blocks.at(i), key, blockLabelOf(blocks, i)});
    }
    return out;
}

std::optional<qint64> cueStartSec(const MusicCue& cue, const QList<TimeBlock>& blocks) {
    const QList<QString> keys = blockKeys(blocks);
    const qsizetype at = keys.indexOf(cue.block);
    if (at < 0)
        return std::nullopt;
    return startInBlock(cue, blocks.at(at));
}

QString cuePlayKey(const MusicCue& cue, const QString& ymd) {
    // The play key combines the day with every field that places the cue. Changing the cue's
    // block, edge or minute therefore makes it playable again that same day.
    return ymd + u'|' + cue.id + u'|' + cue.block + u'|' + (cue.atEnd ? u"true"_s : u"false"_s) + u'|' +
           QString::number(cue.min);
}

std::optional<CueStart> cueToPlay(qint64 secondOfDay, const QSet<QString>& played, const SoundConfig& sound,
                                  const QList<TimeBlock>& blocks, const QString& ymd, qint64 nowMs) {
    if (!sound.enabled || isQuiet(sound.quietUntil, nowMs) || sound.musicCues.isEmpty())
        return std::nullopt;
    const QList<QString> keys = blockKeys(blocks);
    std::optional<CueStart> chosen;
    for (const MusicCue& cue : sound.musicCues) {
        if (!cue.on || cue.file.isEmpty() || played.contains(cuePlayKey(cue, ymd)))
            continue;
        const qsizetype at = keys.indexOf(cue.block);
        if (at < 0)
            continue;
        const TimeBlock& block = blocks.at(at);
        const qint64 start = startInBlock(cue, block);
        const qint64 end = block.endMin * kCueSecondsPerMinute;
        // A cue qualifies from its start second through kCueDueSec seconds later, but never at or
        // after its block's end.
        if (secondOfDay < start || secondOfDay > start + kCueDueSec || secondOfDay >= end)
            continue;
        // Holds the seconds left until the block ends. Later qualifying cues overwrite earlier
        // ones, so the last one in musicCues wins.
        chosen = CueStart{cue, end - secondOfDay};
    }
    return chosen;
}

} // namespace veltro
