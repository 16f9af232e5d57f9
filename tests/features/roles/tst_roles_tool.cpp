/*
 * Tests the role drawer, the role progress panel and the roles or clubs tool against a real
 * ConfigStore kept in a temporary app folder, with a fake clock and fake timers. Two fixtures wire
 * each widget's callbacks to the real RolesActions and PassActions. They push the store's current
 * config back into the widgets on every changed signal. So a tap runs widget, action, store,
 * changed, push, setInputs, just as on the board, and the tests check both the widget texts and
 * the stored document. One test instead starts a whole board on disk at a small display size to
 * check the panel's scrolling.
 */
#include "features/roles/role_drawer.h"
#include "features/roles/role_progress_panel.h"
#include "features/roles/roles_tool.h"

#include "core/actions/pass_actions.h"
#include "core/actions/roles_actions.h"
#include "core/logic/calendar/time.h"
#include "core/logic/homework/passes.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "features/common/long_press.h"
#include "features/common/screen_services.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/recording_page_launcher.h"
#include "support/temp_app_folder.h"
#include "support/ui_board.h"
#include "support/ui_layout_check.h"
#include "support/ui_screenshot.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Tuesday of a week without holidays.
const QString kTuesday = u"20250311"_s;
// The one pass kind handed to every widget here; its list names "roles", and once the fixture's
// kinds are emptied a pass already spent shows the removed-coupon label instead of this kind's
// name.
const PassKind kChores{u"chores"_s, u"청소 면제권"_s, {u"roles"_s}};

// Every role built here has room for two; an empty days list means no chosen weekdays, which the
// drawer treats as working every day, Saturday included. Day numbers run from 1 for Monday, so {1,
// 3, 5} is Mon, Wed, Fri and {2} is Tuesday.
Assignment role(const QString& id, const QString& name, const QStringList& members, const QList<qint64>& days = {}) {
    return {.id = id, .name = name, .count = 2, .members = members, .days = days};
}

// The id is built from student and kind only, so two grants for the same pair share an id; the
// long-press test still expects a balance of 2 from two such grants.
PassTxn grant(const QString& student, const QString& kind) {
    return {.id = u"g-"_s + student + kind, .student = student, .delta = 1, .kind = u"grant"_s, .type = kind};
}

// The role screens bound to the real edit actions on a private configuration, given the new document
// after every change the way the board gives it.
struct Roles {
    test::TempAppFolder folder;
    test::FakeClock clock;
    // Driven by the fake clock, so advancing these timers is what fires the long-press hold
    // without real waiting.
    test::FakeTimers timers{&clock};
    ConfigStore store{nullptr, clock};
    QWidget root;
    QString today;
    // Pass kinds are handed to the widgets by the fixture, not read from the store, so a test that
    // edits them must call push itself.
    QList<PassKind> kinds{kChores};
    RoleDrawer* drawer = nullptr;
    RoleProgressPanel* panel = nullptr;
    int closed = 0;

    // The clock is set to the given day at 10:00 before the config is loaded, so "today" and the
    // action timestamps agree with the day passed to the widgets. The store's whole config is
    // replaced by returning the given one from update. The final render at 1400x900 gives every
    // child a real geometry before tests click at widget centres.
    explicit Roles(const AppConfig& config, const QString& day = kTuesday) : today(day) {
        clock.set(dateOfYmdDate(day), QTime(10, 0));
        store.update([&](const AppConfig&) { return config; });
        BoardTheme::place(&root, BoardTheme{});
        auto* row = new QHBoxLayout(&root);
        // The widgets pass the day themselves, so a tick lands on whatever day the widget names,
        // not always on the fixture's today.
        const auto toggle = [this](const QString& d, const QString& id) {
            RolesActions::toggleRoleCheck(store, d, id, clock);
        };
        const auto useCoupon = [this](const QString& d, const QString& id, const QString& student,
                                      const QString& kind) { PassActions::useRoleCoupon(store, d, id, student, kind, clock); };
        // The drawer also gets the fake timers, which its long press runs on; the panel gets only
        // the toggle and coupon callbacks.
        drawer = new RoleDrawer({toggle, useCoupon, [this] { ++closed; }}, timers);
        panel = new RoleProgressPanel({toggle, useCoupon});
        row->addWidget(drawer);
        row->addWidget(panel);
        // Using root as the context object ends the connection when root is destroyed, before the
        // store it listens to.
        QObject::connect(&store, &ConfigStore::changed, &root, [this] { push(); });
        push();
        (void)test::renderWidget(root, QSize(1400, 900));
    }
    // Both widgets get the same inputs; events and kinds live only in the fixture, so changing
    // them shows nothing until push is called by hand.
    void push() {
        const AppConfig& c = store.config();
        drawer->setInputs({c.roles, c.roleChecks, events, today, c.passes, kinds});
        panel->setInputs({c.roles, c.roleChecks, events, today, c.passes, kinds});
    }
    // Finds a card by object name anywhere under root; returns null for a role that is not on
    // today's list, which the tests use to check filtering.
    [[nodiscard]] RoleCard* card(const QString& id) const { return root.findChild<RoleCard*>(u"role-card-"_s + id); }
    // QVERIFY on failure returns from this helper only, so the calling test goes on and fails at
    // its next check.
    void tap(QWidget* widget) {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // Declared after the constructor but, being a member, still built before the constructor body
    // runs, so the first push sees an empty event list.
    QList<SchoolEvent> events;
};

// The roles or clubs tool bound to the real edit actions the way the board binds them.
struct Tool {
    test::TempAppFolder folder;
    // Unlike Roles, the day is always kTuesday at 10:00; there is no way to start the tool on
    // another day.
    test::FakeClock clock{QDateTime(dateOfYmdDate(kTuesday), QTime(10, 0))};
    ConfigStore store{nullptr, clock};
    QWidget root;
    // Chooses roles or clubs in every editor callback and in push, so one fixture drives both
    // tools.
    AssignKind kind;
    RolesTool* tool = nullptr;
    // Collects every text the tool asks to say; the printing test reads its failure message here.
    QStringList said;

