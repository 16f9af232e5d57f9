/*
 * Works out where a given second of today falls among the day's blocks and turns that into one of
 * five statuses, then into display texts and a short key. getNowStatus picks the status in a fixed
 * order: a filled holiday name first, then an empty timeline or a second past the last block
 * (after school), a second before the first block (before school), and otherwise the block that
 * holds the second. statusHeadline, statusDetail and nowKey each visit the resulting variant with
 * one lambda per alternative. Block bounds are stored in minutes and turned into seconds here, so
 * every comparison is in seconds.
 */
#include "core/logic/school_day/status.h"

#include "core/logic/school_day/timeline.h"

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

constexpr qint64 kSecondsPerMinute = 60;

// Rounds the remaining time up to whole minutes: 60 seconds left gives (60 + 59) / 60 = 1, and 61
// seconds left gives (61 + 59) / 60 = 2.
qint64 minutesUntil(qint64 endSec, qint64 nowSec) {
    return (endSec - nowSec + kSecondsPerMinute - 1) / kSecondsPerMinute;
}

// Gives nothing when the block has no period or the period has no entry; a period stored with
// empty text still comes back as a present, empty subject.
std::optional<QString> subjectOf(const PeriodSubjects& subjects, const std::optional<qint64>& period) {
    if (!period)
        return std::nullopt;
    const QString* s = subjects.find(*period);
    return s ? std::optional<QString>(*s) : std::nullopt;
}

// Present and non-empty; a present but empty text counts as not filled.
bool isFilled(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

} // namespace

NowStatus getNowStatus(const std::optional<QString>& holidayName, const QString& whenLabel, qint64 secondOfDay,
                       const PeriodSubjects& todaySubjects, const QList<TimeBlock>& blocks,
                       const std::optional<QString>& nextFirstSubject) {
    // A holiday name that is present but empty does not count, and the day falls through to the
    // timeline.
    if (isFilled(holidayName))
        return HolidayStatus{*holidayName};
    // Shared by the three ways of reaching "after school": no blocks, a second past the last
    // block, and no block holding the second.
    const auto after = [&] { return NowStatus(AfterStatus{nextFirstSubject, whenLabel}); };
    if (blocks.isEmpty())
        return after();
    const qint64 s = secondOfDay;
    const TimeBlock& first = blocks.constFirst();
    // The first block may be a special without a period, in which case the subject lookup gives
    // nothing.
    if (s < first.startMin * kSecondsPerMinute)
        return BeforeStatus{minutesUntil(first.startMin * kSecondsPerMinute, s), first.label,
                            subjectOf(todaySubjects, first.period)};
    // Uses only the last block's end, so it depends on the blocks being ordered by start, as the
    // timeline builder returns them.
    if (s >= blocks.constLast().endMin * kSecondsPerMinute)
        return after();
    // Each block covers the half-open range [start, end): for a 09:00–09:40 block that is seconds
    // 32400 up to 34799, and second 34800 already belongs to the next block.
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const TimeBlock& b = blocks.at(i);
        const qint64 start = b.startMin * kSecondsPerMinute;
        const qint64 end = b.endMin * kSecondsPerMinute;
        if (s < start || s >= end)
            continue;
        const qint64 minutesLeft = minutesUntil(end, s);
        // The share of the block already gone: 10 minutes into a 40-minute block gives 600 / 2400
        // = 0.25; it stays below 1 because end is excluded.
        const double progress = double(s - start) / double(end - start);
        // The last block of the day points at the home-time label instead of a following block.
        const QString nextLabel = i + 1 < blocks.size() ? blocks.at(i + 1).label : kHomeTimeLabel;
        if (b.kind == kClassKind)
            return ClassStatus{b.period.value_or(0), b.label,  subjectOf(todaySubjects, b.period),
                               minutesLeft,          progress, nextLabel};
        // Looks ahead for the next class after this break, skipping further specials; stays empty
        // when no class follows today.
        std::optional<qint64> nextPeriod;
        for (qsizetype j = i + 1; j < blocks.size(); ++j) {
            if (blocks.at(j).kind == kClassKind) {
                nextPeriod = blocks.at(j).period;
                break;
            }
        }
        // Unlike the rounded minutes, secondsLeft is the exact remainder, end minus now.
        return BreakStatus{
            b.kind, b.label, minutesLeft, progress, nextLabel, nextPeriod, subjectOf(todaySubjects, nextPeriod),
            end - s};
    }
    // Reached only when no block holds the second, i.e. when the list has a gap between blocks.
    return after();
}

QString statusHeadline(const NowStatus& status) {
    return std::visit(Overloaded{
                          [](const HolidayStatus&) { return u"오늘은 쉬는 날"_s; },
                          [](const BeforeStatus&) { return u"곧 수업을 시작해요"_s; },
                          [](const ClassStatus& c) {
                              // The subject is joined to the label only when it is filled, so an
                              // empty subject shows the bare label.
                              return isFilled(c.subject) ? QString(c.label + u" · "_s + *c.subject) : c.label;
                          },
                          [](const BreakStatus& b) { return b.label; },
                          [](const AfterStatus&) { return u"오늘 수업 끝!"_s; },
                      },
                      status);
}

QString statusDetail(const NowStatus& status) {
    return std::visit(Overloaded{
                          [](const HolidayStatus& h) { return h.name; },
                          [](const BeforeStatus& b) {
                              return QString(b.label + u"까지 "_s + QString::number(b.minutesLeft) + u'분');
                          },
                          [](const ClassStatus& c) {
                              return QString(QString::number(c.minutesLeft) + u"분 남음 · 다음은 "_s + c.nextLabel);
                          },
                          [](const BreakStatus& b) {
                              // Here presence is enough: a next subject that is present but empty
                              // still gives the period form, while a missing period or subject
                              // falls back to the next block's label.
                              const QString target =
                                  b.nextPeriod && b.nextSubject
                                      ? QString(QString::number(*b.nextPeriod) + u"교시("_s + *b.nextSubject + u')')
                                      : b.nextLabel;
                              return QString(target + u"까지 "_s + QString::number(b.minutesLeft) + u'분');
                          },
                          [](const AfterStatus& a) {
                              if (isFilled(a.nextFirstSubject))
                                  return QString(a.whenLabel + u" 1교시는 "_s + *a.nextFirstSubject);
                              // The farewell depends on whether the when-label equals the
                              // "tomorrow" word exactly; any other label gives the general one.
                              return a.whenLabel == kTomorrowWord ? u"내일 또 만나요"_s : u"다음에 또 만나요"_s;
                          },
                      },
                      status);
}

// Class keys carry the period and break keys the kind, so the key changes between two classes but
// not between two adjacent blocks of the same break kind.
QString nowKey(const NowStatus& status) {
    return std::visit(Overloaded{
                          [](const HolidayStatus&) { return u"holiday"_s; },
                          [](const BeforeStatus&) { return u"before"_s; },
                          [](const ClassStatus& c) { return QString(u"class:"_s + QString::number(c.period)); },
                          [](const BreakStatus& b) { return QString(u"break:"_s + b.kind); },
                          [](const AfterStatus&) { return u"after"_s; },
                      },
                      status);
}

} // namespace veltro
