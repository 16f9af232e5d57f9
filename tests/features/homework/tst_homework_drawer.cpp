#include "app/board/board_page.h"
#include "app/veltro_app.h"
#include "core/data/board_data_store.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "features/common/long_press.h"
#include "features/homework/homework_chip.h"
#include "features/homework/homework_drawer.h"
#include "features/tools/side_drawer.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/temp_app_folder.h"
#include "support/ui_screenshot.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

const QDateTime kTuesday(QDate(2025, 3, 4), QTime(10, 15));

PassTxn grantOf(const QString& student, const QString& type, const QString& id) {
    return {.id = id, .student = student, .delta = 1, .kind = u"grant"_s, .reason = u"칭찬"_s, .at = 1, .type = type};
}

// Six students: 바다 joined after the homework's day, 다온 was away that day (sick). A homework that
// 가람 has done, a submission due the next day, and passes of two kinds: 나래 holds both, 라온 one.
AppConfig fixture(AppConfig c) {
    c.grade = 3;
    c.classNo = u"2"_s;
    c.students = {u"1 가람"_s, u"2 나래"_s, u"3 다온"_s, u"4 라온"_s, u"5 마루"_s, u"6 바다"_s};
    c.studentJoined = OrderedMap<QString, QString>{{u"바다"_s, u"20250310"_s}};
    c.attendance = {{.id = u"a1"_s,
                     .student = u"다온"_s,
                     .kind = u"absent"_s,
                     .from = u"20250304"_s,
                     .to = u"20250304"_s,
                     .reason = u"sick"_s}};
    c.homework = {{.id = u"hw1"_s, .text = u"수학 익힘"_s, .due = u"20250304"_s, .completedBy = {u"가람"_s}},
                  {.id = u"sub1"_s, .text = u"가정통신문"_s, .kind = HomeworkKind::submit, .due = u"20250305"_s}};
    c.passKinds = {{.id = u"k2"_s, .name = u"칭찬 쿠폰"_s, .uses = {u"homework"_s}}};
    c.passes = {grantOf(u"나래"_s, u"homework"_s, u"p1"_s), grantOf(u"나래"_s, u"homework"_s, u"p2"_s),
                grantOf(u"나래"_s, u"k2"_s, u"p3"_s), grantOf(u"라온"_s, u"homework"_s, u"p4"_s)};
    return c;
}

// The whole board over a temporary application folder, on a fake clock, with the drawer open on hw1.
struct Board {
    test::TempAppFolder folder;
    test::FakeClock clock{kTuesday};
    test::FakeTimers timers{&clock};
    ConfigStore store{nullptr, clock};
    BoardDataStore data{clock};
    std::unique_ptr<VeltroApp> root;

    Board() {
        QFile file(folder.file(u"config.json"_s));
        if (file.open(QIODevice::WriteOnly))
            file.write(json::dump(fixture(AppConfig{}).toJson()));
        file.close();
        store.load();
        root = std::make_unique<VeltroApp>(AppStores{&store, nullptr, nullptr, &data, nullptr},
                                           BoardController::Services{&clock, &timers, {}, {}});
        root->resize(1920, 1080);
        root->show();
        settle();
        open(u"hw1"_s);
    }

