/*
 * Qt Test suite that drives the seat maker through its real widgets and edit actions, checking
 * what it shows and what it writes to config.json. Each test builds a Room. The Room loads a
 * config store in a temporary app folder, runs on a fake clock and fake timers, and wires every
 * tool callback to a classroom, records or pass action on that store. The store's change signal
 * hands the tool fresh inputs, so an action the tool requests comes back to it the way it does on
 * the board. Tests press buttons by object name and tap or hold seat cells, and the Room settles
 * the event loop after each step. They then compare the plan, reveal state, cell looks, labels and
 * the saved document.
 */
#include "features/tools/seat_maker.h"

#include "core/actions/classroom_actions.h"
#include "core/actions/pass_actions.h"
#include "core/actions/records_actions.h"
#include "core/logic/homework/passes.h"
#include "core/model/json.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "features/common/screen_services.h"
#include "features/tools/seat_grid.h"
#include "features/tools/tool_shell.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/recording_page_launcher.h"
#include "support/temp_app_folder.h"
#include "support/ui_screenshot.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The date given to every record and coupon action; it matches the fake clock's day.
const QString kToday = u"20250312"_s;

// Builds roster lines of "number, name, sex", with odd numbers marked 남 and even numbers 여;
// rosterOf(2) gives "1 학생1 남" and "2 학생2 여", and tests refer to students by these names.
QStringList rosterOf(int n) {
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QString::number(i) + u" 학생"_s + QString::number(i) + (i % 2 ? u" 남"_s : u" 여"_s);
    return lines;
}

// A seat record with the given id, date, grid size, places and blocked seats, and empty groups;
// the snapshot fields go in the order cols, rows, blocked, places.
PairingLog seatLog(const QString& id, const QString& ymd, qint64 cols, qint64 rows, const QList<SeatPlace>& places,
                   const QList<qint64>& blocked = {}) {
    return PairingLog{id, PairingKind::seat, ymd, 0, {}, SeatSnapshot{cols, rows, blocked, places}};
}

// A seat maker bound to the real edit actions on a private application folder, given new inputs after every
// change of the document the way the board does.
struct Room {
    // Declared before the store so it is built first and destroyed last.
    test::TempAppFolder folder;
    // The clock is declared ahead of the timers and the store because both are built from it.
    test::FakeClock clock{QDateTime(QDate(2025, 3, 12), QTime(10, 0))};
    test::FakeTimers timers{&clock};
    ConfigStore store{nullptr, clock};
    QWidget root;
    SeatMaker* tool = nullptr;
    // A fixed seed, so every Room draws the same sequence and the checks on particular seats
    // repeat from run to run.
    RandomSource random{7};
    // Counts onClose calls.
    int closes = 0;

    // Order matters here: the store is loaded and replaced first, then theme and screen services
    // are placed on root before the tool is made as its child. Inputs are pushed once, and the
    // root is rendered at the given size so cells get geometry.
    explicit Room(const AppConfig& config, const QString& palette = u"mint"_s, QSize size = {1600, 1000}) {
        store.load();
        // Replaces whatever was loaded with the given config, ignoring the old one.
        store.update([&](const AppConfig&) { return config; });
        BoardTheme::place(&root, BoardTheme{paletteOf(palette), u"jua"_s, 1.0});
        ScreenServices::place(&root, {.clock = &clock, .timers = &timers}); // printing reads the board's clock
        tool = new SeatMaker(callbacks(), &root, timers);
        // The tool draws through this getter from the Room's seeded source.
        tool->setRandom([this]() -> RandomSource& { return random; });
        auto* page = new QVBoxLayout(&root);
        page->setContentsMargins(0, 0, 0, 0);
        page->addWidget(tool);
        // Every store change re-sends inputs, so the effect of each callback reaches the tool as
        // on the board.
        QObject::connect(&store, &ConfigStore::changed, tool, [this] { push(); });
        push();
        (void)test::renderWidget(root, size);
    }
    // Runs before the members are destroyed, so the store is disposed while the folder still
    // exists.
    ~Room() { store.dispose(); }

