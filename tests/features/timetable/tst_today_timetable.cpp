/*
 * Tests TodayTimetable's pure helpers (row height and day title) and its rendered behaviour. Stage
 * owns a fake clock and timers, a themed root and a card whose callbacks append a name to calls,
 * so tests check which actions fired and in what order. day() and periods() build inputs with
 * shownYmd equal to todayYmd. Most tests call setInputs before show() and then read rowLooks(),
 * visibility or the recorded calls. Two tests also save screenshots.
 */
#include "features/timetable/today_timetable.h"

#include "core/logic/calendar/time.h"
#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/ui_screenshot.h"

#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using RowLook = veltro::TodayTimetable::RowLook;

namespace veltro {

namespace {

const QString today = u"20250304"_s;

// Period p runs from 540 + 50(p-1) to 580 + 50(p-1), so each block is 40 long and starts 50 after
// the last: period 2 is 590 to 630.
QList<TimeBlock> periods(int count) {
    QList<TimeBlock> blocks;
    for (int p = 1; p <= count; ++p) {
        blocks << TimeBlock{u"class"_s, QString::number(p) + u"교시"_s, p, 540 + 50 * (p - 1), 580 + 50 * (p - 1)};
    }
    return blocks;
}

// Subjects are keyed by period number. Past the six names, QStringList::value returns an empty
// string, so periods 7 and up have blank subjects.
TodayTimetable::Inputs day(int count = 6) {
    TodayTimetable::Inputs in;
    in.blocks = periods(count);
    const QStringList names{u"국어"_s, u"수학"_s, u"사회"_s, u"체육"_s, u"창의적 체험활동"_s, u"음악"_s};
    for (int p = 1; p <= count; ++p) {
        in.subjects.insert(p, names.value(p - 1));
    }
    in.shownYmd = today;
    in.todayYmd = today;
    return in;
}

// clock is declared before timers because timers is built from &clock during member
// initialisation. Reordering them would hand it an unconstructed clock.
struct Stage {
    test::FakeClock clock;
    test::FakeTimers timers{&clock};
    QWidget root;
    QStringList calls;
    TodayTimetable* card;

    explicit Stage(const QString& palette = u"cream"_s, qreal scale = 1.0) {
        BoardTheme::place(&root, BoardTheme{paletteOf(palette), u"jua"_s, scale});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        // Each callback records only its name, so a test sees which navigation or lock actions the
        // card asked for without any real handling.
        card = new TodayTimetable({[this] { calls << u"prev"_s; }, [this] { calls << u"next"_s; },
                                   [this] { calls << u"today"_s; }, [this] { calls << u"week"_s; },
                                   [this](const LockedDays&) { calls << u"lock"_s; },
                                   [this](const QString&) { calls << u"unlock"_s; }},
                                  timers);
        layout->addWidget(card);
    }
    void show(QSize size = {420, 640}) { (void)test::renderWidget(root, size); }
    // Fails the test with the object name when no child carries that key, instead of clicking a
    // null widget.
    void click(const QString& key) {
        auto* target = root.findChild<QWidget*>(key);
        QVERIFY2(target, qPrintable(key));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
};

} // namespace

class TestTodayTimetable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // The rows expect the floor of 34 where 300/10 gives 30, and the cap of 96 where 600/4 gives
    // 150. The expected 61 for six rows in 400 is below the 66 a plain division gives.
    void rowHeights_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        QTest::newRow("ten rows in 300 are raised to 34") << 300 << 10 << 34;
        QTest::newRow("four rows in 600 are held at 96") << 600 << 4 << 96;
        QTest::newRow("six rows in 400") << 400 << 6 << 61;
    }
    void rowHeights() {
        QFETCH(int, height);
        QFETCH(int, count);
        QFETCH(int, expected);
        QCOMPARE(TodayTimetable::rowHeight(height, count), expected);
    }

