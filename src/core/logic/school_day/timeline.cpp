/*
 * Builds the ordered, gap-free block list of a day from the bell schedule, cuts its unused tail,
 * and converts between a full schedule and the editor's six-number preset. buildTimeline reads the
 * clock texts, sorts blocks by start, fills gaps with break blocks and clips overlaps;
 * trimAfterSchool and classBlocks then work on that list. readPreset and generateSchedule go in
 * opposite directions: the first infers the six numbers from an existing schedule, the second lays
 * out periods, breaks and lunch from them.
 */
#include "core/logic/school_day/timeline.h"

#include "core/logic/calendar/time.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Break length assumed when no gap between consecutive periods lies within 1 to kLongestBreakMin
// minutes.
constexpr qint64 kFallbackBreakMin = 10;
// Longer gaps, such as a lunch between periods, are not taken as the break length.
constexpr qint64 kLongestBreakMin = 30;

QString classLabel(qint64 period) {
    return QString::number(period) + u"교시"_s;
}

} // namespace

const SchedulePreset& defaultSchedulePreset() {
    static const SchedulePreset preset{
        .firstStart = u"09:00"_s, .classMin = 40, .breakMin = 10, .periodCount = 6, .lunchAfter = 4, .lunchMin = 50};
    return preset;
}

QList<TimeBlock> buildTimeline(const ScheduleConfig& schedule) {
    QList<TimeBlock> blocks;
    blocks.reserve(schedule.periods.size() + schedule.specials.size());
    // Blocks whose start or end text cannot be read, or whose start is not before their end, are
    // dropped silently.
    const auto add = [&](const QString& kind, const QString& label, std::optional<qint64> period, const QString& start,
                         const QString& end) {
        const auto s = clockMinutes(start);
        const auto e = clockMinutes(end);
        if (s && e && *s < *e)
            blocks.append(TimeBlock{.kind = kind, .label = label, .period = period, .startMin = *s, .endMin = *e});
    };
    for (const PeriodDef& p : schedule.periods)
        add(kClassKind, classLabel(p.no), p.no, p.start, p.end);
    for (const SpecialDef& s : schedule.specials)
        add(s.kind, s.label, std::nullopt, s.start, s.end);
    // Stable, so blocks with equal starts keep their insertion order: periods before specials,
    // each in their list order.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const TimeBlock& a, const TimeBlock& b) { return a.startMin < b.startMin; });

    QList<TimeBlock> out;
    // Each block can add at most one gap break before itself, hence twice the size.
    out.reserve(blocks.size() * 2);
    // prevEnd is the end of the last block kept. A block that starts before it keeps only its part
    // after prevEnd, and one that ends by then is dropped: after a 09:00–09:40 period, a
    // 09:30–09:50 special becomes 09:40–09:50.
    for (const TimeBlock& b : std::as_const(blocks)) {
        if (out.isEmpty()) {
            out.append(b);
            continue;
        }
        const qint64 prevEnd = out.constLast().endMin;
        // A gap between blocks becomes a break block, so the result has no holes.
        if (prevEnd < b.startMin)
            out.append(
                TimeBlock{.kind = kBreakKind, .label = u"쉬는 시간"_s, .startMin = prevEnd, .endMin = b.startMin});
        if (b.startMin >= prevEnd) {
            out.append(b);
        } else if (prevEnd < b.endMin) {
            TimeBlock rest = b;
            rest.startMin = prevEnd;
            out.append(rest);
        }
    }
    return out;
}

