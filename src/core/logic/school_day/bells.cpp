/*
 * Turns the current NowStatus into what the board does at a bell. bellScreenFor gives whether it
 * is school time, a key whose change marks a bell, and which big screen to open. chimeToPlay rings
 * alertFor's chime only after a known previous key changes, with sound on and no quiet time.
 * warnToPlay fires the warning before the next class inside a narrow window of seconds during a
 * break. Quiet time is an epoch-millisecond deadline read by isQuiet and quietMinutesLeft. The
 * caller holds the previous key between ticks and passes in the current time.
 */
#include "core/logic/school_day/bells.h"

#include "core/logic/school_day/timeline.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

constexpr qint64 kMsPerMinute = 60'000;
constexpr qint64 kBellSecondsPerMinute = 60;
// The warning window is this many seconds wide below the warning time, so a late tick still hits it.
constexpr qint64 kWarnWindowSec = 3;
// A break must have more than this many minutes left for a bell screen to open.
constexpr qint64 kShortBreakMin = 1;

} // namespace

QString chimeKindName(ChimeKind kind) {
    switch (kind) {
    case ChimeKind::klass:
        return u"klass"_s;
    case ChimeKind::breakTime:
        return u"breakTime"_s;
    case ChimeKind::lunch:
        return u"lunch"_s;
    case ChimeKind::timer:
        return u"timer"_s;
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

qint64 minutesAfterLastBlock(const QList<TimeBlock>& blocks, qint64 secondOfDay) {
    if (blocks.isEmpty())
        return kNoBlocksMinutesAfter;
    // Reads only the last block in the list. Division truncates toward zero. Example: endMin 930
    // (55 800 s) and secondOfDay 57 000 give 20; secondOfDay 55 770 gives -30 / 60, which is 0.
    return (secondOfDay - blocks.constLast().endMin * kBellSecondsPerMinute) / kBellSecondsPerMinute;
}

BellDecision bellScreenFor(const NowStatus& status, bool lunchHasDishes, bool noticeHasText, qint64 minutesAfterLast) {
    return std::visit(Overloaded{
                          [](const ClassStatus& c) {
                              // Key "class:N"; a class never opens a screen.
                              return BellDecision{true, u"class:"_s + QString::number(c.period), std::nullopt};
                          },
                          [&](const BreakStatus& b) {
                              const QString next = b.nextPeriod ? QString::number(*b.nextPeriod) : u"-"_s;
                              std::optional<BellScreen> screen;
                              // With one minute or less left, no screen opens, though the key
                              // still changes. Lunch opens the meal screen only when there are
                              // dishes; any other break opens focus.
                              if (b.minutesLeft > kShortBreakMin)
                                  screen =
                                      b.kind == kLunchKind && lunchHasDishes ? BellScreen::meal : BellScreen::focus;
                              return BellDecision{true, u"break:"_s + b.kind + u':' + next, screen};
                          },
                          [&](const AfterStatus&) {
                              // Thirty minutes after the last block, the key turns into
                              // "after:late", which gives a second bell with no screen. A day
                              // without blocks passes kNoBlocksMinutesAfter, so it always lands
                              // here.
                              if (minutesAfterLast >= kLateAfterSchoolMin)
                                  return BellDecision{false, u"after:late"_s, std::nullopt};
                              return BellDecision{false, u"after"_s,
                                                  noticeHasText ? std::optional(BellScreen::notice) : std::nullopt};
                          },
                          [](const BeforeStatus&) {
                              return BellDecision{false, u"before"_s, std::nullopt};
                          },
                          [](const HolidayStatus&) {
                              return BellDecision{false, u"holiday"_s, std::nullopt};
                          },
                      },
                      status);
}

std::optional<ChimeDecision> chimeToPlay(const std::optional<QString>& previousKey, const NowStatus& status,
                                         const SoundConfig& sound, qint64 nowMs) {
    // Nothing on the first tick, when the key is unchanged, when sound is off, or during quiet
    // time.
    if (!previousKey || *previousKey == nowKey(status) || !sound.enabled || isQuiet(sound.quietUntil, nowMs))
        return std::nullopt;
    return alertFor(status, sound);
}

std::optional<ChimeDecision> alertFor(const NowStatus& status, const SoundConfig& sound) {
    // Only class and break statuses give a chime, each behind its own setting; lunch uses
    // chimeOnLunch instead of chimeOnBreakStart.
    if (const auto* c = std::get_if<ClassStatus>(&status)) {
        if (!sound.chimeOnPeriodStart)
            return std::nullopt;
        const QString period = QString::number(c->period);
        // A subject that is blank after trimming falls back to the sentence with only the period
        // number.
        if (c->subject && !c->subject->trimmed().isEmpty())
            return ChimeDecision{ChimeKind::klass, period + u"교시, "_s + *c->subject + u" 시작합니다"_s};
        return ChimeDecision{ChimeKind::klass, period + u"교시 시작합니다"_s};
    }
    if (const auto* b = std::get_if<BreakStatus>(&status)) {
        if (b->kind == kLunchKind)
            return sound.chimeOnLunch ? std::optional(ChimeDecision{ChimeKind::lunch, u"점심 시간입니다"_s})
                                      : std::nullopt;
        return sound.chimeOnBreakStart ? std::optional(ChimeDecision{ChimeKind::breakTime, u"쉬는 시간입니다"_s})
                                       : std::nullopt;
    }
    return std::nullopt;
}

std::optional<qint64> warnToPlay(const NowStatus& status, const SoundConfig& sound, qint64 nowMs) {
    if (!sound.enabled || !sound.warnOn || !sound.warnFile)
        return std::nullopt;
    const auto* b = std::get_if<BreakStatus>(&status);
    if (!b || isQuiet(sound.quietUntil, nowMs))
        return std::nullopt;
    // No warning during lunch, or during a break with no next period.
    if (b->kind == kLunchKind || !b->nextPeriod)
        return std::nullopt;
    const qint64 s = b->secondsLeft;
    if (s <= 0)
        return std::nullopt;
    // The setting is clamped first. Example: warnSec 60 fires while 57 to 60 seconds are left, so
    // this can return a value on several ticks in a row.
    const qint64 w = std::clamp(sound.warnSec, SoundConfig::kMinWarnSec, SoundConfig::kMaxWarnSec);
    if (s >= w - kWarnWindowSec && s <= w)
        return s;
    return std::nullopt;
}

bool isQuiet(const std::optional<qint64>& quietUntil, qint64 nowMs) {
    // Quiet time ends exactly at quietUntil.
    return quietUntil && nowMs < *quietUntil;
}

qint64 quietMinutesLeft(const std::optional<qint64>& quietUntil, qint64 nowMs) {
    if (!quietUntil || *quietUntil <= nowMs)
        return 0;
    // Rounds up to whole minutes. Example: 61 000 ms left gives (61 000 + 59 999) / 60 000, which
    // is 2.
    return (*quietUntil - nowMs + kMsPerMinute - 1) / kMsPerMinute;
}

} // namespace veltro
