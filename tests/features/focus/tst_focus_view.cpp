/*
 * Qt Test cases for FocusView, the full-screen focus board: a clock column, a row of panel
 * buttons, panels for lesson, timer, notice, deadlines, absent and presenter, and the timetable
 * column. Stage builds one view on a fake clock and fake timers, fills Inputs with a third-period
 * school day, and records every callback by name. That way a test can assert which board action a
 * tap caused. Tests change Inputs and call set() to push them, render with show(), then find
 * widgets by object name and click them or tap screen points. The last test saves screenshots of
 * each state in two palettes and two sizes.
 */
#include "features/focus/focus_view.h"

#include "core/logic/classroom/board_cards.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "core/theme/pill.h"
#include "features/focus/focus_panels.h"
#include "features/focus/focus_timer.h"
#include "features/focus/focus_timetable.h"
#include "support/fake_timers.h"
#include "support/ui_screenshot.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The fake clock below starts on this same day, so plans stored under this key count as today's.
const QString kToday = u"20250304"_s; // a Tuesday

// Builds count periods of 40 minutes each, starting 50 minutes apart from 540 minutes (9:00),
// numbered from 1 and named like "3교시".
QList<TimeBlock> periods(int count) {
    QList<TimeBlock> blocks;
    for (int p = 1; p <= count; ++p)
        blocks << TimeBlock{u"class"_s, QString::number(p) + u"교시"_s, p, 540 + 50 * (p - 1), 580 + 50 * (p - 1)};
    return blocks;
}

// Period 3 in progress with 25 minutes left; the clockTexts "in class" row shows this becomes "25분
// 남음".
ClassStatus thirdPeriod() {
    return ClassStatus{3, u"3교시"_s, u"사회"_s, 25, 0.4, u"쉬는 시간"_s};
}

// A three-step plan whose current field is the index of the active step, or none before the class
// starts.
LessonPlan plan(std::optional<qint64> current = std::nullopt) {
    return LessonPlan{u"사회"_s,
                      u"우리 고장의 옛 모습 알아보기"_s,
                      {u"사진 보고 이야기하기"_s, u"모둠별 조사"_s, u"발표"_s},
                      current};
}

