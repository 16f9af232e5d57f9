#include "features/tools/student_manager.h"

#include "app/board/student_manager_wiring.h"
#include "core/actions/pass_actions.h"
#include "core/logic/homework/coupons.h"
#include "core/logic/homework/passes.h"
#include "core/data/roster_import.h"
#include "core/model/json.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/fonts.h"
#include "core/theme/touch.h"
#include "features/tools/student_child_page.h"
#include "features/common/screen_services.h"
#include "features/tools/student_coupons_page.h"
#include "features/tools/student_homework_page.h"
#include "features/tools/student_manager_parts.h"
#include "features/tools/student_roster_page.h"
#include "features/tools/tool_shell.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/fixtures.h"
#include "support/recording_page_launcher.h"
#include "support/temp_app_folder.h"
#include "support/test_files.h"
#include "support/ui_board.h"
#include "support/ui_screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThreadPool>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(QList<veltro::PassKind>)

namespace veltro {

namespace {

const QString kToday = u"20250312"_s; // a Wednesday
const QString kSunday = u"20250316"_s;

qint64 msAt(const QString& ymd, int hour) {
    return QDateTime(QDate::fromString(ymd, u"yyyyMMdd"_s), QTime(hour, 0)).toMSecsSinceEpoch();
}

PassTxn txn(const QString& student, qint64 delta, const QString& kind, const QString& type, qint64 at,
            const QString& reason = u"선생님이 줌"_s) {
    return PassTxn{.id = student + QString::number(at) + kind,
                   .student = student,
                   .delta = delta,
                   .kind = kind,
                   .reason = reason,
                   .at = at,
                   .type = type};
}

// The manager bound to the edit actions by the board's own wiring on a private class document, rebuilt
// after every change the way the board does.
struct Room {
    test::TempAppFolder folder;
    test::FakeClock clock{QDateTime(QDate(2025, 3, 12), QTime(10, 0))};
    test::FakeTimers timers{&clock};
    ConfigStore store{nullptr, clock};
    QString today = kToday;
    QWidget root;
    QPointer<StudentManager> manager;
    int closes = 0;
    QList<bool> recordsBuiltFor;
    std::function<void()> unlockRecords;
    std::function<void()> lockRecords;

    explicit Room(const AppConfig& config) {
        QVERIFY(test::writeFile(folder.file(u"config.json"_s), json::dump(AppConfig{}.toJson())));
        store.load();
        store.update([&](const AppConfig&) { return config; });
        BoardTheme::place(&root, BoardTheme{paletteOf(u"mint"_s), u"jua"_s, 1.0});
        ScreenServices::place(&root, {.clock = &clock, .timers = &timers}); // printing reads the board's clock
        auto* column = new QVBoxLayout(&root);
        column->setContentsMargins(0, 0, 0, 0);
        open();
        QObject::connect(&store, &ConfigStore::changed, &root, [this] { push(); });
    }

    void open() {
        const auto records = [this](bool unlocked, std::function<void()> onUnlock, std::function<void()> onLock) {
            recordsBuiltFor.append(unlocked);
            unlockRecords = std::move(onUnlock);
            lockRecords = std::move(onLock);
            auto* page = new QWidget;
            page->setObjectName(unlocked ? u"records-open"_s : u"records-locked"_s);
            return page;
        };
        manager =
            new StudentManager(studentManagerCallbacks(
                                   StoreEdits(&store, clock), [this] { return today; }, [this] { ++closes; }, records),
                               &root, timers);
        root.layout()->addWidget(manager);
        push();
        settle();
    }
    // The board takes the tool away: what it holds is stored first.
    void close() {
        manager->finishBeforeRemoval();
        delete manager.data();
    }

    void push() {
        if (manager)
            manager->setInputs(studentManagerInputs(store.config(), today, u"2025년 3월 12일 수요일"_s));
    }
    // Lays the tool out at the size; only the first call (or a new size) paints.
    void settle(QSize size = {1024, 640}) {
        if (!root.isVisible() || root.size() != size) {
            (void)test::renderWidget(root, size);
        } else {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QApplication::setActiveWindow(&root); // so fields can take the keyboard focus
        QCoreApplication::sendPostedEvents();
    }

    template <typename T = QWidget> T* find(const QString& key) {
        for (T* w : root.findChildren<T*>(key)) {
            if (w->isVisibleTo(&root))
                return w;
        }
        return nullptr;
    }
    void click(const QString& key) {
        settle();
        QWidget* target = find(key);
        QVERIFY2(target, qPrintable(key));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        QCoreApplication::sendPostedEvents();
    }
    [[nodiscard]] const AppConfig& stored() const { return store.config(); }
    // The document as written to config.json.
    [[nodiscard]] AppConfig saved() {
        test::waitFor(store.save());
        const Result<Json> doc = json::parse(test::readFile(folder.file(u"config.json"_s)));
        const Json* config = doc ? json::member(*doc, "config") : nullptr;
        return config ? AppConfig::fromJson(*config) : AppConfig{};
    }
    [[nodiscard]] QFileDialog* dialog(const QString& key) { return manager->findChild<QFileDialog*>(key); }
    [[nodiscard]] StudentCouponsPage* coupons() { return manager->findChild<StudentCouponsPage*>(); }
};

AppConfig classOf(const QStringList& students) {
    AppConfig c;
    c.grade = 3;
    c.classNo = u"2"_s;
    c.students = students;
    return c;
}

} // namespace

class TestStudentManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // The text mode's lines are renumbered and stored; every stored line names a student.
    void textIsSavedAsRoster_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty text empties the roster") << QString() << QStringList{};
        QTest::newRow("blank lines and spaces dropped")
            << u"가\n\n   \n나 남  \n"_s << QStringList{u"1 가"_s, u"2 나 남"_s};
        QTest::newRow("a number alone names nobody") << u"3\n4)\n가"_s << QStringList{u"1 가"_s};
        QTest::newRow("number marks") << u"3. 김민준\n4) 이서연 F"_s << QStringList{u"1 김민준"_s, u"2 이서연 여"_s};
        QTest::newRow("pasted sheet rows") << u"김철수\r\n이영희\r\n"_s << QStringList{u"1 김철수"_s, u"2 이영희"_s};
        QTest::newRow("loose gender marks")
            << u"다 (여자)\n라 F\n마"_s << QStringList{u"1 다 여"_s, u"2 라 여"_s, u"3 마"_s};
        QTest::newRow("numbers 1 1 5") << u"1 가\n1 나\n5 다 m"_s << QStringList{u"1 가"_s, u"2 나"_s, u"3 다 남"_s};
    }
    void textIsSavedAsRoster() {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        Room room(classOf({u"1 옛사람"_s}));
        room.click(u"student-text-mode"_s);
        QTextEdit* editor = room.manager->textEditor();
        QVERIFY(editor);
        QCOMPARE(editor->toPlainText(), u"1 옛사람"_s);
        editor->setPlainText(typed);
        // Another menu entry stores the typed roster first.
        room.click(u"student-menu-coupons"_s);
        QCOMPARE(room.saved().students, expected);
        QVERIFY(!room.manager->textMode());
    }

    // A blank line of the stored roster is never saved as a student named by its number.
    void blankLineIsDroppedOnSave() {
        Room room(classOf({u"1 가"_s, u""_s, u"3 다 여"_s}));
        QVERIFY(room.find(u"student-card-3"_s));
        room.click(u"student-card-1-m"_s);
        QCOMPARE(room.saved().students, (QStringList{u"1 가 남"_s, u"2 다 여"_s}));
    }

