/*
 * Tests the classroom board in three layers: the grid's pure geometry functions, a bare BoardGrid
 * driven by raw mouse events, and whole pages built by test::PageBoard from a config. The free
 * functions `mouse` and `dragOn` deliver synthetic presses, moves and releases straight to one
 * widget, skipping the window. `Grid` turns each callback of the grid into a text line in `calls`,
 * so a gesture test compares that list, and an empty list means the gesture reported nothing. Page
 * tests find widgets by object name, click them, let the board settle and then read the board's
 * view, the config store, or the screenshots and renders.
 */
#include "app/board/board_grid.h"
#include "app/board/board_header.h"
#include "app/board/board_page.h"
#include "app/board/homework_panels_wiring.h"
#include "app/veltro_app.h"
#include "core/actions/classroom_actions.h"
#include "core/actions/homework_actions.h"
#include "core/actions/pass_actions.h"
#include "core/data/board_data_store.h"
#include "core/logic/classroom/board_layout.h"
#include "core/logic/homework/passes.h"
#include "core/store/config_store.h"
#include "core/store/stored_config.h"
#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "features/attendance/attendance_detail.h"
#include "features/favorites/favorites_panel.h"
#include "features/homework/month_events_card.h"
#include "features/attendance/attendance_card.h"
#include "features/common/bottom_message.h"
#include "features/common/long_press.h"
#include "features/roles/role_drawer.h"
#include "features/roles/roles_tool.h"
#include "page_board.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/fixtures.h"
#include "support/recording_page_launcher.h"
#include "support/temp_app_folder.h"
#include "support/ui_board.h"
#include "support/ui_screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace veltro;

// Makes the grid's Edge type usable as a QTest data column in the edge table below.
Q_DECLARE_METATYPE(veltro::board_grid::Edge)
Q_DECLARE_METATYPE(veltro::Overlay)

