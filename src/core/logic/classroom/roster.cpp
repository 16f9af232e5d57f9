#include "core/logic/classroom/roster.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Trailing gender: 남/남자/여/여자 or M/F in either case, set off by a space or an opening bracket,
// maybe closed by ")" and followed by spaces.
const QRegularExpression& genderPattern() {
    static const QRegularExpression pattern(u"[\\s(]+(남자?|여자?|[MmFf])\\)?\\s*$"_s,
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// A leading number such as "3 ", "3. ", "3) " or "3 - ".
const QRegularExpression& numberPattern() {
    static const QRegularExpression pattern(u"^\\s*[0-9]+\\s*[.)\\-]?\\s*"_s,
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

QString withoutGenderMark(const QString& line) {
    QString out = line;
    out.remove(genderPattern());
    return out;
}

// A line with no blank, no "(" and no leading digit holds neither a gender mark nor a number: it is
// already a bare name. Most lines are, and the board cleans every roster line many times a second.
bool isBareName(const QString& line) {
    if (line.front().isDigit())
        return false;
    return std::none_of(line.cbegin(), line.cend(), [](QChar c) { return c.isSpace() || c == u'('; });
}

// The line without its leading number and trailing gender mark, trimmed; "" when nothing is left.
QString withoutMarks(const QString& line) {
    if (line.isEmpty() || isBareName(line))
        return line;
    QString name = withoutGenderMark(line);
    const QRegularExpressionMatch number = numberPattern().match(name);
    if (number.hasMatch())
        name.remove(number.capturedStart(), number.capturedLength());
    return name.trimmed();
}

// Line breaks, tabs and the other control characters count as spaces in typed names.
bool countsAsSpace(char32_t c) {
    return QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control;
}

// Zero-width and direction marks, byte-order marks and the like: they show nothing, yet would make
// "김\u200B철수" a student other than "김철수", or a name of nothing at all.
bool isInvisible(char32_t c) {
    return QChar::category(c) == QChar::Other_Format;
}

bool isBlank(QStringView line) {
    return std::all_of(line.cbegin(), line.cend(),
                       [](QChar c) { return countsAsSpace(c.unicode()) || isInvisible(c.unicode()); });
}

// Letters as the teacher counts them: a character outside the basic plane is one, not two.
qsizetype letterCount(QStringView text) {
    return text.size() - std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); });
}

// No line of a name within the bound, with its number, marks and spaces, comes near this; a longer one
// is refused before it is cleaned or read.
constexpr qsizetype kMaxTypedLineLength = 4 * kMaxStudentNameLength;

// The text's lines, split at line feeds.
QList<QStringView> linesOf(QStringView text) {
    QList<QStringView> lines;
    for (qsizetype at = 0; at <= text.size();) {
        qsizetype end = text.indexOf(u'\n', at);
        if (end < 0)
            end = text.size();
        lines.append(text.sliced(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Which line is too long, when there is more than one.
QString nameTooLongOn(qsizetype lineNo, qsizetype lineCount) {
    if (lineCount < 2)
        return nameTooLongText();
    return nameTooLongText() + u" ("_s + QString::number(lineNo) + u"번째 줄)"_s;
}

// Why `count` lines (`lineAt(i)` gives line i) are past what a roster can hold, before any is read. The
// count goes first: a pasted spreadsheet of a whole school is refused before any line is looked at.
template <class LineAt> std::optional<QString> pastBounds(qsizetype count, LineAt lineAt) {
    qsizetype filled = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (!isBlank(lineAt(i)) && ++filled > kMaxRosterStudents)
            return tooManyStudentsText();
    }
    for (qsizetype i = 0; i < count; ++i) {
        if (lineAt(i).size() > kMaxTypedLineLength)
            return nameTooLongOn(i + 1, count);
    }
    return std::nullopt;
}

// Reads the typed lines one by one; `lineAt(i)` gives line i of `count`.
template <class LineAt> TypedRoster readTyped(qsizetype count, LineAt lineAt) {
    if (std::optional<QString> refusal = pastBounds(count, lineAt))
        return TypedRoster{.lines = {}, .refusal = std::move(refusal)};
    TypedRoster out;
    for (qsizetype i = 0; i < count; ++i) {
        const QString line = typedName(lineAt(i));
        const QString name = withoutMarks(line);
        if (name.isEmpty())
            continue;
        if (letterCount(name) > kMaxStudentNameLength)
            return TypedRoster{.lines = {}, .refusal = nameTooLongOn(i + 1, count)};
        out.lines.append(rosterLine(out.lines.size() + 1, name, genderOfLine(line)));
    }
    return out;
}

} // namespace

QString studentName(const QString& line) {
    if (line.isEmpty())
        return {};
    const QString name = withoutMarks(line);
    return name.isEmpty() ? line.trimmed() : name;
}

QString genderOfLine(const QString& line) {
    const QRegularExpressionMatch match = genderPattern().match(line);
    if (!match.hasMatch())
        return {};
    const QString mark = match.captured(1).toLower();
    if (mark.startsWith(u"남"_s) || mark == kGenderBoy)
        return kGenderBoy.toString();
    if (mark.startsWith(u"여"_s) || mark == kGenderGirl)
        return kGenderGirl.toString();
    return {};
}

QString setGenderInLine(const QString& line, const QString& gender) {
    QString out = withoutGenderMark(line);
    qsizetype end = out.size();
    while (end > 0 && out.at(end - 1).isSpace())
        --end;
    out.truncate(end);
    if (gender == kGenderBoy)
        out += u" 남"_s;
    else if (gender == kGenderGirl)
        out += u" 여"_s;
    return out;
}

QString rosterLine(qint64 number, const QString& name, const QString& gender) {
    QString out = QString::number(number) + u' ' + name;
    if (gender == kGenderBoy)
        out += u" 남"_s;
    else if (gender == kGenderGirl)
        out += u" 여"_s;
    return out;
}

QList<Student> parseStudents(const QStringList& lines) {
    QList<Student> out;
    out.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        out.append(Student{.no = i + 1, .name = studentName(line), .gender = genderOfLine(line), .line = line});
    }
    return out;
}

QStringList namesOf(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines) {
        QString name = studentName(line);
        if (!name.isEmpty())
            out.append(std::move(name));
    }
    return out;
}

QString nameOfNumber(const QStringList& lines, qint64 n) {
    if (n < 1 || n > lines.size())
        return {};
    return studentName(lines.at(n - 1));
}

bool inClassOn(const JoinDays& joined, const QString& name, const QString& ymd) {
    const QString* joinDay = joined.find(name);
    return !joinDay || inClassSince(*joinDay, ymd);
}

bool inClassSince(const QString& joinDay, const QString& ymd) {
    return joinDay.isEmpty() || ymd.isEmpty() || ymd >= joinDay;
}

JoinDays nextJoinDates(const QStringList& oldLines, const QStringList& newLines, const JoinDays& joined,
                       const QString& today) {
    const QStringList oldNames = namesOf(oldLines);
    const QStringList newNames = namesOf(newLines);
    const QSet<QString> oldSet(oldNames.cbegin(), oldNames.cend());
    QHash<QString, qsizetype> oldCount;
    QHash<QString, qsizetype> newCount;
    for (const QString& name : oldNames)
        ++oldCount[name];
    for (const QString& name : newNames)
        ++newCount[name];

    // A changed name at the same place is a rename only when a line of the new name was added and a
    // line of the old name went away; otherwise the lines were merely reordered, and every student
    // keeps their own join day. Lines are counted, since two students may share a name.
    QHash<QString, QString> renamedFrom;
    if (oldNames.size() == newNames.size()) {
        for (qsizetype i = 0; i < newNames.size(); ++i) {
            const QString& was = oldNames.at(i);
            const QString& now = newNames.at(i);
            if (was != now && newCount.value(now) > oldCount.value(now) && oldCount.value(was) > newCount.value(was))
                renamedFrom.insert(now, was);
        }
    }

    JoinDays out;
    for (const QString& name : newNames) {
        if (const QString* day = joined.find(name)) {
            out.insert(name, *day);
            continue;
        }
        const auto renamed = renamedFrom.constFind(name);
        if (renamed != renamedFrom.cend()) {
            if (const QString* day = joined.find(*renamed))
                out.insert(name, *day);
            continue;
        }
        if (oldNames.isEmpty())
            continue;
        if (!oldSet.contains(name))
            out.insert(name, today);
    }
    return out;
}

QList<qint64> movedNumbers(const QStringList& oldLines, const QStringList& newLines, const QList<qint64>& numbers) {
    // Where the k-th line of each name stands now.
    QHash<QString, QList<qint64>> placesNow;
    for (qsizetype i = 0; i < newLines.size(); ++i) {
        const QString name = studentName(newLines.at(i));
        if (!name.isEmpty())
            placesNow[name].append(i + 1);
    }
    // A rename in place: same length, and the line now holds a name the old roster did not have.
    const bool sameLength = oldLines.size() == newLines.size();
    const QStringList oldNames = namesOf(oldLines);
    const QSet<QString> before(oldNames.cbegin(), oldNames.cend());
    QList<qint64> out;
    for (const qint64 number : numbers) {
        if (number < 1 || number > oldLines.size())
            continue;
        const QString name = studentName(oldLines.at(number - 1));
        if (name.isEmpty())
            continue;
        qsizetype occurrence = 0;
        for (qint64 i = 1; i < number; ++i) {
            if (studentName(oldLines.at(i - 1)) == name)
                ++occurrence;
        }
        const QList<qint64> places = placesNow.value(name);
        if (occurrence < places.size())
            out.append(places.at(occurrence));
        else if (sameLength) {
            const QString now = studentName(newLines.at(number - 1));
            if (!now.isEmpty() && !before.contains(now))
                out.append(number);
        }
    }
    return out;
}

QString tooManyStudentsText() {
    return u"명단에는 "_s + QString::number(kMaxRosterStudents) + u"명까지 넣을 수 있어요"_s;
}

QString nameTooLongText() {
    return u"이름은 "_s + QString::number(kMaxStudentNameLength) + u"자까지 넣을 수 있어요"_s;
}

QString rosterStoredText(qsizetype count) {
    return QString::number(count) + u"명을 넣었어요"_s;
}

QString typedName(QStringView text) {
    QString out;
    out.reserve(text.size());
    bool space = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Half of a surrogate pair, as a broken paste leaves it, is no character: it reads as the
        // replacement character, so that the name is whole text that the rules can read.
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            c = QChar::ReplacementCharacter;
        }
        if (isInvisible(c))
            continue;
        if (countsAsSpace(c)) {
            space = !out.isEmpty();
            continue;
        }
        if (space)
            out.append(u' ');
        space = false;
        out.append(QChar::fromUcs4(c));
    }
    return out;
}

TypedRoster typedRoster(const QStringList& lines) {
    return readTyped(lines.size(), [&lines](qsizetype i) { return QStringView(lines.at(i)); });
}

TypedRoster typedRoster(QStringView text) {
    const QList<QStringView> lines = linesOf(text);
    return readTyped(lines.size(), [&lines](qsizetype i) { return lines.at(i); });
}

std::optional<QString> typedRosterPastBounds(QStringView text) {
    const QList<QStringView> lines = linesOf(text);
    return pastBounds(lines.size(), [&lines](qsizetype i) { return lines.at(i); });
}

} // namespace veltro
