#pragma once

#include "core/logic/classroom/seats.h"
#include "core/model/behaviour_records.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

// The memory of confirmed seat charts, and new draws that avoid putting a student on a recent
// place again or two past desk partners together again.

namespace veltro {

// Column and row rather than seat number: after the teacher changes the number of columns, a desk in
// the same spot of the room is still recognised as the same desk.
struct SeatPosition {
    qint64 col = 0;
    qint64 row = 0;
    friend bool operator==(const SeatPosition&, const SeatPosition&) = default;
};

// The row and column of a seat number in a room of `cols` columns (a room of no columns is read
// with one), as seat = row × cols + column.
[[nodiscard]] SeatPosition seatPositionOf(qint64 seat, qint64 cols);

using PlacesByName = QHash<QString, SeatPosition>;
using PairKeys = QSet<QString>;
using NamePair = std::pair<QString, QString>;

// Key of two desk partners: the lower name (UTF-16 order), U+0000, the other name.
[[nodiscard]] QString seatPairKey(const QString& a, const QString& b);

struct SeatHistory {
    QList<PlacesByName> recentPlaces; // up to three charts, newest first
    QList<PairKeys> pairSets;         // desk pairs of every seat log that had any, newest first

    [[nodiscard]] static SeatHistory of(const QList<PairingLog>& logs);
    [[nodiscard]] PlacesByName lastPlaces() const;
    [[nodiscard]] bool isEmpty() const;
    // Every pair from the n newest charts merged (from all charts when n is not given).
    [[nodiscard]] PairKeys bannedPairs(std::optional<qsizetype> n = std::nullopt) const;
};

[[nodiscard]] PairKeys pairsOfLog(const PairingLog& log);

// Desk partners of the plan whose pair is banned: desks in seat order, names left then right.
// A desk whose two seats are both locked was kept by the teacher and is not reported.
[[nodiscard]] QList<NamePair> repeatedPairs(const SeatPlan& plan, qint64 rows, qint64 cols, const SeatSet& blocked,
                                            const PairKeys& banned, const SeatSet& locked);
// Who, apart from students on locked seats, is back at a desk they already used in the last `depth`
// charts.
[[nodiscard]] QStringList sameSeatAsRecent(const SeatPlan& plan, qint64 cols, const SeatHistory& history,
                                           const SeatSet& locked, qsizetype depth);
[[nodiscard]] QStringList sameSeatAsLast(const SeatPlan& plan, qint64 cols, const SeatHistory& history,
                                         const SeatSet& locked);

struct SeatDraw {
    qint64 cost = 0;
    SeatPlan plan;
    qint64 horizon = 0; // how many of the newest charts had their desk pairs avoided
};

using SeatDrawFunction = std::function<SeatPlan()>;

// Repeated draws, each repaired by exchanges, that avoid recent places, past desk pairs and apart
// rule breaches. The search first finds a chart that avoids the newest chart's desk pairs, then
// climbs to older charts while it keeps finding charts as good; the result's horizon is the number
// of newest charts whose desk pairs the returned chart truly avoids, and its cost the chart's score
// at the horizon where it was found.
[[nodiscard]] SeatDraw drawAvoidingHistory(const SeatSet& blocked, qint64 cols, const SeatDrawFunction& draw,
                                           const SeatSet& locked, const SeatHistory& history, bool gendersMatter,
                                           qint64 rows, const QList<ApartRule>& rules,
                                           const SeatSearchDeadline& pastDeadline = {});

} // namespace veltro
