/*
 * Implements list-aware Enter and Backspace on plain notice text by matching the caret's line
 * against three marker patterns. For numbered items, the edited text is split into lines, the
 * surrounding run is renumbered, and the caret is worked out from the joined lines. Numbers are
 * treated as digit strings by nextNumber, so renumbering works for any length. Each pattern getter
 * compiles its expression once and shares it across calls.
 */
#include "core/logic/notices/notice_lists.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

const QRegularExpression& numbered() {
    // The captures are the indent, the digits, and the rest; the space after the dot is optional,
    // so "3.x" also counts as numbered.
    static const QRegularExpression re(u"^([ \\t]*)(\\d+)\\.[ \\t]*(.*)$"_s);
    return re;
}
const QRegularExpression& checked() {
    // Matches "- [ ]", "- [x]" and "- [X]"; the captured rest is the item text.
    static const QRegularExpression re(u"^([ \\t]*)- \\[[ xX]\\][ \\t]*(.*)$"_s);
    return re;
}
const QRegularExpression& bullet() {
    // Needs at least one blank after the dash. A check-box line also matches this, which is why
    // check boxes are tried first.
    static const QRegularExpression re(u"^([ \\t]*)-[ \\t]+(.*)$"_s);
    return re;
}
const QRegularExpression& bareMarker() {
    // A line holding only a marker and blanks, such as "  2." or "- [x] ".
    static const QRegularExpression re(u"^[ \\t]*(\\d+\\.|-([ \\t]*\\[[ xX]\\])?)[ \\t]*$"_s);
    return re;
}

bool isNumbered(const QString& line) {
    return numbered().match(line).hasMatch();
}

// Item numbers are kept as decimal texts, so a number too long for an integer still counts up.
QString withoutLeadingZeros(const QString& digits) {
    qsizetype i = 0;
    // The last digit is always kept, so "000" becomes "0" rather than the empty text.
    while (i + 1 < digits.size() && digits.at(i) == u'0')
        ++i;
    return digits.mid(i);
}

QString nextNumber(const QString& digits) {
    QString out = withoutLeadingZeros(digits);
    qsizetype i = out.size() - 1;
    // Trailing nines roll over to zero and carry left: "129" gives "130", and "007" gives "8".
    while (i >= 0 && out.at(i) == u'9') {
        out[i] = u'0';
        --i;
    }
    if (i < 0)
        return u'1' + out;
    out[i] = QChar(out.at(i).unicode() + 1);
    return out;
}

// Rewrites the run of numbered lines around line i with numbers counting up from the run's first
// number, each followed by exactly one blank.
void renumberRun(QStringList& lines, qsizetype i) {
    if (i < 0 || i >= lines.size() || !isNumbered(lines.at(i)))
        return;
    // Walks back to the first line of the run, because numbering restarts from that line's number.
    while (i > 0 && isNumbered(lines.at(i - 1)))
        --i;
    QString number = withoutLeadingZeros(numbered().match(lines.at(i)).captured(2));
    for (; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = numbered().match(lines.at(i));
        if (!m.hasMatch())
            break;
        // Indent and item text are kept while the spacing after the dot is normalised; "3. a"
        // followed by "7.b" becomes "3. a" and "4. b".
        lines[i] = m.captured(1) + number + u". "_s + m.captured(3);
        number = nextNumber(number);
    }
}

qsizetype lineStartOf(const QString& text, qsizetype caret) {
    // Searching from caret - 1 makes a caret just after a line break belong to the new line; with
    // no break found, lastIndexOf gives -1 and the start is 0.
    return caret == 0 ? 0 : text.lastIndexOf(u'\n', caret - 1) + 1;
}

// Offset of the start of line `index` in the joined lines.
qsizetype offsetOfLine(const QStringList& lines, qsizetype index) {
    qsizetype offset = 0;
    for (qsizetype i = 0; i < index; ++i)
        offset += lines.at(i).size() + 1;
    return offset;
}

} // namespace

