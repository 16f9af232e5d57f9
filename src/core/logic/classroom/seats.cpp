/*
 * Seat draws and seat arithmetic for a grid whose seat number is row × cols + column. Both draws
 * first set fixed students aside on their seats, then deal the free students: planSeats desk by
 * desk with gender rules, fillSeats seat by seat along a filling order, either shuffled as one
 * list or by gender on a checkerboard. The random source gives both the shuffles and one parity
 * bit that picks the checkerboard's colour. separateApart then takes a drawn plan and keeps
 * applying the single same-gender exchange that most lowers the summed apart penalty. The
 * remaining functions supply the desks, sequences, swaps, counts and distances these use.
 */
#include "core/logic/classroom/seats.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Gender marks are matched as exact strings; any other value, the empty string included, puts a
// student in the unmarked list.
const QString kBoy = u"m"_s;
const QString kGirl = u"f"_s;

// A grid of no columns is read as one column, so no seat arithmetic divides by zero.
qint64 safeCols(qint64 cols) {
    return std::max<qint64>(cols, 1);
}

bool isEven(qint64 n) {
    return n % 2 == 0;
}

// Students split by gender mark, roster order kept.
struct GenderLists {
    QList<Student> boys;
    QList<Student> girls;
    QList<Student> unmarked;

    explicit GenderLists(const QList<Student>& students) {
        for (const auto& s : students) {
            if (s.gender == kBoy)
                boys.append(s);
            else if (s.gender == kGirl)
                girls.append(s);
            else
                unmarked.append(s);
        }
    }

    void shuffle(RandomSource& random) {
        boys = shuffled(boys, random);
        girls = shuffled(girls, random);
        unmarked = shuffled(unmarked, random);
    }

    // The first student of the longest list (ties: boys, girls, unmarked); none when all are empty.
    std::optional<Student> takeAny() {
        // The comparison is strict, so on a tie the earlier list wins: 3 boys, 3 girls and 1
        // unmarked yield a boy. Taking from the longest list keeps the lists' sizes close for
        // later desks.
        QList<Student>* longest = nullptr;
        for (QList<Student>* list : {&boys, &girls, &unmarked}) {
            if (!list->isEmpty() && (!longest || list->size() > longest->size()))
                longest = list;
        }
        if (!longest)
            return std::nullopt;
        return longest->takeFirst();
    }
};

// Fixed students on seats of the grid go in first; the rest are free.
struct FixedAside {
    SeatPlan plan;
    QList<Student> free;
};

// Fixed entries off the grid or on a blocked seat are dropped, and their students stay among the
// free ones and are drawn like anyone else. Students are matched by line, not by name.
FixedAside setFixedAside(const QList<Student>& students, qint64 rows, qint64 cols, const SeatSet& blocked,
                         const SeatPlan& fixed) {
    FixedAside out;
    QSet<QString> placedLines;
    for (const auto& [seat, student] : fixed) {
        if (seat < 0 || seat >= rows * cols || blocked.contains(seat))
            continue;
        out.plan.insert(seat, student);
        placedLines.insert(student.line);
    }
    for (const auto& s : students) {
        if (!placedLines.contains(s.line))
            out.free.append(s);
    }
    return out;
}

// Checkerboard colour of a seat; with 3 columns, seat 7 is row 2, column 1, sum 3, so odd. Needs
// cols above zero, which callers give through safeCols.
bool onEvenSquare(qint64 seat, qint64 cols) {
    return isEven(seat / cols + seat % cols);
}

// When no student is left the seat simply stays empty.
void seatTaken(SeatPlan& plan, qint64 seat, const std::optional<Student>& student) {
    if (student)
        plan.insert(seat, *student);
}

} // namespace

QString seatPairingLabel(SeatPairing pairing) {
    return pairing == SeatPairing::mixed ? u"남녀 짝"_s : u"같은 성별"_s;
}

QString seatFillLabel(SeatFill fill) {
    return fill == SeatFill::random ? u"아무나"_s : u"남녀 번갈아"_s;
}

