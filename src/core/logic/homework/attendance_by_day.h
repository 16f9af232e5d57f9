#pragma once

#include "core/model/attendance_entry.h"
#include "core/model/homework.h"

#include <QHash>
#include <QList>
#include <QString>

namespace veltro {

// The attendance entries that may touch each day, built once for a document's attendance list. The
// homework rules look at the entries of an item's own day only, so handing them just those gives the
// same answers without walking the whole list for every item.
class AttendanceByDay {
public:
    explicit AttendanceByDay(const QList<AttendanceEntry>& entries);

    // The entries that may cover the item's day, in the list's order: all of them for a day text that is
    // not on the calendar, which the rules compare as text.
    [[nodiscard]] QList<AttendanceEntry> of(const Homework& homework) const;

private:
    QList<AttendanceEntry> m_entries;
    QHash<QString, QList<qsizetype>> m_byDay; // positions in m_entries, ascending
    QList<qsizetype> m_everyDay;              // entries checked for every day, ascending
};

} // namespace veltro
