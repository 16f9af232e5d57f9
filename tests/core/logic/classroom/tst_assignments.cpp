/*
 * Tests the classroom role helpers: slot counts, who holds what, random filling of open places,
 * comparison with past terms, work-day progress and the weekly role view. Every test shares
 * kRoster, whose lines put a number before each name, include one blank line and add a trailing
 * mark to one name. The expected results show that only the bare names are used. role and term
 * build inputs with every unset field left empty. autoAssign runs with a fixed seed, but its
 * checks hold for any draw: sizes, ids, kept members and no student in two places.
 */
#include "core/logic/classroom/assignments.h"
#include "core/logic/classroom/role_week.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

Assignment role(const QString& id, const QString& name, qint64 count, const QStringList& members = {},
                const QList<qint64>& days = {}) {
    // An empty days list means every day: workdaysOf keeps the whole week for such a role.
    return Assignment{.id = id, .name = name, .count = count, .members = members, .days = days};
}

RoleTerm term(const QString& ymd, const QList<RoleTermEntry>& entries) {
    return RoleTerm{.id = ymd, .ymd = ymd, .entries = entries};
}

// Index 1 is blank, leaving four students: 가영, 나래, 다온 and 라희.
const QStringList kRoster{u"1 가영"_s, u""_s, u"2 나래 여"_s, u"3 다온"_s, u"4 라희"_s};

} // namespace

