#include "app/board/board_page.h"
#include "app/window_ops.h"
#include "support/ui_board.h"

#include <QTest>
#include <QWindow>
#include <functional>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

// The board on a class file, and clicks delivered to its window as the window system delivers them: the
// window hands each press to the widget under it, which passes it up to its parents when it does not take
// it, and a second press soon after the first arrives as a double click. The board's clock and the
// clicks' time stamps move on together.
struct ClickedBoard {
    test::BoardOnDisk board{QDateTime(QDate(2025, 3, 4), QTime(10, 15))};
    int stamp = 1'000'000;
    int fullScreenChanges = 0;

    ClickedBoard() {
        // As in the classroom, the board fills the display.
        toggleFullScreen(*board.window());
        board.settle();
        m_watch.onChange = [this] { ++fullScreenChanges; };
        board.window()->installEventFilter(&m_watch);
    }

    void click(QWidget* on) {
        test::systemClick(*board.window(), on->mapTo(board.window(), QPointF(on->rect().center())), stamp);
        board.settle();
    }
    void wait(int ms) {
        stamp += ms;
        board.timers.advance(ms);
    }

private:
    struct Watch final : QObject {
        std::function<void()> onChange;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::WindowStateChange) {
                const auto* change = static_cast<QWindowStateChangeEvent*>(event);
                if (change->oldState().testFlag(Qt::WindowFullScreen) !=
                    static_cast<QWidget*>(watched)->windowState().testFlag(Qt::WindowFullScreen))
                    onChange();
            }
            return false;
        }
    } m_watch;
};

} // namespace

// Two clicks of the mouse on the board toggle full screen; one click never does, wherever it lands.
class TestBoardFullScreenClicks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twoClicksToggleOneNever_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QList<int>>("gaps"); // ms before each click after the first
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("toggles");
        QTest::newRow("one click on a label in a card") << u"events-empty"_s << QList<int>{} << false << 0;
        QTest::newRow("one click on a button") << u"events-prev"_s << QList<int>{} << false << 0;
        QTest::newRow("two clicks on a label, 100 ms apart") << u"events-empty"_s << QList<int>{100} << false << 1;
        QTest::newRow("two clicks, 600 ms apart") << u"events-empty"_s << QList<int>{600} << false << 0;
        QTest::newRow("three clicks: one pair") << u"events-empty"_s << QList<int>{100, 100} << false << 1;
        QTest::newRow("two clicks while the layout is edited") << u"events-empty"_s << QList<int>{100} << true << 0;
    }
    void twoClicksToggleOneNever() {
        QFETCH(QString, target);
        QFETCH(QList<int>, gaps);
        QFETCH(bool, editing);
        QFETCH(int, toggles);
        ClickedBoard b;
        b.board.board().setEditing(editing);
        b.board.settle();
        QWidget* on = b.board.find(target);
        QVERIFY2(on, qPrintable(target));
        QVERIFY(b.board.window()->isFullScreen());

        b.click(on);
        QCOMPARE(b.fullScreenChanges, 0);
        for (const int gap : gaps) {
            b.wait(gap);
            b.click(on);
        }
        QCOMPARE(b.fullScreenChanges, toggles);
        QCOMPARE(b.board.window()->isFullScreen(), toggles % 2 == 0);
    }
};

QTEST_MAIN(TestBoardFullScreenClicks)
#include "tst_board_full_screen_clicks.moc"
