#include "features/common/long_press.h"

#include "support/fake_clock.h"
#include "support/fake_timers.h"

#include <QPointingDevice>
#include <QPushButton>
#include <QTest>

namespace veltro {

namespace {

// A button under a long-press filter, on fake timers: the test holds, moves and lets go by hand.
struct Pad {
    test::FakeClock clock;
    test::FakeTimers timers{&clock};
    QWidget root;
    QPushButton* button = new QPushButton(QStringLiteral("누르기"), &root);
    QList<QPoint> fired;
    int clicks = 0;
    LongPressFilter* filter = nullptr;

    Pad() {
        root.resize(300, 200);
        button->setGeometry(50, 50, 200, 100);
        filter = new LongPressFilter(
            &root, [this](QPoint at) { fired << at; }, timers);
        QObject::connect(button, &QPushButton::clicked, button, [this] { ++clicks; });
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
    }
};

const QPoint kAt(100, 40); // in the button

} // namespace

class TestLongPress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Held still for the whole time: one call at the press, in the watched widget's coordinates, and the
    // release that follows is swallowed, so the button under the finger does not click.
    void aHeldPressFiresOnceAndSwallowsTheRelease() {
        Pad pad;
        QTest::mousePress(pad.button, Qt::LeftButton, {}, kAt);
        pad.timers.advance(LongPressFilter::kHoldMs - 1);
        QVERIFY(pad.fired.isEmpty());
        pad.timers.advance(1);
        QCOMPARE(pad.fired, QList<QPoint>{pad.button->mapTo(&pad.root, kAt)});
        QTest::mouseRelease(pad.button, Qt::LeftButton, {}, kAt);
        QCOMPARE(pad.clicks, 0);
        // The next short tap is an ordinary click again.
        QTest::mouseClick(pad.button, Qt::LeftButton, {}, kAt);
        QCOMPARE(pad.clicks, 1);
        QCOMPARE(pad.fired.size(), 1);
    }

    void releasingOrMovingFirstCancels_data() {
        QTest::addColumn<QPoint>("moveBy"); // (0, 0): release early instead of moving
        QTest::addColumn<bool>("fires");
        QTest::newRow("released early") << QPoint() << false;
        QTest::newRow("moved past the slop") << QPoint(LongPressFilter::kSlopPx + 1, 0) << false;
        QTest::newRow("moved within the slop") << QPoint(4, 4) << true;
    }
    void releasingOrMovingFirstCancels() {
        QFETCH(QPoint, moveBy);
        QFETCH(bool, fires);
        Pad pad;
        QTest::mousePress(pad.button, Qt::LeftButton, {}, kAt);
        pad.timers.advance(200);
        if (moveBy.isNull())
            QTest::mouseRelease(pad.button, Qt::LeftButton, {}, kAt);
        else
            QTest::mouseMove(pad.button, kAt + moveBy);
        pad.timers.advance(LongPressFilter::kHoldMs);
        QCOMPARE(pad.fired.size(), fires ? 1 : 0);
        if (moveBy.isNull())
            QCOMPARE(pad.clicks, 1);
    }

    void aHeldTouchFires() {
        Pad pad;
        QPointingDevice* screen = QTest::createTouchDevice();
        QTest::touchEvent(&pad.root, screen).press(0, pad.button->mapTo(&pad.root, kAt));
        pad.timers.advance(LongPressFilter::kHoldMs);
        QCOMPARE(pad.fired.size(), 1);
        QTest::touchEvent(&pad.root, screen).release(0, pad.button->mapTo(&pad.root, kAt));
    }

    void aDisabledFilterWaitsForNothing() {
        Pad pad;
        pad.filter->setEnabled(false);
        QTest::mousePress(pad.button, Qt::LeftButton, {}, kAt);
        QCOMPARE(pad.timers.pendingCount(), 0);
        QTest::mouseRelease(pad.button, Qt::LeftButton, {}, kAt);
        QCOMPARE(pad.clicks, 1);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestLongPress)
#include "tst_long_press.moc"
