/*
 * Tests the class coupon screens: the battery on the board, the coupon panel it opens, and the
 * side drawer's personal and class parts. Each case builds a Coupons fixture, which is a
 * BoardOnDisk on a fixed Tuesday with a two-student roster, optionally reshaped by a setup
 * function. The case then opens the panel or drawer, clicks keyed widgets, and checks both what is
 * shown and what the store saved. Several cases rewrite the stored document through store.update
 * followed by settle, so the open screens must refresh from the store rather than from state they
 * keep. drawerPictures only saves screenshots for a person to inspect.
 */
#include "features/homework/coupon_battery.h"
#include "features/homework/coupon_drawer.h"
#include "features/homework/coupon_panel.h"

#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "features/homework/homework_chip.h"
#include "features/tools/side_drawer.h"
#include "support/ui_board.h"
#include "support/ui_screenshot.h"
#include "support/ui_typing.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The board's clock: Tuesday 4 March 2025, so entries at msAt(4, …) read "3/4(화)" and msAt(3, …)
// read "3/3(월)".
const QDateTime kTuesday(QDate(2025, 3, 4), QTime(10, 15));
// Roster lines carry a number and a marker after the name; the drawer tiles are expected under the
// bare names 김가람 and 이나래.
const QStringList kRoster{u"1 김가람 (남)"_s, u"2 이나래 여"_s};

// Local-time epoch milliseconds for a whole hour in March 2025; for example, msAt(3, 9) is 3 March
// at 09:00.
qint64 msAt(int day, int hour) {
    return QDateTime(QDate(2025, 3, day), QTime(hour, 0)).toMSecsSinceEpoch();
}

// Fields are filled in the order id, delta, reason, time; leaving the reason out stores an empty
// one.
CouponTxn txn(const QString& id, qint64 delta, qint64 at, const QString& reason = {}) {
    return {id, delta, reason, at};
}

// A homework the whole class finished before its due day: one coupon earned.
Homework finished() {
    // Due 3/3 and completed by both roster students at 3/3 09:00. panelHistory expects it as an
    // earned +1 entry dated 3/3.
    Homework h;
    h.id = u"h1"_s;
    h.text = u"독서록"_s;
    h.due = u"20250303"_s;
    h.completedBy = {u"김가람"_s, u"이나래"_s};
    h.completedAt = msAt(3, 9);
    h.createdAt = msAt(1, 9);
    return h;
}

struct Coupons {
    test::BoardOnDisk board;

    // The lambda always installs kRoster first and then hands the config to setUp, so a setUp sees
    // the roster and may still replace it.
    explicit Coupons(const std::function<AppConfig(AppConfig)>& setUp = {})
        : board(kTuesday, [&](AppConfig c) {
              c.students = kRoster;
              return setUp ? setUp(c) : c;
          }) {}

    [[nodiscard]] CouponBattery* battery() const { return board.find<CouponBattery>(u"coupon-battery"_s); }
    // Returns null if the click opened no "coupons" layer, or if that layer is not a CouponPanel.
    [[nodiscard]] CouponPanel* openPanel() {
        board.click(battery());
        return qobject_cast<CouponPanel*>(board.page().layer(u"coupons"_s));
    }
    [[nodiscard]] QWidget* openDrawer() {
        // The side panel is set directly, and settle runs before the lookup so that the drawer
        // layer exists by then.
        board.board().setSidePanel(SidePanel::coupons);
        board.settle();
        return board.page().layer(u"couponDrawer"_s);
    }
    [[nodiscard]] QString label(const QString& key, const QWidget* in) const {
        auto* l = board.find<BoardLabel>(key, in);
        // A missing label yields an empty string, so a QCOMPARE fails with a readable value
        // instead of dereferencing null.
        return l ? l->text() : QString();
    }
    // Entry rows are widgets named "coupon-entry-<id>" without "delete" in the name; only visible
    // ones count. They are sorted by y because findChildren order is not screen order. mid(13)
    // strips the 13-character prefix, so "coupon-entry-c2" gives "c2".
    [[nodiscard]] QStringList historyKeys(const QWidget* panel) const {
        QList<QWidget*> rows;
        for (QWidget* w : panel->findChildren<QWidget*>()) {
            if (w->objectName().startsWith(u"coupon-entry-"_s) && !w->objectName().contains(u"delete"_s) &&
                w->isVisible())
                rows << w;
        }
        std::sort(rows.begin(), rows.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        QStringList keys;
        for (QWidget* w : rows)
            keys << w->objectName().mid(13);
        return keys;
    }
};

} // namespace

class TestCouponScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fails the whole run if the built-in fonts cannot be registered.
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // One board whose document changes from case to case, as the teacher's edits would change it.
    void battery() {
        struct Case {
            qint64 target;
            qint64 count;
            QString text;
            QRgb color;
        };
        // Each row gives a goal, a count, the expected label and the expected fill. Counts of 8,
        // 12, and 1 against goal 0 all expect the same fill, while 3 of 10 expects another.
        const QList<Case> cases{{10, 3, u"쿠폰 3 / 10"_s, 0xFFE08A2E},
                                {10, 8, u"쿠폰 8 / 10"_s, 0xFF3B9E5B},
                                {10, 12, u"쿠폰 12 / 10"_s, 0xFF3B9E5B}, // past the goal: full
                                {0, 1, u"쿠폰 1 / 1"_s, 0xFF3B9E5B}};   // a goal of 0 counts as 1
        Coupons c;
        for (const Case& k : cases) {
            // Each case replaces both the goal and the history with one transaction whose delta is
            // k.count, so the battery's count equals k.count.
            c.board.store.update([&](const AppConfig& config) -> std::optional<AppConfig> {
                return config.copyWith({.couponGoal = CouponGoal{k.target, {}},
                                        .couponTxns = QList<CouponTxn>{txn(u"c1"_s, k.count, msAt(3, 9))}});
            });
            c.board.settle();
            CouponBattery* battery = c.battery();
            QVERIFY(battery);
            QCOMPARE(battery->text(), k.text);
            QCOMPARE(battery->color().rgba(), k.color);
            // A goal below 1 is read as 1. For example, target 0 gives the tooltip "1개 모으면…" and
            // the label "1 / 1".
            const qint64 goal = std::max<qint64>(1, k.target);
            QCOMPARE(battery->toolTip(), u"%1개 모으면 상을 받아요 (지금 %2개)"_s.arg(goal).arg(k.count));
            // The percentage is capped at 100: 3 of 10 gives 30, 12 of 10 gives 100, and 1 of goal
            // 0 gives 1 of 1, which is 100.
            QCOMPARE(coupon_look::percentOf(k.count, k.target), std::min<qreal>(100, k.count * 100.0 / goal));
        }
    }

    // Earned and manual entries in one list, newest first; only manual ones can be deleted.
    void panelHistory() {
        Coupons c([](AppConfig config) {
            config.homework = {finished()};
            // A manual +1 with a reason on 3/2 and a manual −1 without one on 3/4, around the
            // earned homework coupon of 3/3.
            config.couponTxns = {txn(u"c1"_s, 1, msAt(2, 9), u"발표"_s), txn(u"c2"_s, -1, msAt(4, 9))};
            return config;
        });
        CouponPanel* panel = c.openPanel();
        QVERIFY(panel);
        // Newest first by time: c2 (3/4), then h1 (3/3), then c1 (3/2).
        QCOMPARE(c.historyKeys(panel), (QStringList{u"c2"_s, u"h1"_s, u"c1"_s}));
        // The count is 1: h1 gives +1, c1 gives +1, and c2 gives −1.
        QCOMPARE(panel->count(), 1);
        QCOMPARE(c.board.find(u"coupon-entry-h1"_s, panel)->accessibleName(),
                 u"+1 · 독서록 · 3/3(월) 마감 안에 반 전체 완료 · 3/3(월)"_s);
        QCOMPARE(c.board.find(u"coupon-entry-c2"_s, panel)->accessibleName(), u"−1 · 손으로 뺀 쿠폰 · 3/4(화)"_s);
        // The earned entry's delete is disabled. Deleting c1 leaves only c2 stored, because the
        // earned coupon is not in couponTxns.
        QVERIFY(!c.board.find(u"coupon-entry-delete-h1"_s, panel)->isEnabled());
        QVERIFY(c.board.click(u"coupon-entry-delete-c1"_s, panel));
        const QList<CouponTxn> saved = c.board.saved().couponTxns;
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().id, u"c2"_s);
        QCOMPARE(c.historyKeys(panel), (QStringList{u"c2"_s, u"h1"_s}));
    }

    // A reason of blanks is stored empty; taking at 0 is stored, the count stays 0 and the note says why.
    void givingAndTaking() {
        Coupons c;
        CouponPanel* panel = c.openPanel();
        auto* reason = c.board.find<QLineEdit>(u"coupon-reason"_s, panel);
        reason->setFocus();
        // Three blanks are typed, then give is pressed; the stored reason must be empty, not
        // whitespace.
        test::typeText(reason, u"   "_s);
        QVERIFY(c.board.click(u"coupon-give"_s, panel));
        QCOMPARE(c.board.saved().couponTxns.last().reason, QString());
        QCOMPARE(c.board.saved().couponTxns.last().delta, 1);

        // The second take carries no reason, and the field reads empty afterwards.
        test::typeText(reason, u"떠들어서"_s);
        QVERIFY(c.board.click(u"coupon-take"_s, panel));
        QVERIFY(c.board.click(u"coupon-take"_s, panel));
        const QList<CouponTxn> saved = c.board.saved().couponTxns;
        QCOMPARE(saved.size(), 3);
        QCOMPARE(saved.at(1).reason, u"떠들어서"_s);
        QCOMPARE(saved.at(2).delta, -1);
        QCOMPARE(reason->text(), QString());
        // The manual total is +1 −1 −1 = −1. The count shown stays at 0, and a coupon-floor note
        // appears to explain why.
        QCOMPARE(panel->count(), 0);
        QCOMPARE(c.label(u"coupon-earned"_s, panel), u"숙제로 0개 · 손으로 −1개"_s);
        QVERIFY(c.board.find(u"coupon-floor"_s, panel));
        QCOMPARE(c.battery()->text(), u"쿠폰 0 / 10"_s);
    }

    // The counter's limits; a step stores the new target at once and keeps the reward.
    void goalCounter() {
        struct Case {
            qint64 target;
            bool minus;
            bool plus;
        };
        Coupons c;
        CouponPanel* panel = c.openPanel();
        // Minus is disabled at 1 and at 0, and plus is disabled at 100. For example, clicking
        // minus at 100 saves a target of 99.
        for (const Case& k : {Case{1, false, true}, Case{100, true, false}, Case{0, false, true}}) {
            c.board.store.update([&](const AppConfig& config) -> std::optional<AppConfig> {
                return config.copyWith({.couponGoal = CouponGoal{k.target, u"피구"_s}});
            });
            c.board.settle();
            QCOMPARE(c.board.find(u"coupon-goal"_s, panel)->accessibleName(), QString::number(k.target));
            QCOMPARE(c.board.find(u"coupon-goal-minus"_s, panel)->isEnabled(), k.minus);
            QCOMPARE(c.board.find(u"coupon-goal-plus"_s, panel)->isEnabled(), k.plus);
            QVERIFY(c.board.click(k.plus ? u"coupon-goal-plus"_s : u"coupon-goal-minus"_s, panel));
            // The saved reward "피구" must survive the step.
            QCOMPARE(c.board.saved().couponGoal, (CouponGoal{k.target + (k.plus ? 1 : -1), u"피구"_s}));
        }
    }

    // A typed name is stored trimmed once, however the typing ends; an empty stored name reads "쿠폰".
    void couponName() {
        Coupons c([](AppConfig config) {
            // With an empty stored term, the title reads "학급 쿠폰".
            config.couponTerm = QString();
            config.couponTxns = {txn(u"c1"_s, 1, msAt(2, 9))};
            return config;
        });
        CouponPanel* panel = c.openPanel();
        QCOMPARE(c.label(u"tool-shell-title"_s, panel), u"학급 쿠폰"_s);
        QCOMPARE(c.board.find(u"coupon-entry-c1"_s, panel)->accessibleName(), u"+1 · 손으로 준  · 3/2(일)"_s);
        auto* term = c.board.find<QLineEdit>(u"coupon-term"_s, panel);
        QCOMPARE(term->text(), QString());

        // Counts store changes from here on. The typing below ends through a click on the title, a
        // click on the subtitle and a focus round-trip, yet exactly one change may be stored.
        QSignalSpy changes(&c.board.store, &ConfigStore::changed);
        term->setFocus();
        test::typeText(term, u" 별 "_s);
        QVERIFY(c.board.click(u"tool-shell-title"_s, panel));
        QVERIFY(c.board.click(u"tool-shell-subtitle"_s, panel));
        term->setFocus();
        term->clearFocus();
        QCOMPARE(c.board.saved().couponTerm, u"별"_s);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(c.label(u"tool-shell-title"_s, panel), u"학급 별"_s);

        auto* reward = c.board.find<QLineEdit>(u"coupon-reward"_s, panel);
        reward->setFocus();
        test::typeText(reward, u"과자 파티"_s);
        // The reward is typed but not committed before the focus overlay replaces the panel; it
        // must still reach the saved config.
        c.board.board().openOverlay(Overlay::focus); // a bell screen replaces the panel
        QCOMPARE(c.board.saved().couponGoal.reward, u"과자 파티"_s);
    }

    // Tiles count each student's passes of the chosen kind, under the bare name of the roster line.
    void drawerPersonalPart() {
        Coupons c([](AppConfig config) {
            config.passKinds = {PassKind{u"k1"_s, u"자리 고르기"_s, {u"seats"_s}}};
            // Positional fields: id, student, delta, kind, reason, time, type. The type "homework"
            // gives 김가람 one pass of the default kind.
            config.passes = {PassTxn{u"p1"_s, u"김가람"_s, 1, u"grant"_s, {}, msAt(2, 9), u"homework"_s, {}}};
            return config;
        });
        QWidget* drawer = c.openDrawer();
        QVERIFY(drawer);
        QCOMPARE(c.board.find(u"coupon-name-김가람"_s, drawer)->accessibleName(), u"김가람 1"_s);
        QCOMPARE(c.board.find(u"coupon-name-이나래"_s, drawer)->accessibleName(), u"이나래 0"_s);
        // Minus is disabled while a student holds none of the chosen kind.
        QVERIFY(!c.board.find(u"coupon-minus-이나래"_s, drawer)->isEnabled());

        QVERIFY(c.board.click(u"coupon-plus-이나래"_s, drawer));
        QCOMPARE(c.label(u"coupon-drawer-note"_s, drawer), u"이나래 숙제 면제권 +1"_s);
        QCOMPARE(c.board.find(u"coupon-name-이나래"_s, drawer)->accessibleName(), u"이나래 1"_s);
        QVERIFY(c.board.click(u"coupon-minus-김가람"_s, drawer));
        QCOMPARE(c.label(u"coupon-drawer-note"_s, drawer), u"김가람 숙제 면제권 −1"_s);
        // After the two clicks the order is p1, 이나래's grant (reason "선생님이 줌"), then 김가람's revoke.
        QList<PassTxn> passes = c.board.saved().passes;
        QCOMPARE(passes.size(), 3);
        QCOMPARE(passes.at(1).reason, u"선생님이 줌"_s);
        QCOMPARE(passes.at(2).kind, u"revoke"_s);

        // Another kind: every tile counts it, and the note goes.
        QVERIFY(c.board.click(u"pill-자리 고르기"_s, drawer));
        QVERIFY(!c.board.find(u"coupon-drawer-note"_s, drawer));
        QCOMPARE(c.board.find(u"coupon-name-이나래"_s, drawer)->accessibleName(), u"이나래 0"_s);
        // Grant-all adds one k1 pass per roster student in roster order, making five in all. 김가람
        // then shows 1 because tiles count only the chosen kind.
        QVERIFY(c.board.click(u"coupon-grant-all"_s, drawer));
        QCOMPARE(c.label(u"coupon-drawer-note"_s, drawer), u"모두에게 자리 고르기 한 장씩 줬어요"_s);
        passes = c.board.saved().passes;
        QCOMPARE(passes.size(), 5);
        QCOMPARE(passes.at(3).type, u"k1"_s);
        QCOMPARE(passes.at(4).student, u"이나래"_s);
        QCOMPARE(c.board.find(u"coupon-name-김가람"_s, drawer)->accessibleName(), u"김가람 1"_s);
    }

    void drawerClassPart() {
        Coupons c([](AppConfig config) {
            // The manual deltas sum to 0 (+1 +1 −1 −1), so the count reads "0 / 10" and revoke is
            // disabled.
            config.couponTxns = {txn(u"c1"_s, 1, msAt(1, 9), u"하나"_s), txn(u"c2"_s, 1, msAt(2, 9), u"둘"_s),
                                 txn(u"c3"_s, -1, msAt(3, 9), u"셋"_s), txn(u"c4"_s, -1, msAt(3, 10))};
            return config;
        });
        QWidget* drawer = c.openDrawer();
        QVERIFY(c.board.click(u"coupon-drawer-segment-class"_s, drawer));
        QCOMPARE(c.board.find(u"coupon-drawer-count"_s, drawer)->accessibleName(), u"0 / 10"_s);
        QVERIFY(!c.board.find(u"coupon-revoke"_s, drawer)->isEnabled());
        QStringList lines;
        // Only visible recent lines are read. Three are expected for the four entries, newest
        // first, with " · reason" left out when the reason is empty.
        for (auto* line : drawer->findChildren<BoardLabel*>(u"coupon-drawer-recent"_s)) {
            if (line->isVisible())
                lines << line->text();
        }
        QCOMPARE(lines, (QStringList{u"−1  3/3"_s, u"−1  3/3 · 셋"_s, u"+1  3/2 · 둘"_s}));

        // Grant and revoke store the reasons "선생님이 줌" and "선생님이 뺌"; the note and the count follow
        // each click.
        QVERIFY(c.board.click(u"coupon-grant"_s, drawer));
        QCOMPARE(c.label(u"coupon-drawer-note"_s, drawer), u"학급 쿠폰 +1"_s);
        QCOMPARE(c.board.saved().couponTxns.last().reason, u"선생님이 줌"_s);
        QCOMPARE(c.board.find(u"coupon-drawer-count"_s, drawer)->accessibleName(), u"1 / 10"_s);
        QVERIFY(c.board.click(u"coupon-revoke"_s, drawer));
        QCOMPARE(c.label(u"coupon-drawer-note"_s, drawer), u"학급 쿠폰 −1"_s);
        QCOMPARE(c.board.saved().couponTxns.last().reason, u"선생님이 뺌"_s);
        QCOMPARE(c.board.saved().couponTxns.last().delta, -1);
    }

    // The drawer's class part, for a person to look at, in two palettes and the two board sizes.
    void drawerPictures() {
        Coupons c([&](AppConfig config) {
            config.couponTxns = {txn(u"c1"_s, 1, msAt(2, 9), u"발표를 잘해서"_s), txn(u"c2"_s, 1, msAt(3, 9))};
            return config;
        });
        QWidget* drawer = c.openDrawer();
        QVERIFY(c.board.click(u"coupon-drawer-segment-class"_s, drawer));
        // Waits for the slide to end so the pictures do not catch the drawer mid-animation; the
        // static_cast takes the layer to be a SideDrawer.
        QVERIFY(QTest::qWaitFor([&] { return !static_cast<SideDrawer*>(drawer)->isSliding(); }));
        for (const QString& palette : {u"cream"_s, u"forest"_s}) {
            c.board.store.update([&](const AppConfig& config) -> std::optional<AppConfig> {
                return config.copyWith({.appearance = config.appearance.copyWith({.palette = palette})});
            });
            c.board.settle();
            for (const QSize size : {QSize(1920, 1080), QSize(1024, 640)}) {
                const QString name = u"coupon-drawer-class-%1-%2x%3"_s.arg(palette).arg(size.width()).arg(size.height());
                // Only checks that a file path came back; the picture's content is not asserted.
                QVERIFY(!test::saveScreenshot(*c.board.window(), size, name).isEmpty());
            }
        }
    }
};

} // namespace veltro

// QTEST_MAIN supplies main and the application object. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(veltro::TestCouponScreens)
#include "tst_coupon_screens.moc"
