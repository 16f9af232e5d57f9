/*
 * Drives the records page end to end through a Manager fixture that loads a class document into a
 * store in a temporary folder, binds the real edit callbacks and pushes every stored change back
 * into the tool as fresh inputs. Tests tap and type into widgets found by object name, then read
 * either the widget tree or the written config.json, so one check can prove both what is shown and
 * what was saved. The gate tests cover the lock code and its rehashing. Later tests cover the
 * class table, keep-apart rules, pairing history, the note composer, the student report and
 * printing. Manager's lookups and taps settle the event loop first, because the tool builds and
 * retires parts through posted events and deferred deletes.
 */
#include "features/records/records_tool.h"

#include "app/board/records_wiring.h"
#include "core/logic/records/records_lock.h"
#include "core/model/json.h"
#include "core/store/config_store.h"
#include "core/store/stored_config.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/pill.h"
#include "features/records/note_composer.h"
#include "features/records/record_charts.h"
#include "features/records/records_class_table.h"
#include "features/records/records_pairings.h"
#include "features/records/record_rows.h"
#include "features/records/student_report_view.h"
#include "features/common/bottom_message.h"
#include "core/print/print_html.h"
#include "support/recording_page_launcher.h"
#include "features/tools/tool_shell.h"
#include "support/fake_clock.h"
#include "support/temp_app_folder.h"
#include "support/ui_screenshot.h"
#include "support/ui_typing.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Hash iteration count given both to the tool's callbacks and to lockHash in the data rows, so a
// code hashed in a row is checked with the same count by the gate; the count is kept low.
constexpr int kFastIterations = 3;
// The fake clock's day in the yyyymmdd form notes store; every composed note is expected to carry
// it as its ymd.
const QString kToday = u"20250415"_s;

// Every note built here has `at` fixed to 1; `with` lists the classmates named on the note, and
// text defaults to empty.
StudentNote note(const QString& id, const QString& student, const QString& kind, const QString& ymd,
                 const QStringList& with = {}, const QString& text = {}) {
    return StudentNote{.id = id, .student = student, .kind = kind, .text = text, .ymd = ymd, .at = 1, .withStudents = with};
}

// A class of three with a few notes and one confirmed seat plan.
AppConfig smallClass() {
    AppConfig c;
    // Roster entries hold a number and a name, two of them with a trailing word; everywhere else
    // the tests use only the bare name.
    c.students = {u"1 사아자 여"_s, u"2 차카타 남"_s, u"3 파하가"_s};
    // Only n1 names a classmate. n2 falls in March, outside the April month span. n3's day has
    // seven characters, so span counts and the tone bar skip it (see classTableCountsTheSpan).
    c.notes = {note(u"n1"_s, u"사아자"_s, u"conflict"_s, u"20250410"_s, {u"차카타"_s}, u"복도에서 밀침"_s),
               note(u"n2"_s, u"사아자"_s, u"praise"_s, u"20250320"_s, {}, u"청소를 끝까지 함"_s),
               note(u"n3"_s, u"파하가"_s, u"help"_s, u"2025041"_s, {}, u"짝 도와줌"_s)};
    // The one confirmed pairing: a desk pair in its only group and three places on a 2 by 2 grid.
    // This log gives the subtitle's single confirmed pairing and the "1짝 · 3명" summary.
    c.pairings = {PairingLog{.id = u"p1"_s,
                             .kind = PairingKind::seat,
                             .ymd = u"20250401"_s,
                             .at = 1,
                             .groups = {{u"사아자"_s, u"차카타"_s}},
                             .seats = SeatSnapshot{.cols = 2,
                                                   .rows = 2,
                                                   .blocked = {},
                                                   .places = {{u"사아자"_s, 0}, {u"차카타"_s, 1}, {u"파하가"_s, 2}}}}};
    return c;
}

// A grouping of the small class, stored at `at`.
PairingLog groupLog(const QString& id, qint64 at) {
    // Two groups over all three students with no seat snapshot, so its card gets no seat map; `at`
    // alone orders logs in the pairings view, whatever the ymd.
    return PairingLog{.id = id,
                      .kind = PairingKind::group,
                      .ymd = u"20250301"_s,
                      .at = at,
                      .groups = {{u"사아자"_s, u"파하가"_s}, {u"차카타"_s}},
                      .seats = std::nullopt};
}

// The student manager around the records page: the stored document, the real edit actions bound as the
// board binds them, and the manager's own flag.
struct Manager {
    // Folder whose config.json saved() reads back after forcing a save.
    test::TempAppFolder folder;
    // Fixed clock whose day equals kToday; the print test also ages a file against it.
    test::FakeClock clock{QDateTime(QDate(2025, 4, 15), QTime(10, 0))};
    ConfigStore store{nullptr, clock};
    // Parent that carries the board theme; the tool and any bottom message sit under it.
    QWidget root;
    // Owned by root through Qt parenting, so it is never deleted by hand.
    RecordsTool* tool = nullptr;
    // Changed only by the two callbacks given to recordsCallbacks; its value is also passed to the
    // tool's constructor.
    bool unlocked = false;

    // The order matters: load the store, replace its document with `start`, place the theme on
    // root before the tool is made under it, then connect changed to push so every later store
    // update reaches the tool.
    explicit Manager(const AppConfig& start = smallClass()) {
        store.load();
        // The update ignores whatever was loaded and always returns start, so each test begins
        // from exactly the class it passes.
        store.update([&](const AppConfig&) -> std::optional<AppConfig> { return start; });
        BoardTheme::place(&root, BoardTheme{paletteOf(u"mint"_s), u"jua"_s, 1.0});
        // The unlock and lock callbacks set and clear the manager's flag; StoreEdits binds the
        // real edit actions to this store and clock.
        tool = new RecordsTool(recordsCallbacks(
                                   StoreEdits(&store, clock), [this] { unlocked = true; },
                                   [this] { unlocked = false; }, kFastIterations),
                               unlocked, &root);
        // The tool is the connection's context object, so the connection ends when the tool is
        // destroyed.
        QObject::connect(&store, &ConfigStore::changed, tool, [this] { push(); });
        // The first push gives the tool its inputs before it is shown; later pushes come only
        // through changed.
        push();
        // Fixed page size; reportBand later narrows the tool to 620 pixels to test wrapping.
        tool->setGeometry(0, 0, 1280, 800);
        root.resize(1280, 800);
        root.show();
        settle();
    }
    // The destructor body runs before any member is destroyed, so the store is disposed while the
    // folder and root still exist.
    ~Manager() { store.dispose(); }

