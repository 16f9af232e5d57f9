/*
 * Tests PassActions on a ledger of PassTxn entries: grants, revokes, uses and refunds, each with a
 * delta, a kind, an optional type and a ref. classroom() supplies two students, a seat kind, a
 * role kind, a homework item h1, a submission s1 and a role r1. seeded() loads that into a fresh
 * store on a FakeClock. Balances are read per kind through passBalance. The changed spy shows
 * which calls are refused and which produce exactly one update.
 */
#include "core/logic/homework/passes.h"
#include "core/actions/homework_actions.h"
#include "core/actions/pass_actions.h"
#include "support/fake_clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestPassActions : public QObject {
    Q_OBJECT

    test::FakeClock m_clock{QDateTime(QDate(2025, 3, 10), QTime(9, 0))};
    std::unique_ptr<ConfigStore> m_store;

    ConfigStore& seeded(const AppConfig& config) {
        m_store = std::make_unique<ConfigStore>(nullptr, m_clock);
        m_store->update([&](const AppConfig&) { return config; });
        return *m_store;
    }

    // Two students; a seat kind and a role kind; one homework and one submission; one role.
    static AppConfig classroom() {
        AppConfig c;
        c.students = {u"1 가 남"_s, u"2 나 여"_s};
        // No kind with the id homework is listed. The tests treat homework as the kind named by
        // passTerm, whose balance counts untyped grants.
        c.passKinds = {PassKind{u"seat"_s, u"자리권"_s, {u"seats"_s}}, PassKind{u"role"_s, u"역할권"_s, {u"roles"_s}}};
        c.homework = {Homework{.id = u"h1"_s, .text = u"일기"_s, .due = u"20250310"_s},
                      Homework{.id = u"s1"_s, .text = u"안내장"_s, .kind = HomeworkKind::submit}};
        c.roles = {Assignment{.id = u"r1"_s, .name = u"칠판"_s}};
        return c;
    }

