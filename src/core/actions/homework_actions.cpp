/*
 * Applies homework edits to the config, each inside one store update, and re-derives the touched
 * items' done times and completion in that same update. Edits by id run through
 * withHomeworkEdited: the edit, then withDoneTimes to stamp newly ticked students, then
 * withCompletion against the roster, join days and attendance. Absence changes instead go through
 * afterAbsenceChange, which settles the old completion before working out the new one. Actions
 * touching a spent pass refund it with the pass helpers first, and the repeat rules post their due
 * items on demand.
 */
#include "core/actions/homework_actions.h"

#include "core/actions/pass_actions.h"
#include "core/logic/homework/homework.h"
#include "core/logic/homework/homework_absence.h"
#include "core/logic/homework/homework_plan.h"
#include "core/logic/classroom/roster.h"
#include "core/logic/calendar/time.h"
#include "core/model/result.h"
#include "core/store/record_id.h"

#include <QDateTime>
#include <QTime>
#include <functional>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

constexpr int kDoneDayHour = 12; // a done day set by hand counts from noon

// Takes the list by value and drops every copy of the name, so the caller's list is left
// untouched.
QStringList without(QStringList names, const QString& name) {
    names.removeAll(name);
    return names;
}

// The make-up day an item gets when someone becomes late: the one set, else next week's Monday.
QString makeupDayFor(const Homework& item, const QString& today) {
    // An existing make-up day is kept, so another student turning late does not move it.
    return item.makeupDue ? *item.makeupDue : nextMondayYmd(today);
}

void replaceIn(ConfigStore& store, const QString& id, const HomeworkEdit& edit, const Clock& clock) {
    // Read once before the update, so every stamp made inside it shares one time.
    const qint64 now = clock.nowMs();
    store.update([&](const AppConfig& c) { return withHomeworkEdited(c, id, edit, now); });
}

// The absence of one student on one item flipped, completion re-derived; none without such an item.
std::optional<AppConfig> absenceToggled(const AppConfig& c, const QString& id, const QString& name, qint64 now) {
    const std::optional<Homework> item = homeworkById(c, id);
    if (!item)
        return std::nullopt;
    // toggledAbsence works out the item's new absentBy and presentBy lists from its current state
    // and the attendance.
    const ToggledAbsence lists = toggledAbsence(*item, c.attendance, name);
    QList<Homework> list = c.homework;
    for (Homework& h : list) {
        if (h.id == id)
            h = h.copyWith({.absentBy = lists.absentBy, .presentBy = lists.presentBy});
    }
    // `next` already holds the toggled lists, so afterAbsenceChange sees the document as it will
    // be.
    const AppConfig next = c.copyWith({.homework = list});
    // `list` is a copy of c.homework with no items added or removed, so index i pairs the stored
    // item with its toggled version.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).id == id)
            list[i] = afterAbsenceChange(c.homework.at(i), list.at(i), c, next, now);
    }
    return next.copyWith({.homework = list});
}

// The student's done and late state set for a mark (absence handled apart).
Homework markApplied(const Homework& h, const QString& name, HomeworkMark mark, const QString& today) {
    // Each list drops the name, then takes it back per mark: done gives completed only, madeUp
    // gives completed and late, missing gives late only, and absent gives neither.
    QStringList completed = without(h.completedBy, name);
    if (mark == HomeworkMark::done || mark == HomeworkMark::madeUp)
        completed.append(name);
    QStringList late = without(h.lateBy, name);
    if (mark == HomeworkMark::madeUp || mark == HomeworkMark::missing)
        late.append(name);
    // The make-up day is cleared once nobody is late; otherwise the set one stays or next Monday
    // is taken.
    if (late.isEmpty())
        return h.copyWith({.completedBy = completed, .lateBy = late, .clearMakeupDue = true});
    return h.copyWith({.completedBy = completed, .lateBy = late, .makeupDue = makeupDayFor(h, today)});
}

} // namespace

std::optional<Homework> homeworkById(const AppConfig& config, const QString& id) {
    for (const Homework& h : config.homework) {
        if (h.id == id)
            return h;
    }
    return std::nullopt;
}

Homework afterAbsenceChange(const Homework& item, const Homework& changed, const AppConfig& before,
                            const AppConfig& after, qint64 nowMs) {
    // Both sides read the whole attendance list of their own document.
    return afterAbsenceChange(item, changed, before, before.attendance, after, after.attendance, nowMs);
}

