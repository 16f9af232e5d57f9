#include "app/board/board_page.h"
#include "app/board/closed_layer_guard.h"
#include "features/tools/side_drawer.h"
#include "support/ui_board.h"

#include <QTest>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

// The board with one homework, and clicks delivered to its window as the system delivers them. The board's
// clock and the clicks' time stamps move on together; the stamps keep rising from one board to the next, so
// the system never pairs the last click on one board with the first on another.
struct TappedBoard {
    test::BoardOnDisk board{QDateTime(QDate(2025, 3, 4), QTime(10, 15)),
                            [](const AppConfig& c) { return test::withReadingLogs(c, 1); }};
    int closeRequests = 0;

    TappedBoard() {
        stamp() += kApartMs;
        m_watch.onClose = [this] { ++closeRequests; };
        board.window()->installEventFilter(&m_watch);
    }

    [[nodiscard]] QWidget* layer(const QString& key) const { return board.page().layer(key); }

    // Opens the layer with this key and waits for a drawer to have slid in, so its buttons stand still.
    QWidget* open(const QString& key) {
        BoardController& c = board.board();
        if (const std::optional<Overlay> overlay = overlayOfKey(key))
            c.openOverlay(*overlay);
        else if (key == sidePanelKey(SidePanel::roles))
            c.setSidePanel(SidePanel::roles);
        else if (key == u"homeworkDrawer"_s)
            c.setDrawerHomework(u"h0"_s);
        else if (key == u"qrSpotlight"_s)
            c.setQrShown(QrLink{.id = u"q1"_s, .content = u"https://example.com"_s});
        board.settle();
        // A screen lays itself out on the posted request that showing it made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QWidget* shown = layer(key);
        const SideDrawer* drawer = qobject_cast<SideDrawer*>(shown);
        if (!drawer && shown)
            drawer = shown->findChild<SideDrawer*>();
        if (drawer)
            (void)QTest::qWaitFor([drawer] { return !drawer->isSliding(); });
        return shown;
    }
    [[nodiscard]] QPoint centreOf(const QWidget* widget) const { return inWindow(widget).center(); }
    // The middle of the part of `widget` that lies over the header's power button, in the window.
    [[nodiscard]] QPoint overPowerButton(const QWidget* widget) const {
        const QRect over = inWindow(widget).intersected(inWindow(board.find(u"quit-button"_s)));
        return over.isEmpty() ? QPoint() : over.center();
    }
    void click(QPoint at) {
        test::systemClick(*board.window(), at, stamp());
        board.settle();
    }
    // The teacher's hand waits this long: the screens' slides run meanwhile, and the board's clock moves on.
    void wait(int ms) {
        QTest::qWait(ms);
        later(ms);
    }
    // The board's clock and the system's stamps move on alone.
    void later(int ms) {
        stamp() += ms;
        board.timers.advance(ms);
    }
    // Waits for the layer to finish closing and for the board to take it away.
    [[nodiscard]] bool gone(const QString& key) {
        return QTest::qWaitFor([&] {
            board.settle();
            return !layer(key);
        });
    }

private:
    static constexpr int kApartMs = 10'000;

    static ulong& stamp() {
        static ulong last = 1'000'000;
        return last;
    }
    [[nodiscard]] QRect inWindow(const QWidget* widget) const {
        return {widget->mapTo(board.window(), QPoint(0, 0)), widget->size()};
    }

    struct Watch final : QObject {
        std::function<void()> onClose;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Close)
                onClose();
            return false;
        }
    } m_watch;
};

} // namespace