QString seatFromLabel(SeatFrom from) {
    return from == SeatFrom::front ? u"앞에서부터"_s : u"뒤에서부터"_s;
}

QString seatPathLabel(SeatPath path) {
    return path == SeatPath::straight ? u"일자"_s : u"지그재그"_s;
}

bool hasPartners(qint64 cols) {
    return cols >= 2 && isEven(cols);
}

// With an odd column count the last desk of a row has one seat, e.g. 3 columns give (0, 1) and
// (2); a desk with one blocked seat also shrinks to one seat, and a fully blocked desk is left
// out.
QList<QList<qint64>> seatPairs(qint64 rows, qint64 cols, const SeatSet& blocked) {
    QList<QList<qint64>> desks;
    for (qint64 r = 0; r < rows; ++r) {
        for (qint64 c = 0; c < cols; c += 2) {
            QList<qint64> desk;
            for (qint64 col = c; col < std::min(c + 2, cols); ++col) {
                const qint64 seat = r * cols + col;
                if (!blocked.contains(seat))
                    desk.append(seat);
            }
            if (!desk.isEmpty())
                desks.append(desk);
        }
    }
    return desks;
}

// Counts free seats row by row until they reach n: n = 5, cols = 2, blocked {1} gives 1, 3, 5 free
// after rows 1 to 3, so 3. If n + 1 rows never hold them, n comes back; n below 1 gives 1.
qint64 rowsNeeded(qint64 n, qint64 cols, const SeatSet& blocked) {
    if (n < 1)
        return 1;
    const qint64 perRow = safeCols(cols);
    qint64 free = 0;
    for (qint64 r = 1; r <= n + 1; ++r) {
        for (qint64 seat = (r - 1) * perRow; seat < r * perRow; ++seat) {
            if (!blocked.contains(seat))
                ++free;
        }
        if (free >= n)
            return r;
    }
    return n;
}

// Zigzag reverses every second row counted from the starting row: 2 rows, 3 columns, from the back
// gives 3, 4, 5, 2, 1, 0.
QList<qint64> seatSequence(qint64 rows, qint64 cols, SeatPlanOrder order, const SeatSet& blocked) {
    QList<qint64> rowList;
    for (qint64 r = 0; r < rows; ++r)
        rowList.append(r);
    if (order.from == SeatFrom::back)
        std::reverse(rowList.begin(), rowList.end());
    QList<qint64> out;
    for (qsizetype i = 0; i < rowList.size(); ++i) {
        const bool leftToRight = order.path == SeatPath::straight || isEven(i);
        for (qint64 k = 0; k < cols; ++k) {
            const qint64 seat = rowList.at(i) * cols + (leftToRight ? k : cols - 1 - k);
            if (!blocked.contains(seat))
                out.append(seat);
        }
    }
    return out;
}

QList<qint64> revealOrder(const SeatPlan& plan, const QList<qint64>& sequence) {
    QList<qint64> out;
    for (qint64 seat : sequence) {
        if (plan.contains(seat))
            out.append(seat);
    }
    return out;
}