    [[nodiscard]] BoardController& board() const { return root->page()->controller(); }
    [[nodiscard]] HomeworkDrawer* drawer() const {
        return qobject_cast<HomeworkDrawer*>(root->page()->layer(u"homeworkDrawer"_s));
    }
    void settle() { timers.advance(0); }
    // A change made elsewhere (another screen) while the drawer is open.
    void edit(const std::function<void(AppConfig&)>& change) {
        store.update([&](const AppConfig& c) {
            AppConfig next = c;
            change(next);
            return next;
        });
        settle();
    }
    void open(const QString& id) {
        board().setDrawerHomework(id);
        settle();
    }
    void close() {
        board().setDrawerHomework(std::nullopt);
        settle();
    }
    template <class T = QWidget> [[nodiscard]] T* named(const QString& key) const {
        return drawer() ? drawer()->findChild<T*>(key) : nullptr;
    }
    // What a keyed part shows: a button's or label's text, else its accessible name; "-" when it is not there.
    [[nodiscard]] QString shown(const QString& key) const {
        QWidget* widget = named(key);
        if (!widget || !widget->isVisibleTo(drawer()))
            return u"-"_s;
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && widget->accessibleName().isEmpty())
            return button->text();
        if (auto* label = qobject_cast<BoardLabel*>(widget))
            return label->text();
        return widget->accessibleName();
    }
    // The rows of a table of keyed parts and texts that the drawer does not show, as "key: shown".
    [[nodiscard]] QStringList mismatches(const QList<std::pair<QString, QString>>& table) const {
        QStringList out;
        for (const auto& [key, text] : table) {
            if (shown(key) != text)
                out << key + u": "_s + shown(key);
        }
        return out;
    }
    void click(const QString& key) {
        QWidget* widget = named(key);
        QVERIFY2(widget, qPrintable(key));
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    // Holds a press on the keyed part until the student menu opens, and returns the menu.
    QMenu* longPress(const QString& key) {
        QWidget* widget = named(key);
        if (!widget)
            return nullptr;
        QTest::mousePress(widget, Qt::LeftButton, {}, widget->rect().center());
        timers.advance(LongPressFilter::kHoldMs);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->rect().center());
        return drawer()->findChild<QMenu*>(u"homework-student-menu"_s);
    }
    [[nodiscard]] Homework homework(const QString& id = u"hw1"_s) const {
        for (const Homework& hw : store.config().homework) {
            if (hw.id == id)
                return hw;
        }
        return {};
    }
    // The class's document as config.json holds it once the save is done.
    [[nodiscard]] AppConfig saved() const {
        QFuture<void> done = const_cast<ConfigStore&>(store).save();
        if (!QTest::qWaitFor([&] { return done.isFinished(); }, 30000))
            return {};
        QFile file(folder.file(u"config.json"_s));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const Result<Json> parsed = json::parse(file.readAll());
        if (!parsed.ok())
            return {};
        const Json& doc = parsed.value();
        const bool envelope = doc.is_object() && doc.contains("config");
        return AppConfig::fromJson(envelope ? doc["config"] : doc);
    }
    // Whether config.json holds what the board shows now.
    [[nodiscard]] bool savedAsShown() const {
        const AppConfig file = saved();
        return file.homework == store.config().homework && file.passes == store.config().passes;
    }
    [[nodiscard]] QStringList ledger() const {
        QStringList out;
        for (const PassTxn& txn : store.config().passes) {
            if (txn.kind != u"grant"_s || txn.reason != u"칭찬"_s)
                out << txn.kind + u' ' + txn.student + u' ' + txn.type + u' ' + txn.reason;
        }
        return out;
    }
};

// "label" or "label (off)" for each action entry of the menu, in order.
QStringList entriesOf(const QMenu* menu) {
    QStringList out;
    for (const QAction* action : menu->actions()) {
        if (action->objectName().isEmpty())
            continue;
        out << action->text() + (action->isEnabled() ? QString() : u" (off)"_s);
    }
    return out;
}

} // namespace

