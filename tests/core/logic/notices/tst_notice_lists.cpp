/*
 * Checks list editing in the notice editor. Enter on a numbered, bulleted or check box line
 * continues the list and renumbers below, and Enter on an empty item ends it. Backspace on an
 * empty item joins it to the line above, and trimming drops empty markers at the end. The parse
 * and show helpers turn a one-line case into text and caret and back, so every result, including
 * no edit at all, is compared as one string.
 */
#include "core/logic/notices/notice_lists.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Cases are written as the editor shows them: ⏎ is a line break and | the caret.
ListEdit parse(const QString& shown) {
    QString text = shown;
    // Breaks are replaced before the caret is found, so its index counts real breaks.
    text.replace(u'⏎', u'\n');
    const qsizetype caret = text.indexOf(u'|');
    // The index is taken before the bar is removed, so it points at the character that followed
    // the bar.
    text.remove(u'|');
    // Without a bar, the caret goes to the end of the text.
    return ListEdit{.text = text, .caret = caret < 0 ? text.size() : caret};
}

// No edit, meaning the key is not handled as a list edit, shows as (none).
QString show(const std::optional<ListEdit>& edit) {
    if (!edit)
        return u"(none)"_s;
    QString text = edit->text;
    text.insert(edit->caret, u'|');
    text.replace(u'\n', u'⏎');
    return text;
}

} // namespace

class TestNoticeLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void enter_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("numbered") << u"1. 사과|"_s << u"1. 사과⏎2. |"_s;
        // Items below the new one are renumbered from it.
        QTest::newRow("renumbers below") << u"1. 사과|⏎2. 배"_s << u"1. 사과⏎2. |⏎3. 배"_s;
        QTest::newRow("nine to ten") << u"9. 가|"_s << u"9. 가⏎10. |"_s;
        QTest::newRow("keeps indent") << u"  9. 가|"_s << u"  9. 가⏎  10. |"_s;
        // Text after the caret moves into the new item, and the caret ends after it.
        QTest::newRow("splits the item") << u"1. a|b"_s << u"1. a⏎2. b|"_s;
        // Blanks at the start of the moved text are dropped.
        QTest::newRow("split item loses blanks") << u"1. a|  b⏎2. c"_s << u"1. a⏎2. b|⏎3. c"_s;
        // A ticked box continues with an empty one.
        QTest::newRow("ticked box gives empty box") << u"- [x] 숙제|"_s << u"- [x] 숙제⏎- [ ] |"_s;
        QTest::newRow("bullet") << u"- 우유|"_s << u"- 우유⏎- |"_s;
        QTest::newRow("bullet mid line") << u"- 우|유"_s << u"- 우⏎- |유"_s;
        // A bullet needs a blank after the hyphen.
        QTest::newRow("hyphen without blank") << u"-우유|"_s << u"(none)"_s;
        QTest::newRow("plain text") << u"안녕|"_s << u"(none)"_s;
        // With the caret inside the marker, no list edit is made.
        QTest::newRow("caret inside the marker") << u"1|. 가"_s << u"(none)"_s;
        // Enter on an empty item clears its marker and ends the list; the item below keeps its
        // number.
        QTest::newRow("empty item ends the list") << u"1. 가⏎2. |⏎3. 나"_s << u"1. 가⏎|⏎3. 나"_s;
        QTest::newRow("empty bullet ends the list") << u"- 가⏎- |"_s << u"- 가⏎|"_s;
        QTest::newRow("second line of text") << u"메모⏎1. 가|"_s << u"메모⏎1. 가⏎2. |"_s;
        // Leading zeros are dropped when the run is renumbered.
        QTest::newRow("leading zero") << u"01. 가|⏎02. 나"_s << u"1. 가⏎2. |⏎3. 나"_s;
        // Numbers are handled as digit text, so twenty nines still step to the next number without
        // overflow.
        QTest::newRow("number past any integer")
            << u"99999999999999999999. 가|"_s << u"99999999999999999999. 가⏎100000000000000000000. |"_s;
    }
    void enter() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        const ListEdit in = parse(before);
        QCOMPARE(show(enterInList(in.text, in.caret)), after);
    }

    void enterClampsTheCaret() {
        // A caret past the end acts as the end; a negative caret gives no edit.
        QCOMPARE(show(enterInList(u"1. 가"_s, 99)), u"1. 가⏎2. |"_s);
        QCOMPARE(show(enterInList(u"1. 가"_s, -5)), u"(none)"_s);
        // Empty text gives no edit.
        QCOMPARE(show(enterInList(QString(), 0)), u"(none)"_s);
    }

    void backspace_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The empty item goes with the break before it, and the run below renumbers from the item
        // above: 1, then 2.
        QTest::newRow("joins and renumbers") << u"1. 가⏎5. |⏎7. 나"_s << u"1. 가|⏎2. 나"_s;
        // On the first line only the marker goes; the break stays.
        QTest::newRow("first line keeps its break") << u"1. |⏎2. 가"_s << u"|⏎2. 가"_s;
        QTest::newRow("line with text") << u"1. 가⏎2. 나|"_s << u"(none)"_s;
        // The caret must stand after the marker, not before it.
        QTest::newRow("caret at line start") << u"1. 가⏎|2. "_s << u"(none)"_s;
        QTest::newRow("caret at text start") << u"|1. "_s << u"(none)"_s;
        QTest::newRow("check box marker") << u"- [x] 가⏎- [ ] |"_s << u"- [x] 가|"_s;
        // Below plain text, the run keeps its first number and renumbers from it: 5, then 6.
        QTest::newRow("renumbers the run below text") << u"메모⏎3. |⏎5. 나⏎9. 다"_s << u"메모|⏎5. 나⏎6. 다"_s;
        // A caret inside the marker still removes the whole empty item.
        QTest::newRow("caret inside the marker") << u"가⏎1|. "_s << u"가|"_s;
    }
    void backspace() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        const ListEdit in = parse(before);
        QCOMPARE(show(backspaceInList(in.text, in.caret)), after);
    }

    void trimAndSeed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        // Empty items and empty lines are removed from the end.
        QTest::newRow("empty items and lines") << u"1. 가\n2. \n\n"_s << u"1. 가"_s;
        QTest::newRow("marker alone") << u"1."_s << QString();
        QTest::newRow("check box and bullet") << u"가\n- [ ]\n-\n  "_s << u"가"_s;
        // Trailing blanks are cut only at the end of the whole text.
        QTest::newRow("inner blanks stay") << u"가 \n나  "_s << u"가 \n나"_s;
        // An empty marker is removed only when nothing follows it.
        QTest::newRow("empty marker inside stays") << u"1. \n가"_s << u"1. \n가"_s;
    }
    void trimAndSeed() {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(trimEmptyMarkers(text), trimmed);
    }

    void seed() {
        // Blank or empty text starts a numbered list; text with content is kept, leading blank
        // included.
        QCOMPARE(seedText(u" \n "_s), u"1. "_s);
        QCOMPARE(seedText(QString()), u"1. "_s);
        QCOMPARE(seedText(u" 가"_s), u" 가"_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestNoticeLists)
#include "tst_notice_lists.moc"