SeatPlan planSeats(const QList<Student>& students, qint64 rows, qint64 cols, SeatPairing pairing,
                   const SeatSet& blocked, const SeatPlan& fixed, const QList<qint64>& order, RandomSource& random) {
    // An empty roster gives an empty plan, even when fixed seats were given.
    if (students.isEmpty())
        return {};
    auto [plan, free] = setFixedAside(students, rows, cols, blocked, fixed);
    // The plan grows as desks fill, so this snapshot lets fixedCount see only the fixed students.
    const SeatPlan fixedPlan = plan;
    GenderLists lists(free);
    lists.shuffle(random);
    const bool parity = randomBool(random);

    QHash<qint64, qsizetype> rankOf;
    for (qsizetype i = 0; i < order.size(); ++i)
        rankOf.insert(order.at(i), i);
    // A seat's rank is its place in the order; a seat missing from the order falls back to its own
    // number, which can tie with ranked seats.
    const auto rank = [&](qint64 seat) { return rankOf.value(seat, seat); };
    const auto deskRank = [&](const QList<qint64>& desk) {
        qint64 lowest = rank(desk.first());
        for (qint64 seat : desk)
            lowest = std::min(lowest, rank(seat));
        return lowest;
    };
    QList<QList<qint64>> desks = seatPairs(rows, cols, blocked);
    // Stable, so desks of equal rank keep row order.
    std::stable_sort(desks.begin(), desks.end(),
                     [&](const auto& a, const auto& b) { return deskRank(a) < deskRank(b); });

    const auto fixedCount = [&](const QList<qint64>& desk) {
        return std::count_if(desk.cbegin(), desk.cend(), [&](qint64 seat) { return fixedPlan.contains(seat); });
    };
    QList<QList<qint64>> chosen;
    qsizetype chosenSeats = 0;
    for (const auto& desk : desks) {
        // Desks are taken in rank order until their seats can hold the whole roster, fixed
        // students included: 5 students at desks of two take three desks. A desk holding a fixed
        // student is always taken, even past that point.
        if (chosenSeats < students.size() || fixedCount(desk) > 0) {
            chosen.append(desk);
            chosenSeats += desk.size();
        }
    }
    // Desks where a fixed student waits for a partner are filled first.
    const auto halfFixed = [&](const QList<qint64>& desk) { return desk.size() == 2 && fixedCount(desk) == 1; };
    // Stable, so both groups keep their rank order.
    std::stable_partition(chosen.begin(), chosen.end(), halfFixed);

    for (const auto& desk : chosen) {
        if (desk.size() == 1) {
            if (!plan.contains(desk.first()))
                seatTaken(plan, desk.first(), lists.takeAny());
            continue;
        }
        const qint64 left = desk.at(0);
        const qint64 right = desk.at(1);
        if (plan.contains(left) && plan.contains(right))
            continue;
        // A lone partner gets the other gender for mixed pairing or the same for same pairing; an
        // unmarked partner, or an empty list, falls back to takeAny.
        if (plan.contains(left) || plan.contains(right)) {
            const Student& partner = plan.contains(left) ? *plan.find(left) : *plan.find(right);
            const qint64 empty = plan.contains(left) ? right : left;
            QList<Student>* list = nullptr;
            if (partner.gender == kBoy)
                list = pairing == SeatPairing::mixed ? &lists.girls : &lists.boys;
            else if (partner.gender == kGirl)
                list = pairing == SeatPairing::mixed ? &lists.boys : &lists.girls;
            if (list && !list->isEmpty())
                plan.insert(empty, list->takeFirst());
            else
                seatTaken(plan, empty, lists.takeAny());
            continue;
        }
        const qint64 row = left / cols;
        const qint64 col = left % cols;
        if (pairing == SeatPairing::mixed && !lists.boys.isEmpty() && !lists.girls.isEmpty()) {
            // The boy's side flips with the checkerboard colour of the left seat, so neighbouring
            // desks alternate. With parity false, a left seat at row 0, column 2 has an even sum,
            // so the boy sits left.
            const bool boyLeft = parity != isEven(row + col);
            plan.insert(left, (boyLeft ? lists.boys : lists.girls).takeFirst());
            plan.insert(right, (boyLeft ? lists.girls : lists.boys).takeFirst());
            continue;
        }
        if (pairing == SeatPairing::same) {
            // col / 2 counts desks, so whole desks alternate between boy desks and girl desks;
            // when the chosen gender has fewer than two left the other is used if it has two.
            const bool boys = parity != isEven(row + col / 2);
            QList<Student>* list = boys ? &lists.boys : &lists.girls;
            QList<Student>* other = boys ? &lists.girls : &lists.boys;
            if (list->size() < 2 && other->size() >= 2)
                list = other;
            if (list->size() >= 2) {
                plan.insert(left, list->takeFirst());
                plan.insert(right, list->takeFirst());
                continue;
            }
        }
        // Reached for unmarked students, odd leftovers, and mixed pairing once one gender has run
        // out.
        seatTaken(plan, left, lists.takeAny());
        seatTaken(plan, right, lists.takeAny());
    }
    return plan;
}