private Q_SLOTS:
    void grantsAndRevokes() {
        ConfigStore& store = seeded(classroom());
        QSignalSpy spy(&store, &ConfigStore::changed);
        // An empty list grants nothing and makes no update.
        PassActions::grantPassToAll(store, {}, u"칭찬"_s, u"homework"_s, m_clock);
        QCOMPARE(spy.count(), 0);
        // Names are reduced to bare names and blanks are dropped. The four entries collapse into
        // one grant each for 가 and 나, written in a single update with distinct ids.
        PassActions::grantPassToAll(store, {u"1 가 남"_s, u"가 (남자)"_s, u" "_s, u"2 나"_s}, u"칭찬"_s, u"homework"_s,
                                    m_clock);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(store.config().passes.size(), 2);
        QCOMPARE(store.config().passes.first().student, u"가"_s);
        QVERIFY(store.config().passes.first().id != store.config().passes.last().id);

        PassActions::revokePass(store, u"나"_s, u"seat"_s, m_clock); // holds none of that kind
        QCOMPARE(spy.count(), 1);
        // Revoking by roster line takes 나's one homework pass. The second revoke finds none and is
        // refused, so the count rises by only one.
        PassActions::revokePass(store, u"2 나 여"_s, u"homework"_s, m_clock);
        PassActions::revokePass(store, u"나"_s, u"homework"_s, m_clock);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(PassActions::passBalance(store, u"나"_s, u"homework"_s), 0);
        QCOMPARE(store.config().passes.last().reason, u"회수"_s);
    }

    // Renaming the pass changes its word, not the students' balances.
    void balanceSurvivesANewPassTerm() {
        ConfigStore& store = seeded(classroom());
        PassActions::grantPass(store, u"가"_s, u"칭찬"_s, u"homework"_s, m_clock);
        // A blank term restores the default name.
        PassActions::setPassTerm(store, u"  "_s);
        QCOMPARE(store.config().passTerm, u"숙제 면제권"_s);
        // Updating the homework kind trims the name into passTerm and stores the uses in
        // passTermUses, with homework placed before the given seats.
        PassActions::updatePassKind(store, u"homework"_s, u" 프리패스 "_s, QStringList{u"seats"_s});
        QCOMPARE(store.config().passTerm, u"프리패스"_s);
        QCOMPARE(store.config().passTermUses, (QStringList{u"homework"_s, u"seats"_s}));
        // The balance is kept by kind id, so renaming the term leaves it untouched.
        QCOMPARE(PassActions::passBalance(store, u"가"_s, u"homework"_s), 1);
        // With seats among the uses, the homework pass can now be spent on a seat, and the use is
        // referenced as seat: followed by the day.
        PassActions::useSeatCoupon(store, u"가"_s, u"homework"_s, u"20250310"_s, m_clock);
        QCOMPARE(PassActions::passBalance(store, u"가"_s, u"homework"_s), 0);
        QCOMPARE(store.config().passes.last().ref, u"seat:20250310"_s);
    }

    void homeworkPassUseAndRefund() {
        AppConfig c = classroom();
        // 가 holds one untyped grant and one seat grant, and 나 holds none.
        c.passes = {PassTxn{.id = u"g"_s, .student = u"가"_s, .delta = 1, .kind = u"grant"_s},
                    PassTxn{.id = u"g2"_s, .student = u"가"_s, .delta = 1, .kind = u"grant"_s, .type = u"seat"_s}};
        c.homework[0].completedBy = {u"나"_s};
        ConfigStore& store = seeded(c);
        QSignalSpy spy(&store, &ConfigStore::changed);
        PassActions::toggleHomeworkPass(store, u"s1"_s, u"가"_s, std::nullopt, m_clock); // a submission
        PassActions::toggleHomeworkPass(store, u"h1"_s, u"가"_s, u"seat"_s, m_clock);    // not a homework kind
        PassActions::toggleHomeworkPass(store, u"h1"_s, u"나"_s, std::nullopt, m_clock); // no pass
        // All three calls were refused.
        QCOMPARE(spy.count(), 0);

        // The use ticks 가 as done after 나. With both done, the item completes at the clock's time.
        PassActions::toggleHomeworkPass(store, u"h1"_s, u"1 가 남"_s, std::nullopt, m_clock);
        Homework h = *homeworkById(store.config(), u"h1"_s);
        QCOMPARE(h.passUsedBy, QStringList{u"가"_s});
        QCOMPARE(h.completedBy, (QStringList{u"나"_s, u"가"_s}));
        QCOMPARE(h.completedAt, std::optional(m_clock.nowMs())); // the pass completed the class
        QCOMPARE(store.config().passes.last().delta, -1);

        m_clock.advanceSeconds(30);
        // Toggling again undoes the use. 가 leaves both lists, completion is cleared, and a refund
        // with ref h1 restores the balance to 1.
        PassActions::toggleHomeworkPass(store, u"h1"_s, u"가"_s, std::nullopt, m_clock);
        h = *homeworkById(store.config(), u"h1"_s);
        QVERIFY(h.passUsedBy.isEmpty());
        QCOMPARE(h.completedBy, QStringList{u"나"_s});
        QVERIFY(!h.completedAt);
        const PassTxn refund = store.config().passes.last();
        QCOMPARE(refund.kind, u"refund"_s);
        QCOMPARE(refund.ref, u"h1"_s);
        QCOMPARE(PassActions::passBalance(store, u"가"_s, u"homework"_s), 1);
    }

    // A refund goes back to the kind the use was spent from, also for a use written before uses
    // carried references (found by the homework's text).
    void refundFollowsTheUseType() {
        AppConfig c = classroom();
        // extra is a second kind that is usable for homework.
        c.passKinds.append(PassKind{u"extra"_s, u"추가권"_s, {u"homework"_s}});
        c.homework[0].completedBy = {u"가"_s, u"나"_s};
        c.homework[0].passUsedBy = {u"가"_s, u"나"_s};
        // u1 carries ref h1 and type extra. u2 has no ref, so it is tied to h1 only by its reason
        // matching the item's text.
        c.passes = {PassTxn{.id = u"u1"_s,
                            .student = u"가"_s,
                            .delta = -1,
                            .kind = u"use"_s,
                            .reason = u"일기"_s,
                            .type = u"extra"_s,
                            .ref = u"h1"_s},
                    PassTxn{.id = u"u2"_s,
                            .student = u"나"_s,
                            .delta = -1,
                            .kind = u"use"_s,
                            .reason = u"일기"_s,
                            .type = u"homework"_s}};
        ConfigStore& store = seeded(c);
        PassActions::toggleHomeworkPass(store, u"h1"_s, u"가"_s, std::nullopt, m_clock);
        QCOMPARE(store.config().passes.last().type, u"extra"_s);
        // The extra balance returns to 0: the use is cancelled, and no grant of extra exists.
        QCOMPARE(PassActions::passBalance(store, u"가"_s, u"extra"_s), 0);
        PassActions::toggleHomeworkPass(store, u"h1"_s, u"나"_s, std::nullopt, m_clock);
        // u2 had the homework type, so its refund does as well.
        QCOMPARE(store.config().passes.last().type, u"homework"_s);
        QCOMPARE(PassActions::passBalance(store, u"나"_s, u"homework"_s), 0);
    }

    void roleCoupons() {
        AppConfig c = classroom();
        c.passes = {PassTxn{.id = u"g"_s, .student = u"가"_s, .delta = 1, .kind = u"grant"_s, .type = u"role"_s},
                    PassTxn{.id = u"h"_s, .student = u"가"_s, .delta = 1, .kind = u"grant"_s, .type = u"seat"_s}};
        ConfigStore& store = seeded(c);
        QSignalSpy spy(&store, &ConfigStore::changed);
        PassActions::useRoleCoupon(store, u"20250310"_s, u"r1"_s, u"가"_s, u"seat"_s, m_clock); // wrong use
        // An unknown role id is refused.
        PassActions::useRoleCoupon(store, u"20250310"_s, u"nope"_s, u"가"_s, u"role"_s, m_clock);
        QCOMPARE(spy.count(), 0);
        // A valid use ticks the role for the day in roleChecks. It also writes a use whose reason
        // quotes the role name and whose ref joins role, the role id and the day.
        PassActions::useRoleCoupon(store, u"20250310"_s, u"r1"_s, u"가"_s, u"role"_s, m_clock);
        QCOMPARE(store.config().roleChecks.value(u"20250310"_s), QStringList{u"r1"_s});
        const PassTxn use = store.config().passes.last();
        QCOMPARE(use.reason, u"1인 1역 「칠판」"_s);
        QCOMPARE(use.ref, u"role:r1:20250310"_s);
        // A fresh role pass is granted, but the role is already ticked for the day, so the second
        // use is refused. Only the grant adds to the count, making 2.
        PassActions::grantPass(store, u"가"_s, u"x"_s, u"role"_s, m_clock);
        PassActions::useRoleCoupon(store, u"20250310"_s, u"r1"_s, u"가"_s, u"role"_s, m_clock); // ticked
        QCOMPARE(spy.count(), 2);
    }

    void kinds() {
        ConfigStore& store = seeded(classroom());
        QSignalSpy spy(&store, &ConfigStore::changed);
        // A name equal to an existing kind's name, whether the default term after trimming or the
        // seat kind's name, is refused. So are a blank name and a blank rename.
        PassActions::addPassKind(store, u" 숙제 면제권 "_s, {}, m_clock);
        PassActions::addPassKind(store, u"자리권"_s, {}, m_clock);
        PassActions::addPassKind(store, u"  "_s, {}, m_clock);
        PassActions::updatePassKind(store, u"homework"_s, u" "_s, QStringList{u"roles"_s});
        QCOMPARE(spy.count(), 0);
        PassActions::addPassKind(store, u"간식권"_s, {u"roles"_s}, m_clock);
        const QString id = store.config().passKinds.last().id;
        // A rename given without uses keeps the kind's existing uses.
        PassActions::updatePassKind(store, id, u"과자권"_s);
        QCOMPARE(store.config().passKinds.last(), (PassKind{id, u"과자권"_s, {u"roles"_s}}));

        PassActions::grantPass(store, u"가"_s, u"x"_s, id, m_clock);
        const int before = spy.count();
        PassActions::removePassKind(store, id); // has history
        // The homework kind cannot be removed.
        PassActions::removePassKind(store, u"homework"_s);
        QCOMPARE(spy.count(), before);
        // seat has no ledger entries, so it is removed, leaving role and the new kind.
        PassActions::removePassKind(store, u"seat"_s);
        QCOMPARE(store.config().passKinds.size(), 2);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestPassActions)
#include "tst_pass_actions.moc"
