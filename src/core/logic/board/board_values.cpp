/*
 * Pure functions that work out what the board shows from AppConfig and BoardData, with no state of
 * their own. Several build on each other. pendingHomework runs through pendingHomeworkPlaces and
 * homeworkAt, drawerItems runs through drawerItemsAmong, and schoolEventsOfWeek narrows to
 * schoolEventsOfDays. A caller that already holds the pending places or list can therefore use the
 * inner step without computing them again.
 */
#include "core/logic/board/board_values.h"

#include "core/logic/calendar/time.h"
#include "core/logic/classroom/presenter.h"
#include "core/logic/classroom/roster.h"
#include "core/logic/homework/attendance_by_day.h"
#include "core/logic/homework/homework.h"
#include "core/logic/links/qr_links.h"
#include "core/logic/school_day/timeline.h"

#include <algorithm>

namespace veltro {

using namespace Qt::StringLiterals;

// Takes the first meal dated today, then that meal's first dish whose trimmed name has more than
// one character. Nothing when there is no such meal or dish.
std::optional<QString> lunchDishOf(const BoardData& data, const QString& today) {
    const auto meal = std::find_if(data.todayMeals.begin(), data.todayMeals.end(),
                                   [&](const MealInfo& m) { return m.date == today; });
    if (meal == data.todayMeals.end())
        return std::nullopt;
    for (const Dish& dish : meal->dishes) {
        const QString name = dish.name.trimmed();
        if (name.size() > 1)
            return name;
    }
    return std::nullopt;
}

QList<qint64> boardPresenterNumbers(const AppConfig& config) {
    // With fewer than two names there is no presenter to choose, so there are no numbers.
    if (namesOf(config.students).size() < 2)
        return {};
    return presenterNumbers(config.students, config.presenter);
}

QList<qsizetype> pendingHomeworkPlaces(const AppConfig& config) {
    QList<qsizetype> pending;
    const auto attendance = AttendanceByDay::kept(config.attendance);
    for (qsizetype i = 0; i < config.homework.size(); ++i) {
        if (isPending(config.homework.at(i), config.students, config.studentJoined, *attendance))
            pending.append(i);
    }
    // By due day, items without one last.
    const auto dueOf = [&](qsizetype i) {
        const std::optional<QString>& due = config.homework.at(i).due;
        // Due texts compare as text, so an item without a due day sorts after every due text below
        // "99999999". The stable sort keeps the config order among equal dues.
        return due ? QStringView(*due) : QStringView(u"99999999");
    };
    std::stable_sort(pending.begin(), pending.end(), [&](qsizetype a, qsizetype b) { return dueOf(a) < dueOf(b); });
    return pending;
}

QList<Homework> pendingHomework(const AppConfig& config) {
    return homeworkAt(config.homework, pendingHomeworkPlaces(config));
}

// Each place must be a valid index into `homework`; QList::at does not check it in release builds.
QList<Homework> homeworkAt(const QList<Homework>& homework, const QList<qsizetype>& places) {
    QList<Homework> out;
    out.reserve(places.size());
    for (qsizetype i : places)
        out.append(homework.at(i));
    return out;
}

QString classLabelOf(const AppConfig& config) {
    return QString::number(config.grade) + u"학년 "_s + config.classNo + u'반';
}

QList<Homework> drawerItems(const AppConfig& config, const QString& id) {
    return drawerItemsAmong(pendingHomework(config), config.homework, id);
}

// The item opened by `id` is put in front when it exists but is not pending, so the drawer can
// show it. An unknown id, or one already pending, leaves the pending list as it is.
QList<Homework> drawerItemsAmong(const QList<Homework>& pending, const QList<Homework>& homework, const QString& id) {
    QList<Homework> out = pending;
    const auto sameId = [&id](const Homework& hw) { return hw.id == id; };
    const auto selected = std::find_if(homework.cbegin(), homework.cend(), sameId);
    if (selected == homework.cend() || std::any_of(out.cbegin(), out.cend(), sameId))
        return out;
    out.prepend(*selected);
    return out;
}

// Numbers that match no name are skipped, so the list can be shorter than `absentNumbers`.
QStringList absentNamesOf(const QStringList& students, const QList<qint64>& absentNumbers) {
    QStringList out;
    for (qint64 n : absentNumbers) {
        const QString name = nameOfNumber(students, n);
        if (!name.isEmpty())
            out.append(name);
    }
    return out;
}

// During a lesson this gives its period, during a break the next one, and before school the first
// class block that has a period. At any other time, or when no such block exists, it gives
// nothing.
std::optional<qint64> planPeriodOf(const NowStatus& status, const QList<TimeBlock>& todayBlocks) {
    if (const auto* lesson = std::get_if<ClassStatus>(&status))
        return lesson->period;
    if (const auto* pause = std::get_if<BreakStatus>(&status))
        return pause->nextPeriod;
    if (std::holds_alternative<BeforeStatus>(status)) {
        for (const TimeBlock& block : todayBlocks) {
            if (block.kind == kClassKind && block.period)
                return block.period;
        }
    }
    return std::nullopt;
}

QList<SchoolEvent> schoolEventsOfWeek(const BoardData& data, const QString& monday) {
    if (!isDayText(monday))
        return {};
    // Only Monday and the day six days later are passed. Together they name every month the week
    // touches, because a week spans at most two months.
    return schoolEventsOfDays(data, {monday, shiftYmd(monday, 6)});
}

QList<SchoolEvent> schoolEventsOfDays(const BoardData& data, const QStringList& days) {
    QStringList months;
    for (const QString& day : days) {
        // The first six characters of a valid day text are its month key. Invalid days are
        // skipped, and with none left the result is empty.
        if (isDayText(day))
            months.append(day.left(6));
    }
    months.removeDuplicates();
    // One month alone is handed on as it is held, so comparing it on the next tick costs nothing.
    if (months.size() == 1)
        return data.eventsByMonth.value(months.first());
    QList<SchoolEvent> events;
    for (const QString& month : std::as_const(months))
        events += data.eventsByMonth.value(month);
    return events;
}

// Events of every held month come first, then each event in data.events that is not already among
// them, compared by equality.
QList<SchoolEvent> heldSchoolEvents(const BoardData& data) {
    QList<SchoolEvent> events;
    for (const auto& [month, list] : data.eventsByMonth)
        events += list;
    for (const SchoolEvent& e : data.events) {
        if (!events.contains(e))
            events.append(e);
    }
    return events;
}

double spotlightNoticeSize(qint64 noticeFontSize) {
    constexpr double kEnlarge = 1.4;
    constexpr double kLeast = 36;
    constexpr double kMost = 110;
    // A notice size of 20 gives 28, raised to 36; 50 gives 70; 100 gives 140, cut to 110.
    return std::clamp(double(noticeFontSize) * kEnlarge, kLeast, kMost);
}

std::optional<QrLink> qrShortcutOf(const QList<QrLink>& links) {
    const QList<QrLink> starred = starredQrLinks(links);
    if (starred.isEmpty())
        return std::nullopt;
    // The strict comparison keeps the first starred link among those with the same latest usedAt.
    const QrLink* latest = &starred.first();
    for (const QrLink& link : starred) {
        if (link.usedAt > latest->usedAt)
            latest = &link;
    }
    return *latest;
}

} // namespace veltro