std::optional<ListEdit> enterInList(const QString& text, qsizetype caret) {
    caret = std::clamp<qsizetype>(caret, 0, text.size());
    const qsizetype lineStart = lineStartOf(text, caret);
    // Only the text before the caret is matched, so text after the caret moves onto the new item's
    // line.
    const QString before = text.mid(lineStart, caret - lineStart);

    QString marker;
    QString item;
    bool isNumberedItem = false;
    // Numbered is tried first, then check box, then bullet; a check-box line also matches the
    // bullet pattern.
    if (const auto m = numbered().match(before); m.hasMatch()) {
        marker = m.captured(1) + nextNumber(m.captured(2)) + u". "_s;
        item = m.captured(3);
        isNumberedItem = true;
    } else if (const auto c = checked().match(before); c.hasMatch()) {
        marker = c.captured(1) + u"- [ ] "_s; // a new check box is never ticked
        item = c.captured(2);
    } else if (const auto b = bullet().match(before); b.hasMatch()) {
        marker = b.captured(1) + u"- "_s;
        item = b.captured(2);
    } else {
        return std::nullopt;
    }

    // The line is cut from its start up to the caret, and the caret stays at the line's start.
    if (item.trimmed().isEmpty()) // Enter on an empty item ends the list
        return ListEdit{.text = text.left(lineStart) + text.mid(caret), .caret = lineStart};

    const QString edited = text.left(caret) + u'\n' + marker + text.mid(caret);
    if (!isNumberedItem)
        return ListEdit{.text = edited, .caret = caret + 1 + marker.size()};

    QStringList lines = edited.split(u'\n');
    // The new line's index is the number of line breaks before the caret, plus one.
    const qsizetype newLine = text.left(caret).count(u'\n') + 1;
    // Renumbering shifts the items below: Enter after "a" in "1. a" followed by "2. b" inserts "2.
    // " and turns "2. b" into "3. b".
    renumberRun(lines, newLine);
    // The caret goes to the end of the new line, which holds the marker and any text that followed
    // the caret.
    return ListEdit{.text = lines.join(u'\n'), .caret = offsetOfLine(lines, newLine) + lines.at(newLine).size()};
}

std::optional<ListEdit> backspaceInList(const QString& text, qsizetype caret) {
    caret = std::clamp<qsizetype>(caret, 0, text.size());
    const qsizetype lineStart = lineStartOf(text, caret);
    // A caret at the line's start is plain Backspace, even on a bare marker.
    if (caret == lineStart)
        return std::nullopt;
    qsizetype lineEnd = text.indexOf(u'\n', lineStart);
    if (lineEnd < 0)
        lineEnd = text.size();
    if (!bareMarker().match(text.mid(lineStart, lineEnd - lineStart)).hasMatch())
        return std::nullopt;
    if (lineStart == 0)
        return ListEdit{.text = text.mid(lineEnd), .caret = 0};

    // Otherwise the line and the break before it are removed, so the caret ends up at the end of
    // the previous line.
    const QString joined = text.left(lineStart - 1) + text.mid(lineEnd);
    QStringList lines = joined.split(u'\n');
    // Renumbers the run holding the previous line, or failing that the run that now starts right
    // after it.
    const qsizetype previous = text.left(lineStart).count(u'\n') - 1;
    if (isNumbered(lines.at(previous)))
        renumberRun(lines, previous);
    else if (previous + 1 < lines.size() && isNumbered(lines.at(previous + 1)))
        renumberRun(lines, previous + 1);
    return ListEdit{.text = lines.join(u'\n'), .caret = offsetOfLine(lines, previous) + lines.at(previous).size()};
}

QString trimEmptyMarkers(const QString& text) {
    QStringList lines = text.split(u'\n');
    // Trailing blank lines and bare-marker lines are dropped repeatedly, so a stack of empty items
    // all disappear.
    while (!lines.isEmpty() && (lines.last().trimmed().isEmpty() || bareMarker().match(lines.last()).hasMatch()))
        lines.removeLast();
    QString out = lines.join(u'\n');
    qsizetype end = out.size();
    // Removes trailing white space left at the end of the last remaining line.
    while (end > 0 && out.at(end - 1).isSpace())
        --end;
    out.truncate(end);
    return out;
}

QString seedText(const QString& text) {
    // A blank or whitespace-only notice starts the editor with "1. ", so the first Enter already
    // continues a list.
    return text.trimmed().isEmpty() ? u"1. "_s : text;
}

} // namespace veltro
