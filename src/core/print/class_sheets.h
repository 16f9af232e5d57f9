#pragma once

#include "core/model/result.h"
#include "core/model/roles.h"
#include "core/store/clock.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// The sheets of the student tools: the class list with check boxes, seating charts seen from above,
// group sheets with one card per group, and role or club cards with places to fill in by hand.

namespace veltro {

// One seating chart.
struct SeatSheet {
    QMap<qint64, QString> seats{}; // seat index (row × cols + column, row 0 at the blackboard) → name
    qint64 cols = 0;
    qint64 rows = 0;
    QString label{};        // the plan's date label
    QSet<qint64> blocked{}; // seats where nobody sits, printed hatched
    friend bool operator==(const SeatSheet&, const SeatSheet&) = default;
};

// One grouping.
struct GroupSheet {
    QList<QStringList> groups{};
    QString label{};
    QStringList absent{}; // students away that day, sorted; empty for past groupings
    friend bool operator==(const GroupSheet&, const GroupSheet&) = default;
};

[[nodiscard]] QString rosterPrintHtml(const QString& classLabel, const QString& todayLabel, const QStringList& lines);
[[nodiscard]] Result<QString> printRoster(const QString& classLabel, const QString& todayLabel,
                                          const QStringList& lines, const Clock& clock);

[[nodiscard]] QString seatSheetsPrintHtml(const QString& classLabel, const QList<SeatSheet>& sheets);
[[nodiscard]] Result<QString> printSeatSheets(const QString& classLabel, const QList<SeatSheet>& sheets,
                                              const Clock& clock);

[[nodiscard]] QString groupSheetsPrintHtml(const QString& classLabel, const QList<GroupSheet>& sheets);
[[nodiscard]] Result<QString> printGroupSheets(const QString& classLabel, const QList<GroupSheet>& sheets,
                                               const Clock& clock);

// title: "1인 1역" for the roles, "동아리" for the clubs.
[[nodiscard]] QString rolesPrintHtml(const QString& classLabel, const QString& todayLabel,
                                     const QList<Assignment>& assignments, const QString& title);
[[nodiscard]] Result<QString> printRoles(const QString& classLabel, const QString& todayLabel,
                                         const QList<Assignment>& assignments, const QString& title,
                                         const Clock& clock);

// The file titles of the seat and group prints: the one sheet's label, or how many sheets.
[[nodiscard]] QString seatSheetsFileTitle(const QString& classLabel, const QList<SeatSheet>& sheets);
[[nodiscard]] QString groupSheetsFileTitle(const QString& classLabel, const QList<GroupSheet>& sheets);

} // namespace veltro
