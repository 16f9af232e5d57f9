/*
 * Tests the attendance detail tool by building it under a themed root widget over a real
 * ConfigStore, which reads and writes a config.json in a temporary folder and runs on a fake
 * clock. Tests drive it with simulated mouse, key and input-method events and check both the
 * visible widgets and what reaches the file. The Tool fixture binds the tool's callbacks to
 * AttendanceActions on the store and feeds each store change back through setInputs, so edits made
 * in the form and edits made directly on the store take the same path. Controls are found by
 * object name among visible widgets only. Each click is followed by settle so that posted layout
 * and deferred deletions are processed before the next check.
 */
#include "features/attendance/attendance_detail.h"

#include "core/actions/attendance_actions.h"
#include "core/logic/calendar/time.h"
#include "core/model/app_config.h"
#include "core/model/json.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "core/theme/pill.h"
#include "features/attendance/attendance_calendar.h"
#include "features/attendance/attendance_form.h"
#include "features/attendance/attendance_month_list.h"
#include "features/common/bottom_message.h"
#include "features/tools/tool_shell.h"
#include "support/fake_clock.h"
#include "support/recording_page_launcher.h"
#include "support/temp_app_folder.h"
#include "support/ui_screenshot.h"
#include "support/ui_typing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

using Input = AttendanceActions::AttendanceInput;

// Roster lines carry a number before the name, while picks and stored entries use the bare name,
// as the tests below expect.
const QStringList kRoster = {u"1 김가람"_s, u"2 이나래"_s, u"3 박다온"_s, u"4 최라온"_s};