Homework afterAbsenceChange(const Homework& item, const Homework& changed, const AppConfig& before,
                            const QList<AttendanceEntry>& attendanceBefore, const AppConfig& after,
                            const QList<AttendanceEntry>& attendanceAfter, qint64 nowMs) {
    // An item whose completion an earlier edit left unstamped is stamped now, as it stands; only a
    // completion that this change brings about may count from the due day.
    const Homework settled = withCompletion(item, before.students, before.studentJoined, attendanceBefore, nowMs);
    // Nothing the rules read for this item changed: working it out again would give `settled` back.
    if (changed == item && after.students == before.students && after.studentJoined == before.studentJoined &&
        attendanceAfter == attendanceBefore)
        return settled;
    // Starts from the changed item but carries the settled completedAt, so a completion the old
    // document already implied keeps its stamp.
    Homework start = changed;
    start.completedAt = settled.completedAt;
    const Homework derived = withCompletion(start, after.students, after.studentJoined, attendanceAfter, nowMs);
    // backdateAbsenceCompletion gets the settled item and the re-derived one, which is what it
    // needs to tell a completion this change brought about from one that held already.
    return backdateAbsenceCompletion(settled, derived);
}

AppConfig withHomeworkEdited(const AppConfig& c, const QString& id, const HomeworkEdit& edit, qint64 now) {
    QList<Homework> list = c.homework;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // The edit sees the stored item from c, and every item with the id is edited, duplicates
        // included.
        const Homework& before = c.homework.at(i);
        if (before.id != id)
            continue;
        // withDoneTimes compares the stored and edited item to stamp newly ticked students with
        // `now`; completion is worked out only after that.
        list[i] =
            withCompletion(withDoneTimes(before, edit(before), now), c.students, c.studentJoined, c.attendance, now);
    }
    return c.copyWith({.homework = list});
}

