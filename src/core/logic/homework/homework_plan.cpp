#include "core/logic/homework/homework_plan.h"

#include "core/logic/calendar/time.h"
#include "core/model/result.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

constexpr int kCatchUpDays = 7;     // how far back a board that was switched off catches up
constexpr int kLookAheadDays = 366; // how far nextDueYmd looks

bool fallsOn(const HomeworkRepeat& rule, const QString& day) {
    if (!rule.weekdays.contains(weekdayOfYmd(day)))
        return false;
    if (rule.from && day < *rule.from)
        return false;
    return !rule.until || day <= *rule.until;
}

int leadOf(const HomeworkRepeat& rule) {
    return int(std::clamp<qint64>(rule.leadDays.value_or(kDefaultLeadDays), 0, kMaxLeadDays));
}

// The day after the last posted one, or nothing when the stored day cannot be read (an altered
// file): then the rule starts afresh from today, and the posted-item check keeps days from doubling.
std::optional<QString> dayAfter(const QString& ymd) {
    try {
        return shiftYmd(ymd, 1);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

} // namespace

bool isLiveRepeat(const HomeworkRepeat& rule) {
    return !rule.text.trimmed().isEmpty() && !rule.weekdays.isEmpty();
}

QStringList dueDatesToSpawn(const HomeworkRepeat& rule, const QString& today) {
    if (!isLiveRepeat(rule))
        return {};
    const QString end = shiftYmd(today, leadOf(rule));
    const QString floor = shiftYmd(today, -kCatchUpDays);
    QString start = today;
    if (rule.lastYmd) {
        if (const std::optional<QString> next = dayAfter(*rule.lastYmd))
            start = *next <= floor ? floor : *next;
    }
    if (rule.from && *rule.from > start)
        start = *rule.from;

    QStringList out;
    if (start > end)
        return out;
    try {
        for (QString day = start; day <= end; day = shiftYmd(day, 1)) {
            if (fallsOn(rule, day))
                out.append(day);
        }
    } catch (const FormatError&) {
        return {}; // a start day from an altered `from`
    }
    return out;
}

std::optional<QString> nextDueYmd(const HomeworkRepeat& rule, const QString& today) {
    if (!isLiveRepeat(rule))
        return std::nullopt;
    const QString start = rule.from && *rule.from > today ? *rule.from : today;
    try {
        const QString limit = shiftYmd(start, kLookAheadDays);
        for (QString day = start; day <= limit && (!rule.until || day <= *rule.until); day = shiftYmd(day, 1)) {
            if (fallsOn(rule, day))
                return day;
        }
    } catch (const FormatError&) {
        return std::nullopt;
    }
    return std::nullopt;
}

QString leadLabel(qint64 days) {
    if (days == 0)
        return u"마감일 아침"_s;
    if (days == kDefaultLeadDays)
        return u"1주 전"_s;
    return QString::number(days) + u"일 전"_s;
}

} // namespace veltro
