/*
 * Reads and edits the nested map of lesson plans, keyed by day text and then by period. The
 * functions that change plans return a new map. planAt and setSlot are the shared primitives:
 * planAt copies out a slot's plan, and setSlot writes or removes one and drops a day that is left
 * without periods. swapLessonPlans and applyLessonChanges are built on these two, while
 * pastLessons and lessonPlanAt only read.
 */
#include "core/logic/notices/lesson_plans.h"

#include "core/logic/calendar/time.h"

#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// This is ①; the next nineteen code points run up to ⑳, which is why kCircledNumbers is 20.
constexpr char16_t kFirstCircledNumber = u'\u2460';
constexpr qsizetype kCircledNumbers = 20;

// A plan counts as empty when its goal is blank after trimming and it has no activities; a subject
// alone does not keep it.
bool isEmptyPlan(const LessonPlan& plan) {
    return plan.goal.trimmed().isEmpty() && plan.activities.isEmpty();
}

// Puts the plan into the slot, or removes the slot's plan when there is none; a day left without
// plans is removed.
void setSlot(LessonPlans& plans, const LessonSlot& slot, const std::optional<LessonPlan>& plan) {
    // Edits a copy of the day, or an empty day when there is none, and writes it back only if
    // something is left.
    DayLessonPlans day = plans.value(slot.day);
    if (plan)
        day.insert(slot.period, *plan);
    else
        day.remove(slot.period);
    if (day.isEmpty())
        plans.remove(slot.day);
    else
        plans.insert(slot.day, day);
}

std::optional<LessonPlan> planAt(const LessonPlans& plans, const LessonSlot& slot) {
    const DayLessonPlans* day = plans.find(slot.day);
    const LessonPlan* plan = day ? day->find(slot.period) : nullptr;
    return plan ? std::optional<LessonPlan>(*plan) : std::nullopt;
}

} // namespace

QList<PastLesson> pastLessons(const LessonPlans& plans, const LessonSlot& slot, const QString& subject) {
    const QString wanted = subject.trimmed();
    QList<PastLesson> out;
    for (const auto& [day, periods] : plans) {
        for (const auto& [period, plan] : periods) {
            // The slot being edited is never offered as its own past lesson.
            if (LessonSlot{period, day} == slot)
                continue;
            // A blank subject matches plans of every subject; subjects are compared after trimming
            // both sides.
            if (!wanted.isEmpty() && plan.subject.trimmed() != wanted)
                continue;
            out.append(PastLesson{.period = period, .plan = plan, .day = day});
        }
    }
    // Latest day first, by text comparison of the day keys, and within one day the highest period
    // first.
    std::sort(out.begin(), out.end(), [](const PastLesson& a, const PastLesson& b) {
        return a.day != b.day ? a.day > b.day : a.period > b.period;
    });
    if (out.size() > kPastLessonLimit)
        out.resize(kPastLessonLimit);
    return out;
}

std::optional<LessonPlans> swapLessonPlans(const LessonPlans& plans, const LessonSlot& a, const LessonSlot& b) {
    const std::optional<LessonPlan> planA = planAt(plans, a);
    const std::optional<LessonPlan> planB = planAt(plans, b);
    // Returns nothing when both slots are empty, so the caller can tell that nothing changed.
    if (!planA && !planB)
        return std::nullopt;
    LessonPlans out = plans;
    // Both plans are read before either write, so the first setSlot cannot clobber the plan the
    // second one needs.
    setSlot(out, a, planB);
    setSlot(out, b, planA);
    return out;
}

LessonPlans applyLessonChanges(const LessonPlans& plans, const LessonChanges& changes, const QString& today) {
    // Days whose text sorts before today minus 400 days are dropped first; changes are applied
    // afterwards, so a change to an older day is still stored.
    const QString cutoff = shiftYmd(today, -kLessonPlanKeepDays);
    LessonPlans out;
    for (const auto& [day, periods] : plans) {
        if (day >= cutoff)
            out.insert(day, periods);
    }
    for (const auto& [slot, plan] : changes)
        setSlot(out, slot, plan && !isEmptyPlan(*plan) ? plan : std::nullopt);
    return out;
}

QStringList parseActivities(const QString& text) {
    // At most one leading mark is removed per line: one or two digits with "." or ")", a circled
    // number, or a bullet sign.
    static const QRegularExpression mark(u"^\\s*(?:[0-9]{1,2}\\s*[.)]|[\u2460-\u2473]|[-\u2022\u00B7*\u25B6>])\\s*"_s,
                                         QRegularExpression::UseUnicodePropertiesOption);
    QStringList out;
    for (QString line : text.split(u'\n')) {
        line.remove(mark);
        line = line.trimmed();
        if (!line.isEmpty())
            out.append(line);
    }
    return out;
}

QString activityMark(qsizetype index) {
    // Index 0 gives ①, 19 gives ⑳, and 20 gives "21.".
    if (index >= 0 && index < kCircledNumbers)
        return QString(QChar(char16_t(kFirstCircledNumber + index)));
    return QString::number(index + 1) + u'.';
}

const LessonPlan* lessonPlanAt(const LessonPlans& plans, const QString& ymd, qint64 period) {
    const DayLessonPlans* day = plans.find(ymd);
    return day != nullptr ? day->find(period) : nullptr;
}

} // namespace veltro