namespace HomeworkActions {

void addHomework(ConfigStore& store, const NewHomework& item, const Clock& clock) {
    // A blank text adds nothing and makes no update.
    const QString text = item.text.trimmed();
    if (text.isEmpty())
        return;
    const qint64 now = clock.nowMs();
    store.update([&](const AppConfig& c) {
        Homework h{.id = newId(clock), .text = text, .kind = item.kind};
        // An empty due text leaves the item with no due day.
        if (!item.due.isEmpty())
            h.due = item.due;
        h.excluded = item.excluded;
        h.targetFromAll = item.targetFromAll;
        h.couponExcluded = item.couponExcluded;
        h.createdAt = now;
        h.passTypes = item.passTypes;
        QList<Homework> list = c.homework;
        list.append(h);
        return c.copyWith({.homework = list});
    });
}

void updateHomework(ConfigStore& store, const QString& id, const QStringList& excluded, const HomeworkChanges& changes,
                    const Clock& clock) {
    // No given day keeps the stored one, an empty text removes it, anything else replaces it; e.g.
    // "" turns a due day into none.
    const auto dayOrNone = [](const std::optional<QString>& given, const std::optional<QString>& stored) {
        if (!given)
            return stored;
        return given->isEmpty() ? std::nullopt : given;
    };
    replaceIn(
        store, id,
        [&](const Homework& h) {
            Homework next = h;
            if (changes.text && !changes.text->trimmed().isEmpty())
                next.text = changes.text->trimmed();
            next.kind = changes.kind.value_or(h.kind);
            next.targetFromAll = changes.targetFromAll.value_or(h.targetFromAll);
            next.couponExcluded = changes.couponExcluded.value_or(h.couponExcluded);
            if (changes.passTypes)
                next.passTypes = changes.passTypes;
            next.due = dayOrNone(changes.due, h.due);
            next.makeupDue = dayOrNone(changes.makeupDue, h.makeupDue);
            next.excluded = excluded;
            // Students now excluded leave lateBy only; completedBy is left as it is.
            next.lateBy.removeIf([&](const QString& name) { return excluded.contains(name); });
            return next;
        },
        clock);
}

void removeHomework(ConfigStore& store, const QString& id, const Clock& clock) {
    const qint64 now = clock.nowMs();
    store.update([&](const AppConfig& before) {
        // The refund runs before removal, so the refund helper can still find the item by id.
        const AppConfig c = withHomeworkPassesRefunded(before, id, now, clock);
        QList<Homework> list = c.homework;
        list.removeIf([&](const Homework& h) { return h.id == id; });
        return c.copyWith({.homework = list});
    });
}

void toggleHomework(ConfigStore& store, const QString& id, const Clock& clock) {
    replaceIn(
        store, id, [](const Homework& h) { return h.copyWith({.done = !h.done}); }, clock);
}

void toggleStudentDone(ConfigStore& store, const QString& id, const QString& student, const Clock& clock) {
    // Cleans a raw roster line down to the student's name.
    const QString name = studentName(student);
    if (name.isEmpty())
        return; // a blank line of the roster is nobody
    const qint64 now = clock.nowMs();
    store.update([&](const AppConfig& c) {
        // A student who used a pass gets it back when unticked, as with any other way of undoing the pass.
        const std::optional<Homework> item = homeworkById(c, id);
        if (item && item->passUsedBy.contains(name)) {
            // When the refund succeeds its document is the whole update and the normal untick is
            // skipped; if it yields none, the untick below runs instead.
            if (std::optional<AppConfig> refunded = withHomeworkPassToggled(c, id, name, std::nullopt, now, clock))
                return *refunded;
        }
        return withHomeworkEdited(
            c, id,
            [&](const Homework& h) {
                // Unticking also drops the name from passUsedBy, so no spent pass is left behind
                // on an unticked student.
                if (h.completedBy.contains(name))
                    return h.copyWith(
                        {.completedBy = without(h.completedBy, name), .passUsedBy = without(h.passUsedBy, name)});
                QStringList completed = h.completedBy;
                completed.append(name);
                return h.copyWith({.completedBy = completed});
            },
            now);
    });
}

void setStudentDoneDay(ConfigStore& store, const QString& id, const QString& student, const QString& day,
                       const Clock& clock) {
    QDate date;
    try {
        // dateOfYmdDate throws FormatError for text that is not a day text.
        date = dateOfYmdDate(day);
    } catch (const FormatError&) {
        return; // the day pickers write day texts; anything else changes nothing
    }
    // QDateTime with no zone given uses local time, so the stamp is local noon of the chosen day.
    const qint64 at = QDateTime(date, QTime(kDoneDayHour, 0)).toMSecsSinceEpoch();
    const QString name = studentName(student);
    replaceIn(
        store, id,
        [&](const Homework& h) {
            // Only a student already completed gets a day; the others leave the item unchanged.
            if (!h.completedBy.contains(name))
                return h;
            OrderedMap<QString, qint64> doneAt = h.doneAt;
            doneAt.insert(name, at);
            return h.copyWith({.doneAt = doneAt});
        },
        clock);
}

void setStudentMark(ConfigStore& store, const QString& id, const QString& student, HomeworkMark mark,
                    const QString& today, const Clock& clock) {
    if (mark == HomeworkMark::pass)
        return; // a pass is only spent through toggleHomeworkPass
    const QString name = studentName(student);
    if (name.isEmpty())
        return; // a blank line of the roster is nobody
    const qint64 now = clock.nowMs();
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        std::optional<Homework> item = homeworkById(c, id);
        if (!item)
            return std::nullopt;
        AppConfig next = c;
        if (item->passUsedBy.contains(name)) {
            // The pass is refunded first so that the mark starts from a state with no pass.
            if (std::optional<AppConfig> refunded = withHomeworkPassToggled(next, id, name, std::nullopt, now, clock))
                next = *refunded;
        }
        // Read again, because the refund may have changed the item.
        item = homeworkById(next, id);
        // Absence flips only when it differs from the mark: marking an absent student done clears
        // the absence, while marking them absent again leaves it.
        if (item && isAbsentFor(*item, next.attendance, name) != (mark == HomeworkMark::absent)) {
            if (std::optional<AppConfig> toggled = absenceToggled(next, id, name, now))
                next = *toggled;
        }
        return withHomeworkEdited(
            next, id, [&](const Homework& h) { return markApplied(h, name, mark, today); }, now);
    });
}

void toggleStudentLate(ConfigStore& store, const QString& id, const QString& student, const QString& today,
                       const Clock& clock) {
    const QString name = studentName(student);
    if (name.isEmpty())
        return; // a blank line of the roster is nobody
    replaceIn(
        store, id,
        [&](const Homework& h) {
            if (h.lateBy.contains(name)) {
                const QStringList late = without(h.lateBy, name);
                // Taking back the last late student also clears the make-up day.
                return h.copyWith({.lateBy = late, .clearMakeupDue = late.isEmpty()});
            }
            QStringList late = h.lateBy;
            late.append(name);
            return h.copyWith({.lateBy = late, .makeupDue = makeupDayFor(h, today)});
        },
        clock);
}

