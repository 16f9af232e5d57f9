/*
 * Tests a drawer that covers its whole board and slides a panel in from the right edge, closing it
 * by a tap outside the panel or by the header's close button. DrawerPage builds a themed board
 * with a drawer around a header, wires the header's close request to closeDrawer and paints once.
 * waitOpen lets each test wait for the opening slide to end before it measures or taps.
 */
#include "features/tools/side_drawer.h"

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "support/ui_screenshot.h"

#include <QAbstractButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// A themed board with a drawer of the homework kind over it.
struct DrawerPage {
    QWidget board;
    // A QPointer turns null if the drawer is deleted elsewhere, so a test can tell whether it
    // still exists.
    QPointer<SideDrawer> drawer;
    SideDrawerHeader* header = new SideDrawerHeader(u"숙제"_s);

    explicit DrawerPage(QSize size) {
        BoardTheme::place(&board, BoardTheme{});
        board.resize(size);
        drawer = new SideDrawer(u"homework-drawer"_s, &board);
        drawer->setContent(header);
        QObject::connect(header, &SideDrawerHeader::closeRequested, drawer, &SideDrawer::closeDrawer);
        (void)test::renderWidget(board, size);
    }
    [[nodiscard]] bool waitOpen() const {
        // Polls for up to 2000 ms and returns false if slide() never reaches exactly 1.0.
        return QTest::qWaitFor([this] { return drawer->slide() == 1.0; }, 2000);
    }
};

} // namespace

class TestSideDrawer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void panelWidth_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("panel");
        // Expected panel widths for each screen width: 1920 gives 760, 1024 gives 480, and 1500
        // gives 600.
        QTest::newRow("full hd") << 1920 << 760;
        QTest::newRow("small screen") << 1024 << 480;
        QTest::newRow("in between") << 1500 << 600;
    }
    void panelWidth() {
        QFETCH(int, screen);
        QFETCH(int, panel);
        DrawerPage page({screen, 600});
        QVERIFY(page.waitOpen());
        QWidget* drawerPanel = page.drawer->findChild<QWidget*>(u"homework-drawer"_s);
        QVERIFY(drawerPanel != nullptr);
        // The open panel hugs the right edge at full height: at 1024 wide the panel is 480 wide
        // and starts at x 544.
        QCOMPARE(drawerPanel->geometry(), QRect(screen - panel, 0, panel, 600));
        // The drawer itself spans the board, so any tap beside the panel lands on the drawer and
        // not on the board.
        QCOMPARE(page.drawer->geometry(), page.board.rect());
    }

    // Checked before anything is drawn: on a busy machine the first frame can take longer than the slide.
    void slidesInFromTheRight() {
        QWidget board;
        BoardTheme::place(&board, BoardTheme{});
        board.resize(1024, 600);
        auto* drawer = new SideDrawer(u"homework-drawer"_s, &board);
        QCOMPARE(drawer->slide(), 0.0);
        // Before the slide starts, the panel sits just past the right edge.
        QCOMPARE(drawer->panel()->x(), 1024);
        QVERIFY(QTest::qWaitFor([drawer] { return drawer->slide() == 1.0; }, 2000));
        QCOMPARE(drawer->panel()->x(), 1024 - 480);
    }

    void scrimTapClosesAfterSlidingOut() {
        DrawerPage page({1024, 600});
        QVERIFY(page.waitOpen());
        QSignalSpy closed(page.drawer, &SideDrawer::closed);
        // A tap on the panel is the drawer's own.
        QTest::mouseClick(page.drawer->panel(), Qt::LeftButton, {}, QPoint(200, 300));
        QVERIFY(!page.drawer->isClosing());

        // The tap is at x 100, left of the panel's edge at 544, so it lands on the uncovered part
        // of the drawer.
        QTest::mouseClick(page.drawer, Qt::LeftButton, {}, QPoint(100, 300));
        QVERIFY(page.drawer->isClosing());
        QCOMPARE(closed.size(), 0); // not before it has slid out
        QVERIFY(closed.wait(2000));
        QCOMPARE(page.drawer->slide(), 0.0);
        QVERIFY(page.drawer->panel()->x() >= 1024);
        // A second tap while closed does not close it twice.
        QTest::mouseClick(page.drawer, Qt::LeftButton, {}, QPoint(100, 300));
        QVERIFY(!page.drawer->isSliding());
        QCOMPARE(closed.size(), 1);
    }

    void headerCloseButtonClosesTheDrawer() {
        DrawerPage page({1024, 600});
        QVERIFY(page.waitOpen());
        QSignalSpy closed(page.drawer, &SideDrawer::closed);
        QTest::mouseClick(page.header->findChild<QAbstractButton*>(u"side-drawer-close"_s), Qt::LeftButton);
        QVERIFY(closed.wait(2000));
    }

    void drawerRemovedByItsOwnerIsNotClosedAgain() {
        DrawerPage page({1024, 600});
        QVERIFY(page.waitOpen());
        QSignalSpy closed(page.drawer, &SideDrawer::closed);
        page.drawer->closeDrawer();
        // Without a parent, the drawer finishes its slide but never emits closed.
        page.drawer->setParent(nullptr); // the owner took it away meanwhile
        QVERIFY(page.drawer->isSliding());
        QTRY_VERIFY(!page.drawer->isSliding());
        QCOMPARE(closed.size(), 0);
        // The drawer no longer has a parent to delete it, so the test deletes it itself.
        delete page.drawer;
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestSideDrawer)
#include "tst_side_drawer.moc"