namespace {

// The expected figures below fit 32 columns and 16 rows with an 8-pixel gap: 32 × 24.25 + 31 × 8 =
// 1024 and 16 × 32.5 + 15 × 8 = 640.
const QSize kGridArea(1024, 640);

// Sends one mouse event as the platform would: to `widget` at its local point, with the global point.
void mouse(QWidget* widget, QEvent::Type type, QPointF global, Qt::MouseButtons held) {
    // The local and global points must describe the same spot, because the grid may read either
    // one.
    const QPointF local = widget->mapFromGlobal(global);
    // A move carries no changing button; a press or release names the left button, while `held`
    // gives the buttons that are down after the event.
    QMouseEvent event(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    // sendEvent delivers synchronously to this widget alone, with no hit-testing and no
    // double-click synthesis.
    QApplication::sendEvent(widget, &event);
}

// Presses at `from` on `widget`, moves by each of `steps` in turn and lets go after the last.
void dragOn(QWidget* widget, QPointF from, const QList<QPointF>& steps, bool release = true) {
    // Each step is an offset from this fixed start, not from the previous point, so {10, step}
    // moves to 10 and then to one step.
    const QPointF start = widget->mapToGlobal(from);
    mouse(widget, QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (const QPointF& by : steps)
        mouse(widget, QEvent::MouseMove, start + by, Qt::LeftButton);
    // With no steps, QList::value returns a default QPointF, so the release lands at the press
    // point.
    if (release)
        mouse(widget, QEvent::MouseButtonRelease, start + steps.value(steps.size() - 1), Qt::NoButton);
}

// A grid of two cards that records what it reports.
struct Grid {
    // Declared before `timers`, which takes its address: members are built in order, so the clock
    // exists first.
    test::FakeClock clock;
    test::FakeTimers timers{&clock};
    QWidget window;
    // One line per callback, in the order the grid made them, e.g. "move buddy 14 0".
    QStringList calls;
    // Owned by `window` through Qt parenting, so it is deleted with the window.
    BoardGrid* grid;

    // Default: "now" is 8 × 4 at column 0, row 0, and "buddy" is 4 × 4 at column 12, row 0,
    // leaving columns 8–11 free between them.
    explicit Grid(const QList<BoardCardLayout>& layouts = {{u"now"_s, 8, 4, 0, 0, 32}, {u"buddy"_s, 4, 4, 12, 0, 32}}) {
        BoardTheme::place(&window, BoardTheme{});
        const auto record = [this](const QString& what) { calls << what; };
        // Each callback formats its arguments as a line, so a test checks both which callback
        // fired and its numbers.
        grid = new BoardGrid(
            {
                .onMove = [record](const QString& id, qint64 c,
                                   qint64 r) { record(u"move %1 %2 %3"_s.arg(id).arg(c).arg(r)); },
                .onResize = [record](const QString& id, qint64 w,
                                     qint64 h) { record(u"resize %1 %2 %3"_s.arg(id).arg(w).arg(h)); },
                .onResizeFromLeft = [record](const QString& id, qint64 d) { record(u"left %1 %2"_s.arg(id).arg(d)); },
                .onResizeFromTop = [record](const QString& id, qint64 d) { record(u"top %1 %2"_s.arg(id).arg(d)); },
                .onHide = [record](const QString& id) { record(u"hide "_s + id); },
                .onLongPress = [record] { record(u"long press"_s); },
                .onTapEmpty = [record] { record(u"tap empty"_s); },
            },
            timers, &window);
        // The grid gets the full 1024 × 640 area, so its cell size is the one checked in
        // cellsAndCards.
        grid->setGeometry(QRect(QPoint(0, 0), kGridArea));
        QList<BoardGrid::Item> items;
        for (const BoardCardLayout& layout : layouts)
            items.append({layout, layout.id, new QWidget(&window)});
        // Each card gets an empty placeholder widget; the grid's own edit layers and buttons are
        // what the tests find by name.
        grid->setItems(items);
        // Editing is on from the start, because the drag, resize, size-menu and hide gestures
        // tested here need it.
        grid->setEditing(true);
        window.resize(kGridArea);
        window.show();
    }

    // findChild searches the whole subtree by object name and gives nullptr when nothing matches.
    [[nodiscard]] QWidget* named(const QString& name) const { return grid->findChild<QWidget*>(name); }
};

using Board = test::PageBoard;

} // namespace

// Most test functions build a fresh Grid or Board, so no state carries over from one test to the
// next.
class TestBoardPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Registers the built-in fonts once, before any board is made, so the text widths measured
    // below use them.
    void initTestCase() { registerBuiltInFonts(); }

    // ---- the grid's geometry

    void cellsAndCards() {
        const board_grid::CellSize cell = board_grid::cellSizeFor(kGridArea);
        QCOMPARE(cell.width, 24.25);
        QCOMPARE(cell.height, 32.5);
        // Traced with the 8-pixel gap: x = 2 × 32.25 = 64.5, y = 1 × 40.5, width = 4 × 24.25 + 3 ×
        // 8 = 121, height = 3 × 32.5 + 2 × 8 = 113.5.
        QCOMPARE(board_grid::cardRect({u"x"_s, 4, 3, 2, 1, 32}, cell), QRectF(64.5, 40.5, 121, 113.5));
    }

    void cardScale_data() {
        QTest::addColumn<QSizeF>("slot");
        QTest::addColumn<qreal>("scale");
        // 360 by 240 is where the scale reaches 1; larger slots never raise it above that.
        QTest::newRow("360 by 240 keeps the board's scale") << QSizeF(360, 240) << 1.0;
        QTest::newRow("larger keeps it too") << QSizeF(900, 500) << 1.0;
        // 180 / 360 = 0.5, which is below the floor, so the result is the floor, 0.55.
        QTest::newRow("half as wide is raised to the floor") << QSizeF(180, 240) << 0.55;
        // 270 / 360 = 0.75 and 480 / 240 = 2; the smaller ratio wins.
        QTest::newRow("the smaller side decides") << QSizeF(270, 480) << 0.75;
    }
    void cardScale() {
        QFETCH(QSizeF, slot);
        QFETCH(qreal, scale);
        QCOMPARE(board_grid::cardScale(slot), scale);
    }

    void gestureByPressPoint_data() {
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<board_grid::Edge>("edge");
        using board_grid::Edge;
        // A card 300 by 200.
        QTest::newRow("near the left edge but on the bar: a move") << QPointF(10, 30) << Edge::none;
        // At y 30 the press is on the card's bar and moves the card; at y 100 the same x picks the
        // left edge.
        QTest::newRow("near the left edge below the bar") << QPointF(10, 100) << Edge::left;
        QTest::newRow("near the right edge below the bar") << QPointF(290, 100) << Edge::right;
        QTest::newRow("top, in the middle") << QPointF(150, 10) << Edge::top;
        QTest::newRow("top, outside the middle zone") << QPointF(60, 10) << Edge::none;
        QTest::newRow("bottom, in the middle") << QPointF(190, 195) << Edge::bottom;
        QTest::newRow("the middle of the card") << QPointF(150, 100) << Edge::none;
    }
    void gestureByPressPoint() {
        QFETCH(QPointF, press);
        QFETCH(board_grid::Edge, edge);
        // The same point can give a different edge on a card of another size, so the size is fixed
        // here.
        QCOMPARE(board_grid::edgeAt(press, QSizeF(300, 200)), edge);
    }

    void targetsAndBadges() {
        // An 8-wide card dragged far right stops at column 24; dragged above the top, at row 0.
        QCOMPARE(board_grid::targetCell(5000, 32.25, 8, 32), 24);
        // A drag above the top clamps to row 0 rather than going negative.
        QCOMPARE(board_grid::targetCell(-300, 40.5, 3, 16), 0);
        QCOMPARE(board_grid::badgeText(board_grid::Edge::right, 1), u"+1칸"_s);
        // Dragging the left edge left (−2) widens the card, so the badge shows a gain.
        QCOMPARE(board_grid::badgeText(board_grid::Edge::left, -2), u"+2칸"_s);
        // Dragging the top edge down (+1) shortens the card, so the badge shows a loss; a zero
        // change on the bottom edge shows no badge.
        QCOMPARE(board_grid::badgeText(board_grid::Edge::top, 1), u"-1칸"_s);
        QCOMPARE(board_grid::badgeText(board_grid::Edge::bottom, 0), QString());
    }

    // ---- gestures on the grid

    void dragMovesACard() {
        Grid g;
        QWidget* layer = g.named(u"edit-wobble-buddy"_s);
        QVERIFY(layer);
        const qreal step = g.grid->cellSize().columnStep();
        // With `release` false the button stays down, so the move preview can be checked mid-drag.
        dragOn(layer, QPointF(40, 20), {QPointF(10, 0), QPointF(step, 0), QPointF(2 * step, 0)}, false);
        QVERIFY(g.named(u"move-preview"_s)->isVisible());
        QVERIFY(!test::saveScreenshot(g.window, kGridArea, u"board-grid-move-preview"_s).isEmpty());
        // The release uses the same global point as the last move, so the drop is two column steps
        // right of the press.
        mouse(layer, QEvent::MouseButtonRelease, layer->mapToGlobal(QPointF(40, 20)) + QPointF(2 * step, 0),
              Qt::NoButton);
        // buddy starts at column 12; two column steps move it to 14, and the row stays 0.
        QCOMPARE(g.calls, QStringList{u"move buddy 14 0"_s});
        QVERIFY(!g.named(u"move-preview"_s)->isVisible());
    }

    void rightEdgeShowsABadgeAndAPreview() {
        Grid g;
        QWidget* layer = g.named(u"edit-wobble-now"_s);
        const qreal step = g.grid->cellSize().columnStep();
        const QPointF edge(layer->width() - 5, 100);
        // 1.4 steps past the right edge counts as one more column.
        dragOn(layer, edge, {QPointF(1.4 * step, 0)}, false);
        QWidget* preview = g.named(u"resize-preview"_s);
        QVERIFY(preview->isVisible());
        // The preview shows the new width, old width plus one step, within a pixel of rounding.
        QVERIFY(qAbs(preview->width() - (layer->width() + step)) <= 1);
        QVERIFY(!test::saveScreenshot(g.window, kGridArea, u"board-grid-resize-preview"_s).isEmpty());
        // Back below half a step: no preview and no badge; forward again and let go.
        mouse(layer, QEvent::MouseMove, layer->mapToGlobal(edge) + QPointF(0.4 * step, 0), Qt::LeftButton);
        QVERIFY(!preview->isVisible());
        mouse(layer, QEvent::MouseMove, layer->mapToGlobal(edge) + QPointF(1.4 * step, 0), Qt::LeftButton);
        mouse(layer, QEvent::MouseButtonRelease, layer->mapToGlobal(edge) + QPointF(1.4 * step, 0), Qt::NoButton);
        // Only the final release reports: one column wider, no height change.
        QCOMPARE(g.calls, QStringList{u"resize now 1 0"_s});
    }

    void resizes_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QPointF>("press"); // relative: x and y as shares of the card
        QTest::addColumn<QPointF>("cells"); // drag in column and row steps
        QTest::addColumn<QStringList>("calls");
        // buddy starts at column 12 and "now" covers 0–7; six columns left reaches column 6,
        // inside "now", so the drop reports nothing.
        QTest::newRow("left edge into the neighbour: red, nothing reported")
            << u"buddy"_s << QPointF(0.02, 0.7) << QPointF(-6, 0) << QStringList{};
        // Two columns left reaches column 10, which is free, so the left-edge callback gets −2.
        QTest::newRow("left edge into free cells")
            << u"buddy"_s << QPointF(0.02, 0.7) << QPointF(-2, 0) << QStringList{u"left buddy -2"_s};
        QTest::newRow("bottom edge down")
            << u"now"_s << QPointF(0.5, 0.98) << QPointF(0, 3) << QStringList{u"resize now 0 3"_s};
        // "now" is already at row 0, so moving its top edge up has nowhere to go and reports
        // nothing.
        QTest::newRow("top edge of a card on the top row")
            << u"now"_s << QPointF(0.5, 0.04) << QPointF(0, -2) << QStringList{};
    }
    void resizes() {
        QFETCH(QString, card);
        QFETCH(QPointF, press);
        QFETCH(QPointF, cells);
        QFETCH(QStringList, calls);
        Grid g;
        QWidget* layer = g.named(u"edit-wobble-"_s + card);
        const board_grid::CellSize cell = g.grid->cellSize();
        // Shares of the card's size give the press point, e.g. 0.02 of the width sits just inside
        // the left edge.
        const QPointF at(press.x() * layer->width(), press.y() * layer->height());
        // One drag step, measured in whole column and row steps, released at once by dragOn.
        dragOn(layer, at, {QPointF(cells.x() * cell.columnStep(), cells.y() * cell.rowStep())});
        QCOMPARE(g.calls, calls);
        QVERIFY(!g.named(u"resize-preview"_s)->isVisible());
    }