    // Dates one day either side of today get their own word plus the weekday. A date further off
    // gets dateLabel's text, and a string too short to be a date falls back to the bare title.
    void titles_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("today") << today << u"시간표 (화)"_s;
        QTest::newRow("tomorrow") << u"20250305"_s << u"내일 (수)"_s;
        QTest::newRow("yesterday") << u"20250303"_s << u"어제 (월)"_s;
        QTest::newRow("next week") << u"20250311"_s << dateLabel(u"20250311"_s);
        QTest::newRow("short text") << u"2025"_s << u"시간표"_s;
    }
    void titles() {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(TodayTimetable::dayTitle(shown, today), expected);
    }

    // With period 3 current, rows 0 and 1 are over, row 2 is in progress and row 3 is neither.
    // Clearing currentPeriod must clear both flags on every row.
    void currentPeriodFillsAndFades() {
        Stage stage;
        TodayTimetable::Inputs in = day();
        in.currentPeriod = 3;
        stage.card->setInputs(in);
        stage.show();
        const QList<RowLook> looks = stage.card->rowLooks();
        QCOMPARE(looks.size(), 6);
        QVERIFY(looks.at(0).over && looks.at(1).over && !looks.at(2).over);
        QVERIFY(looks.at(2).inProgress && !looks.at(3).inProgress && !looks.at(3).over);

        in.currentPeriod.reset();
        stage.card->setInputs(in);
        for (const RowLook& look : stage.card->rowLooks()) {
            QVERIFY(!look.inProgress && !look.over);
        }
    }

    // Six rows in 700 fit without scrolling, while twelve rows in 300 scroll.
    void rowsScrollOnlyWhenHeldAtTheSmallest() {
        Stage stage;
        stage.card->setInputs(day(6));
        stage.show(QSize(420, 700));
        QVERIFY(!stage.card->rowsScroll());
        TodayTimetable::Inputs many = day(6);
        many.blocks = periods(12);
        stage.card->setInputs(many);
        stage.show(QSize(420, 300));
        QVERIFY(stage.card->rowsScroll());
    }

    // A waiting swap shows its banner and outline; another day drops both.
    void swapBannerLeavesWithTheDay() {
        Stage stage;
        stage.card->setInputs(day());
        stage.show();
        // The stubbed opener calls done with a swap at once, so editPeriod(2) starts a waiting
        // swap without showing a dialog. Row index 1 is period 2.
        stage.card->slotEditing()->setDialogOpener(
            [](QWidget*, const SlotDialog::Setup&, std::function<void(std::optional<SlotChoice>)> done) {
                done(SlotSwap{});
            });
        stage.card->slotEditing()->editPeriod(2);
        QVERIFY(stage.root.findChild<QWidget*>(u"slot-swap-bar"_s)->isVisible());
        QVERIFY(stage.card->rowLooks().at(1).swapSource);
        QVERIFY(!test::saveScreenshot(stage.root, QSize(420, 640), u"today_timetable_swap"_s).isEmpty());

        TodayTimetable::Inputs tomorrow = day();
        tomorrow.shownYmd = u"20250305"_s;
        // Moving shownYmd to another day must hide the swap bar and clear the row's swap outline.
        stage.card->setInputs(tomorrow);
        QVERIFY(!stage.root.findChild<QWidget*>(u"slot-swap-bar"_s)->isVisible());
        QVERIFY(!stage.card->rowLooks().at(1).swapSource);
    }

    void tapsAndArrows() {
        Stage stage;
        TodayTimetable::Inputs in = day();
        // canPrev is false, so the prev click must record nothing. The expected calls hold only
        // next and week.
        in.canPrev = false;
        stage.card->setInputs(in);
        stage.show();
        stage.click(u"today-prev"_s);
        stage.click(u"today-title"_s);    // today is shown: nothing
        stage.click(u"today-period-2"_s); // no swap waiting: nothing
        stage.click(u"today-next"_s);
        stage.click(u"today-week"_s);
        QCOMPARE(stage.calls, (QStringList{u"next"_s, u"week"_s}));

        // Once the shown day differs from today, tapping the title asks to return to today.
        in.shownYmd = u"20250305"_s;
        stage.card->setInputs(in);
        stage.click(u"today-title"_s);
        QCOMPARE(stage.calls.last(), u"today"_s);
    }

    // With zero periods, the prev arrow is hidden and the empty placeholder opens the week view.
    void emptyDayOpensTheWeek() {
        Stage stage;
        TodayTimetable::Inputs in = day(0);
        stage.card->setInputs(in);
        stage.show();
        QVERIFY(!stage.root.findChild<QWidget*>(u"today-prev"_s)->isVisible());
        stage.click(u"today-empty"_s);
        QCOMPARE(stage.calls, QStringList{u"week"_s});
    }

    void pictures() {
        // Each shot sets palette, scale, render size and lock state, giving one large unlocked
        // picture and one small, scaled-down, locked one.
        struct Shot {
            QString name;
            QString palette;
            QSize size;
            qreal scale;
            bool locked;
        };
        for (const Shot& shot : {Shot{u"today_timetable_cream"_s, u"cream"_s, QSize(420, 640), 1.0, false},
                                 Shot{u"today_timetable_small_forest"_s, u"forest"_s, QSize(260, 380), 0.6, true}}) {
            Stage stage(shot.palette, shot.scale);
            TodayTimetable::Inputs in = day();
            in.currentPeriod = 3;
            in.locked = shot.locked;
            DayLessonPlans plans;
            // The plan is stored under today's date for period 4, which is what makes the
            // today-lesson-4 widget visible after rendering.
            plans.insert(4, LessonPlan{u"체육"_s, u"줄넘기"_s, {u"몸풀기"_s}, std::nullopt});
            in.lessonPlans.insert(today, plans);
            stage.card->setInputs(in);
            QVERIFY(!test::saveScreenshot(stage.root, shot.size, shot.name).isEmpty());
            QVERIFY(stage.root.findChild<QWidget*>(u"today-lesson-4"_s)->isVisible());
        }
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestTodayTimetable)
#include "tst_today_timetable.moc"
