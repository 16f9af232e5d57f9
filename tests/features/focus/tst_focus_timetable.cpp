/*
 * Qt Test cases for FocusTimetableTab, the period column of the focus screen. Stage builds the tab
 * in a themed root with fake timers, and its callbacks record fold, lock-days and unlock calls.
 * The slot dialog is replaced by a stub that logs the period and answers with a preset choice.
 * Tests feed a five-period day and then read rowLooks or click rows. They check current and past
 * marks, the lock and lesson markers, a long press followed by a swap, and folding.
 */
#include "features/focus/focus_timetable.h"

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "features/common/long_press.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/ui_screenshot.h"

#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using RowLook = veltro::FocusTimetableTab::RowLook;

namespace veltro {

namespace {

// The day key under which lesson plans and locked days are stored and looked up.
const QString kToday = u"20250304"_s;

struct Stage {
    test::FakeClock clock;
    test::FakeTimers timers{&clock};
    QWidget root;
    FocusTimetableTab* tab;
    QStringList calls;
    QList<LockedDays> locked;
    QList<qint64> dialogs; // periods whose slot dialog opened
    // Handed back unchanged by the stubbed dialog; left unset, the stub passes no choice.
    std::optional<SlotChoice> answer;

    Stage() {
        BoardTheme::place(&root, BoardTheme{paletteOf(u"mint"_s), u"jua"_s, 1.0});
        auto* box = new QVBoxLayout(&root);
        box->setContentsMargins(0, 0, 0, 0);
        // The three callbacks are, in order, fold, lock days and unlock day. Each records what it
        // got, so tests can check what the tab asked of the board.
        tab = new FocusTimetableTab({[this] { calls << u"fold"_s; }, [this](const LockedDays& days) { locked << days; },
                                     [this](const QString&) { calls << u"unlock"_s; }},
                                    timers, &root);
        box->addWidget(tab);
        // The stub reads the digits before "교시" in the dialog title as the period number, so it
        // relies on the title starting with that number. It answers synchronously.
        tab->slotEditing()->setDialogOpener(
            [this](QWidget*, const SlotDialog::Setup& setup, std::function<void(std::optional<SlotChoice>)> done) {
                dialogs << setup.title.left(setup.title.indexOf(u"교시"_s)).toLongLong();
                done(answer);
            });
    }
    // Five 40-minute periods starting 540, 590, 640, 690 and 800 minutes after midnight, shown as
    // 9:00, 9:50, 10:40, 11:30 and 13:20. Period 2's subject is padded with spaces and period 4's
    // is blank, so trimming and the blank placeholder can be checked.
    static FocusTimetableTab::Inputs day(std::optional<qint64> current) {
        FocusTimetableTab::Inputs in;
        const QList<int> starts{540, 590, 640, 690, 800};
        for (int i = 0; i < starts.size(); ++i) {
            const int p = i + 1;
            in.blocks << TimeBlock{u"class"_s, QString::number(p) + u"교시"_s, p, starts[i], starts[i] + 40};
        }
        in.subjects.insert(1, u"국어"_s);
        in.subjects.insert(2, u" 수학 "_s);
        in.subjects.insert(3, u"사회"_s);
        in.subjects.insert(4, u"  "_s);
        in.subjects.insert(5, u"체육"_s);
        in.ymd = kToday;
        in.currentPeriod = current;
        return in;
    }
    // Renders at a narrow column size so rows have real geometry for the clicks below.
    void show() { (void)test::renderWidget(root, {272, 640}); }
    QWidget* row(qint64 p) const { return root.findChild<QWidget*>(u"focus-period-"_s + QString::number(p)); }
    // Holds the press for exactly LongPressFilter::kHoldMs on the fake timers and checks that one
    // dialog opened before releasing.
    void longPress(qint64 p) {
        QWidget* r = row(p);
        QTest::mousePress(r, Qt::LeftButton, {}, r->rect().center());
        const qsizetype before = dialogs.size();
        timers.advance(LongPressFilter::kHoldMs);
        QCOMPARE(dialogs.size(), before + 1);
        QTest::mouseRelease(r, Qt::LeftButton, {}, r->rect().center());
    }
};

} // namespace

class TestFocusTimetable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // RowLook holds period, start text and subject, then flags, of which the first is current and
    // the second past. With period 3 current, rows 1 and 2 are past and row 3 is current. Period
    // 2's padded subject comes back trimmed, and blank period 4 shows "·".
    void rowsShowWhereTheDayStands() {
        Stage stage;
        stage.tab->setInputs(Stage::day(3));
        const QList<RowLook> third = stage.tab->rowLooks();
        QCOMPARE(third.size(), 5);
        QCOMPARE(third[0], (RowLook{1, u"9:00"_s, u"국어"_s, false, true, false, false}));
        QCOMPARE(third[1], (RowLook{2, u"9:50"_s, u"수학"_s, false, true, false, false}));
        QCOMPARE(third[2], (RowLook{3, u"10:40"_s, u"사회"_s, true, false, false, false}));
        QCOMPARE(third[3].subject, u"·"_s);
        QCOMPARE(third[4].start, u"13:20"_s);

        stage.tab->setInputs(Stage::day(std::nullopt)); // a break: nothing current, nothing faded
        for (const RowLook& look : stage.tab->rowLooks())
            QVERIFY(!look.current && !look.past);
    }