    // Inputs are rebuilt from the whole stored document and the clock's date, so spans such as
    // this month are measured from the fake day.
    void push() { tool->setInputs(recordsInputs(store.config(), clock.now().date())); }
    // New parts show and retired ones go once the event loop has run.
    static void settle() {
        QCoreApplication::processEvents();
        // processEvents alone does not run deleteLater outside a running event loop, so deferred
        // deletes are sent here; without this, findChild could still return retired widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Settles first so the lookup sees the tree after the last action; findChild searches all of
    // the tool's descendants and returns null when no child has that name.
    template <class T = QWidget> [[nodiscard]] T* find(const QString& name) const {
        settle();
        return tool->findChild<T*>(name);
    }
    // A missing, hidden or disabled button fails the test with its name, so a tap never lands on
    // nothing. QVERIFY2 returns only from tap, so the caller runs on with the test already failed.
    void tap(const QString& name) {
        settle();
        auto* button = find<QAbstractButton>(name);
        QVERIFY2(button, qPrintable(name));
        QVERIFY2(button->isVisible(), qPrintable(name));
        QVERIFY2(button->isEnabled(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settle();
    }
    // Clears the field before typing, so each call replaces its text rather than adding to it;
    // focus is set first so the typed keys reach this field.
    void type(const QString& field, const QString& text) {
        auto* edit = find<QLineEdit>(field);
        QVERIFY2(edit, qPrintable(field));
        edit->setFocus();
        edit->clear();
        test::typeText(edit, text);
    }
    // Taps the gate's open button and requires that the unlock callback ran; callers type the code
    // first when the class has a lock.
    void open() {
        tap(u"records-open"_s);
        QVERIFY(unlocked);
    }
    // What is in config.json once the pending save has been written.
    [[nodiscard]] AppConfig saved() {
        // Forces the pending save, waits up to a minute for it, then parses the written file; a
        // file that cannot be opened gives a default AppConfig rather than a failure.
        QFuture<void> written = store.save();
        // QVERIFY returns void, so it sits in a lambda called at once inside this
        // AppConfig-returning function; on a timeout the test fails but the file is still read.
        [&] { QVERIFY(QTest::qWaitFor([&] { return written.isFinished(); }, 60000)); }();
        QFile file(folder.file(u"config.json"_s));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return parseConfigText(file.readAll());
    }
    // Every text a widget of the tool shows or holds.
    [[nodiscard]] QStringList treeTexts() const {
        // Collects every label, button and edit text plus each widget's object name, tooltip and
        // accessible name, so a record leaking through any of them is caught.
        QStringList texts;
        for (const BoardLabel* label : tool->findChildren<BoardLabel*>())
            texts << label->text();
        for (const QAbstractButton* button : tool->findChildren<QAbstractButton*>())
            texts << button->text() << button->toolTip() << button->accessibleName();
        for (const QLineEdit* edit : tool->findChildren<QLineEdit*>())
            texts << edit->text() << edit->placeholderText();
        for (const QWidget* widget : tool->findChildren<QWidget*>())
            texts << widget->objectName() << widget->toolTip() << widget->accessibleName();
        // Class table lines and seat maps paint their text instead of holding it, so their mere
        // presence adds a marker string that showsRecords counts as shown records.
        if (!tool->findChildren<ClassTableLine*>().isEmpty() || !tool->findChildren<SeatMini*>().isEmpty())
            texts << u"painted records"_s;
        return texts;
    }
    [[nodiscard]] bool showsRecords() const {
        // True if any student name, a word from a note, the note count or the painted marker
        // appears anywhere in the tree; the gate tests use it to prove nothing shows before the
        // page opens.
        const QStringList secrets{u"사아자"_s, u"차카타"_s, u"파하가"_s, u"복도에서"_s, u"청소"_s, u"기록 3건"_s,
                                  u"painted records"_s};
        const QString all = treeTexts().join(u'\n');
        return std::any_of(secrets.begin(), secrets.end(), [&](const QString& s) { return all.contains(s); });
    }
    // Class table lines are named records-line- followed by the student's name; returns null when
    // there is no such line.
    [[nodiscard]] ClassTableLine* line(const QString& name) const {
        settle();
        return find<ClassTableLine>(u"records-line-"_s + name);
    }
};

// The small class with what a report shows besides notes: a grouping, attendance, homework and a pass.
AppConfig reportClass() {
    AppConfig c = smallClass();
    // The quarrel gets marks: its writer on the caused side, the classmate on the harmed side, so
    // the classmate's report shows the note as 피해.
    c.notes[0].sides.insert(u"사아자"_s, NoteSide::caused);
    c.notes[0].sides.insert(u"차카타"_s, NoteSide::harmed);
    // A grouping stored after the seat plan (at 2) with no seats, so meetingFilter's group filter
    // has something to count and the all filter counts two logs.
    c.pairings.append(PairingLog{.id = u"g1"_s,
                                 .kind = PairingKind::group,
                                 .ymd = u"20250301"_s,
                                 .at = 2,
                                 .groups = {{u"사아자"_s, u"파하가"_s}, {u"차카타"_s}},
                                 .seats = std::nullopt});
    // Every entry is for 사아자; from and to are both days in the stored yyyymmdd form.
    const auto entry = [](const QString& id, const QString& kind, const QString& from, const QString& to) {
        return AttendanceEntry{.id = id, .at = 1, .student = u"사아자"_s, .kind = kind, .from = from, .to = to};
    };
    // Two absent days plus a one-day field trip give the report's "3일" figure, and the one late
    // day shows as "지각 1" beneath it.
    c.attendance = {entry(u"t1"_s, u"absent"_s, u"20250407"_s, u"20250408"_s),
                    entry(u"t2"_s, u"field"_s, u"20250402"_s, u"20250402"_s),
                    entry(u"t3"_s, u"late"_s, u"20250410"_s, u"20250410"_s)};
    // 파하가 is excluded, so their homework figure is "—"; 사아자 is only in lateBy, and the report
    // still shows 0/1 with "안 냄 1" and the figure in red.
    Homework h;
    h.id = u"h1"_s;
    h.text = u"독서록"_s;
    h.due = u"20250410"_s;
    h.excluded = {u"파하가"_s};
    h.completedBy = {u"차카타"_s};
    h.lateBy = {u"사아자"_s};
    h.createdAt = 1;
    c.homework = {h};
    return c;
}

// The small class with the given stored lock; nullopt means no lock at all.
AppConfig locked(const std::optional<QString>& lock) {
    AppConfig c = smallClass();
    c.recordsLock = lock;
    return c;
}

} // namespace

class TestRecordsTool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // lock is the stored value, typed the entered code, opens whether the gate opens, and
    // rewritten whether the saved lock ends up different from the start.
    void gateOpensOnlyForTheCode_data() {
        QTest::addColumn<std::optional<QString>>("lock");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("no lock") << std::optional<QString>() << QString() << true << false;
        // A lock of blanks counts as no lock: no code field, and the open button asks for
        // confirmation instead.
        QTest::newRow("blank lock") << std::optional(u"  "_s) << QString() << true << false;
        // Blanks around the typed code are trimmed before it is checked.
        QTest::newRow("right code, blanks around")
            << std::optional(lockHash(u"2580"_s, "0123456789abcdef", kFastIterations)) << u"  2580 "_s << true << false;
        QTest::newRow("wrong code") << std::optional(lockHash(u"2580"_s, "0123456789abcdef", kFastIterations))
                                    << u"2581"_s << false << false;
        QTest::newRow("empty code") << std::optional(lockHash(u"2580"_s, "0123456789abcdef", kFastIterations))
                                    << QString() << false << false;
        // A lock in the legacy form opens with the right code and is then stored again, this time
        // with the pbkdf2-sha256 prefix.
        QTest::newRow("old eight-digit lock") << std::optional(legacyLockHash(u"2580"_s)) << u"2580"_s << true << true;
    }
    void gateOpensOnlyForTheCode() {
        QFETCH(std::optional<QString>, lock);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        QFETCH(bool, rewritten);
        Manager m(locked(lock));
        QVERIFY(!m.showsRecords());
        // Mirrors the tool's rule: a code field appears only when a lock exists and is not blank.
        const bool hasField = lock && !lock->trimmed().isEmpty();
        QCOMPARE(m.find<QLineEdit>(u"records-code"_s) != nullptr, hasField);
        QCOMPARE(m.find<QAbstractButton>(u"records-open"_s)->text(), hasField ? u"열기"_s : u"네, 열겠습니다"_s);
        if (hasField) {
            auto* field = m.find<QLineEdit>(u"records-code"_s);
            // The code is never shown as typed.
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            m.type(u"records-code"_s, typed);
        }
        m.tap(u"records-open"_s);
        QCOMPARE(m.unlocked, opens);
        QCOMPARE(m.tool->unlocked(), opens);
        QCOMPARE(m.showsRecords(), opens);
        // A wrong or empty code keeps the typed text in the field and shows the wrong line, which
        // hides again at the next keystroke.
        if (!opens) {
            QVERIFY(m.find<QWidget>(u"records-wrong"_s)->isVisible());
            QCOMPARE(m.find<QLineEdit>(u"records-code"_s)->text(), typed);
            // The next keystroke takes the line away.
            test::typeText(m.find<QLineEdit>(u"records-code"_s), u"1"_s);
            QVERIFY(!m.find<QWidget>(u"records-wrong"_s)->isVisible());
        }
        // The saved document keeps a lock exactly when one was set, and it differs from the start
        // only for the legacy lock.
        const AppConfig saved = m.saved();
        QCOMPARE(saved.recordsLock.has_value(), hasField);
        if (hasField) {
            QCOMPARE(*saved.recordsLock != *lock, rewritten);
            QVERIFY(!rewritten || saved.recordsLock->startsWith(u"pbkdf2-sha256$"_s));
            QVERIFY(!rewritten || lockMatches(saved.recordsLock, u"2580"_s));
        }
    }

    void lockIsSetChangedAndRemovedOnlyWithTheCode() {
        Manager m(locked(std::nullopt));
        // A first code needs nothing else; the gate asks for it at once.
        m.tap(u"records-lock-toggle"_s);
        // A new code is trimmed too: " 1234 " is later matched as 1234.
        m.type(u"records-new-code"_s, u" 1234 "_s);
        m.tap(u"records-lock-save"_s);
        QVERIFY(lockMatches(m.saved().recordsLock, u"1234"_s));
        QVERIFY(m.saved().recordsLock->startsWith(u"pbkdf2-sha256$"_s));
        // Setting a first code brings up the code field, and the toggle's wording changes from
        // setting a code to changing or removing it.
        QVERIFY(m.find<QLineEdit>(u"records-code"_s));
        QCOMPARE(m.find<QAbstractButton>(u"records-lock-toggle"_s)->text(), u"비밀번호 바꾸기·풀기"_s);

        // A wrong current code changes nothing, and both fields are emptied.
        m.type(u"records-code"_s, u"0000"_s);
        m.tap(u"records-lock-toggle"_s);
        m.type(u"records-new-code"_s, u"5555"_s);
        m.tap(u"records-lock-save"_s);
        QVERIFY(m.find<QWidget>(u"records-wrong"_s)->isVisible());
        QVERIFY(m.find<QLineEdit>(u"records-code"_s)->text().isEmpty());
        QVERIFY(m.find<QLineEdit>(u"records-new-code"_s)->text().isEmpty());
        QVERIFY(lockMatches(m.saved().recordsLock, u"1234"_s));

        // The right one with an empty new code removes the lock.
        m.type(u"records-code"_s, u"1234"_s);
        m.tap(u"records-lock-toggle"_s);
        m.tap(u"records-lock-save"_s);
        // Removing the lock also closes the page: the flag is cleared and no code field is left,
        // since there is nothing to type.
        QVERIFY(!m.saved().recordsLock.has_value());
        QVERIFY(!m.find<QLineEdit>(u"records-code"_s));
        QVERIFY(!m.unlocked);
    }

    void lockingDeletesTheViewsAndKeepsThePlace() {
        Manager m(locked(lockHash(u"77"_s, "0123456789abcdef", kFastIterations)));
        m.type(u"records-code"_s, u"77"_s);
        m.open();
        // Once open, the code field is gone and the class view is selected first.
        QVERIFY(m.find<QLineEdit>(u"records-code"_s) == nullptr);
        QCOMPARE(m.find<ToolPill>(u"records-view-klass"_s)->isSelected(), true);
        m.tap(u"records-span-all"_s);
        // Clicking a class table line switches to that student's view and chooses them.
        QTest::mouseClick(m.line(u"차카타"_s), Qt::LeftButton);
        QCOMPARE(m.tool->view(), RecordsTool::View::student);
        QCOMPARE(m.tool->chosen(), std::optional(u"차카타"_s));

        // The shell's close button locks the page: the flag is cleared, every record widget goes,
        // the code field is emptied and the wrong line hidden.
        m.tap(u"tool-shell-close"_s); // "🔒 잠그기"
        QVERIFY(!m.unlocked);
        QVERIFY(!m.showsRecords());
        QVERIFY(m.find<QLineEdit>(u"records-code"_s)->text().isEmpty());
        QVERIFY(!m.find<QWidget>(u"records-wrong"_s)->isVisible());

        // Reopening restores the view, the chosen student, the span and the selected student pill,
        // so locking drops the widgets but keeps the place.
        m.type(u"records-code"_s, u"77"_s);
        m.open();
        QCOMPARE(m.tool->view(), RecordsTool::View::student);
        QCOMPARE(m.tool->chosen(), std::optional(u"차카타"_s));
        QCOMPARE(m.tool->span(), RecordSpan::all);
        QVERIFY(m.find<Pill>(u"records-student-차카타"_s)->isSelected());
    }

    void pageSubtitleCountsEverythingStored() {
        AppConfig c = smallClass();
        Manager m(c);
        m.open();
        auto* subtitle = m.find<BoardLabel>(u"tool-shell-subtitle"_s);
        // All three notes count, even the one with a malformed day, and the seat plan counts as
        // one confirmed pairing.
        QCOMPARE(subtitle->text(), u"기록 3건 · 확정한 자리·모둠 1회"_s);
        m.tap(u"records-view-apart"_s);
        // Two names tapped in the apart view make one rule, which adds a third part to the
        // subtitle.
        m.tap(u"apart-name-사아자"_s);
        m.tap(u"apart-name-파하가"_s);
        QCOMPARE(subtitle->text(), u"기록 3건 · 확정한 자리·모둠 1회 · 떨어뜨릴 친구 1쌍"_s);
    }

    void emptyRosterShowsTheHint() {
        AppConfig c = smallClass();
        c.students.clear();
        Manager m(c);
        m.open();
        QVERIFY(m.find<QWidget>(u"records-no-roster"_s)->isVisible());
        // With no roster, adding a note is disabled.
        QVERIFY(!m.find<QAbstractButton>(u"records-add"_s)->isEnabled());
        // A store update alone, through changed and push, enables adding and builds a line for the
        // new student.
        m.store.update([](const AppConfig& a) { return a.copyWith({.students = QStringList{u"1 가온"_s}}); });
        QVERIFY(m.find<QAbstractButton>(u"records-add"_s)->isEnabled());
        QVERIFY(m.line(u"가온"_s));
        // With one student there are no classmates, so classmates met reads 0/0; in the small
        // class every line reads 2/2.
        QCOMPARE(m.line(u"가온"_s)->texts().last(), u"0/0"_s);
    }

    void classTableCountsTheSpan_data() {
        QTest::addColumn<QString>("span");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("third");
        // Name, praise, help, conflict, scold, etc, classmates met.
        QTest::newRow("this month") << u"month"_s << QStringList{u"사아자"_s, u"0"_s, u"0"_s, u"1"_s, u"0"_s, u"0"_s, u"2/2"_s}
                                    << QStringList{u"차카타"_s, u"0"_s, u"0"_s, u"1"_s, u"0"_s, u"0"_s, u"2/2"_s}
                                    << QStringList{u"파하가"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"2/2"_s};
        // Everything adds the March praise for 사아자; in both spans 파하가's malformed-day note is
        // never counted.
        QTest::newRow("everything") << u"all"_s << QStringList{u"사아자"_s, u"1"_s, u"0"_s, u"1"_s, u"0"_s, u"0"_s, u"2/2"_s}
                                    << QStringList{u"차카타"_s, u"0"_s, u"0"_s, u"1"_s, u"0"_s, u"0"_s, u"2/2"_s}
                                    << QStringList{u"파하가"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"2/2"_s};
    }
    void classTableCountsTheSpan() {
        QFETCH(QString, span);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QStringList, third);
        Manager m;
        m.open();
        // Span buttons are named records-span- followed by the span key.
        m.tap(u"records-span-"_s + span);
        QCOMPARE(m.line(u"사아자"_s)->texts(), first);
        QCOMPARE(m.line(u"차카타"_s)->texts(), second);
        QCOMPARE(m.line(u"파하가"_s)->texts(), third);
        // 파하가's only note has a seven-character day: nothing to weigh.
        auto* tone = m.line(u"파하가"_s)->findChild<ToneBar*>();
        QCOMPARE(tone->good() + tone->bad(), 0);
        // The quarrel weighs as bad on the writer's tone bar.
        QCOMPARE(m.line(u"사아자"_s)->findChild<ToneBar*>()->bad(), 1);
    }

