#pragma once

#include "core/logic/classroom/roster.h"
#include "core/model/attendance_entry.h"
#include "core/model/board_data.h"
#include "core/model/class_event.h"
#include "core/model/homework.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the week events card lists for one week, worked out without widgets: which school events, class
// events, open homework and owed make-up work belong to the shown week, in the order of their days.

namespace veltro {

struct WeekEventsSource {
    QList<SchoolEvent> schoolEvents;
    QList<Homework> homework;
    QList<ClassEvent> classEvents;
    QStringList students;
    JoinDays studentJoined;
    QList<AttendanceEntry> attendance;
    QString today;     // day text
    QString weekStart; // the Monday shown
};

enum class WeekEventsRowKind { school, classEvent, homework, makeup };

struct WeekEventsRow {
    QString key; // the day the row sorts by; undated homework sorts last
    WeekEventsRowKind kind = WeekEventsRowKind::school;
    SchoolEvent school;    // for a school event
    ClassEvent classEvent; // for a class event
    Homework homework;     // for homework and make-up rows
    QStringList owing;     // for a make-up row: who still owes it

    // Stays the same for one entry while the card refreshes, so its row widget (and an open form) survives.
    [[nodiscard]] QString identity() const;
    friend bool operator==(const WeekEventsRow&, const WeekEventsRow&) = default;
};

// The key undated homework sorts under: after every real day.
inline const QString kUndatedKey = QStringLiteral("99999998");
// School events with this in their name are the Saturday rest days every school has; never listed.
inline const QString kSaturdayRest = QStringLiteral("토요휴업일");

[[nodiscard]] QList<WeekEventsRow> weekEventsRows(const WeekEventsSource& source);

// The homework still open: nobody marked late and not complete.
[[nodiscard]] QList<Homework> openHomeworkOf(const WeekEventsSource& source);

// "이번 주", "다음 주", "지난주", or the Monday as "3월 9일 주".
[[nodiscard]] QString weekTitle(const QString& weekStart, const QString& thisMonday);

} // namespace veltro