    // Neither marker shows until the inputs ask for it. locked shows the lock icon, and a plan
    // stored under kToday for period 2 shows the lesson mark on that period alone.
    void lockAndLessonMarksFollowTheDay() {
        Stage stage;
        FocusTimetableTab::Inputs in = Stage::day(1);
        stage.tab->setInputs(in);
        stage.show();
        QVERIFY(!stage.root.findChild<QWidget*>(u"focus-timetable-lock"_s)->isVisible());
        QVERIFY(!stage.root.findChild<QWidget*>(u"focus-lesson-2"_s)->isVisible());
        in.locked = true;
        DayLessonPlans plans;
        plans.insert(2, LessonPlan{u"수학"_s, u"분수"_s, {u"문제 풀기"_s}, std::nullopt});
        in.lessonPlans.insert(kToday, plans);
        stage.tab->setInputs(in);
        QVERIFY(stage.root.findChild<QWidget*>(u"focus-timetable-lock"_s)->isVisible());
        QVERIFY(stage.root.findChild<QWidget*>(u"focus-lesson-2"_s)->isVisible());
        QVERIFY(!stage.root.findChild<QWidget*>(u"focus-lesson-1"_s)->isVisible());
    }

    // A plain tap opens no dialog and locks nothing. A long press answered with a swap makes
    // period 2 the swap source and shows the swap bar. Tapping period 5 then swaps the subjects,
    // reports one locked-days change for kToday, and clears the source. Period 5 is compared
    // trimmed because the subject moved from period 2 was padded.
    void aTapWaitsForASwapAndALongPressEdits() {
        Stage stage;
        stage.tab->setInputs(Stage::day(std::nullopt));
        stage.show();
        QTest::mouseClick(stage.row(2), Qt::LeftButton);
        QVERIFY(stage.dialogs.isEmpty());
        QVERIFY(stage.locked.isEmpty());

        stage.answer = SlotSwap{};
        stage.longPress(2);
        QCOMPARE(stage.dialogs, QList<qint64>{2});
        QVERIFY(stage.tab->rowLooks().at(1).swapSource);
        QVERIFY(stage.root.findChild<QWidget*>(u"slot-swap-bar"_s)->isVisible());
        QTest::mouseClick(stage.row(5), Qt::LeftButton);
        QCOMPARE(stage.locked.size(), 1);
        const PeriodSubjects* swapped = stage.locked.first().find(kToday);
        QVERIFY(swapped);
        QCOMPARE(swapped->value(2), u"체육"_s);
        QCOMPARE(swapped->value(5).trimmed(), u"수학"_s);
        QVERIFY(!stage.tab->slotEditing()->swapFrom());
    }

    // The fold button reports through the first callback. The separate FocusTimetableHandle that
    // reopens the column has its own object name and callback.
    void foldAndUnfold() {
        Stage stage;
        stage.tab->setInputs(Stage::day(std::nullopt));
        stage.show();
        QTest::mouseClick(stage.root.findChild<QWidget*>(u"focus-timetable-fold"_s), Qt::LeftButton);
        QCOMPARE(stage.calls, QStringList{u"fold"_s});

        int opened = 0;
        FocusTimetableHandle handle([&] { ++opened; });
        QCOMPARE(handle.objectName(), u"focus-timetable-open"_s);
        QTest::mouseClick(&handle, Qt::LeftButton);
        QCOMPARE(opened, 1);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestFocusTimetable)
#include "tst_focus_timetable.moc"
