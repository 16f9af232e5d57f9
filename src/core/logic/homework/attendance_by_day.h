#pragma once

#include "core/model/attendance_entry.h"
#include "core/model/homework.h"

#include <QHash>
#include <QList>
#include <QString>

namespace veltro {

// The attendance entries that may touch each day. The homework rules look at the entries of an item's
// own day only, so handing them just those gives the same answers as the whole list, without walking
// all of it for every item of a long-kept class.
class AttendanceByDay {
public:
    explicit AttendanceByDay(const QList<AttendanceEntry>& entries);

    // The entries that may cover the item's day, in the order of the whole list.
    [[nodiscard]] QList<AttendanceEntry> of(const Homework& homework) const;

private:
    QList<AttendanceEntry> m_entries;
    QHash<QString, QList<qsizetype>> m_byDay; // positions in m_entries
    QList<qsizetype> m_everyDay;              // entries checked for every day
};

} // namespace veltro
