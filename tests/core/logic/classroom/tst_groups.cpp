/*
 * Tests makeGroups, which splits a class into groups by mode (mixed, same or random) using a
 * seeded RandomSource and optional apart rules. It also tests groupConflicts, which lists the
 * rules a split still breaks. In these tests, makeClass's counts read as boys, girls and unmarked
 * students. Helpers count one gender in a group and list the group sizes. Seeded loops check that
 * the rules hold across many draws.
 */
#include "core/logic/classroom/groups.h"
#include "seat_fixtures.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

using test::makeClass;

qsizetype countGender(const StudentGroup& group, const QString& gender) {
    return std::count_if(group.cbegin(), group.cend(), [&](const Student& s) { return s.gender == gender; });
}

QList<qsizetype> sizes(const GroupSplit& split) {
    QList<qsizetype> out;
    for (const auto& g : split)
        out.append(g.size());
    return out;
}

} // namespace

class TestGroups : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void counts() {
        RandomSource random(1);
        for (auto mode : {GroupMode::mixed, GroupMode::same, GroupMode::random})
            QVERIFY(makeGroups({}, 3, mode, random).isEmpty());
        // A group count of zero or below gives one group, and a count above the class size is
        // capped at six groups for six students.
        QCOMPARE(makeGroups(makeClass(3, 3), 0, GroupMode::random, random).size(), 1);
        QCOMPARE(makeGroups(makeClass(3, 3), -4, GroupMode::mixed, random).size(), 1);
        QCOMPARE(makeGroups(makeClass(3, 3), 10, GroupMode::random, random).size(), 6);
        // groupCountForSize rounds up: 25 students in groups of 4 need 7 groups. A class of 0
        // still gets one group, and a size of 0 gives one group per student.
        QCOMPARE(groupCountForSize(25, 4), 7);
        QCOMPARE(groupCountForSize(0, 4), 1);
        QCOMPARE(groupCountForSize(3, 0), 3);
    }

    void mixedSpreadsGenders() {
        for (int seed = 0; seed < 100; ++seed) {
            RandomSource random(seed);
            const GroupSplit split = makeGroups(makeClass(5, 4), 3, GroupMode::mixed, random);
            // Nine students in 3 groups give groups of 3, each with at least one boy and one girl.
            QCOMPARE(sizes(split), (QList<qsizetype>{3, 3, 3}));
            for (const auto& g : split) {
                QVERIFY(countGender(g, u"m"_s) >= 1);
                QVERIFY(countGender(g, u"f"_s) >= 1);
            }
        }
    }

    void sameKeepsGendersApart() {
        RandomSource random(2);
        const GroupSplit split = makeGroups(makeClass(5, 4), 3, GroupMode::same, random);
        // Boys and girls never share a group here: the 5 boys fill the first two groups (3 and 2),
        // and the 4 girls fill the last two (2 and 2).
        QCOMPARE(sizes(split), (QList<qsizetype>{3, 2, 2, 2}));
        QCOMPARE(countGender(split.at(0), u"m"_s), 3);
        QCOMPARE(countGender(split.at(3), u"f"_s), 2);
        const GroupSplit withUnmarked = makeGroups(makeClass(0, 4, 2), 2, GroupMode::same, random);
        QCOMPARE(sizes(withUnmarked), (QList<qsizetype>{2, 2, 2})); // girls dealt round into 2 groups
        // Students with no gender mark get their own group, which comes last.
        QCOMPARE(countGender(withUnmarked.last(), QString()), 2);
    }

    // Over many draws: rules are kept whenever an exchange can keep them, and exchanges keep every
    // group's size and gender counts.
    void rulesAreKept() {
        const QList<ApartRule> rules{
            {u"b1"_s, u"b2"_s, ApartHow::far}, {u"g1"_s, u"g3"_s, ApartHow::near}, {u"b4"_s, u"g2"_s, ApartHow::far}};
        for (int seed = 0; seed < 200; ++seed) {
            RandomSource dealt(seed);
            RandomSource separated(seed);
            // Both splits use sources with the same seed, so the split with rules can be compared
            // to the plain one: group sizes and boy counts must match it.
            const GroupSplit plain = makeGroups(makeClass(12, 12), 6, GroupMode::mixed, dealt);
            const GroupSplit split = makeGroups(makeClass(12, 12), 6, GroupMode::mixed, separated, rules);
            QVERIFY2(groupConflicts(split, rules).isEmpty(), qPrintable(QString::number(seed)));
            QCOMPARE(sizes(split), sizes(plain));
            for (qsizetype i = 0; i < split.size(); ++i)
                QCOMPARE(countGender(split.at(i), u"m"_s), countGender(plain.at(i), u"m"_s));
        }
    }

    void unsplittableConflictIsReported() {
        const QList<ApartRule> rules{{u"b1"_s, u"b2"_s, ApartHow::far}};
        RandomSource random(4);
        // All in one group: rules are not applied.
        QCOMPARE(groupConflicts(makeGroups(makeClass(2, 4), 1, GroupMode::random, random, rules), rules), rules);
        // The only two boys in same-gender groups can only change places with each other.
        const GroupSplit split = makeGroups(makeClass(2, 4), 3, GroupMode::same, random, rules);
        QCOMPARE(groupConflicts(split, rules), rules);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestGroups)
#include "tst_groups.moc"