    void classTableLinesAreKeptAcrossDocuments() {
        Manager m;
        m.open();
        ClassTableLine* before = m.line(u"차카타"_s);
        m.store.update([](const AppConfig& c) {
            QList<StudentNote> notes = c.notes;
            notes.append(note(u"n9"_s, u"차카타"_s, u"scold"_s, u"20250414"_s));
            return c.copyWith({.notes = notes});
        });
        // After a store update the same line object is kept and only its texts change; column 4
        // holds the new scold.
        QCOMPARE(m.line(u"차카타"_s), before);
        QCOMPARE(before->texts().at(4), u"1"_s);
    }

    void keepApartRules() {
        Manager m;
        m.open();
        m.tap(u"records-view-apart"_s);
        // With no rules the empty hint shows.
        QVERIFY(m.find<QWidget>(u"apart-none"_s)->isVisible());
        // The same name twice only clears the first pick.
        m.tap(u"apart-name-사아자"_s);
        QCOMPARE(m.find<BoardLabel>(u"apart-guide"_s)->text(), u"사아자 와 떨어뜨릴 아이를 누르세요"_s);
        m.tap(u"apart-name-사아자"_s);
        QVERIFY(!m.find<ApartTab>(u"records-apart"_s)->first());

        // The how chosen before the picks becomes the rule's how, and a and b keep the order they
        // were tapped in.
        m.tap(u"apart-how-near"_s);
        m.tap(u"apart-name-사아자"_s);
        m.tap(u"apart-name-차카타"_s);
        QList<SeatApart> rules = m.saved().seatApart;
        QCOMPARE(rules.size(), 1);
        QCOMPARE(rules[0].a, u"사아자"_s);
        QCOMPARE(rules[0].b, u"차카타"_s);
        QCOMPARE(rules[0].how, ApartHow::near);

        // The reverse pair is refused, and the pick is cleared all the same.
        m.tap(u"apart-name-차카타"_s);
        m.tap(u"apart-name-사아자"_s);
        QCOMPARE(m.saved().seatApart.size(), 1);
        QVERIFY(!m.find<ApartTab>(u"records-apart"_s)->first());

        // Toggling a rule's how turns near into far and keeps its id; removing the last rule
        // brings back the empty hint.
        const QString id = rules[0].id;
        m.tap(u"apart-rule-how-"_s + id);
        QCOMPARE(m.saved().seatApart.value(0).how, ApartHow::far);
        QCOMPARE(m.saved().seatApart.value(0).id, id);
        m.tap(u"apart-rule-remove-"_s + id);
        QVERIFY(m.saved().seatApart.isEmpty());
        QVERIFY(m.find<QWidget>(u"apart-none"_s)->isVisible());

        // Another view and back starts afresh: no first pick, far apart.
        m.tap(u"apart-how-near"_s);
        m.tap(u"apart-name-파하가"_s);
        m.tap(u"records-view-klass"_s);
        m.tap(u"records-view-apart"_s);
        QVERIFY(!m.find<ApartTab>(u"records-apart"_s)->first());
        QCOMPARE(m.find<ApartTab>(u"records-apart"_s)->how(), ApartHow::far);
    }

