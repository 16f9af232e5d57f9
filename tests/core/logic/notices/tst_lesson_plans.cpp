/*
 * Checks the lesson plan map, keyed by day text and then by period. Applying changes drops old
 * days and empty plans, and swapping moves plans between two slots. Past lessons of a subject are
 * listed newest day first and capped at eight, and activity text is split into items and numbered
 * with circled marks. applyLessonChanges returns a new map and leaves the given one as it was.
 */
#include "core/logic/notices/lesson_plans.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// current is left empty in every fixture.
LessonPlan plan(const QString& subject, const QString& goal, QStringList activities = {}) {
    return LessonPlan{.subject = subject, .goal = goal, .activities = activities, .current = {}};
}

// Builds the nested map one slot at a time: value() copies the day's plans, or gives an empty day,
// the period is set, and the day is written back.
LessonPlans plansOf(std::initializer_list<std::pair<LessonSlot, LessonPlan>> slots) {
    LessonPlans plans;
    for (const auto& [slot, p] : slots) {
        DayLessonPlans day = plans.value(slot.day);
        day.insert(slot.period, p);
        plans.insert(slot.day, day);
    }
    return plans;
}

QStringList goalsOf(const QList<PastLesson>& lessons) {
    QStringList out;
    for (const PastLesson& l : lessons)
        out.append(l.plan.goal);
    return out;
}

} // namespace

class TestLessonPlans : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savingDropsOldDaysAndEmptyPlans() {
        // The first day lies before the cutoff and is dropped, while the next day, one later, is
        // kept, so the two bracket the boundary.
        const LessonPlans plans = plansOf({{{1, u"20240426"_s}, plan(u"국어"_s, u"오래됨"_s)},
                                           {{2, u"20240427"_s}, plan(u"국어"_s, u"경계"_s)},
                                           {{3, u"20250602"_s}, plan(u"수학"_s, u"하나뿐"_s)},
                                           {{4, u"20250603"_s}, plan(u"과학"_s, u"남음"_s)},
                                           {{5, u"20250603"_s}, plan(u"과학"_s, u"지움"_s)}});

        // Old days go even without changes (the action itself skips empty change sets).
        const LessonPlans kept = applyLessonChanges(plans, {}, u"20250601"_s);
        QCOMPARE(kept.keys(), (QStringList{u"20240427"_s, u"20250602"_s, u"20250603"_s}));