struct Stage {
    // Starts the fake clock mid-morning on kToday's day; in.now is copied from it.
    test::FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(10, 15, 7))};
    test::FakeTimers timers{&clock};
    QStringList calls;
    QList<bool> active;
    QList<LessonChanges> changes;
    QWidget root; // after what the view's callbacks write to, which it still calls while it goes
    // Owned by root; a test deletes it directly to imitate closing the screen.
    FocusView* view = nullptr;
    FocusView::Inputs in;
    // Copied into Inputs by set(). Each is on by default, so the presenter, homework and roles
    // buttons show unless a test turns one off.
    bool pick = true;
    bool homework = true;
    bool roles = true;

    // Builds the view and a default day: the third of six periods, a subject for each period with
    // period 6 blank, and lesson period 3. It then calls set() so the view starts filled.
    explicit Stage(const QString& palette = u"mint"_s) {
        BoardTheme::place(&root, BoardTheme{paletteOf(palette), u"jua"_s, 1.0});
        auto* box = new QVBoxLayout(&root);
        box->setContentsMargins(0, 0, 0, 0);
        view = new FocusView(callbacks(), &root, clock, timers);
        box->addWidget(view);
        in.status = thirdPeriod();
        in.now = clock.now();
        in.blocks = periods(6);
        const QStringList names{u"국어"_s, u"수학"_s, u"사회"_s, u"체육"_s, u"창의적 체험활동"_s, u""_s};
        for (int p = 1; p <= 6; ++p)
            in.subjects.insert(p, names.value(p - 1));
        in.lessonPeriod = 3;
        set();
    }
    // log(name) returns a callback that appends name to calls. Callbacks with arguments record
    // only that they ran, except onTimerActive and lessons.onChanged, which keep the value they
    // were given.
    FocusView::Callbacks callbacks() {
        const auto log = [this](const QString& name) { return [this, name] { calls << name; }; };
        FocusView::Callbacks c;
        c.onClose = log(u"close"_s);
        c.onPickPresenter = log(u"pick"_s);
        c.onOpenAttendance = log(u"attendance"_s);
        c.onTimerDone = log(u"done"_s);
        c.onTimerActive = [this](bool busy) { active << busy; };
        c.onToggleTimetable = log(u"toggle"_s);
        c.onLockDays = [this](const LockedDays&) { calls << u"lock"_s; };
        c.onUnlockDay = [this](const QString&) { calls << u"unlock"_s; };
        c.onHomework = log(u"homework"_s);
        c.onRoles = log(u"roles"_s);
        c.onCoupons = log(u"coupons"_s);
        c.onGroups = log(u"groups"_s);
        c.onQr = log(u"qr"_s);
        c.lessons.onChanged = [this](const LessonChanges& changed) { changes << changed; };
        return c;
    }
    // Every change to in reaches the view only through this call, after the three flags are copied
    // in.
    void set() {
        in.presenterPool = pick;
        in.pendingHomework = homework;
        in.roles = roles;
        view->setInputs(in);
    }
    // Stores plan(current) for period 3 under kToday, matching lessonPeriod 3, and pushes the
    // inputs.
    void withPlan(std::optional<qint64> current = std::nullopt) {
        DayLessonPlans day;
        day.insert(3, plan(current));
        in.lessonPlans.insert(kToday, day);
        set();
    }
    // Renders root at the given size, 1920 by 1080 by default, so geometry and visibility are real
    // before anything is clicked.
    void show(QSize size = {1920, 1080}) { (void)test::renderWidget(root, size); }
    // The shown widget of that key; panels that were just replaced linger hidden until they are deleted.
    QWidget* find(const QString& key) const {
        QCoreApplication::processEvents(); // a finger comes after the frame: new widgets have shown by then
        const QList<QWidget*> all = root.findChildren<QWidget*>(key);
        // Prefers the match that is visible under root. If none is visible it falls back to the
        // first match, which is null when nothing has that name.
        const auto shown = std::find_if(all.begin(), all.end(), [this](QWidget* w) { return w->isVisibleTo(&root); });
        return shown != all.end() ? *shown : all.value(0);
    }
    // Records a failure naming the key when the widget is missing or hidden, so a test never
    // clicks something a user could not see.
    void click(const QString& key) {
        QWidget* target = find(key);
        QVERIFY2(target && target->isVisible(), qPrintable(key));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
    // A tap at a point of the screen, delivered to whatever widget is there, as a finger would.
    void tapAt(QPoint at) {
        QCoreApplication::processEvents();
        QWidget* target = root.childAt(at);
        // A point outside every child lands on root itself.
        if (!target)
            target = &root;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&root, at));
    }
    // Centre of the shown widget in root coordinates, or a null point when no widget has the key.
    QPoint centreOf(const QString& key) const {
        const QWidget* w = find(key);
        return w ? w->mapTo(&root, w->rect().center()) : QPoint();
    }
    // Visible buttons named "panel-…" are sorted left to right by their x position in root. The
    // 6-character "panel-" prefix is then cut off, so the list reads like the row on screen.
    QStringList buttonKeys() const {
        QList<QAbstractButton*> pills;
        for (QAbstractButton* b : root.findChildren<QAbstractButton*>()) {
            if (b->objectName().startsWith(u"panel-"_s) && b->isVisibleTo(&root))
                pills << b;
        }
        std::sort(pills.begin(), pills.end(), [this](QWidget* a, QWidget* b) {
            return a->mapTo(&root, QPoint()).x() < b->mapTo(&root, QPoint()).x();
        });
        QStringList keys;
        for (QWidget* p : pills)
            keys << p->objectName().mid(6);
        return keys;
    }
};

} // namespace