    void pairingLogsShowNewestStoredFirstAndGoAtOnce() {
        AppConfig c = smallClass();
        c.pairings.append(groupLog(u"g1"_s, 2));
        Manager m(c);
        m.open();
        m.tap(u"records-view-pairings"_s);
        auto* view = m.find<PairingsView>(u"records-pairings"_s);
        // g1 is stored later (at 2) than p1 (at 1), so it is shown first although its day is
        // earlier.
        QCOMPARE(view->shownIds(), (QStringList{u"g1"_s, u"p1"_s}));
        // Summaries give the group count, then the number of distinct students.
        QCOMPARE(m.find<BoardLabel>(u"pairing-summary-g1"_s)->text(), u"2모둠 · 3명"_s);
        QCOMPARE(m.find<BoardLabel>(u"pairing-summary-p1"_s)->text(), u"1짝 · 3명"_s);
        // Only a log with a seat snapshot gets a seat map.
        QVERIFY(m.find<SeatMini>(u"pairing-seats-p1"_s));
        QVERIFY(!m.find<SeatMini>(u"pairing-seats-g1"_s));
        // Removing a log saves at once and its card goes without any further step.
        m.tap(u"pairing-remove-p1"_s);
        QCOMPARE(m.saved().pairings.size(), 1);
        QCOMPARE(m.saved().pairings[0].id, u"g1"_s);
        QCOMPARE(view->shownIds(), QStringList{u"g1"_s});
    }

