/*
 * Tests the seat-grid helpers and the drawing functions below the history layer. The tests cover
 * desk pairing by column count, row counts, seat order paths, seating with planSeats and fillSeats
 * under blocked and fixed seats, apart penalties, seat swaps, the within-gender exchanges of
 * separateApart with and without a deadline, and reveal order. Checks that depend on chance run
 * over kSeeds seeded RandomSource instances, so a property must hold for every seed. namesIn turns
 * a plan into its set of names to show nobody is lost or seated twice.
 */
#include "core/logic/classroom/seats.h"
#include "seat_fixtures.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

using test::makeClass;

// Number of seeds for the randomised tests. The separation test needs more than 180 of these to
// clear every rule.
constexpr int kSeeds = 200;

// A set drops duplicates, so a size equal to the class size shows each student was seated exactly
// once.
QSet<QString> namesIn(const SeatPlan& plan) {
    QSet<QString> out;
    for (const auto& [seat, student] : plan)
        out.insert(student.name);
    return out;
}

} // namespace

class TestSeats : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void grid() {
        // Only an even, nonzero column count gives desk partners.
        for (qint64 cols : {0, 1, 3, 5})
            QVERIFY(!hasPartners(cols));
        for (qint64 cols : {2, 4, 6, 8})
            QVERIFY(hasPartners(cols));
        // Five columns and two rows: blocking seat 1 leaves seat 0 alone, and the odd fifth column
        // leaves seats 4 and 9 without a partner.
        QCOMPARE(seatPairs(2, 5, {1}), (QList<QList<qint64>>{{0}, {2, 3}, {4}, {5, 6}, {7, 8}, {9}}));
        // Zero students still need one row. 25 students in six columns need five rows. 12 students
        // plus six blocked seats fill 18 seats, so three rows.
        QCOMPARE(rowsNeeded(0, 6, {}), 1);
        QCOMPARE(rowsNeeded(25, 6, {}), 5);
        QCOMPARE(rowsNeeded(12, 6, {0, 1, 2, 3, 4, 5}), 3);
        QCOMPARE(rowsNeeded(3, 0, {}), 3); // no columns read as one
        // From the back, zigzag walks row 2 left to right, row 1 right to left, then row 0 left to
        // right.
        QCOMPARE(seatSequence(3, 3, {SeatFrom::back, SeatPath::zigzag}, {}),
                 (QList<qint64>{6, 7, 8, 5, 4, 3, 0, 1, 2}));
        // From the front, straight walks each row left to right and skips the blocked seat 4.
        QCOMPARE(seatSequence(3, 3, {SeatFrom::front, SeatPath::straight}, {4}),
                 (QList<qint64>{0, 1, 2, 3, 5, 6, 7, 8}));
    }

    void mixedDesksFormACheckerboard() {
        const QList<Student> students = makeClass(4, 4);
        const QList<qint64> order = seatSequence(2, 4, {}, {});
        QSet<qint64> boyColours;
        for (int seed = 0; seed < kSeeds; ++seed) {
            RandomSource random(seed);
            const SeatPlan plan = planSeats(students, 2, 4, SeatPairing::mixed, {}, {}, order, random);
            QCOMPARE(plan.size(), 8);
            // Every seat is filled and all four desks are mixed.
            QCOMPARE(countPairs(plan, 2, 4, {}), (SeatPairCount{4, 0}));
            QSet<qint64> colours;
            for (const auto& [seat, student] : plan) {
                if (student.gender == u"m"_s)
                    colours.insert((seat / 4 + seat % 4) % 2);
            }
            QCOMPARE(colours.size(), 1);
            boyColours.unite(colours);
        }
        QCOMPARE(boyColours.size(), 2); // the colour itself is drawn
    }

    void unevenGendersFallBackToAnyone() {
        RandomSource random(7);
        const SeatPlan plan =
            planSeats(makeClass(6, 2), 2, 4, SeatPairing::mixed, {}, {}, seatSequence(2, 4, {}, {}), random);
        // Only two girls can take mixed desks, so the other four boys fill the remaining two desks
        // with each other, giving {2, 2}.
        QCOMPARE(countPairs(plan, 2, 4, {}), (SeatPairCount{2, 2}));
    }

    void fewStudentsTakeDesksInSeatOrder() {
        const QList<Student> students = makeClass(3, 2);
        const QList<qint64> order = seatSequence(2, 4, {}, {});
        for (int seed = 0; seed < 20; ++seed) {
            RandomSource random(seed);
            const SeatPlan plan = planSeats(students, 2, 4, SeatPairing::same, {}, {}, order, random);
            for (const auto& [seat, student] : plan)
                QVERIFY(seat < 6);
            // A fixed student on the last desk brings that desk in as well.
            const SeatPlan fixed{{7, students.first()}};
            // The plan still holds exactly five students, with the fixed one on seat 7.
            const SeatPlan withFixed = planSeats(students, 2, 4, SeatPairing::same, {}, fixed, order, random);
            QCOMPARE(withFixed.value(7), students.first());
            QCOMPARE(withFixed.size(), 5);
        }
    }

    // Over many draws: blocked seats stay empty, fixed students stay, nobody sits twice, and
    // everybody who fits is seated.
    void drawsRespectBlockedAndFixedSeats_data() {
        QTest::addColumn<bool>("desks");
        // Mode is stored as int and cast to SeatPairing when desks is true, or to SeatFill
        // otherwise.
        QTest::addColumn<int>("mode");
        QTest::newRow("desks mixed") << true << int(SeatPairing::mixed);
        QTest::newRow("desks same") << true << int(SeatPairing::same);
        QTest::newRow("fill random") << false << int(SeatFill::random);
        QTest::newRow("fill alternate") << false << int(SeatFill::alternate);
    }
    void drawsRespectBlockedAndFixedSeats() {
        QFETCH(bool, desks);
        QFETCH(int, mode);
        // 11 boys, 10 girls and 3 students with no gender mark: 24 in all.
        const QList<Student> students = makeClass(11, 10, 3);
        const qint64 cols = 6;
        for (int seed = 0; seed < kSeeds; ++seed) {
            RandomSource random(seed);
            SeatSet blocked;
            for (int i = 0; i < 4; ++i)
                blocked.insert(std::uniform_int_distribution<qint64>(0, 29)(random));
            const qint64 rows = rowsNeeded(students.size(), cols, blocked);
            // Seat 3 may be blocked: its fixed student is then seated like any other.
            const SeatPlan fixed{{3, students.at(5)}, {40, students.at(6)}};
            const QList<qint64> order = seatSequence(rows, cols, {SeatFrom::back, SeatPath::zigzag}, blocked);
            const SeatPlan plan =
                desks ? planSeats(students, rows, cols, static_cast<SeatPairing>(mode), blocked, fixed, order, random)
                      : fillSeats(students, rows, cols, static_cast<SeatFill>(mode), blocked, fixed, order, random);
            for (const auto& [seat, student] : plan) {
                QVERIFY2(!blocked.contains(seat), qPrintable(u"seed %1 seat %2"_s.arg(seed).arg(seat)));
                QVERIFY(seat >= 0 && seat < rows * cols);
            }
            QCOMPARE(plan.size(), students.size());
            QCOMPARE(namesIn(plan).size(), students.size());
            if (!blocked.contains(3))
                QCOMPARE(plan.value(3), students.at(5));
        }
    }

    void alternateFillsBoysBeforeUnmarked() {
        RandomSource random(3);
        const QList<qint64> order = seatSequence(2, 3, {}, {});
        const SeatPlan boys = fillSeats(makeClass(6, 0), 2, 3, SeatFill::alternate, {}, {}, order, random);
        // With only boys, every seat is filled in sequence order.
        QCOMPARE(boys.keys(), order);
        const SeatPlan mixed = fillSeats(makeClass(2, 2, 2), 2, 3, SeatFill::alternate, {}, {}, order, random);
        // The two unmarked students take the last two seats in order, after the boys and girls.
        QCOMPARE(mixed.value(4).gender, QString());
        QCOMPARE(mixed.value(5).gender, QString());
    }

    void penalties_data() {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<int>("how");
        QTest::addColumn<qint64>("penalty");
        // In a 6 by 6 grid, a near rule costs 1 for any of the eight neighbouring seats, including
        // diagonals, and 0 two columns away.
        QTest::newRow("near side by side") << qint64(0) << qint64(1) << int(ApartHow::near) << qint64(1);
        QTest::newRow("near behind") << qint64(0) << qint64(6) << int(ApartHow::near) << qint64(1);
        QTest::newRow("near diagonal") << qint64(0) << qint64(7) << int(ApartHow::near) << qint64(1);
        QTest::newRow("near two apart") << qint64(0) << qint64(2) << int(ApartHow::near) << qint64(0);
        // A far rule on the same seat costs 6. Seat 21 is row 3, column 3: three rows and three
        // columns off cost nothing. Seat 20, only two columns off, costs 1.
        QTest::newRow("far same seat") << qint64(0) << qint64(0) << int(ApartHow::far) << qint64(6);
        QTest::newRow("far 3 rows 3 cols") << qint64(0) << qint64(21) << int(ApartHow::far) << qint64(0);
        QTest::newRow("far 3 rows 2 cols") << qint64(0) << qint64(20) << int(ApartHow::far) << qint64(1);
    }
    void penalties() {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(int, how);
        QFETCH(qint64, penalty);
        QCOMPARE(apartPenalty(a, b, 6, 6, static_cast<ApartHow>(how)), penalty);
        // A pair counts as apart exactly when its penalty is zero.
        QCOMPARE(isApart(a, b, 6, 6, static_cast<ApartHow>(how)), penalty == 0);
    }

    void swaps() {
        const QList<Student> s = makeClass(2, 1);
        const SeatPlan plan{{0, s.at(0)}, {1, s.at(1)}, {2, s.at(2)}};
        // Swapping two occupied seats exchanges their students and keeps the same seat keys.
        const SeatPlan exchanged = swapSeats(plan, 0, 2);
        QCOMPARE(exchanged.keys(), (QList<qint64>{0, 1, 2}));
        QCOMPARE(exchanged.value(0), s.at(2));
        // Swapping an empty seat with an occupied one moves the student and vacates the old seat.
        // Two empty seats leave the plan unchanged.
        const SeatPlan moved = swapSeats(plan, 5, 1);
        QVERIFY(!moved.contains(1));
        QCOMPARE(moved.value(5), s.at(1));
        QCOMPARE(swapSeats(plan, 7, 8), plan);
    }

    void separateOnlyWithinAGender() {
        // The two boys can only exchange with each other, which changes nothing.
        const QList<Student> s = makeClass(2, 6);
        SeatPlan plan;
        for (int i = 0; i < s.size(); ++i)
            plan.insert(i, s.at(i));
        const QList<ApartRule> rules{{u"b1"_s, u"b2"_s, ApartHow::far}};
        QCOMPARE(separateApart(plan, 2, 4, rules, {}), plan);
        QCOMPARE(apartViolations(plan, 2, 4, rules), rules);
    }

    void separateLowersCostWithinGenders() {
        const QList<Student> students = makeClass(15, 15);
        const QList<ApartRule> rules{
            {u"b1"_s, u"b2"_s, ApartHow::far}, {u"g1"_s, u"g2"_s, ApartHow::near}, {u"b3"_s, u"g3"_s, ApartHow::near}};
        const QList<qint64> order = seatSequence(5, 6, {}, {});
        int fixedAll = 0;
        for (int seed = 0; seed < kSeeds; ++seed) {
            RandomSource random(seed);
            const SeatPlan drawn = fillSeats(students, 5, 6, SeatFill::random, {}, {}, order, random);
            // Locks the lowest occupied seat, which the exchanges must leave untouched.
            const SeatSet locked{drawn.keys().first()};
            const SeatPlan plan = separateApart(drawn, 5, 6, rules, locked);
            // Exchanges only lower the cost and only between students of one gender.
            QVERIFY(apartCost(plan, 5, 6, rules) <= apartCost(drawn, 5, 6, rules));
            for (const auto& [seat, student] : drawn)
                QCOMPARE(plan.value(seat).gender, student.gender);
            fixedAll += apartViolations(plan, 5, 6, rules).isEmpty() ? 1 : 0;
            QCOMPARE(plan.value(*locked.begin()), drawn.value(*locked.begin()));
            QCOMPARE(namesIn(plan), namesIn(drawn));
        }
        // The rules must be fully met in more than nine tenths of the seeds, i.e. more than 180.
        QVERIFY(fixedAll > kSeeds * 9 / 10);
    }

    // A deadline that is never reached changes nothing; once it is past, the plan comes back as improved
    // so far, and from the start as drawn.
    void separateStopsAtTheDeadline() {
        const QList<Student> students = makeClass(15, 15);
        const QList<ApartRule> rules{{u"b1"_s, u"b2"_s, ApartHow::far},
                                     {u"g1"_s, u"g2"_s, ApartHow::far},
                                     {u"b3"_s, u"b4"_s, ApartHow::far},
                                     {u"g3"_s, u"g4"_s, ApartHow::near}};
        const QList<qint64> order = seatSequence(5, 6, {}, {});
        for (int seed = 0; seed < kSeeds; ++seed) {
            RandomSource random(seed);
            const SeatPlan drawn = fillSeats(students, 5, 6, SeatFill::random, {}, {}, order, random);
            // A deadline that never fires gives the same result as having none.
            QCOMPARE(separateApart(drawn, 5, 6, rules, {}, [] { return false; }),
                     separateApart(drawn, 5, 6, rules, {}));
            QCOMPARE(separateApart(drawn, 5, 6, rules, {}, [] { return true; }), drawn);
            int asks = 0;
            // Stops after 40 asks; the cut plan must be no worse than the draw and hold the same
            // students.
            const SeatPlan cut = separateApart(drawn, 5, 6, rules, {}, [&asks] { return ++asks > 40; });
            QVERIFY(apartCost(cut, 5, 6, rules) <= apartCost(drawn, 5, 6, rules));
            QCOMPARE(namesIn(cut), namesIn(drawn));
        }
    }

    void revealFollowsTheSequence() {
        const QList<Student> s = makeClass(2, 0);
        const SeatPlan plan{{4, s.at(0)}, {1, s.at(1)}};
        // Reveal order is the given seat sequence reduced to occupied seats.
        QCOMPARE(revealOrder(plan, {0, 1, 2, 3, 4}), (QList<qint64>{1, 4}));
        // seatOfName finds b1 on seat 4 and gives an empty result for a name not in the plan.
        QCOMPARE(seatOfName(plan, u"b1"_s), 4);
        QVERIFY(!seatOfName(plan, u"x"_s));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestSeats)
#include "tst_seats.moc"