void markHomeworkLate(ConfigStore& store, const QString& id, const QString& today, const Clock& clock) {
    const qint64 now = clock.nowMs();
    store.update([&](const AppConfig& c) {
        const HomeworkEdit edit = [&](const Homework& h) {
            QStringList late = h.lateBy;
            bool missing = false;
            // Required students are worked out against the document before the edit, from its
            // roster, join days and attendance.
            for (const QString& name : requiredStudents(h, c.students, c.studentJoined, c.attendance)) {
                if (h.completedBy.contains(name))
                    continue;
                missing = true;
                // A student already late is not added twice; e.g. with A, B and C required, A done
                // and B already late, only C is added.
                if (!late.contains(name))
                    late.append(name);
            }
            // When every required student has completed it, the item stays as it was and gets no
            // make-up day.
            if (!missing)
                return h;
            return h.copyWith({.lateBy = late, .makeupDue = makeupDayFor(h, today)});
        };
        return withHomeworkEdited(c, id, edit, now);
    });
}

void clearHomeworkLate(ConfigStore& store, const QString& id, const Clock& clock) {
    replaceIn(
        store, id, [](const Homework& h) { return h.copyWith({.lateBy = QStringList{}, .clearMakeupDue = true}); },
        clock);
}

void toggleHomeworkAbsent(ConfigStore& store, const QString& id, const QString& student, const Clock& clock) {
    const QString name = studentName(student);
    if (name.isEmpty())
        return; // a blank line of the roster is nobody
    const qint64 now = clock.nowMs();
    // An unknown id makes absenceToggled return none, so nothing is updated.
    store.update([&](const AppConfig& c) { return absenceToggled(c, id, name, now); });
}

void addHomeworkRepeat(ConfigStore& store, const HomeworkRepeat& rule, const Clock& clock) {
    store.update([&](const AppConfig& c) {
        HomeworkRepeat added = rule;
        // The added rule gets a fresh id and trimmed text and carries no last posted day from the
        // given rule.
        added.id = newId(clock);
        added.text = rule.text.trimmed();
        added.lastYmd.reset();
        QList<HomeworkRepeat> list = c.homeworkRepeats;
        list.append(added);
        return c.copyWith({.homeworkRepeats = list});
    });
}

void updateHomeworkRepeat(ConfigStore& store, const QString& id, const HomeworkRepeat& rule) {
    store.update([&](const AppConfig& c) {
        QList<HomeworkRepeat> list = c.homeworkRepeats;
        for (HomeworkRepeat& r : list) {
            if (r.id == id)
                r = rule;
        }
        return c.copyWith({.homeworkRepeats = list});
    });
}

void removeHomeworkRepeat(ConfigStore& store, const QString& id) {
    store.update([&](const AppConfig& c) {
        QList<HomeworkRepeat> list = c.homeworkRepeats;
        list.removeIf([&](const HomeworkRepeat& r) { return r.id == id; });
        return c.copyWith({.homeworkRepeats = list});
    });
}

void applyHomeworkRepeats(ConfigStore& store, const QString& today, const Clock& clock) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        QList<HomeworkRepeat> rules = c.homeworkRepeats;
        QList<Homework> list = c.homework;
        bool due = false;
        for (HomeworkRepeat& rule : rules) {
            // dueDatesToSpawn lists the days the rule should post for up to today.
            const QStringList days = dueDatesToSpawn(rule, today);
            if (days.isEmpty())
                continue;
            due = true;
            for (const QString& day : days) {
                // Checks the list being built too, so a day is never posted twice for the same
                // rule, even within one run.
                const bool posted = std::any_of(list.cbegin(), list.cend(), [&](const Homework& h) {
                    return h.repeatId == rule.id && h.due == day;
                });
                if (posted)
                    continue;
                Homework h{.id = newId(clock), .text = rule.text.trimmed(), .kind = rule.kind, .due = day};
                h.excluded = rule.excluded;
                h.targetFromAll = rule.targetFromAll;
                // Each posted item reads the clock again for its own creation time.
                h.createdAt = clock.nowMs();
                h.repeatId = rule.id;
                h.passTypes = rule.passTypes;
                list.append(h);
            }
            // The rule remembers the last listed day even when every day on the list was already
            // posted.
            rule.lastYmd = days.last();
        }
        if (!due)
            return std::nullopt; // the steady state: nothing due, nothing saved or announced
        return c.copyWith({.homework = list, .homeworkRepeats = rules});
    });
}

} // namespace HomeworkActions
} // namespace veltro