    // The summary counts each student once, and a plan without desk pairs says so after its count.
    void pairingSummaryCountsDistinctNames_data() {
        QTest::addColumn<PairingLog>("log");
        QTest::addColumn<QString>("summary");
        const SeatSnapshot threeSeats{
            .cols = 1, .rows = 3, .blocked = {}, .places = {{u"가"_s, 0}, {u"나"_s, 1}, {u"다"_s, 2}}};
        QTest::newRow("grouping") << PairingLog{.kind = PairingKind::group, .groups = {{u"가"_s, u"나"_s}, {u"다"_s}}}
                                  << u"2모둠 · 3명"_s;
        QTest::newRow("one student named twice")
            << PairingLog{.kind = PairingKind::group, .groups = {{u"가"_s, u"나"_s}, {u"가"_s, u"다"_s}}}
            << u"2모둠 · 3명"_s;
        // Blank names are not counted, yet a group holding only a blank still counts: 2 groups, 1
        // student.
        QTest::newRow("blank names") << PairingLog{.kind = PairingKind::group, .groups = {{u"가"_s, {}}, {{}}}}
                                     << u"2모둠 · 1명"_s;
        // For a seat plan the student count comes from the places, not the groups: one pair of
        // two, three placed.
        QTest::newRow("seat plan: the places count")
            << PairingLog{.kind = PairingKind::seat, .groups = {{u"가"_s, u"나"_s}}, .seats = threeSeats}
            << u"1짝 · 3명"_s;
        // An empty group list switches to the wording for seats without desk pairs.
        QTest::newRow("no desk pairs") << PairingLog{.kind = PairingKind::seat, .groups = {}, .seats = threeSeats}
                                       << u"3명 · 짝 없이 앉은 자리"_s;
    }
    void pairingSummaryCountsDistinctNames() {
        QFETCH(PairingLog, log);
        QFETCH(QString, summary);
        // pairingSummary is a plain function, so these rows need no Manager.
        QCOMPARE(pairingSummary(log), summary);
    }

    // A long history makes its cards as the list is scrolled; a removed log's place is taken by the next.
    void longPairingHistoryIsMadeAsItIsScrolled() {
        AppConfig c = smallClass();
        c.pairings.clear();
        // Logs g0 to g44 with `at` equal to their index, so g44 is the newest.
        for (int i = 0; i < 45; ++i)
            c.pairings.append(groupLog(u"g"_s + QString::number(i), i));
        Manager m(c);
        m.open();
        m.tap(u"records-view-pairings"_s);
        auto* view = m.find<PairingsView>(u"records-pairings"_s);
        const auto scrollToEnd = [&] {
            QScrollBar* bar = view->findChild<QScrollArea*>()->verticalScrollBar();
            bar->setValue(bar->maximum());
            Manager::settle();
        };
        // The first batch holds cardsAtOnce cards, newest first; scrolling to the end makes one
        // more batch.
        QCOMPARE(view->shownIds().size(), PairingsView::cardsAtOnce);
        QCOMPARE(view->shownIds().first(), u"g44"_s);
        scrollToEnd();
        QCOMPARE(view->shownIds().size(), 2 * PairingsView::cardsAtOnce);
        // After g44 goes, the shown count stays at two batches, now from g43 down to g4, which is
        // 40 ids.
        m.tap(u"pairing-remove-g44"_s);
        QCOMPARE(m.saved().pairings.size(), 44);
        QCOMPARE(view->shownIds().size(), 2 * PairingsView::cardsAtOnce);
        QCOMPARE(view->shownIds().first(), u"g43"_s);
        QCOMPARE(view->shownIds().last(), u"g4"_s);
        // A second scroll to the end makes the rest, down to g0: all 44 remaining logs.
        scrollToEnd();
        QCOMPARE(view->shownIds().size(), 44);
        QCOMPARE(view->shownIds().last(), u"g0"_s);
    }

    // Chips are measured once, and again when the theme's size changes.
    void chipsFollowTheThemeSize() {
        QWidget root;
        BoardTheme::place(&root, BoardTheme{paletteOf(u"mint"_s), u"jua"_s, 1.0});
        auto* chips = new ChipRow({u"1모둠 사아자 · 파하가"_s, u"2모둠 차카타"_s}, &root);
        // Measured at width 600 under the first theme; the result must be positive.
        const int small = chips->heightForWidth(600);
        QVERIFY(small > 0);
        // A theme with a larger size placed on the same root must make the same row taller, so the
        // measurement is redone.
        BoardTheme::place(&root, BoardTheme{paletteOf(u"mint"_s), u"jua"_s, 1.5});
        QVERIFY(chips->heightForWidth(600) > small);
    }