    void sizeMenuHideAndEmptyTaps() {
        Grid g;
        QTest::mouseClick(g.named(u"size-menu-now"_s), Qt::LeftButton);
        auto* menu = g.grid->findChild<QMenu*>(u"size-menu"_s);
        QVERIFY(menu);
        // The size menu of the card "now" has six actions; the last one asks for two more rows.
        QCOMPARE(menu->actions().size(), 6);
        menu->actions().at(5)->trigger(); // "세로 2칸 늘리기"
        menu->close();
        QTest::mouseClick(g.named(u"hide-card-buddy"_s), Qt::LeftButton);
        // (1000, 600) lies outside both default cards, which end at row 3, so the tap lands on the
        // empty area.
        QTest::mouseClick(g.named(u"board-empty-area"_s), Qt::LeftButton, Qt::NoModifier, QPoint(1000, 600));
        // The three gestures report in the order they were made.
        QCOMPARE(g.calls, (QStringList{u"resize now 0 2"_s, u"hide buddy"_s, u"tap empty"_s}));
    }

    void overlappingCardsShowTheWarning() {
        // buddy at column 4 lies inside "now"'s columns 0–7.
        Grid g({{u"now"_s, 8, 4, 0, 0, 32}, {u"buddy"_s, 4, 4, 4, 0, 32}});
        QVERIFY(g.named(u"board-overlap"_s)->isVisible());
        // While the layout overlaps, the grid hides the card "now"'s slot along with showing the
        // warning.
        QVERIFY(!g.grid->slotOf(u"now"_s)->isVisible());
    }

