/*
 * Checks MouseDoubleClick, which is told of each press and reads its clock to decide whether that
 * press closes a double click with the one before. The data rows fix both limits, 500 ms and 8 px,
 * as inclusive, and show that a press whose first argument is false in between breaks the pair.
 * The chord test feeds real QMouseEvents to check that a press with a second button held neither
 * pairs nor lets the presses around it pair across it.
 */
#include "features/common/mouse_double_click.h"

#include "support/fake_clock.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>

namespace veltro {

class TestMouseDoubleClick : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pairs_data() {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<qreal>("distance");
        QTest::addColumn<bool>("touchBetween");
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("500 ms, 8 px") << 500 << 8.0 << false << true;
        QTest::newRow("501 ms") << 501 << 0.0 << false << false;
        QTest::newRow("8.1 px") << 100 << 8.1 << false << false;
        QTest::newRow("a touch in between") << 100 << 0.0 << true << false;
    }
    void pairs() {
        QFETCH(int, gapMs);
        QFETCH(qreal, distance);
        QFETCH(bool, touchBetween);
        QFETCH(bool, doubleClick);
        test::FakeClock clock;
        MouseDoubleClick detector(clock);
        QVERIFY(!detector.press(true, Qt::LeftButton, QPointF(100, 100)));
        // The clock moves only here, so the two presses are exactly gapMs apart; the second press
        // also sits distance px further along x.
        clock.set(clock.now().addMSecs(gapMs));
        if (touchBetween)
            QVERIFY(!detector.press(false, Qt::LeftButton, QPointF(100, 100)));
        QCOMPARE(detector.press(true, Qt::LeftButton, QPointF(100 + distance, 100)), doubleClick);
        // The press after a pair must not count as the end of another one: a triple click is one double click.
        if (doubleClick)
            QVERIFY(!detector.press(true, Qt::LeftButton, QPointF(100, 100)));
    }

    // A press with a second button held never pairs, and breaks the pair it falls into.
    void chordPressesBreakAPair() {
        test::FakeClock clock;
        MouseDoubleClick detector(clock);
        const QPointF at(50, 50);
        const auto press = [&](Qt::MouseButtons buttons) {
            QMouseEvent event(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton, buttons, Qt::NoModifier);
            return detector.press(event);
        };
        QVERIFY(!press(Qt::LeftButton));
        // The chord press returns false and also drops the waiting first press, so the plain press
        // after it starts a new pair, which the last press then completes.
        QVERIFY(!press(Qt::LeftButton | Qt::RightButton));
        QVERIFY(!press(Qt::LeftButton));
        QVERIFY(press(Qt::LeftButton));
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestMouseDoubleClick)
#include "tst_mouse_double_click.moc"