// Every drawer's and screen's 닫기 lies partly over the header's power button, which ends the board on one
// tap. A teacher's double tap on 닫기 closes the drawer or screen and must not end the board.
class TestBoardClosedLayerTaps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSecondTapOnCloseEndsNothing_data() {
        QTest::addColumn<QString>("layer");
        QTest::addColumn<QString>("close");
        QTest::addColumn<int>("gap"); // ms between the two clicks
        const QList<std::pair<QString, QString>> layers{
            {u"roleDrawer"_s, u"side-drawer-close"_s},   {u"homeworkDrawer"_s, u"side-drawer-close"_s},
            {u"qrSpotlight"_s, u"qr-spotlight-close"_s}, {u"weekMeal"_s, u"tool-shell-close"_s},
            {u"mealBig"_s, u"card-spotlight-close"_s},   {u"focus"_s, u"focus-close"_s},
        };
        // 150 ms: the system makes the second press a double click too; 400 ms: past a drawer's slide.
        for (const auto& [layer, close] : layers) {
            for (const int gap : {150, 400})
                QTest::addRow("%s, %d ms apart", qPrintable(layer), gap) << layer << close << gap;
        }
    }
    void aSecondTapOnCloseEndsNothing() {
        QFETCH(QString, layer);
        QFETCH(QString, close);
        QFETCH(int, gap);
        TappedBoard b;
        QWidget* shown = b.open(layer);
        QVERIFY2(shown, qPrintable(layer));
        const QPoint at = b.overPowerButton(b.board.find(close, shown));
        QVERIFY2(!at.isNull(), "the close button lies clear of the power button");

        b.click(at);
        b.wait(gap);
        b.click(at);

        QVERIFY(b.gone(layer));
        QCOMPARE(b.closeRequests, 0);
        // Nor did the second press of a double tap reach it as a double click, to leave it held down.
        QVERIFY(!b.board.find<QAbstractButton>(u"quit-button"_s)->isDown());
    }

    // A drawer sliding out carries its controls under the teacher's finger as she taps the board beside it:
    // the tap reaches none of them and changes nothing. A double click's time after the drawer is gone, a
    // tap reaches the board again.
    void aClosingDrawerTakesNoTap() {
        TappedBoard b;
        const QString key = u"homeworkDrawer"_s;
        QWidget* shown = b.open(key);
        QVERIFY(shown);
        auto* drawer = shown->findChild<SideDrawer*>();
        QWidget* card = b.board.find(u"student-card-가온"_s, shown);
        QVERIFY(drawer && card);
        const AppConfig before = b.board.store.config();

        b.click(b.centreOf(b.board.find(u"side-drawer-close"_s, shown)));
        QVERIFY(drawer->isClosing() && drawer->isSliding());
        // Held halfway out however slow the machine, the drawer's student card under the finger.
        auto* slide = drawer->findChild<QVariantAnimation*>();
        slide->pause();
        slide->setCurrentTime(SideDrawer::slideMs / 2);
        b.later(100);
        b.click(b.centreOf(card));
        slide->resume();
        QVERIFY(b.gone(key));
        QVERIFY2(b.board.store.config() == before, "a student was marked through a closing drawer");
        QVERIFY(!b.board.store.hasPendingSave());

        b.later(ClosedLayerGuard::kAfterMs + 1);
        b.click(b.centreOf(b.board.find(u"meal-card"_s)));
        QVERIFY(b.layer(u"mealBig"_s));
    }

    void oneTapOnThePowerButtonEndsTheBoard_data() {
        QTest::addColumn<bool>("drawerClosedBefore");
        QTest::newRow("nothing was open") << false;
        QTest::newRow("a drawer closed a double click's time before") << true;
    }
    void oneTapOnThePowerButtonEndsTheBoard() {
        QFETCH(bool, drawerClosedBefore);
        TappedBoard b;
        const QPoint power = b.overPowerButton(b.board.find(u"quit-button"_s));
        if (drawerClosedBefore) {
            const QString drawer = sidePanelKey(SidePanel::roles);
            b.click(b.overPowerButton(b.board.find(u"side-drawer-close"_s, b.open(drawer))));
            QVERIFY(b.gone(drawer));
            b.later(ClosedLayerGuard::kAfterMs + 1);
        }
        b.click(power);
        QCOMPARE(b.closeRequests, 1);
    }
};

QTEST_MAIN(TestBoardClosedLayerTaps)
#include "tst_board_closed_layer_taps.moc"
