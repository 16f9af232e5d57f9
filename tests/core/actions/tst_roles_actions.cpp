/*
 * Tests RolesActions over the roles and clubs lists of a ConfigStore and the records they keep. It
 * covers adding an entry with a clamped place count, partial updates, members held by one entry
 * per kind, role terms that snapshot the current members, and daily role checks. Unmarking a role
 * check hands back a coupon spent on that role. Each test uses a fresh store on a FakeClock fixed
 * at 2025-04-07 10:00 and counts changed signals to show which calls save.
 */
#include "core/store/config_store.h"
#include "core/actions/roles_actions.h"
#include "support/fake_clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestRolesActions : public QObject {
    Q_OBJECT

    test::FakeClock m_clock{QDateTime(QDate(2025, 4, 7), QTime(10, 0))};

    // Replaces the whole config, ignoring what the store held.
    void seed(ConfigStore& store, const AppConfig& config) {
        store.update([&](const AppConfig&) { return config; });
    }

    // Builds an entry whose name is its id, with two places and the given members.
    static Assignment entry(const QString& id, const QStringList& members) {
        return Assignment{.id = id, .name = id, .count = 2, .members = members};
    }

private Q_SLOTS:
    // The rows show the stored count held between 1 and 40: 0 becomes 1, 7 stays 7, and 55 becomes
    // 40.
    void addClampsPlacesAndIgnoresBlankNames_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("0") << qint64(0) << qint64(1);
        QTest::newRow("7") << qint64(7) << qint64(7);
        QTest::newRow("55") << qint64(55) << qint64(40);
    }
    void addClampsPlacesAndIgnoresBlankNames() {
        QFETCH(qint64, count);
        QFETCH(qint64, stored);
        ConfigStore store(nullptr, m_clock);
        QSignalSpy changed(&store, &ConfigStore::changed);
        // A name made only of spaces is ignored, so nothing is saved.
        RolesActions::addAssignment(store, AssignKind::roles, u"   "_s, count, QString(), m_clock);
        QCOMPARE(changed.size(), 0);
        // Name and detail are trimmed. The entry goes to clubs only, so roles stays empty.
        RolesActions::addAssignment(store, AssignKind::clubs, u" 독서 "_s, count, u" 책 읽기 "_s, m_clock);
        QVERIFY(store.config().roles.isEmpty());
        // value(0) gives a default Assignment if the list is empty, so a missing club fails the
        // comparisons below instead of reading past the end.
        const Assignment club = RolesActions::assignments(store, AssignKind::clubs).value(0);
        QCOMPARE(club.name, u"독서"_s);
        QCOMPARE(club.detail, u"책 읽기"_s);
        QCOMPARE(club.count, stored);
        QVERIFY(club.members.isEmpty() && club.days.isEmpty() && !club.id.isEmpty());
    }

    // An empty update leaves the entry equal. Given fields replace their values, a count of -3 is
    // clamped to 1, and the name is stored untrimmed, unlike in addAssignment. Fields left out
    // keep their values.
    void updateReplacesOnlyGivenFields() {
        ConfigStore store(nullptr, m_clock);
        AppConfig c;
        c.roles = {Assignment{.id = u"a"_s, .name = u"칠판"_s, .count = 2, .detail = u"d"_s, .members = {u"가영"_s}}};
        seed(store, c);
        RolesActions::updateAssignment(store, AssignKind::roles, u"a"_s, {});
        QVERIFY(store.config().roles == c.roles);
        RolesActions::updateAssignment(store, AssignKind::roles, u"a"_s,
                                       {.count = -3, .days = QList<qint64>{1}, .name = u" 칠판 "_s});
        const Assignment after = store.config().roles.value(0);
        QCOMPARE(after.count, 1);
        QCOMPARE(after.name, u" 칠판 "_s); // stored as given
        QCOMPARE(after.detail, u"d"_s);
        QCOMPARE(after.days, QList<qint64>{1});
        QCOMPARE(after.members, QStringList{u"가영"_s});

        RolesActions::removeAssignment(store, AssignKind::roles, u"a"_s);
        QVERIFY(store.config().roles.isEmpty());
    }

    void aStudentHoldsOneEntryOfAKind() {
        ConfigStore store(nullptr, m_clock);
        AppConfig c;
        // 가영 starts in role A and in club X, so the test can show that a role move leaves clubs
        // alone.
        c.roles = {entry(u"A"_s, {u"가영"_s, u"나래"_s}), entry(u"B"_s, {u"다온"_s})};
        c.clubs = {entry(u"X"_s, {u"가영"_s})};
        seed(store, c);

        // The labelled student text is stored as the bare name "가영". Adding 가영 to B takes her out
        // of A, since a student holds one role at a time.
        RolesActions::toggleAssignmentMember(store, AssignKind::roles, u"B"_s, u"1 가영 여"_s);
        QCOMPARE(store.config().roles[0].members, QStringList{u"나래"_s});
        QCOMPARE(store.config().roles[1].members, (QStringList{u"다온"_s, u"가영"_s}));
        QVERIFY(store.config().clubs == c.clubs);

        // Toggling a member who is already in B removes her, and she does not return to A.
        RolesActions::toggleAssignmentMember(store, AssignKind::roles, u"B"_s, u"가영"_s);
        QCOMPARE(store.config().roles[0].members, QStringList{u"나래"_s});
        QCOMPARE(store.config().roles[1].members, QStringList{u"다온"_s});

        // Adding 나래 to a club leaves her role in A in place; the rule holds within one kind only.
        RolesActions::toggleAssignmentMember(store, AssignKind::clubs, u"X"_s, u"나래"_s);
        QCOMPARE(store.config().clubs[0].members, (QStringList{u"가영"_s, u"나래"_s}));
        QCOMPARE(store.config().roles[0].members, QStringList{u"나래"_s});

        QSignalSpy changed(&store, &ConfigStore::changed);
        // An unknown id changes nothing, so no signal is emitted.
        RolesActions::toggleAssignmentMember(store, AssignKind::roles, u"nothing"_s, u"가영"_s);
        QCOMPARE(changed.size(), 0);
    }

    // confirmRoleTerm records nothing while no role has members. Each call after that appends a
    // term, even for the same day, and a term lists only roles that have members.
    void termsRecordRolesWithMembers() {
        ConfigStore store(nullptr, m_clock);
        AppConfig c;
        c.roles = {entry(u"A"_s, {}), entry(u"B"_s, {})};
        seed(store, c);
        QSignalSpy changed(&store, &ConfigStore::changed);
        RolesActions::confirmRoleTerm(store, u"20250407"_s, m_clock);
        QCOMPARE(changed.size(), 0);

        RolesActions::toggleAssignmentMember(store, AssignKind::roles, u"B"_s, u"가영"_s);
        RolesActions::confirmRoleTerm(store, u"20250407"_s, m_clock);
        RolesActions::confirmRoleTerm(store, u"20250407"_s, m_clock);
        const auto& terms = store.config().roleTerms;
        QCOMPARE(terms.size(), 2);
        QCOMPARE(terms[0].ymd, u"20250407"_s);
        QCOMPARE(terms[0].at, m_clock.nowMs());
        // Role A has no members, so the term holds B with 가영 only.
        QVERIFY(terms[0].entries == (QList<RoleTermEntry>{{u"B"_s, {u"가영"_s}}}));

        RolesActions::removeRoleTerm(store, terms[0].id);
        QCOMPARE(store.config().roleTerms.size(), 1);
    }

    // toggleRoleCheck adds or removes a role id in the day's list and drops the day once its list
    // is empty. Unmarking a role for which a coupon "use" was recorded with ref "role:<id>:<day>"
    // appends a matching refund.
    void roleChecksToggleAndRefundSpentCoupons() {
        ConfigStore store(nullptr, m_clock);
        const QString day = u"20250407"_s;
        RolesActions::toggleRoleCheck(store, day, u"A"_s, m_clock);
        QCOMPARE(store.config().roleChecks.value(day), QStringList{u"A"_s});
        RolesActions::toggleRoleCheck(store, day, u"A"_s, m_clock);
        // The day's key is removed rather than left with an empty list.
        QVERIFY(!store.config().roleChecks.find(day));
        QVERIFY(store.config().passes.isEmpty()); // marked by hand: nothing to refund

        // 가영 spent a coupon to be excused from role A today; the board marked the role done.
        AppConfig c = store.config();
        const PassTxn use{.id = u"u1"_s,
                          .student = u"가영"_s,
                          .delta = -1,
                          .kind = u"use"_s,
                          .reason = u"1인 1역 「칠판」"_s,
                          .at = 5,
                          .type = u"k2"_s,
                          .ref = u"role:A:20250407"_s};
        c.passes = {use};
        // B is marked too, so the unmarking below can be seen to touch only A.
        c.roleChecks.insert(day, {u"B"_s, u"A"_s});
        store.update([&](const AppConfig&) { return c; });

        RolesActions::toggleRoleCheck(store, day, u"A"_s, m_clock);
        QCOMPARE(store.config().roleChecks.value(day), QStringList{u"B"_s});
        const auto& passes = store.config().passes;
        // The refund is appended after the use with delta +1 and kind "refund". It copies the
        // use's reason, type and ref, and is stamped at the clock's time.
        QCOMPARE(passes.size(), 2);
        QCOMPARE(passes[1].student, u"가영"_s);
        QCOMPARE(passes[1].delta, 1);
        QCOMPARE(passes[1].kind, u"refund"_s);
        QCOMPARE(passes[1].reason, use.reason);
        QCOMPARE(passes[1].type, u"k2"_s);
        QCOMPARE(passes[1].ref, use.ref);
        QCOMPARE(passes[1].at, m_clock.nowMs());

        // Marking it again and unmarking finds no open use: the refund already undid it.
        RolesActions::toggleRoleCheck(store, day, u"A"_s, m_clock);
        RolesActions::toggleRoleCheck(store, day, u"A"_s, m_clock);
        QCOMPARE(store.config().passes.size(), 2);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestRolesActions)
#include "tst_roles_actions.moc"
