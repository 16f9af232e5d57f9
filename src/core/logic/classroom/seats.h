#pragma once

#include "core/logic/classroom/random_source.h"
#include "core/logic/classroom/roster.h"
#include "core/model/classroom.h"
#include "core/model/ordered_map.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

// Seat planning: the seat grid (seat = row × cols + column, row 0 at the front, column 0 at the
// left), desks of two, filling orders, one draw with or without desk partners, and the apart
// rules that keep two students away from each other.

namespace veltro {

// Seat number → student, in the order the seats were filled, which is also how ties are broken
// whenever code walks through a plan.
using SeatPlan = OrderedMap<qint64, Student>;
using SeatSet = QSet<qint64>;
// Answers true once the caller's time for a search is up; the search then hands back the best chart
// it holds. The seat maker runs the search on the UI thread and gives it a fraction of a second.
using SeatSearchDeadline = std::function<bool()>;

enum class SeatPairing { mixed, same };    // a boy and a girl at each desk, or two of one gender
enum class SeatFill { random, alternate }; // anyone anywhere, or boys and girls on a checkerboard
enum class SeatFrom { front, back };
enum class SeatPath { straight, zigzag };

[[nodiscard]] QString seatPairingLabel(SeatPairing pairing); // "남녀 짝", "같은 성별"
[[nodiscard]] QString seatFillLabel(SeatFill fill);          // "아무나", "남녀 번갈아"
[[nodiscard]] QString seatFromLabel(SeatFrom from);          // "앞에서부터", "뒤에서부터"
[[nodiscard]] QString seatPathLabel(SeatPath path);          // "일자", "지그재그"

struct SeatPlanOrder {
    SeatFrom from = SeatFrom::front;
    SeatPath path = SeatPath::straight;
};

struct SeatPairCount {
    qint64 mixed = 0; // boy-girl desks
    qint64 same = 0;  // same-gender desks
    friend bool operator==(const SeatPairCount&, const SeatPairCount&) = default;
};

struct SeatGap {
    qint64 columns = 0;
    qint64 rows = 0;
    friend bool operator==(const SeatGap&, const SeatGap&) = default;
};

// True when desks of two exist: an even column count of at least 2.
[[nodiscard]] bool hasPartners(qint64 cols);
// Desks row by row, left to right: columns (0, 1), (2, 3) …; blocked seats are taken out.
[[nodiscard]] QList<QList<qint64>> seatPairs(qint64 rows, qint64 cols, const SeatSet& blocked);
// The fewest rows whose free seats hold n students.
[[nodiscard]] qint64 rowsNeeded(qint64 n, qint64 cols, const SeatSet& blocked);
// Every free seat in filling order.
[[nodiscard]] QList<qint64> seatSequence(qint64 rows, qint64 cols, SeatPlanOrder order, const SeatSet& blocked);
// The occupied seats of the sequence, in sequence order.
[[nodiscard]] QList<qint64> revealOrder(const SeatPlan& plan, const QList<qint64>& sequence);

// One draw with desk partners. Fixed students (seat → student, matched by line) stay where they
// are; random draws the shuffles and the checkerboard's colour.
[[nodiscard]] SeatPlan planSeats(const QList<Student>& students, qint64 rows, qint64 cols, SeatPairing pairing,
                                 const SeatSet& blocked, const SeatPlan& fixed, const QList<qint64>& order,
                                 RandomSource& random);
// One draw without desk partners.
[[nodiscard]] SeatPlan fillSeats(const QList<Student>& students, qint64 rows, qint64 cols, SeatFill fill,
                                 const SeatSet& blocked, const SeatPlan& fixed, const QList<qint64>& order,
                                 RandomSource& random);

// The occupants of p and q exchanged; an occupant next to an empty seat moves into it.
[[nodiscard]] SeatPlan swapSeats(const SeatPlan& plan, qint64 p, qint64 q);
[[nodiscard]] SeatPairCount countPairs(const SeatPlan& plan, qint64 rows, qint64 cols, const SeatSet& blocked);
[[nodiscard]] SeatGap seatGap(qint64 a, qint64 b, qint64 cols);
[[nodiscard]] qint64 apartPenalty(qint64 a, qint64 b, qint64 rows, qint64 cols, ApartHow how);
[[nodiscard]] bool isApart(qint64 a, qint64 b, qint64 rows, qint64 cols, ApartHow how);
[[nodiscard]] std::optional<qint64> seatOfName(const SeatPlan& plan, const QString& name);
// The rules whose two students are both seated and not apart enough, in rule order.
[[nodiscard]] QList<ApartRule> apartViolations(const SeatPlan& plan, qint64 rows, qint64 cols,
                                               const QList<ApartRule>& rules);
[[nodiscard]] qint64 apartCost(const SeatPlan& plan, qint64 rows, qint64 cols, const QList<ApartRule>& rules);
// The plan improved by exchanges of same-gender students until no exchange lowers the apart cost;
// locked seats never move. Once `pastDeadline` answers true the plan as improved so far comes back.
[[nodiscard]] SeatPlan separateApart(const SeatPlan& plan, qint64 rows, qint64 cols, const QList<ApartRule>& rules,
                                     const SeatSet& locked, const SeatSearchDeadline& pastDeadline = {});

} // namespace veltro
