#pragma once

#include "core/model/app_config.h"
#include "core/model/board_data.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Which subject each period of a day has, the edits of single cells, and tables pasted from a
// spreadsheet or word processor. A day fixed by the teacher wins, then the fetched week, then the
// saved weekly timetable.

namespace veltro {

// Day text → that day's subjects, for the days the teacher fixed.
using LockedDays = OrderedMap<QString, PeriodSubjects>;

// Locked days older than this many days are dropped whenever a day is locked.
inline constexpr int kLockedDaysKept = 56;
inline constexpr qint64 kMaxPastedPeriod = 12;

// One cell of one day.
struct Slot {
    qint64 period = 0;
    QString ymd;
    friend bool operator==(const Slot&, const Slot&) = default;
};

// A table read from pasted text.
struct PastedWeek {
    // Weekday (1 Monday … 5 Friday) → period (1–12) → subject; only non-empty cells.
    OrderedMap<qint64, PeriodSubjects> days;
    // Weekdays that had a column but no subject, ascending.
    QList<qint64> emptyDays;

    // The largest period present, 0 when none.
    [[nodiscard]] qint64 lastPeriod() const;
    friend bool operator==(const PastedWeek&, const PastedWeek&) = default;
};

using DaySubjectsOf = std::function<PeriodSubjects(const QString& ymd)>;

[[nodiscard]] const QStringList& standardSubjects();

[[nodiscard]] PeriodSubjects subjectsOn(const QString& ymd, const LockedDays& locked,
                                        const std::optional<WeekTimetable>& saved, const FetchedTimetables& fetched);
// The fetched week wins for all its days, even a weekday it has no entry for.
[[nodiscard]] PeriodSubjects fetchedSubjectsOn(const QString& ymd, const std::optional<WeekTimetable>& saved,
                                               const FetchedTimetables& fetched);

// The standard subjects, then the given ones trimmed, without blanks and repeats.
[[nodiscard]] QStringList subjectChoices(const QStringList& subjects);

// Day text → the day's subjects with the slot set (an empty text empties the period).
[[nodiscard]] LockedDays setSlot(const Slot& slot, const QString& subject, const DaySubjectsOf& current);
// The days of both slots with their two cells exchanged; one entry when both are on the same day.
[[nodiscard]] LockedDays swapSlots(const Slot& a, const Slot& b, const DaySubjectsOf& current);

// The locked days from today minus 56 days on, in the given order.
[[nodiscard]] LockedDays pruneLockedDays(const LockedDays& locked, const QString& today);

// Nothing when no subject could be read.
[[nodiscard]] std::optional<PastedWeek> parsePastedWeek(const QString& text);

} // namespace veltro
