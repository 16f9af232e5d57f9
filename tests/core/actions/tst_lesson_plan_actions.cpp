/*
 * Tests LessonPlanActions against a ConfigStore on the system clock and reads results from
 * config().lessonPlans, which maps a YYYYMMDD day to plans keyed by slot number. A LessonChanges
 * map gives each LessonSlot either a plan or std::nullopt to clear it. The day passed to
 * saveLessonPlans is the reference for dropping old days. The changed spy shows which calls
 * produce an update.
 */
#include "core/actions/lesson_plan_actions.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestLessonPlanActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void saveCreatesAndRemovesSlots() {
        ConfigStore store(nullptr, Clock::system());
        QSignalSpy changed(&store, &ConfigStore::changed);
        const LessonSlot slot{3, u"20250602"_s};
        const LessonPlan plan{.subject = u"국어"_s, .goal = u"시 읽기"_s, .activities = {u"낭독"_s}};

        LessonChanges changes;
        changes.insert(slot, plan);
        LessonPlanActions::saveLessonPlans(store, changes, u"20250602"_s);
        QCOMPARE(store.config().lessonPlans.value(u"20250602"_s).value(3), plan);

        // std::nullopt in place of a plan removes the slot. With that day's last slot gone, the
        // day itself is dropped and the map ends up empty.
        changes.insert(slot, std::nullopt);
        LessonPlanActions::saveLessonPlans(store, changes, u"20250602"_s);
        QVERIFY(store.config().lessonPlans.isEmpty());
        QCOMPARE(changed.count(), 2);

        LessonPlanActions::saveLessonPlans(store, {}, u"20250602"_s);
        QCOMPARE(changed.count(), 2); // no changes, no update
    }

    void saveDropsDaysOlderThanTheKeep() {
        ConfigStore store(nullptr, Clock::system());
        LessonPlans old;
        old.insert(u"20240101"_s, DayLessonPlans{{1, LessonPlan{.subject = {}, .goal = u"옛 계획"_s}}});
        // The 2024 day is seeded through a direct update, not through the save path.
        store.update([&](const AppConfig& c) { return std::optional<AppConfig>(c.copyWith({.lessonPlans = old})); });

        LessonChanges changes;
        changes.insert({1, u"20250602"_s}, LessonPlan{.subject = {}, .goal = u"새 계획"_s});
        // Saving for 2 June 2025 drops the January 2024 day, leaving only the day just saved.
        LessonPlanActions::saveLessonPlans(store, changes, u"20250602"_s);
        QCOMPARE(store.config().lessonPlans.keys(), QStringList{u"20250602"_s});
    }

    void swapOfEmptySlotsChangesNothing() {
        ConfigStore store(nullptr, Clock::system());
        LessonPlans old;
        old.insert(u"20240101"_s, DayLessonPlans{{1, LessonPlan{.subject = {}, .goal = u"옛 계획"_s}}});
        store.update([&](const AppConfig& c) { return std::optional<AppConfig>(c.copyWith({.lessonPlans = old})); });
        QSignalSpy changed(&store, &ConfigStore::changed);

        // Both slots are empty, so there is nothing to swap and no update.
        LessonPlanActions::swapLessonPlanSlots(store, {2, u"20250602"_s}, {3, u"20250602"_s});
        QCOMPARE(changed.count(), 0);

        // A swap does not prune old days. The 2024 day survives with its plan moved from slot 1 to
        // slot 4.
        LessonPlanActions::swapLessonPlanSlots(store, {1, u"20240101"_s}, {4, u"20240101"_s});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store.config().lessonPlans.value(u"20240101"_s).keys(), QList<qint64>{4}); // old days stay
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestLessonPlanActions)
#include "tst_lesson_plan_actions.moc"