class TestAssignments : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placesAndHolders() {
        const QList<Assignment> list{role(u"a"_s, u"칠판"_s, 2, {u"가영"_s, u"다온"_s}),
                                     role(u"b"_s, u"우유"_s, 3, {u"다온"_s})};
        // Slots add up counts, not members: 2 + 3 = 5.
        QCOMPARE(totalSlots(list), 5);
        QCOMPARE(totalSlots({}), 0);
        // Expected: roster names held by no role, in roster order. 다온, who is in two roles, is
        // still only one student.
        QCOMPARE(unassignedStudents(kRoster, list), (QStringList{u"나래"_s, u"라희"_s}));
        const auto map = assignmentMap(list);
        QCOMPARE(map.keys(), (QList<QString>{u"가영"_s, u"다온"_s}));
        // A student's roles are listed in assignment-list order.
        QCOMPARE(map.value(u"다온"_s), (QStringList{u"칠판"_s, u"우유"_s}));
        QVERIFY(isFull(list[0]));
        // 우유 wants 3 places and has 1 member, so it is not full; 칠판 has 2 of 2.
        QVERIFY(!isFull(list[1]));
    }

    void autoAssignFillsInListOrder_data() {
        QTest::addColumn<QList<Assignment>>("list");
        QTest::addColumn<QList<qsizetype>>("sizes");
        QTest::newRow("four free, two pairs")
            << QList<Assignment>{role(u"a"_s, u"A"_s, 2), role(u"b"_s, u"B"_s, 2)} << QList<qsizetype>{2, 2};
        QTest::newRow("the free students run out")
            << QList<Assignment>{role(u"a"_s, u"A"_s, 2), role(u"b"_s, u"B"_s, 2), role(u"c"_s, u"C"_s, 1)}
            << QList<qsizetype>{2, 2, 0};
        QTest::newRow("over-full keeps both")
            << QList<Assignment>{role(u"a"_s, u"A"_s, 1, {u"가영"_s, u"나래"_s}), role(u"b"_s, u"B"_s, 5)}
            << QList<qsizetype>{2, 2};
        QTest::newRow("leaver dropped, nobody left to fill")
            << QList<Assignment>{role(u"a"_s, u"A"_s, 4, {u"가영"_s, u"나래"_s, u"다온"_s, u"라희"_s, u"마루"_s}),
                                 role(u"b"_s, u"B"_s, 1)}
            << QList<qsizetype>{4, 0};
    }
    void autoAssignFillsInListOrder() {
        QFETCH(QList<Assignment>, list);
        QFETCH(QList<qsizetype>, sizes);
        RandomSource random(7);
        const QList<Assignment> out = autoAssign(list, kRoster, random);
        QCOMPARE(out.size(), list.size());
        QStringList everyone;
        for (qsizetype i = 0; i < out.size(); ++i) {
            QCOMPARE(out[i].members.size(), sizes[i]);
            QCOMPARE(out[i].id, list[i].id);
            everyone += out[i].members;
            // Members who stay keep their place at the front.
            for (qsizetype k = 0; k < list[i].members.size() && list[i].members[k] != u"마루"_s; ++k)
                QCOMPARE(out[i].members[k], list[i].members[k]);
        }
        QVERIFY(!everyone.contains(u"마루"_s));
        everyone.removeDuplicates();
        // After duplicates are removed, the count still equals the sum of sizes, so no student was
        // placed twice.
        QCOMPARE(everyone.size(), std::accumulate(sizes.cbegin(), sizes.cend(), qsizetype(0)));
    }

    void comparisonWithTheLastTerm_data() {
        QTest::addColumn<QList<Assignment>>("roles");
        QTest::addColumn<bool>("same");
        const QList<Assignment> base{role(u"a"_s, u"칠판"_s, 2, {u"가영"_s, u"나래"_s}),
                                     role(u"b"_s, u"우유"_s, 1, {u"다온"_s})};
        QTest::newRow("same") << base << true;
        // Role order, ids, counts and member order all differ here; matching role names with
        // matching member sets count as the same.
        QTest::newRow("other orders") << QList<Assignment>{role(u"b"_s, u"우유"_s, 3, {u"다온"_s}),
                                                           role(u"x"_s, u"칠판"_s, 9, {u"나래"_s, u"가영"_s})}
                                      << true;
        // A role with no members is expected not to count as a difference.
        QTest::newRow("extra empty role") << (QList<Assignment>(base) << role(u"c"_s, u"화분"_s, 1)) << true;
        QTest::newRow("one member differs")
            << QList<Assignment>{role(u"a"_s, u"칠판"_s, 2, {u"가영"_s}), role(u"b"_s, u"우유"_s, 1, {u"다온"_s})}
            << false;
        // A trailing space makes "칠판 " a different role from 칠판.
        QTest::newRow("renamed") << QList<Assignment>{role(u"a"_s, u"칠판 "_s, 2, {u"가영"_s, u"나래"_s}),
                                                      role(u"b"_s, u"우유"_s, 1, {u"다온"_s})}
                                 << false;
    }
    void comparisonWithTheLastTerm() {
        QFETCH(QList<Assignment>, roles);
        QFETCH(bool, same);
        // The last recorded term counts, whatever its day.
        const QList<RoleTerm> terms{
            term(u"20250301"_s,
                 {RoleTermEntry{u"칠판"_s, {u"가영"_s, u"나래"_s}}, RoleTermEntry{u"우유"_s, {u"다온"_s}}}),
            term(u"20250101"_s,
                 {RoleTermEntry{u"우유"_s, {u"나래"_s, u"가영"_s}}, RoleTermEntry{u"칠판"_s, {u"다온"_s}}}),
        };
        // Only the 20250301 term matches base. The 20250101 term has the members swapped between
        // roles, so "same" rows pass only when the 20250301 term is the one compared.
        QCOMPARE(sameAsLastTerm(roles, QList<RoleTerm>{terms[1], terms[0]}), same);
        // With no past term, nothing counts as the same.
        QVERIFY(!sameAsLastTerm(roles, {}));
    }

    void pastRolesNewestTermFirst() {
        const QList<RoleTerm> terms{
            term(u"20250302"_s, {RoleTermEntry{u"칠판"_s, {u"가영"_s}}, RoleTermEntry{u"우유"_s, {u"나래"_s}}}),
            term(u"20250901"_s, {RoleTermEntry{u"화분"_s, {u"나래"_s, u"가영"_s}}}),
        };
        const auto past = pastRolesByStudent(terms);
        QCOMPARE(past.keys(), (QList<QString>{u"나래"_s, u"가영"_s}));
        // Each student's list runs newest first: the 20250901 term comes before 20250302, though
        // it is listed second.
        QCOMPARE(past.value(u"가영"_s), (QList<PastRole>{{u"화분"_s, u"20250901"_s}, {u"칠판"_s, u"20250302"_s}}));
        QCOMPARE(past.value(u"나래"_s), (QList<PastRole>{{u"화분"_s, u"20250901"_s}, {u"우유"_s, u"20250302"_s}}));
    }

    void progressCountsOnlyWorkDays() {
        const QStringList week{u"20250407"_s, u"20250408"_s, u"20250409"_s, u"20250410"_s, u"20250411"_s};
        const Assignment monWed = role(u"a"_s, u"A"_s, 1, {}, {1, 3});
        const Assignment daily = role(u"b"_s, u"B"_s, 1);
        // Day numbers 1 and 3 pick Monday 0407 and Wednesday 0409 from the week.
        QCOMPARE(workdaysOf(monWed, week), (QStringList{u"20250407"_s, u"20250409"_s}));
        QCOMPARE(workdaysOf(daily, week), week);
        // A damaged day text is no work day, and never stops the count.
        const QStringList damaged{u"2025031"_s, u"20250407"_s, u"2025O409"_s};
        // The seven-digit text and the one with a letter O are both skipped, while the valid 0407
        // between them still counts.
        QCOMPARE(workdaysOf(monWed, damaged), (QStringList{u"20250407"_s}));
        QCOMPARE(workdaysOf(daily, damaged), (QStringList{u"20250407"_s}));

        RoleChecks checks;
        checks.insert(u"20250407"_s, {u"a"_s, u"b"_s});
        checks.insert(u"20250408"_s, {u"a"_s}); // Tuesday: not a work day of a
        checks.insert(u"20250414"_s, {u"b"_s}); // outside the days asked for
        // a is checked on Monday, one of its two work days, so 1 of 2. b is checked only on Monday
        // of its five days, so 1 of 5. a's Tuesday check and the check outside the week are
        // ignored.
        QCOMPARE(roleProgress(monWed, checks, week), (RoleProgress{1, 2}));
        QCOMPARE(roleProgress(daily, checks, week), (RoleProgress{1, 5}));
        // Class progress adds the roles together: 1 + 1 done of 2 + 5 days.
        QCOMPARE(classProgress({monWed, daily}, checks, week), (RoleProgress{2, 7}));
        QCOMPARE(classProgress({}, checks, week), (RoleProgress{0, 0}));
    }

    // Today's roles, this week's school days and the rounded share done.
    void roleWeek() {
        const QList<Assignment> list{role(u"a"_s, u"A"_s, 1), role(u"b"_s, u"B"_s, 1, {}, {1, 3, 5}),
                                     role(u"c"_s, u"C"_s, 1, {}, {2})};
        const auto ids = [](const QList<Assignment>& roles) {
            QStringList out;
            for (const Assignment& r : roles)
                out << r.id;
            return out;
        };
        QCOMPARE(ids(rolesOn(list, u"20250407"_s)), (QStringList{u"a"_s, u"b"_s}));
        QCOMPARE(ids(rolesOn(list, u"20250408"_s)), (QStringList{u"a"_s, u"c"_s}));
        // a has no day list and is still expected on Saturday.
        QCOMPARE(ids(rolesOn(list, u"20250412"_s)), QStringList{u"a"_s}); // Saturday
        // A text that is not a day gives no roles, not even a.
        QVERIFY(rolesOn(list, u"2025"_s).isEmpty());

        // A school day off on Wednesday and Children's Day are no school days of their weeks.
        const QList<SchoolEvent> events{{u"20250409"_s, u"재량휴업일"_s, u"휴업일"_s}};
        // The school week of Saturday 0412 is Monday 0407 to Friday 0411, and the day-off event
        // removes Wednesday 0409.
        QCOMPARE(roleWeekDays(events, u"20250412"_s),
                 (QStringList{u"20250407"_s, u"20250408"_s, u"20250410"_s, u"20250411"_s}));
        // No events are passed, yet only four days are expected for the week of Tuesday 20250506.
        QCOMPARE(roleWeekDays({}, u"20250506"_s).size(), 4);

        // Rounded to the nearest whole number: 2/3 is 66.7, giving 67, and 1/3 is 33.3, giving 33.
        // A role with no work days at all counts as fully done.
        QCOMPARE(progressPercent({2, 3}), 67);
        QCOMPARE(progressPercent({1, 3}), 33);
        QCOMPARE(progressPercent({0, 0}), 100);
        QCOMPARE(progressFraction({0, 0}), 1.0);
        QCOMPARE(progressFraction({1, 4}), 0.25);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestAssignments)
#include "tst_assignments.moc"
