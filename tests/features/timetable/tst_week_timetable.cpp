/*
 * Tests the week timetable page by building it inside a themed root widget through Stage. Stage
 * turns every callback the page fires into one line of text in calls, so each test checks
 * behaviour by comparing that list. The slot dialog opener only keeps the completion callback, and
 * the clipboard reader returns a plain field, so tests drive editing and pasting without real
 * dialogs or a system clipboard. The tests cover week subtitles, the geometry of a cell's subject
 * and lesson mark, taps while editing, swaps across days, pasting, the limit on old weeks, and
 * screenshots.
 */
#include "features/timetable/week_timetable.h"

#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "support/ui_screenshot.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The page takes this as the current day; week() files its fetched data under monday, so the
// current week has data and the third weekday column is today.
const QString today = u"20250305"_s; // Wednesday of the week of 3 March
const QString monday = u"20250303"_s;

// Numbers subjects from period 1 upward, so {"A","B"} becomes {1:"A", 2:"B"}; an empty list gives
// an empty day.
PeriodSubjects periods(const QStringList& subjects) {
    PeriodSubjects out;
    for (int i = 0; i < subjects.size(); ++i) {
        out.insert(i + 1, subjects.at(i));
    }
    return out;
}

// Five weekdays keyed 1 to 5 (key 1 is monday, key 2 the day after), each with the same six
// subjects; periodCount 6 matches their length.
WeekTimetablePage::Inputs week() {
    WeekTimetablePage::Inputs in;
    FetchedTimetable fetched;
    for (qint64 w = 1; w <= 5; ++w) {
        fetched.insert(w, periods({u"국어"_s, u"수학"_s, u"사회"_s, u"과학"_s, u"체육"_s, u"음악"_s}));
    }
    in.timetables.insert(monday, fetched);
    in.todayYmd = today;
    in.periodCount = 6;
    return in;
}

// Renders locked days as "DD:p=s,p=s" groups joined by spaces, DD being the last two characters of
// the day; e.g. monday with periods 1 and 2 gives "03:1=국어,2=수학". Days and periods come out in the
// order LockedDays iterates them.
QString describe(const LockedDays& locked) {
    QStringList out;
    for (const auto& [ymd, subjects] : locked) {
        QStringList cells;
        for (const auto& [p, s] : subjects) {
            cells << QString::number(p) + u'=' + s;
        }
        out << ymd.right(2) + u':' + cells.join(u',');
    }
    return out.join(u' ');
}

struct Stage {
    QWidget root;
    // One line per callback in firing order; tests compare the whole list, so an extra or
    // reordered callback fails them.
    QStringList calls;
    WeekTimetablePage* page;
    // Completion callback of the last slot dialog request; calling it finishes the edit as a
    // user's answer would, and nothing happens until it is called.
    std::function<void(std::optional<SlotChoice>)> answer;
    // What the clipboard reader returns; it stays empty unless a test sets it, which is what
    // nothingToPaste relies on.
    QString clipboard;

    // The theme is placed on root before the page is added, so the page and its cells find it
    // through BoardTheme::of once parented here.
    explicit Stage(WeekTimetablePage::Inputs inputs = week()) {
        BoardTheme::place(&root, BoardTheme{paletteOf(u"cream"_s), u"jua"_s, 1.0});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new WeekTimetablePage(
            {[this] { calls << u"close"_s; }, [this](const LockedDays& days) { calls << u"lock "_s + describe(days); },
             [this](const QString& ymd) { calls << u"unlock "_s + ymd; },
             {.onChanged = {},
              .onSwap =
                  [this](const LessonSlot& a, const LessonSlot& b) {
                      // Records a swap as "lessons day.period>day.period"; swapping monday period
                      // 2 with the next day's period 5 gives "lessons 03.2>04.5".
                      calls << u"lessons "_s + a.day.right(2) + u'.' + QString::number(a.period) + u'>' +
                                   b.day.right(2) + u'.' + QString::number(b.period);
                  }}},
            inputs);
        // No dialog is ever shown: the opener only stores done in answer, so a test has to call
        // answer to complete the edit.
        page->setSlotDialogOpener(
            [this](QWidget*, const SlotDialog::Setup&, std::function<void(std::optional<SlotChoice>)> done) {
                answer = std::move(done);
            });
        page->setClipboardReader([this] { return clipboard; });
        layout->addWidget(page);
        show();
    }
    // Deferred deletes are flushed first so widgets the page replaced with deleteLater drop out of
    // findChildren before the new render at size.
    void show(QSize size = {1600, 900}) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        (void)test::renderWidget(root, size);
    }
    // Several widgets can share an objectName; the loop keeps the last visible one. After the
    // click the root is rendered again so the next lookup sees the updated layout.
    void click(const QString& key) {
        QWidget* target = nullptr;
        for (QWidget* w : root.findChildren<QWidget*>(key)) {
            target = w->isVisible() ? w : target;
        }
        QVERIFY2(target, qPrintable(key));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        show();
    }
};

} // namespace

