/*
 * Tests picking presenters in rounds. pickablePool works out who can still be picked and who
 * remains in the round. currentRound recovers this round's picks. presenterNumbers turns a roster
 * into the numbers in play within a range. drawPresenter picks one of the remaining numbers, and
 * shuffled reorders a list, both from a seeded RandomSource.
 */
#include "core/logic/classroom/presenter.h"

#include <QSet>
#include <QTest>

namespace veltro {

using namespace Qt::StringLiterals;
using Numbers = QList<qint64>;

class TestPresenter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pool_data() {
        QTest::addColumn<Numbers>("inPlay");
        QTest::addColumn<Numbers>("absent");
        QTest::addColumn<Numbers>("picks");
        QTest::addColumn<Numbers>("round");
        QTest::addColumn<Numbers>("remaining");
        const Numbers five{1, 2, 3, 4, 5};
        // A round is the run of picks since the last complete cycle. Once all five are picked, a
        // new round starts with nobody picked, and a repeated pick (2 in 2, 4, 2) begins a new
        // round that holds only that pick.
        QTest::newRow("no picks") << five << Numbers{} << Numbers{} << Numbers{} << five;
        QTest::newRow("two picks") << five << Numbers{} << Numbers{2, 4} << Numbers{2, 4} << Numbers{1, 3, 5};
        QTest::newRow("cycle complete") << five << Numbers{} << Numbers{2, 4, 1, 3, 5} << Numbers{} << five;
        QTest::newRow("repeat starts a cycle")
            << five << Numbers{} << Numbers{2, 4, 2} << Numbers{2} << Numbers{1, 3, 4, 5};
        // Absent students leave both the round and the remaining list, even when they were picked
        // earlier: with 4 absent, the round 1, 2, 3, 4 shows as 1, 2, 3 and only 5 remains.
        QTest::newRow("absent pick skipped") << five << Numbers{3} << Numbers{3, 1} << Numbers{1} << Numbers{2, 4, 5};
        QTest::newRow("absent after picks")
            << five << Numbers{4} << Numbers{1, 2, 3, 4} << Numbers{1, 2, 3} << Numbers{5};
        QTest::newRow("everybody absent") << five << five << Numbers{1} << Numbers{} << Numbers{};
        QTest::newRow("no students") << Numbers{} << Numbers{} << Numbers{1} << Numbers{} << Numbers{};
    }
    void pool() {
        QFETCH(Numbers, inPlay);
        QFETCH(Numbers, absent);
        QFETCH(Numbers, picks);
        QFETCH(Numbers, round);
        QFETCH(Numbers, remaining);
        const PresenterPool result = pickablePool(inPlay, absent, picks);
        // currentRound works on the pool that pickablePool returns, not on the raw inPlay list.
        QCOMPARE(currentRound(picks, result.pool), round);
        QCOMPARE(result.remaining, remaining);
    }

    void numbersInPlay() {
        const QStringList five{u"가"_s, u"나"_s, u"다"_s, u"라"_s, u"마"_s};
        QCOMPARE(presenterNumbers(five, {}), (Numbers{1, 2, 3, 4, 5}));
        // The range is clamped to the roster: from −2 is read as 1, to 9 as 5, and from 9 on its
        // own still leaves the last number.
        QCOMPARE(presenterNumbers(five, {.from = 3, .to = 9}), (Numbers{3, 4, 5}));
        QCOMPARE(presenterNumbers(five, {.from = -2, .to = 2}), (Numbers{1, 2}));
        QCOMPARE(presenterNumbers(five, {.from = 9}), (Numbers{5}));
        QCOMPARE(presenterNumbers({}, {}), Numbers{});
        // A blank line keeps its number out of play and the last student in it.
        const QStringList gap{u"가"_s, u"나"_s, u"  "_s, u"라"_s, u"마"_s};
        QCOMPARE(presenterNumbers(gap, {}), (Numbers{1, 2, 4, 5}));
        QCOMPARE(presenterNumbers(gap, {.from = 2, .to = 4}), (Numbers{2, 4}));
    }

    // A whole day of picks: nobody is picked twice before everybody present had a turn.
    void cyclesNeverRepeatEarly() {
        const Numbers inPlay{1, 2, 3, 4, 5, 6, 7};
        for (int seed = 0; seed < 100; ++seed) {
            RandomSource random(seed);
            Numbers picks;
            QSet<qint64> thisRound;
            for (int turn = 0; turn < 30; ++turn) {
                // Student 6 is absent from turn 15 onward, partway through a round.
                const Numbers absent = turn >= 15 ? Numbers{6} : Numbers{};
                const PresenterPool pool = pickablePool(inPlay, absent, picks);
                const auto pick = drawPresenter(pool.remaining, random);
                QVERIFY(pick);
                // When nobody in the pool has been picked yet this round, a new round has begun
                // and the tracked round is reset.
                if (pool.remaining.size() == pool.pool.size())
                    thisRound.clear();
                QVERIFY2(!thisRound.contains(*pick), "picked twice in one round");
                QVERIFY(!absent.contains(*pick));
                thisRound.insert(*pick);
                picks.append(*pick);
            }
        }
        RandomSource random(1);
        // An empty remaining list gives no pick.
        QVERIFY(!drawPresenter({}, random));
    }

    void shuffling() {
        RandomSource random(5);
        // RandomSource is copied and compared here, so the test can check that its state did not
        // move.
        const RandomSource before = random;
        QCOMPARE(shuffled(Numbers{}, random), Numbers{});
        QCOMPARE(shuffled(Numbers{4}, random), Numbers{4});
        QVERIFY(random == before); // nothing drawn for short lists
        const Numbers list{1, 2, 3, 4, 5, 6};
        Numbers sorted = shuffled(list, random);
        // Sorting shows that shuffled keeps exactly the same elements.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, list);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestPresenter)
#include "tst_presenter.moc"
