/*
 * Tests the notice text handling at three levels. noticeBlocks splits text into paragraphs,
 * headings, bullet and numbered lists and rules. noticeRuns splits one line into styled runs.
 * NoticeLayout measures a whole notice at a font size and box width. Each data row pins one edge
 * of the line grammar. The layout test checks heights by ratios and bounds, with the rule as the
 * one exact value, after initTestCase registers the fonts.
 */
#include "features/common/notice_markdown.h"

#include "core/theme/fonts.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Kind = veltro::NoticeBlock::Kind;
using Style = veltro::NoticeRun::Style;

// These declarations let QTest data columns hold blocks, runs and lists of them.
Q_DECLARE_METATYPE(veltro::NoticeBlock)
Q_DECLARE_METATYPE(QList<veltro::NoticeBlock>)
Q_DECLARE_METATYPE(veltro::NoticeRun)
Q_DECLARE_METATYPE(QList<veltro::NoticeRun>)

namespace veltro {

namespace {

NoticeBlock para(QStringList lines) {
    return {.kind = Kind::paragraph, .lines = std::move(lines)};
}
NoticeBlock heading(int level, const QString& text) {
    return {.kind = Kind::heading, .level = level, .lines = {text}};
}
NoticeBlock bullets(QList<NoticeListItem> items) {
    return {.kind = Kind::bulletList, .items = std::move(items)};
}
NoticeBlock numbers(QList<NoticeListItem> items) {
    return {.kind = Kind::numberedList, .items = std::move(items)};
}
const NoticeBlock rule{.kind = Kind::rule};

// Flattens blocks into one line so a failed comparison in blocks() prints both sides. Each block
// reads kind as its enum number, then level, then lines joined by '|', then items with [x] or [ ]
// for a check box. Blocks are separated by "  ;  ".
QString describe(const QList<NoticeBlock>& blocks) {
    QStringList out;
    for (const NoticeBlock& b : blocks) {
        QStringList items;
        for (const NoticeListItem& i : b.items) {
            // checked is optional: empty means a plain bullet, true or false a check box.
            items << i.text + (i.checked ? (*i.checked ? u"[x]"_s : u"[ ]"_s) : QString());
        }
        out << QString::number(int(b.kind)) + u'/' + QString::number(b.level) + u'/' + b.lines.join(u'|') + u'/' +
                   items.join(u'|');
    }
    return out.join(u"  ;  "_s);
}

// The cream palette with the jua font at scale 1.0, shared by every layout in layoutSizes.
const BoardTheme theme{paletteOf(u"cream"_s), u"jua"_s, 1.0};

} // namespace

class TestNoticeMarkdown : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    void blocks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<NoticeBlock>>("expected");
        QTest::newRow("empty") << QString() << QList<NoticeBlock>{};
        QTest::newRow("blank lines only") << u"\n  \n\t\n"_s << QList<NoticeBlock>{};
        QTest::newRow("two lines one paragraph") << u"a\nb"_s << QList{para({u"a"_s, u"b"_s})};
        QTest::newRow("windows line ends") << u"a\r\nb\r\n"_s << QList{para({u"a"_s, u"b"_s})};
        QTest::newRow("blank line splits") << u"a\n\n\n\nb"_s << QList{para({u"a"_s}), para({u"b"_s})};
        // Only trailing white space is trimmed; leading space stays part of the line.
        QTest::newRow("leading space kept") << u"  a  "_s << QList{para({u"  a"_s})};
        // A blank line inside a list does not end it, and switching from a bullet to a number
        // marker starts a new list.
        QTest::newRow("blank line keeps the list") << u"- a\n\n- b"_s << QList{bullets({{u"a"_s, {}}, {u"b"_s, {}}})};
        QTest::newRow("bullet then number")
            << u"- a\n1. b"_s << QList{bullets({{u"a"_s, {}}}), numbers({{u"b"_s, {}}})};
        QTest::newRow("numbers and parens") << u"3. x\n7) y"_s << QList{numbers({{u"x"_s, {}}, {u"y"_s, {}}})};
        QTest::newRow("no space after dot") << u"1.x"_s << QList{para({u"1.x"_s})};
        QTest::newRow("check boxes mix with bullets")
            << u"- [x] done\n* [ ] b\n  - c"_s << QList{bullets({{u"done"_s, true}, {u"b"_s, false}, {u"c"_s, {}}})};
        QTest::newRow("capital X") << u"- [X] y"_s << QList{bullets({{u"y"_s, true}})};
        QTest::newRow("no space after hyphen") << u"-[ ] x"_s << QList{para({u"-[ ] x"_s})};
        // A box needs text after it: "- [ ]" alone keeps the box as the bullet's text.
        QTest::newRow("empty box is a bullet") << u"- [ ]"_s << QList{bullets({{u"[ ]"_s, {}}})};
        QTest::newRow("rule with spaces") << u"  ---  "_s << QList{rule};
        // A rule is three hyphens with nothing between them. Spaced hyphens read as a bullet whose
        // text is "- -", and asterisks make no rule.
        QTest::newRow("spaced hyphens") << u"- - -"_s << QList{bullets({{u"- -"_s, {}}})};
        QTest::newRow("three asterisks") << u"***"_s << QList{para({u"***"_s})};
        QTest::newRow("headings") << u"# A\n### C"_s << QList{heading(1, u"A"_s), heading(3, u"C"_s)};
        // Headings go only to level three, and the hash must start the line and be followed by a
        // space.
        QTest::newRow("four hashes") << u"#### A"_s << QList{para({u"#### A"_s})};
        QTest::newRow("indented hash") << u" # A"_s << QList{para({u" # A"_s})};
        QTest::newRow("no space after hash") << u"#A"_s << QList{para({u"#A"_s})};
        // U+3000 counts as the space a bullet marker needs.
        QTest::newRow("ideographic space is white space") << u"-\u3000a"_s << QList{bullets({{u"a"_s, {}}})};
        QTest::newRow("paragraph after rule") << u"a\n---\nb"_s << QList{para({u"a"_s}), rule, para({u"b"_s})};
    }
    void blocks() {
        QFETCH(QString, text);
        QFETCH(QList<NoticeBlock>, expected);
        const QList<NoticeBlock> actual = noticeBlocks(text);
        QVERIFY2(actual == expected, qPrintable(describe(actual) + u"  !=  "_s + describe(expected)));
    }

    void runs_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<NoticeRun>>("expected");
        QTest::newRow("bold") << u"**a**"_s << QList<NoticeRun>{{u"a"_s, Style::bold}};
        QTest::newRow("italic") << u"x *a* y"_s
                                << QList<NoticeRun>{
                                       {u"x "_s, Style::plain}, {u"a"_s, Style::italic}, {u" y"_s, Style::plain}};
        QTest::newRow("strike") << u"~~a~~"_s << QList<NoticeRun>{{u"a"_s, Style::strike}};
        QTest::newRow("code") << u"`a`"_s << QList<NoticeRun>{{u"a"_s, Style::code}};
        // An unmatched double star falls back to a single one: "**a*" leaves the first star plain
        // and makes a italic.
        QTest::newRow("unpaired bold") << u"**a*"_s
                                       << QList<NoticeRun>{{u"*"_s, Style::plain}, {u"a"_s, Style::italic}};
        QTest::newRow("lone stars") << u"a ** b"_s << QList<NoticeRun>{{u"a ** b"_s, Style::plain}};
        // Markers inside a styled run are not parsed again, and HTML tags stay literal text.
        QTest::newRow("no nesting") << u"**a `b` c**"_s << QList<NoticeRun>{{u"a `b` c"_s, Style::bold}};
        QTest::newRow("markup stays text")
            << u"<b>x</b> <img src=a>"_s << QList<NoticeRun>{{u"<b>x</b> <img src=a>"_s, Style::plain}};
    }
    void runs() {
        QFETCH(QString, text);
        QFETCH(QList<NoticeRun>, expected);
        QCOMPARE(noticeRuns(text), expected);
    }

    // The empty notice is one muted line at a little over half the body size; content grows with size.
    void layoutSizes() {
        // An empty notice still has a height. The bounds put it between 1.3 and 1.6 times 0.55 of
        // the 40 px size, that is between 28.6 and 35.2.
        const NoticeLayout empty(QString(), 40, theme, 2000);
        QVERIFY(empty.height() > 0.55 * 40 * 1.3);
        QVERIFY(empty.height() < 0.55 * 40 * 1.6);

        const NoticeLayout rule(u"---"_s, 40, theme, 500);
        // A lone rule at size 40 is exactly 3 + 16 = 19 high.
        QCOMPARE(rule.height(), 3.0 + 16.0);

        const QString text = u"# 준비물\n- [x] 실내화\n- [ ] 색연필\n1. 줄넘기\n\n오늘은 **체육**이 있어요."_s;
        const NoticeLayout small(text, 20, theme, 2000);
        const NoticeLayout large(text, 40, theme, 2000);
        // Doubling the size from 20 to 40 must more than 1.7 times the small height once 5 × 16 +
        // 3 × 8 = 104 px is taken off it. widthRatio below 1 means the content fit in the 2000 px
        // box.
        QVERIFY(large.height() > 1.7 * (small.height() - 5 * 16 - 3 * 8));
        QVERIFY(small.widthRatio() < 1);

        // A line wider than the box wraps: taller, and it reports that it needed more width.
        const QString line = u"내일은 현장체험학습 날입니다. 도시락과 물병을 꼭 챙겨 오세요."_s;
        const NoticeLayout wide(line, 30, theme, 4000);
        const NoticeLayout narrow(line, 30, theme, 300);
        QVERIFY(narrow.widthRatio() > 1);
        // In 300 px the line must wrap to over twice the unwrapped height, less 16 px. widthRatio
        // above 1 reports that the box was too narrow.
        QVERIFY(narrow.height() > 2 * wide.height() - 16);
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestNoticeMarkdown)
#include "tst_notice_markdown.moc"
