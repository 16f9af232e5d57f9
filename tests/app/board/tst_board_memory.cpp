// What the board keeps of a screen once the teacher has closed it: nothing of the screen itself, and the shared
// pool's threads stay for the next one.
#include "app/board/board_page.h"
#include "platform/large_pages.h"
#include "support/ui_board.h"

#include <QPointer>
#include <QTest>
#include <QThreadPool>

using namespace Qt::StringLiterals;
using namespace veltro;

class TestBoardMemory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void closedScreenIsDeleted_data();
    void closedScreenIsDeleted();
    void sharedPoolKeepsItsThreads();
};

void TestBoardMemory::closedScreenIsDeleted_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("close");
    QTest::newRow("homework drawer") << u"homeworkDrawer"_s << u"side-drawer-close"_s;
    QTest::newRow("coupon drawer") << u"couponDrawer"_s << u"side-drawer-close"_s;
    QTest::newRow("homework record") << overlayKey(Overlay::homeworkHistory) << u"tool-shell-close"_s;
    QTest::newRow("student manager") << overlayKey(Overlay::students) << u"tool-shell-close"_s;
    QTest::newRow("attendance tool") << overlayKey(Overlay::attendance) << u"tool-shell-close"_s;
    QTest::newRow("seat maker") << overlayKey(Overlay::seats) << u"tool-shell-close"_s;
    QTest::newRow("class coupons") << overlayKey(Overlay::coupons) << u"tool-shell-close"_s;
    QTest::newRow("settings") << overlayKey(Overlay::settings) << u"settings-close"_s;
}

// Opened from the board, closed with its own close button as the teacher does: the screen and everything in it
// are deleted, and opening it again makes one screen, not a second beside a hidden first.
void TestBoardMemory::closedScreenIsDeleted() {
    QFETCH(QString, key);
    QFETCH(QString, close);
    test::BoardOnDisk b(QDateTime(QDate(2024, 10, 14), QTime(10, 0)), [](AppConfig c) {
        c.students = {u"1 가온 남"_s, u"2 나래 여"_s};
        c.homework = {Homework{.id = u"h1"_s, .text = u"일기"_s, .due = u"20241014"_s}};
        return c;
    });
    const auto open = [&] {
        if (key == u"homeworkDrawer"_s)
            b.board().setDrawerHomework(u"h1"_s);
        else if (key == u"couponDrawer"_s)
            b.board().setSidePanel(SidePanel::coupons);
        else
            b.board().openOverlay(*overlayOfKey(key));
        b.settle();
        return b.page().layer(key);
    };
    for (int round = 0; round < 2; ++round) {
        QPointer<QWidget> screen = open();
        QVERIFY(screen);
        const QList<QPointer<QWidget>> inside = [&] {
            QList<QPointer<QWidget>> all;
            for (QWidget* child : screen->findChildren<QWidget*>())
                all.append(child);
            return all;
        }();
        QVERIFY(b.click(close, screen));
        QVERIFY(QTest::qWaitFor([&] {
            b.settle();
            return b.page().layer(key) == nullptr && screen.isNull();
        }));
        QVERIFY(std::all_of(inside.cbegin(), inside.cend(), [](const QPointer<QWidget>& w) { return w.isNull(); }));
    }
}

// The program's memory set-up keeps the shared pool's threads for the whole run: Qt's painter hands large fills
// to that pool, and a board opens its screens minutes apart, far beyond Qt's own 30 seconds.
void TestBoardMemory::sharedPoolKeepsItsThreads() {
    platform::setUpMemory();
    QCOMPARE(QThreadPool::globalInstance()->expiryTimeout(), -1);
}

QTEST_MAIN(TestBoardMemory)
#include "tst_board_memory.moc"