// qWaitFor keeps processing events while it waits, for up to 10'000 ms. It returns false on
// timeout, and saved() turns that into an empty list so the comparisons fail instead of the test
// hanging.
bool settled(const QFuture<void>& future) {
    return QTest::qWaitFor([&] { return future.isFinished(); }, 10'000);
}

// The tool over a class file in a private folder, its callbacks bound to the edit actions the way the
// board binds them, and told of every change of the document as the board tells it.
struct Tool {
    // Members are built in declaration order, so the folder and the clock exist before the store
    // that uses the clock, and root is destroyed before them.
    test::TempAppFolder folder;
    test::FakeClock clock;
    ConfigStore store{nullptr, clock};
    QWidget root;
    // Owned by root through the layout; it is deleted with root, not by this struct.
    AttendanceDetail* tool = nullptr;
    QStringList asked; // months whose school events were asked for, in order
    // Read only by the eventsOfMonth callback; it stays empty unless a test fills it.
    QList<SchoolEvent> schoolEvents;

    // The default day, 5 March 2025, is a Wednesday, and the clock is set to 10:00 on it; most
    // tests below count spans and weekdays from that date.
    explicit Tool(const QString& today = u"20250305"_s, qint64 periods = 6, const QStringList& roster = kRoster)
        : clock(QDateTime(QDate::fromString(today, u"yyyyMMdd"_s), QTime(10, 0))) {
        // A default document is written before load, so the store starts from known content rather
        // than from whatever it does without a file.
        QFile file(folder.file(u"config.json"_s));
        if (file.open(QIODevice::WriteOnly))
            file.write(json::dump(AppConfig{}.toJson()));
        file.close();
        store.load();
        // The update sets grade, class, roster and a period list of `periods` default entries;
        // only the count reaches the tool, through inputs().
        store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
            ScheduleConfig schedule = c.schedule;
            schedule.periods = QList<PeriodDef>(periods);
            return c.copyWith({.grade = 5, .classNo = u"2"_s, .schedule = schedule, .students = roster});
        });
        BoardTheme::place(&root, BoardTheme{paletteOf(u"cream"_s), u"jua"_s, 1.0});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        tool = new AttendanceDetail(
            {.eventsOfMonth =
                 [this](const QString& month) {
                     QList<SchoolEvent> out;
                     for (const SchoolEvent& e : std::as_const(schoolEvents))
                         if (e.date.startsWith(month))
                             out << e;
                     return out;
                 },
             .onNeedEvents = [this](const QString& month) { asked << month; },
             .onAdd = [this](const QList<Input>& entries) { AttendanceActions::addAttendances(store, entries, clock); },
             .onUpdate = [this](const QString& id,
                                const Input& entry) { AttendanceActions::updateAttendance(store, id, entry, clock); },
             .onRemove = [this](const QString& id) { AttendanceActions::removeAttendance(store, id, clock); },
             .onClose = {}},
            inputs(), &root, clock);
        layout->addWidget(tool);
        // The tool is the context object, so this connection is dropped when the tool dies with
        // root. Each change rebuilds the inputs from the current config.
        QObject::connect(&store, &ConfigStore::changed, tool, [this] { tool->setInputs(inputs()); });
        show();
        QApplication::setActiveWindow(&root);
        // Without this pass the months around today would not be requested yet, and `asked` would
        // still be empty when a test first reads it.
        QCoreApplication::processEvents(); // the first frame's request for school events
    }

    // A snapshot of the document plus today from the fake clock and a fixed class title; the
    // period count is the size of the schedule list.
    [[nodiscard]] AttendanceDetail::Inputs inputs() const {
        const AppConfig& c = store.config();
        return {c.attendance, c.classEvents, c.students, ymdOf(clock.now()), u"5학년 2반"_s, c.schedule.periods.size()};
    }
    // Pending deletions are flushed before rendering, so widgets dropped by the last change are
    // not laid out or found again.
    void show(QSize size = {1600, 900}) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        (void)test::renderWidget(root, size);
    }
    [[nodiscard]] AttendanceCalendar* calendar() const { return tool->calendar(); }
    // The centre of a day's cell in calendar coordinates, used as the point for presses, moves and
    // releases.
    [[nodiscard]] QPoint cell(const QString& day) const { return calendar()->cellRect(day).center().toPoint(); }
    // Returns the first visible child with that object name and nullptr when none is visible.
    // Tests rely on the nullptr to check that a control is hidden, even if a hidden widget of that
    // name still exists.
    template <class T = QWidget> [[nodiscard]] T* named(const QString& key) const {
        for (T* w : root.findChildren<T*>(key)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    void click(const QString& key) {
        QWidget* target = named(key);
        // On a miss this records a failure naming the key and returns from click without clicking.
        QVERIFY2(target, qPrintable(key));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        settle();
    }
    // Lays out what the last change showed or hid, without painting.
    static void settle() {
        QCoreApplication::sendPostedEvents();
        // DeferredDelete is asked for on its own, so widgets removed by the change are deleted now
        // and findChildren stops returning them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Clicking a student who is already picked unpicks them, as severalStudentsInPickingOrder
    // shows.
    void pick(const QString& name) { click(u"attendance-student-"_s + name); }
    void add() { click(u"attendance-add"_s); }
    // Found regardless of visibility, unlike named().
    [[nodiscard]] QLineEdit* note() const { return root.findChild<QLineEdit*>(u"attendance-note"_s); }
    // The attendance list as config.json holds it once the pending save is written.
    [[nodiscard]] QList<AttendanceEntry> saved() {
        // save() returns a future for the pending write; on timeout, or if the file cannot be
        // read, the result is an empty list.
        if (!settled(store.save()))
            return {};
        QFile file(folder.file(u"config.json"_s));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const Result<Json> doc = json::parse(file.readAll());
        // The file holds the document under "config", beside the time of the save.
        return doc.ok() && doc->is_object() && doc->contains(std::string("config"))
                   ? AppConfig::fromJson(doc->at("config")).attendance
                   : QList<AttendanceEntry>();
    }
    // Both ends as yyyyMMdd, e.g. "20250312-20250321" after a drag from 12 to 21 March.
    [[nodiscard]] QString span() const { return tool->from() + u'-' + tool->to(); }
};

QStringList studentsOf(const QList<AttendanceEntry>& list) {
    QStringList out;
    for (const AttendanceEntry& e : list)
        out << e.student;
    return out;
}

// Only student, kind and the two ends are set; the rest are empty or zero.
AttendanceEntry entry(const QString& student, const QString& kind, const QString& from, const QString& to) {
    return {.id = {},
            .at = 0,
            .student = student,
            .kind = kind,
            .from = from,
            .to = to,
            .reason = {},
            .note = {},
            .period = {}};
}

void addStored(Tool& t, const AttendanceEntry& e) {
    // Goes through the store instead of the form. The argument order puts period before note,
    // unlike the field order of AttendanceEntry. settle lets the changed→setInputs update lay out
    // before the test looks.
    AttendanceActions::addAttendance(t.store, {e.student, e.kind, e.from, e.to, e.reason, e.period, e.note}, t.clock);
    Tool::settle();
}

} // namespace

class TestAttendanceDetail : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fonts are registered once before any test slot runs; the themed widgets below are drawn with
    // them.
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void monthsAndLabels() {
        QCOMPARE(AttendanceDetail::shiftMonth(u"202601"_s, -1), u"202512"_s);
        QCOMPARE(AttendanceDetail::shiftMonth(u"202512"_s, 1), u"202601"_s);
        // 15 months back from March 2025 crosses two year ends and lands on December 2023.
        QCOMPARE(AttendanceDetail::shiftMonth(u"202503"_s, -15), u"202312"_s);
        QCOMPARE(AttendanceDetail::monthLabel(u"202503"_s), u"2025년 3월"_s);
        // The count in brackets is weekdays only: Friday 7 to Monday 10 March gives 2, and
        // Saturday 8 to Sunday 9 gives 0. A single day prints no count.
        QCOMPARE(AttendanceForm::spanText(u"20250307"_s, u"20250310"_s), u"3월 7일~3월 10일 (2일)"_s);
        QCOMPARE(AttendanceForm::spanText(u"20250308"_s, u"20250309"_s), u"3월 8일~3월 9일 (0일)"_s);
        QCOMPARE(AttendanceForm::spanText(u"20250307"_s, u"20250307"_s), u"3월 7일"_s);
    }

    // Opening asks for the months around today; going back from January asks for November, December
    // and January of the years they belong to, in that order, once the frame is drawn.
    void schoolEventsAreAskedAroundTheMonth() {
        // 14 January 2026, so the surrounding months fall in two different years.
        Tool t(u"20260114"_s);
        QCOMPARE(t.asked, (QStringList{u"202512"_s, u"202601"_s, u"202602"_s}));
        t.asked.clear();
        QWidget* previous = t.named(u"attendance-previous-month"_s);
        // A raw mouseClick, not t.click, so no settle runs and the request can be checked before
        // and after the event pass.
        QTest::mouseClick(previous, Qt::LeftButton, {}, previous->rect().center());
        QCOMPARE(t.tool->month(), u"202512"_s);
        QVERIFY(t.asked.isEmpty()); // not before the frame
        QCoreApplication::processEvents();
        QCOMPARE(t.asked, (QStringList{u"202511"_s, u"202512"_s, u"202601"_s}));
        QCOMPARE(t.named<ToolPill>(u"attendance-month"_s)->text(), u"2025년 12월"_s);
    }

    // March 2025 begins on a Saturday: six weeks from 23 February to 5 April.
    void theGridAndItsTags() {
        Tool t;
        const QStringList days = t.calendar()->days();
        // Six rows of seven days. The grid starts on the Sunday before 1 March, 23 February.
        QCOMPARE(days.size(), 42);
        QCOMPARE(days.first(), u"20250223"_s);
        QCOMPARE(days.last(), u"20250405"_s);
        // Weekday cells of the neighbouring month still answer with their day, as 28 February
        // does; Saturday and Sunday cells answer nothing.
        QCOMPARE(t.calendar()->dayAt(t.cell(u"20250305"_s)), std::optional(u"20250305"_s));
        QCOMPARE(t.calendar()->dayAt(t.cell(u"20250308"_s)), std::nullopt); // Saturday
        QCOMPARE(t.calendar()->dayAt(t.cell(u"20250228"_s)), std::optional(u"20250228"_s));
        const QRectF wed = t.calendar()->cellRect(u"20250305"_s);
        // Two pixels right of a cell falls between cells, and y = 2 falls in the header row, so
        // neither is a day.
        QCOMPARE(t.calendar()->dayAt(QPointF(wed.right() + 2, wed.center().y())), std::nullopt); // the gap
        QCOMPARE(t.calendar()->dayAt(QPointF(wed.center().x(), 2)), std::nullopt);               // weekday letters
    }

    // The day pressed first stays one end while the pointer goes back and then on into the next week;
    // weekends inside the span are never painted as picked.
    void dragBackThenOnIntoNextWeek() {
        Tool t;
        QWidget* c = t.calendar();
        // The press sets the anchor and picks that single day.
        QTest::mousePress(c, Qt::LeftButton, {}, t.cell(u"20250312"_s));
        QCOMPARE(t.span(), u"20250312-20250312"_s);
        QVERIFY(t.calendar()->anchor().has_value());
        QTest::mouseMove(c, t.cell(u"20250310"_s));
        // Moving before the anchor makes it the end of the span instead of the start.
        QCOMPARE(t.span(), u"20250310-20250312"_s);
        QTest::mouseMove(c, t.cell(u"20250321"_s));
        // 12 to 21 March covers 8 weekdays: 12, 13, 14, 17, 18, 19, 20 and 21.
        QCOMPARE(t.span(), u"20250312-20250321"_s);
        QTest::mouseRelease(c, Qt::LeftButton, {}, t.cell(u"20250321"_s));
        QVERIFY(!t.calendar()->anchor().has_value());
        QVERIFY(t.calendar()->isSelected(u"20250314"_s));
        QVERIFY(!t.calendar()->isSelected(u"20250315"_s));
        QVERIFY(!t.calendar()->isSelected(u"20250316"_s));
        QCOMPARE(t.named<ToolPill>(u"attendance-span"_s)->text(), u"📅 3월 12일~3월 21일 (8일)"_s);
        QCOMPARE(t.tool->month(), u"202503"_s);
    }

    void dragOverAWeekendAndLetGoThere() {
        Tool t;
        QWidget* c = t.calendar();
        QTest::mousePress(c, Qt::LeftButton, {}, t.cell(u"20250313"_s));
        QTest::mouseMove(c, t.cell(u"20250314"_s));
        // Moving onto Saturday 15 leaves the span at the last weekday reached, 13–14.
        QTest::mouseMove(c, t.cell(u"20250315"_s));
        QCOMPARE(t.span(), u"20250313-20250314"_s);
        QTest::mouseRelease(c, Qt::LeftButton, {}, t.cell(u"20250315"_s));
        QVERIFY(!t.calendar()->anchor().has_value());
        QCOMPARE(t.span(), u"20250313-20250314"_s);
        // A grab taken by someone else ends the drag just the same.
        QTest::mousePress(c, Qt::LeftButton, {}, t.cell(u"20250318"_s));
        QVERIFY(t.calendar()->anchor().has_value());
        // An UngrabMouse sent straight to the calendar clears the anchor as a release would.
        QEvent ungrab(QEvent::UngrabMouse);
        QCoreApplication::sendEvent(c, &ungrab);
        QVERIFY(!t.calendar()->anchor().has_value());
        // Pairs the earlier press with a release.
        QTest::mouseRelease(c, Qt::LeftButton, {}, t.cell(u"20250318"_s));
    }

    // A day of the month before, tapped alone, turns the calendar; dragged from into this month it does not.
    void neighbouringMonthDays() {
        Tool t;
        QWidget* c = t.calendar();
        // The drag starts on a February cell shown in the March grid and ends in March, so the
        // calendar stays on March.
        QTest::mousePress(c, Qt::LeftButton, {}, t.cell(u"20250228"_s));
        QTest::mouseMove(c, t.cell(u"20250304"_s));
        QTest::mouseRelease(c, Qt::LeftButton, {}, t.cell(u"20250304"_s));
        QCOMPARE(t.span(), u"20250228-20250304"_s);
        QCOMPARE(t.tool->month(), u"202503"_s);
        // A lone tap on that same cell moves the calendar to February.
        QTest::mouseClick(c, Qt::LeftButton, {}, t.cell(u"20250228"_s));
        QCOMPARE(t.span(), u"20250228-20250228"_s);
        QCOMPARE(t.tool->month(), u"202502"_s);
    }

    // A tap no control takes (a weekend cell, a gap) drops a span of several days back to today and
    // leaves a single day alone.
    void tapBesideTheControls_data() {
        QTest::addColumn<QString>("where");
        // Two kinds of point that hit no day: a Saturday cell and the gap right of a Wednesday
        // cell.
        QTest::newRow("weekend cell") << u"weekend"_s;
        QTest::newRow("gap") << u"gap"_s;
    }
    void tapBesideTheControls() {
        QFETCH(QString, where);
        Tool t;
        QWidget* c = t.calendar();
        const QRectF wed = t.calendar()->cellRect(u"20250319"_s);
        const QPoint at =
            where == u"weekend"_s ? t.cell(u"20250322"_s) : QPoint(qRound(wed.right() + 2), qRound(wed.center().y()));
        QTest::mousePress(c, Qt::LeftButton, {}, t.cell(u"20250317"_s));
        QTest::mouseMove(c, t.cell(u"20250319"_s));
        QTest::mouseRelease(c, Qt::LeftButton, {}, t.cell(u"20250319"_s));
        QCOMPARE(t.span(), u"20250317-20250319"_s);
        QTest::mouseClick(c, Qt::LeftButton, {}, at);
        // After a three-day span, the stray tap resets to today, 5 March, as a single day.
        QCOMPARE(t.span(), u"20250305-20250305"_s);
        QTest::mouseClick(c, Qt::LeftButton, {}, t.cell(u"20250318"_s));
        QTest::mouseClick(c, Qt::LeftButton, {}, at);
        // With a single day picked, the same tap leaves it unchanged.
        QCOMPARE(t.span(), u"20250318-20250318"_s);
    }

    // What is stored follows the kind: a field trip has no reason and no period even when they were
    // chosen before; an absence has its reason; a late arrival has both.
    void theFormsRulesAsStored() {
        Tool t;
        // Late shows period pills; period 3 and the excused reason are chosen before switching
        // kind.
        t.click(u"attendance-kind-late"_s);
        QCOMPARE(t.named<QWidget>(u"attendance-period-3"_s) != nullptr, true);
        t.click(u"attendance-period-3"_s);
        t.click(u"attendance-reason-excused"_s);
        // Field trip hides both the reasons and the periods.
        t.click(u"attendance-kind-field"_s);
        QVERIFY(!t.named(u"attendance-reason-sick"_s));
        QVERIFY(!t.named(u"attendance-period-1"_s));
        t.pick(u"김가람"_s);
        t.add();

        // Absent shows reasons again but no periods. The excused reason chosen under late is still
        // in the draft and is stored for this entry.
        t.click(u"attendance-kind-absent"_s);
        QVERIFY(t.named(u"attendance-reason-sick"_s));
        QVERIFY(!t.named(u"attendance-period-1"_s));
        t.pick(u"이나래"_s);
        t.add();

        // Early keeps period 3 from the late choice and only the reason is changed to sick.
        t.click(u"attendance-kind-early"_s);
        t.click(u"attendance-reason-sick"_s);
        t.pick(u"박다온"_s);
        t.add();

        const QList<AttendanceEntry> list = t.saved();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].kind, u"field"_s);
        // The field trip entry has neither value although both had been chosen before the kind
        // changed.
        QVERIFY(!list[0].reason && !list[0].period);
        QCOMPARE(list[1].kind, u"absent"_s);
        QCOMPARE(list[1].reason, std::optional(u"excused"_s));
        QVERIFY(!list[1].period);
        QCOMPARE(list[2].kind, u"early"_s);
        QCOMPARE(list[2].reason, std::optional(u"sick"_s));
        QCOMPARE(list[2].period, std::optional<qint64>(3));
        // Nothing set the calendar in this test, so every entry starts on today.
        QCOMPARE(list[2].from, u"20250305"_s);
    }

    void periodLabels() {
        Tool t;
        t.click(u"attendance-kind-late"_s);
        // The label named attendance-evidence must exist once late is chosen.
        auto* label = t.root.findChild<BoardLabel*>(u"attendance-evidence"_s);
        QVERIFY(label);
        bool late = false;
        bool early = false;
        // Only visible labels count, so each prompt must show under its own kind: the one for
        // late, then the one for early.
        for (BoardLabel* l : t.root.findChildren<BoardLabel*>())
            late = late || (l->isVisible() && l->text() == u"몇 교시에 왔나요"_s);
        t.click(u"attendance-kind-early"_s);
        for (BoardLabel* l : t.root.findChildren<BoardLabel*>())
            early = early || (l->isVisible() && l->text() == u"몇 교시에 갔나요"_s);
        QVERIFY(late && early);
    }

    // A whole group is written as picked, and the form is ready for the next group on the same days.
    void severalStudentsInPickingOrder() {
        Tool t;
        // A two-day span, 10–11 March, with nobody picked yet, so writing is disabled.
        QTest::mousePress(t.calendar(), Qt::LeftButton, {}, t.cell(u"20250310"_s));
        QTest::mouseMove(t.calendar(), t.cell(u"20250311"_s));
        QTest::mouseRelease(t.calendar(), Qt::LeftButton, {}, t.cell(u"20250311"_s));
        QVERIFY(!t.named<Pill>(u"attendance-add"_s)->isEnabled());
        t.pick(u"최라온"_s);
        t.pick(u"김가람"_s);
        t.pick(u"이나래"_s);
        // The second pick removes the student; picking again appends them at the end, giving the
        // stored order below.
        t.pick(u"김가람"_s); // picked twice: out again
        t.pick(u"김가람"_s);
        t.note()->setText(u"현장 체험"_s);
        t.add();
        const QList<AttendanceEntry> list = t.saved();
        QCOMPARE(studentsOf(list), (QStringList{u"최라온"_s, u"이나래"_s, u"김가람"_s}));
        for (const AttendanceEntry& e : list) {
            QCOMPARE(e.from, u"20250310"_s);
            QCOMPARE(e.to, u"20250311"_s);
            QCOMPARE(e.note, u"현장 체험"_s);
        }
        // After writing, the picks and the note are cleared but the span is kept, so the next
        // group can be written for the same days.
        QVERIFY(t.tool->draft().picked.isEmpty());
        QVERIFY(t.note()->text().isEmpty());
        QCOMPARE(t.span(), u"20250310-20250311"_s);
        QVERIFY(!t.named<Pill>(u"attendance-add"_s)->isEnabled());
    }

    // Enter in the note writes, with the syllable still being composed.
    void enterWhileComposing() {
        Tool t;
        t.pick(u"김가람"_s);
        t.note()->setFocus();
        // The typed text is committed; the following event leaves one syllable still in preedit.
        test::typeText(t.note(), u"장염"_s);
        QInputMethodEvent composing(u"으"_s, {});
        QCoreApplication::sendEvent(t.note(), &composing);
        // Return writes the note with the preedit included, so the stored note is the typed text
        // followed by that syllable.
        QTest::keyClick(t.note(), Qt::Key_Return);
        const QList<AttendanceEntry> list = t.saved();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].note, u"장염으"_s);
    }

    // Correcting an entry: another name replaces the student, "고치기" rewrites the same entry and the
    // form goes back to today.
    void correctAnEntry() {
        Tool t;
        addStored(t, entry(u"김가람"_s, u"absent"_s, u"20250310"_s, u"20250311"_s));
        const QString id = t.store.config().attendance.first().id;
        // The edit button of the only row loads the entry into the form: its id, its span, a
        // correction title and the row marked as being edited.
        t.click(u"attendance-entry-edit"_s);
        QCOMPARE(t.tool->draft().editingId, std::optional(id));
        QCOMPARE(t.span(), u"20250310-20250311"_s);
        QCOMPARE(t.named<BoardLabel>(u"attendance-form-title"_s)->text(), u"적어 둔 것 고치기"_s);
        QVERIFY(t.root.findChild<AttendanceEntryRow*>(u"attendance-entry-"_s + id)->isEditing());
        // While correcting, a pick replaces the student instead of adding one.
        t.pick(u"이나래"_s);
        QCOMPARE(t.tool->draft().picked, QStringList{u"이나래"_s});
        t.click(u"attendance-reason-etc"_s);
        // The same button now updates the entry, keeping its id and span.
        t.add();
        const QList<AttendanceEntry> list = t.saved();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].id, id);
        QCOMPARE(list[0].student, u"이나래"_s);
        QCOMPARE(list[0].reason, std::optional(u"etc"_s));
        QCOMPARE(list[0].from, u"20250310"_s);
        // Once the correction is written, the form leaves correction mode and goes back to today
        // as a single day.
        QCOMPARE(t.span(), u"20250305-20250305"_s);
        QVERIFY(!t.tool->draft().editingId);
    }

    // The list keeps the rows of unchanged entries when the document changes: an entry corrected or
    // removed elsewhere still shows as it now stands, in the month's order.
    void theListFollowsTheDocument() {
        Tool t;
        // Added out of date order (12, 3, then 6 March) to show that the list sorts by date.
        addStored(t, entry(u"김가람"_s, u"absent"_s, u"20250312"_s, u"20250312"_s));
        addStored(t, entry(u"이나래"_s, u"absent"_s, u"20250303"_s, u"20250303"_s));
        addStored(t, entry(u"최라온"_s, u"absent"_s, u"20250306"_s, u"20250306"_s));
        const auto shown = [&] {
            t.show();
            QList<AttendanceEntryRow*> rows;
            for (AttendanceEntryRow* row : t.root.findChildren<AttendanceEntryRow*>())
                if (row->isVisible())
                    rows << row;
            // findChildren order is not screen order, so visible rows are sorted by their y
            // position.
            std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
            QStringList out;
            for (const AttendanceEntryRow* row : rows)
                out << row->findChild<BoardLabel*>()->text() + u' ' +
                           row->findChild<BoardLabel*>(u"attendance-entry-details"_s)->text();
            return out;
        };
        QCOMPARE(shown(), (QStringList{u"이나래 3월 3일"_s, u"최라온 3월 6일"_s, u"김가람 3월 12일"_s}));
        const QList<AttendanceEntry> stored = t.store.config().attendance;
        // stored.at(0) is the 12 March entry and stored.at(2) the 6 March one. They are changed on
        // the store directly, and the list learns of it only through the changed connection.
        AttendanceActions::updateAttendance(
            t.store, stored.at(0).id, {u"박다온"_s, u"absent"_s, u"20250304"_s, u"20250305"_s, {}, {}, {}}, t.clock);
        AttendanceActions::removeAttendance(t.store, stored.at(2).id, t.clock);
        Tool::settle();
        // A span within one month names the month once, as 4–5 March shows.
        QCOMPARE(shown(), (QStringList{u"이나래 3월 3일"_s, u"박다온 3월 4일~5일"_s}));
    }

    // Removing the entry being corrected leaves correction mode with the choices kept, so "＋ 적기" writes
    // them as a new entry instead of correcting one that is gone.
    void removingTheEntryBeingCorrected() {
        Tool t;
        addStored(t, entry(u"박다온"_s, u"late"_s, u"20250312"_s, u"20250312"_s));
        t.click(u"attendance-entry-edit"_s);
        // Period 2 and a note are chosen while correcting, before the entry is removed from its
        // row.
        t.click(u"attendance-period-2"_s);
        t.note()->setText(u"늦잠"_s);
        // Removing the entry under correction ends correction mode but keeps the pick, kind, span
        // and the choices just made.
        t.click(u"attendance-entry-remove"_s);
        QVERIFY(!t.tool->draft().editingId);
        QCOMPARE(t.named<BoardLabel>(u"attendance-form-title"_s)->text(), u"출결 적기"_s);
        QCOMPARE(t.named<Pill>(u"attendance-add"_s)->text(), u"＋ 적기"_s);
        QCOMPARE(t.tool->draft().picked, QStringList{u"박다온"_s});
        QCOMPARE(t.tool->draft().kind, u"late"_s);
        QCOMPARE(t.span(), u"20250312-20250312"_s);
        t.add();
        const QList<AttendanceEntry> list = t.saved();
        // One entry: the old one is gone and the kept choices are written as a new entry with
        // period 2 and the note.
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].student, u"박다온"_s);
        QCOMPARE(list[0].period, std::optional<qint64>(2));
        QCOMPARE(list[0].note, u"늦잠"_s);
    }

    void quickPhrases() {
        Tool t;
        t.click(u"attendance-kind-absent"_s);
        t.click(u"attendance-reason-excused"_s);
        t.note()->setText(u"감기"_s);
        // A phrase replaces the note text already there and marks its pill as selected.
        t.click(u"attendance-phrase-2"_s);
        QCOMPARE(t.note()->text(), u"경조사"_s);
        QVERIFY(t.named<ToolPill>(u"attendance-phrase-2"_s)->isSelected());
        t.note()->setFocus();
        t.note()->end(false);
        // Once the note no longer equals the phrase, the pill is no longer selected.
        test::typeText(t.note(), u"!"_s);
        QVERIFY(!t.named<ToolPill>(u"attendance-phrase-2"_s)->isSelected());
        // The phrase pills depend on the reason: under unexcused, phrase 1 is shown and phrase 2
        // is not.
        t.click(u"attendance-reason-unexcused"_s);
        QVERIFY(t.named(u"attendance-phrase-1"_s));
        QVERIFY(!t.named(u"attendance-phrase-2"_s));
    }

    void periodPills_data() {
        QTest::addColumn<qint64>("periods");
        QTest::addColumn<QString>("last");
        // Without a schedule there is still one period pill, and a 15-period schedule shows pills
        // up to 12 only.
        QTest::newRow("no schedule") << qint64(0) << u"1"_s;
        QTest::newRow("fifteen") << qint64(15) << u"12"_s;
    }
    void periodPills() {
        QFETCH(qint64, periods);
        QFETCH(QString, last);
        Tool t(u"20250305"_s, periods);
        t.click(u"attendance-kind-late"_s);
        QVERIFY(t.named(u"attendance-period-"_s + last));
        // The pill after the expected last one must not be visible.
        QVERIFY(!t.named(u"attendance-period-"_s + QString::number(last.toInt() + 1)));
    }

    // An absence over a month's end is listed in both months; each month counts its own weekdays.
    void acrossTheMonthsEnd() {
        Tool t;
        // 27 February to 4 March 2025 spans four weekdays: 27 and 28 February, and 3 and 4 March.
        addStored(t, entry(u"김가람"_s, u"absent"_s, u"20250227"_s, u"20250304"_s));
        // The weekend-only entry is listed but gets no totals row.
        addStored(t, entry(u"전학생"_s, u"field"_s, u"20250308"_s, u"20250309"_s)); // a weekend only
        auto* list = t.root.findChild<AttendanceMonthList*>();
        auto* totals = t.root.findChild<AttendanceMonthTotals*>();
        QCOMPARE(list->entries().size(), 2);
        QCOMPARE(totals->rows().size(), 1);
        QCOMPARE(totals->rows().first().student, u"김가람"_s);
        QCOMPARE(totals->rows().first().byKind.value(u"absent"_s), 2);
        // March counts its own 2 weekdays, 3 and 4 March, under absent and as days away.
        QCOMPARE(totals->rows().first().awayDays, 2);
        t.click(u"attendance-previous-month"_s);
        QCOMPARE(list->entries().size(), 1);
        // February lists only the absence and counts its own 2 weekdays, 27 and 28.
        QCOMPARE(totals->rows().first().byKind.value(u"absent"_s), 2);
        t.click(u"attendance-previous-month"_s);
        // January has no entries, so the empty placeholder shows and the totals are hidden.
        QVERIFY(list->entries().isEmpty());
        QVERIFY(t.named(u"attendance-month-list-empty"_s));
        QVERIFY(!totals->isVisible());
    }

    void rangePicker() {
        Tool t;
        t.click(u"attendance-span"_s);
        auto* dialog = t.root.findChild<QDialog*>(u"date-range-picker"_s);
        QVERIFY(dialog && dialog->isVisible());
        auto* calendar = dialog->findChild<QCalendarWidget*>(u"date-range-picker-calendar"_s);
        // The signals are emitted directly, later date first, and the span still comes out in
        // order, 11 to 15 March.
        Q_EMIT calendar->clicked(QDate(2025, 3, 15));
        Q_EMIT calendar->clicked(QDate(2025, 3, 11));
        QTest::mouseClick(dialog->findChild<QWidget*>(u"date-range-picker-confirm"_s), Qt::LeftButton);
        QCOMPARE(t.span(), u"20250311-20250315"_s);
    }

    // The month goes to the browser; a failure is said at the bottom, a success says nothing.
    void printing() {
        Tool t;
        addStored(t, entry(u"김가람"_s, u"absent"_s, u"20250310"_s, u"20250310"_s));
        // Records each page the tool asks to open. Setting succeeds to false makes the next open
        // fail.
        test::RecordingPageLauncher launcher;
        t.click(u"attendance-print"_s);
        QCOMPARE(launcher.opened.size(), 1);
        // Each print opens one .html page.
        QVERIFY(launcher.opened.first().endsWith(u".html"_s));
        auto* bar = t.root.findChild<BottomMessage*>();
        // After a successful print the bar is either absent or empty.
        QVERIFY(!bar || bar->text().isEmpty());
        launcher.succeeds = false;
        t.click(u"attendance-print"_s);
        bar = t.root.findChild<BottomMessage*>();
        QVERIFY(bar);
        // After a failed print the bottom message holds text.
        QVERIFY(!bar->text().isEmpty());
    }
};

} // namespace veltro

// QTEST_MAIN creates the QApplication and runs every private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(veltro::TestAttendanceDetail)
#include "tst_attendance_detail.moc"