SeatPlan fillSeats(const QList<Student>& students, qint64 rows, qint64 cols, SeatFill fill, const SeatSet& blocked,
                   const SeatPlan& fixed, const QList<qint64>& order, RandomSource& random) {
    if (students.isEmpty())
        return {};
    auto [plan, free] = setFixedAside(students, rows, cols, blocked, fixed);
    QList<qint64> open;
    // Open seats keep the order given, without blocked or fixed seats.
    for (qint64 seat : order) {
        if (!blocked.contains(seat) && !plan.contains(seat))
            open.append(seat);
    }
    if (fill == SeatFill::random) {
        // Students beyond the number of open seats stay unseated.
        const QList<Student> drawn = shuffled(free, random);
        for (qsizetype i = 0; i < std::min(drawn.size(), open.size()); ++i)
            plan.insert(open.at(i), drawn.at(i));
        return plan;
    }
    GenderLists lists(free);
    lists.shuffle(random);
    const bool parity = randomBool(random);
    for (qint64 seat : open) {
        // The colour picks a gender; when it runs out the other gender fills in, and unmarked
        // students come only after both are gone.
        const bool boys = parity != onEvenSquare(seat, safeCols(cols));
        QList<Student>* list = boys ? &lists.boys : &lists.girls;
        if (list->isEmpty())
            list = boys ? &lists.girls : &lists.boys;
        if (list->isEmpty())
            list = &lists.unmarked;
        if (list->isEmpty())
            break;
        plan.insert(seat, list->takeFirst());
    }
    return plan;
}

// A new plan comes back and the given one is left as it was; a swap of two empty seats or of a
// seat with itself returns the plan unchanged.
SeatPlan swapSeats(const SeatPlan& plan, qint64 p, qint64 q) {
    const Student* atP = plan.find(p);
    const Student* atQ = plan.find(q);
    if (p == q || (!atP && !atQ))
        return plan;
    SeatPlan out = plan;
    if (atP && atQ) {
        out.insert(p, *atQ);
        out.insert(q, *atP);
    } else if (atP) {
        out.remove(p);
        out.insert(q, *atP);
    } else {
        out.remove(q);
        out.insert(p, *atQ);
    }
    return out;
}

// Only full two-seat desks whose students both have a non-empty mark count, compared as strings.
SeatPairCount countPairs(const SeatPlan& plan, qint64 rows, qint64 cols, const SeatSet& blocked) {
    SeatPairCount out;
    for (const auto& desk : seatPairs(rows, cols, blocked)) {
        if (desk.size() != 2)
            continue;
        const Student* a = plan.find(desk.at(0));
        const Student* b = plan.find(desk.at(1));
        if (!a || !b || a->gender.isEmpty() || b->gender.isEmpty())
            continue;
        (a->gender == b->gender ? out.same : out.mixed) += 1;
    }
    return out;
}

// Seats 1 and 8 with 4 columns are 1 column and 2 rows apart.
SeatGap seatGap(qint64 a, qint64 b, qint64 cols) {
    const qint64 c = safeCols(cols);
    return SeatGap{std::abs(a % c - b % c), std::abs(a / c - b / c)};
}

// For near, any seat within one row and one column, diagonals included, costs 1. Otherwise each
// axis needs a gap of at least 2 or half the room, and the shortfalls add: 6 rows and 8 columns
// need 3 and 4, so a gap of 1 row and 2 columns costs 2 + 2 = 4.
qint64 apartPenalty(qint64 a, qint64 b, qint64 rows, qint64 cols, ApartHow how) {
    const SeatGap gap = seatGap(a, b, cols);
    if (how == ApartHow::near)
        return std::max(gap.rows, gap.columns) < 2 ? 1 : 0;
    constexpr qint64 kLeastGap = 2;
    return std::max<qint64>(0, std::max(kLeastGap, rows / 2) - gap.rows) +
           std::max<qint64>(0, std::max(kLeastGap, cols / 2) - gap.columns);
}

