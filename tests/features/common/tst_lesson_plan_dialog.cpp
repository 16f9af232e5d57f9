/*
 * Tests LessonHooks, which turns edits of a lesson plan into LessonChanges keyed by period and
 * day, and LessonPlanDialog, which the hooks open through edit. The helpers build hooks holding
 * one existing plan for period 3 of a single day, with a store that records each LessonChanges
 * passed to onChanged. The tests check when the current step is kept or reset, how a block lesson
 * copies to the next period, when setStep reaches the store, and what the dialog saves, deletes or
 * cancels.
 */
#include "features/common/lesson_plan_dialog.h"

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The single day that every test's plans and changes are keyed by.
const QString day = u"20250304"_s;

PeriodSubjects subjects(std::initializer_list<std::pair<qint64, QString>> entries) {
    PeriodSubjects out;
    for (const auto& [p, s] : entries) {
        out.insert(p, s);
    }
    return out;
}

// Every plan built here has the same subject, and its current step is absent unless given.
LessonPlan plan(const QString& goal, QStringList activities, std::optional<qint64> current = {}) {
    return {u"수학"_s, goal, std::move(activities), current};
}

// The store pointer is captured by value, so stored must outlive every call to onChanged.
LessonHooks hooksWith(const LessonPlan& existing, QList<LessonChanges>* stored) {
    LessonHooks hooks;
    DayLessonPlans plans;
    plans.insert(3, existing);
    hooks.lessonPlans.insert(day, plans);
    hooks.onChanged = [stored](const LessonChanges& changes) { stored->append(changes); };
    return hooks;
}

} // namespace

class TestLessonPlanDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // The class keeps its place while only the goal changes; any change of the activities starts over.
    void stepSurvivesOnlyUnchangedActivities() {
        QList<LessonChanges> stored;
        const LessonHooks hooks = hooksWith(plan(u"분수"_s, {u"영상"_s, u"문제"_s}, 1), &stored);
        // The subject carries surrounding spaces, and the saved subject must come back trimmed.
        const PeriodSubjects day3 = subjects({{3, u" 수학 "_s}});

        // changesFor takes the edited plan with the block-lesson flag, the day's subjects, the
        // period and the day.
        LessonChanges goalOnly =
            hooks.changesFor({plan(u"분수의 덧셈"_s, {u"영상"_s, u"문제"_s}), false}, day3, 3, day);
        // The activities match the stored ones, so the stored step 1 is kept even though the
        // edited plan gave none.
        QCOMPARE(goalOnly.value({3, day})->current, std::optional<qint64>(1));
        QCOMPARE(goalOnly.value({3, day})->subject, u"수학"_s);

        // The same two activities in swapped order count as a change, so the step is cleared.
        LessonChanges reordered = hooks.changesFor({plan(u"분수"_s, {u"문제"_s, u"영상"_s}), false}, day3, 3, day);
        QCOMPARE(reordered.value({3, day})->current, std::nullopt);
    }

    void blockLessonCopiesToTheNextPeriod() {
        QList<LessonChanges> stored;
        const LessonHooks hooks = hooksWith(plan(u"분수"_s, {u"영상"_s}, 0), &stored);
        const PeriodSubjects day3 = subjects({{3, u"수학"_s}, {4, u"수학 익힘"_s}});
        // With the flag set, period 4 gets a copy of the plan under its own subject and with no
        // current step.
        const LessonChanges changes = hooks.changesFor({plan(u"분수"_s, {u"영상"_s}), true}, day3, 3, day);
        QCOMPARE(changes.size(), 2);
        const LessonPlan next = *changes.value({4, day});
        QCOMPARE(next.subject, u"수학 익힘"_s);
        QCOMPARE(next.goal, u"분수"_s);
        QCOMPARE(next.current, std::nullopt);

        // No next subject: the dialog offers no block lesson at all.
        QVERIFY(!hooks.setupFor(subjects({{3, u"수학"_s}}), 3, day).nextLabel);
        // The label names the next period together with its subject.
        QCOMPARE(*hooks.setupFor(day3, 3, day).nextLabel, u"4교시(수학 익힘)"_s);
    }

    void setStepOnlyWithAPlan() {
        QList<LessonChanges> stored;
        const LessonHooks hooks = hooksWith(plan(u"분수"_s, {u"영상"_s, u"문제"_s}), &stored);
        // Period 5 has no plan, so nothing reaches the store; period 3 has one, and the step is
        // stored as given.
        hooks.setStep(day, 5, 1);
        QVERIFY(stored.isEmpty());
        hooks.setStep(day, 3, 2);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().value({3, day})->current, std::optional<qint64>(2));
    }

    // The dialog itself: saved fields are cleaned up, "지우기" only for an existing plan, and the outcome
    // reaches the store through the hooks.
    void dialogSavesCleanedActivities() {
        QWidget host;
        BoardTheme::place(&host, BoardTheme{});
        host.show();
        QList<LessonChanges> stored;
        LessonHooks hooks;
        hooks.onChanged = [&stored](const LessonChanges& c) { stored.append(c); };
        std::optional<bool> done;
        // The day has no stored plan, so there is no delete button, and with only period 2 on the
        // day there is no next-period checkbox.
        hooks.edit(&host, subjects({{2, u"국어"_s}}), 2, day, [&done](bool ok) { done = ok; });
        auto* dialog = host.findChild<LessonPlanDialog*>();
        QVERIFY(dialog);
        QVERIFY(!dialog->findChild<QPushButton*>(u"lesson-delete"_s));
        QVERIFY(!dialog->findChild<QCheckBox*>(u"lesson-also-next"_s));
        dialog->findChild<QLineEdit*>(u"lesson-goal"_s)->setText(u"  시를 읽는다 "_s);
        // Leading numbers, circled numbers and dashes are stripped from the activities, and blank
        // lines are dropped.
        dialog->findChild<QPlainTextEdit*>(u"lesson-activities"_s)->setPlainText(u"1. 낭독\n\n② 느낌 나누기\n- 정리"_s);
        dialog->findChild<QPushButton*>(u"lesson-save"_s)->click();
        QCOMPARE(done, std::optional<bool>(true));
        QCOMPARE(stored.size(), 1);
        const LessonPlan saved = *stored.first().value({2, day});
        QCOMPARE(saved.goal, u"시를 읽는다"_s);
        QCOMPARE(saved.activities, (QStringList{u"낭독"_s, u"느낌 나누기"_s, u"정리"_s}));
        QCOMPARE(saved.subject, u"국어"_s);
    }

    void dialogDeletesAndCancels() {
        QWidget host;
        BoardTheme::place(&host, BoardTheme{});
        host.show();
        QList<LessonChanges> stored;
        const LessonHooks hooks = hooksWith(plan(u"분수"_s, {u"영상"_s}), &stored);
        std::optional<bool> done;
        hooks.edit(&host, subjects({{3, u"수학"_s}}), 3, day, [&done](bool ok) { done = ok; });
        // Cancel reports false and stores nothing.
        host.findChild<LessonPlanDialog*>()->findChild<QPushButton*>(u"lesson-cancel"_s)->click();
        QCOMPARE(done, std::optional<bool>(false));
        QVERIFY(stored.isEmpty());
        // Runs pending deferred deletes so the cancelled dialog is gone and findChild below finds
        // only the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        hooks.edit(&host, subjects({{3, u"수학"_s}}), 3, day, [&done](bool ok) { done = ok; });
        host.findChild<LessonPlanDialog*>()->findChild<QPushButton*>(u"lesson-delete"_s)->click();
        QCOMPARE(done, std::optional<bool>(true));
        // Delete reports true and stores an empty entry for period 3. value() returns that entry,
        // nullopt, instead of the given default.
        QCOMPARE(stored.first().value({3, day}, LessonPlan{}), std::nullopt);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestLessonPlanDialog)
#include "tst_lesson_plan_dialog.moc"