class TestFocusView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // Setup 0 gives every panel something to show. Setup 1 removes the lesson, the notice (left as
    // whitespace only), the deadlines, the absent names and the three flags, leaving the timer and
    // the coupons, groups and qr shortcuts. Setup 2 hides three buttons by id, and setup 3 hides
    // every id listed by focusButtons().
    void buttonRowOffersWhatThereIs_data() {
        QTest::addColumn<int>("setup");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("everything offered")
            << 0 << QStringList{u"lesson"_s,   u"timer"_s, u"notice"_s,  u"deadlines"_s, u"absent"_s, u"presenter"_s,
                                u"homework"_s, u"roles"_s, u"coupons"_s, u"groups"_s,    u"qr"_s};
        QTest::newRow("nothing to show but the timer and the fixed shortcuts")
            << 1 << QStringList{u"timer"_s, u"coupons"_s, u"groups"_s, u"qr"_s};
        QTest::newRow("hidden buttons stay away")
            << 2 << QStringList{u"lesson"_s,   u"deadlines"_s, u"absent"_s, u"presenter"_s,
                                u"homework"_s, u"coupons"_s,   u"groups"_s, u"qr"_s};
        QTest::newRow("every button hidden") << 3 << QStringList{};
    }
    void buttonRowOffersWhatThereIs() {
        QFETCH(int, setup);
        QFETCH(QStringList, keys);
        Stage stage;
        stage.in.notice = u"준비물: 색연필"_s;
        stage.in.deadlines = {FocusDeadline{FocusDeadlineKind::homework, u"수학 익힘책"_s, u"20250305"_s, {}}};
        stage.in.absentNames = {u"김민수"_s};
        if (setup == 1) {
            stage.in.lessonPeriod.reset();
            stage.in.notice = u"  \n \n"_s;
            stage.in.deadlines.clear();
            stage.in.absentNames.clear();
            stage.pick = stage.homework = stage.roles = false;
        } else if (setup == 2) {
            stage.in.hiddenButtons = {u"timer"_s, u"notice"_s, u"roles"_s};
        } else if (setup == 3) {
            for (const FocusButtonInfo& info : focusButtons())
                stage.in.hiddenButtons << info.id;
        }
        stage.set();
        stage.show();
        QCOMPARE(stage.buttonKeys(), keys);
        // With no buttons at all, the clock, the timetable and the close control must still be
        // there.
        if (keys.isEmpty()) {
            QVERIFY(stage.find(u"focus-clock"_s)->isVisible());
            QVERIFY(stage.find(u"focus-timetable"_s)->isVisible());
            QVERIFY(stage.find(u"focus-close"_s)->isVisible());
        }
    }

    // The date line's accessible name gives month, day and weekday. The line must sit inside the
    // clock and be wider than 100 px.
    void theDateLineReadsTheDay() {
        Stage stage;
        stage.show();
        const QWidget* date = stage.find(u"focus-date"_s);
        QCOMPARE(date->accessibleName(), u"3월 4일 화요일"_s);
        const QWidget* clock = stage.find(u"focus-clock"_s);
        QVERIFY(clock->rect().contains(date->geometry()));
        QVERIFY(date->width() > 100);
    }

    // Each shortcut button calls its own board callback, once per click and in the order clicked.
    void shortcutsCallTheBoard() {
        Stage stage;
        stage.show();
        for (const QString& key : {u"homework"_s, u"roles"_s, u"coupons"_s, u"groups"_s, u"qr"_s})
            stage.click(u"panel-"_s + key);
        QCOMPARE(stage.calls, (QStringList{u"homework"_s, u"roles"_s, u"coupons"_s, u"groups"_s, u"qr"_s}));
    }

    // An after-school status opens the notice panel by itself and selects its button. The lesson
    // button is gone once lessonPeriod is reset.
    void afterSchoolTheNoticeOpensByItself() {
        Stage stage;
        stage.in.status = AfterStatus{u"국어"_s, u"내일"_s};
        stage.in.lessonPeriod.reset();
        stage.in.notice = u"내일 준비물: 색연필\n\n우산 챙기기"_s;
        stage.set();
        stage.show();
        QCOMPARE(stage.view->shownPanel(), FocusPanel::notice);
        QVERIFY(static_cast<Pill*>(stage.find(u"panel-notice"_s))->isSelected());
        QVERIFY(!stage.buttonKeys().contains(u"lesson"_s));
        // After school the notice is set large, whatever its length.
        QCOMPARE(stage.view->findChild<FocusNoticeBand*>()->noticePixelSize(), 72);

        // Closing the notice by its button holds when later inputs arrive with now one second on,
        // so the view does not reopen it on every set().
        stage.click(u"panel-notice"_s);
        QCOMPARE(stage.view->shownPanel(), FocusPanel::none);
        stage.in.now = stage.in.now.addSecs(1);
        stage.set();
        QCOMPARE(stage.view->shownPanel(), FocusPanel::none);

        // With the notice button hidden, the same after-school inputs never open the notice.
        Stage hidden;
        hidden.in = stage.in;
        hidden.in.hiddenButtons = {u"notice"_s};
        hidden.set();
        QCOMPARE(hidden.view->shownPanel(), FocusPanel::none);
    }

    // Tapping the shown notice switches to deadlines and back again. Once deadlines are empty the
    // tap keeps the notice, and none of these taps reaches a board callback such as close.
    void readingPanelsTakeTurnsOnATap() {
        Stage stage;
        stage.in.notice = u"우유 당번: 3모둠"_s;
        stage.in.deadlines = {FocusDeadline{FocusDeadlineKind::submit, u"가정통신문"_s, kToday, {}}};
        stage.in.hiddenButtons = {u"deadlines"_s}; // the turn does not ask the buttons
        stage.set();
        stage.show();
        stage.click(u"panel-notice"_s);
        QCOMPARE(stage.view->shownPanel(), FocusPanel::notice);
        stage.click(u"focus-notice"_s);
        QCOMPARE(stage.view->shownPanel(), FocusPanel::deadlines);
        stage.click(u"focus-deadlines"_s);
        QCOMPARE(stage.view->shownPanel(), FocusPanel::notice);

        stage.in.deadlines.clear();
        stage.set();
        stage.click(u"focus-notice"_s);
        QCOMPARE(stage.view->shownPanel(), FocusPanel::notice);
        QVERIFY(stage.calls.isEmpty());
    }

    // A panel opened by its button stays open after the inputs remove that button, here the lesson
    // once school ends, until another button is chosen.
    void aChosenPanelOutlivesItsButton() {
        Stage stage;
        stage.withPlan();
        stage.show();
        stage.click(u"panel-lesson"_s);
        QCOMPARE(stage.view->shownPanel(), FocusPanel::lesson);
        stage.in.status = AfterStatus{};
        stage.in.lessonPeriod.reset();
        stage.in.notice = u"내일 현장 체험 학습"_s;
        stage.set();
        QCOMPARE(stage.view->shownPanel(), FocusPanel::lesson);
        QVERIFY(!stage.buttonKeys().contains(u"lesson"_s));
        stage.click(u"panel-timer"_s);
        QCOMPARE(stage.view->shownPanel(), FocusPanel::timer);
    }

    // Without a stored plan, the lesson button opens a lesson dialog. Cancel shows no panel and
    // writes no change.
    void theLessonButtonWithoutAPlanAsksForOne() {
        Stage stage;
        stage.show();
        stage.click(u"panel-lesson"_s);
        QWidget* dialog = stage.find(u"lesson-dialog"_s);
        QVERIFY(dialog && dialog->isVisible());
        stage.click(u"lesson-cancel"_s);
        QCOMPARE(stage.view->shownPanel(), FocusPanel::none);
        QVERIFY(stage.changes.isEmpty());

        // A second attempt builds a new dialog, so the visible one is picked among those found.
        // Saving writes one change and shows the lesson panel.
        stage.click(u"panel-lesson"_s);
        const auto dialogs = stage.root.findChildren<QWidget*>(u"lesson-dialog"_s);
        QWidget* second = *std::find_if(dialogs.begin(), dialogs.end(), [](QWidget* w) { return w->isVisible(); });
        second->findChild<QLineEdit*>(u"lesson-goal"_s)->setText(u"옛 모습 알기"_s);
        second->findChild<QPlainTextEdit*>(u"lesson-activities"_s)->setPlainText(u"사진 보기"_s);
        QTest::mouseClick(second->findChild<QAbstractButton*>(u"lesson-save"_s), Qt::LeftButton);
        QCOMPARE(stage.changes.size(), 1);
        QCOMPARE(stage.view->shownPanel(), FocusPanel::lesson);
    }

    // A tap on the current step finishes it and moves on; e.g. current 1 with step 1 tapped gives
    // 2. Finishing the last of three steps gives 3, one past the end. An earlier row becomes
    // current, any row comes back after the end, and with no current step the tapped row becomes
    // current.
    void activityTapsMoveTheClassAlong_data() {
        QTest::addColumn<int>("current"); // -1: no step yet
        QTest::addColumn<int>("tapped");
        QTest::addColumn<int>("step");
        QTest::newRow("the current one is finished") << 1 << 1 << 2;
        QTest::newRow("the last one finishes the plan") << 2 << 2 << 3;
        QTest::newRow("an earlier one becomes current") << 2 << 0 << 0;
        QTest::newRow("after the plan any row comes back") << 3 << 1 << 1;
        QTest::newRow("no step yet") << -1 << 2 << 2;
    }
    void activityTapsMoveTheClassAlong() {
        QFETCH(int, current);
        QFETCH(int, tapped);
        QFETCH(int, step);
        Stage stage;
        stage.withPlan(current < 0 ? std::nullopt : std::optional<qint64>(current));
        stage.show();
        stage.click(u"panel-lesson"_s);
        stage.click(u"focus-activity-"_s + QString::number(tapped));
        QCOMPARE(stage.changes.size(), 1);
        // The one change recorded is read through its first entry, whose value is the rewritten
        // plan and must be present.
        const std::optional<LessonPlan>& written = stage.changes.first().begin()->second;
        QVERIFY(written);
        QCOMPARE(written->current, std::optional<qint64>(step));
        // Moving a step must not close the screen or call any board action.
        QVERIFY(stage.calls.isEmpty());
    }

    // A tap on the clock closes the screen, while taps on the timetable column, on a period and
    // between buttons are absorbed. In the presenter panel a tap on the background closes and the
    // pick button only picks. The absent box opens the attendance wherever it is tapped.
    void whichTapsCloseTheScreen() {
        Stage stage;
        stage.in.absentNames = {u"김민수"_s, u"이서연"_s};
        stage.in.presenterLeft = 20;
        stage.set();
        stage.show();

        stage.tapAt(stage.centreOf(u"focus-clock"_s));
        QCOMPARE(stage.calls, QStringList{u"close"_s});
        stage.calls.clear();

        // Between two buttons of the row, on the timetable column and on a period: taken, nothing happens.
        const QWidget* timer = stage.find(u"panel-timer"_s);
        // Four pixels to the right of the timer button lands in the gap before the next button.
        stage.tapAt(timer->mapTo(&stage.root, QPoint(timer->width() + 4, timer->height() / 2)));
        stage.tapAt(stage.find(u"focus-timetable"_s)->mapTo(&stage.root, QPoint(20, 8)));
        stage.tapAt(stage.centreOf(u"focus-period-2"_s));
        QVERIFY2(stage.calls.isEmpty(), qPrintable(stage.calls.join(u',')));

        stage.click(u"panel-presenter"_s);
        const QWidget* presenter = stage.find(u"focus-presenter"_s);
        stage.tapAt(presenter->mapTo(&stage.root, QPoint(10, 10)));
        QCOMPARE(stage.calls, QStringList{u"close"_s});
        stage.click(u"focus-presenter-pick"_s);
        QCOMPARE(stage.calls.last(), u"pick"_s);
        stage.calls.clear();

        stage.click(u"panel-absent"_s);
        stage.tapAt(stage.find(u"focus-absent-box"_s)->mapTo(&stage.root, QPoint(10, 10)));
        QCOMPARE(stage.calls, QStringList{u"attendance"_s});
    }

    // At 1920 by 1080 the clock keeps full scale. At 1024 by 640 the clock column is narrower than
    // FocusView::columnWidth, and the clock scale shrinks at least in proportion, with 1e-9 of
    // slack for rounding, but stays above 0.3.
    void aNarrowWindowShrinksTheClockInsteadOfWrapping() {
        Stage wide;
        wide.show({1920, 1080});
        QCOMPARE(wide.view->clockScale(), 1.0);

        Stage narrow;
        narrow.show({1024, 640});
        const QWidget* clock = narrow.find(u"focus-clock"_s);
        QVERIFY(clock->width() < FocusView::columnWidth);
        QVERIFY(narrow.view->clockScale() <= qreal(clock->width()) / FocusView::columnWidth + 1e-9);
        QVERIFY(narrow.view->clockScale() > 0.3);
        // The folded tab gives the clock its room back.
        narrow.in.timetableFolded = true;
        narrow.set();
        QVERIFY(narrow.find(u"focus-timetable-open"_s)->isVisible());
        QVERIFY(!narrow.find(u"focus-timetable"_s)->isVisible());
        // Once the column is folded, the clock spans all but less than 100 px of the 1024 px
        // width.
        QVERIFY(clock->width() > 1024 - 100);
    }

    void theButtonRowShrinksAsAWhole_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024 x 640") << QSize(1024, 640);
        QTest::newRow("800 x 600") << QSize(800, 600);
        QTest::newRow("1280 x 720") << QSize(1280, 720);
    }
    // At each size, every visible panel button keeps at least its size-hint width and ends inside
    // the window, and more than five of them remain.
    void theButtonRowShrinksAsAWhole() {
        QFETCH(QSize, size);
        Stage stage;
        stage.show(size);
        int buttons = 0;
        for (QAbstractButton* b : stage.root.findChildren<QAbstractButton*>()) {
            if (!b->objectName().startsWith(u"panel-"_s) || !b->isVisibleTo(&stage.root))
                continue;
            ++buttons;
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName())); // never cut
            QVERIFY(b->mapTo(&stage.root, QPoint(b->width(), 0)).x() <= size.width());
        }
        QVERIFY(buttons > 5);
    }

    void aWaitingSwapGoesWithTheColumn_data() {
        QTest::addColumn<bool>("byTimer");
        QTest::newRow("folding the column") << false;
        QTest::newRow("starting the timer") << true;
    }
    // The stub dialog answers with a swap at once, so editPeriod(2) leaves period 2 waiting as the
    // swap source. Folding the column or starting the timer must drop it without locking anything
    // or calling any callback.
    void aWaitingSwapGoesWithTheColumn() {
        QFETCH(bool, byTimer);
        Stage stage;
        stage.show();
        auto* tab = stage.view->findChild<FocusTimetableTab*>();
        tab->slotEditing()->setDialogOpener(
            [](QWidget*, const SlotDialog::Setup&, std::function<void(std::optional<SlotChoice>)> done) {
                done(SlotSwap{});
            });
        tab->slotEditing()->editPeriod(2);
        QCOMPARE(tab->slotEditing()->swapFrom(), std::optional<qint64>(2));
        if (byTimer) {
            stage.view->timer()->start(FocusTimer::minute);
        } else {
            stage.in.timetableFolded = true;
            stage.set();
        }
        QVERIFY(!tab->slotEditing()->swapFrom());
        QVERIFY(stage.calls.isEmpty());
    }

    // detail is what detailText returns and upcoming is the next subject, empty where the status
    // names none. For example, a break with 4 minutes before period 4 gives "4교시까지 4분" and "체육".
    // The weekend row takes its expected detail from statusDetail itself.
    void clockTexts_data() {
        QTest::addColumn<NowStatus>("status");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("upcoming");
        QTest::newRow("in class") << NowStatus(thirdPeriod()) << u"25분 남음"_s << QString();
        QTest::newRow("break before a known period")
            << NowStatus(BreakStatus{u"break"_s, u"쉬는 시간"_s, 4, 0.5, u"4교시"_s, 4, u"체육"_s, 200})
            << u"4교시까지 4분"_s << u"체육"_s;
        QTest::newRow("break before the end of the day")
            << NowStatus(BreakStatus{u"lunch"_s, u"점심"_s, 12, 0.5, u"하교"_s, std::nullopt, std::nullopt, 700})
            << u"하교까지 12분"_s << QString();
        QTest::newRow("before school") << NowStatus(BeforeStatus{20, u"1교시"_s, u"국어"_s}) << u"1교시까지 20분"_s
                                       << u"국어"_s;
        QTest::newRow("weekend") << NowStatus(HolidayStatus{kWeekendName}) << statusDetail(HolidayStatus{kWeekendName})
                                 << QString();
    }
    void clockTexts() {
        QFETCH(NowStatus, status);
        QFETCH(QString, detail);
        QFETCH(QString, upcoming);
        Stage stage;
        stage.in.status = status;
        stage.set();
        QCOMPARE(stage.view->detailText(), detail);
        QCOMPARE(stage.view->upcomingText(), upcoming);
    }

    // Saturday is blue and Sunday red even on days off, a holiday on a weekday is red, and an
    // ordinary school day takes the accent passed in, plain green here.
    void weekdayPill_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<QColor>("color");
        const QColor accent(Qt::green);
        QTest::newRow("Saturday is blue even as a day off") << QDate(2025, 3, 8) << true << QColor(0x4E, 0x8F, 0xD1);
        QTest::newRow("Sunday is red") << QDate(2025, 3, 9) << true << QColor(0xD6, 0x45, 0x45);
        QTest::newRow("a holiday on a weekday is red") << QDate(2025, 3, 3) << true << QColor(0xD6, 0x45, 0x45);
        QTest::newRow("a school day takes the accent") << QDate(2025, 3, 4) << false << accent;
    }
    void weekdayPill() {
        QFETCH(QDate, date);
        QFETCH(bool, holiday);
        QFETCH(QColor, color);
        const NowStatus status = holiday ? NowStatus(HolidayStatus{u"삼일절"_s}) : NowStatus(thirdPeriod());
        QCOMPARE(weekdayPillColor(date, status, QColor(Qt::green)), color);
    }

    // The draft starts at 01:00, where the one-minute decrement is disabled (it would reach zero)
    // and the 30-second one is allowed. The 5분 preset starts a round in timer mode, which hides
    // the timetable and the timer button. The active report arrives asynchronously, so the check
    // waits with QTRY_COMPARE.
    void theTimerRunsFromItsPanelToItsEnd() {
        Stage stage;
        stage.show();
        stage.click(u"panel-timer"_s);
        auto* draft = static_cast<BoardLabel*>(stage.find(u"timer-draft"_s));
        QCOMPARE(draft->text(), u"01:00"_s);
        QVERIFY(!stage.find(u"timer-－1분"_s)->isEnabled());
        QVERIFY(stage.find(u"timer-－30초"_s)->isEnabled());
        stage.click(u"timer-－30초"_s);
        QCOMPARE(draft->text(), u"00:30"_s);

        stage.click(u"timer-5분"_s);
        QVERIFY(stage.view->timerMode());
        QVERIFY(stage.find(u"timer-controls"_s)->isVisible());
        QVERIFY(!stage.find(u"focus-timetable"_s)->isVisible());
        QVERIFY(!stage.find(u"panel-timer"_s) || !stage.find(u"panel-timer"_s)->isVisible());
        QTRY_COMPARE(stage.active, QList<bool>{true});

        // Pause turns the button into 이어서. After resuming, the full 5 minutes call done once and
        // show the done state with a restart button naming 05:00. A further minute adds nothing.
        stage.click(u"timer-멈춤"_s);
        QVERIFY(stage.find(u"timer-이어서"_s));
        stage.click(u"timer-이어서"_s);
        stage.timers.advance(5 * 60'000);
        QCOMPARE(stage.calls, QStringList{u"done"_s});
        QVERIFY(stage.find(u"timer-done"_s)->isVisible());
        QVERIFY(stage.find(u"timer-다시 시작 05:00"_s)->isVisible());
        stage.timers.advance(60'000);
        QCOMPARE(stage.calls, QStringList{u"done"_s});

        // Stop brings the clock back with the panel the round was started from.
        stage.click(u"timer-그만"_s);
        // After stop, the draft holds the round's 05:00 and active reports false.
        QVERIFY(!stage.view->timerMode());
        QCOMPARE(stage.view->shownPanel(), FocusPanel::timer);
        QCOMPARE(static_cast<BoardLabel*>(stage.find(u"timer-draft"_s))->text(), u"05:00"_s);
        QTRY_COMPARE(stage.active, (QList<bool>{true, false}));
    }

    // The second show() gives the timer layout geometry after it replaced the clock. Taps on the
    // controls strip are absorbed, while a tap on the ring closes the screen.
    void aTapOnTheRingClosesButTheControlsDoNot() {
        Stage stage;
        stage.show();
        stage.click(u"panel-timer"_s);
        stage.click(u"timer-1분"_s);
        stage.show();
        const QWidget* controls = stage.find(u"timer-controls"_s);
        stage.tapAt(controls->mapTo(&stage.root, QPoint(2, 2)));
        QVERIFY(stage.calls.isEmpty());
        stage.tapAt(stage.centreOf(u"timer-clock"_s));
        QCOMPARE(stage.calls, QStringList{u"close"_s});
    }

    // Deleting the view while a round runs must report inactive, fire no done afterwards and leave
    // no pending timer.
    void closingWhileRunningEndsTheTimerQuietly() {
        Stage stage;
        stage.show();
        stage.click(u"panel-timer"_s);
        stage.click(u"timer-1분"_s);
        QTRY_COMPARE(stage.active, QList<bool>{true});
        delete stage.view;
        QCOMPARE(stage.active, (QList<bool>{true, false})); // at once, not after the frame
        stage.timers.advance(5 * 60'000);
        QVERIFY(stage.calls.isEmpty());
        QCOMPARE(stage.timers.pendingCount(), 0);
    }

    // Saves one screenshot per state, for both palettes at both sizes, and each save must return a
    // non-empty result. The first stage walks every panel, the finished presenter round and the
    // timer's running, paused and ended states. The second shows a folded break, an after-school
    // notice in markdown-like text, and a weekend with no blocks.
    void pictures() {
        const QList<std::pair<QString, QSize>> sizes{{u"1920"_s, {1920, 1080}}, {u"1024"_s, {1024, 640}}};
        for (const QString& palette : {u"mint"_s, u"cocoa"_s}) {
            for (const auto& [name, size] : sizes) {
                const auto shot = [&](Stage& stage, const QString& what) {
                    QVERIFY(!test::saveScreenshot(stage.root, size, u"focus_"_s + what + u'_' + name + u'_' + palette)
                                 .isEmpty());
                };
                {
                    Stage stage(palette);
                    stage.in.notice = u"준비물: 색연필, 풀\n우유 당번 3모둠"_s;
                    stage.in.absentNames = {u"김민수"_s, u"이서연"_s, u"박지훈"_s, u"최유진"_s, u"정하준"_s,
                                            u"강서윤"_s, u"조민준"_s, u"윤지아"_s, u"장도윤"_s};
                    stage.in.deadlines = {
                        FocusDeadline{FocusDeadlineKind::makeup, u"받아쓰기 다시 보기"_s, u"20250303"_s, {}},
                        FocusDeadline{FocusDeadlineKind::homework, u"수학 익힘책 24~25쪽"_s, u"20250305"_s, {}},
                        FocusDeadline{FocusDeadlineKind::event, u"학부모 상담"_s, u"20250305"_s, u"13:00"_s},
                        FocusDeadline{FocusDeadlineKind::submit, u"현장 체험 학습 동의서"_s, u"20250307"_s, {}}};
                    stage.in.presenterLeft = 18;
                    stage.in.locked = true;
                    stage.withPlan(1);
                    shot(stage, u"clock"_s);
                    for (const QString& panel :
                         {u"lesson"_s, u"timer"_s, u"notice"_s, u"deadlines"_s, u"absent"_s, u"presenter"_s}) {
                        stage.click(u"panel-"_s + panel);
                        shot(stage, panel);
                    }
                    stage.in.presenterName = u"김민수"_s;
                    stage.in.presenterRoundDone = true;
                    stage.set();
                    shot(stage, u"presenter-done"_s);
                    stage.click(u"panel-timer"_s);
                    stage.click(u"timer-5분"_s);
                    // Four minutes and 10.5 s into the 5-minute round, about 49.5 s remain, so the
                    // running shot shows the red number.
                    stage.timers.advance(4 * 60'000 + 10'500);
                    shot(stage, u"timer-running"_s);
                    stage.click(u"timer-멈춤"_s);
                    shot(stage, u"timer-paused"_s);
                    stage.click(u"timer-이어서"_s);
                    // One more minute runs past the time left, so the round has ended for the last
                    // timer shot.
                    stage.timers.advance(60'000);
                    shot(stage, u"timer-ended"_s);
                }
                {
                    Stage stage(palette);
                    stage.in.status = BreakStatus{u"break"_s, u"쉬는 시간"_s, 4, 0.5, u"4교시"_s, 4, u"체육"_s, 200};
                    stage.in.timetableFolded = true;
                    stage.set();
                    shot(stage, u"break-folded"_s);
                    stage.in.status = AfterStatus{u"국어"_s, u"내일"_s};
                    stage.in.lessonPeriod.reset();
                    stage.in.timetableFolded = false;
                    stage.in.notice = u"# 내일 준비물\n- 색연필\n- 풀\n- [ ] 가정통신문 내기\n\n**우산** 챙기기"_s;
                    stage.set();
                    shot(stage, u"after-school"_s);
                    stage.in.status = HolidayStatus{kWeekendName};
                    // A Saturday with no periods and no notice, shown under the weekend status.
                    stage.in.now = QDateTime(QDate(2025, 3, 8), QTime(11, 2, 3));
                    stage.in.blocks.clear();
                    stage.in.notice.clear();
                    stage.set();
                    shot(stage, u"weekend"_s);
                }
            }
        }
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestFocusView)
#include "tst_focus_view.moc"