class TestHomeworkDrawer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void shortDueOfHandEditedDays_data() {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("shown");
        QTest::newRow("day text") << u"20250304"_s << u"3/4(화)"_s;
        QTest::newRow("short") << u"2025-3-1"_s << u"2025-3-1"_s;
        QTest::newRow("eight but no day") << u"2025-3-10"_s << u"2025-3-10"_s;
    }
    void shortDueOfHandEditedDays() {
        QFETCH(QString, day);
        QFETCH(QString, shown);
        QCOMPARE(shortDue(day), shown);
    }

    // What the drawer reads for the fixture, before and after the deadline is marked.
    void texts() {
        Board b;
        QVERIFY(b.drawer());
        QCOMPARE(b.drawer()->shownId(), u"hw1"_s);
        const QList<std::pair<QString, QString>> before{
            {u"side-drawer-title"_s, u"수학 익힘"_s},
            {u"homework-drawer-kind"_s, u"숙제"_s},
            {u"homework-tab-hw1"_s, u"수학 익힘 · 3/4(화)  1/4"_s},
            {u"homework-tab-sub1"_s, u"가정통신문 · 3/5(수)  0/5"_s},
            {u"homework-summary"_s, u"1 / 4명"_s},
            {u"homework-summary-missing"_s, u"아직 3명"_s},
            {u"homework-summary-absent"_s, u"결석 1명 · 셈에서 뺌"_s},
            {u"homework-summary-outcome"_s, u"-"_s},
            {u"homework-summary-makeup"_s, u"-"_s},
            {u"homework-joined-later"_s, u"이 숙제 후 전학 온 학생 1명은 대상이 아니에요"_s},
            {u"homework-target-button"_s, u"대상 고르기"_s},
            {u"homework-deadline-button"_s, u"마감 — 안 한 3명 표시"_s},
            {u"homework-clear-late"_s, u"-"_s},
            {u"homework-todo-hint"_s, u"3명 · 누르면 「했어요」로"_s},
            {u"student-card-나래"_s, u"나래"_s},
            {u"pass-button-나래"_s, u"면제권 3장"_s},
            {u"pass-button-라온"_s, u"면제권 1장"_s},
            {u"pass-button-마루"_s, u"-"_s},
            {u"student-card-바다"_s, u"-"_s},
            // The classroom sees the kind of absence only, never its reason.
            {u"done-chip-다온"_s, u"다온 · 결석"_s},
            {u"done-chip-가람"_s, u"가람"_s},
        };
        for (const auto& [key, text] : before)
            QCOMPARE(b.shown(key), text);

        b.click(u"homework-deadline-button"_s);
        QCOMPARE(b.homework().lateBy, (QStringList{u"나래"_s, u"라온"_s, u"마루"_s}));
        const QList<std::pair<QString, QString>> after{
            {u"homework-deadline-button"_s, u"-"_s},
            {u"homework-clear-late"_s, u"마감 표시 지우기"_s},
            {u"homework-summary-makeup"_s, u"보강 3명 · 3/10(월)까지"_s},
            {u"student-card-나래"_s, u"나래 · 보강"_s},
        };
        for (const auto& [key, text] : after)
            QCOMPARE(b.shown(key), text);
        // Once done, a late student's chip reads "보강" and the make-up chip counts the student.
        b.click(u"student-card-마루"_s);
        QCOMPARE(b.shown(u"done-chip-마루"_s), u"마루 · 보강"_s);
        QCOMPARE(b.shown(u"homework-summary-makeup"_s), u"보강 2명 · 3/10(월)까지 · 보강 마침 1명"_s);
        b.click(u"homework-clear-late"_s);
        QVERIFY(!b.homework().makeupDue);
        QVERIFY(b.homework().lateBy.isEmpty());

        // The target grid: 바다 is not there; a tap leaves a student out and the button counts it.
        b.click(u"homework-target-button"_s);
        QCOMPARE(b.shown(u"homework-target-button"_s), u"대상 고르기 마침"_s);
        QCOMPARE(b.shown(u"exclude-student-바다"_s), u"-"_s);
        QCOMPARE(b.shown(u"exclude-student-나래"_s), u"나래 · 대상"_s);
        b.click(u"exclude-student-나래"_s);
        QCOMPARE(b.homework().excluded, QStringList{u"나래"_s});
        QCOMPARE(b.shown(u"exclude-student-나래"_s), u"나래 · 대상 아님"_s);
        b.click(u"homework-target-button"_s);
        QCOMPARE(b.shown(u"homework-target-button"_s), u"대상 고르기 (1명 뺌)"_s);

        // Everyone done: the to-do area says so, and the item succeeded.
        b.click(u"student-card-라온"_s);
        QCOMPARE(b.shown(u"homework-all-done"_s), u"모두 했어요!"_s);
        QCOMPARE(b.shown(u"homework-summary-outcome"_s), u"성공"_s);
        QCOMPARE(b.shown(u"homework-summary"_s), u"3 / 3명"_s);

        // A tab shows its own item; the board's selection then switches it back.
        b.click(u"homework-tab-sub1"_s);
        QCOMPARE(b.drawer()->shownId(), u"sub1"_s);
        QCOMPARE(b.shown(u"homework-drawer-kind"_s), u"제출"_s);
        QCOMPARE(b.shown(u"pass-button-나래"_s), u"-"_s); // a submission takes no passes by default
        QCOMPARE(b.shown(u"homework-deadline-button"_s), u"마감 — 안 낸 5명 표시"_s);
        QVERIFY(b.savedAsShown());
    }

    // Changes made elsewhere (another screen, another tab's item) reach every tab's count, the shown item
    // and the pass buttons: nothing the drawer keeps between refreshes goes stale.
    void followsChangesMadeElsewhere() {
        Board b;
        b.edit([](AppConfig& c) { c.homework[1].completedBy = {u"가람"_s}; });
        QCOMPARE(b.shown(u"homework-tab-sub1"_s), u"가정통신문 · 3/5(수)  1/5"_s);
        b.edit([](AppConfig& c) {
            c.attendance.append({.id = u"a2"_s, .student = u"나래"_s, .kind = u"absent"_s, .from = u"20250305"_s, .to = u"20250305"_s});
        });
        QCOMPARE(b.shown(u"homework-tab-sub1"_s), u"가정통신문 · 3/5(수)  1/4"_s);
        QCOMPARE(b.shown(u"homework-tab-hw1"_s), u"수학 익힘 · 3/4(화)  1/4"_s);
        b.edit([](AppConfig& c) { c.homework[0].completedBy.append(u"마루"_s); });
        QCOMPARE(b.shown(u"homework-tab-hw1"_s), u"수학 익힘 · 3/4(화)  2/4"_s);
        QCOMPARE(b.shown(u"homework-summary"_s), u"2 / 4명"_s);
        b.edit([](AppConfig& c) { c.passes.append(grantOf(u"라온"_s, u"k2"_s, u"p9"_s)); });
        QCOMPARE(b.shown(u"pass-button-라온"_s), u"면제권 2장"_s);
        b.click(u"homework-tab-sub1"_s);
        b.edit([](AppConfig& c) { c.homework[0].text = u"수학 익힘 2"_s; });
        QCOMPARE(b.shown(u"homework-tab-hw1"_s), u"수학 익힘 2 · 3/4(화)  2/4"_s);
        QCOMPARE(b.drawer()->shownId(), u"sub1"_s);
    }

    // Passing: one kind spends at once, two kinds ask which, and a tap on the done chip gives back the
    // kind used. The menu's choosable entries for a present, an absent, a completed and a pass-using
    // student. An answer that comes after the drawer closed changes nothing.
    // A tap changes only what it must on screen; what stays is kept, and must still follow any change that
    // comes from elsewhere while the drawer is open: an absence recorded, the due day moved.
    void keptPartsFollowChangesWhileOpen() {
        Board b;
        QWidget* naraeTile = b.named(u"student-card-나래"_s);
        b.click(u"student-card-마루"_s);
        QCOMPARE(b.named(u"student-card-나래"_s), naraeTile);
        QCOMPARE(b.shown(u"done-chip-마루"_s), u"마루"_s);
        QCOMPARE(b.shown(u"homework-summary"_s), u"2 / 4명"_s);
        b.edit([](AppConfig& c) {
            c.attendance.append({.id = u"a2"_s, .student = u"라온"_s, .kind = u"absent"_s, .from = u"20250304"_s,
                                 .to = u"20250304"_s});
        });
        const QList<std::pair<QString, QString>> absent{
            {u"homework-summary"_s, u"2 / 3명"_s},
            {u"homework-summary-missing"_s, u"아직 1명"_s},
            {u"homework-summary-absent"_s, u"결석 2명 · 셈에서 뺌"_s},
            {u"homework-todo-hint"_s, u"1명 · 누르면 「했어요」로"_s},
            {u"homework-deadline-button"_s, u"마감 — 안 한 1명 표시"_s},
            {u"student-card-라온"_s, u"-"_s},
            {u"done-chip-라온"_s, u"라온 · 결석"_s},
        };
        QCOMPARE(b.mismatches(absent), QStringList());
        b.edit([](AppConfig& c) { c.homework[0].due = u"20250310"_s; });
        const QList<std::pair<QString, QString>> moved{
            {u"homework-summary"_s, u"2 / 6명"_s},
            {u"homework-summary-absent"_s, u"-"_s},
            {u"homework-joined-later"_s, u"-"_s},
            {u"student-card-라온"_s, u"라온"_s},
            {u"student-card-바다"_s, u"바다"_s},
            {u"done-chip-다온"_s, u"-"_s},
        };
        QCOMPARE(b.mismatches(moved), QStringList());
    }

    void menusAndPasses() {
        Board b;
        b.click(u"pass-button-라온"_s);
        QCOMPARE(b.homework().passUsedBy, QStringList{u"라온"_s});
        QCOMPARE(b.shown(u"done-chip-라온"_s), u"라온 · 면제"_s);

        const QList<std::pair<QString, QStringList>> cases{
            {u"student-card-나래"_s, {u"✓ 냄"_s, u"✗ 안 함"_s, u"쿠폰으로 면제 · 3장 남음"_s, u"결석"_s}},
            {u"done-chip-다온"_s,
             {u"✓ 냄"_s, u"✗ 안 함 (off)"_s, u"쿠폰으로 면제 · 남은 쿠폰 없음 (off)"_s, u"결석 표시 지우기"_s}},
            {u"done-chip-가람"_s,
             {u"✓ 냄 지우기"_s, u"✗ 안 함"_s, u"쿠폰으로 면제 · 남은 쿠폰 없음 (off)"_s, u"결석 (off)"_s}},
            {u"done-chip-라온"_s,
             {u"✓ 냄 지우기 (off)"_s, u"✗ 안 함"_s, u"면제 되돌리기 (쿠폰 돌려주기)"_s, u"결석 (off)"_s}},
        };
        for (const auto& [key, entries] : cases) {
            QMenu* menu = b.longPress(key);
            QVERIFY2(menu, qPrintable(key));
            QVERIFY(menu->isVisible());
            QCOMPARE(entriesOf(menu), entries);
            menu->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QMenu* menu = b.longPress(u"student-card-마루"_s);
        QVERIFY(menu);
        menu->findChild<QAction*>(u"menu-absent-마루"_s)->trigger();
        b.settle();
        QCOMPARE(b.homework().absentBy, QStringList{u"마루"_s});
        QCOMPARE(b.shown(u"done-chip-마루"_s), u"마루 · 결석"_s);

        b.click(u"pass-button-나래"_s);
        auto* dialog = b.root->findChild<QDialog*>(u"pass-choice"_s);
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), u"나래 — 어떤 쿠폰으로 면제할까요?"_s);
        QCOMPARE(dialog->findChild<QAbstractButton*>(u"pass-kind-homework"_s)->text(), u"숙제 면제권 (2장)"_s);
        QCOMPARE(dialog->findChild<QAbstractButton*>(u"pass-kind-k2"_s)->text(), u"칭찬 쿠폰 (1장)"_s);
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(u"pass-kind-k2"_s), Qt::LeftButton);
        b.settle();
        QCOMPARE(b.homework().passUsedBy, (QStringList{u"라온"_s, u"나래"_s}));
        b.click(u"done-chip-나래"_s);
        QCOMPARE(b.homework().passUsedBy, QStringList{u"라온"_s});
        QCOMPARE(b.shown(u"student-card-나래"_s), u"나래"_s);
        const QStringList ledger{u"use 라온 homework 수학 익힘"_s, u"use 나래 k2 수학 익힘"_s,
                                 u"refund 나래 k2 수학 익힘"_s};
        QCOMPARE(b.ledger(), ledger);

        // Late answers: a menu and the pass choice still open when the drawer goes.
        menu = b.longPress(u"student-card-나래"_s);
        QVERIFY(menu);
        const QPointer<QAction> lateDone = menu->findChild<QAction*>(u"menu-done-나래"_s);
        b.click(u"pass-button-나래"_s);
        dialog = b.root->findChild<QDialog*>(u"pass-choice"_s);
        QVERIFY(dialog);
        b.close();
        if (lateDone)
            lateDone->trigger();
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(u"pass-kind-k2"_s), Qt::LeftButton);
        b.settle();
        QVERIFY(!b.homework().completedBy.contains(u"나래"_s));
        QCOMPARE(b.ledger(), ledger);
        QVERIFY(b.savedAsShown());
    }

    // Two "＋1" taps give two passes; give-to-all leaves out pass users, excluded and absent students;
    // the counts shown are the drawer's own and go with it.
    void giving() {
        Board b;
        b.click(u"pass-button-라온"_s);  // a pass user
        b.click(u"student-card-마루"_s); // done, then left out
        b.click(u"homework-target-button"_s);
        b.click(u"exclude-student-마루"_s);
        b.click(u"homework-target-button"_s);
        b.click(u"done-chip-다온"_s); // absent, done anyway
        QCOMPARE(b.shown(u"done-chip-다온"_s), u"다온 · 결석 · 보강"_s);

        b.click(u"giving-toggle"_s);
        QCOMPARE(b.shown(u"giving-toggle"_s), u"면제권 주기 마침"_s);
        QCOMPARE(b.shown(u"homework-done-hint"_s), u"이름 밑 ＋1로 잘한 아이에게 한 장씩"_s);
        QCOMPARE(b.shown(u"give-pass-라온"_s), u"-"_s);
        QCOMPARE(b.shown(u"give-pass-다온"_s), u"-"_s);
        b.click(u"give-pass-가람"_s);
        b.click(u"give-pass-가람"_s);
        QCOMPARE(b.shown(u"give-pass-가람"_s), u"＋1 (받음 2)"_s);
        // A tap on a chip does nothing while giving.
        b.click(u"done-chip-가람"_s);
        QVERIFY(b.homework().completedBy.contains(u"가람"_s));

        b.click(u"student-card-나래"_s);
        QCOMPARE(b.shown(u"give-all"_s), u"낸 사람 2명 모두 한 장씩"_s);
        b.click(u"give-all"_s);
        QCOMPARE(b.shown(u"give-pass-나래"_s), u"＋1 (받음 1)"_s);
        QCOMPARE(b.ledger(), (QStringList{u"use 라온 homework 수학 익힘"_s, u"grant 가람 homework 「수학 익힘」 잘함"_s,
                                          u"grant 가람 homework 「수학 익힘」 잘함"_s,
                                          u"grant 가람 homework 「수학 익힘」 낸 사람"_s,
                                          u"grant 나래 homework 「수학 익힘」 낸 사람"_s}));

        // Another selection keeps giving mode; a drawer opened again starts afresh.
        b.open(u"sub1"_s);
        QCOMPARE(b.drawer()->shownId(), u"sub1"_s);
        QCOMPARE(b.shown(u"giving-toggle"_s), u"면제권 주기 마침"_s);
        b.close();
        QVERIFY(!b.drawer());
        b.open(u"hw1"_s);
        QCOMPARE(b.shown(u"giving-toggle"_s), u"면제권 주기"_s);
        b.click(u"giving-toggle"_s);
        QCOMPARE(b.shown(u"give-pass-가람"_s), u"＋1"_s);
        QVERIFY(b.savedAsShown());
    }

    // A tile turning late changes colour over the fade, not at once; tiles that keep their colours, and the
    // tiles of another item, start at rest.
    void lateTilesFade() {
        Board b;
        const auto fillOf = [&b](const QString& name) {
            QWidget* tile = b.named(u"student-card-"_s + name);
            const QImage picture = tile ? tile->grab().toImage() : QImage();
            return picture.isNull() ? QRgb(0) : picture.pixel(picture.width() - 6, picture.height() / 2);
        };
        const auto fadeOf = [&b](const QString& name) {
            QWidget* tile = b.named(u"student-card-"_s + name);
            auto* fade = tile ? tile->findChild<QVariantAnimation*>(u"homework-tile-fade"_s) : nullptr;
            return fade && fade->state() == QAbstractAnimation::Running ? fade : nullptr;
        };
        const QRgb surface = BoardTheme::of(b.drawer()).palette.surface.rgb();
        const QRgb late = homework_colors::missingSoft.rgb();
        QCOMPARE(fillOf(u"나래"_s), surface);
        QVERIFY(!fadeOf(u"나래"_s));

        b.click(u"homework-deadline-button"_s);
        QVariantAnimation* fade = fadeOf(u"나래"_s);
        QVERIFY(fade);
        QCOMPARE(fade->duration(), HomeworkDrawer::tileFadeMs);
        QCOMPARE(fillOf(u"나래"_s), surface);
        fade->setCurrentTime(HomeworkDrawer::tileFadeMs / 2);
        const QRgb halfway = fillOf(u"나래"_s);
        QVERIFY(halfway != surface && halfway != late);
        fade->setCurrentTime(HomeworkDrawer::tileFadeMs);
        QCOMPARE(fillOf(u"나래"_s), late);

        b.click(u"student-card-마루"_s);
        QVERIFY(!fadeOf(u"나래"_s));
        QCOMPARE(fillOf(u"나래"_s), late);
        b.click(u"homework-tab-sub1"_s);
        QVERIFY(!fadeOf(u"나래"_s));
        QCOMPARE(fillOf(u"나래"_s), surface);
    }

    // The drawer over the board, for a person to look at.
    // A long-kept class lists many items: the tabs past the first are made as the row scrolls to them, and a
    // tab made late shows its own item, whose students are ticked on that item.
    void tabsMadeOnScrolling() {
        Board b;
        b.edit([](AppConfig& c) {
            for (int i = 0; i < 90; ++i)
                c.homework << Homework{.id = u"late%1"_s.arg(i), .text = u"숙제 %1"_s.arg(i), .due = u"20250303"_s};
        });
        const auto listedNow = [&] {
            QStringList ids;
            for (const Homework& item : b.drawer()->inputs().items)
                ids << item.id;
            return ids;
        };
        QCOMPARE(listedNow().size(), 92);
        const auto tabs = [&] {
            return b.drawer()->findChildren<QAbstractButton*>(QRegularExpression(u"^homework-tab-"_s));
        };
        // The drawer opened from the first of them, as the board's homework card does.
        b.open(listedNow().first());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList listed = listedNow();
        QVERIFY(tabs().size() < listed.size());
        const QString last = listed.last();
        auto* bar = b.named<QScrollArea>(u"homework-tabs"_s)->horizontalScrollBar();
        for (int round = 0; round < 10 && !b.named(u"homework-tab-"_s + last); ++round) {
            bar->setValue(bar->maximum());
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        for (const QString& id : listed)
            QVERIFY2(b.named(u"homework-tab-"_s + id), qPrintable(id));
        QCOMPARE(tabs().size(), listed.size());
        const Homework item = b.homework(last);
        QCOMPARE(b.shown(u"homework-tab-"_s + last), item.text + u" · "_s + shortDue(*item.due) + u"  0/5"_s);
        b.click(u"homework-tab-"_s + last);
        QCOMPARE(b.drawer()->shownId(), last);
        b.click(u"student-card-나래"_s);
        QVERIFY(b.homework(last).completedBy.contains(u"나래"_s));
        QVERIFY(!b.homework(listed.first()).completedBy.contains(u"나래"_s));
    }

    // At the smallest board, an item with excluded names, late students and a make-up day: the action row
    // wraps and shows every button whole, and a ten-letter name shows whole in its to-do tile at both sizes.
    void longCaseFitsTheDrawer() {
        const QString longName = u"아나스타시아마리가하"_s;
        for (const QSize size : {QSize(1024, 640), QSize(1920, 1080)}) {
            Board b;
            b.edit([&](AppConfig& c) {
                c.students << u"7 "_s + longName << u"8 아나스타시아마리가호"_s;
                Homework& item = c.homework.first();
                item.excluded = {u"마루"_s, u"사라진 이름"_s};
                item.lateBy = {u"라온"_s};
                item.makeupDue = u"20250305"_s;
            });
            b.root->resize(size);
            b.settle();
            QVERIFY(QTest::qWaitFor([&] { return !b.drawer()->frame()->isSliding(); }, 2000));
            QCOMPARE(b.shown(u"homework-deadline-button"_s), u"마감 — 안 한 4명 표시"_s);
            auto* target = b.named(u"homework-target-button"_s);
            const QRect room = target->parentWidget()->rect();
            QList<QRect> placed;
            for (const QString& key :
                 {u"homework-target-button"_s, u"homework-deadline-button"_s, u"homework-clear-late"_s}) {
                QWidget* button = b.named(key);
                QVERIFY2(button && button->isVisible(), qPrintable(key));
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(key));
                QVERIFY2(room.contains(button->geometry()), qPrintable(key));
                for (const QRect& other : std::as_const(placed))
                    QVERIFY2(!other.intersects(button->geometry()), qPrintable(key));
                placed << button->geometry();
            }
            auto* tile = b.named<QAbstractButton>(u"student-card-"_s + longName);
            QVERIFY(tile && tile->isVisible());
            QCOMPARE(HomeworkDrawer::shownTileName(tile), longName);
        }
    }

    void pictures() {
        if (qEnvironmentVariableIsEmpty("VELTRO_PICTURES"))
            QSKIP("VELTRO_PICTURES is not set");
        for (const QString& palette : {u"cream"_s, u"grape"_s}) {
            for (const QSize size : {QSize(1920, 1080), QSize(1024, 640)}) {
                Board b;
                b.store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
                    return c.copyWith({.appearance = c.appearance.copyWith({.palette = palette})});
                });
                b.root->resize(size);
                b.settle();
                b.click(u"homework-deadline-button"_s);
                b.click(u"pass-button-라온"_s);
                const QString stem = u"homework-drawer-%1-%2x%3"_s.arg(palette).arg(size.width()).arg(size.height());
                QVERIFY(QTest::qWaitFor([&] { return !b.drawer()->frame()->isSliding(); }, 2000));
                QVERIFY(!test::saveScreenshot(*b.root, size, stem).isEmpty());
                b.click(u"giving-toggle"_s);
                QVERIFY(!test::saveScreenshot(*b.root, size, stem + u"-giving"_s).isEmpty());
                b.click(u"homework-target-button"_s);
                QVERIFY(!test::saveScreenshot(*b.root, size, stem + u"-targets"_s).isEmpty());
                b.click(u"homework-target-button"_s);
                for (const QString& name : {u"나래"_s, u"마루"_s})
                    b.click(u"student-card-"_s + name);
                QVERIFY(!test::saveScreenshot(*b.root, size, stem + u"-all-done"_s).isEmpty());
                QMenu* menu = b.longPress(u"done-chip-라온"_s);
                QVERIFY(menu);
                QVERIFY(menu->grab().save(test::saveScreenshot(*b.root, size, stem + u"-menu"_s)));
            }
        }
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestHomeworkDrawer)
#include "tst_homework_drawer.moc"
