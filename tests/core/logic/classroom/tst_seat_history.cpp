#include "core/logic/classroom/seat_history.h"
#include "seat_fixtures.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

using test::makeClass;

PairingLog seatLog(const QString& ymd, qint64 cols, qint64 rows, const QList<SeatPlace>& places,
                   const QList<QStringList>& groups = {}) {
    return PairingLog{ymd, PairingKind::seat, ymd, 0, groups, SeatSnapshot{cols, rows, {}, places}};
}

PairingLog logOfPlan(const QString& ymd, const SeatPlan& plan, qint64 cols, qint64 rows) {
    QList<SeatPlace> places;
    for (const auto& [seat, student] : plan)
        places.append(SeatPlace{student.name, seat});
    return seatLog(ymd, cols, rows, places);
}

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
        const PairingLog older = seatLog(u"20250301"_s, 4, 1, {{u"가"_s, 0}, {u"나"_s, 1}, {u"다"_s, 2}});
        const PairingLog odd = seatLog(u"20250302"_s, 3, 1, {{u"가"_s, 0}, {u"나"_s, 1}});
        PairingLog newest = seatLog(u"20250303"_s, 0, 0, {}, {{u"다"_s, u"라"_s}, {u"가"_s}});
        newest.seats.reset();
        const PairingLog group{u"g"_s, PairingKind::group, u"20250310"_s, 0, {{u"가"_s, u"나"_s}}, {}};
        SeatHistory h = SeatHistory::of({older, group, newest, odd});
        QVERIFY(h.recentPlaces.isEmpty()); // the newest chart has no snapshot
        QVERIFY(h.lastPlaces().isEmpty());
        QCOMPARE(h.pairSets.size(), 2); // the odd room has no desk pairs
        QCOMPARE(h.pairSets.at(0), PairKeys{seatPairKey(u"라"_s, u"다"_s)});
        QCOMPARE(h.pairSets.at(1), PairKeys{seatPairKey(u"가"_s, u"나"_s)});
        QCOMPARE(seatPairKey(u"나"_s, u"가"_s), seatPairKey(u"가"_s, u"나"_s));
        QVERIFY(!h.isEmpty());
        QCOMPARE(h.bannedPairs(1).size(), 1);
        QCOMPARE(h.bannedPairs().size(), 2);

        h = SeatHistory::of({odd, older});
        QCOMPARE(h.recentPlaces.size(), 2);
        QCOMPARE(h.lastPlaces().value(u"나"_s), (SeatPosition{1, 0}));
        QVERIFY(SeatHistory::of({}).isEmpty());
    }

    void reportsAgainstHistory() {
        const QList<Student> s = makeClass(2, 2);
        const SeatPlan plan{{0, s.at(0)}, {1, s.at(2)}, {2, s.at(1)}, {3, s.at(3)}};
        const SeatHistory history = SeatHistory::of({logOfPlan(u"20250301"_s, plan, 4, 1)});
        const PairKeys banned = history.bannedPairs();
        QCOMPARE(repeatedPairs(plan, 1, 4, {}, banned, {}), (QList<NamePair>{{u"b1"_s, u"g1"_s}, {u"b2"_s, u"g2"_s}}));
        // A desk kept whole by the teacher is not reported; one locked seat still counts.
        QCOMPARE(repeatedPairs(plan, 1, 4, {}, banned, {0, 1}), (QList<NamePair>{{u"b2"_s, u"g2"_s}}));
        QCOMPARE(repeatedPairs(plan, 1, 4, {}, banned, {0}).size(), 2);
        QCOMPARE(sameSeatAsLast(plan, 4, history, {}), (QStringList{u"b1"_s, u"g1"_s, u"b2"_s, u"g2"_s}));
        QCOMPARE(sameSeatAsLast(plan, 4, history, {0, 3}), (QStringList{u"g1"_s, u"b2"_s}));
    }

    void noHistoryTakesTheFirstDraw() {
        int draws = 0;
        const SeatPlan first{{0, makeClass(1, 0).first()}};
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
        const SeatPlan together{{0, s.at(0)}, {1, s.at(2)}, {2, s.at(1)}, {3, s.at(3)}};
        const SeatPlan other{{0, s.at(0)}, {1, s.at(3)}, {2, s.at(1)}, {3, s.at(2)}};
        const SeatHistory history =
            SeatHistory::of({logOfPlan(u"20250301"_s, together, 4, 1), logOfPlan(u"20250302"_s, other, 4, 1)});
        const SeatPlan again{{0, s.at(2)}, {1, s.at(0)}, {2, s.at(3)}, {3, s.at(1)}};
        QCOMPARE(repeatedPairs(again, 1, 4, {}, history.bannedPairs(2), {}).size(), 2);
        QCOMPARE(repeatedPairs(again, 1, 4, {}, history.bannedPairs(1), {}).size(), 0);
    }

    // Over many seeded searches with a history: blocked seats stay empty, locked seats keep their
    // student, apart rules are met, and the cost is the score of the returned chart.
    void searchKeepsRules() {
        const QList<Student> students = makeClass(14, 14);
        const qint64 cols = 6;
        const SeatSet blocked{0, 5};
        const qint64 rows = rowsNeeded(students.size(), cols, blocked);
        const QList<qint64> order = seatSequence(rows, cols, {}, blocked);
        const QList<ApartRule> rules{{u"b1"_s, u"b2"_s, ApartHow::far}, {u"g1"_s, u"b3"_s, ApartHow::near}};
        RandomSource random(11);
        QList<PairingLog> logs;
        for (int i = 0; i < 4; ++i) {
            const SeatPlan past = planSeats(students, rows, cols, SeatPairing::mixed, blocked, {}, order, random);
            logs.append(logOfPlan(u"2025030%1"_s.arg(i + 1), past, cols, rows));
        }
        const SeatHistory history = SeatHistory::of(logs);
        for (int seed = 0; seed < 40; ++seed) {
            RandomSource draws(seed);
            const SeatPlan fixed{{7, students.at(4)}};
            const SeatSet locked{7};
            const auto draw = [&] {
                const SeatPlan plan = planSeats(students, rows, cols, SeatPairing::mixed, blocked, fixed, order, draws);
                return separateApart(plan, rows, cols, rules, locked);
            };
            const SeatDraw result =
                drawAvoidingHistory(blocked, cols, draw, locked, history, true, rows, rules, std::chrono::hours(1));
            for (const auto& [seat, student] : result.plan)
                QVERIFY(!blocked.contains(seat));
            QCOMPARE(result.plan.value(7), students.at(4));
            QCOMPARE(result.plan.size(), students.size());
            QVERIFY(apartViolations(result.plan, rows, cols, rules).isEmpty());
            QCOMPARE(result.cost, scoreOf(result.plan, history, result.horizon, rows, cols, rules, locked));
            QCOMPARE(countPairs(result.plan, rows, cols, blocked).same, 0); // exchanges keep genders apart
        }
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestSeatHistory)
#include "tst_seat_history.moc"