    // Builds the tool in a margin-free column, binds each editor callback to the matching
    // RolesActions call with this fixture's kind, pushes once and renders at 1600x1000 so clicks
    // have real geometry.
    explicit Tool(const AppConfig& config, AssignKind which = AssignKind::roles) : kind(which) {
        store.update([&](const AppConfig&) { return config; });
        BoardTheme::place(&root, BoardTheme{});
        ScreenServices::place(&root, {.clock = &clock}); // printing reads the board's clock
        auto* column = new QVBoxLayout(&root);
        column->setContentsMargins(0, 0, 0, 0);
        // Only the roles tool gets term, check and coupon callbacks; the clubs tool keeps them
        // default-constructed.
        const bool roles = which == AssignKind::roles;
        RolesTool::Callbacks cb;
        cb.editor.addAssignment = [this](const QString& name, qint64 count, const QString& detail) {
            RolesActions::addAssignment(store, kind, name, count, detail, clock);
        };
        cb.editor.updateAssignment = [this](const QString& id, const AssignmentUpdate& update) {
            RolesActions::updateAssignment(store, kind, id, update);
        };
        cb.editor.removeAssignment = [this](const QString& id) { RolesActions::removeAssignment(store, kind, id); };
        cb.editor.toggleAssignmentMember = [this](const QString& id, const QString& student) {
            RolesActions::toggleAssignmentMember(store, kind, id, student);
        };
        cb.editor.setAssignments = [this](const QList<Assignment>& list) { RolesActions::setAssignments(store, kind, list); };
        cb.editor.onSay = [this](const QString& text) { said << text; };
        if (roles) {
            // The term is always confirmed as of kTuesday, whatever the fake clock reads.
            cb.editor.confirmRoleTerm = [this] { RolesActions::confirmRoleTerm(store, kTuesday, clock); };
            cb.editor.removeRoleTerm = [this](const QString& id) { RolesActions::removeRoleTerm(store, id); };
            cb.toggleRoleCheck = [this](const QString& day, const QString& id) {
                RolesActions::toggleRoleCheck(store, day, id, clock);
            };
            cb.useRoleCoupon = [this](const QString& day, const QString& id, const QString& student, const QString& k) {
                PassActions::useRoleCoupon(store, day, id, student, k, clock);
            };
        }
        // Title and label set follow the kind, which the clubs test sees in its summary and member
        // texts.
        tool = new RolesTool(roles ? u"1인 1역 정하기"_s : u"동아리 정하기"_s, roles ? kRoleLabels : kClubLabels,
                             std::move(cb));
        column->addWidget(tool);
        QObject::connect(&store, &ConfigStore::changed, &root, [this] { push(); });
        push();
        (void)test::renderWidget(root, QSize(1600, 1000));
    }
    // Terms are passed only for roles and nullopt for clubs. The last flag is true only when the
    // roles equal the newest recorded term, which the recording test sees as a disabled record
    // button. Clubs leave in.roles unset, which gives no panel and no checklist.
    void push() {
        const AppConfig& c = store.config();
        const bool roles = kind == AssignKind::roles;
        RolesTool::Inputs in;
        in.editor = {roles ? c.roles : c.clubs, c.students, u"3학년 1반"_s, u"3월 11일 화요일"_s,
                     roles ? std::optional(c.roleTerms) : std::nullopt, roles && sameAsLastTerm(c.roles, c.roleTerms)};
        if (roles)
            in.roles = RolesTool::RoleParts{c.roleChecks, events, kTuesday, c.passes, {kChores}};
        tool->setInputs(in);
        // Deletes any widgets the rebuild marked with deleteLater, so a following lookup or render
        // does not meet them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Reads straight from the store, so it shows what the actions saved, not what the widgets
    // display.
    [[nodiscard]] QList<Assignment> list() const {
        return kind == AssignKind::roles ? store.config().roles : store.config().clubs;
    }
    // Returns the first child with this object name that is visible relative to root, searching
    // under in when given, otherwise under root; hidden copies are skipped and nullptr means none
    // is shown.
    template <class T = QWidget> [[nodiscard]] T* find(const QString& key, QWidget* in = nullptr) const {
        for (T* w : (in ? in : const_cast<QWidget*>(&root))->findChildren<T*>(key)) {
            if (w->isVisibleTo(&root))
                return w;
        }
        return nullptr;
    }
    // A missing target fails the check and returns before clicking; after the click the root is
    // rendered again so the rebuilt layout has geometry for the next lookup.
    void click(const QString& key, QWidget* in = nullptr) {
        QWidget* target = find(key, in);
        QVERIFY2(target, qPrintable(key));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        (void)test::renderWidget(root, QSize(1600, 1000));
    }
    [[nodiscard]] QWidget* row(const QString& id) const { return find(u"assignment-"_s + id); }
    // Clicks the row at a fixed point near its top-left rather than at its centre, then
    // re-renders.
    void open(const QString& id) {
        QWidget* r = row(id);
        QVERIFY(r);
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(30, 24));
        (void)test::renderWidget(root, QSize(1600, 1000));
    }