bool isApart(qint64 a, qint64 b, qint64 rows, qint64 cols, ApartHow how) {
    return apartPenalty(a, b, rows, cols, how) == 0;
}

// Plan order decides which seat a repeated name gives.
std::optional<qint64> seatOfName(const SeatPlan& plan, const QString& name) {
    for (const auto& [seat, student] : plan) {
        if (student.name == name)
            return seat;
    }
    return std::nullopt;
}

// A rule whose students are not both seated is skipped.
QList<ApartRule> apartViolations(const SeatPlan& plan, qint64 rows, qint64 cols, const QList<ApartRule>& rules) {
    QList<ApartRule> out;
    for (const auto& rule : rules) {
        const auto a = seatOfName(plan, rule.a);
        const auto b = seatOfName(plan, rule.b);
        if (a && b && !isApart(*a, *b, rows, cols, rule.how))
            out.append(rule);
    }
    return out;
}

qint64 apartCost(const SeatPlan& plan, qint64 rows, qint64 cols, const QList<ApartRule>& rules) {
    qint64 cost = 0;
    for (const auto& rule : rules) {
        const auto a = seatOfName(plan, rule.a);
        const auto b = seatOfName(plan, rule.b);
        if (a && b)
            cost += apartPenalty(*a, *b, rows, cols, rule.how);
    }
    return cost;
}

SeatPlan separateApart(const SeatPlan& plan, qint64 rows, qint64 cols, const QList<ApartRule>& rules,
                       const SeatSet& locked, const SeatSearchDeadline& pastDeadline) {
    if (rules.isEmpty())
        return plan;
    constexpr qsizetype kPassesPerRule = 24;
    // One trial exchange weighs every rule, so with many rules even one pass takes long: the time is
    // asked about before each trial.
    const auto timeIsUp = [&] { return pastDeadline && pastDeadline(); };
    SeatPlan current = plan;
    for (qsizetype pass = 0;; ++pass) {
        const qint64 cost = apartCost(current, rows, cols, rules);
        // Stops at zero cost or after 24 passes per rule, each pass applying one exchange.
        if (pass >= kPassesPerRule * rules.size() || cost <= 0)
            break;
        // The unlocked seats of students in broken rules, each once; only these are tried for
        // moving.
        QList<qint64> candidates;
        for (const auto& rule : apartViolations(current, rows, cols, rules)) {
            for (const QString& name : {rule.a, rule.b}) {
                const auto seat = seatOfName(current, name);
                if (seat && !locked.contains(*seat) && !candidates.contains(*seat))
                    candidates.append(*seat);
            }
        }
        qint64 best = cost;
        std::optional<std::pair<qint64, qint64>> swap;
        for (qint64 candidate : candidates) {
            // Partners share the candidate's gender so the gender layout of the draw survives; the
            // loop covers occupied seats only, so no one moves to an empty seat.
            const QString gender = current.find(candidate)->gender;
            for (const auto& [seat, student] : current) {
                if (seat == candidate || locked.contains(seat) || student.gender != gender)
                    continue;
                if (timeIsUp())
                    return current;
                const qint64 swapped = apartCost(swapSeats(current, candidate, seat), rows, cols, rules);
                // Only a strictly lower cost counts, so among equal exchanges the first in plan
                // order is kept.
                if (swapped < best) {
                    best = swapped;
                    swap = {candidate, seat};
                }
            }
        }
        // No exchange helps: the plan is a local minimum and further passes would find nothing
        // new.
        if (!swap)
            break;
        current = swapSeats(current, swap->first, swap->second);
    }
    return current;
}

} // namespace veltro
