/*
 * Checks NoticeDayEditor. The static apply() is checked for each formatting tool against text and
 * a selection. Also checked: the starting item on a blank day, the status label, that a tool tap
 * stores text before editing it, and that the open-repeats control appears only when repeats exist
 * and stores text before it fires. Stage places a 60-pixel widget named "elsewhere" above the
 * editor, so tests can press outside the field.
 */
#include "features/notices/notice_day_editor.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "features/notices/notice_text_edit.h"
#include "support/ui_screenshot.h"
#include "support/ui_typing.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Tool = veltro::NoticeDayEditor::Tool;
using Applied = veltro::NoticeDayEditor::Applied;

// Lets Applied be used as a QTest data column.
Q_DECLARE_METATYPE(Applied)

namespace veltro {

namespace {

// Looks a tool up by its shown label. An unknown label returns a default Tool.
Tool toolNamed(const QString& label) {
    for (const Tool& tool : NoticeDayEditor::tools()) {
        if (tool.label == label) {
            return tool;
        }
    }
    return {};
}

struct Stage {
    QWidget root;
    QStringList calls;
    NoticeDayEditor* editor;

    explicit Stage(const NoticeDayEditor::Inputs& inputs) {
        BoardTheme::place(&root, BoardTheme{paletteOf(u"cream"_s), u"jua"_s, 1.0});
        auto* layout = new QVBoxLayout(&root);
        auto* other = new QWidget;
        other->setObjectName(u"elsewhere"_s);
        // The minimum height gives the outside widget a real area to click.
        other->setMinimumHeight(60);
        layout->addWidget(other);
        editor = new NoticeDayEditor(
            {[this] { calls << u"repeats"_s; }, [this](const QString& text) { calls << u"save "_s + text; }}, inputs);
        layout->addWidget(editor, 1);
        (void)test::renderWidget(root, QSize(1200, 700));
        QApplication::setActiveWindow(&root); // so fields can take the keyboard focus
    }
    // Reads the editor's status label by object name.
    QString status() { return root.findChild<BoardLabel*>(u"notice-editor-status"_s)->text(); }
    void click(const QString& key) {
        auto* target = root.findChild<QWidget*>(key);
        QVERIFY2(target, qPrintable(key));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
};

} // namespace

class TestNoticeDayEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void tools_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<Applied>("expected");
        // Applied holds the new text and cursor position. Here "**글자**" is inserted at 1 and the
        // cursor ends after it: 1 + 2 + 2 + 2 = 7.
        QTest::newRow("bold without selection") << u"굵게"_s << u"ab"_s << 1 << 1 << Applied{u"a**글자**b"_s, 7};
        // Selection 3–5 is wrapped in markers, and the cursor lands after the closing pair: 3 + 2
        // + 2 + 2 = 9.
        QTest::newRow("bold around a word") << u"굵게"_s << u"내일 소풍"_s << 3 << 5 << Applied{u"내일 **소풍**"_s, 9};
        QTest::newRow("heading at the start") << u"제목"_s << u"a\nb"_s << 0 << 0 << Applied{u"## a\nb"_s, 3};
        // Position 5 is the start of "cde", so "## " goes there and the cursor moves from 5 to 8.
        QTest::newRow("heading in the third line")
            << u"제목"_s << u"a\nb\ncde"_s << 5 << 5 << Applied{u"a\nb\n## cde"_s, 8};
        // A bullet line still gets a new "- " prefix, moving the cursor from 3 to 5.
        QTest::newRow("bullet on a bullet line") << u"목록"_s << u"- a"_s << 3 << 3 << Applied{u"- - a"_s, 5};
        // The rule goes after the selection end at 2 as "\n---\n", leaving the cursor at 2 + 5 =
        // 7.
        QTest::newRow("rule after a range") << u"구분선"_s << u"abc"_s << 0 << 2 << Applied{u"ab\n---\nc"_s, 7};
        // "- [ ] " is six characters before the text, so the cursor moves from 1 to 7.
        QTest::newRow("check box") << u"체크"_s << u"x"_s << 1 << 1 << Applied{u"- [ ] x"_s, 7};
    }
    void tools() {
        QFETCH(QString, tool);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(Applied, expected);
        QCOMPARE(NoticeDayEditor::apply(toolNamed(tool), text, start, end), expected);
    }

    void blankDayStartsWithAFirstItem() {
        // A blank day opens with "1. " and the cursor after it at 3. Saving still sends empty
        // text, so the starting item alone is never stored.
        Stage stage({QString(), 30, u"오늘 알림장을 적어주세요."_s, QString(), {}});
        QCOMPARE(stage.editor->field()->text(), u"1. "_s);
        QCOMPARE(stage.editor->field()->textCursor().position(), 3);
        QCOMPARE(stage.status(), u"저장됨"_s);
        stage.editor->save();
        QCOMPARE(stage.calls, QStringList{u"save "_s});
    }

    // A tool tapped while writing: the press outside the field stores the text, then the tool edits it.
    void toolTapStoresFirst() {
        Stage stage({u"우유"_s, 30, QString(), QString(), {}});
        stage.editor->field()->setFocus();
        QTRY_VERIFY(stage.editor->field()->hasFocus());
        test::typeText(stage.editor->field(), u" 당번"_s);
        // Typing switches the status from saved to writing.
        QCOMPARE(stage.status(), u"적는 중…"_s);
        stage.click(u"notice-tool-굵게"_s);
        // The press on the tool stores the text as typed, before the bold placeholder is added at
        // the cursor.
        QCOMPARE(stage.calls, QStringList{u"save 우유 당번"_s});
        QCOMPARE(stage.editor->field()->text(), u"우유 당번**글자**"_s);
        // The tool's own edit is not stored yet, so the status stays at writing.
        QCOMPARE(stage.status(), u"적는 중…"_s);

        stage.click(u"elsewhere"_s);
        // Pressing outside stores the edited text and brings the status back to saved.
        QCOMPARE(stage.calls.last(), u"save 우유 당번**글자**"_s);
        QCOMPARE(stage.status(), u"저장됨"_s);
    }

    void repeatsBoxOnlyWithRepeats() {
        Stage plain({u"a"_s, 30, QString(), QString(), {}});
        // isVisibleTo is used because the control is checked against the root, not the screen.
        QVERIFY(!plain.root.findChild<QWidget*>(u"notice-editor-open-repeats"_s)->isVisibleTo(&plain.root));

        NoticeRepeat repeat{u"r1"_s, u"실내화 가져오기"_s, {1}};
        Stage stage({u"a"_s, 30, QString(), u"3/4(화) 오전 8:05에 적음"_s, {repeat}});
        stage.editor->field()->setFocus();
        stage.click(u"notice-editor-open-repeats"_s);
        // Focus is set without waiting; the click still stores "a" before the repeats callback.
        QCOMPARE(stage.calls, (QStringList{u"save a"_s, u"repeats"_s})); // stored before the page switches
        QVERIFY(!test::saveScreenshot(stage.root, QSize(1200, 700), u"notice_day_editor"_s).isEmpty());
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestNoticeDayEditor)
#include "tst_notice_day_editor.moc"
