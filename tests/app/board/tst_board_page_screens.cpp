// The screens the board page opens, each through its way in on the board (a card, the header, the footer,
// the focus screen), and how they stack and close.
#include "app/board/board_header.h"
#include "app/board/homework_panels_wiring.h"
#include "core/actions/homework_actions.h"
#include "core/actions/pass_actions.h"
#include "core/logic/homework/passes.h"
#include "core/theme/fonts.h"
#include "features/attendance/attendance_card.h"
#include "features/attendance/attendance_detail.h"
#include "features/common/bottom_message.h"
#include "features/favorites/favorites_panel.h"
#include "features/roles/role_drawer.h"
#include "features/roles/roles_tool.h"
#include "page_board.h"
#include "support/recording_page_launcher.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace veltro;

Q_DECLARE_METATYPE(veltro::Overlay)

namespace {

using Board = test::PageBoard;

} // namespace

class TestBoardPageScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { registerBuiltInFonts(); }

    // The attendance card shows the document's entries for the board's day; its tap opens the tool.
    void attendanceCardOpensTheTool() {
        const AttendanceEntry away{.id = u"a"_s, .student = u"가"_s, .from = u"20250304"_s, .to = u"20250304"_s};
        Board b([&](AppConfig c) { return c.copyWith({.attendance = QList<AttendanceEntry>{away}}); });
        auto* card = b.named<AttendanceCard>(u"attendance-card"_s);
        QVERIFY(card && card->isVisible());
        QCOMPARE(card->inputs().today, u"20250304"_s);
        QCOMPARE(card->inputs().attendance, QList<AttendanceEntry>{away});
        b.click(card, QPoint(4, 4));
        QCOMPARE(b.board().view().overlay, Overlay::attendance);
    }

    // The roles and clubs tools and today's role drawer are the real screens, over the document's lists.
    void rolesScreens() {
        const Assignment chalk{.id = u"r1"_s, .name = u"칠판"_s, .members = {u"가"_s}};
        Board b(
            [&](AppConfig c) { return c.copyWith({.roles = QList<Assignment>{chalk}, .clubs = QList<Assignment>{}}); });
        b.board().openOverlay(Overlay::roles);
        b.settle();
        QVERIFY(qobject_cast<RolesTool*>(b.page().layer(u"roles"_s)));
        b.board().openOverlay(Overlay::clubs);
        b.settle();
        auto* clubs = qobject_cast<RolesTool*>(b.page().layer(u"clubs"_s));
        QVERIFY(clubs && !clubs->panel());
        b.board().closeOverlay();
        b.board().setSidePanel(SidePanel::roles);
        b.settle();
        auto* drawer = b.page().layer(u"roleDrawer"_s);
        QVERIFY(drawer);
        auto* roles = drawer->findChild<RoleDrawer*>();
        QVERIFY(roles);
        QCOMPARE(roles->cards().size(), 1);
        b.click(roles->cards().first());
        QCOMPARE(b.store.config().roleChecks.value(u"20250304"_s), QStringList{u"r1"_s});
    }

    void toolsFromTheFocusScreenGoBack() {
        Board b;
        b.board().openOverlay(Overlay::focus);
        b.board().toolFromFocus(Overlay::groups);
        QVERIFY(b.page().layer(u"groups"_s));
        b.click(b.page().layer(u"groups"_s)->findChild<QWidget*>(u"tool-shell-close"_s));
        QCOMPARE(b.board().view().overlay, Overlay::focus);
        b.board().openOverlay(Overlay::groups);
        b.click(b.page().layer(u"groups"_s)->findChild<QWidget*>(u"tool-shell-close"_s));
        QCOMPARE(b.board().view().overlay, Overlay::none);
    }

    // Body, overlay, QR spotlight, drawers and the bottom message, from the bottom up; a drawer of a
    // homework that is gone shows nothing.
    void layersStackInOrder() {
        Board b;
        b.board().openOverlay(Overlay::focus);
        b.board().setQrShown(QrLink{.content = u"https://example.com"_s});
        b.board().setSidePanel(SidePanel::coupons);
        b.board().setDrawerHomework(u"gone"_s);
        QVERIFY(!b.page().layer(u"homeworkDrawer"_s));
        const QObjectList order = b.page().children();
        const auto at = [&](const QString& key) { return order.indexOf(b.page().layer(key)); };
        QVERIFY(at(u"focus"_s) >= 0);
        QVERIFY(at(u"focus"_s) < at(u"qrSpotlight"_s));
        QVERIFY(at(u"qrSpotlight"_s) < at(u"couponDrawer"_s));
        QVERIFY(at(u"couponDrawer"_s) < order.indexOf(b.page().message()));
        // Closing the spotlight leaves the focus screen under it.
        b.click(b.page().layer(u"qrSpotlight"_s)->findChild<QWidget*>(u"qr-spotlight-close"_s));
        QVERIFY(!b.board().view().qrShown);
        QCOMPARE(b.board().view().overlay, Overlay::focus);
    }

    // The drawers slide over the whole board behind their own scrim, whatever holds the sliding frame.
    void drawersCoverTheBoard() {
        Board b([](AppConfig c) {
            return c.copyWith(
                {.students = QStringList{u"1 김가람"_s, u"2 이나래"_s},
                 .homework = QList<Homework>{Homework{.id = u"h1"_s, .text = u"일기"_s, .due = u"20250304"_s}}});
        });
        b.board().setDrawerHomework(u"h1"_s);
        b.settle();
        QVERIFY(b.page().layer(u"homeworkDrawer"_s));
        QCOMPARE(b.page().layer(u"homeworkDrawer"_s)->geometry(), b.page().rect());
        b.board().setDrawerHomework(std::nullopt);
        b.board().setSidePanel(SidePanel::coupons);
        b.settle();
        QCOMPARE(b.page().layer(u"couponDrawer"_s)->geometry(), b.page().rect());
    }

    // The group maker on the board prints its sheet under the class as the header names it.
    void groupSheetCarriesTheClass() {
        Board b([](AppConfig c) {
            return c.copyWith({.grade = 3, .classNo = u"2"_s, .students = QStringList{u"1 김가람"_s, u"2 이나래"_s}});
        });
        b.board().openOverlay(Overlay::groups);
        QWidget* groups = b.page().layer(u"groups"_s);
        QVERIFY(groups);
        b.click(groups->findChild<QWidget*>(u"groups-draw"_s));
        test::RecordingPageLauncher launcher;
        b.click(groups->findChild<QWidget*>(u"groups-print"_s));
        QCOMPARE(launcher.opened.size(), 1);
        QFile page(launcher.opened.first());
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(page.readAll()).contains(u"3학년 2반"_s));
    }

    // Deleting the homework of the open drawer closes the drawer for good: the same id coming back
    // (an undone delete) does not open it again.
    void deletingTheHomeworkClosesItsDrawer() {
        const Homework diary{.id = u"h1"_s, .text = u"일기"_s, .due = u"20250304"_s};
        Board b([&](AppConfig c) {
            return c.copyWith({.students = QStringList{u"1 김가람"_s}, .homework = QList<Homework>{diary}});
        });
        b.board().setDrawerHomework(u"h1"_s);
        b.settle();
        QVERIFY(b.page().layer(u"homeworkDrawer"_s));
        HomeworkActions::removeHomework(b.store, u"h1"_s, b.clock);
        b.settle();
        QVERIFY(!b.page().layer(u"homeworkDrawer"_s));
        QCOMPARE(b.board().view().drawerHomeworkId, std::nullopt);
        b.store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
            return c.copyWith({.homework = QList<Homework>{diary}});
        });
        b.settle();
        QVERIFY(!b.page().layer(u"homeworkDrawer"_s));
    }

    // The attendance overlay writes through the attendance actions and closes back to the board.
    void attendanceTool() {
        Board b([](AppConfig c) { return c.copyWith({.students = QStringList{u"1 김가람"_s, u"2 이나래"_s}}); });
        b.board().openOverlay(Overlay::attendance);
        b.settle();
        auto* tool = qobject_cast<AttendanceDetail*>(b.page().layer(u"attendance"_s));
        QVERIFY(tool);
        QCOMPARE(tool->from(), u"20250304"_s);
        b.click(tool->findChild<QWidget*>(u"attendance-student-이나래"_s));
        b.click(tool->findChild<QWidget*>(u"attendance-add"_s));
        QCOMPARE(b.store.config().attendance.size(), 1);
        QCOMPARE(b.store.config().attendance.first().student, u"이나래"_s);
        b.click(tool->findChild<QWidget*>(u"tool-shell-close"_s));
        QCOMPARE(b.board().view().overlay, Overlay::none);
    }

    // The footer's star chip opens the favourites panel, whose additions reach the document and the bar.
    void favoritesFromTheFooter() {
        Board b;
        b.click(b.named(u"favorites-empty-add"_s));
        auto* panel = qobject_cast<FavoritesPanel*>(b.page().layer(u"favorites"_s));
        QVERIFY(panel);
        panel->findChild<QLineEdit*>(u"favorite-address-field"_s)->setText(u"www.school.kr"_s);
        b.click(panel->findChild<QWidget*>(u"favorite-address-add"_s));
        QCOMPARE(b.store.config().favorites.size(), 1);
        QCOMPARE(b.store.config().favorites.first().path, u"https://www.school.kr"_s);
        QVERIFY(panel->findChild<QWidget*>(u"favorite-open-"_s + b.store.config().favorites.first().id));
        b.click(panel->findChild<QWidget*>(u"tool-shell-close"_s));
        QCOMPARE(b.board().view().overlay, Overlay::none);
        QVERIFY(!b.named(u"favorites-empty-add"_s)->isVisible());
        b.click(b.named(u"favorites-add-more"_s));
        QCOMPARE(b.board().view().overlay, Overlay::favorites);
    }

    // Each way in from the board's header, its week card and the focus screen opens a real screen: the
    // screen its key names, and nowhere a screen that only says it is coming.
    void everyEntryOpensItsScreen() {
        Board b;
        const auto noComingSoon = [&] {
            for (const QLabel* label : b.root->findChildren<QLabel*>())
                QVERIFY2(!label->isVisible() || !label->text().contains(u"준비 중"_s), qPrintable(label->text()));
            for (const QAbstractButton* button : b.root->findChildren<QAbstractButton*>())
                QVERIFY2(!button->isVisible() || !button->text().contains(u"준비 중"_s), qPrintable(button->text()));
        };
        const auto opened = [&](Overlay overlay) {
            QCOMPARE(b.board().view().overlay, overlay);
            QWidget* screen = b.page().layer(overlayKey(overlay));
            QVERIFY2(screen && screen->isVisible(), qPrintable(overlayKey(overlay)));
            noComingSoon();
            b.board().closeOverlay();
            b.settle();
        };

        b.click(b.named(u"students-button"_s));
        opened(Overlay::students);
        b.click(b.named(u"settings-button"_s));
        opened(Overlay::settings);
        for (qsizetype i = 0; i < BoardHeader::toolMenuEntries().size(); ++i) {
            b.click(b.named(u"tools-button"_s));
            auto* menu = b.named<QMenu>(u"tools-menu"_s);
            QVERIFY(menu);
            menu->actions().at(i)->trigger();
            menu->close();
            b.settle();
            opened(BoardHeader::toolMenuEntries().at(i).overlay);
        }
        b.click(b.named(u"events-repeats"_s));
        opened(Overlay::homeworkRepeats);
        b.click(b.named(u"events-history"_s));
        opened(Overlay::homeworkHistory);

        b.click(b.named(u"coupon-battery"_s));
        opened(Overlay::coupons);

        // From the focus screen: the coupons drawer over it, the group maker that goes back to it, and the
        // QR tool while no link is starred.
        b.board().openOverlay(Overlay::focus);
        b.settle();
        b.click(b.named(u"panel-coupons"_s));
        QVERIFY(b.page().layer(u"couponDrawer"_s));
        QCOMPARE(b.board().view().overlay, Overlay::focus);
        b.board().setSidePanel(std::nullopt);
        b.settle();
        b.click(b.named(u"panel-groups"_s));
        QVERIFY(b.page().layer(u"groups"_s));
        b.click(b.page().layer(u"groups"_s)->findChild<QWidget*>(u"tool-shell-close"_s));
        QCOMPARE(b.board().view().overlay, Overlay::focus);
        b.click(b.named(u"panel-qr"_s));
        opened(Overlay::qr);
    }

    // The notice page opened from the chalkboard closes back to it while today has a notice to show,
    // and to the board when it has none.
    void noticePageClosesBackToTheChalkboard_data() {
        QTest::addColumn<QString>("notice");
        QTest::addColumn<Overlay>("after");
        QTest::newRow("today's notice") << u"우유 급식 확인"_s << Overlay::noticeBig;
        QTest::newRow("no notice today") << QString() << Overlay::none;
    }
    void noticePageClosesBackToTheChalkboard() {
        QFETCH(QString, notice);
        QFETCH(Overlay, after);
        Board b([&](AppConfig c) {
            OrderedMap<QString, QString> notices;
            if (!notice.isEmpty())
                notices.insert(u"20250304"_s, notice);
            return c.copyWith({.notices = notices});
        });
        b.board().openOverlay(Overlay::noticeBig);
        b.settle();
        QWidget* spotlight = b.page().layer(u"noticeBig"_s);
        b.click(spotlight->findChild<QWidget*>(u"notice-spotlight-edit"_s));
        QWidget* page = spotlight->findChild<QWidget*>(u"notice-spotlight-page"_s);
        QVERIFY(page);
        b.click(page);
        QCOMPARE(b.board().view().overlay, Overlay::notice);
        b.click(b.page().layer(u"notice"_s)->findChild<QWidget*>(u"notice-page-close"_s));
        QCOMPARE(b.board().view().overlay, after);
        // Once back on the board, the page opened some other way closes to the board.
        b.board().openOverlay(Overlay::notice);
        b.settle();
        b.click(b.page().layer(u"notice"_s)->findChild<QWidget*>(u"notice-page-close"_s));
        QCOMPARE(b.board().view().overlay, Overlay::none);
    }

    // The coupon drawer takes a pass back only from students who still hold one of the kind; when nobody
    // does, the document is not written at all.
    void couponDrawerTakesPassesOnlyFromHolders() {
        Board b([](AppConfig c) { return c.copyWith({.students = QStringList{u"1 가온"_s, u"2 나래"_s}}); });
        const QString kind = kHomeworkPassId.toString();
        PassActions::grantPassToAll(b.store, {u"1 가온"_s}, u"선생님이 줌"_s, kind, b.clock);
        const CouponDrawer::Callbacks drawer = couponDrawerCallbacks(StoreEdits(&b.store, b.clock), {});
        drawer.revokePass({u"1 가온"_s, u"2 나래"_s}, kind);
        const QList<PassTxn> afterOne = b.store.config().passes;
        QCOMPARE(afterOne.size(), 2);
        QCOMPARE(balanceOf(afterOne, u"가온"_s, kind), 0);
        QCOMPARE(balanceOf(afterOne, u"나래"_s, kind), 0);
        QSignalSpy written(&b.store, &ConfigStore::changed);
        drawer.revokePass({u"1 가온"_s, u"2 나래"_s}, kind);
        QCOMPARE(b.store.config().passes, afterOne);
        QCOMPARE(written.count(), 0);
    }
};

QTEST_MAIN(TestBoardPageScreens)
#include "tst_board_page_screens.moc"