        LessonChanges changes;
        // Removing a day's only plan removes the day.
        changes.insert({3, u"20250602"_s}, std::nullopt);                          // the day's only plan
        // A blank goal with no activities makes the plan empty, so it is removed and only period 4
        // is left that day.
        changes.insert({5, u"20250603"_s}, plan(u"과학"_s, u"  "_s, {}));          // blank goal, no activities
        // A new day is added despite the empty goal, because it has an activity.
        changes.insert({1, u"20250610"_s}, plan(u"체육"_s, u""_s, {u"줄넘기"_s})); // activities alone count
        // Removing a plan that does not exist adds no day.
        changes.insert({2, u"20250611"_s}, std::nullopt);                          // nothing there
        const LessonPlans out = applyLessonChanges(plans, changes, u"20250601"_s);
        QCOMPARE(out.keys(), (QStringList{u"20240427"_s, u"20250603"_s, u"20250610"_s}));
        QCOMPARE(out.value(u"20250603"_s).keys(), QList<qint64>{4});
        QCOMPARE(out.value(u"20250610"_s).value(1).activities, QStringList{u"줄넘기"_s});
        QCOMPARE(plans.size(), 4); // the given map is not changed
    }

    void swapMovesPlansBetweenSlots() {
        const LessonPlans plans =
            plansOf({{{1, u"20250602"_s}, plan(u"국어"_s, u"가"_s)}, {{2, u"20250602"_s}, plan(u"수학"_s, u"나"_s)}});
        // Neither slot holds a plan, so nothing is returned.
        QVERIFY(!swapLessonPlans(plans, {3, u"20250602"_s}, {4, u"20250603"_s}));

        const auto swapped = swapLessonPlans(plans, {1, u"20250602"_s}, {2, u"20250602"_s});
        QVERIFY(swapped);
        QCOMPARE(swapped->value(u"20250602"_s).value(1).goal, u"나"_s);
        QCOMPARE(swapped->value(u"20250602"_s).value(2).goal, u"가"_s);

        // Swapping with an empty slot moves the plan there and empties the first slot.
        const auto moved = swapLessonPlans(plans, {1, u"20250602"_s}, {5, u"20250603"_s});
        QVERIFY(moved);
        QCOMPARE(moved->value(u"20250602"_s).keys(), QList<qint64>{2});
        QCOMPARE(moved->value(u"20250603"_s).value(5).goal, u"가"_s);

        const auto emptied = swapLessonPlans(*moved, {2, u"20250602"_s}, {6, u"20250603"_s});
        QVERIFY(emptied);
        QVERIFY(!emptied->contains(u"20250602"_s)); // a day without plans goes
    }

    void pastLessonsOfASubject() {
        LessonPlans plans = plansOf({{{1, u"20250601"_s}, plan(u"국어"_s, u"이 칸"_s)},
                                     {{2, u"20250601"_s}, plan(u" 국어 "_s, u"같은 날 2교시"_s)},
                                     {{4, u"20250601"_s}, plan(u"수학"_s, u"수학"_s)},
                                     {{1, u"20250610"_s}, plan(u"국어"_s, u"나중"_s)},
                                     {{3, u"20250520"_s}, plan(u"국어"_s, u"전 3교시"_s)},
                                     {{5, u"20250520"_s}, plan(u"국어"_s, u"전 5교시"_s)}});
        const LessonSlot slot{1, u"20250601"_s};
        // Subjects are compared trimmed, and the slot's own plan and the math plan are left out;
        // later days come first, and within a day later periods.
        QCOMPARE(goalsOf(pastLessons(plans, slot, u" 국어"_s)),
                 (QStringList{u"나중"_s, u"같은 날 2교시"_s, u"전 5교시"_s, u"전 3교시"_s}));
        // A blank subject matches every plan but the slot's own: five of six.
        QCOMPARE(goalsOf(pastLessons(plans, slot, u" "_s)).size(), 5);

        // Nine older days with one match each make thirteen matches, which are cut to eight.
        for (int day = 1; day <= 9; ++day)
            plans.insert(u"2024010"_s + QString::number(day), DayLessonPlans{{1, plan(u"국어"_s, u"옛날"_s)}});
        const QList<PastLesson> eight = pastLessons(plans, slot, u"국어"_s);
        QCOMPARE(eight.size(), 8);
        QCOMPARE(eight.last().day, u"20240106"_s); // the four above, then the 9th to the 6th of January
        // The newest match is period 1 of the later day.
        QCOMPARE(eight.first().period, 1);
    }

    void activities_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("activities");
        // Number, circled and bullet marks are dropped, items trimmed, and empty lines skipped.
        QTest::newRow("mixed marks") << u"1) 동기 유발\n② 모둠 활동\n\n  • 정리  "_s
                                     << QStringList{u"동기 유발"_s, u"모둠 활동"_s, u"정리"_s};
        QTest::newRow("two digits") << u"12. 발표"_s << QStringList{u"발표"_s};
        // Only one- or two-digit numbers count as marks.
        QTest::newRow("three digits stay") << u"123. 발표"_s << QStringList{u"123. 발표"_s};
        // Only one leading mark is removed, so a second one stays as text.
        QTest::newRow("one mark only") << u"- - 목록\n▶> 화살표\n⑳⑳"_s
                                       << QStringList{u"- 목록"_s, u"> 화살표"_s, u"⑳"_s};
        QTest::newRow("blank") << u" \n\n"_s << QStringList{};
    }
    void activities() {
        QFETCH(QString, text);
        QFETCH(QStringList, activities);
        QCOMPARE(parseActivities(text), activities);
    }

    void marks() {
        // Indexes 0 to 19 use circled numbers; from 20 on, the mark is the plain number with a
        // full stop, so 20 gives 21.
        QCOMPARE(activityMark(0), u"①"_s);
        QCOMPARE(activityMark(19), u"⑳"_s);
        QCOMPARE(activityMark(20), u"21."_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestLessonPlans)
#include "tst_lesson_plans.moc"