    // A name field's text is one name: pasted line breaks become spaces, so nobody becomes two.
    void nameFieldsHoldOneLine() {
        Room room(classOf({u"1 가 여"_s, u"2 나"_s}));
        room.manager->rename(0, u"김철수\r\n이영희\r\n"_s);
        QCOMPARE(room.stored().students, (QStringList{u"1 김철수 이영희 여"_s, u"2 나"_s}));
        auto* field = room.find<QLineEdit>(u"student-add-name"_s);
        field->setText(u"박민수\n최지우"_s);
        QTest::keyClick(field, Qt::Key_Return);
        const QStringList three{u"1 김철수 이영희 여"_s, u"2 나"_s, u"3 박민수 최지우"_s};
        QCOMPARE(room.stored().students, three);
        // Through the text and back, still three students.
        room.click(u"student-text-mode"_s);
        room.click(u"student-text-mode"_s);
        QCOMPARE(room.saved().students, three);
    }

    // At most 200 students and 40 letters a name: one past either is refused with the bound named, and
    // nothing is stored.
    void typedBounds() {
        QStringList full;
        for (qsizetype i = 1; i <= kMaxRosterStudents; ++i)
            full << QString::number(i) + u" 학생"_s + QString::number(i);
        Room room(classOf({u"1 가"_s}));
        room.click(u"student-text-mode"_s);
        room.manager->textEditor()->setPlainText(full.join(u'\n') + u"\n학생201"_s);
        room.click(u"student-text-mode"_s);
        QVERIFY(room.manager->textMode()); // the text stays to be mended
        QCOMPARE(room.manager->message(), tooManyStudentsText());
        QCOMPARE(room.saved().students, QStringList{u"1 가"_s});
        room.manager->textEditor()->setPlainText(full.join(u'\n'));
        room.click(u"student-text-mode"_s);
        QVERIFY(!room.manager->textMode());
        QCOMPARE(room.saved().students, full);
        // The add field at 200.
        auto* field = room.find<QLineEdit>(u"student-add-name"_s);
        field->setText(u"하나 더"_s);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(room.manager->message(), tooManyStudentsText());
        QCOMPARE(room.stored().students.size(), kMaxRosterStudents);

        // Names: 40 letters pass, 41 are refused, in the add field, the rename field and the text.
        const QString forty(kMaxStudentNameLength, u'가');
        room.manager->removeStudent(kMaxRosterStudents - 1);
        field->setText(forty + u'가');
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(room.manager->message(), nameTooLongText());
        QCOMPARE(room.stored().students.size(), kMaxRosterStudents - 1);
        field->setText(forty);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(room.stored().students.last(), u"200 "_s + forty);
        room.manager->rename(0, forty + u"나"_s);
        QCOMPARE(room.stored().students.first(), u"1 학생1"_s);
        room.click(u"student-text-mode"_s);
        room.manager->textEditor()->setPlainText(u"가\n"_s + forty + u"나 여"_s);
        room.click(u"student-text-mode"_s);
        QCOMPARE(room.manager->message(), nameTooLongText() + u" (2번째 줄)"_s);
        QCOMPARE(room.saved().students.size(), kMaxRosterStudents);
    }

    // Leaving the text, by the toggle or by a tap outside, says what was stored after the roster rule
    // cleaned it, as an import does.
    void textModeSaysWhatItStored() {
        Room room(classOf({u"1 가"_s}));
        room.click(u"student-text-mode"_s);
        room.manager->textEditor()->setPlainText(u"가\n7\n\n나 여"_s);
        room.click(u"student-text-mode"_s);
        QCOMPARE(room.saved().students, (QStringList{u"1 가"_s, u"2 나 여"_s}));
        QCOMPARE(room.manager->notice(), std::optional(u"2명을 넣었어요"_s));
        QCOMPARE(room.find<BoardLabel>(u"student-notice"_s)->text(), u"2명을 넣었어요"_s);
        room.click(u"student-text-mode"_s);
        QTextEdit* editor = room.manager->textEditor();
        editor->setFocus();
        editor->setPlainText(u"다\n3"_s);
        room.click(u"student-count"_s); // a press outside the field
        QCOMPARE(room.stored().students, QStringList{u"1 다"_s});
        QCOMPARE(room.find<BoardLabel>(u"student-notice"_s)->text(), u"1명을 넣었어요"_s);
        for (const QSize size : {QSize(1920, 1080), QSize(1024, 640)})
            test::saveScreenshot(room.root, size, u"student-text-stored-%1"_s.arg(size.width()));
    }

    // Broken and invisible text typed in the text mode is stored as one clean name with one number, however
    // often the text is left and opened again.
    void namesStayWholeThroughTheText() {
        Room room(classOf({}));
        const QString typed = u"김"_s + QChar(0xD800) + u"수\n\u200B\n이\u200B영희 여\n\u202E\u2066"_s;
        const QStringList clean{u"1 김\uFFFD수"_s, u"2 이영희 여"_s};
        room.click(u"student-text-mode"_s);
        room.manager->textEditor()->setPlainText(typed);
        for (int trip = 0; trip < 3; ++trip) {
            room.click(u"student-text-mode"_s);
            QCOMPARE(room.saved().students, clean);
            room.click(u"student-text-mode"_s);
            QCOMPARE(room.manager->textEditor()->toPlainText(), clean.join(u'\n'));
        }
    }

    // A paste no roster could hold is refused before the editor lays it out, with the bound named; the
    // editor keeps what it had.
    void aPastePastTheBoundsIsRefused() {
        Room room(classOf({u"1 가"_s}));
        room.click(u"student-text-mode"_s);
        QTextEdit* editor = room.manager->textEditor();
        editor->moveCursor(QTextCursor::End);
        QGuiApplication::clipboard()->setText(QString(1024 * 1024, u'나'));
        editor->paste();
        QCOMPARE(room.manager->message(), nameTooLongText());
        QCOMPARE(editor->toPlainText(), u"1 가"_s);
        QGuiApplication::clipboard()->setText(u"\n나\n다"_s);
        editor->paste();
        QCOMPARE(editor->toPlainText(), u"1 가\n나\n다"_s);
    }

    void tapOutsideAppliesText() {
        Room room(classOf({}));
        room.click(u"student-text-mode"_s);
        QTextEdit* editor = room.manager->textEditor();
        editor->setFocus();
        QVERIFY(editor->hasFocus());
        editor->setPlainText(u"가\n\n나 여"_s);
        room.click(u"student-count"_s); // a press outside the field
        QCOMPARE(room.stored().students, (QStringList{u"1 가"_s, u"2 나 여"_s}));
        QVERIFY(room.manager->textMode());
        // Closing the tool in text mode stores the text too.
        room.manager->textEditor()->setPlainText(u"다"_s);
        room.click(u"tool-shell-close"_s);
        QCOMPARE(room.closes, 1);
        QCOMPARE(room.saved().students, (QStringList{u"1 다"_s}));
    }

    void cardEdits() {
        Room room(classOf({u"1 가 여"_s, u"2 나"_s, u"3 다"_s, u"4 라"_s}));
        // A second tap on the same gender clears it; the other one switches.
        room.click(u"student-card-1-f"_s);
        QCOMPARE(room.stored().students.first(), u"1 가"_s);
        room.click(u"student-card-1-f"_s);
        room.click(u"student-card-1-m"_s);
        QCOMPARE(room.stored().students.first(), u"1 가 남"_s);

        // The open page follows its student, not a position in the list, and goes with them.
        room.manager->openStudent(2);
        room.manager->removeStudent(0);
        QCOMPARE(room.manager->selectedIndex(), std::optional<qsizetype>(1));
        QCOMPARE(room.find<BoardLabel>(u"student-child-heading"_s)->text(), u"2번 다"_s);
        room.manager->removeStudent(1);
        QCOMPARE(room.manager->selectedIndex(), std::nullopt);
        QVERIFY(room.find(u"student-roster-page"_s));
        QCOMPARE(room.saved().students, (QStringList{u"1 나"_s, u"2 라"_s}));
    }

