#pragma once

#include "core/model/attendance_entry.h"
#include "core/model/homework.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace veltro {

// An attendance list indexed by the days its entries cover, for work that asks about many days of one
// list: the homework rules look at the entries of an item's own day only, so handing them just those
// gives the same answers without walking the whole list for every item of the document.
class AttendanceByDay {
public:
    explicit AttendanceByDay(const QList<AttendanceEntry>& entries);
    // The index of `entries`, kept on this thread for the next asking about the same list: the board indexes
    // the class's attendance for several of its values after each change, and the list rarely changes.
    [[nodiscard]] static std::shared_ptr<const AttendanceByDay> kept(const QList<AttendanceEntry>& entries);

    // The entries covering the day (`covers`), in the list's order.
    [[nodiscard]] QList<AttendanceEntry> on(const QString& ymd) const;
    // Those of the item's day; none for an item without a day.
    [[nodiscard]] QList<AttendanceEntry> of(const Homework& homework) const;

private:
    QList<AttendanceEntry> m_entries;
    QHash<qint64, QList<qsizetype>> m_byDay; // by day number: positions in m_entries, ascending
    QList<qsizetype> m_unspread;             // entries judged by their text on every asking
};

} // namespace veltro
