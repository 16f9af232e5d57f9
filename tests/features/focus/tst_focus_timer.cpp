/*
 * Qt Test cases that drive FocusTimer through a fake clock and fake timers. Rounds of minutes run
 * at once, and a sleeping machine is imitated by moving the clock without firing any ticks. Bench
 * wires the timer to both fakes and counts onDone calls. Each test starts, pauses, adjusts or
 * stops the timer and then reads phase, left, roundTotal, setTime and fraction. The cases cover
 * the stepper limits, the shown number and its colour, pausing, a single end per round, and that a
 * stopped or destroyed timer leaves no pending tick.
 */
#include "features/focus/focus_timer.h"

#include "support/fake_timers.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Short names for the timer's own second and minute units, which every duration below is written
// in.
constexpr qint64 s = FocusTimer::second;
constexpr qint64 min = FocusTimer::minute;

// A timer on a fake clock, with the number of rounds that reached zero.
struct Bench {
    // The clock and timers are declared before the timer, so they are built first and destroyed
    // last. The timer takes both at construction.
    test::FakeClock clock;
    test::FakeTimers timers{&clock};
    FocusTimer timer{clock, timers};
    // Counts how many times onDone fired; each finished round should add exactly one.
    int done = 0;
    Bench() {
        timer.onDone = [this] { ++done; };
    }
};

} // namespace