    // Maps each tool request to the matching store action; records and coupons carry kToday and
    // are stamped by the fake clock.
    SeatMaker::Callbacks callbacks() {
        return {.onClose = [this] { ++closes; },
                .setSeatCols = [this](qint64 cols) { ClassroomActions::setSeatLayout(store, cols); },
                .restoreSeatLayout = [this](qint64 cols, const QList<qint64>& blocked) {
                    // A restore sets the column count and the blocked seats in one action.
                    ClassroomActions::setSeatLayout(store, cols, blocked);
                },
                .toggleBlockedSeat = [this](qint64 seat) { ClassroomActions::toggleBlockedSeat(store, seat); },
                .recordSeats = [this](const QList<QStringList>& pairs, const SeatSnapshot& snapshot) {
                    // Stores the pairs together with the seat snapshot, so a past plan can be
                    // restored or printed.
                    RecordsActions::recordPairing(store, PairingKind::seat, kToday, pairs, snapshot, clock);
                },
                .removePairing = [this](const QString& id) { RecordsActions::removePairing(store, id); },
                .useSeatCoupon = [this](const QString& student, const QString& kind) {
                    // Spends one pass of the given kind for the student.
                    PassActions::useSeatCoupon(store, student, kind, kToday, clock);
                }};
    }
    // Builds inputs afresh from the current config on every call. Pass kinds are filtered to those
    // for seat use. The class name and date text are fixed, and printing checks the date text.
    void push() {
        const AppConfig& c = store.config();
        tool->setInputs({c.students, c.seatLayout, c.seatApart, c.pairings, c.passes,
                         kindsFor(kSeatsUse.toString(), allPassKinds(c.passTerm, c.passKinds, c.passTermUses)),
                         u"3학년 1반"_s, u"2025년 3월 12일 수요일"_s});
    }
    // Shows what the last change laid out and drops what it replaced, as the event loop would.
    static void settle() {
        QCoreApplication::processEvents();
        // Widgets scheduled with deleteLater go only when DeferredDelete is sent explicitly here,
        // so later lookups do not find a replaced widget.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Settles first so the lookup sees the latest layout; it searches all descendants by object
    // name and returns nullptr when there is none.
    template <class T = QWidget> [[nodiscard]] T* find(const QString& key) const {
        settle();
        return tool->findChild<T*>(key);
    }
    // A missing or disabled button records a failure and returns from this helper only; the
    // calling test keeps running.
    void click(const QString& key) {
        auto* button = find<QAbstractButton>(key);
        QVERIFY2(button != nullptr, qPrintable(key));
        QVERIFY2(button->isEnabled(), qPrintable(key));
        button->click();
        settle();
    }
    // Visibility is judged relative to the tool, so a widget under a hidden parent counts as not
    // shown.
    [[nodiscard]] bool shown(const QString& key) const {
        const QWidget* w = find(key);
        return w != nullptr && w->isVisibleTo(tool);
    }
    // Returns "(none)" for a missing button, so a comparison fails with readable text.
    [[nodiscard]] QString label(const QString& key) const {
        auto* button = find<QAbstractButton>(key);
        return button ? button->text() : u"(none)"_s;
    }
    // Seats are indexed row by row from 0; with 6 columns, seat 4 is the fifth seat of the first
    // row.
    [[nodiscard]] SeatCell* cell(qint64 seat) const { return tool->grid()->cell(seat); }
    // A plain click at the cell's centre, followed by a settle.
    void tap(qint64 seat) {
        SeatCell* c = cell(seat);
        QVERIFY(c);
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
        settle();
    }
    // Advances the fake timers 600 ms between press and release, so a long press fires without
    // real waiting; tests then check that no tap followed.
    void hold(qint64 seat) {
        SeatCell* c = cell(seat);
        QVERIFY(c);
        QTest::mousePress(c, Qt::LeftButton, {}, c->rect().center());
        timers.advance(600);
        QTest::mouseRelease(c, Qt::LeftButton, {}, c->rect().center());
        settle();
    }
    // Waits up to 10 s for the asynchronous save, aborting the run if it has not finished. It then
    // reads config.json back from the folder and returns an empty Json when the file cannot be
    // opened.
    [[nodiscard]] Json saved() {
        const QFuture<void> written = store.save();
        if (!QTest::qWaitFor([&] { return written.isFinished(); }, 10'000))
            qFatal("config.json was not written");
        QFile file(folder.file(u"config.json"_s));
        if (!file.open(QIODevice::ReadOnly))
            return Json();
        return json::parse(file.readAll()).value();
    }
    // The class document as written to config.json, under its "config" key.
    [[nodiscard]] AppConfig savedConfig() { return AppConfig::fromJson(saved().at("config")); }
    // Texts of the BoardLabels under the settings panel that are visible relative to the tool, in
    // findChildren order.
    [[nodiscard]] QStringList settingsTexts() const {
        settle();
        QStringList out;
        for (const BoardLabel* label : find(u"seats-settings"_s)->findChildren<BoardLabel*>())
            if (label->isVisibleTo(tool))
                out << label->text();
        return out;
    }
    // Looks up the confirmation box without settling and returns null when no such box is open.
    [[nodiscard]] QMessageBox* dialog() const { return tool->findChild<QMessageBox*>(u"confirm-dialog"_s); }
};

// A default config with only the roster and column count set.
AppConfig classOf(const QStringList& students, qint64 cols = 6) {
    AppConfig c;
    c.students = students;
    c.seatLayout.cols = cols;
    return c;
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name.
class TestSeatMaker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Registers the built-in fonts once before any test, since measured gaps and name fitting
    // depend on text metrics.
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // Expected pixel gaps between neighbouring columns. Six paired columns alternate 8 inside a
    // desk with 22 between desks. Single seating and an odd count such as 7 use 8 throughout, and
    // a single column has no gaps.
    void columnGaps_data() {
        QTest::addColumn<qint64>("cols");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QList<int>>("gaps");
        QTest::newRow("6 paired") << qint64(6) << false << QList<int>{8, 22, 8, 22, 8};
        QTest::newRow("6 single") << qint64(6) << true << QList<int>{8, 8, 8, 8, 8};
        QTest::newRow("7") << qint64(7) << false << QList<int>{8, 8, 8, 8, 8, 8};
        QTest::newRow("1") << qint64(1) << false << QList<int>{};
    }
    // Measures the first-row cells after a draw, allowing 1 px of rounding.
    void columnGaps() {
        QFETCH(qint64, cols);
        QFETCH(bool, single);
        QFETCH(QList<int>, gaps);
        Room room(classOf(rosterOf(12), cols));
        // Single seating is chosen before the draw so the grid is laid out that way.
        if (single)
            room.click(u"seats-seating-single"_s);
        room.click(u"seats-draw"_s);
        QList<int> measured;
        for (qint64 c = 1; c < cols; ++c)
            measured << room.cell(c)->geometry().left() - room.cell(c - 1)->geometry().right() - 1;
        QCOMPARE(measured.size(), gaps.size());
        for (qsizetype i = 0; i < gaps.size(); ++i)
            QVERIFY2(std::abs(measured.at(i) - gaps.at(i)) <= 1, qPrintable(QString::number(measured.at(i))));
    }

    // One student per press, "?" on the rest, the latest above the grid; after the last one a new plan starts.
    void revealOneByOne() {
        // Five students in six columns leave one seat empty, so the order covers only the five
        // occupied seats.
        Room room(classOf(rosterOf(5), 6));
        room.click(u"seats-one-by-one"_s);
        // The first press draws a plan and reveals one student; the label then counts the 4 still
        // hidden.
        QCOMPARE(room.tool->revealed(), 1);
        QCOMPARE(room.tool->revealOrder().size(), 5);
        QCOMPARE(room.label(u"seats-one-by-one"_s), u"한 명씩 (4명 남음)"_s);
        const qint64 first = room.tool->revealOrder().first();
        const Student firstStudent = room.tool->plan().value(first);
        // The line above the grid reads as the roster number, 번, then the name.
        QCOMPARE(room.tool->grid()->justShown(), QString::number(firstStudent.no) + u"번 "_s + firstStudent.name);
        QCOMPARE(room.cell(first)->look().occupant, std::optional(firstStudent));
        QVERIFY(room.cell(room.tool->revealOrder().at(1))->look().hidden);
        // Presses two to five reveal the rest; after the last one the label returns to its start
        // text and the line above the grid is empty.
        for (int i = 2; i <= 5; ++i)
            room.click(u"seats-one-by-one"_s);
        QCOMPARE(room.tool->revealed(), 5);
        QCOMPARE(room.label(u"seats-one-by-one"_s), u"한 명씩 뽑기"_s);
        QVERIFY(room.tool->grid()->justShown().isEmpty());
        room.click(u"seats-one-by-one"_s);
        QCOMPARE(room.tool->revealed(), 1);
        // Drawing in the middle of a reveal shows the new chart whole at once.
        room.click(u"seats-draw"_s);
        QCOMPARE(room.tool->revealed(), 5);
    }

    // A pinned seat outranks chance and the keep-apart rules alike.
    void pinsHoldThroughDraws() {
        // Students 3 and 5 are to sit far apart and 4 and 6 near each other, so both kinds of rule
        // are in force while the pins hold.
        AppConfig c = classOf(rosterOf(20), 6);
        c.seatApart = {SeatApart{u"a1"_s, u"학생3"_s, u"학생5"_s, ApartHow::far},
                       SeatApart{u"a2"_s, u"학생4"_s, u"학생6"_s, ApartHow::near}};
        Room room(c);
        room.click(u"seats-draw"_s);
        const SeatPlan first = room.tool->plan();
        // Takes the first and eighth occupied seats in key order; with 20 students both are
        // filled.
        const qint64 a = first.keys().at(0);
        const qint64 b = first.keys().at(7);
        // A long press on an occupied seat pins it.
        room.hold(a);
        room.hold(b);
        QCOMPARE(room.tool->pinned(), (SeatSet{a, b}));
        QVERIFY(room.cell(a)->look().pinned);
        QVERIFY(!room.cell(a)->look().selected); // no tap after a long press
        // Fifty redraws with the seeded source: each one keeps both pinned students in place and
        // seats all 20.
        for (int i = 0; i < 50; ++i) {
            room.click(u"seats-draw"_s);
            QCOMPARE(room.tool->plan().value(a), first.value(a));
            QCOMPARE(room.tool->plan().value(b), first.value(b));
            QCOMPARE(room.tool->plan().size(), 20);
        }
        room.hold(a); // unpins
        QCOMPARE(room.tool->pinned(), SeatSet{b});
    }

    void blockModeAndLongPressOnNobody() {
        // Drawing first enables confirm, so the test can show that block mode disables it again.
        Room room(classOf(rosterOf(10), 6));
        room.click(u"seats-draw"_s);
        QVERIFY(room.find<QAbstractButton>(u"seats-confirm"_s)->isEnabled());
        // Entering shape mode relabels the button and changes the subtitle.
        room.click(u"seats-shape"_s);
        QCOMPARE(room.label(u"seats-shape"_s), u"교실 모양 끝내기"_s);
        QVERIFY(room.tool->subtitle().startsWith(u"자리를 눌러 교탁·사물함처럼"_s));
        // Tapping in shape mode blocks seat 2 through toggleBlockedSeat; that clears the plan and
        // disables confirm, and the block is written to config.json.
        room.tap(2);
        QVERIFY(room.tool->plan().isEmpty());
        QVERIFY(!room.find<QAbstractButton>(u"seats-confirm"_s)->isEnabled());
        QCOMPARE(room.savedConfig().seatLayout.blocked, QList<qint64>{2});
        QCOMPARE(room.cell(2)->look().blocked, true);
        // Leaving shape mode before the reveal below.
        room.click(u"seats-shape"_s);

        // A long press on a hidden seat or an empty one does nothing, and no tap follows it.
        room.click(u"seats-one-by-one"_s);
        const qint64 hidden = room.tool->revealOrder().at(3);
        room.hold(hidden);
        // Seat 11 is asserted empty first, so the hold below tests an empty seat.
        const qint64 empty = 11;
        QVERIFY(!room.tool->plan().contains(empty));
        room.hold(empty);
        // Neither hold pinned anything, and neither press left a seat selected.
        QVERIFY(room.tool->pinned().isEmpty());
        QVERIFY(!room.cell(hidden)->look().selected && !room.cell(empty)->look().selected);
    }

    void confirmSwapConfirmAgain() {
        // Eight students in four columns fill two rows exactly.
        Room room(classOf(rosterOf(8), 4));
        room.click(u"seats-draw"_s);
        // Confirming records today's plan through recordSeats; the label and subtitle change to
        // say it is on record.
        room.click(u"seats-confirm"_s);
        QCOMPARE(room.label(u"seats-confirm"_s), u"기록에 남겼어요"_s);
        QVERIFY(room.tool->subtitle().contains(u"✓ 이 자리표는 기록에 있어요"_s));
        AppConfig saved = room.savedConfig();
        QCOMPARE(saved.pairings.size(), 1);
        QCOMPARE(saved.pairings.first().groups.size(), 4); // four full desks of two
        QCOMPARE(saved.pairings.first().seats->places.size(), 8);
        QCOMPARE(saved.pairings.first().ymd, kToday);
        // Tapping two seats swaps them and clears the confirmed mark.
        room.tap(0);
        room.tap(5);
        QVERIFY(!room.tool->confirmed());
        // Confirming the changed plan adds a second record rather than replacing the first.
        room.click(u"seats-confirm"_s);
        saved = room.savedConfig();
        QCOMPARE(saved.pairings.size(), 2);
        QCOMPARE(saved.pairings.at(1).seats->places.size(), 8);
    }

    // A pill's object name is seat-coupon-student-kind. With one seat kind, the label gives the
    // student and a count; with two kinds, it also names the kind.
    void couponPills_data() {
        QTest::addColumn<bool>("twoKinds");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("label");
        QTest::newRow("one kind") << false << u"seat-coupon-학생2-k1"_s << u"학생2 1장"_s;
        QTest::newRow("two kinds") << true << u"seat-coupon-학생2-k2"_s << u"학생2 · 앞자리권 1"_s;
    }
    // Passes are granted after the Room exists; the store's change signal pushes them in, so the
    // pills appear without a redraw.
    void couponPills() {
        QFETCH(bool, twoKinds);
        QFETCH(QString, pill);
        QFETCH(QString, label);
        AppConfig c = classOf(rosterOf(6), 6);
        c.passKinds = {PassKind{u"k1"_s, u"자리권"_s, {u"seats"_s}}};
        if (twoKinds)
            c.passKinds << PassKind{u"k2"_s, u"앞자리권"_s, {u"seats"_s}};
        Room room(c);
        PassActions::grantPass(room.store, u"학생2"_s, u"칭찬"_s, u"k1"_s, room.clock);
        if (twoKinds)
            PassActions::grantPass(room.store, u"학생2"_s, u"칭찬"_s, u"k2"_s, room.clock);
        QCOMPARE(room.label(pill), label);
        // The first kind's pill is shown in both rows.
        QCOMPARE(room.shown(u"seat-coupon-학생2-k1"_s), true);
        // Choosing a seat before any draw puts the student there alone; the next draw seats everyone else around.
        room.click(pill);
        QVERIFY(room.tool->subtitle().startsWith(u"학생2 — 앉을 자리를 누르세요"_s));
        // After the pill is pressed, cells are marked as targets for the student's seat.
        QVERIFY(room.cell(4)->look().target);
        room.tap(4);
        // With no draw yet, the plan holds only the coupon student.
        QCOMPARE(room.tool->plan().size(), 1);
        QCOMPARE(room.tool->plan().value(4).name, u"학생2"_s);
        QVERIFY(room.cell(4)->look().couponSeat);
        QVERIFY(!room.shown(u"seat-coupon-학생2-k1"_s)); // one coupon seat per student
        // Seat 4 with six columns is the first row's fifth seat, as the line under it says.
        QCOMPARE(room.find<BoardLabel>(u"seat-coupon-line-4"_s)->text(), u"학생2 → 1째 줄 5번째"_s);
        // The redraw keeps the coupon student on seat 4 and seats the other five around.
        room.click(u"seats-draw"_s);
        QCOMPARE(room.tool->plan().value(4).name, u"학생2"_s);
        QCOMPARE(room.tool->plan().size(), 6);
        // Two confirmations spend one pass.
        room.click(u"seats-confirm"_s);
        room.tap(0);
        room.tap(1);
        room.click(u"seats-confirm"_s);
        // Splitting "seat-coupon-학생2-k1" on '-' gives k1 as section 3, the kind the pill spends.
        const QString kind = pill.section(u'-', 3);
        // One pass was granted and the balance is now zero after the two confirmations.
        QCOMPARE(balanceOf(room.savedConfig().passes, u"학생2"_s, kind), 0);
        QCOMPARE(room.savedConfig().pairings.size(), 2);
    }

    void couponSwappedAwaySpendsNothing() {
        // The coupon is used after a draw here, so it takes a seat inside a full plan.
        AppConfig c = classOf(rosterOf(6), 6);
        c.passKinds = {PassKind{u"k1"_s, u"자리권"_s, {u"seats"_s}}};
        Room room(c);
        PassActions::grantPass(room.store, u"학생1"_s, u"칭찬"_s, u"k1"_s, room.clock);
        room.click(u"seats-draw"_s);
        room.click(u"seat-coupon-학생1-k1"_s);
        room.tap(3);
        QCOMPARE(room.tool->plan().value(3).name, u"학생1"_s);
        room.tap(3); // a coupon seat takes no part in swaps
        QVERIFY(!room.cell(3)->look().selected);
        room.hold(3); // unpinning drops the coupon mark
        QVERIFY(!room.cell(3)->look().couponSeat);
        // Once the coupon mark is gone, seat 3 swaps like any other and 학생1 moves off it.
        room.tap(3);
        room.tap(0);
        QVERIFY(room.tool->plan().value(3).name != u"학생1"_s);
        room.click(u"seats-confirm"_s);
        // The swapped-away coupon was not spent, so the one granted pass remains.
        QCOMPARE(balanceOf(room.savedConfig().passes, u"학생1"_s, u"k1"_s), 1);
    }

    void printing() {
        // Three past records: two on a 2×2 grid and one with a single row.
        AppConfig c = classOf(rosterOf(4), 2);
        c.pairings = {seatLog(u"old"_s, u"20250303"_s, 2, 2, {{u"학생1"_s, 0}, {u"학생2"_s, 1}}),
                      seatLog(u"new"_s, u"20250310"_s, 2, 2, {{u"학생3"_s, 0}, {u"학생4"_s, 3}}),
                      seatLog(u"other"_s, u"20250311"_s, 2, 1, {{u"학생4"_s, 0}})};
        Room room(c);
        // Records each page it is asked to open, as a file path, and can be set to fail.
        test::RecordingPageLauncher launcher;
        // Printing stays disabled until there is a plan.
        QVERIFY(!room.find<QAbstractButton>(u"seats-print"_s)->isEnabled());
        room.click(u"seats-draw"_s);
        room.click(u"seats-print"_s);
        QCOMPARE(launcher.opened.size(), 1);
        const auto pageText = [&launcher](qsizetype i) {
            QFile file(launcher.opened.at(i));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        // Today's page carries the date text passed in the inputs.
        QVERIFY(pageText(0).contains(u"2025년 3월 12일 수요일"_s));

        // Picking two past plans makes the print button count 2 sheets.
        room.click(u"seats-history"_s);
        room.click(u"pick-seat-old"_s);
        room.click(u"pick-seat-new"_s);
        QCOMPARE(room.label(u"seats-print"_s), u"🖨 인쇄 2장"_s);
        room.click(u"seats-print"_s);
        QCOMPARE(launcher.opened.size(), 2);
        const QString two = pageText(1);
        // The two-sheet print puts 3/10 before 3/3 and leaves out today's date, so the picks take
        // the place of the current chart.
        QVERIFY(two.contains(u"3/10"_s) && two.contains(u"3/3"_s));
        QVERIFY(two.indexOf(u"3/10"_s) < two.indexOf(u"3/3"_s));
        QVERIFY(!two.contains(u"3월 12일"_s));

        // When opening fails, the tool shows a message.
        launcher.succeeds = false;
        room.click(u"seats-print"_s);
        QVERIFY(!room.tool->message().isEmpty());
    }

    void restoreWiderPlan() {
        // The roster has five students in six columns; the past plan is 8×3 with seat 7 blocked
        // and includes a name no longer on the roster.
        AppConfig c = classOf(rosterOf(5), 6);
        c.pairings = {seatLog(u"eight"_s, u"20250303"_s, 8, 3,
                              {{u"학생1"_s, 0}, {u"학생2"_s, 9}, {u"떠난아이"_s, 17}, {u"학생4"_s, 20}}, {7})};
        Room room(c);
        room.click(u"seats-history"_s);
        QVERIFY(room.shown(u"seats-past-plans"_s));
        // Restoring writes the old column count and blocked seats through restoreSeatLayout and
        // takes the row count from the snapshot.
        room.click(u"restore-seat-eight"_s);
        QCOMPARE(room.savedConfig().seatLayout.cols, 8);
        QCOMPARE(room.savedConfig().seatLayout.blocked, QList<qint64>{7});
        QCOMPARE(room.tool->rows(), 3);
        // Seat 17 of the absent student is dropped, leaving seats 0, 9 and 20.
        QCOMPARE(room.tool->plan().keys(), (QList<qint64>{0, 9, 20}));
        // A restored plan counts as already on record; the list of past plans closes.
        QVERIFY(room.tool->confirmed());
        QVERIFY(!room.shown(u"seats-past-plans"_s));
        // 학생3 and 학생5 were not in that plan, and the subtitle names them.
        QVERIFY(room.tool->subtitle().endsWith(u"학생3·학생5은(는) 그때 없던 아이예요"_s));
        // Seat 23, the last of 8×3, exists in the grid.
        QVERIFY(room.cell(23));
    }

    void deleteQuestion() {
        AppConfig c = classOf(rosterOf(4), 2);
        c.pairings = {seatLog(u"p1"_s, u"20250303"_s, 2, 2, {{u"학생1"_s, 0}})};
        {
            // Cancelling first leaves the record; then accepting deletes it, drops it from the
            // print picks and closes the list.
            Room room(c);
            room.click(u"seats-history"_s);
            room.click(u"pick-seat-p1"_s);
            room.click(u"delete-seat-p1"_s);
            QVERIFY(room.dialog());
            QCOMPARE(room.dialog()->text(),
                     u"3/3(월)에 확정한 자리 배치 기록입니다.\n지우면 학생 기록의 함께한 횟수에서도 빠집니다."_s);
            room.dialog()->findChild<QPushButton*>(u"confirm-no"_s)->click();
            QCOMPARE(room.savedConfig().pairings.size(), 1);
            room.click(u"delete-seat-p1"_s);
            room.dialog()->findChild<QPushButton*>(u"confirm-yes"_s)->click();
            QCOMPARE(room.savedConfig().pairings.size(), 0);
            QVERIFY(room.tool->printPicks().isEmpty());
            QVERIFY(!room.shown(u"seats-past-plans"_s));
        }
        {
            Room room(c);
            room.click(u"seats-history"_s);
            room.click(u"delete-seat-p1"_s);
            // QPointer goes null when the box is destroyed with the tool.
            QPointer<QMessageBox> box = room.dialog();
            delete room.tool; // the board closed the tool meanwhile
            // The open question was destroyed with the tool, so the record stays.
            QVERIFY(box.isNull());
            QCOMPARE(room.savedConfig().pairings.size(), 1);
        }
    }

    // The odd column counts 3, 5 and 7 get the title for rooms without pairs. A negative value
    // means six columns with single seating chosen, and that gets the plain title.
    void settingsTexts_data() {
        QTest::addColumn<qint64>("cols");
        QTest::addColumn<QString>("fillTitle");
        QTest::newRow("3") << qint64(3) << u"앉히는 법 (짝이 없는 교실)"_s;
        QTest::newRow("5") << qint64(5) << u"앉히는 법 (짝이 없는 교실)"_s;
        QTest::newRow("7") << qint64(7) << u"앉히는 법 (짝이 없는 교실)"_s;
        QTest::newRow("6 single") << qint64(-6) << u"앉히는 법"_s;
    }
    void settingsTexts() {
        QFETCH(qint64, cols);
        QFETCH(QString, fillTitle);
        // The absolute value is the column count; the sign only selects single seating.
        Room room(classOf(rosterOf(10), std::abs(cols)));
        if (cols < 0)
            room.click(u"seats-seating-single"_s);
        room.click(u"seats-draw"_s);
        const QStringList texts = room.settingsTexts();
        QVERIFY(texts.contains(fillTitle));
        QVERIFY(!texts.contains(u"짝꿍"_s));
        // The how-to-sit line appears only with single seating, and the pair counts stay hidden in
        // every row.
        QCOMPARE(texts.contains(u"어떻게 앉나요"_s), cols < 0);
        QVERIFY(!room.shown(u"seats-pair-counts"_s));
        // Another fill keeps the plan on screen; another column count drops it.
        const SeatPlan plan = room.tool->plan();
        // Choosing another fill keeps the current plan.
        room.click(u"seats-fill-random"_s);
        QCOMPARE(room.tool->plan(), plan);
        // Changing to four columns goes through setSeatCols, which clears the plan and saves 4.
        room.click(u"seats-cols-4"_s);
        QVERIFY(room.tool->plan().isEmpty());
        QCOMPARE(room.savedConfig().seatLayout.cols, 4);
    }

    void historyLines() {
        // One seat for one student: back on the same seat, whatever the draw.
        AppConfig c = classOf({u"1 가 남"_s}, 1);
        c.pairings = {seatLog(u"p"_s, u"20250303"_s, 1, 1, {{u"가"_s, 0}})};
        Room room(c);
        room.click(u"seats-draw"_s);
        // With one seat and one student, the check names 가 as back on the same seat.
        QVERIFY(room.shown(u"seats-history-check"_s));
        QVERIFY(room.settingsTexts().contains(u"직전과 같은 자리: 가"_s));

        // Four seats with one previous occupant: with the Room's seed, the draw places nobody back
        // on their old seat.
        AppConfig wide = classOf(rosterOf(4), 4);
        wide.pairings = {seatLog(u"q"_s, u"20250303"_s, 4, 1, {{u"학생1"_s, 0}})};
        Room free(wide);
        free.click(u"seats-draw"_s);
        const QStringList texts = free.settingsTexts();
        QVERIFY2(texts.contains(u"✓ 직전 자리에 다시 앉은 아이가 없어요"_s), qPrintable(texts.join(u'|')));
        free.click(u"seats-confirm"_s);
        // Confirming the draw hides the history check.
        QVERIFY(!free.shown(u"seats-history-check"_s));
    }

    // Pictures for a person to look at: an empty room, 35 in pairs, a reveal, block mode, past plans, coupons.
    void pictures() {
        // 35 students in six columns, with the fifth student given a long name to show how it
        // fits.
        QStringList roster = rosterOf(35);
        roster[4] = u"5 남궁가온누리별 여"_s;
        AppConfig c = classOf(roster, 6);
        c.passKinds = {PassKind{u"k1"_s, u"자리 선택권"_s, {u"seats"_s}}};
        c.seatApart = {SeatApart{u"a"_s, u"학생1"_s, u"학생3"_s, ApartHow::far}};
        // Three past 6×6 plans, each shifting students seven seats further, dated 20250303 to
        // 20250305, and each with 학생1 and 학생2 as a group.
        for (int i = 0; i < 3; ++i) {
            QList<SeatPlace> places;
            for (int s = 0; s < 35; ++s)
                places << SeatPlace{u"학생"_s + QString::number((s + i * 7) % 35 + 1), s};
            c.pairings << seatLog(u"p"_s + QString::number(i), u"2025030"_s + QString::number(3 + i), 6, 6, places);
            c.pairings.last().groups = {{u"학생1"_s, u"학생2"_s}};
        }
        // Each state once, the two screen sizes and palettes taking turns, to keep the run short.
        const QList<std::tuple<QString, QSize, QString>> looks{{u"1920"_s, {1920, 1080}, u"mint"_s},
                                                               {u"1024"_s, {1024, 640}, u"cocoa"_s}};
        for (qsizetype i = 0; i < looks.size(); ++i) {
            const auto& [name, size, palette] = looks.at(i);
            Room room(c, palette, size);
            // Saves only when the turn's parity matches the look's index, so each state is
            // captured once: even turns at 1920 in mint, odd turns at 1024 in cocoa.
            const auto shot = [&, i](const QString& what, qsizetype turn) {
                if (turn % 2 == i)
                    QVERIFY(!test::saveScreenshot(room.root, size, u"seats_"_s + what + u'_' + name + u'_' + palette)
                                 .isEmpty());
            };
            // Grants a pass to 학생2, 학생7, 학생12 and 학생17 (2 + k·5).
            for (int k = 0; k < 4; ++k)
                PassActions::grantPass(room.store, u"학생"_s + QString::number(2 + k * 5), u"칭찬"_s, u"k1"_s,
                                       room.clock);
            shot(u"empty"_s, 0);
            room.click(u"seats-draw"_s);
            // Seat 7 is pinned so the paired picture shows a pin.
            room.hold(7);
            shot(u"paired"_s, 1);
            for (int k = 0; k < 3; ++k)
                room.click(u"seats-one-by-one"_s);
            shot(u"reveal"_s, 0);
            room.click(u"seats-shape"_s);
            shot(u"block"_s, 1);
            room.click(u"seats-shape"_s);
            // 학생7 is placed on seat 0, and 학생12's pill is left waiting for a seat when the picture
            // is taken.
            room.click(u"seat-coupon-학생7-k1"_s);
            room.tap(0);
            room.click(u"seat-coupon-학생12-k1"_s);
            shot(u"coupons"_s, 0);
            room.click(u"seats-history"_s);
            room.click(u"pick-seat-p1"_s);
            shot(u"past"_s, 1);
        }
    }

    // Mends: a blocked seat is never swapped into; a missing coupon holder pushes nobody out of the plan; the
    // numbers shown are the roster's line numbers.
    void blockedSeatIsNoSwapTarget() {
        // Seat 5 is blocked; five students fill the other seats of the first row.
        AppConfig c = classOf(rosterOf(5), 6);
        c.seatLayout.blocked = {5};
        Room room(c);
        room.click(u"seats-draw"_s);
        const SeatPlan before = room.tool->plan();
        // Tapping seat 0 and then blocked seat 5 leaves the plan as it was.
        room.tap(0);
        room.tap(5);
        QCOMPARE(room.tool->plan(), before);
        // A blocked seat is not even selected when tapped on its own.
        room.tap(5);
        QVERIFY(!room.cell(5)->look().selected);
    }

    void couponHolderMissingFromRestoredPlan() {
        // The restored 2×1 plan is full, and the coupon holder 학생3 is not in it.
        AppConfig c = classOf(rosterOf(3), 2);
        c.passKinds = {PassKind{u"k1"_s, u"자리권"_s, {u"seats"_s}}};
        c.pairings = {seatLog(u"p"_s, u"20250303"_s, 2, 1, {{u"학생1"_s, 0}, {u"학생2"_s, 1}})};
        Room room(c);
        PassActions::grantPass(room.store, u"학생3"_s, u"칭찬"_s, u"k1"_s, room.clock);
        room.click(u"seats-history"_s);
        room.click(u"restore-seat-p"_s);
        // The row count comes from the restored snapshot, not from the roster.
        QCOMPARE(room.tool->rows(), 1);
        room.click(u"seat-coupon-학생3-k1"_s);
        room.tap(0);
        // The full one-row plan has no free seat: the seat is refused and nobody leaves.
        QCOMPARE(room.tool->plan().size(), 2);
        QCOMPARE(room.tool->plan().value(0).name, u"학생1"_s);

        AppConfig roomier = c;
        roomier.pairings = {seatLog(u"p"_s, u"20250303"_s, 2, 2, {{u"학생1"_s, 0}, {u"학생2"_s, 1}})};
        // The same plan on a 2×2 grid leaves seats free, so the coupon can take seat 0 and move
        // 학생1 on.
        Room second(roomier);
        PassActions::grantPass(second.store, u"학생3"_s, u"칭찬"_s, u"k1"_s, second.clock);
        second.click(u"seats-history"_s);
        second.click(u"restore-seat-p"_s);
        second.click(u"seat-coupon-학생3-k1"_s);
        second.tap(0);
        QCOMPARE(second.tool->plan().size(), 3);
        QCOMPARE(second.tool->plan().value(0).name, u"학생3"_s);
        QCOMPARE(second.tool->plan().value(2).name, u"학생1"_s); // the first free seat in filling order
        QVERIFY(second.cell(2)->look().occupant.has_value());
    }

    // The board's tick hands equal inputs made afresh: the draft stays as it is, and a change made
    // elsewhere afterwards still reaches the tool.
    void ticksKeepTheDraftAndChangesStillShow() {
        // One-by-one draws a plan and reveals its first student.
        Room room(classOf(rosterOf(6), 2));
        room.click(u"seats-one-by-one"_s);
        QVERIFY(room.tool->draws() >= 1);
        const SeatPlan plan = room.tool->plan();
        // Each push hands equal inputs built afresh, as the board's tick does.
        for (int tick = 0; tick < 3; ++tick)
            room.push();
        QCOMPARE(room.tool->plan(), plan);
        QCOMPARE(room.tool->revealed(), 1);
        // With no records yet, the history button is hidden.
        QVERIFY(!room.shown(u"seats-history"_s));

        const QList<QStringList> pairs{QStringList{u"학생1"_s, u"학생2"_s}};
        // The record is made on the store directly, not through the tool; the change signal still
        // pushes it in.
        RecordsActions::recordPairing(room.store, PairingKind::seat, kToday, pairs,
                                      SeatSnapshot{2, 3, {}, {{u"학생1"_s, 0}, {u"학생2"_s, 1}}}, room.clock);
        room.settle();
        QVERIFY(room.shown(u"seats-history"_s));
        // The history button appears with a count of 1, and the draft is unchanged.
        QCOMPARE(room.label(u"seats-history"_s), u"지난 자리 1"_s);
        QCOMPARE(room.tool->plan(), plan);
    }

    void numbersAreLineNumbers() {
        // The second roster line is blank, so the third student keeps line number 3; eight columns
        // at 1100×700 leave the long name too wide for its seat.
        Room room(classOf({u"1 가나다라마바사아자차카타파하 남"_s, u""_s, u"3 다 여"_s}, 8), u"mint"_s, {1100, 700});
        room.click(u"seats-one-by-one"_s);
        room.click(u"seats-one-by-one"_s);
        // Drawing after two one-by-one presses shows the whole chart.
        room.click(u"seats-draw"_s);
        const std::optional<qint64> seat = seatOfName(room.tool->plan(), u"가나다라마바사아자차카타파하"_s);
        QVERIFY(seat);
        QCOMPARE(room.cell(*seat)->shownName(), u"1"_s); // too wide for the seat: its line number
        const std::optional<qint64> other = seatOfName(room.tool->plan(), u"다"_s);
        // The student's number is their roster line, not their position among the names.
        QCOMPARE(room.tool->plan().value(*other).no, 3);
        QCOMPARE(room.cell(*other)->shownName(), u"다"_s);
    }
};

} // namespace veltro

// Creates the application object and runs every test slot in turn.
QTEST_MAIN(veltro::TestSeatMaker)
#include "tst_seat_maker.moc"