    // ---- the page

    void classLine_data() {
        QTest::addColumn<QString>("school");
        QTest::addColumn<QString>("line");
        QTest::newRow("no school name") << QString() << u"3학년 1반"_s;
        QTest::newRow("with school") << u"한빛초등학교"_s << u"한빛초등학교 3학년 1반"_s;
    }
    void classLine() {
        QFETCH(QString, school);
        QFETCH(QString, line);
        // The school name is the only change to the default config; an empty name drops the prefix
        // from the class line.
        Board b([&](AppConfig c) { return c.copyWith({.school = SchoolRef{.schoolName = school}}); });
        QCOMPARE(b.board().view().header.classLine, line);
        QCOMPARE(b.board().view().header.dateText, u"2025년 3월 4일 화요일"_s);
    }

    // On a narrow board the weather tile narrows first, then the header's buttons keep only their icons,
    // so the date is not cut; with room again they get their words back.
    void narrowHeaderKeepsTheDate() {
        Board b([](AppConfig c) { return c.copyWith({.school = SchoolRef{.schoolName = u"서울한빛초등학교"_s}}); });
        const QList<PillButton*> pills{b.named<PillButton>(u"students-button"_s),
                                       b.named<PillButton>(u"tools-button"_s), b.named<PillButton>(u"layout-button"_s),
                                       b.named<PillButton>(u"settings-button"_s)};
        // Renders the whole window at `size`, then records for each pill whether it shows only its
        // icon.
        const auto compact = [&](QSize size) {
            (void)test::renderWidget(*b.window, size);
            QStringList looks;
            for (PillButton* pill : pills)
                looks << (pill->isCompact() ? u"icon"_s : u"label"_s);
            return looks;
        };
        QCOMPARE(compact({1920, 1080}), QStringList(4, u"label"_s));
        // The weather tile gives up width before the pills give up their words.
        QCOMPARE(compact({1366, 768}), QStringList(4, u"label"_s));
        const QWidget* weather = b.named(u"weather-card"_s);
        // At 1366 wide the weather tile is already narrower than it wants to be, while all four
        // pills keep their words.
        QVERIFY(weather->width() < weather->sizeHint().width());
        QCOMPARE(compact({1024, 640}), QStringList(4, u"icon"_s));
        QCOMPARE(pills.first()->toolTip(), u"학생 관리"_s);
        QCOMPARE(compact({1920, 1080}), QStringList(4, u"label"_s));

        // With the weather in, the tile keeps only the sky and the day's range, then stands aside, before the
        // date is cut.
        b.page().findChild<BoardHeader*>()->setWeather(
            {.info = WeatherInfo{.temp = 12, .todayMax = 15, .todayMin = 5, .label = u"맑음"_s, .icon = u"☀️"_s,
                                 .place = u"서울"_s}});
        // True when the full date text, in the header's font at theme size 1.5, fits the date
        // label's width.
        const auto dateWhole = [&b] {
            const QWidget* date = b.named(u"header-date"_s);
            const BoardTheme theme = BoardTheme::of(date);
            return QFontMetricsF(theme.textFont(theme.size(1.5))).horizontalAdvance(u"2025년 3월 4일 화요일"_s) <=
                   date->width();
        };
        for (const QSize size : {QSize(1920, 1080), QSize(1366, 768), QSize(1280, 720), QSize(1024, 640)}) {
            (void)compact(size);
            QVERIFY2(dateWhole(), qPrintable(QString::number(size.width())));
        }
        // At the narrowest size the weather tile is either hidden or under two-fifths of its
        // preferred width.
        QVERIFY(!weather->isVisible() || weather->width() < weather->sizeHint().width() * 2 / 5);
        (void)compact({1920, 1080});
        QVERIFY(weather->isVisible());
        // Back at 1920 wide the tile returns and gets its full preferred width.
        QCOMPARE(weather->width(), weather->sizeHint().width());
    }