class TestWeekTimetable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fonts are registered once before any test, because cell placement and screenshots measure
    // text with them.
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // The subtitle prefix depends on where the shown week lies relative to todayYmd; a past week
    // with no fetched data also says that nothing was fetched.
    void weekLabels() {
        Stage stage;
        QVERIFY(stage.page->subtitle().startsWith(u"이번 주 · "_s));
        stage.page->goTo(u"20250203"_s);
        QVERIFY(stage.page->subtitle().startsWith(u"지난주 · "_s));
        QVERIFY(stage.page->subtitle().contains(u"받아 온 시간표가 없어요"_s));
        stage.page->goTo(u"20251201"_s);
        QVERIFY(stage.page->subtitle().startsWith(u"다음 주 · "_s));
    }

    // The lesson mark sits in the top right corner and the subject never runs under it, at any cell size;
    // a cell without a mark gives its subject at least as much room.
    void lessonMarkNeverCoversTheSubject_data() {
        QTest::addColumn<QString>("subject");
        QTest::newRow("subject and room") << u"과학 (과학실)"_s;
        QTest::newRow("short") << u"국어"_s;
        QTest::newRow("long") << u"창체 - 학급 회의"_s;
    }
    // For each subject the sweep covers 3 scales × 17 widths (20 to 420 in steps of 25) × 11
    // heights (20 to 220 in steps of 20), which is 561 cell sizes.
    void lessonMarkNeverCoversTheSubject() {
        QFETCH(QString, subject);
        for (const qreal scale : {0.75, 1.0, 1.5}) {
            const BoardTheme theme{paletteOf(u"cream"_s), u"jua"_s, scale};
            for (int width = 20; width <= 420; width += 25) {
                for (int height = 20; height <= 220; height += 20) {
                    const QRectF cell(0, 0, width, height);
                    const WeekCellPlacement marked = placeWeekCell(theme, cell.size(), subject, true);
                    const QString where = u"%1x%2 at %3"_s.arg(width).arg(height).arg(scale);
                    QVERIFY2(!marked.subject.intersects(marked.mark), qPrintable(where));
                    // A cell too small for a mark may get an empty one; a mark that is placed must
                    // lie inside the cell.
                    QVERIFY2(marked.mark.isEmpty() || cell.contains(marked.mark), qPrintable(where));
                    const WeekCellPlacement plain = placeWeekCell(theme, cell.size(), subject, false);
                    QVERIFY(plain.mark.isEmpty());
                    QVERIFY2(plain.subjectFont.pixelSize() >= marked.subjectFont.pixelSize(), qPrintable(where));
                }
            }
        }
        // The page at the smallest window, with today's third period marked: the cell keeps its mark.
        WeekTimetablePage::Inputs inputs = week();
        // Key 3 is today's column; giving it a third period of the tested subject and a lesson
        // plan for period 3 marks that cell.
        FetchedTimetable fetched = inputs.timetables.value(monday);
        fetched.insert(3, periods({u"국어"_s, u"수학"_s, subject}));
        inputs.timetables.insert(monday, fetched);
        inputs.lessonPlans.insert(today, DayLessonPlans{{3, LessonPlan{.subject = subject, .goal = u"관찰"_s}}});
        Stage stage(inputs);
        stage.show({1024, 640});
        // cellLook takes the day column first and the period second.
        QVERIFY(stage.page->cellLook(3, 3).lessonMark);
        const QWidget* cell = stage.root.findChild<QWidget*>(u"slot-"_s + today + u"-3"_s);
        QVERIFY(cell);
        // Placement runs again with the real cell's size and its inherited theme, so the check
        // uses the geometry of the smallest window.
        const WeekCellPlacement placed = placeWeekCell(BoardTheme::of(cell), cell->size(), subject, true);
        QVERIFY(!placed.mark.isEmpty());
        QVERIFY(!placed.subject.intersects(placed.mark));
    }

    // A tap outside editing selects nothing. In editing, the first tap selects a slot and a second
    // tap on it asks for a subject. The padded answer is locked trimmed, and the other five
    // periods of that day are copied into the lock.
    void cellsReactOnlyWhileEditing() {
        Stage stage;
        stage.click(u"slot-20250303-2"_s);
        QVERIFY(!stage.page->selected());
        stage.click(u"week-edit"_s);
        stage.click(u"slot-20250303-2"_s);
        // Slot takes the period first and the day second.
        QCOMPARE(stage.page->selected(), std::optional<Slot>(Slot{2, monday}));
        stage.click(u"slot-20250303-2"_s); // again: write its subject
        QVERIFY(stage.answer);
        stage.answer(SlotSubject{u"  도덕 "_s});
        QCOMPARE(stage.calls, QStringList{u"lock 03:1=국어,2=도덕,3=사회,4=과학,5=체육,6=음악"_s});
        QVERIFY(!stage.page->selected());
    }

    // Monday period 2 (수학) and the next day's period 5 (체육) trade subjects; both whole days are
    // locked in one call, and the swap is recorded only after the lock.
    void swapAcrossDaysFixesBoth() {
        Stage stage;
        stage.page->setEditing(true);
        stage.page->tapSlot({2, monday});
        stage.page->tapSlot({5, u"20250304"_s});
        QCOMPARE(
            stage.calls,
            (QStringList{
                u"lock 03:1=국어,2=체육,3=사회,4=과학,5=체육,6=음악 04:1=국어,2=수학,3=사회,4=과학,5=수학,6=음악"_s,
                u"lessons 03.2>04.5"_s}));
    }

    // Period 7 lies beyond periodCount, so its cell is blank; clearing it still locks monday as a
    // whole.
    void clearingABlankCellStillFixesTheDay() {
        Stage stage;
        stage.page->setEditing(true);
        stage.page->tapSlot({7, monday});
        // Rendering after the tap makes the clear button visible, because click only takes a
        // visible widget.
        stage.show();
        stage.click(u"week-clear"_s);
        QCOMPARE(stage.calls.size(), 1);
        QVERIFY(stage.calls.first().startsWith(u"lock 03:"_s));
    }

    // A locked monday with seven periods makes the grid seven rows deep; period 7 has no fetched
    // subject, so it shows as changed, while period 2 matches the fetched one and does not.
    void changedOutlineAndRows() {
        WeekTimetablePage::Inputs in = week();
        in.timetableDays.insert(
            monday, periods({u"국어"_s, u"수학"_s, u"사회"_s, u"과학"_s, u"체육"_s, u"음악"_s, u"동아리"_s}));
        Stage stage(in);
        QCOMPARE(stage.page->rowCount(), 7);
        QVERIFY(!stage.page->cellLook(1, 2).changed);
        QVERIFY(stage.page->cellLook(1, 7).changed);
        QVERIFY(stage.page->subtitle().contains(u"🔒 고친 날은"_s));

        // The service changes a fixed day's period: the fixed subject stays and is marked.
        FetchedTimetable fetched = in.timetables.value(monday);
        // Fetched key 1 is monday; once the service gives period 2 a new subject, the locked
        // subject stays and the cell turns changed because the two now differ.
        PeriodSubjects mondaySubjects = fetched.value(1);
        mondaySubjects.insert(2, u"영어"_s);
        fetched.insert(1, mondaySubjects);
        in.timetables.insert(monday, fetched);
        stage.page->setInputs(in);
        QCOMPARE(stage.page->cellLook(1, 2).subject, u"수학"_s);
        QVERIFY(stage.page->cellLook(1, 2).changed);
    }

    // The clipboard is tab-separated: a header row of weekday names and one period number at the
    // start of each row. The blank second period of the next day is left out of its lock (1, 3 and
    // 4 only), and both days are locked in one call.
    void pastingAWeek() {
        WeekTimetablePage::Inputs in = week();
        in.timetableDays.insert(u"20250304"_s, periods({u"국어"_s}));
        Stage stage(in);
        stage.clipboard = u"\t월\t화\n1\t국어\t수학\n2\t과학\t\n3\t체육\t음악\n4\t미술\t국어\n"_s;
        stage.click(u"timetable-paste"_s);
        auto* preview = stage.page->findChild<QDialog*>(u"timetable-paste-preview"_s);
        QVERIFY(preview);
        auto* table = preview->findChild<QTableWidget*>();
        // Column 0 holds period numbers; column 3, the third weekday, has no pasted data and is
        // marked as not included.
        QCOMPARE(table->horizontalHeaderItem(3)->text(), u"수 (안 넣음)"_s);
        QCOMPARE(table->horizontalHeaderItem(1)->text(), u"월"_s);
        // The overwrite notice appears because the next day already has a locked timetable.
        QVERIFY(preview->findChild<QWidget*>(u"timetable-paste-overwritten"_s));
        QVERIFY(!test::saveScreenshot(*preview, QSize(700, 560), u"week_timetable_paste"_s).isEmpty());
        preview->findChild<QPushButton*>(u"timetable-paste-apply"_s)->click();
        QCOMPARE(stage.calls, QStringList{u"lock 03:1=국어,2=과학,3=체육,4=미술 04:1=수학,3=음악,4=국어"_s});
    }

    // With an empty clipboard the page shows a message box and fires no callback.
    void nothingToPaste() {
        Stage stage;
        stage.click(u"timetable-paste"_s);
        QVERIFY(stage.page->findChild<QMessageBox*>(u"timetable-paste-none"_s));
        QVERIFY(stage.calls.isEmpty());
    }

    // Fixed days this old are dropped by the store: such weeks offer no editing at all.
    void oldWeeksCannotChange() {
        // The target week is more than eight weeks before today, so editing cannot start and paste
        // opens no preview.
        Stage stage;
        stage.page->goTo(u"20250106"_s);
        QVERIFY(!stage.page->canChangeWeek());
        stage.page->setEditing(true);
        QVERIFY(!stage.page->isEditing());
        QVERIFY(stage.page->subtitle().contains(u"8주보다 지난 주는 고칠 수 없어요"_s));
        stage.clipboard = u"\t월\n1\t국어"_s;
        stage.page->paste();
        QVERIFY(!stage.page->findChild<QDialog*>(u"timetable-paste-preview"_s));
    }

    // A new Stage per size gives each screenshot the same state: editing on and monday period 2
    // selected.
    void pictures() {
        WeekTimetablePage::Inputs in = week();
        in.timetableDays.insert(u"20250304"_s, periods({u"국어"_s, u"체육"_s, u"사회"_s}));
        for (const QSize size : {QSize(1920, 1080), QSize(1024, 640)}) {
            Stage stage(in);
            stage.page->setEditing(true);
            stage.page->tapSlot({2, monday});
            QVERIFY(!test::saveScreenshot(stage.root, size, u"week_timetable_"_s + QString::number(size.width()))
                         .isEmpty());
        }
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestWeekTimetable)
#include "tst_week_timetable.moc"