    void seatMapDrawsOnlyWhatTheSnapshotHolds_data() {
        QTest::addColumn<qint64>("cols");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<QList<qint64>>("seats");
        QTest::addColumn<int>("rowsDrawn");
        QTest::addColumn<int>("colsDrawn");
        // A plain 6 by 5 grid draws every row and column.
        QTest::newRow("plain") << qint64(6) << qint64(5) << QList<qint64>{0, 29} << 5 << 6;
        // A snapshot with zero rows still draws the one row its seats need, two columns wide.
        QTest::newRow("zero rows") << qint64(4) << qint64(0) << QList<qint64>{0, 1} << 1 << 2;
        QTest::newRow("single column") << qint64(1) << qint64(3) << QList<qint64>{0, 1, 2} << 3 << 1;
        // The highest seat is 11 with six columns, so only 2 of the two million stored rows are
        // drawn.
        QTest::newRow("two million rows") << qint64(6) << qint64(2'000'000) << QList<qint64>{0, 5, 11} << 2 << 6;
        // The last seat sits at row and column 1,999,999 (3,999,999,999,999 split by 2,000,000
        // columns), yet both drawn counts stop at 60.
        QTest::newRow("far seat") << qint64(2'000'000) << qint64(2'000'000) << QList<qint64>{0, 3'999'999'999'999}
                                  << 60 << 60;
    }
    void seatMapDrawsOnlyWhatTheSnapshotHolds() {
        QFETCH(qint64, cols);
        QFETCH(qint64, rows);
        QFETCH(QList<qint64>, seats);
        QFETCH(int, rowsDrawn);
        QFETCH(int, colsDrawn);
        SeatSnapshot snapshot{.cols = cols, .rows = rows, .blocked = {}, .places = {}};
        for (const qint64 seat : seats)
            snapshot.places.append({u"가"_s + QString::number(seat), seat});
        const SeatMini mini(snapshot);
        QCOMPARE(mini.rowsDrawn(), rowsDrawn);
        QCOMPARE(mini.columnsDrawn(), colsDrawn);
    }

    // One class for all rows: each row writes one more note.
    void composerSidesAndClassmates() {
        // taps are composer button names after the composer- prefix; with and sides are what the
        // saved note must hold, sides as name:side pairs joined by commas.
        struct Row {
            const char* name;
            QStringList taps;
            QStringList with;
            QString sides;
        };
        // Rows show that marking the writer adds no classmate, and that choosing as student
        // someone already named as a classmate drops them from the classmates.
        const QList<Row> rows{
            {"a mark adds the classmate",
             {u"student-사아자"_s, u"kind-conflict"_s, u"side-harmed-차카타"_s},
             {u"차카타"_s},
             u"차카타:harmed"_s},
            {"a second tap unmarks and keeps the classmate",
             {u"student-사아자"_s, u"kind-conflict"_s, u"side-harmed-차카타"_s, u"side-harmed-차카타"_s},
             {u"차카타"_s},
             {}},
            {"the other box moves the mark",
             {u"student-사아자"_s, u"kind-conflict"_s, u"side-harmed-차카타"_s, u"side-caused-차카타"_s},
             {u"차카타"_s},
             u"차카타:caused"_s},
            {"another kind drops the sides",
             {u"student-사아자"_s, u"kind-conflict"_s, u"side-harmed-차카타"_s, u"kind-praise"_s},
             {u"차카타"_s},
             {}},
            {"a mark on the student is kept",
             {u"student-사아자"_s, u"kind-conflict"_s, u"side-caused-사아자"_s},
             {},
             u"사아자:caused"_s},
            {"a classmate taken out loses the mark",
             {u"student-사아자"_s, u"kind-conflict"_s, u"side-harmed-차카타"_s, u"side-caused-파하가"_s,
              u"with-차카타"_s},
             {u"파하가"_s},
             u"파하가:caused"_s},
            {"the student leaves the classmates",
             {u"student-사아자"_s, u"with-차카타"_s, u"with-파하가"_s, u"student-차카타"_s},
             {u"파하가"_s},
             {}},
        };
        Manager m;
        m.open();
        // Counts the notes so each row's save must add exactly one.
        qsizetype stored = m.store.config().notes.size();
        for (const Row& row : rows) {
            m.tap(u"records-add"_s);
            QVERIFY2(m.tool->composer(), row.name);
            for (const QString& tap : row.taps)
                m.tap(u"composer-"_s + tap);
            m.tap(u"composer-save"_s);
            // Saving closes the composer; the new note is the last one saved.
            QVERIFY2(!m.tool->composer(), row.name);
            const QList<StudentNote> notes = m.saved().notes;
            QCOMPARE(notes.size(), ++stored);
            const StudentNote& saved = notes.last();
            QStringList shown;
            for (const auto& [name, side] : saved.sides)
                shown << name + u':' + noteSideText(side);
            QVERIFY2(saved.withStudents == row.with, row.name);
            QVERIFY2(shown.join(u',') == row.sides, row.name);
            // Every composed note is dated the fake day.
            QCOMPARE(saved.ymd, kToday);
        }
    }

    void enterSavesOnlyWithAStudentAndKeepsTheComposingSyllable() {
        Manager m;
        m.open();
        m.tap(u"records-add"_s);
        QCOMPARE(m.find<BoardLabel>(u"composer-who"_s)->text(), u"누구 — 아직 안 골랐어요"_s);
        // Until a student is chosen the save button stays disabled.
        QVERIFY(!m.find<QAbstractButton>(u"composer-save"_s)->isEnabled());
        auto* text = m.find<QLineEdit>(u"composer-text"_s);
        test::typeText(text, u"도움"_s);
        // Return without a student saves nothing and leaves the composer open.
        QTest::keyClick(text, Qt::Key_Return);
        QVERIFY(m.tool->composer());
        QCOMPARE(m.saved().notes.size(), 3);

        m.tap(u"composer-student-파하가"_s);
        // An input method event with only preedit text stands for a syllable still being composed;
        // Return must commit it, so the saved text ends with it.
        QInputMethodEvent composing(u"을"_s, {});
        QCoreApplication::sendEvent(text, &composing);
        QTest::keyClick(text, Qt::Key_Return);
        // No settle runs here, so deferred deletes are sent directly before checking that the
        // composer is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m.tool->composer());
        const QList<StudentNote> notes = m.saved().notes;
        QCOMPARE(notes.size(), 4);
        const StudentNote saved = notes.last();
        QCOMPARE(saved.student, u"파하가"_s);
        QCOMPARE(saved.text, u"도움을"_s);
        // With no kind tapped, a note is saved as praise.
        QCOMPARE(saved.kind, u"praise"_s);
    }

    void composerStartsWithTheChosenStudentAndCancels() {
        Manager m;
        m.open();
        QTest::mouseClick(m.line(u"차카타"_s), Qt::LeftButton);
        m.tap(u"records-add"_s);
        // The student chosen in the class table is the composer's first student.
        QCOMPARE(m.tool->composer()->student(), u"차카타"_s);
        QVERIFY(!m.find<QWidget>(u"composer-today"_s)->isVisible());
        // The composer has its own shell close button, worded as cancelling.
        auto* cancel = m.tool->composer()->findChild<QAbstractButton*>(u"tool-shell-close"_s);
        QCOMPARE(cancel->text(), u"그만두기"_s);
        QTest::mouseClick(cancel, Qt::LeftButton);
        m.settle();
        QVERIFY(!m.tool->composer());
        // Cancelling returns to the student view and saves nothing.
        QCOMPARE(m.tool->view(), RecordsTool::View::student);
        QCOMPARE(m.saved().notes.size(), 3);
    }

