#include "features/common/long_press.h"

#include "support/fake_clock.h"
#include "support/fake_timers.h"

#include <QLabel>
#include <QMenu>
#include <QPointingDevice>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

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

    // Inside a watched area, a control with a long press of its own takes it for itself, and so does one that
    // opens a menu on the press; the area's long press fires only where nothing takes it, and again on
    // the control once its own long press is switched off.
    void aLongPressBelongsToTheControlThatTakesIt_data() {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("ownOn");
        QTest::addColumn<int>("areaFired");
        QTest::addColumn<int>("ownFired");
        QTest::newRow("the control") << u"own"_s << true << 0 << 1;
        QTest::newRow("a label on the control") << u"label"_s << true << 0 << 1;
        QTest::newRow("the free area") << u"free"_s << true << 1 << 0;
        QTest::newRow("the control, its long press off") << u"own"_s << false << 1 << 0;
        QTest::newRow("a control that opens a menu") << u"menu"_s << true << 0 << 0;
    }
    void aLongPressBelongsToTheControlThatTakesIt() {
        QFETCH(QString, pressed);
        QFETCH(bool, ownOn);
        QFETCH(int, areaFired);
        QFETCH(int, ownFired);
        Pad pad;
        auto* own = new QWidget(&pad.root);
        own->setGeometry(0, 160, 150, 40);
        auto* label = new QLabel(QStringLiteral("교시"), own);
        label->setGeometry(10, 5, 60, 30);
        int ownCalls = 0;
        auto* ownFilter = new LongPressFilter(
            own, [&ownCalls](QPoint) { ++ownCalls; }, pad.timers);
        ownFilter->setEnabled(ownOn);
        QMenu menu;
        menu.addAction(QStringLiteral("고르기"));
        auto* opener = new QPushButton(QStringLiteral("메뉴"), &pad.root);
        opener->setGeometry(160, 160, 100, 40);
        QObject::connect(opener, &QPushButton::pressed, &menu,
                         [&menu, opener] { menu.popup(opener->mapToGlobal(QPoint())); });
        own->show();
        opener->show();

        QWidget* target = pressed == u"own"_s     ? own
                          : pressed == u"label"_s ? label
                          : pressed == u"menu"_s  ? opener
                                                  : &pad.root;
        const QPoint at = pressed == u"free"_s ? QPoint(280, 10) : QPoint(5, 5);
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        pad.timers.advance(LongPressFilter::kHoldMs);
        QCOMPARE(pad.fired.size(), areaFired);
        QCOMPARE(ownCalls, ownFired);
        menu.close();
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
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