    void hiddenFrameItems() {
        Board b([](AppConfig c) {
            return c.copyWith({.hiddenCards = QStringList{u"weather"_s, u"coupons"_s, u"favorites"_s}});
        });
        QVERIFY(!b.named(u"weather-card"_s)->isVisible());
        QVERIFY(!b.named(u"coupon-battery"_s)->isVisible());
        QVERIFY(!b.named(u"favorites-bar"_s)->isVisible());
        // Hiding the frame's cards leaves the footer's version line in place.
        QVERIFY(b.named(u"version-line"_s)->isVisible());
        // The settings button is the header's last item before the quit and minimise buttons.
        QVERIFY(b.named(u"settings-button"_s)->geometry().right() < b.named(u"quit-button"_s)->geometry().left());
    }

    void editModeEndsOnTheRightTaps_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("stillEditing");
        QTest::newRow("the layout button (완료)") << u"layout-button"_s << false;
        QTest::newRow("the grid outside the cards") << u"board-empty-area"_s << false;
        QTest::newRow("the date in the header") << u"header-date"_s << false;
        QTest::newRow("the footer") << u"version-line"_s << false;
        QTest::newRow("a card's edit layer") << u"edit-wobble-now"_s << true;
        QTest::newRow("the edit bar's hint") << u"edit-hint"_s << true;
    }
    void editModeEndsOnTheRightTaps() {
        QFETCH(QString, target);
        QFETCH(bool, stillEditing);
        Board b;
        b.click(b.named(u"layout-button"_s));
        QVERIFY(b.board().view().editing);
        QCOMPARE(b.page().message()->text(), u"카드 배치 편집을 시작했어요."_s);
        QCOMPARE(static_cast<PillButton*>(b.named(u"layout-button"_s))->label(), u"완료"_s);
        QWidget* widget = b.named(target);
        QVERIFY(widget);
        // The empty area lies under the cards: press where no card is.
        b.click(widget, target == u"board-empty-area"_s ? QPoint(widget->width() - 4, widget->height() - 4) : QPoint());
        // Only taps on the card's edit layer or on the edit bar's hint keep editing on; the layout
        // button, the grid and the page's frame all end it.
        QCOMPARE(b.board().view().editing, stillEditing);
    }

    // A long press belongs to what takes it: on a period the subject question opens and the cards stay put,
    // even after the question closes; where nothing on a card takes it, the layout editing starts.
    void aLongPressGoesToWhatTakesIt() {
        Board b;
        // Presses on the deepest child under the point, or on the area itself when it has no child
        // there, and holds for exactly the long-press time on the fake timers.
        const auto holdOn = [&b](QWidget* area, QPoint at) {
            // A press sent to the parent would bypass any child that takes presses, so the hold
            // goes to the child under the point.
            QWidget* under = area->childAt(at) ? area->childAt(at) : area;
            const QPoint local = under->mapFrom(area, at);
            QTest::mousePress(under, Qt::LeftButton, {}, local);
            b.timers.advance(LongPressFilter::kHoldMs);
            QTest::mouseRelease(under, Qt::LeftButton, {}, local);
            b.settle();
        };
        QWidget* period = b.named(u"today-period-2"_s);
        QVERIFY(period && period->isVisible());
        holdOn(period, period->rect().center());
        auto* dialog = b.named<QDialog>(u"slot-dialog"_s);
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!b.board().view().editing);
        dialog->reject();
        b.settle();
        QVERIFY(!b.board().view().editing);
        QCOMPARE(static_cast<PillButton*>(b.named(u"layout-button"_s))->label(), u"배치"_s);

        QWidget* card = b.named(u"today-timetable"_s);
        // Three pixels above the card's bottom edge, below its periods, where nothing on the card
        // takes the press.
        holdOn(card, QPoint(card->width() / 2, card->height() - 3));
        QVERIFY(b.board().view().editing);
        QCOMPARE(b.page().message()->text(), u"카드 배치 편집을 시작했어요."_s);
    }

    void tapsInADialogKeepEditing() {
        Board b;
        b.board().setEditing(true);
        b.page().showAddCardDialog();
        auto* dialog = b.named<QDialog>(u"add-card-dialog"_s);
        QVERIFY(dialog);
        auto* meal = dialog->findChild<QCheckBox*>(u"card-switch-meal"_s);
        b.click(meal, QPoint(8, meal->height() / 2)); // on its box: the meal card goes
        QVERIFY(b.board().view().editing);
        QVERIFY(b.store.config().hiddenCards.contains(u"meal"_s));
        QVERIFY(!b.named(u"meal-card"_s)->isVisible());
        dialog->close();
    }

    // Two presses on the reset: the second message replaces the first, and its undo brings back the
    // layout as it was just before the second press.
    void resetWithUndo() {
        Board b;
        ConfigStore& store = b.store;
        // buddy is made two columns narrower first, so the reset has something to undo.
        QVERIFY(ClassroomActions::resizeBoardCardBy(store, u"buddy"_s, -2, 0));
        b.page().resetLayoutWithUndo();
        QCOMPARE(store.config().boardLayout, defaultBoardLayout());
        // A second change after the first reset makes the state before the second press differ
        // from both earlier layouts.
        QVERIFY(ClassroomActions::resizeBoardCardBy(store, u"buddy"_s, -1, 0));
        // Snapshot taken just before the second reset; undo must return to this, not to the layout
        // before the first reset.
        const QList<BoardCardLayout> beforeSecond = store.config().boardLayout;
        b.page().resetLayoutWithUndo();
        QCOMPARE(b.page().message()->text(), u"기본 배치로 돌렸어요."_s);
        b.click(b.named(u"bottom-message-action"_s));
        // The message's action restores the layout from before the second reset.
        QCOMPARE(store.config().boardLayout, beforeSecond);
        // Using the undo also clears the message.
        QVERIFY(b.page().message()->text().isEmpty());
    }

    void aCardHiddenAtStartComesBackInItsPlace() {
        // Every card is made at start, inside its own slot, even one the board does not show.
        Board b([](AppConfig c) { return c.copyWith({.hiddenCards = QStringList{u"meal"_s}}); });
        QWidget* meal = b.named(u"meal-card"_s);
        QVERIFY(meal);
        QVERIFY(!meal->isVisible());
        QVERIFY(!b.named(u"grid-slot-meal"_s)->isVisible());
        QVERIFY(b.named(u"events-card"_s)->isVisible());
        // update takes a function that returns the new config; clearing hiddenCards shows the meal
        // card again.
        b.store.update(
            [](const AppConfig& c) -> std::optional<AppConfig> { return c.copyWith({.hiddenCards = QStringList()}); });
        b.settle();
        QVERIFY(meal->isVisible());
        QCOMPARE(meal->parentWidget(), b.named(u"grid-slot-meal"_s));
        // The card fills its slot exactly, and the slot lies inside the grid.
        QCOMPARE(meal->geometry(), meal->parentWidget()->rect());
        const QRect grid = b.named(u"board-grid"_s)->rect();
        QVERIFY(grid.contains(meal->parentWidget()->geometry()));
    }

    void noCardsShowsTheMessage() {
        Board b([](AppConfig c) {
            // With all seven card ids hidden, the grid is replaced by the no-cards message while
            // the header and footer stay.
            return c.copyWith({.hiddenCards = QStringList{u"now"_s, u"buddy"_s, u"timetable"_s, u"notice"_s,
                                                          u"attendance"_s, u"meal"_s, u"events"_s}});
        });
        QVERIFY(b.named(u"no-cards"_s)->isVisible());
        QVERIFY(!b.named(u"board-grid"_s)->isVisible());
        QVERIFY(b.named(u"board-header"_s)->isVisible());
        QVERIFY(b.named(u"board-footer"_s)->isVisible());
    }

    // The week card, made before the window has its size, has rows down past its view once the board shows
    // (the list keeps a page of rows below what shows), or all of them when they are fewer; for a short week
    // and a long-kept class's, at a small screen's size and a large one's.
    void theWeekCardFillsItsViewAtAnySize_data() {
        QTest::addColumn<int>("items");
        QTest::newRow("a short week") << 11;
        QTest::newRow("years of overdue homework") << 200;
        QTest::newRow("the busy class of the screen pictures") << -1;
    }
    void theWeekCardFillsItsViewAtAnySize() {
        QFETCH(int, items);
        // A negative count marks the fixture row: that class is read from a JSON file, with its
        // own fixed time.
        const bool busy = items < 0;
        const std::optional<QDateTime> at =
            busy ? std::optional(QDateTime(QDate(2025, 6, 11), QTime(10, 15))) : std::nullopt;
        Board b(
            [&](AppConfig c) {
                // A busy class's whole config comes from the fixture; otherwise the default config
                // gets `items` reading logs.
                if (busy)
                    return parseStoredConfig(test::readFixture(u"class_busy.json"_s));
                return test::withReadingLogs(c, items);
            },
            at);
        const auto* card = b.named<MonthEventsCard>(u"events-card"_s);
        QVERIFY(card);
        for (const QSize size : {QSize(1024, 640), QSize(1920, 1080)}) {
            (void)test::renderWidget(*b.window, size);
            // An empty text means the card passed; otherwise the text says what is missing and is
            // shown on failure.
            const QString shortfall = test::weekCardShortfall(*card);
            QVERIFY2(shortfall.isEmpty(), qPrintable(shortfall));
        }
    }

    void pictures() {
        for (const QString& palette : {u"cream"_s, u"forest"_s}) {
            Board b([&](AppConfig c) {
                return c.copyWith({.school = SchoolRef{.schoolName = u"서울한빛초등학교"_s},
                                   .appearance = c.appearance.copyWith({.palette = palette})});
            });
            for (const QSize size : {QSize(1920, 1080), QSize(1024, 640)}) {
                const QString name = u"board-%1-%2x%3"_s.arg(palette).arg(size.width()).arg(size.height());
                // Editing is set off before each normal picture, because the previous size's loop
                // left it on for the edit picture.
                b.board().setEditing(false);
                QVERIFY(!test::saveScreenshot(*b.window, size, name).isEmpty());
                b.board().setEditing(true);
                QVERIFY(!test::saveScreenshot(*b.window, size, name + u"-edit"_s).isEmpty());
            }
        }
    }
};

QTEST_MAIN(TestBoardPage)
#include "tst_board_page.moc"