    // The report of one student, on the records page past the gate.
    static StudentReportView* reportOf(Manager& m, const QString& name) {
        m.tap(u"records-view-student"_s);
        m.tap(u"records-student-"_s + name);
        return m.find<StudentReportView>(u"student-report"_s);
    }

    // One class for all rows: the figure of the band, its sub line and whether it is red.
    void reportBand() {
        // figure is an index into the report's six figures; value and sub are their shown texts.
        struct Row {
            const char* name;
            QString student;
            int figure;
            QString value;
            QString sub;
            bool red;
        };
        const QList<Row> rows{
            {"good notes, green at 0", u"사아자"_s, 0, u"0"_s, {}, false},
            {"one bad note", u"사아자"_s, 1, u"1"_s, {}, true},
            {"homework missed", u"사아자"_s, 2, u"0/1"_s, u"안 냄 1"_s, true},
            {"absences with a field trip, late below", u"사아자"_s, 3, u"3일"_s, u"지각 1"_s, false},
            {"the pass term", u"사아자"_s, 4, u"0장"_s, {}, false},
            {"classmates met", u"사아자"_s, 5, u"2명"_s, {}, false},
            {"no bad note", u"파하가"_s, 1, u"0"_s, {}, false},
            {"no homework counted", u"파하가"_s, 2, u"—"_s, {}, false},
        };
        Manager m(reportClass());
        m.open();
        m.tap(u"records-view-student"_s);
        for (const Row& row : rows) {
            m.tap(u"records-student-"_s + row.student);
            // The report is looked up again for each row, since choosing a student can rebuild it.
            const QList<ReportStat*> stats = m.find<StudentReportView>(u"student-report"_s)->findChildren<ReportStat*>();
            QCOMPARE(stats.size(), 6);
            const ReportStat* stat = stats[row.figure];
            QVERIFY2(stat->value() == row.value, row.name);
            QVERIFY2(stat->sub() == row.sub, row.name);
            // red is true only when the figure's colour equals that one fixed colour; the first
            // figure must always hold its own fixed colour and the fifth its pass label.
            QVERIFY2((stat->colour() == QColor::fromRgba(0xFFD64545)) == row.red, row.name);
            QCOMPARE(stats[0]->colour(), std::optional(QColor::fromRgba(0xFF3B9E5B)));
            QCOMPARE(stats[4]->label(), u"숙제 면제권"_s);
        }

        // On a narrow page the figures take a second line: the band and the print pill stay on the page.
        m.tool->setGeometry(0, 0, 620, 800);
        m.settle();
        m.settle();
        for (const QString& key : {u"report-band"_s, u"report-print"_s}) {
            const QWidget* part = m.find(key);
            // Each part's right edge, mapped into the tool, must not pass the tool's width.
            QVERIFY2(part && part->mapTo(m.tool, QPoint(part->width(), 0)).x() <= m.tool->width(), qPrintable(key));
        }
    }

    void spanMovesListsButNotTheCumulativeFigures() {
        Manager m(reportClass());
        m.open();
        StudentReportView* report = reportOf(m, u"사아자"_s);
        const auto shown = [&] {
            QStringList out;
            for (const NoteRow* row : report->findChildren<NoteRow*>())
                out << row->note().id;
            return out;
        };
        // The monthly bars and later the partners are recorded under the month span, to be
        // compared after the span changes.
        const QList<MonthlyEntry> months = report->findChild<MonthlyBars*>()->months();
        QCOMPARE(report->findChild<KindBars*>()->counts().value(u"praise"_s), 0);
        QCOMPARE(shown(), QStringList{u"n1"_s});
        // In the month span the seat history shows one record, and the March praise is not in the
        // kind counts.
        report->setTab(StudentReportView::Tab::seats);
        const QList<PartnerEntry> partners = report->findChild<PartnerChips*>()->shown();
        QCOMPARE(report->findChild<RecordPanel*>(u"report-history"_s)->findChildren<RecordLine*>().size(), 1);
        report->setTab(StudentReportView::Tab::life);

        // Changing the span rebuilds the report, so it is looked up again; the tab, monthly bars
        // and partners stay, while the note list, kind counts and history grow.
        m.tap(u"report-span-all"_s);
        QCOMPARE(m.tool->span(), RecordSpan::all);
        report = m.find<StudentReportView>(u"student-report"_s);
        QCOMPARE(report->tab(), StudentReportView::Tab::life);
        QCOMPARE(report->findChild<MonthlyBars*>()->months(), months);
        QCOMPARE(report->findChild<KindBars*>()->counts().value(u"praise"_s), 1);
        QCOMPARE(shown(), (QStringList{u"n1"_s, u"n2"_s}));
        report->setTab(StudentReportView::Tab::seats);
        QCOMPARE(report->findChild<PartnerChips*>()->shown(), partners);
        QCOMPARE(report->findChild<RecordPanel*>(u"report-history"_s)->findChildren<RecordLine*>().size(), 2);

        // The class table follows the report's span.
        m.tap(u"records-view-klass"_s);
        // Column 1 is praise, now counted under the report's span of everything.
        QCOMPARE(m.line(u"사아자"_s)->texts().at(1), u"1"_s);
    }

    void meetingFilter() {
        // all counts each log once: 파하가 shares the seat plan and the grouping, 차카타 only the seat
        // plan. Chips list higher counts first, and zero counts still show.
        const QList<std::pair<QString, QStringList>> rows{
            {u"all"_s, {u"파하가 2"_s, u"차카타 1"_s}},
            {u"partner"_s, {u"차카타 1"_s, u"파하가 0"_s}},
            {u"near"_s, {u"차카타 1"_s, u"파하가 1"_s}},
            {u"group"_s, {u"파하가 1"_s, u"차카타 0"_s}},
        };
        Manager m(reportClass());
        m.open();
        StudentReportView* report = reportOf(m, u"사아자"_s);
        m.tap(u"report-tab-seats"_s);
        for (const auto& [filter, chips] : rows) {
            m.tap(u"report-meet-"_s + filter);
            QVERIFY(m.find<ToolPill>(u"report-meet-"_s + filter)->isSelected());
            QStringList shown;
            for (const PartnerEntry& entry : report->findChild<PartnerChips*>()->shown())
                shown << entry.name + u' ' + QString::number(entry.count);
            QCOMPARE(shown, chips);
        }
    }

