/*
 * Tests the recurring-homework panel in two settings. Panel opens it as an overlay on a full board
 * saved to disk, so edits are checked through the saved AppConfig and the homework it posts. Stage
 * puts the panel alone on a themed root and records its add, update and remove callbacks as
 * strings. Both helpers find widgets by object name, scoped to the new-rule box or to a rule's row
 * "repeat-row-<id>". The cases cover the new-rule defaults, the order of the add checks, adding,
 * target, weekday, lead and last-day edits, the last-day dialog's span, and saving a row title
 * when typing ends.
 */
#include "features/homework/homework_repeats_panel.h"

#include "core/logic/homework/passes.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "features/common/bottom_message.h"
#include "features/common/weekday_picker.h"
#include "features/homework/entry_kind_picker.h"
#include "features/homework/pass_type_picker.h"
#include "features/homework/repeat_pickers.h"
#include "support/ui_board.h"
#include "support/ui_typing.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// 2025-03-04 is a Tuesday and is the board's "now"; Stage passes the same day as "20250304".
const QDateTime kTuesday(QDate(2025, 3, 4), QTime(10, 15));
// Roster lines carry a leading number and sometimes a trailing "(남)", while saved exclusions hold
// bare names such as "김가람", as targetChangesReachTheFile shows.
const QStringList kRoster{u"1 김가람 (남)"_s, u"2 이나래"_s, u"3 박다온"_s};

// A stored rule on weekdays 2 and 4 with one of three students left out, so its row shows "2/3",
// starting 2025-03-01, which appears as "3/1" in summaries.
HomeworkRepeat storedRule() {
    HomeworkRepeat rule;
    rule.id = u"r1"_s;
    rule.text = u"받아쓰기"_s;
    rule.weekdays = {2, 4};
    rule.excluded = {u"이나래"_s};
    rule.from = u"20250301"_s;
    return rule;
}

// The board with the repeats panel open over a class of three.
struct Panel {
    // The board built at kTuesday from a config edited by the constructor's lambda.
    test::BoardOnDisk board;
    QWidget* panel = nullptr;

    // more receives the config after roster and rules are set, so a case can add saved homework on
    // top; when empty the config is used as is.
    explicit Panel(QList<HomeworkRepeat> rules = {}, QStringList roster = kRoster,
                   const std::function<AppConfig(AppConfig)>& more = {})
        : board(kTuesday, [&](AppConfig c) {
              c.students = roster;
              c.homeworkRepeats = rules;
              return more ? more(c) : c;
          }) {
        // The repeats overlay is opened at once, and every lookup below is scoped to it.
        panel = board.open(Overlay::homeworkRepeats);
    }

    [[nodiscard]] QWidget* box() const { return board.find(u"repeat-new-box"_s, panel); }
    [[nodiscard]] QWidget* row(const QString& id = u"r1"_s) const { return board.find(u"repeat-row-"_s + id, panel); }
    // Returns an empty string when nothing matches or the match is not a button, so a comparison
    // fails instead of dereferencing null.
    [[nodiscard]] QString text(const QString& key, const QWidget* in) const {
        auto* button = board.find<QAbstractButton>(key, in);
        return button ? button->text() : QString();
    }
    void typeTitle(const QString& text) {
        auto* field = board.find<QLineEdit>(u"repeat-new-title"_s, panel);
        field->setFocus();
        test::typeText(field, text);
    }
    [[nodiscard]] QString message() const { return board.page().message()->text(); }
    // Reads the saved file on each call; value(at) yields a default HomeworkRepeat when at is out
    // of range.
    [[nodiscard]] HomeworkRepeat savedRule(qsizetype at = 0) {
        const QList<HomeworkRepeat> rules = board.saved().homeworkRepeats;
        return rules.value(at);
    }
};

// The panel alone on a themed page, for what it shows; the calls it makes are written down.
struct Stage {
    // Owns the panel through the layout installed on it.
    QWidget root;
    QStringList calls;
    HomeworkRepeatsPanel* panel;