    void addsStudents() {
        Room room(classOf({}));
        QVERIFY(room.find(u"student-empty"_s));
        QVERIFY(!room.find(u"student-print"_s)->isEnabled());
        auto* field = room.find<QLineEdit>(u"student-add-name"_s);
        field->setText(u"파하가 여"_s);
        room.click(u"student-add"_s);
        QCOMPARE(room.stored().students, QStringList{u"1 파하가 여"_s});
        QCOMPARE(field->text(), QString());
        room.settle();
        auto* girl = room.find<QAbstractButton>(u"student-card-1-f"_s);
        QVERIFY(girl);
        field->setText(u"   "_s);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(room.saved().students.size(), 1);
        // Spaces alone add nobody; one student is enough for a roster to print.
        QVERIFY(room.find(u"student-print"_s)->isEnabled());
    }

    // Removing a student moves today's hand-marked absences and presenter picks with their students.
    void removalKeepsTodaysMarks() {
        AppConfig c = classOf({u"1 가"_s, u"2 나"_s, u"3 다"_s});
        c.absences.insert(kToday, {3});
        c.presenter.pickedByDate.insert(kToday, {2, 3});
        Room room(c);
        room.click(u"student-card-1-remove"_s);
        const AppConfig saved = room.saved();
        QCOMPARE(saved.students, (QStringList{u"1 나"_s, u"2 다"_s}));
        QCOMPARE(saved.absences.value(kToday), QList<qint64>{2});
        QCOMPARE(saved.presenter.pickedByDate.value(kToday), (QList<qint64>{1, 2}));
    }

    void givesAndTakesPasses() {
        AppConfig c = classOf({u"1 가"_s, u"2 나"_s});
        c.passKinds = {PassKind{u"k1"_s, u"자리 선택권"_s, {u"seats"_s}}};
        Room room(c);
        QVERIFY(room.find(u"student-giving-k1"_s)); // two kinds: the choice shows
        room.click(u"student-card-1-give"_s);
        QCOMPARE(room.stored().passes.size(), 1);
        QCOMPARE(room.stored().passes.first().type, u"homework"_s);
        // The other kind: the badge and the steps follow it.
        room.click(u"student-giving-k1"_s);
        QVERIFY(room.manager->hint().contains(u"자리 선택권을"_s));
        auto* take = room.find<manager::PassStep>(u"student-card-1-take"_s);
        QVERIFY(!take->hasAction());
        QCOMPARE(take->toolTip(), u"자리 선택권 한 장 거두기"_s);
        room.click(u"student-card-1-give"_s);
        room.click(u"student-card-1-give"_s);
        QVERIFY(take->hasAction());
        room.click(u"student-card-1-take"_s);
        QCOMPARE(PassActions::passBalance(room.store, u"가"_s, u"k1"_s), 1);
        // Deleting the chosen kind falls back to the built-in one.
        AppConfig without = room.store.config();
        without.passKinds.clear();
        room.store.update([&](const AppConfig&) { return without; });
        QCOMPARE(room.manager->giving().id, u"homework"_s);
        QVERIFY(!room.find(u"student-giving-homework"_s));
    }

    void templateBytes() {
        Room room(classOf({}));
        room.click(u"student-template"_s);
        QFileDialog* dialog = room.dialog(u"student-template-dialog"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->defaultSuffix(), u"csv"_s);
        const QString path = room.folder.path() + u"/양식.csv"_s;
        Q_EMIT dialog->fileSelected(path);
        QCOMPARE(test::readFile(path), QByteArray("\xEF\xBB\xBF번호,이름,성별\n1,사아자,남\n2,차카타,여\n3,파하가,\n"));
        QCOMPARE(room.manager->notice(), std::optional(kRosterTemplateSaved.toString()));
        QCOMPARE(room.find<BoardLabel>(u"student-notice"_s)->text(), kRosterTemplateSaved.toString());
    }

    // The text being typed is stored before the file is written, and a formula-like name goes out as text.
    void templateOfTypedRoster() {
        Room room(classOf({u"1 가"_s}));
        room.click(u"student-text-mode"_s);
        room.manager->textEditor()->setPlainText(u"가\n=HYPERLINK(\"x\") 여"_s);
        room.click(u"student-template"_s);
        QCOMPARE(room.stored().students, (QStringList{u"1 가"_s, u"2 =HYPERLINK(\"x\") 여"_s}));
        const QString path = room.folder.path() + u"/명단.csv"_s;
        Q_EMIT room.dialog(u"student-template-dialog"_s)->fileSelected(path);
        const QByteArray bytes = test::readFile(path);
        QVERIFY(bytes.contains("2,\"'=HYPERLINK(\"\"x\"\")\",여\n"));
        QCOMPARE(readRosterFile(path).rows, room.saved().students);
    }

    void failedWriteIsSaid() {
        Room room(classOf({u"1 가"_s}));
        room.click(u"student-template"_s);
        Q_EMIT room.dialog(u"student-template-dialog"_s)->fileSelected(room.folder.path() + u"/없는/곳/명단.csv"_s);
        QVERIFY(!room.manager->notice());
        QVERIFY(!room.manager->message().isEmpty());
    }

