/*
 * Tests how SeatHistory is built from pairing logs and how past charts are used to judge and
 * search new seat plans. The local helpers turn a SeatPlan back into a seat-kind PairingLog, so a
 * drawn plan can be fed in as history. Each test then checks one part of the history: which desk
 * pairs and places it keeps, what repeatedPairs and sameSeatAsLast report against it, and how
 * drawAvoidingHistory picks a horizon, a cost and a stopping point. scoreOf rebuilds from public
 * functions the cost that the search reports.
 */
#include "core/logic/classroom/seat_history.h"
#include "seat_fixtures.h"

#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

using test::makeClass;

// Builds a seat-kind log whose first and third fields are both the given day string, with optional
// groups and a snapshot holding only the column count, row count and places.
PairingLog seatLog(const QString& ymd, qint64 cols, qint64 rows, const QList<SeatPlace>& places,
                   const QList<QStringList>& groups = {}) {
    return PairingLog{ymd, PairingKind::seat, ymd, 0, groups, SeatSnapshot{cols, rows, {}, places}};
}

// Lists each student's name with their seat, so a plan already drawn can be replayed as a past
// chart of the given size.
PairingLog logOfPlan(const QString& ymd, const SeatPlan& plan, qint64 cols, qint64 rows) {
    QList<SeatPlace> places;
    for (const auto& [seat, student] : plan)
        places.append(SeatPlace{student.name, seat});
    return seatLog(ymd, cols, rows, places);
}

// Adds three counts: the apart-rule cost, the students still on their seat from the newest chart,
// and the desk pairs repeated within the horizon. The search test requires drawAvoidingHistory to
// report exactly this sum. repeatedPairs gets no blocked seats here.
qint64 scoreOf(const SeatPlan& plan, const SeatHistory& history, qint64 horizon, qint64 rows, qint64 cols,
               const QList<ApartRule>& rules, const SeatSet& locked) {
    return apartCost(plan, rows, cols, rules) + sameSeatAsRecent(plan, cols, history, locked, 1).size() +
           repeatedPairs(plan, rows, cols, {}, history.bannedPairs(horizon), locked).size();
}

} // namespace

class TestSeatHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void history() {
        // Four columns and one row give the desks (0,1) and (2,3), so 가 and 나 share a desk and 다
        // sits alone.
        const PairingLog older = seatLog(u"20250301"_s, 4, 1, {{u"가"_s, 0}, {u"나"_s, 1}, {u"다"_s, 2}});
        // Three columns give no desk pairs, so this log adds nothing to pairSets.
        const PairingLog odd = seatLog(u"20250302"_s, 3, 1, {{u"가"_s, 0}, {u"나"_s, 1}});
        // A seat log without a snapshot still supplies pairs from its groups; the one-name group 가
        // forms no pair.
        PairingLog newest = seatLog(u"20250303"_s, 0, 0, {}, {{u"다"_s, u"라"_s}, {u"가"_s}});
        newest.seats.reset();
        // A group-kind log with a later day is passed in as well; the checks below show it neither
        // adds a pair set nor becomes the newest chart.
        const PairingLog group{u"g"_s, PairingKind::group, u"20250310"_s, 0, {{u"가"_s, u"나"_s}}, {}};
        SeatHistory h = SeatHistory::of({older, group, newest, odd});
        // Places come from the newest seat chart only; older snapshots do not stand in when that
        // chart has none.
        QVERIFY(h.recentPlaces.isEmpty()); // the newest chart has no snapshot
        QVERIFY(h.lastPlaces().isEmpty());
        QCOMPARE(h.pairSets.size(), 2); // the odd room has no desk pairs
        // pairSets run newest first, whatever order the logs were passed in: the newest chart's
        // group comes before the oldest chart's desk.
        QCOMPARE(h.pairSets.at(0), PairKeys{seatPairKey(u"라"_s, u"다"_s)});
        QCOMPARE(h.pairSets.at(1), PairKeys{seatPairKey(u"가"_s, u"나"_s)});
        QCOMPARE(seatPairKey(u"나"_s, u"가"_s), seatPairKey(u"가"_s, u"나"_s));
        QVERIFY(!h.isEmpty());
        // A horizon of 1 bans only the newest chart's pairs; with no argument, pairs from every
        // kept chart are banned.
        QCOMPARE(h.bannedPairs(1).size(), 1);
        QCOMPARE(h.bannedPairs().size(), 2);

