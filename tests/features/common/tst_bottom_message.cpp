/*
 * Tests the bottom message bar against fake timers, so advance() drives its timeouts instead of
 * wall time. Each test builds a Host, shows plain messages or undo offers, then checks the text,
 * the count of pending timers and whether an offer's action ran.
 */
#include "features/common/bottom_message.h"

#include "core/theme/app_theme.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"

#include <QAbstractButton>
#include <QTest>

namespace veltro {

namespace {

// Member order matters: the clock is built before the timers, which take its address, and the
// timers before the message, which is built with them. On destruction root deletes the message
// before the timers go.
struct Host {
    test::FakeClock clock;
    test::FakeTimers timers{&clock};
    QWidget root;
    BottomMessage* message = new BottomMessage(&root, timers);

    Host() {
        BoardTheme::place(&root, BoardTheme{});
        root.resize(800, 500);
        root.show();
    }
    // Finds the button by object name anywhere under root. On a missing or hidden button QVERIFY2
    // records a failure naming it and returns from tap.
    void tap(const QString& name) const {
        auto* button = root.findChild<QAbstractButton*>(name);
        QVERIFY2(button && button->isVisible(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

} // namespace

class TestBottomMessage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A plain message stays its four seconds, then goes; a newer one replaces it and starts its own time.
    void aPlainMessageGoesAfterItsTime() {
        Host host;
        host.message->show(QStringLiteral("첫 소식"));
        // After 3000 ms the second show must restart the time. Since 3000 + kDefaultMs - 1 is past
        // the first deadline, the second text can only still be there if its own timer started
        // anew.
        host.timers.advance(3000);
        host.message->show(QStringLiteral("둘째 소식"));
        host.timers.advance(BottomMessage::kDefaultMs - 1);
        QCOMPARE(host.message->text(), QStringLiteral("둘째 소식"));
        // The last millisecond reaches the second message's deadline, and no timer may be left
        // pending afterwards.
        host.timers.advance(1);
        QVERIFY(host.message->text().isEmpty());
        QCOMPARE(host.timers.pendingCount(), 0);
    }

    // An undo offer waits for the teacher; its action runs once and the offer goes first.
    void anOfferStaysUntilTakenOrClosed() {
        Host host;
        int undone = 0;
        // Shown with a duration argument of 0 and a trailing true; the test expects this offer to
        // outlast a minute of fake time.
        host.message->show(QStringLiteral("지웠어요"), {QStringLiteral("되돌리기"), [&] { ++undone; }}, 0, true);
        host.timers.advance(60'000);
        QCOMPARE(host.message->text(), QStringLiteral("지웠어요"));
        host.tap(QStringLiteral("bottom-message-action"));
        QCOMPARE(undone, 1);
        QVERIFY(host.message->text().isEmpty());

        // A second offer dismissed with the close button must clear without running its action, so
        // undone stays 1.
        host.message->show(QStringLiteral("지웠어요"), {QStringLiteral("되돌리기"), [&] { ++undone; }}, 0, true);
        host.tap(QStringLiteral("bottom-message-close"));
        QVERIFY(host.message->text().isEmpty());
        QCOMPARE(undone, 1);
    }

    // A plain message that replaces an offer drops the offer's action.
    void aNewMessageDropsTheOldOffer() {
        Host host;
        int undone = 0;
        host.message->show(QStringLiteral("지웠어요"), {QStringLiteral("되돌리기"), [&] { ++undone; }}, 0, true);
        // The plain message hides the action button, and after the default time it clears while
        // the old offer's callback never runs.
        host.message->show(QStringLiteral("복사했어요"));
        QVERIFY(!host.root.findChild<QAbstractButton*>(QStringLiteral("bottom-message-action"))->isVisible());
        host.timers.advance(BottomMessage::kDefaultMs);
        QVERIFY(host.message->text().isEmpty());
        QCOMPARE(undone, 0);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestBottomMessage)
#include "tst_bottom_message.moc"