    // The inputs are the rules, all pass kinds built from empty arguments, the roster, and today
    // "20250304"; onClose is left empty, and an update records the id with the new last day or
    // nothing.
    explicit Stage(QList<HomeworkRepeat> rules = {}, QStringList roster = kRoster, const QString& palette = {}) {
        BoardTheme::place(&root, BoardTheme{paletteOf(palette), u"jua"_s, 1.0});
        auto* column = new QVBoxLayout(&root);
        panel = new HomeworkRepeatsPanel(
            {.onAdd = [this](const HomeworkRepeat& r) { calls << u"add "_s + r.text; },
             .onUpdate = [this](const QString& id,
                                const HomeworkRepeat& r) { calls << u"update "_s + id + u' ' + r.until.value_or(QString()); },
             .onRemove = [this](const QString& id) { calls << u"remove "_s + id; },
             .onClose = {}},
            {rules, allPassKinds({}, {}, {}), roster, u"20250304"_s});
        column->addWidget(panel);
        // Showing and activating the root lets the visibility-based find match and lets mouse
        // clicks land.
        root.resize(1280, 800);
        root.show();
        QApplication::setActiveWindow(&root);
    }
    [[nodiscard]] QWidget* find(const QString& key, const QWidget* in = nullptr) const {
        // Returns the first visible match under in, or under root when in is null, so hidden
        // widgets with the same name are skipped.
        for (QWidget* w : (in ? in : &root)->findChildren<QWidget*>(key)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    template <class T> [[nodiscard]] T* find(const QString& key, const QWidget* in = nullptr) const {
        return qobject_cast<T*>(find(key, in));
    }
    void click(const QString& key, const QWidget* in = nullptr) {
        QWidget* target = find(key, in);
        // QVERIFY2 returns only from this helper; the failure is still recorded and the calling
        // case carries on.
        QVERIFY2(target, qPrintable(key));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
    [[nodiscard]] QWidget* box() const { return find(u"repeat-new-box"_s); }
    [[nodiscard]] QWidget* row(const QString& id = u"r1"_s) const { return find(u"repeat-row-"_s + id); }
    [[nodiscard]] QString text(const QString& key, const QWidget* in) const {
        auto* button = find<QAbstractButton>(key, in);
        return button ? button->text() : QString();
    }
    [[nodiscard]] QString message() const {
        // Looks for the first BottomMessage under root and gives an empty string when none exists.
        auto* bar = root.findChild<BottomMessage*>();
        return bar ? bar->text() : QString();
    }
};

} // namespace

class TestHomeworkRepeats : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // The new-rule box starts as homework on weekday 5, posting a week ahead, all 3 of 3 targeted,
    // no last day and no pass; without a last day there is no clear button.
    void opensOnTheStartRule() {
        Stage p;
        const QWidget* box = p.box();
        QVERIFY(box);
        QCOMPARE(p.find<EntryKindPicker>(u"kind-toggle"_s, box)->inputs().selected, EntryKind::homework);
        QCOMPARE(p.find<WeekdayPicker>(u"weekday-picker"_s, box)->selected(), QList<qint64>{5});
        QCOMPARE(p.text(u"lead-picker"_s, box), u"📤 1주 전에 올리기"_s);
        QCOMPARE(p.text(u"target-picker"_s, box), u"🙋 명단 3/3"_s);
        QCOMPARE(p.text(u"until-picker"_s, box), u"죽 계속"_s);
        QCOMPARE(p.find<PassTypePicker>(u"pass-picker"_s, box)->text(), u"🎟 쿠폰 사용 없음"_s);
        QCOMPARE(p.find<QLineEdit>(u"repeat-new-title"_s, box)->placeholderText(), u"예: 독서록 쓰기"_s);
        QVERIFY(!p.find(u"until-clear"_s, box));
    }

    // Each row leaves exactly one earlier check failing, so the message shows which check runs
    // first: blank title, then no weekday even with an empty roster, then nobody to target. An
    // empty roster and an all-off target list give the same message.
    void addChecksRunInOrder_data() {
        QTest::addColumn<bool>("submit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("noWeekday");
        QTest::addColumn<QStringList>("roster");
        QTest::addColumn<bool>("nobodyTargeted");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank submission title")
            << true << u"   "_s << true << QStringList() << true << u"되풀이 제출 제목을 입력해 주세요."_s;
        QTest::newRow("no weekday, even with an empty roster")
            << false << u"독서록"_s << true << QStringList() << true << u"되풀이할 마감 요일을 한 개 이상 선택해 주세요."_s;
        QTest::newRow("empty roster") << false << u"독서록"_s << false << QStringList() << false
                                      << u"명단에서 대상 학생을 한 명 이상 추가해 주세요."_s;
        QTest::newRow("nobody targeted")
            << false << u"독서록"_s << false << kRoster << true << u"명단에서 대상 학생을 한 명 이상 추가해 주세요."_s;
    }
    void addChecksRunInOrder() {
        QFETCH(bool, submit);
        QFETCH(QString, title);
        QFETCH(bool, noWeekday);
        QFETCH(QStringList, roster);
        QFETCH(bool, nobodyTargeted);
        QFETCH(QString, message);
        Stage p({}, roster);
        QWidget* box = p.box();
        if (submit)
            p.click(u"entry-kind-submit"_s, box);
        // Clicking weekday 5 turns off the only default weekday.
        if (noWeekday)
            p.click(u"weekday-5"_s, box);
        // With an empty roster there is nothing to turn off; otherwise switching "전체" off leaves
        // nobody targeted.
        if (nobodyTargeted && !roster.isEmpty()) {
            p.click(u"target-picker"_s, box);
            p.click(u"target-all"_s, box);
            p.find(u"target-popup"_s, box)->close();
        }
        auto* field = p.find<QLineEdit>(u"repeat-new-title"_s, box);
        field->setFocus();
        test::typeText(field, title);
        p.click(u"repeat-add"_s, box);
        QCOMPARE(p.message(), message);
        // A failed check makes no add call at all.
        QVERIFY(p.calls.isEmpty());
        QCOMPARE(field->text(), title); // kept for a second try
    }

    // An add empties the title alone; the rule keeps "no pass" as an empty list and posts at the next tick.
    void addingKeepsTheChoices() {
        Panel p;
        QWidget* box = p.box();
        QVERIFY(p.board.click(u"entry-kind-submit"_s, box));
        QVERIFY(p.board.click(u"weekday-2"_s, box));
        // The surrounding spaces are trimmed in the stored title.
        p.typeTitle(u" 수학 익힘책 "_s);
        QVERIFY(p.board.click(u"repeat-add"_s, box));
        const HomeworkRepeat added = p.savedRule();
        QCOMPARE(added.text, u"수학 익힘책"_s);
        QCOMPARE(added.kind, HomeworkKind::submit);
        // Weekday 2 is added to the default 5, giving {2, 5}.
        QCOMPARE(added.weekdays, (QList<qint64>{2, 5}));
        QCOMPARE(added.leadDays, std::optional<qint64>(7));
        // "No pass" is stored as an empty list, not as an absent value.
        QCOMPARE(added.passTypes, std::optional<QStringList>(QStringList()));
        QVERIFY(!added.id.isEmpty());
        // Only the title is cleared; kind and weekdays stay for the next rule.
        QCOMPARE(p.board.find<QLineEdit>(u"repeat-new-title"_s, box)->text(), QString());
        QCOMPARE(p.board.find<EntryKindPicker>(u"kind-toggle"_s, box)->inputs().selected, EntryKind::submit);
        QCOMPARE(p.board.find<WeekdayPicker>(u"weekday-picker"_s, box)->selected(), (QList<qint64>{2, 5}));

        // Enter adds too, with the syllable still being composed.
        auto* field = p.board.find<QLineEdit>(u"repeat-new-title"_s, box);
        p.typeTitle(u"일"_s);
        // A preedit "기" with no commit string: Enter must take it in, so the stored title is "일"
        // plus "기".
        QInputMethodEvent composing(u"기"_s, {});
        QCoreApplication::sendEvent(field, &composing);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(p.savedRule(1).text, u"일기"_s);
        QCOMPARE(field->text(), QString());
        QCOMPARE(p.savedRule(1).weekdays, (QList<qint64>{2, 5}));
        // The new rule's row appears under its generated id.
        QVERIFY(p.row(added.id));

        // One tick posts homework for the new rule, found by its repeatId and text.
        p.board.board().tick();
        const QList<Homework> posted = p.board.saved().homework;
        QVERIFY(std::any_of(posted.cbegin(), posted.cend(),
                            [&](const Homework& h) { return h.repeatId == added.id && h.text == added.text; }));
    }

    // Turning "전체" off reports the mode and then the list; both reach the stored rule, and chip taps
    // keep the pop-up open.
    void targetChangesReachTheFile() {
        Panel p({storedRule()});
        QWidget* row = p.row();
        QVERIFY(row);
        QCOMPARE(p.text(u"target-picker"_s, row), u"🙋 명단 2/3"_s);
        QVERIFY(p.board.click(u"target-picker"_s, row));
        // Turning "전체" off saves targetFromAll false and excludes every roster name by bare name,
        // while the rule's start day stays.
        QVERIFY(p.board.click(u"target-all"_s));
        HomeworkRepeat saved = p.savedRule();
        QCOMPARE(saved.targetFromAll, false);
        QCOMPARE(saved.excluded, (QStringList{u"김가람"_s, u"이나래"_s, u"박다온"_s}));
        QCOMPARE(saved.from, std::optional<QString>(u"20250301"_s));

        // Each chip tap re-includes one student and the pop-up stays open; after two taps only 이나래
        // is left out, so the count is back to 2/3.
        QVERIFY(p.board.click(u"target-박다온"_s));
        QVERIFY(p.board.find(u"target-popup"_s));
        QVERIFY(p.board.click(u"target-김가람"_s));
        QVERIFY(p.board.find(u"target-popup"_s));
        saved = p.savedRule();
        QCOMPARE(saved.excluded, QStringList{u"이나래"_s});
        QCOMPARE(p.text(u"target-picker"_s, p.row()), u"🙋 명단 2/3"_s);
    }

    void rowPickersReachTheFile() {
        HomeworkRepeat rule = storedRule();
        // A last day is set so the row offers until-clear; posted is a homework item already
        // created from r1.
        rule.until = u"20250630"_s;
        Homework posted;
        posted.id = u"h1"_s;
        posted.text = u"받아쓰기"_s;
        posted.due = u"20250306"_s;
        posted.repeatId = u"r1"_s;
        posted.createdAt = kTuesday.toMSecsSinceEpoch();
        Panel p({rule}, kRoster, [&](AppConfig c) {
            c.homework = {posted};
            return c;
        });
        // "weekday-all" selects Monday through Friday as 1 to 5.
        QVERIFY(p.board.click(u"weekday-all"_s, p.row()));
        QCOMPARE(p.savedRule().weekdays, (QList<qint64>{1, 2, 3, 4, 5}));

        // openMenu returns the lead menu; it has five choices, and the third is two days ahead.
        QMenu* menu = p.board.find<LeadPicker>(u"lead-picker"_s, p.row())->openMenu();
        QCOMPARE(menu->actions().size(), 5);
        menu->actions().at(2)->trigger();
        // The saved file is read only after settle.
        p.board.settle();
        QCOMPARE(p.savedRule().leadDays, std::optional<qint64>(2));
        QCOMPARE(p.text(u"lead-picker"_s, p.row()), u"📤 2일 전에 올리기"_s);

        QCOMPARE(p.text(u"until-picker"_s, p.row()), u"6/30까지"_s);
        // Clearing the last day stores an absent value and leaves the weekdays alone.
        QVERIFY(p.board.click(u"until-clear"_s, p.row()));
        QCOMPARE(p.savedRule().until, std::optional<QString>());
        QCOMPARE(p.savedRule().weekdays, (QList<qint64>{1, 2, 3, 4, 5}));
        QCOMPARE(p.text(u"until-picker"_s, p.row()), u"죽 계속"_s);

        // Removing the rule leaves what it posted.
        QVERIFY(p.board.click(u"repeat-remove"_s, p.row()));
        // Removing the rule deletes it from the file, but h1 stays with its repeatId r1.
        const AppConfig saved = p.board.saved();
        QVERIFY(saved.homeworkRepeats.isEmpty());
        QVERIFY(std::any_of(saved.homework.cbegin(), saved.homework.cend(),
                            [](const Homework& h) { return h.id == u"h1"_s && h.repeatId == u"r1"_s; }));
        // The row goes with the rule.
        QVERIFY(!p.row());
    }

    // A stored 20 is shown as 14, a missing value as one week, and 0 as posting on the due
    // morning.
    void storedLeadIsShownWithinItsLimits_data() {
        QTest::addColumn<std::optional<qint64>>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("20 shows as 14") << std::optional<qint64>(20) << u"📤 14일 전에 올리기"_s;
        QTest::newRow("absent shows as a week") << std::optional<qint64>() << u"📤 1주 전에 올리기"_s;
        QTest::newRow("0 is the due morning") << std::optional<qint64>(0) << u"📤 마감일 아침에 올리기"_s;
    }
    void storedLeadIsShownWithinItsLimits() {
        QFETCH(std::optional<qint64>, stored);
        QFETCH(QString, shown);
        HomeworkRepeat rule = storedRule();
        rule.leadDays = stored;
        Stage p({rule});
        QCOMPARE(p.text(u"lead-picker"_s, p.row()), shown);
    }

    // With today 2025-03-04, a last day of today is still running and its next due is that
    // Tuesday, while yesterday counts as ended. A day not in yyyyMMdd form is shown verbatim and
    // treated as ended.
    void lastDayAgainstToday_data() {
        QTest::addColumn<QString>("until");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("summary");
        QTest::newRow("today has not ended") << u"20250304"_s << u"3/4까지"_s << u"3/1~3/4 · 다음 3/4(화)"_s;
        QTest::newRow("yesterday has") << u"20250303"_s << u"3/3까지 (끝남)"_s << u"3/1~3/3 · 앞으로 올라올 것 없음"_s;
        QTest::newRow("a hand-made day is shown as it stands")
            << u"2025-6-1"_s << u"2025-6-1까지 (끝남)"_s << u"3/1~2025-6-1 · 앞으로 올라올 것 없음"_s;
    }
    void lastDayAgainstToday() {
        QFETCH(QString, until);
        QFETCH(QString, shown);
        QFETCH(QString, summary);
        HomeworkRepeat rule = storedRule();
        rule.until = until;
        Stage p({rule});
        QCOMPARE(p.text(u"until-picker"_s, p.row()), shown);
        QCOMPARE(p.find<BoardLabel>(u"repeat-summary"_s, p.row())->text(), summary);
    }

    // The picker spans the year before today's to two years after it and opens on the rule's last day, or
    // on today when the stored day cannot be read.
    void lastDayPicker_data() {
        // Today is 2025-03-04, so the span is 2024-01-01 to 2027-01-01; a stored 2099 day is
        // pulled back to the span's end.
        QTest::addColumn<QString>("until");
        QTest::addColumn<QDate>("opensOn");
        QTest::newRow("a stored day") << u"20250630"_s << QDate(2025, 6, 30);
        QTest::newRow("no day") << QString() << QDate(2025, 3, 4);
        QTest::newRow("an unreadable day") << u"2025-6-1"_s << QDate(2025, 3, 4);
        QTest::newRow("far outside the span") << u"20990101"_s << QDate(2027, 1, 1);
    }
    void lastDayPicker() {
        QFETCH(QString, until);
        QFETCH(QDate, opensOn);
        HomeworkRepeat rule = storedRule();
        if (!until.isEmpty())
            rule.until = until;
        Stage p({rule});
        // openPicker returns the dialog itself, holding both a calendar and a typed date field.
        QDialog* dialog = p.find<RepeatUntilPicker>(u"until-picker"_s, p.row())->openPicker();
        QVERIFY(dialog);
        auto* calendar = dialog->findChild<QCalendarWidget*>();
        QCOMPARE(calendar->minimumDate(), QDate(2024, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2027, 1, 1));
        QCOMPARE(calendar->selectedDate(), opensOn);
        auto* typed = dialog->findChild<QDateEdit*>(u"date-picker-field"_s);
        QCOMPARE(typed->accessibleName(), u"마지막 날"_s);
        // Typing a date moves the calendar, and confirming sends one update with the day in
        // yyyyMMdd form.
        typed->setDate(QDate(2025, 7, 18));
        QCOMPARE(calendar->selectedDate(), QDate(2025, 7, 18));
        QTest::mouseClick(dialog->findChild<QWidget*>(u"date-picker-confirm"_s), Qt::LeftButton);
        QCOMPARE(p.calls, QStringList{u"update r1 20250718"_s});
    }

    // A title typed in a row is stored however the typing ends.
    void rowTitleIsStored() {
        Panel p({storedRule()});
        const auto retype = [&](const QString& text) {
            auto* title = p.board.find<QLineEdit>(u"repeat-title"_s, p.row());
            title->setFocus();
            // Selecting all first lets the typing replace the old title instead of appending to
            // it.
            title->selectAll();
            test::typeText(title, text);
        };
        retype(u"받아쓰기 2단계"_s);
        QVERIFY(p.board.click(u"tool-shell-title"_s, p.panel)); // a tap outside
        QCOMPARE(p.savedRule().text, u"받아쓰기 2단계"_s);

        retype(u"받아쓰기 3단계"_s);
        p.board.find(u"repeat-new-title"_s, p.panel)->setFocus(); // the focus moves on
        QCOMPARE(p.savedRule().text, u"받아쓰기 3단계"_s);

        retype(u"받아쓰기 4단계"_s);
        p.board.board().openOverlay(Overlay::focus); // a bell screen replaces the panel
        QCOMPARE(p.savedRule().text, u"받아쓰기 4단계"_s);
        // The title saves did not touch the rule's weekdays, which stay {2, 4}.
        QCOMPARE(p.savedRule().weekdays, (QList<qint64>{2, 4}));
    }


    // The target pop-up of a row, for a person to look at: a class of 25 with two left out.
    void targetPopupPictures() {
        // Builds 25 numbered lines like "1 김가람", matching the roster's numbered form.
        QStringList roster;
        for (const QString& name : u"김가람 이나래 박다온 최라온 정하늘 강바다 조은별 윤서준 장하린 임도윤 한지우 오세아 서예린 "
                                   u"신민준 권나윤 황시우 안채원 송지호 류하은 전우진 홍서윤 고은우 문지안 양하준 손유나"_s.split(u' '))
            roster << QString::number(roster.size() + 1) + u' ' + name;
        HomeworkRepeat rule = storedRule();
        rule.excluded = {u"이나래"_s, u"한지우"_s};
        // VELTRO_SCREENSHOT_DIR comes from the build; mkpath creates it when missing.
        QVERIFY(QDir().mkpath(QStringLiteral(VELTRO_SCREENSHOT_DIR)));
        // A fresh Stage for each palette, each saved as repeat-targets-<palette>.png.
        for (const QString& palette : {u"cream"_s, u"forest"_s}) {
            Stage p({rule}, roster, palette);
            p.click(u"target-picker"_s, p.row());
            QWidget* popup = p.find(u"target-popup"_s, p.row());
            QVERIFY(popup);
            QVERIFY(popup->grab().save(u"%1/repeat-targets-%2.png"_s.arg(QStringLiteral(VELTRO_SCREENSHOT_DIR), palette)));
            popup->close();
        }
    }
};

} // namespace veltro

// QTEST_MAIN builds the application and runs the slots; the moc include serves the Q_OBJECT class
// in this .cpp.
QTEST_MAIN(veltro::TestHomeworkRepeats)
#include "tst_homework_repeats.moc"
