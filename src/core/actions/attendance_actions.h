#pragma once

#include "core/store/clock.h"
#include "core/store/config_store.h"

#include <QList>
#include <QString>
#include <optional>

// Changes to the attendance list. A student away on a homework's day is excused from it, so every
// change here also recomputes each homework item's completion within the one update.

namespace veltro::AttendanceActions {

// What the attendance detail enters for one student; `from` and `to` may come in either order.
struct AttendanceInput {
    QString student{}; // a name or a raw roster line
    QString kind{};
    QString from{};
    QString to{};
    std::optional<QString> reason{};
    std::optional<qint64> period{};
    QString note{};
};

// Nothing happens without a student or a first day.
void addAttendance(ConfigStore& store, const AttendanceInput& input, const Clock& clock);
// Several entries in one update, in the given order (the same span for a group of students): the
// homework is worked out once for all of them. Inputs without a student or a first day are skipped.
void addAttendances(ConfigStore& store, const QList<AttendanceInput>& inputs, const Clock& clock);
// Replaces the content of the entry with the id; the entry keeps its id, time and place.
void updateAttendance(ConfigStore& store, const QString& id, const AttendanceInput& input, const Clock& clock);
void removeAttendance(ConfigStore& store, const QString& id, const Clock& clock);

} // namespace veltro::AttendanceActions