    void twoRulesForOnePairShowTheLaterKind() {
        AppConfig c = reportClass();
        // Two rules name the same pair in reverse order; only the later one (at 2, near) is shown,
        // and only once.
        c.seatApart = {SeatApart{.id = u"a1"_s, .a = u"사아자"_s, .b = u"차카타"_s, .how = ApartHow::far, .at = 1},
                       SeatApart{.id = u"a2"_s, .a = u"차카타"_s, .b = u"사아자"_s, .how = ApartHow::near, .at = 2}};
        Manager m(c);
        m.open();
        reportOf(m, u"사아자"_s);
        m.tap(u"report-tab-ties"_s);
        const QList<RecordLine*> lines = m.find<RecordPanel>(u"report-apart"_s)->findChildren<RecordLine*>();
        QCOMPARE(lines.size(), 1);
        // The last text counts past meetings despite the rule.
        QCOMPARE(lines[0]->texts(),
                 (QStringList{u"차카타"_s, u"가까이만 아니게"_s, u"그래도 지금까지 1번 곁에 있었어요"_s}));
    }

    void notesAreEditedRemovedAndComposedFromTheReport() {
        Manager m(reportClass());
        m.open();
        StudentReportView* report = reportOf(m, u"차카타"_s);
        // 사아자's quarrel names 차카타 on the harmed side.
        const NoteRow* row = report->findChildren<NoteRow*>().value(0);
        QVERIFY(row);
        // The classmate's report shows the quarrel with the harmed mark and says it belongs to the
        // writer's record.
        QVERIFY(row->texts().contains(u"피해"_s));
        QVERIFY(row->texts().contains(u"(사아자의 기록에 함께)"_s));

        // Clicking a note row opens the composer to edit that note.
        QTest::mouseClick(const_cast<NoteRow*>(row), Qt::LeftButton, {}, QPoint(4, 4));
        m.settle();
        QVERIFY(m.tool->composer());
        QCOMPARE(m.tool->composer()->findChild<BoardLabel*>(u"tool-shell-title"_s)->text(), u"기록 고치기"_s);
        m.type(u"composer-text"_s, u" 다시 밀침 "_s);
        m.tap(u"composer-save"_s);
        // Editing keeps the note's id, at and writer, and the text is stored untrimmed.
        StudentNote changed = m.saved().notes.first();
        QCOMPARE(changed.id, u"n1"_s);
        QCOMPARE(changed.at, 1);
        QCOMPARE(changed.text, u" 다시 밀침 "_s);
        QCOMPARE(changed.student, u"사아자"_s);

        // A kind bar opens the composer for that kind and the shown student.
        report = m.find<StudentReportView>(u"student-report"_s);
        auto* bars = report->findChild<KindBars*>();
        QTest::mouseClick(bars, Qt::LeftButton, {}, bars->lineRect(3).center());
        m.settle();
        QCOMPARE(m.tool->composer()->kind(), u"scold"_s);
        QCOMPARE(m.tool->composer()->student(), u"차카타"_s);
        m.tap(u"composer-save"_s);
        QCOMPARE(m.saved().notes.last().kind, u"scold"_s);

        // Removing from the report deletes the note from the store.
        m.tap(u"note-remove-n1"_s);
        const QList<StudentNote> notes = m.saved().notes;
        QVERIFY(std::none_of(notes.begin(), notes.end(), [](const StudentNote& n) { return n.id == u"n1"_s; }));
    }

    void anotherStudentStartsOnTheLifeTabWithTheSpanKept() {
        Manager m(reportClass());
        m.open();
        reportOf(m, u"사아자"_s);
        m.tap(u"report-tab-work"_s);
        m.tap(u"report-span-term"_s);
        // Include-bad is turned on before switching student.
        m.tap(u"report-include-bad"_s);
        QCOMPARE(m.find<StudentReportView>(u"student-report"_s)->tab(), StudentReportView::Tab::work);
        m.tap(u"records-student-차카타"_s);
        StudentReportView* report = m.find<StudentReportView>(u"student-report"_s);
        // Another student resets the tab to life and include-bad to off, while the span stays as
        // chosen.
        QCOMPARE(report->tab(), StudentReportView::Tab::life);
        QVERIFY(!report->includeBad());
        QVERIFY(m.find<ToolPill>(u"report-span-term"_s)->isSelected());
        QCOMPARE(m.tool->span(), RecordSpan::term);
    }

    void printingWritesANeutralPageAndSaysWhenItFails() {
        // Records the pages the tool asks to open instead of launching a browser; succeeds sets
        // what each launch reports.
        test::RecordingPageLauncher launcher;
        Manager m(reportClass());
        m.open();
        reportOf(m, u"사아자"_s);
        // A page left from earlier goes before the next one is written.
        const Result<QString> folder = printFolder();
        QVERIFY(folder.ok());
        const QString old = QDir(folder.value()).filePath(u"old.html"_s);
        {
            QFile file(old);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<p>old</p>");
            QVERIFY(file.flush());
            // An old page dated eleven minutes before the fake now; the tool deletes it before
            // writing the new page.
            QVERIFY(file.setFileTime(m.clock.now().addSecs(-11 * 60), QFileDevice::FileModificationTime));
        }
        const auto page = [&] {
            QFile file(launcher.opened.last());
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        m.tap(u"report-print"_s);
        QCOMPARE(launcher.opened.size(), 1);
        QVERIFY(!QFile::exists(old));
        const QString name = QFileInfo(launcher.opened.last()).fileName();
        // The file name starts with the prefix and never carries the student's name, though the
        // page itself does.
        QVERIFY2(name.startsWith(u"기록-"_s) && !name.contains(u"사아자"_s), qPrintable(name));
        QVERIFY(page().contains(u"사아자"_s));
        // By default the quarrel is left out of the printed page.
        QVERIFY(!page().contains(u"복도에서 밀침"_s));

        // Include-bad changes the pill's wording and adds the quarrel to the next page.
        m.tap(u"report-include-bad"_s);
        QCOMPARE(m.find<ToolPill>(u"report-include-bad"_s)->text(), u"다툼·훈계까지"_s);
        m.tap(u"report-print"_s);
        QVERIFY(page().contains(u"복도에서 밀침"_s));

        // A launch that fails leaves a bottom message on root that mentions the browser.
        launcher.succeeds = false;
        m.tap(u"report-print"_s);
        auto* message = m.root.findChild<BottomMessage*>();
        QVERIFY(message);
        QVERIFY2(message->text().contains(u"브라우저"_s), qPrintable(message->text()));
    }
};

} // namespace veltro

// Widgets need a full application object; the moc include is needed because the Q_OBJECT class
// lives in this source file.
QTEST_MAIN(veltro::TestRecordsTool)
#include "tst_records_tool.moc"
