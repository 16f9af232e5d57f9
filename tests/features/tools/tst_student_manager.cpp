#include "features/tools/student_manager.h"

#include "app/board/student_manager_wiring.h"
#include "core/actions/pass_actions.h"
#include "core/data/roster_import.h"
#include "core/model/json.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "features/tools/student_coupons_page.h"
#include "features/tools/student_manager_parts.h"
#include "features/tools/student_roster_page.h"
#include "features/tools/tool_shell.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/fixtures.h"
#include "support/recording_page_launcher.h"
#include "support/temp_app_folder.h"
#include "support/test_files.h"
#include "support/ui_screenshot.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTextEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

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
        QTest::newRow("digits alone are a name") << u"3"_s << QStringList{u"1 3"_s};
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

        // Removing a student before the open one keeps the same student open; removing the open one closes it.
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
        // A roster line added elsewhere while the tool is open is not picked up.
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
        QCOMPARE(room.manager->notice(), std::optional(notice));
        QCOMPARE(room.saved().students, expected.isEmpty() ? before : expected);
    }

    // 27 names over a roster of 3: numbered 1 to 27, the new names joined today; in text mode the editor
    // shows them.
    void importOverRoster() {
        Room room(classOf({u"1 학생01"_s, u"2 옛사람"_s, u"3 학생02"_s}));
        room.click(u"student-text-mode"_s);
        room.click(u"student-import"_s);
        Q_EMIT room.dialog(u"student-import-dialog"_s)->fileSelected(test::fixturePath(u"import/roster-27.csv"_s));
        QCOMPARE(room.manager->notice(), std::optional(u"27명을 넣었어요"_s));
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

    // The records page gets the lock flag; it stays while the teacher moves around and ends with the tool.
    void recordsLock() {
        Room room(classOf({u"1 가"_s}));
        room.click(u"student-menu-records"_s);
        QCOMPARE(room.recordsBuiltFor, QList<bool>{false});
        QVERIFY(room.find(u"records-locked"_s));
        room.unlockRecords();
        room.settle();
        QVERIFY(room.find(u"records-open"_s));
        room.click(u"student-menu-roster"_s);
        room.click(u"student-menu-records"_s);
        QVERIFY(room.manager->unlocked());
        QCOMPARE(room.manager->hint(), u"열려 있어요 — 학생 관리를 닫으면 다시 잠깁니다"_s);
        room.close();
        room.open();
        room.manager->pickMenu(StudentManager::Menu::records);
        QVERIFY(!room.manager->unlocked());
        QCOMPARE(room.recordsBuiltFor.last(), false);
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
