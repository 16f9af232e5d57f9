/*
 * Classroom edits to the roster, join days, absences, presenter picks, seats, seat-apart rules and
 * allergies, each as one store update. Roster and join-day changes also recompute every homework
 * item's completion in the same update. In a roster change, today's absences and picks are carried
 * over to the students' new roster numbers. Absences, blocked seats and allergies are toggled
 * through toggledSorted, which keeps each list ascending.
 */
#include "core/actions/classroom_actions.h"

#include "core/logic/homework/homework.h"
#include "core/logic/classroom/roster.h"
#include "core/store/config_store.h"
#include "core/store/record_id.h"
#include "core/actions/record_lists.h"

#include <algorithm>

namespace veltro::ClassroomActions {
namespace {

// setSeatLayout clamps the column count to this range: 0 becomes 1, and 20 becomes 12.
constexpr qint64 kMinSeatCols = 1;
constexpr qint64 kMaxSeatCols = 12;

// The numbers with `value` added when missing or its first occurrence removed, ascending.
QList<qint64> toggledSorted(QList<qint64> numbers, qint64 value) {
    // Only the first occurrence is removed. For example, toggling 4 in [5, 2] gives [2, 4, 5], and
    // toggling 2 then gives [4, 5].
    const qsizetype at = numbers.indexOf(value);
    if (at < 0)
        numbers.append(value);
    else
        numbers.removeAt(at);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void editPicks(ConfigStore& store, const std::function<void(PresenterPicks&)>& edit) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        // The edit works on a copy of the picks, and the presenter record is rebuilt around the
        // result.
        PresenterPicks picks = c.presenter.pickedByDate;
        edit(picks);
        return c.copyWith({.presenter = c.presenter.copyWith({.pickedByDate = picks})});
    });
}

} // namespace

// The roster and the join days decide who an item is for, so an item completed by such an edit is
// stamped in the same edit and counts from now; stamps already there stay, so undoing the edit gives
// back the earlier state.
namespace {

// Stores the roster with the join days `joinDays` gives for the document before it.
void storeRoster(ConfigStore& store, const QStringList& lines, const QString& today, const Clock& clock,
                 const std::function<JoinDays(const AppConfig&)>& joinDays) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        // Join days are worked out from the config as it was before the change, which the new
        // lines then replace.
        const JoinDays joined = joinDays(c);
        // Today's hand-marked absences and presenter picks are kept by roster number: they follow their
        // students to the lines they stand on now, so nobody else becomes absent or picked.
        auto absences = c.absences;
        if (const QList<qint64>* marked = c.absences.find(today)) {
            // Sorted again because the moved numbers need not keep the old order; the picks below
            // keep the order movedNumbers gives.
            QList<qint64> moved = movedNumbers(c.students, lines, *marked);
            std::sort(moved.begin(), moved.end());
            absences.insert(today, moved);
        }
        PresenterPicks picks = c.presenter.pickedByDate;
        if (const QList<qint64>* picked = picks.find(today))
            picks.insert(today, movedNumbers(c.students, lines, *picked));
        // Homework completion is worked out against the new lines and join days and stamped with
        // the clock's time now.
        return c.copyWith({
            .students = lines,
            .homework = withCompletionOfAll(c.homework, lines, joined, c.attendance, clock.nowMs()),
            .studentJoined = joined,
            .presenter = c.presenter.copyWith({.pickedByDate = picks}),
            .absences = absences,
        });
    });
}

} // namespace

void setStudents(ConfigStore& store, const QStringList& lines, const QString& today, const Clock& clock) {
    // The join days come from comparing the stored roster with the new lines.
    storeRoster(store, lines, today, clock,
                [&](const AppConfig& c) { return nextJoinDates(c.students, lines, c.studentJoined, today); });
}

void setFirstStudents(ConfigStore& store, const QStringList& lines, const JoinDays& keptDays, const QString& today,
                      const Clock& clock) {
    // The old roster is passed as empty, and the join days are the given ones rather than the
    // stored ones.
    storeRoster(store, lines, today, clock,
                [&](const AppConfig&) { return nextJoinDates(QStringList(), lines, keptDays, today); });
}