QList<TimeBlock> trimAfterSchool(const QList<TimeBlock>& blocks, const PeriodSubjects& daySubjects) {
    // Without any subjects for the day nothing can be told apart, so the timeline stays whole.
    if (daySubjects.isEmpty())
        return blocks;
    qsizetype keep = blocks.size();
    // Walks back from the end: breaks and classes without a non-blank subject are dropped, and the
    // walk stops at a class with a subject or at any special. With periods 1–6, lunch after 4 and
    // subjects for 1–3 only, it drops 6, the break and 5, then stops at lunch.
    while (keep > 0) {
        const TimeBlock& b = blocks.at(keep - 1);
        if (b.kind == kBreakKind) {
            --keep;
            continue;
        }
        if (b.kind != kClassKind)
            break;
        const QString* subject = b.period ? daySubjects.find(*b.period) : nullptr;
        if (subject && !subject->trimmed().isEmpty())
            break;
        --keep;
    }
    const bool hasClass =
        std::any_of(blocks.cbegin(), blocks.cbegin() + keep, [](const TimeBlock& b) { return b.kind == kClassKind; });
    // Returns the full timeline rather than one with no class left.
    if (!hasClass)
        return blocks;
    return keep == blocks.size() ? blocks : blocks.first(keep);
}

QList<TimeBlock> classBlocks(const QList<TimeBlock>& blocks) {
    QList<TimeBlock> out;
    for (const TimeBlock& b : blocks) {
        if (b.kind == kClassKind)
            out.append(b);
    }
    return out;
}

SchedulePreset readPreset(const ScheduleConfig& schedule) {
    const QList<PeriodDef>& periods = schedule.periods;
    // Without periods there is nothing to read, so the default preset is returned.
    if (periods.isEmpty())
        return defaultSchedulePreset();
    // Unreadable clock texts count as minute 0.
    const auto minutes = [](const QString& hm) { return clockMinutes(hm).value_or(0); };
    SchedulePreset preset{.firstStart = periods.constFirst().start,
                          .classMin = minutes(periods.constFirst().end) - minutes(periods.constFirst().start),
                          .breakMin = kFallbackBreakMin,
                          .periodCount = periods.size(),
                          .lunchAfter = 0,
                          .lunchMin = 0};
    // Takes the first gap between neighbouring periods, in list order, that is 1 to 30 minutes
    // long.
    for (qsizetype i = 1; i < periods.size(); ++i) {
        const qint64 gap = minutes(periods.at(i).start) - minutes(periods.at(i - 1).end);
        if (gap >= 1 && gap <= kLongestBreakMin) {
            preset.breakMin = gap;
            break;
        }
    }
    const auto lunch = std::find_if(schedule.specials.cbegin(), schedule.specials.cend(),
                                    [](const SpecialDef& s) { return s.kind == kLunchKind; });
    // Only the first lunch special is used; lunchAfter counts the periods that end at or before
    // lunch starts: a 4th period ending 12:10 and lunch 12:10–13:00 give lunchAfter 4 and lunchMin
    // 50.
    if (lunch != schedule.specials.cend()) {
        const qint64 lunchStart = minutes(lunch->start);
        preset.lunchAfter = std::count_if(periods.cbegin(), periods.cend(),
                                          [&](const PeriodDef& p) { return minutes(p.end) <= lunchStart; });
        preset.lunchMin = minutes(lunch->end) - lunchStart;
    }
    return preset;
}

// Lays periods back to back from firstStart. The default preset gives 09:00–09:40, 09:50–10:30,
// 10:40–11:20, 11:30–12:10, lunch 12:10–13:00, then 13:00–13:40 and 13:50–14:30.
ScheduleConfig generateSchedule(const SchedulePreset& preset) {
    ScheduleConfig out{.periods = {}, .specials = {}};
    qint64 t = clockMinutes(preset.firstStart).value_or(0);
    for (qint64 i = 1; i <= preset.periodCount; ++i) {
        out.periods.append(PeriodDef{.no = i, .start = minToHm(int(t)), .end = minToHm(int(t + preset.classMin))});
        t += preset.classMin;
        // Nothing follows the last period, so a lunchAfter equal to periodCount adds no lunch.
        if (i == preset.periodCount)
            break;
        if (i == preset.lunchAfter && preset.lunchMin > 0) {
            out.specials.append(SpecialDef{.kind = kLunchKind,
                                           .label = u"점심 시간"_s,
                                           .start = minToHm(int(t)),
                                           .end = minToHm(int(t + preset.lunchMin))});
            t += preset.lunchMin;
        } else {
            t += preset.breakMin;
        }
    }
    return out;
}

} // namespace veltro
