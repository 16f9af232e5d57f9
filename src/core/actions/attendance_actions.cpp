#include "core/actions/attendance_actions.h"

#include "core/logic/classroom/roster.h"
#include "core/actions/homework_actions.h"
#include "core/logic/homework/attendance_by_day.h"
#include "core/store/record_id.h"

#include <functional>

namespace veltro::AttendanceActions {
namespace {

// Applies the change and re-derives every homework item against the new absences, in one update. Each
// item is handed the entries of its own day, looked up in an index of each side rather than searched for.
void updateWithHomework(ConfigStore& store, const std::function<AppConfig(const AppConfig&)>& change,
                        const Clock& clock) {
    const qint64 now = clock.nowMs();
    store.update([&](const AppConfig& before) {
        const AppConfig after = change(before);
        const AttendanceByDay daysBefore(before.attendance);
        const AttendanceByDay daysAfter(after.attendance);
        QList<Homework> list = after.homework;
        for (qsizetype i = 0; i < list.size(); ++i) {
            const Homework& item = after.homework.at(i);
            list[i] = afterAbsenceChange(item, item, before, daysBefore.of(item), after, daysAfter.of(item), now);
        }
        return after.copyWith({.homework = list});
    });
}

// The entry's content from the input: the cleaned name, the days in order, the note trimmed.
AttendanceEntry filled(AttendanceEntry entry, const AttendanceInput& input) {
    entry.student = studentName(input.student);
    entry.kind = input.kind;
    // A missing last day makes a one-day entry rather than one reaching back to any day.
    const QString to = input.to.isEmpty() ? input.from : input.to;
    entry.from = std::min(input.from, to);
    entry.to = std::max(input.from, to);
    entry.reason = input.reason;
    entry.note = input.note.trimmed();
    entry.period = input.period;
    return entry;
}

bool usable(const AttendanceInput& input) {
    return !studentName(input.student).isEmpty() && !input.from.isEmpty();
}

} // namespace

void addAttendance(ConfigStore& store, const AttendanceInput& input, const Clock& clock) {
    addAttendances(store, {input}, clock);
}

void addAttendances(ConfigStore& store, const QList<AttendanceInput>& inputs, const Clock& clock) {
    QList<AttendanceInput> usableInputs = inputs;
    usableInputs.removeIf([](const AttendanceInput& input) { return !usable(input); });
    if (usableInputs.isEmpty())
        return;
    updateWithHomework(
        store,
        [&](const AppConfig& c) {
            QList<AttendanceEntry> list = c.attendance;
            for (const AttendanceInput& input : std::as_const(usableInputs))
                list.append(filled(AttendanceEntry{.id = newId(clock), .at = clock.nowMs()}, input));
            return c.copyWith({.attendance = list});
        },
        clock);
}

void updateAttendance(ConfigStore& store, const QString& id, const AttendanceInput& input, const Clock& clock) {
    if (!usable(input))
        return;
    updateWithHomework(
        store,
        [&](const AppConfig& c) {
            QList<AttendanceEntry> list = c.attendance;
            for (AttendanceEntry& e : list) {
                if (e.id == id)
                    e = filled(AttendanceEntry{.id = e.id, .at = e.at}, input);
            }
            return c.copyWith({.attendance = list});
        },
        clock);
}

void removeAttendance(ConfigStore& store, const QString& id, const Clock& clock) {
    updateWithHomework(
        store,
        [&](const AppConfig& c) {
            QList<AttendanceEntry> list = c.attendance;
            list.removeIf([&](const AttendanceEntry& e) { return e.id == id; });
            return c.copyWith({.attendance = list});
        },
        clock);
}

} // namespace veltro::AttendanceActions