void setStudentJoined(ConfigStore& store, const QString& student, const std::optional<QString>& ymd,
                      const Clock& clock) {
    // The name is cleaned once, outside the update, and used as the join-day key.
    const QString name = studentName(student);
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        JoinDays joined = c.studentJoined;
        // A missing or empty day removes the student's join day.
        if (ymd && !ymd->isEmpty())
            joined.insert(name, *ymd);
        else
            joined.remove(name);
        return c.copyWith({
            .homework = withCompletionOfAll(c.homework, c.students, joined, c.attendance, clock.nowMs()),
            .studentJoined = joined,
        });
    });
}

void toggleAbsent(ConfigStore& store, const QString& ymd, qint64 number) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        auto absences = c.absences;
        const QList<qint64> day = toggledSorted(absences.value(ymd), number);
        // A day left with no absences is dropped rather than stored as an empty list.
        if (day.isEmpty())
            absences.remove(ymd);
        else
            absences.insert(ymd, day);
        return c.copyWith({.absences = absences});
    });
}

void recordPresenterPick(ConfigStore& store, const QString& ymd, qint64 number) {
    // The number is appended as given, so the same number can be recorded twice on one day.
    editPicks(store, [&](PresenterPicks& picks) { picks.insert(ymd, picks.value(ymd) << number); });
}

void resetPresenterPicks(ConfigStore& store, const QString& ymd) {
    editPicks(store, [&](PresenterPicks& picks) { picks.remove(ymd); });
}

void toggleBlockedSeat(ConfigStore& store, qint64 seat) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        // Keeps the column count and toggles only this seat.
        return c.copyWith({.seatLayout = SeatLayout{.cols = c.seatLayout.cols,
                                                    .blocked = toggledSorted(c.seatLayout.blocked, seat)}});
    });
}

void setSeatLayout(ConfigStore& store, qint64 cols, const std::optional<QList<qint64>>& blocked) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        // Without a blocked list the current one is kept; a given list replaces it as passed,
        // without sorting.
        return c.copyWith({.seatLayout = SeatLayout{.cols = std::clamp(cols, kMinSeatCols, kMaxSeatCols),
                                                    .blocked = blocked.value_or(c.seatLayout.blocked)}});
    });
}

void addSeatApart(ConfigStore& store, const QString& first, const QString& second, ApartHow how, const Clock& clock) {
    const QString a = studentName(first);
    const QString b = studentName(second);
    // Blank names, or a student paired with themself, add nothing.
    if (a.isEmpty() || b.isEmpty() || a == b)
        return;
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        // A pair is matched in either order, so A–B and B–A count as one rule, and a second one is
        // not added.
        const bool known = std::any_of(c.seatApart.cbegin(), c.seatApart.cend(), [&](const SeatApart& rule) {
            return (rule.a == a && rule.b == b) || (rule.a == b && rule.b == a);
        });
        if (known)
            return std::nullopt;
        SeatApart rule{.id = newId(clock), .a = a, .b = b, .how = how, .at = clock.nowMs()};
        return c.copyWith({.seatApart = appended(c.seatApart, std::move(rule))});
    });
}

void setSeatApartHow(ConfigStore& store, const QString& id, ApartHow how) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        return c.copyWith({.seatApart = mappedById(c.seatApart, id, [&](SeatApart rule) {
                               rule.how = how;
                               return rule;
                           })});
    });
}

void removeSeatApart(ConfigStore& store, const QString& id) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        return c.copyWith({.seatApart = withoutId(c.seatApart, id)});
    });
}

void toggleAllergy(ConfigStore& store, qint64 allergen) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        // The allergen list stays sorted, and toggling the same number twice gives back the
        // earlier list.
        return c.copyWith({.allergies = toggledSorted(c.allergies, allergen)});
    });
}

} // namespace veltro::ClassroomActions
