#pragma once

#include "core/model/attendance_entry.h"
#include "core/model/homework.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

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
    // The entries covering any day from `from` to `to`, both included, in the list's order.
    [[nodiscard]] QList<AttendanceEntry> touching(const QString& from, const QString& to) const;
    // Those of the item's day; none for an item without a day.
    [[nodiscard]] QList<AttendanceEntry> of(const Homework& homework) const;
    // Whether `entries` are those `of` gives, compared where they lie: asked about every item of a long-kept
    // class after each change, where the item's day rarely changed.
    [[nodiscard]] bool sameAsOf(const Homework& homework, const QList<AttendanceEntry>& entries) const;

private:
    // Calls `take` with each entry covering the day, in the list's order, until it returns false; false then.
    // `most` is set first to how many there can be, or 0 when that is not known ahead.
    template <class Take> bool eachOn(const QString& ymd, qsizetype& most, Take take) const;
    // The item's day (`homeworkYmd`): its due day where it lies, else the day it was made, kept in `made`;
    // null for an item without either.
    static const QString* dayOf(const Homework& homework, std::optional<QString>& made);

    QList<AttendanceEntry> m_entries;
    // (day number, position in m_entries) for every day an entry covers, in order: one search finds a day's
    // positions, ascending. One block, where a table of lists allocated for every day the class kept.
    std::vector<std::pair<qint64, qsizetype>> m_days;
    QList<qsizetype> m_unspread; // entries judged by their text on every asking
};

} // namespace veltro