    void imports_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("expected"); // empty: the roster stays
        QTest::addColumn<QString>("notice");
        QTest::newRow("cp949") << u"import/roster-cp949.csv"_s << QStringList{u"1 사아자 남"_s, u"2 차카타 여"_s}
                               << u"2명을 넣었어요"_s;
        QTest::newRow("old xls") << u"import/roster-old.xls"_s << QStringList{} << kRosterOldXls.toString();
        QTest::newRow("no names") << u"import/roster-no-names.csv"_s << QStringList{} << kRosterNoNames.toString();
    }
    void imports() {
        QFETCH(QString, fixture);
        QFETCH(QStringList, expected);
        QFETCH(QString, notice);
        const QStringList before{u"1 옛사람"_s};
        Room room(classOf(before));
        room.click(u"student-import"_s);
        Q_EMIT room.dialog(u"student-import-dialog"_s)->fileSelected(test::fixturePath(fixture));
        QTRY_COMPARE(room.manager->notice(), std::optional(notice));
        QCOMPARE(room.saved().students, expected.isEmpty() ? before : expected);
    }

    // 27 names over a roster of 3: numbered 1 to 27, the new names joined today; in text mode the editor
    // shows them.
    void importOverRoster() {
        Room room(classOf({u"1 학생01"_s, u"2 옛사람"_s, u"3 학생02"_s}));
        room.click(u"student-text-mode"_s);
        room.click(u"student-import"_s);
        Q_EMIT room.dialog(u"student-import-dialog"_s)->fileSelected(test::fixturePath(u"import/roster-27.csv"_s));
        QTRY_COMPARE(room.manager->notice(), std::optional(u"27명을 넣었어요"_s));
        const AppConfig saved = room.saved();
        QCOMPARE(saved.students.size(), 27);
        QCOMPARE(saved.students.last(), u"27 학생27"_s);
        QCOMPARE(saved.studentJoined.size(), 25);
        QVERIFY(!saved.studentJoined.contains(u"학생01"_s));
        QCOMPARE(saved.studentJoined.value(u"학생27"_s), kToday);
        QCOMPARE(room.manager->textEditor()->toPlainText(), saved.students.join(u'\n'));
        room.click(u"student-text-mode"_s);
        room.settle();
        QVERIFY(room.find(u"student-card-27"_s));
    }

    // A dialog answered after the tool closed changes nothing.
    void lateAnswerChangesNothing() {
        Room room(classOf({u"1 가"_s}));
        room.click(u"student-import"_s);
        QPointer<QFileDialog> dialog = room.dialog(u"student-import-dialog"_s);
        room.click(u"tool-shell-close"_s);
        Q_EMIT dialog->fileSelected(test::fixturePath(u"import/roster-27.csv"_s));
        QVERIFY(!room.manager->notice());
        QCOMPARE(room.saved().students, QStringList{u"1 가"_s});
    }

    // The file is read on a worker; its answer after the tool went changes nothing and touches nothing.
    void importAnsweredAfterClose() {
        Room room(classOf({u"1 가"_s}));
        room.click(u"student-import"_s);
        Q_EMIT room.dialog(u"student-import-dialog"_s)->fileSelected(test::fixturePath(u"import/roster-27.csv"_s));
        room.close();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(room.saved().students, QStringList{u"1 가"_s});
    }

    // A file past the class's bounds is refused whole with the bound named.
    void importPastBounds() {
        QTemporaryDir dir(u"/tmp/vroster-XXXXXX"_s);
        QString rows = u"번호,이름\n"_s;
        for (int i = 1; i <= kMaxRosterStudents + 1; ++i)
            rows += QString::number(i) + u",학생"_s + QString::number(i) + u'\n';
        const QString many = dir.filePath(u"many.csv"_s);
        QVERIFY(test::writeFile(many, rows.toUtf8()));
        const QString wide = dir.filePath(u"wide.csv"_s);
        QVERIFY(test::writeFile(wide, "가\n" + QByteArray(2'000'000, 'x') + '\n'));
        // Past the bounds of any table: 100,000 students, or 200 of 5,000 columns each.
        const QString huge = dir.filePath(u"huge.csv"_s);
        QVERIFY(test::writeFile(huge, "번호,이름,성별\n" + QByteArray("1,가,남\n").repeated(100'000)));
        const QString cells = dir.filePath(u"cells.csv"_s);
        QVERIFY(test::writeFile(cells, QByteArray("1,가,남" + QByteArray(",").repeated(5'000) + "\n").repeated(200)));
        Room room(classOf({u"1 가"_s}));
        for (const auto& [file, notice] :
             {std::pair(many, tooManyStudentsText()), std::pair(wide, QString(nameTooLongText() + u" (2번째 줄)"_s)),
              std::pair(huge, tooManyStudentsText()), std::pair(cells, tooManyStudentsText())}) {
            room.manager->setNotice(std::nullopt);
            room.click(u"student-import"_s);
            Q_EMIT room.dialog(u"student-import-dialog"_s)->fileSelected(file);
            QTRY_COMPARE(room.manager->notice(), std::optional(notice));
            QCOMPARE(room.saved().students, QStringList{u"1 가"_s});
        }
    }

    void printsRoster() {
        test::RecordingPageLauncher launcher;
        Room room(classOf({u"1 <b>가</b>"_s}));
        room.click(u"student-print"_s);
        QCOMPARE(launcher.opened.size(), 1);
        const QByteArray page = test::readFile(launcher.opened.first());
        QVERIFY(page.contains("3학년 2반"));
        QVERIFY(page.contains("&lt;b&gt;"));
        // A print the system cannot open says so at the bottom.
        launcher.succeeds = false;
        room.click(u"student-print"_s);
        QVERIFY(!room.manager->message().isEmpty());
    }

    void joinedDays() {
        AppConfig c = classOf({u"1 가"_s, u"2 나"_s});
        c.studentJoined.insert(u"나"_s, u"20250310"_s);
        Room room(c);
        room.click(u"student-menu-joined"_s);
        QVERIFY(room.find(u"student-joined-remove-나"_s));
        room.click(u"student-joined-remove-나"_s);
        QVERIFY(room.saved().studentJoined.isEmpty());
        room.settle();
        QVERIFY(room.find(u"student-joined-empty"_s));
    }

    // The menu's roster line counts names, not lines; the coupon line counts kinds.
    void menuLines() {
        AppConfig c = classOf({u"1 가"_s, u""_s, u"3 다"_s});
        c.passKinds = {PassKind{u"k1"_s, u"자리 선택권"_s, {}}};
        Room room(c);
        QCOMPARE(room.manager->inputs().students.size(), 3);
        QCOMPARE(room.find<BoardLabel>(u"student-count"_s)->text(), u"학급 명단 (2명)"_s);
        room.click(u"student-menu-coupons"_s);
        QCOMPARE(room.manager->hint(),
                 u"숙제 면제권 말고도 쿠폰을 만들 수 있어요. 만들 때 어디에 쓸지 눌러 고릅니다"_s);
        QVERIFY(!room.find(u"student-print"_s));
    }

    void kindRules() {
        AppConfig c = classOf({u"1 가"_s});
        c.passKinds = {PassKind{u"k1"_s, u"자리 선택권"_s, {u"seats"_s}}, PassKind{u"k2"_s, u"간식권"_s, {}}};
        c.passes = {txn(u"가"_s, 1, u"grant"_s, u"k1"_s, msAt(kToday, 9)),
                    txn(u"가"_s, -1, u"revoke"_s, u"k1"_s, msAt(kToday, 10))};
        Room room(c);
        room.click(u"student-menu-coupons"_s);
        // Given and taken back: nothing out, but it cannot go.
        QCOMPARE(room.find<BoardLabel>(u"kind-summary-k1"_s)->text(), u"나가 있는 것 없음"_s);
        auto* binK1 = room.find<manager::PassStep>(u"kind-delete-k1"_s);
        QVERIFY(!binK1->hasAction());
        QCOMPARE(binK1->toolTip(), u"주고받은 기록이 있어 지울 수 없어요"_s);
        QVERIFY(!room.find(u"kind-delete-homework"_s));

        // The built-in kind's "숙제" stays; "자리 배치" is added to it.
        QVERIFY(!room.find(u"kind-use-homework-homework"_s));
        room.click(u"kind-use-homework-seats"_s);
        QCOMPARE(room.stored().passTermUses, (QStringList{u"homework"_s, u"seats"_s}));

        // A new kind named like the built-in one cannot be made.
        auto* name = room.find<QLineEdit>(u"new-kind-name"_s);
        name->setText(u"  숙제 면제권 "_s);
        QVERIFY(room.find(u"new-kind-taken"_s));
        QVERIFY(!room.find(u"new-kind-add"_s)->isEnabled());
        // Uses chosen seats then homework are stored in table order.
        name->setText(u"칭찬 도장"_s);
        room.click(u"new-kind-use-seats"_s);
        room.click(u"new-kind-use-homework"_s);
        QCOMPARE(room.find<BoardLabel>(u"new-kind-explain"_s)->text(),
                 u"숙제 · 자리 배치에서 이 쿠폰을 쓸 수 있어요"_s);
        room.click(u"new-kind-add"_s);
        const AppConfig saved = room.stored();
        QCOMPARE(saved.passKinds.size(), 3);
        QCOMPARE(saved.passKinds.last().name, u"칭찬 도장"_s);
        QCOMPARE(saved.passKinds.last().uses, (QStringList{u"homework"_s, u"seats"_s}));
        QCOMPARE(name->text(), QString());
        room.settle();
        QVERIFY(room.find(u"kind-"_s + saved.passKinds.last().id));

        // A blank rename shows the old name again; a rename to another kind's name is stored as typed.
        auto* k2 = room.find<QLineEdit>(u"kind-name-k2"_s);
        k2->setFocus();
        QVERIFY(k2->hasFocus());
        k2->setText(u"  "_s);
        room.click(u"student-menu-coupons"_s);
        QCOMPARE(k2->text(), u"간식권"_s);
        QCOMPARE(room.stored().passKinds.at(1).name, u"간식권"_s);
        k2->setFocus();
        k2->setText(u"자리 선택권"_s);
        QTest::keyClick(k2, Qt::Key_Return);
        QCOMPARE(room.stored().passKinds.at(1).name, u"자리 선택권"_s);
        // A kind nobody ever had goes at once.
        room.click(u"kind-delete-k2"_s);
        QCOMPARE(room.saved().passKinds.size(), 2);
    }

    void ledgerFilters() {
        AppConfig c = classOf({u"1 김가온"_s, u"2 이나래"_s, u"3 김다온"_s});
        c.passKinds = {PassKind{u"k1"_s, u"자리 선택권"_s, {u"seats"_s}}};
        c.passes = {
            txn(u"김가온"_s, 1, u"grant"_s, u"homework"_s, msAt(u"20250310"_s, 9)), // Monday
            txn(u"이나래"_s, 1, u"grant"_s, u"k1"_s, msAt(kSunday, 9)),
            txn(u"김다온"_s, -1, u"use"_s, u"homework"_s, msAt(u"20250309"_s, 9), u"「수학」"_s), // last Sunday
            txn(u"김다온"_s, 1, u"grant"_s, u"gone"_s, msAt(u"20250220"_s, 9)),
        };
        Room room(c);
        room.today = kSunday;
        room.push();
        room.click(u"student-menu-coupons"_s);
        StudentCouponsPage* page = room.coupons();
        // This month, newest first, a band per day.
        QCOMPARE(page->ledgerTexts(),
                 (QStringList{u"3월 16일 (일) · 1건"_s, u"09:00 | 이나래 | 자리 선택권 | 지급 | 선생님이 줌 | +1"_s,
                              u"3월 10일 (월) · 1건"_s, u"09:00 | 김가온 | 숙제 면제권 | 지급 | 선생님이 줌 | +1"_s,
                              u"3월 9일 (일) · 1건"_s, u"09:00 | 김다온 | 숙제 면제권 | 사용 | 「수학」 | -1"_s}));
        QCOMPARE(room.find<BoardLabel>(u"coupon-history-count"_s)->text(), u"3번"_s);
        // The week on a Sunday runs from the Monday six days before.
        room.click(u"coupon-history-span-week"_s);
        QCOMPARE(page->ledgerTexts().size(), 4);
        QCOMPARE(page->ledgerTexts().first(), u"3월 16일 (일) · 1건"_s);
        // Everything, with a deleted kind named as such.
        room.click(u"coupon-history-span-all"_s);
        QCOMPARE(page->ledgerTexts().last(), u"09:00 | 김다온 | 지운 쿠폰 | 지급 | 선생님이 줌 | +1"_s);
        // Search by part of a name.
        room.find<QLineEdit>(u"coupon-history-search"_s)->setText(u" 김"_s);
        QCOMPARE(page->ledgerTexts().size(), 6);
        room.find<QLineEdit>(u"coupon-history-search"_s)->setText(u"없는"_s);
        QCOMPARE(page->ledgerEmptyText(), u"고른 기간·쿠폰·이름에 맞는 기록이 없어요."_s);
        room.find<QLineEdit>(u"coupon-history-search"_s)->clear();
        // A kind filter whose kind is deleted lists every kind again.
        room.click(u"coupon-history-kind-k1"_s);
        QCOMPARE(page->ledgerTexts().size(), 2);
        AppConfig without = room.store.config();
        without.passKinds.clear();
        room.store.update([&](const AppConfig&) { return without; });
        QCOMPARE(page->ledgerTexts().size(), 8);
        QVERIFY(!room.find(u"coupon-history-kind-all"_s)); // one kind: no kind pills, no kind column
        QCOMPARE(page->ledgerTexts().at(1), u"09:00 | 이나래 | 지급 | 선생님이 줌 | +1"_s);
    }

    void ledgerEmpty() {
        Room room(classOf({u"1 가"_s}));
        room.click(u"student-menu-coupons"_s);
        QCOMPARE(room.coupons()->ledgerEmptyText(), u"아직 주고받은 쿠폰이 없어요."_s);
    }

    // The records page gets the lock flag and follows its own opening and locking, so the view it shows
    // stays; it starts afresh when its entry is shown again. The flag stays while the teacher moves
    // around and ends with the tool.
    void recordsLock() {
        Room room(classOf({u"1 가"_s}));
        room.click(u"student-menu-records"_s);
        QCOMPARE(room.recordsBuiltFor, QList<bool>{false});
        const QPointer<QWidget> page = room.find(u"records-locked"_s);
        QVERIFY(page);
        room.unlockRecords();
        room.settle();
        room.lockRecords();
        room.settle();
        room.unlockRecords();
        room.settle();
        QVERIFY(page && page->isVisible());
        QCOMPARE(room.recordsBuiltFor, QList<bool>{false});
        QCOMPARE(room.manager->hint(), u"열려 있어요 — 학생 관리를 닫으면 다시 잠깁니다"_s);
        room.click(u"student-menu-roster"_s);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!page);
        room.click(u"student-menu-records"_s);
        QCOMPARE(room.recordsBuiltFor, (QList<bool>{false, true}));
        QVERIFY(room.find(u"records-open"_s));
        QVERIFY(room.manager->unlocked());
        QCOMPARE(room.manager->hint(), u"열려 있어요 — 학생 관리를 닫으면 다시 잠깁니다"_s);
        room.close();
        room.open();
        room.manager->pickMenu(StudentManager::Menu::records);
        QVERIFY(!room.manager->unlocked());
        QCOMPARE(room.recordsBuiltFor.last(), false);
    }

    // ---- one student's page

    void childPageWithoutTransactions() {
        AppConfig c = classOf({u"1 가"_s, u"2 나"_s});
        c.passKinds = {PassKind{u"k1"_s, u"자리 선택권"_s, {u"seats"_s}}};
        Room room(c);
        room.click(u"student-card-2"_s);
        QCOMPARE(room.find<BoardLabel>(u"student-child-heading"_s)->text(), u"2번 나"_s);
        QCOMPARE(room.manager->hint(), u"쿠폰은 여기서도 주고 거둡니다. 숙제·칭찬은 보기만 합니다"_s);
        QVERIFY(!room.find(u"student-print"_s));
        for (const QString& id : {u"homework"_s, u"k1"_s}) {
            QCOMPARE(room.find<BoardLabel>(u"child-balance-"_s + id)->text(), u"없음"_s);
            QVERIFY(!room.find<manager::PassStep>(u"child-take-"_s + id)->hasAction());
        }
        QVERIFY(!room.find(u"child-ledger-count"_s));
        QVERIFY(room.find(u"child-ledger-empty"_s));
        // A pass given here shows at once, with the kind's name in the ledger (two kinds).
        room.click(u"child-give-k1"_s);
        QCOMPARE(room.find<BoardLabel>(u"child-balance-k1"_s)->text(), u"1장"_s);
        QCOMPARE(room.find<BoardLabel>(u"child-ledger-count"_s)->text(), u"1번 오갔어요"_s);
        QCOMPARE(room.manager->findChild<StudentChildPage*>()->ledgerRows(),
                 QStringList{u"자리 선택권 · 선생님이 줌"_s});
        room.click(u"child-take-k1"_s);
        QCOMPARE(room.saved().passes.size(), 2);
        room.click(u"student-child-back"_s);
        QVERIFY(room.find(u"student-card-1"_s));
    }

    void childLedgerKindNames_data() {
        QTest::addColumn<QList<PassKind>>("kinds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one kind: no name") << QList<PassKind>{} << u"선생님이 줌"_s;
        QTest::newRow("two kinds, deleted kind")
            << QList<PassKind>{PassKind{u"k1"_s, u"간식권"_s, {}}} << u"지운 쿠폰 · 선생님이 줌"_s;
    }
    void childLedgerKindNames() {
        QFETCH(QList<PassKind>, kinds);
        QFETCH(QString, expected);
        AppConfig c = classOf({u"1 가"_s});
        c.passKinds = kinds;
        c.passes = {txn(u"가"_s, 1, u"grant"_s, u"gone"_s, msAt(kToday, 9))};
        Room room(c);
        room.manager->openStudent(0);
        room.settle();
        QCOMPARE(room.manager->findChild<StudentChildPage*>()->ledgerRows(), QStringList{expected});
    }

    // 12 homework and 7 praise notes: 10 and 6 rows with a line for the rest; quarrels never show or count;
    // an absence shows its kind but never its reason.
    void childRecord() {
        AppConfig c = classOf({u"1 가"_s, u"2 나"_s});
        for (int i = 1; i <= 12; ++i) {
            Homework h{.id = u"h"_s + QString::number(i),
                       .text = u"숙제 "_s + QString::number(i),
                       .due = u"202503"_s + (i < 10 ? u"0"_s : QString()) + QString::number(i),
                       .createdAt = msAt(u"20250301"_s, 8)};
            if (i == 1)
                h.lateBy = {u"가"_s}; // missing
            if (i == 2)
                h.completedBy = {u"가"_s};
            c.homework.append(h);
        }
        c.attendance = {AttendanceEntry{.id = u"a1"_s,
                                        .student = u"가"_s,
                                        .kind = u"absent"_s,
                                        .from = u"20250303"_s,
                                        .to = u"20250303"_s,
                                        .reason = u"sick"_s}};
        for (int i = 1; i <= 7; ++i) {
            c.notes.append(StudentNote{.id = u"n"_s + QString::number(i),
                                       .student = u"가"_s,
                                       .kind = i % 2 ? u"praise"_s : u"help"_s,
                                       .text = u"착한 일"_s,
                                       .ymd = u"20250310"_s,
                                       .at = msAt(u"20250310"_s, 9) + i});
        }
        c.notes.append(StudentNote{.id = u"q"_s,
                                   .student = u"나"_s,
                                   .kind = u"conflict"_s,
                                   .text = u"다툼"_s,
                                   .ymd = u"20250310"_s,
                                   .at = msAt(u"20250310"_s, 12),
                                   .withStudents = {u"가"_s}});
        c.notes.append(StudentNote{.id = u"s"_s,
                                   .student = u"가"_s,
                                   .kind = u"scold"_s,
                                   .text = u"훈계"_s,
                                   .ymd = u"20250311"_s,
                                   .at = msAt(u"20250311"_s, 12)});
        Room room(c);
        room.manager->openStudent(0);
        room.settle({1920, 1080});
        QCOMPARE(room.root.findChildren<QWidget*>(QRegularExpression(u"^child-homework-h"_s)).size(), 10);
        QCOMPARE(room.find<BoardLabel>(u"child-homework-more"_s)->text(), u"그 앞으로 2번 더 있어요"_s);
        QCOMPARE(room.find<BoardLabel>(u"child-praise-count"_s)->text(), u"모두 7번"_s);
        QCOMPARE(room.root.findChildren<QWidget*>(u"child-note"_s).size(), 6);
        QCOMPARE(room.find<BoardLabel>(u"child-praise-more"_s)->text(), u"그 앞으로 1번 더 있어요"_s);
        QVERIFY(room.find(u"child-praise-praise"_s));
        QVERIFY(!room.find(u"child-praise-conflict"_s));
        for (BoardLabel* l : room.root.findChildren<BoardLabel*>())
            QVERIFY2(!l->text().contains(u"다툼"_s) || l->text().startsWith(u"다툼·훈계"_s), qPrintable(l->text()));
        // One missing mark turns the rate red.
        auto* rate = room.find<BoardLabel>(u"child-rate"_s);
        QCOMPARE(rate->text(), u"2번 가운데 1번 냈어요"_s);
        QCOMPARE(rate->effectiveColor(), QColor::fromRgb(kWarningRed));
        // The sick day reads only as an absence.
        QCOMPARE(room.find<BoardLabel>(u"child-absence"_s)->text(), u"결석"_s);
        // A row opens its homework on the homework page.
        room.click(u"child-homework-h11"_s);
        QCOMPARE(room.manager->menu(), StudentManager::Menu::homework);
        QCOMPARE(room.manager->homeworkId(), std::optional(u"h11"_s));
        QCOMPARE(room.manager->selectedIndex(), std::nullopt);
    }

    void childRateWithoutCounts() {
        AppConfig c = classOf({u"1 가"_s});
        c.homework = {Homework{.id = u"h"_s, .text = u"일기"_s, .due = u"20250320"_s}};
        Room room(c);
        room.manager->openStudent(0);
        room.settle();
        QCOMPARE(room.find<BoardLabel>(u"child-rate"_s)->text(), u"아직 셈할 것이 없어요"_s);
        QCOMPARE(room.find<BoardLabel>(u"child-rate"_s)->effectiveColor(), paletteOf(u"mint"_s).mutedInk);
        // A page left behind by a shorter roster reads as the roster list.
        room.manager->openStudent(4);
        QVERIFY(room.find(u"student-roster-page"_s));
    }

    // Renaming keeps the number and the gender; the earlier records keep the old name, and nothing earned
    // is lost.
    void renames() {
        AppConfig c = classOf({u"1 가 여"_s, u"2 나"_s});
        c.homework = {Homework{.id = u"h"_s,
                               .text = u"일기"_s,
                               .due = u"20250311"_s,
                               .completedBy = {u"가"_s, u"나"_s},
                               .completedAt = msAt(u"20250311"_s, 9)}};
        c.couponTxns = {};
        Room room(c);
        const auto coupons = [&] {
            const AppConfig& s = room.stored();
            return couponCount(s.homework, s.students, s.studentJoined, s.couponTxns, s.attendance);
        };
        const qint64 before = coupons();
        QCOMPARE(before, qint64(1));
        room.manager->openStudent(0);
        room.click(u"student-rename"_s);
        auto* field = room.find<QLineEdit>(u"student-rename-field"_s);
        QVERIFY(field);
        QCOMPARE(field->text(), u"가"_s);
        field->setText(u"  가온 "_s);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(!room.manager->renaming());
        room.settle();
        QCOMPARE(room.find<BoardLabel>(u"student-child-heading"_s)->text(), u"1번 가온"_s);
        QCOMPARE(room.saved().students, (QStringList{u"1 가온 여"_s, u"2 나"_s}));
        // The completion stamp stays, and with it the class coupon.
        QCOMPARE(room.stored().homework.first().completedAt, std::optional(msAt(u"20250311"_s, 9)));
        QCOMPARE(coupons(), before);
        // A blank name or a line outside the roster changes nothing.
        room.manager->rename(0, u"  "_s);
        room.manager->rename(5, u"다"_s);
        QCOMPARE(room.stored().students, (QStringList{u"1 가온 여"_s, u"2 나"_s}));
        // A tap outside submits too.
        room.click(u"student-rename"_s);
        room.find<QLineEdit>(u"student-rename-field"_s)->setText(u"가"_s);
        room.click(u"student-child-back"_s);
        QTRY_COMPARE(room.stored().students.first(), u"1 가 여"_s);
        QCOMPARE(coupons(), before);
    }

    // ---- the homework check

    void homeworkTags() {
        AppConfig c = classOf({u"1 가"_s, u"2 나"_s, u"3 다"_s, u"4 라"_s, u"5 마"_s});
        c.passKinds = {PassKind{u"k1"_s, u"숙제 쿠폰"_s, {u"homework"_s}}};
        c.homework = {Homework{.id = u"h"_s,
                               .text = u"일기"_s,
                               .due = u"20250311"_s,
                               .excluded = {u"마"_s},
                               .completedBy = {u"가"_s},
                               .lateBy = {u"나"_s, u"다"_s},
                               .createdAt = msAt(u"20250310"_s, 9)},
                      Homework{.id = u"s"_s,
                               .text = u"가정통신문"_s,
                               .kind = HomeworkKind::submit,
                               .lateBy = {u"나"_s},
                               .createdAt = msAt(u"20250310"_s, 10)}};
        c.studentJoined.insert(u"라"_s, u"20250312"_s); // came after the homework's day
        c.passes = {txn(u"나"_s, 1, u"grant"_s, u"homework"_s, msAt(kToday, 8)),
                    txn(u"나"_s, 3, u"grant"_s, u"k1"_s, msAt(kToday, 8)),
                    txn(u"다"_s, 2, u"grant"_s, u"homework"_s, msAt(kToday, 8))};
        Room room(c);
        room.click(u"student-menu-homework"_s);
        auto* page = room.manager->findChild<StudentHomeworkPage*>();
        QCOMPARE(page->chipOf(u"h"_s), u"1/3"_s);
        QCOMPARE(page->chipColorOf(u"h"_s), QColor::fromRgb(kWarningRed));
        QVERIFY(room.find(u"hw-prompt"_s));
        room.manager->openHomework(u"s"_s);
        room.settle();
        // A submission without pass kinds: plain tags.
        QVERIFY(room.find(u"hw-tag-나"_s));
        QVERIFY(!room.find(u"hw-pass-나"_s));
        room.manager->openHomework(u"h"_s);
        room.settle();
        QCOMPARE(room.find<BoardLabel>(u"hw-sub"_s)->text(), u"숙제 · 3/11(화) 마감 · 1명 빼고"_s);
        QVERIFY(!room.find(u"hw-tag-마"_s));
        QVERIFY(!room.find(u"hw-tag-라"_s));
        QCOMPARE(room.find<QAbstractButton>(u"hw-pass-나"_s)->text(), u"면제권 4장"_s);
        QCOMPARE(room.find<manager::Chip>(u"hw-mark-missing"_s)->color(), QColor::fromRgb(kWarningRed));
        QCOMPARE(room.find<manager::Chip>(u"hw-mark-done"_s)->color(), QColor::fromRgb(0xFF3B9E5B));

        // One usable kind with passes: spent at once.
        room.click(u"hw-pass-다"_s);
        QCOMPARE(room.stored().homework.first().passUsedBy, QStringList{u"다"_s});
        // Two kinds: the dialog lists both with what is left.
        room.click(u"hw-pass-나"_s);
        auto* choice = room.root.findChild<QAbstractButton*>(u"hw-pass-kind-k1"_s);
        QVERIFY(choice);
        QCOMPARE(choice->text(), u"숙제 쿠폰 한 장 쓰기 (3장 남음)"_s);
        QCOMPARE(room.root.findChild<QAbstractButton*>(u"hw-pass-kind-homework"_s)->text(),
                 u"숙제 면제권 한 장 쓰기 (1장 남음)"_s);
        choice->click();
        QCOMPARE(PassActions::passBalance(room.store, u"나"_s, u"k1"_s), 2);
        // Giving it back refunds the kind that was used.
        room.settle();
        QCOMPARE(room.find<QAbstractButton>(u"hw-pass-나"_s)->text(), u"되돌리기"_s);
        room.click(u"hw-pass-나"_s);
        QCOMPARE(PassActions::passBalance(room.store, u"나"_s, u"k1"_s), 3);
        QCOMPARE(room.saved().passes.last().kind, u"refund"_s);
    }

    void grantTwice() {
        AppConfig c = classOf({u"1 가"_s, u"2 나"_s, u"3 다"_s});
        c.homework = {Homework{.id = u"h"_s,
                               .text = u"일기"_s,
                               .due = u"20250311"_s,
                               .completedBy = {u"가"_s, u"나"_s},
                               .passUsedBy = {u"나"_s},
                               .lateBy = {u"다"_s}}};
        Room room(c);
        room.manager->openHomework(u"h"_s);
        room.settle();
        QVERIFY(!room.find(u"student-giving-homework"_s)); // one kind: no choice
        QCOMPARE(room.find<QAbstractButton>(u"hw-grant"_s)->text(), u"낸 사람 2명에게 숙제 면제권 한 장씩"_s);
        room.click(u"hw-grant"_s);
        room.click(u"hw-grant"_s);
        QCOMPARE(room.find<BoardLabel>(u"hw-notice"_s)->text(), u"2명에게 숙제 면제권을 한 장씩 줬어요"_s);
        const AppConfig saved = room.saved();
        QCOMPARE(balanceOf(saved.passes, u"가"_s), 2);
        QCOMPARE(balanceOf(saved.passes, u"나"_s), 2);
        QCOMPARE(saved.passes.first().reason, u"「일기」 낸 사람"_s);
        // Folding the panel returns to the prompt.
        room.click(u"hw-fold"_s);
        QVERIFY(room.find(u"hw-prompt"_s));
    }

    // A change made elsewhere shows at once: the list's order and chips, and what the name tags offer.
    void homeworkFollowsChangesMadeElsewhere() {
        AppConfig c = classOf({u"1 가"_s, u"2 나"_s});
        c.homework = {
            Homework{
                .id = u"new"_s, .text = u"일기"_s, .due = u"20250311"_s, .completedBy = {u"가"_s}, .lateBy = {u"나"_s}},
            Homework{.id = u"old"_s, .text = u"독서"_s, .due = u"20250305"_s}};
        Room room(c);
        room.manager->openHomework(u"new"_s);
        room.settle();
        auto* page = room.manager->findChild<StudentHomeworkPage*>();
        QCOMPARE(page->chipOf(u"old"_s), u"0/2"_s);
        QVERIFY(!room.find(u"hw-pass-나"_s));
        room.store.update([](const AppConfig& now) {
            AppConfig next = now;
            next.homework[1].due = u"20250312"_s;
            next.homework[1].completedBy = {u"가"_s, u"나"_s};
            next.passes.append(txn(u"나"_s, 1, u"grant"_s, u"homework"_s, msAt(kToday, 8)));
            return next;
        });
        room.settle();
        QCOMPARE(room.find<QAbstractButton>(u"hw-pass-나"_s)->text(), u"면제권 1장"_s);
        QCOMPARE(page->chipOf(u"old"_s), u"2/2"_s);
        // The item moved to the later day is now the top row.
        QWidget* list = room.find(u"hw-list"_s);
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(room.manager->homeworkId(), std::optional(u"old"_s));
    }

    void choiceAfterCloseChangesNothing() {
        AppConfig c = classOf({u"1 가"_s});
        c.passKinds = {PassKind{u"k1"_s, u"숙제 쿠폰"_s, {u"homework"_s}}};
        c.homework = {Homework{.id = u"h"_s, .text = u"일기"_s, .due = u"20250311"_s, .lateBy = {u"가"_s}}};
        c.passes = {txn(u"가"_s, 1, u"grant"_s, u"homework"_s, msAt(kToday, 8)),
                    txn(u"가"_s, 1, u"grant"_s, u"k1"_s, msAt(kToday, 8))};
        Room room(c);
        room.manager->openHomework(u"h"_s);
        room.click(u"hw-pass-가"_s);
        QPointer<QAbstractButton> choice = room.root.findChild<QAbstractButton*>(u"hw-pass-kind-k1"_s);
        QVERIFY(choice);
        room.manager->finishBeforeRemoval(); // the board takes the tool away
        choice->click();
        QCOMPARE(room.saved().passes.size(), 2);
    }

    // The sheet lists the groups in mark order; a group without names is handed over but draws no block.
    void printsCheckSheet() {
        test::RecordingPageLauncher launcher;
        AppConfig c = classOf({u"1 <script>가</script>"_s, u"2 나"_s, u"3 다"_s, u"4 라"_s, u"5 마"_s, u"6 바"_s});
        c.homework = {Homework{.id = u"h"_s,
                               .text = u"일기 & 독서"_s,
                               .completedBy = {u"<script>가</script>"_s, u"나"_s, u"다"_s},
                               .passUsedBy = {u"<script>가</script>"_s},
                               .lateBy = {u"나"_s, u"마"_s},
                               .absentBy = {u"라"_s}},
                      Homework{.id = u"all"_s, .text = u"받아쓰기"_s, .completedBy = {u"나"_s}}};
        Room room(c);
        room.manager->openHomework(u"h"_s);
        room.click(u"hw-print"_s);
        QCOMPARE(launcher.opened.size(), 1);
        QString page = QString::fromUtf8(test::readFile(launcher.opened.first()));
        QVERIFY(!page.contains(u"<script>가"_s));
        QVERIFY(page.contains(u"&lt;script&gt;"_s));
        QVERIFY(page.contains(u"<h1>일기 &amp; 독서</h1>"_s));
        QVERIFY(page.contains(u"숙제 · 날짜 없음"_s));
        qsizetype at = 0;
        for (const QString& label : {u"<h2>면제"_s, u"<h2>늦게 냄"_s, u"<h2>냈음"_s, u"<h2>결석"_s,
                                     u"block care\"><h2>안 냄"_s, u"<h2>아직"_s}) {
            const qsizetype found = page.indexOf(label, at);
            QVERIFY2(found > at, qPrintable(label));
            at = found;
        }
        // Nobody missing: the missing group has no names and no block.
        room.manager->openHomework(u"all"_s);
        room.click(u"hw-print"_s);
        page = QString::fromUtf8(test::readFile(launcher.opened.last()));
        QVERIFY(page.contains(u"<h2>냈음"_s));
        QVERIFY(!page.contains(u"안 냄"_s));
        launcher.succeeds = false;
        room.click(u"hw-print"_s);
        QVERIFY(!room.manager->message().isEmpty());
    }

    // On the displays classrooms have, through the board, every card shows its student's name: a short name
    // whole, a long one at least to its third letter and cut with the mark; where columns that narrow would
    // hide it, the grid has fewer and scrolls.
    void cardsShowNames_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("letters");
        for (const QSize size : {QSize(1024, 640), QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)}) {
            for (const int count : {26, 45}) {
                for (const int letters : {3, 10}) {
                    const QString row =
                        u"%1x%2, %3 of %4 letters"_s.arg(size.width()).arg(size.height()).arg(count).arg(letters);
                    QTest::newRow(qPrintable(row)) << size << count << letters;
                }
            }
        }
    }
    void cardsShowNames() {
        QFETCH(QSize, size);
        QFETCH(int, count);
        QFETCH(int, letters);
        QStringList lines;
        QStringList names;
        for (int i = 0; i < count; ++i) {
            // Hangul syllables of the same width, a different one at each place and for each student.
            QString name;
            for (int l = 0; l < letters; ++l)
                name += QChar(0xAC00 + (i * 131 + l * 587) % 11172);
            names << name;
            lines << QString::number(i + 1) + u' ' + name + (i % 2 == 0 ? u" 남"_s : u" 여"_s);
        }
        const auto withLines = [&](AppConfig c) {
            c.students = lines;
            return c;
        };
        test::BoardOnDisk board(QDateTime(QDate(2025, 3, 12), QTime(10, 0)), withLines, size);
        board.board().firstFrame();
        QWidget* tool = board.open(Overlay::students);
        QVERIFY(tool);
        auto* page = tool->findChild<StudentRosterPage*>();
        QVERIFY(page && page->isVisible());
        QTRY_COMPARE(page->shownNames().size(), count);
        QCoreApplication::processEvents(); // the grid follows the page's last size
        const QStringList shown = page->shownNames();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QString& name = names.at(i);
            const QString& drawn = shown.at(i);
            qsizetype kept = 0;
            while (kept < drawn.size() && kept < name.size() && drawn.at(kept) == name.at(kept))
                ++kept;
            const bool whole = drawn == name;
            // The mark is the ellipsis, or three dots in a font without it.
            const bool cut = kept >= 3 && (drawn.mid(kept) == u"…"_s || drawn.mid(kept) == u"..."_s);
            QVERIFY2(whole || cut, qPrintable(u"card %1 shows «%2» of «%3»"_s.arg(i + 1).arg(drawn, name)));
            QVERIFY2(letters > 3 || whole, qPrintable(u"card %1 cuts «%2»"_s.arg(i + 1).arg(name)));
        }
    }

    // Whatever the card's scale, what is tapped on it stays a finger's size.
    void cardTargetsStayTouchable() {
        QStringList lines;
        for (int i = 1; i <= 45; ++i)
            lines << QString::number(i) + u" 가나다라마바사아자"_s + QString::number(i % 10) + u" 여"_s;
        Room room(classOf(lines));
        for (const QSize size : {QSize(1024, 640), QSize(1920, 1080)}) {
            room.settle(size);
            room.settle(size);
            for (const QString& part : {u"-m"_s, u"-f"_s, u"-remove"_s, u"-take"_s, u"-give"_s}) {
                const QWidget* target = room.find(u"student-card-45"_s + part);
                QVERIFY2(target, qPrintable(part));
                QVERIFY2(target->width() >= kLeastTouch && target->height() >= kLeastTouch, qPrintable(part));
                // Inside its card, clear of the other targets.
                QVERIFY(target->parentWidget()->rect().contains(target->geometry()));
            }
            const QRect boy = room.find(u"student-card-45-m"_s)->geometry();
            const QRect girl = room.find(u"student-card-45-f"_s)->geometry();
            const QRect remove = room.find(u"student-card-45-remove"_s)->geometry();
            QVERIFY(!boy.intersects(girl) && !girl.intersects(remove));
            const QRect take = room.find(u"student-card-45-take"_s)->geometry();
            QVERIFY(!take.intersects(room.find(u"student-card-45-give"_s)->geometry()));
            QVERIFY(take.top() >= boy.bottom());
        }
    }

    void cardGridFits() {
        QStringList lines;
        for (int i = 1; i <= 25; ++i)
            lines << QString::number(i) + u" 학생"_s + QString::number(i);
        Room room(classOf(lines));
        room.settle({1920, 1080});
        auto* page = room.manager->findChild<StudentRosterPage*>();
        QVERIFY(!page->scrolls());
        QVERIFY(page->cardScale() >= 0.82 && page->cardScale() <= 2.2);
        // Too many to keep cards readable: the grid scrolls instead.
        for (int i = 26; i <= 200; ++i)
            lines << QString::number(i) + u" 학생"_s + QString::number(i);
        Room crowded(classOf(lines));
        crowded.settle({1024, 640});
        QVERIFY(crowded.manager->findChild<StudentRosterPage*>()->scrolls());
        QCOMPARE(crowded.manager->findChild<StudentRosterPage*>()->cardScale(), 0.82);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestStudentManager)
#include "tst_student_manager.moc"