class TestFocusTimer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // When idle, the step applies to the set time, which must stay between 00:10 and 99:59. While
    // running, it applies to what is left, which must stay above zero and at most 99:59. For
    // example, 5 s left minus 10 s is refused, 99:49 plus 10 s gives 99:59 and is allowed, and
    // 99:50 plus 10 s would reach 100:00 and is refused.
    void limitsOfTheSteppers_data() {
        QTest::addColumn<qint64>("setTime");
        QTest::addColumn<qint64>("runningLeft"); // 0: idle, else a round running with this much left
        QTest::addColumn<qint64>("step");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("fresh 01:00, one minute down would be 0") << min << 0LL << -min << false;
        QTest::newRow("fresh 01:00, thirty seconds down gives 00:30") << min << 0LL << -30 * s << true;
        QTest::newRow("set 00:20, ten down reaches the floor 00:10") << 20 * s << 0LL << -10 * s << true;
        QTest::newRow("set 00:10 cannot go lower") << 10 * s << 0LL << -10 * s << false;
        QTest::newRow("set 99:00, one minute up reaches 100:00") << 99 * min << 0LL << min << false;
        QTest::newRow("set 99:29, thirty up reaches 99:59") << 99 * min + 29 * s << 0LL << 30 * s << true;
        QTest::newRow("running with 5 s left, ten down") << min << 5 * s << -10 * s << false;
        QTest::newRow("running with 5 s left, ten up") << min << 5 * s << 10 * s << true;
        QTest::newRow("running with 2 s left, one second stays") << min << 2 * s << -s << true;
        QTest::newRow("running with 99:49 left, ten up reaches 99:59") << min << 99 * min + 49 * s << 10 * s << true;
        QTest::newRow("running with 99:50 left, ten up is too much") << min << 99 * min + 50 * s << 10 * s << false;
    }
    void limitsOfTheSteppers() {
        QFETCH(qint64, setTime);
        QFETCH(qint64, runningLeft);
        QFETCH(qint64, step);
        QFETCH(bool, allowed);
        Bench b;
        // A set time other than the default is reached by starting and stopping a round, because
        // stop keeps the last set time.
        if (setTime != FocusTimer::initialSetTime) {
            b.timer.start(setTime);
            b.timer.stop();
        }
        if (runningLeft > 0)
            b.timer.start(runningLeft);
        QCOMPARE(b.timer.canAdjust(step), allowed);
        // Reads the value the step acts on: the time left while running, or the set time when
        // idle.
        const qint64 before = runningLeft > 0 ? b.timer.left() : b.timer.setTime();
        b.timer.adjust(step);
        const qint64 after = runningLeft > 0 ? b.timer.left() : b.timer.setTime();
        // A refused step must leave the value unchanged, which also checks that adjust obeys
        // canAdjust.
        QCOMPARE(after, allowed ? before + step : before);
    }

    // Shown seconds round up: 59.001 s still shows 01:00 and stays green. Only from 59 s down does
    // it show 00:59 and turn red. The ended state is red at 00:00.
    void numberAndColour_data() {
        QTest::addColumn<qint64>("leftMs");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        const QColor green(0x3B, 0x9E, 0x5B);
        const QColor red(0xD6, 0x45, 0x45);
        QTest::newRow("a full minute is green") << 60'000LL << false << u"01:00"_s << green;
        QTest::newRow("a started second still counts") << 59'001LL << false << u"01:00"_s << green;
        QTest::newRow("00:59 turns red") << 59'000LL << false << u"00:59"_s << red;
        QTest::newRow("long rounds") << 5'999'000LL << false << u"99:59"_s << green;
        QTest::newRow("the end is red") << 0LL << true << u"00:00"_s << red;
    }
    void numberAndColour() {
        QFETCH(qint64, leftMs);
        QFETCH(bool, ended);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        const qint64 seconds = shownSeconds(leftMs * 1000);
        QCOMPARE(minutesSeconds(seconds), text);
        QCOMPARE(timerColor(seconds, ended), color);
    }

    // After 30 s of a 3-minute round, the pause stops ticking. Moving the clock 600 s and then
    // advancing the timers 1 s must count nothing. So left stays at 150 s, and fraction is left
    // over the round total, 150/180.
    void pauseFreezesAndResumeStartsFromThen() {
        Bench b;
        b.timer.start(3 * min);
        b.timers.advance(30'000);
        b.timer.pauseOrResume();
        QCOMPARE(b.timer.phase(), FocusTimer::Phase::paused);
        QVERIFY(!b.timer.ticking());
        b.clock.advanceSeconds(600); // a long pause, while nothing ticks
        b.timers.advance(1000);
        QCOMPARE(b.timer.left(), 150 * s);
        QCOMPARE(b.timer.fraction(), 150.0 / 180.0);

        // Resuming counts from the moment of resume. Ten seconds later 140 s are left, and exactly
        // 140 s more ends the round once.
        b.timer.pauseOrResume();
        QCOMPARE(b.timer.phase(), FocusTimer::Phase::running);
        b.timers.advance(10'000);
        QCOMPARE(b.timer.left(), 140 * s);
        b.timers.advance(140'000);
        QCOMPARE(b.done, 1);
    }

    void reachesZeroOnceAndOffersTheRoundAgain() {
        Bench b;
        // Over 299.9 s of this round, onChanged must have fired more than 2000 times. The last 100
        // ms are what end it, and after that no further onDone comes however long the timers run.
        b.timer.start(5 * min); // a preset
        int repaints = 0;
        b.timer.onChanged = [&] { ++repaints; };
        b.timers.advance(5 * 60'000 - 100);
        QCOMPARE(b.done, 0);
        QVERIFY(repaints > 2000); // ten repaints a second while it runs
        b.timers.advance(100);
        QCOMPARE(b.done, 1);
        QCOMPARE(b.timer.phase(), FocusTimer::Phase::ended);
        QVERIFY(!b.timer.ticking());
        b.timers.advance(10 * 60'000);
        QCOMPARE(b.done, 1);
        QCOMPARE(b.timer.lastStart(), 5 * min);

        // oneMore starts a one-minute extra round and leaves lastStart and setTime alone. restart
        // then runs a round of lastStart again, 5 minutes here.
        b.timer.oneMore();
        QCOMPARE(b.timer.roundTotal(), min);
        QCOMPARE(b.timer.lastStart(), 5 * min);
        QCOMPARE(b.timer.setTime(), 5 * min);
        b.timers.advance(60'000);
        QCOMPARE(b.done, 2);
        b.timer.restart();
        QCOMPARE(b.timer.roundTotal(), 5 * min);
    }

    void aLateTickStillEndsTheRoundOnce() {
        Bench b;
        b.timer.start(10 * s);
        b.clock.advanceSeconds(30); // the machine slept; the next tick comes long after the end
        // The first tick after the clock jump must clamp left to 0 and fire onDone once.
        b.timers.advance(100);
        QCOMPARE(b.done, 1);
        QCOMPARE(b.timer.left(), 0);
    }

    // Adjusting a running round moves left and roundTotal together. A 60 s round with 10 s gone,
    // plus 1 minute, gives 110 s of 120 s; then minus 1 minute and minus 30 s gives 20 s of 30 s.
    void adjustingARunningRoundKeepsTheRingWhole() {
        Bench b;
        b.timer.start(min);
        b.timers.advance(10'000);
        b.timer.adjust(min);
        QCOMPARE(b.timer.left(), 110 * s);
        QCOMPARE(b.timer.roundTotal(), 2 * min);
        b.timer.adjust(-min);
        b.timer.adjust(-30 * s);
        QCOMPARE(b.timer.left(), 20 * s);
        QCOMPARE(b.timer.roundTotal(), 30 * s);
        QCOMPARE(b.timer.setTime(), min); // the panel's set time is not the round's
    }

    void stopReturnsToIdleWithTheSetTimeKept_data() {
        QTest::addColumn<int>("phase");
        QTest::newRow("running") << int(FocusTimer::Phase::running);
        QTest::newRow("paused") << int(FocusTimer::Phase::paused);
        QTest::newRow("ended") << int(FocusTimer::Phase::ended);
    }
    void stopReturnsToIdleWithTheSetTimeKept() {
        QFETCH(int, phase);
        Bench b;
        // The default 01:00 plus 30 s gives the 90 s set time checked after stop. Advancing 90 s
        // is exactly enough to end the round for the ended row.
        b.timer.adjust(30 * s);
        b.timer.start(b.timer.setTime());
        if (phase == int(FocusTimer::Phase::paused))
            b.timer.pauseOrResume();
        if (phase == int(FocusTimer::Phase::ended))
            b.timers.advance(90'000);
        QCOMPARE(int(b.timer.phase()), phase);
        b.timer.stop();
        QCOMPARE(b.timer.phase(), FocusTimer::Phase::idle);
        QCOMPARE(b.timer.setTime(), 90 * s);
        QCOMPARE(b.timer.fraction(), 0.0);
        // No fake timer may remain pending in idle, so no late tick can reach the stopped timer.
        QCOMPARE(b.timers.pendingCount(), 0);
    }

    // Destroying a running timer must cancel its pending tick. After the scope ends nothing is
    // pending, and two more minutes fire no onDone.
    void goneTimerLeavesNoTickBehind() {
        test::FakeClock clock;
        test::FakeTimers timers{&clock};
        int done = 0;
        {
            FocusTimer timer(clock, timers);
            timer.onDone = [&] { ++done; };
            timer.start(min);
        }
        QCOMPARE(timers.pendingCount(), 0);
        timers.advance(120'000);
        QCOMPARE(done, 0);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestFocusTimer)
#include "tst_focus_timer.moc"