    QList<SchoolEvent> events;
};

// The roster entries carry a leading number, while members, chips and notes use the bare names, as
// the note and member tests expect.
const QStringList kRoster{u"1 가"_s, u"2 나"_s, u"3 다"_s};

// Starts from a default config and sets only passes, the one pass kind and the roles.
AppConfig withRoles(const QList<Assignment>& roles, const QList<PassTxn>& passes = {}) {
    return AppConfig{}.copyWith({.passes = passes, .passKinds = QList<PassKind>{kChores}, .roles = roles});
}

} // namespace

class TestRoles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Registers the built-in fonts once before any test, so every render measures text with the
    // same fonts.
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // Without roles the drawer shows nought of nought, no red pill, an empty bar and where to add roles.
    void drawerWithoutRoles() {
        // With no roles the drawer still shows, but the panel is not visible under root.
        Roles r(AppConfig{});
        QCOMPARE(r.drawer->doneText(), u"0 / 0"_s);
        QCOMPARE(r.drawer->restText(), std::nullopt);
        QCOMPARE(r.drawer->barValue(), 0.0);
        QCOMPARE(r.drawer->weekText(), u"이번 주 100%"_s);
        QVERIFY(r.drawer->cards().isEmpty());
        QVERIFY(!r.panel->isVisibleTo(&r.root));
    }

    // Today's roles: those without weekdays and those working today; a tap ticks one off in the document.
    void drawerTapsTickRoles() {
        // On a Tuesday, a (every day) and c (Tuesday) are today's, while b (Mon, Wed, Fri) is not,
        // which gives two cards.
        Roles r(withRoles({role(u"a"_s, u"칠판"_s, {u"가"_s}), role(u"b"_s, u"화분"_s, {}, {1, 3, 5}),
                           role(u"c"_s, u"우유"_s, {u"나"_s, u"다"_s}, {2})}));
        QCOMPARE(r.drawer->cards().size(), 2);
        QVERIFY(!r.card(u"b"_s));
        QCOMPARE(r.drawer->doneText(), u"0 / 2"_s);
        QCOMPARE(r.drawer->restText(), u"아직 2개"_s);
        QCOMPARE(r.card(u"c"_s)->state().line, u"나 · 다"_s);
        r.tap(r.card(u"c"_s));
        // A tick is stored under the day's key as a list of role ids.
        QCOMPARE(r.store.config().roleChecks.value(kTuesday), QStringList{u"c"_s});
        QVERIFY(r.card(u"c"_s)->state().done);
        QCOMPARE(r.card(u"c"_s)->look().border, QColor::fromRgba(0xFF3B9E5B));
        QCOMPARE(r.drawer->doneText(), u"1 / 2"_s);
        QCOMPARE(r.drawer->barValue(), 0.5);
        // Week: a 5, b 3 (Mon, Wed, Fri), c 1 (Tue) work days; one done.
        QCOMPARE(r.drawer->weekText(), u"이번 주 11%"_s);
        r.tap(r.card(u"c"_s));
        // Untoggling the only tick removes the day's key, not just its last id.
        QVERIFY(!r.store.config().roleChecks.contains(kTuesday));
    }

    // A pass lets a role off: amber card with who paid; a tap takes it back and refunds the pass.
    void drawerCouponAndRefund() {
        // Member 나 holds one chores pass, so the card marks the line and offers a pass.
        Roles r(withRoles({role(u"a"_s, u"칠판"_s, {u"가"_s, u"나"_s})}, {grant(u"나"_s, u"chores"_s)}));
        QCOMPARE(r.card(u"a"_s)->state().line, u"가 · 나  🎟"_s);
        QVERIFY(r.card(u"a"_s)->state().couponPossible);
        // Called straight on the store; the card updates through the changed signal and push, not
        // through a tap.
        PassActions::useRoleCoupon(r.store, kTuesday, u"a"_s, u"나"_s, u"chores"_s, r.clock);
        const RoleCard::State paid = r.card(u"a"_s)->state();
        QVERIFY(paid.done && paid.byCoupon && !paid.couponPossible);
        QCOMPARE(paid.line, u"🎟 나 · 청소 면제권"_s);
        QCOMPARE(r.card(u"a"_s)->look().fill, QColor::fromRgba(0xFFF7E3CE));
        QCOMPARE(balanceOf(r.store.config().passes, u"나"_s, u"chores"_s), 0);
        // A tap on a pass-paid card undoes the tick and gives the pass back, raising the balance
        // from 0 to 1.
        r.tap(r.card(u"a"_s));
        QCOMPARE(balanceOf(r.store.config().passes, u"나"_s, u"chores"_s), 1);
        QVERIFY(!r.card(u"a"_s)->state().done);
        // A kind that no longer lists the roles names the pass as removed.
        PassActions::useRoleCoupon(r.store, kTuesday, u"a"_s, u"나"_s, u"chores"_s, r.clock);
        // Kinds are the fixture's own, so push must be called by hand for the card to see them
        // gone.
        r.kinds.clear();
        r.push();
        QCOMPARE(r.card(u"a"_s)->state().line, u"🎟 나 · 지운 쿠폰"_s);
    }

    // A long press offers the members' passes only for a role not done whose members hold one.
    void drawerLongPressOffersPasses() {
        // Member 나 of role a gets two grants, so the offer reads "2장"; b's only member holds none.
        Roles r(withRoles({role(u"a"_s, u"칠판"_s, {u"가"_s, u"나"_s}), role(u"b"_s, u"화분"_s, {u"다"_s})},
                          {grant(u"나"_s, u"chores"_s), grant(u"나"_s, u"chores"_s)}));
        // Presses, advances the fake timers by exactly the hold time, releases and flushes
        // deferred deletes, then looks for the dialog by name; null means no offer was made.
        const auto hold = [&](RoleCard* card) -> QDialog* {
            QTest::mousePress(card, Qt::LeftButton, {}, card->rect().center());
            r.timers.advance(LongPressFilter::kHoldMs);
            QTest::mouseRelease(card, Qt::LeftButton, {}, card->rect().center());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return r.root.findChild<QDialog*>(u"role-coupon"_s);
        };
        QVERIFY(!hold(r.card(u"b"_s)));
        QVERIFY(!r.card(u"a"_s)->state().done);
        QDialog* dialog = hold(r.card(u"a"_s));
        QVERIFY(dialog);
        auto* choice = dialog->findChild<QAbstractButton*>(u"role-coupon-나-chores"_s);
        QVERIFY(choice);
        QCOMPARE(choice->text(), u"나 · 청소 면제권 한 장 쓰기 (2장 있음)"_s);
        // Choosing the offer spends one of the two passes, leaving 1, and marks the role as paid
        // by pass.
        QTest::mouseClick(choice, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(balanceOf(r.store.config().passes, u"나"_s, u"chores"_s), 1);
        QVERIFY(r.card(u"a"_s)->state().byCoupon);
        // Done now: a long press does nothing.
        QVERIFY(!hold(r.card(u"a"_s)));
    }

    // On a Saturday only the roles without chosen weekdays are today's.
    void weekendRoles() {
        // 20250315 is a Saturday, so b (Mon to Fri) drops out and only a is counted.
        Roles r(withRoles({role(u"a"_s, u"칠판"_s, {}), role(u"b"_s, u"화분"_s, {}, {1, 2, 3, 4, 5})}), u"20250315"_s);
        QCOMPARE(r.drawer->cards().size(), 1);
        QVERIFY(r.card(u"a"_s));
        QCOMPARE(r.panel->todayLine(), u"오늘 할 일 0 / 1"_s);
    }

    // 2 of 3 work days done is 67 %.
    void panelRoundsThePercentage() {
        // All three roles work only on Monday; a and b are ticked on Monday 20250310, so 2 / 3 =
        // 66.7 % shows as 67 %. On Tuesday no role works, hence 0 / 0.
        AppConfig config = withRoles({role(u"a"_s, u"칠판"_s, {u"가"_s}, {1}), role(u"b"_s, u"화분"_s, {}, {1}),
                                      role(u"c"_s, u"우유"_s, {}, {1})});
        config = config.copyWith({.roleChecks = OrderedMap<QString, QStringList>{{u"20250310"_s, {u"a"_s, u"b"_s}}}});
        Roles r(config);
        QCOMPARE(r.panel->weekLine(), u"3/10~3/14 · 학교 오는 날 5일"_s);
        QCOMPARE(r.panel->percentText(), u"67% 2 / 3번"_s);
        QCOMPARE(r.panel->todayLine(), u"오늘 할 일 0 / 0"_s);
    }

    // A week of school holidays: no school days, 100 % and full bars.
    void panelWeekOfHolidays() {
        Roles r(withRoles({role(u"a"_s, u"칠판"_s, {u"가"_s})}));
        // Marks Monday to Friday as days off; events are not in the store, so push must follow.
        for (int i = 0; i < 5; ++i)
            r.events.append({shiftYmd(u"20250310"_s, i), u"방학"_s, u"휴업일"_s});
        r.push();
        // With no school day the week reads 100 % rather than dividing by zero.
        QCOMPARE(r.panel->weekLine(), u"3/10~3/14 · 학교 오는 날 0일"_s);
        QCOMPARE(r.panel->percentText(), u"100% 0 / 0번"_s);
        QCOMPARE(r.drawer->weekText(), u"이번 주 100%"_s);
    }

    // The pass button stands only beside a role not yet done whose members hold a usable pass.
    void panelCouponButton() {
        // Only a's member 가 holds a pass, so only a gets a button.
        Roles r(withRoles({role(u"a"_s, u"칠판"_s, {u"가"_s}), role(u"b"_s, u"화분"_s, {u"나"_s})},
                          {grant(u"가"_s, u"chores"_s)}));
        QVERIFY(r.root.findChild<QAbstractButton*>(u"role-coupon-button-a"_s));
        QVERIFY(!r.root.findChild<QAbstractButton*>(u"role-coupon-button-b"_s));
        // Once a is ticked done, its button disappears after the rebuild's deferred deletes are
        // flushed.
        RolesActions::toggleRoleCheck(r.store, kTuesday, u"a"_s, r.clock);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!r.root.findChild<QAbstractButton*>(u"role-coupon-button-a"_s));
    }

    // The clubs: no terms, no work days, no panel and no checklist; texts say 동아리 and 부원.
    void clubsTool() {
        // The club's size of 2 comes from the role helper, and the roster size of 3 from the
        // student list.
        Tool t(AppConfig{}.copyWith({.students = kRoster, .clubs = QList<Assignment>{role(u"c"_s, u"보드게임부"_s, {})}}),
               AssignKind::clubs);
        QCOMPARE(t.tool->editor()->summaryText(), u"동아리 1개 · 정원 2명 / 명단 3명"_s);
        QVERIFY(!t.find(u"assignment-record"_s));
        QVERIFY(!t.find(u"assignment-history"_s));
        QVERIFY(!t.find(u"roles-checklist-toggle"_s));
        QVERIFY(!t.tool->panel());
        auto* row = t.root.findChild<AssignmentRow*>(u"assignment-c"_s);
        QCOMPARE(row->membersText(), u"부원을 아직 안 정했어요"_s);
        t.open(u"c"_s);
        QVERIFY(t.find(u"assignment-name"_s));
        QVERIFY(!t.find(u"day-every"_s));
    }

    // Auto-assign drops leavers and fills in list order; clearing keeps everything but the members.
    void autoAssignAndClear() {
        // Role a starts with a student who is not on the roster and works Mon and Wed.
        const QList<Assignment> roles{role(u"a"_s, u"칠판"_s, {u"떠난 아이"_s}, {1, 3}),
                                      role(u"b"_s, u"화분"_s, {}), role(u"c"_s, u"우유"_s, {})};
        // The note lists all three roster names as free, since the leaver is not counted.
        Tool t(withRoles(roles).copyWith({.students = kRoster}));
        QCOMPARE(t.tool->editor()->noteText(), u"아직 안 맡은 아이 3명 — 가, 나, 다"_s);
        t.click(u"assignment-auto"_s);
        const QList<Assignment> filled = t.list();
        // Filling in list order from three students gives a its two places, b the one student left
        // and c none.
        QCOMPARE(filled[0].members.size(), 2);
        QVERIFY(!filled[0].members.contains(u"떠난 아이"_s));
        QCOMPARE(filled[1].members.size(), 1);
        QCOMPARE(filled[2].members.size(), 0);
        QCOMPARE(t.tool->editor()->noteText(), u"모두 하나씩 맡았어요"_s);
        t.click(u"assignment-clear"_s);
        const QList<Assignment> cleared = t.list();
        QCOMPARE(cleared.size(), 3);
        QVERIFY(cleared[0].members.isEmpty() && cleared[1].members.isEmpty());
        // Clearing empties members only; weekdays and sizes stay.
        QCOMPARE(cleared[0].days, (QList<qint64>{1, 3}));
        QCOMPARE(cleared[0].count, 2);
    }

    // The add box keeps its count: two added at 3 places each.
    void addKeepsTheCount() {
        // Pressing plus twice in the add box takes the count from its starting 1 to 3.
        Tool t(withRoles({}).copyWith({.students = kRoster}));
        QWidget* add = t.find(u"assignment-add-count"_s);
        t.click(u"count-plus"_s, add);
        t.click(u"count-plus"_s, add);
        auto* name = t.find<QLineEdit>(u"assignment-add-name"_s);
        name->setText(u"칠판 지킴이"_s);
        t.click(u"assignment-add"_s);
        // A name of only spaces adds nothing when Return is pressed, so two roles are stored, not
        // three.
        name->setText(u"  "_s);
        QTest::keyClick(name, Qt::Key_Return);
        name->setText(u"우유"_s);
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(t.list().size(), 2);
        QCOMPARE(t.list()[0].name, u"칠판 지킴이"_s);
        QCOMPARE(t.list()[0].count, 3);
        QCOMPARE(t.list()[1].count, 3);
        // The add box keeps 3 after adding, and its name field is emptied.
        QCOMPARE(t.tool->editor()->nextCount(), 3);
        QVERIFY(name->text().isEmpty());
    }

    // Recording a term disables the button until the roles differ from the newest remaining term.
    void recordingTerms() {
        // The roles tool starts with no terms, so recording is possible.
        Tool t(withRoles({role(u"a"_s, u"칠판"_s, {u"가"_s})}).copyWith({.students = kRoster}));
        auto* record = t.find<QAbstractButton>(u"assignment-record"_s);
        QVERIFY(record->isEnabled());
        t.click(u"assignment-record"_s);
        QCOMPARE(t.store.config().roleTerms.size(), 1);
        QCOMPARE(record->text(), u"기록해 뒀어요"_s);
        QVERIFY(!record->isEnabled());
        // Changing a member makes the roles differ from the newest term, which allows a second
        // record.
        RolesActions::toggleAssignmentMember(t.store, AssignKind::roles, u"a"_s, u"나"_s);
        t.click(u"assignment-record"_s);
        QCOMPARE(t.store.config().roleTerms.size(), 2);
        QVERIFY(!record->isEnabled());
        // Removing the newest term leaves the first one, whose members differ from today's, so
        // recording is possible again.
        t.click(u"assignment-history"_s);
        t.click(u"role-term-"_s + t.store.config().roleTerms.last().id);
        QCOMPARE(t.store.config().roleTerms.size(), 1);
        QVERIFY(record->isEnabled());
    }

    // An open row stores each committed edit: a cleared name, the count within 1..40, every day.
    void openRowEdits() {
        // Starts at the top limit of 40 so that plus is shown to have no effect.
        Assignment a = role(u"a"_s, u"칠판"_s, {u"가"_s}, {1, 3});
        a.count = 40;
        Tool t(withRoles({a, role(u"b"_s, u"화분"_s, {u"나"_s})}).copyWith({.students = kRoster}));
        t.open(u"a"_s);
        QCOMPARE(t.tool->editor()->openId(), u"a"_s);
        auto* name = t.find<QLineEdit>(u"assignment-name"_s);
        name->selectAll();
        // Deleting the whole name is stored as an empty name at once.
        QTest::keyClick(name, Qt::Key_Delete);
        QCOMPARE(t.list()[0].name, QString());
        QWidget* row = t.row(u"a"_s);
        t.click(u"count-plus"_s, row);
        QCOMPARE(t.list()[0].count, 40);
        auto* minus = t.find(u"count-minus"_s, row);
        // Forty minus clicks reach the floor of 1, and a further click keeps it at 1.
        for (int i = 0; i < 40; ++i)
            QTest::mouseClick(minus, Qt::LeftButton);
        QCOMPARE(t.list()[0].count, 1);
        QTest::mouseClick(minus, Qt::LeftButton);
        QCOMPARE(t.list()[0].count, 1);
        // Choosing every day stores an empty weekday list, and the row shows no days text.
        t.click(u"day-every"_s, row);
        QVERIFY(t.list()[0].days.isEmpty());
        QCOMPARE(t.root.findChild<AssignmentRow*>(u"assignment-a"_s)->daysText(), QString());
        // The faint chip of a student holding another role moves the student here.
        t.click(u"member-나"_s, row);
        // 나 is taken from role b and added after 가 in role a.
        QCOMPARE(t.list()[0].members, (QStringList{u"가"_s, u"나"_s}));
        QVERIFY(t.list()[1].members.isEmpty());
        t.click(u"member-가"_s, row);
        QCOMPARE(t.list()[0].members, QStringList{u"나"_s});
        // A tap on free space closes the row.
        QTest::mouseClick(t.tool->editor(), Qt::LeftButton, {}, QPoint(5, t.tool->editor()->height() - 5));
        QCOMPARE(t.tool->editor()->openId(), std::nullopt);
    }

    // Korean still being composed is not stored; the committed syllable is, and a rebuild keeps the field.
    void koreanComposition() {
        // Composing text is an input method preedit; only committed text may reach the store.
        Tool t(withRoles({role(u"a"_s, u"칠판"_s, {})}).copyWith({.students = kRoster}));
        t.open(u"a"_s);
        auto* name = t.find<QLineEdit>(u"assignment-detail"_s);
        name->setFocus();
        QInputMethodEvent composing(u"ㅈ"_s, {});
        // A preedit alone must not store anything, so the detail stays empty.
        QCoreApplication::sendEvent(name, &composing);
        QCOMPARE(t.list()[0].detail, QString());
        QInputMethodEvent commit;
        commit.setCommitString(u"지"_s);
        // The commit string is stored at once as the detail.
        QCoreApplication::sendEvent(name, &commit);
        QCOMPARE(t.list()[0].detail, u"지"_s);
        QInputMethodEvent again(u"ㅇ"_s, {});
        QCoreApplication::sendEvent(name, &again);
        // A change from elsewhere rebuilds the editor; the field being typed in stays as it is.
        RolesActions::toggleAssignmentMember(t.store, AssignKind::roles, u"a"_s, u"가"_s);
        // The same QLineEdit pointer proves the field being typed in was kept, not rebuilt.
        QCOMPARE(t.find<QLineEdit>(u"assignment-detail"_s), name);
        QCOMPARE(t.list()[0].detail, u"지"_s);
    }

    // Printing goes to the browser with every name escaped; a failure is said at the bottom.
    void printing() {
        // Built before the tool, so the print button opens pages through this launcher, which
        // records each page's path.
        test::RecordingPageLauncher launcher;
        Tool t(withRoles({role(u"a"_s, u"<script>칠판</script>"_s, {u"가&나"_s})}).copyWith({.students = kRoster}));
        t.click(u"assignment-print"_s);
        QCOMPARE(launcher.opened.size(), 1);
        QFile page(launcher.opened.first());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        // Angle brackets and ampersands in role and member names must reach the page escaped.
        QVERIFY(html.contains(u"&lt;script&gt;칠판&lt;/script&gt;"_s));
        QVERIFY(!html.contains(u"<script>칠판"_s));
        QVERIFY(html.contains(u"가&amp;나"_s));
        // A launcher failure is reported through onSay once, not by opening a page.
        launcher.succeeds = false;
        t.click(u"assignment-print"_s);
        QCOMPARE(t.said.size(), 1);
        QVERIFY(t.said.first().startsWith(u"인쇄할 종이를 열 브라우저를 찾지 못했습니다"_s));
    }

    // The checklist over a week with a Wednesday holiday, a Mon/Wed/Fri role and a pass-paid tick.
    void checklistWeek() {
        const QString wednesday = u"20241009"_s; // 한글날
        AppConfig config = withRoles({role(u"a"_s, u"칠판"_s, {u"가"_s}), role(u"b"_s, u"화분"_s, {u"나"_s}, {1, 3, 5})},
                                     {grant(u"가"_s, u"chores"_s)});
        Tool t(config.copyWith({.students = kRoster}));
        t.click(u"roles-checklist-toggle"_s);
        RoleChecklist* list = t.tool->checklist();
        QVERIFY(list);
        // 20241009 is dropped even though the fixture has no events, so that day off comes from
        // the built-in calendar.
        list->setPeriod(u"20241007"_s, u"20241011"_s);
        QCOMPARE(list->days(), (QStringList{u"20241007"_s, u"20241008"_s, u"20241010"_s, u"20241011"_s}));
        QCOMPARE(list->countText(), u"학교 오는 날 4일"_s);
        QCOMPARE(list->offText(), u"빠진 날 — 10/9 한글날"_s);
        // a works all 4 school days; b works Mon, Wed and Fri, and Wednesday is off, leaving 2.
        QCOMPARE(list->progressTexts(), (QStringList{u"0/4"_s, u"0/2"_s}));
        // There is no box for b on Tuesday, since b does not work that day.
        QVERIFY(!t.find(u"role-check-b-20241008"_s));
        Q_UNUSED(wednesday)
        PassActions::useRoleCoupon(t.store, u"20241010"_s, u"a"_s, u"가"_s, u"chores"_s, t.clock);
        auto* paid = t.find<RoleCheckBox>(u"role-check-a-20241010"_s);
        QVERIFY(paid && paid->isDone() && paid->byCoupon());
        // Ticks b on Monday; the tick is stored under that day, not under today.
        t.click(u"role-check-b-20241007"_s);
        QCOMPARE(t.store.config().roleChecks.value(u"20241007"_s), QStringList{u"b"_s});
        QCOMPARE(list->progressTexts(), (QStringList{u"1/4"_s, u"1/2"_s}));
        // 식목일 is no day off: a full week of columns.
        list->setPeriod(u"20240401"_s, u"20240405"_s);
        QCOMPARE(list->days().size(), 5);
        QCOMPARE(list->offText(), QString());
    }

    // On the smallest display the checklist leaves the week's panel a short view: it opens on today's roles,
    // the first of them in sight and every one a scroll away, and its title stays.
    void panelShowsTodayUnderChecklist_data() {
        // Twelve roles overflow the short panel; one role checks the smallest case.
        QTest::addColumn<int>("count");
        QTest::newRow("twelve roles") << 12;
        QTest::newRow("one role") << 1;
    }
    void panelShowsTodayUnderChecklist() {
        QFETCH(int, count);
        // Every role goes to 가, and only r0 is ticked today, so today's line reads 1 / count.
        const auto withRoleList = [count](const AppConfig&) {
            QList<Assignment> roles;
            for (int i = 0; i < count; ++i)
                roles << role(u"r"_s + QString::number(i), u"역할 "_s + QString::number(i + 1), {u"가"_s});
            return withRoles(roles).copyWith({.students = kRoster, .roleChecks = RoleChecks{{kTuesday, {u"r0"_s}}}});
        };
        // The whole board is run on disk at 1024x640 with the fake start time and this config.
        test::BoardOnDisk board(QDateTime(dateOfYmdDate(kTuesday), QTime(10, 0)), withRoleList, {1024, 640});
        board.board().firstFrame();
        QWidget* tool = board.open(Overlay::roles);
        QVERIFY(tool && board.click(u"roles-checklist-toggle"_s));
        QVERIFY(tool->findChild<RoleChecklist*>());
        auto* panel = tool->findChild<RoleProgressPanel*>();
        QCOMPARE(panel->todayLine(), u"오늘 할 일 1 / "_s + QString::number(count));
        auto* area = panel->findChild<QScrollArea*>();
        // Maps the widget's origin into viewport coordinates and requires the whole widget to lie
        // inside the viewport, not merely overlap it.
        const auto inView = [area](const QWidget* widget) {
            const QRect shown(widget->mapTo(area->viewport(), QPoint()), widget->size());
            return widget->isVisible() && area->viewport()->rect().contains(shown);
        };
        // QTRY_VERIFY keeps retrying while the event loop runs, so a scroll that settles after a
        // later event turn still passes.
        QTRY_VERIFY(inView(board.find(u"role-today-r0"_s, panel)));
        QVERIFY(inView(board.find(u"role-panel-today"_s, panel)));
        QVERIFY(board.find(u"role-panel-title"_s, panel));
        for (int i = 0; i < count; ++i)
            QVERIFY(board.find(u"role-today-r"_s + QString::number(i), panel));
        // Lists any widget inside the panel's scroll areas that scrolling cannot bring into view,
        // and prints the list on failure.
        const QStringList unreachable = test::unreachableInScrollAreas(*panel);
        QVERIFY2(unreachable.isEmpty(), qPrintable(unreachable.join(u'\n')));
        // A tap on a row in sight takes its tick off.
        board.click(board.find(u"role-today-r0"_s, panel));
        QVERIFY(!board.store.config().roleChecks.value(kTuesday).contains(u"r0"_s));
    }

    // Long periods count 120 days and say so; a weekend alone has no school day and no holiday.
    void checklistPeriods() {
        Tool t(withRoles({role(u"a"_s, u"칠판"_s, {u"가"_s})}).copyWith({.students = kRoster}));
        t.click(u"roles-checklist-toggle"_s);
        RoleChecklist* list = t.tool->checklist();
        // On a Tuesday the default period is that week's Monday to Friday.
        QCOMPARE(list->rangeText(), u"📅 3/10 ~ 3/14"_s);
        list->setPeriod(u"20250302"_s, u"20260228"_s);
        // A period longer than allowed is cut to 120 days: 3/2 to 6/29 is 30 + 30 + 31 + 29 = 120
        // days counted inclusively.
        QCOMPARE(list->to(), u"20250629"_s);
        QCOMPARE(list->rangeText(), u"📅 3/2 ~ 6/29"_s);
        QVERIFY(list->days().size() > 70 && list->days().last() <= u"20250629"_s);
        // A Saturday to Sunday period has no school days and shows the empty note without any days
        // off.
        list->setPeriod(u"20250315"_s, u"20250316"_s);
        QVERIFY(list->days().isEmpty());
        QVERIFY(t.find(u"checklist-none"_s));
        QCOMPARE(list->offText(), QString());
        // A month's school events count across its end once the board hands every month it holds.
        t.events = {{u"20250401"_s, u"개교기념일"_s, u"휴업일"_s}};
        t.push();
        list->setPeriod(u"20250331"_s, u"20250404"_s);
        // Five weekdays minus the 4/1 day off leave 4.
        QCOMPARE(list->days().size(), 4);
        // Folding the checklist away forgets the period.
        t.click(u"roles-checklist-toggle"_s);
        QVERIFY(!t.tool->checklistShown());
        t.click(u"roles-checklist-toggle"_s);
        QCOMPARE(t.tool->checklist()->rangeText(), u"📅 3/10 ~ 3/14"_s);
    }
};

} // namespace veltro

// Creates the application that the widgets need and runs every private slot of TestRoles as a
// test.
QTEST_MAIN(veltro::TestRoles)
#include "tst_roles_tool.moc"