        h = SeatHistory::of({odd, older});
        QCOMPARE(h.recentPlaces.size(), 2);
        // Seat 1 in a three-column room gives position {1, 0}.
        QCOMPARE(h.lastPlaces().value(u"나"_s), (SeatPosition{1, 0}));
        QVERIFY(SeatHistory::of({}).isEmpty());
    }

    void reportsAgainstHistory() {
        const QList<Student> s = makeClass(2, 2);
        // makeClass lists boys before girls, so s.at(0), s.at(2), s.at(1), s.at(3) are b1, g1, b2,
        // g2, and the desks hold (b1,g1) and (b2,g2).
        const SeatPlan plan{{0, s.at(0)}, {1, s.at(2)}, {2, s.at(1)}, {3, s.at(3)}};
        // The history is this same plan, so every desk pair and every place repeats.
        const SeatHistory history = SeatHistory::of({logOfPlan(u"20250301"_s, plan, 4, 1)});
        const PairKeys banned = history.bannedPairs();
        QCOMPARE(repeatedPairs(plan, 1, 4, {}, banned, {}), (QList<NamePair>{{u"b1"_s, u"g1"_s}, {u"b2"_s, u"g2"_s}}));
        // A desk kept whole by the teacher is not reported; one locked seat still counts.
        QCOMPARE(repeatedPairs(plan, 1, 4, {}, banned, {0, 1}), (QList<NamePair>{{u"b2"_s, u"g2"_s}}));
        // Locking only seat 0 leaves its desk partly free, so both pairs are still reported.
        QCOMPARE(repeatedPairs(plan, 1, 4, {}, banned, {0}).size(), 2);
        // Names come in seat order. Locking seats 0 and 3 drops b1 and g2 from the list.
        QCOMPARE(sameSeatAsLast(plan, 4, history, {}), (QStringList{u"b1"_s, u"g1"_s, u"b2"_s, u"g2"_s}));
        QCOMPARE(sameSeatAsLast(plan, 4, history, {0, 3}), (QStringList{u"g1"_s, u"b2"_s}));
    }

    void noHistoryTakesTheFirstDraw() {
        int draws = 0;
        const SeatPlan first{{0, makeClass(1, 0).first()}};
        // With an empty history nothing can be avoided, so the first draw is taken as is, at
        // horizon 0 and cost 0.
        const SeatDraw result = drawAvoidingHistory({}, 2,
                                                    [&] {
                                                        ++draws;
                                                        return first;
                                                    },
                                                    {}, {}, true, 1, {});
        QCOMPARE(draws, 1);
        QCOMPARE(result.cost, 0);
        QCOMPARE(result.horizon, 0);
        QCOMPARE(result.plan, first);
    }

    // Sitting next to last-but-one chart's neighbour only counts once horizon 2 is reached.
    void horizonGivesUpOldCharts() {
        const QList<Student> s = makeClass(2, 2);
        // together seats (b1,g1) and (b2,g2); other, the newer chart, seats (b1,g2) and (b2,g1).
        const SeatPlan together{{0, s.at(0)}, {1, s.at(2)}, {2, s.at(1)}, {3, s.at(3)}};
        const SeatPlan other{{0, s.at(0)}, {1, s.at(3)}, {2, s.at(1)}, {3, s.at(2)}};
        const SeatHistory history =
            SeatHistory::of({logOfPlan(u"20250301"_s, together, 4, 1), logOfPlan(u"20250302"_s, other, 4, 1)});
        // The desks here are (g1,b1) and (g2,b2), both from the older chart. So they count only
        // when the banned set reaches back two charts.
        const SeatPlan again{{0, s.at(2)}, {1, s.at(0)}, {2, s.at(3)}, {3, s.at(1)}};
        QCOMPARE(repeatedPairs(again, 1, 4, {}, history.bannedPairs(2), {}).size(), 2);
        QCOMPARE(repeatedPairs(again, 1, 4, {}, history.bannedPairs(1), {}).size(), 0);
    }

    void search_data() {
        // Each row sets how many past charts make up the history and whether two apart rules are
        // added.
        QTest::addColumn<int>("charts");
        QTest::addColumn<bool>("withRules");
        QTest::newRow("four charts") << 4 << false;
        QTest::newRow("four charts, apart rules") << 4 << true;
        QTest::newRow("twelve charts") << 12 << false;
        QTest::newRow("twelve charts, apart rules") << 12 << true;
    }
    // Over many seeded searches with a history: blocked seats stay empty, locked seats keep their
    // student, apart rules are met, the chart repeats no desk pair of the charts its horizon claims
    // to avoid, and the cost is the chart's score at that horizon.
    void search() {
        QFETCH(int, charts);
        QFETCH(bool, withRules);
        const QList<ApartRule> rules =
            withRules ? QList<ApartRule>{{u"b1"_s, u"b2"_s, ApartHow::far}, {u"g1"_s, u"b3"_s, ApartHow::near}}
                      : QList<ApartRule>{};
        // 28 students in six columns with seats 0 and 5 blocked take 30 seats, so rowsNeeded gives
        // five rows.
        const QList<Student> students = makeClass(14, 14);
        const qint64 cols = 6;
        const SeatSet blocked{0, 5};
        const qint64 rows = rowsNeeded(students.size(), cols, blocked);
        const QList<qint64> order = seatSequence(rows, cols, {}, blocked);
        RandomSource random(11);
        QList<PairingLog> logs;
        // Past charts use their own seeded source and increasing day keys, so each later chart is
        // the newer one.
        for (int i = 0; i < charts; ++i) {
            const SeatPlan past = planSeats(students, rows, cols, SeatPairing::mixed, blocked, {}, order, random);
            logs.append(logOfPlan(QString::number(20250301 + i), past, cols, rows));
        }
        const SeatHistory history = SeatHistory::of(logs);
        // Starts at the largest possible horizon and keeps the smallest horizon reached over the
        // eight seeds.
        qint64 lowestHorizon = charts;
        for (int seed = 0; seed < 8; ++seed) {
            RandomSource draws(seed);
            // Student 4 is placed on seat 7 and that seat is locked, so neither the draw nor the
            // exchanges may move them.
            const SeatPlan fixed{{7, students.at(4)}};
            const SeatSet locked{7};
            const auto draw = [&] {
                const SeatPlan plan = planSeats(students, rows, cols, SeatPairing::mixed, blocked, fixed, order, draws);
                return separateApart(plan, rows, cols, rules, locked);
            };
            // The same blocked, locked and rule sets go to both the draw and the search, so the
            // checks below test plans under matching constraints.
            const SeatDraw result = drawAvoidingHistory(blocked, cols, draw, locked, history, true, rows, rules);
            for (const auto& [seat, student] : result.plan)
                QVERIFY(!blocked.contains(seat));
            QCOMPARE(result.plan.value(7), students.at(4));
            QCOMPARE(result.plan.size(), students.size());
            QVERIFY(apartViolations(result.plan, rows, cols, rules).isEmpty());
            QVERIFY(
                repeatedPairs(result.plan, rows, cols, blocked, history.bannedPairs(result.horizon), locked).isEmpty());
            QVERIFY(result.horizon <= charts);
            QCOMPARE(result.cost, scoreOf(result.plan, history, result.horizon, rows, cols, rules, locked));
            QCOMPARE(countPairs(result.plan, rows, cols, blocked).same, 0); // exchanges keep genders apart
            lowestHorizon = std::min(lowestHorizon, result.horizon);
        }
        // Twenty-eight students can always avoid the partners of the last few charts.
        QVERIFY2(lowestHorizon >= std::min(charts, 4), qPrintable(QString::number(lowestHorizon)));
    }

    // The caller's deadline ends the search with the best chart it holds.
    void deadlineEndsTheSearch() {
        // Two desk partners who can neither move nor part: no draw is ever perfect.
        const QList<Student> pair = makeClass(1, 1);
        // One boy and one girl on a single desk, already seated this way in the only past chart.
        const SeatPlan together{{0, pair.at(0)}, {1, pair.at(1)}};
        const SeatHistory history = SeatHistory::of({logOfPlan(u"20250301"_s, together, 2, 1)});
        int draws = 0;
        const auto draw = [&] {
            ++draws;
            return together;
        };
        // A deadline that is already past stops the search after its first draw, at horizon 0 with
        // that draw's cost.
        SeatDraw result = drawAvoidingHistory({}, 2, draw, {}, history, true, 1, {}, [] { return true; });
        QCOMPARE(draws, 1);
        QCOMPARE(result.plan, together);
        QCOMPARE(result.horizon, 0);
        QCOMPARE(result.cost, 2); // both on last time's places

        draws = 0;
        result = drawAvoidingHistory({}, 2, draw, {}, history, true, 1, {});
        // With no deadline, a draw that never improves is retried until the search stops on its
        // own after 40 draws, and the cost stays 2.
        QCOMPARE(draws, 40);
        QCOMPARE(result.cost, 2);
    }

    // The deadline is heard within one draw's exchanges too: with a large class and many apart rules a
    // single draw would run for minutes, and the search still ends as soon as the time is up.
    void deadlineHoldsWithinADraw() {
        const QList<Student> students = makeClass(60, 60);
        QList<ApartRule> rules;
        // Rule i links student i mod 120 to the student 2, 4, … 20 places further on; the offset
        // grows every 120 rules, so no rule links a student to themselves. Every third rule, from
        // i = 0, is far. Example: i = 121 links students 1 and 5 with near.
        for (qsizetype i = 0; i < 1200; ++i) {
            const Student& a = students.at(i % students.size());
            const Student& b = students.at((i % students.size() + 2 + 2 * (i / students.size())) % students.size());
            rules.append({a.name, b.name, i % 3 ? ApartHow::near : ApartHow::far});
        }
        const qint64 cols = 10;
        const qint64 rows = rowsNeeded(students.size(), cols, {});
        const QList<qint64> order = seatSequence(rows, cols, {}, {});
        RandomSource random(3);
        int asks = 0;
        // One counter is shared by the draw's exchanges and the search, and it reports past after
        // 30 asks. The search must end with few more asks and without a second draw.
        const SeatSearchDeadline pastDeadline = [&asks] { return ++asks > 30; };
        int draws = 0;
        const auto draw = [&] {
            ++draws;
            const SeatPlan plan = fillSeats(students, rows, cols, SeatFill::random, {}, {}, order, random);
            return separateApart(plan, rows, cols, rules, {}, pastDeadline);
        };
        // With an empty history the cost reduces to the apart cost alone, which the last check
        // confirms.
        const SeatDraw result = drawAvoidingHistory({}, cols, draw, {}, {}, false, rows, rules, pastDeadline);
        QCOMPARE(draws, 1);
        QVERIFY2(asks < 40, qPrintable(QString::number(asks)));
        QCOMPARE(result.plan.size(), students.size());
        QCOMPARE(result.cost, apartCost(result.plan, rows, cols, rules));
    }

    // A damaged snapshot claiming millions of rows is read from its places alone.
    void hugeRowCountsAreHarmless() {
        // Row count set to the largest qint64, with only four places in a four-column grid.
        const qint64 rows = std::numeric_limits<qint64>::max();
        const PairingLog log =
            seatLog(u"20250301"_s, 4, rows, {{u"가"_s, 0}, {u"나"_s, 1}, {u"다"_s, 6}, {u"라"_s, 7}});
        // Seats 6 and 7 in four columns are the second desk of row 1, so 다 and 라 pair just as 가
        // and 나 do at seats 0 and 1.
        QCOMPARE(pairsOfLog(log), (PairKeys{seatPairKey(u"가"_s, u"나"_s), seatPairKey(u"다"_s, u"라"_s)}));
        // Seats outside the rows and blocked seats make no desk pair.
        PairingLog small = seatLog(u"20250301"_s, 4, 1, {{u"가"_s, 0}, {u"나"_s, 1}, {u"다"_s, 6}, {u"라"_s, 7}});
        QCOMPARE(pairsOfLog(small), PairKeys{seatPairKey(u"가"_s, u"나"_s)});
        // Blocking seat 1 breaks the only remaining desk, leaving no pairs at all.
        small.seats->blocked = {1};
        QVERIFY(pairsOfLog(small).isEmpty());
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestSeatHistory)
#include "tst_seat_history.moc"
