#include "core/data/roster_import.h"

#include "core/logic/classroom/roster.h"
#include "core/store/atomic_file.h"
#include "platform/code_page.h"

#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

constexpr QChar kByteOrderMark = QChar(0xFEFF);
constexpr QStringView kBoyMark = u"남";
constexpr QStringView kGirlMark = u"여";
constexpr QStringView kGenderHead = u"성별";

QString withoutSpaces(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}

bool isNameHead(const QString& cell) {
    const QString key = withoutSpaces(cell.toLower());
    return key.contains(u"이름"_s) || key.contains(u"성명"_s) || key.contains(u"학생명"_s) || key == u"name";
}

bool isNoHead(const QString& cell) {
    const QString key = withoutSpaces(cell);
    return key.contains(u"번호"_s) || key.contains(u"연번"_s) || key.contains(u"순번"_s);
}

bool isHeadWord(const QString& cell) {
    return isNameHead(cell) || isNoHead(cell) || cell.contains(kGenderHead);
}

// An optional sign and digits, white space around them ignored.
bool isWholeNumber(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype digitsAt = (t.startsWith(u'+') || t.startsWith(u'-')) ? 1 : 0;
    if (digitsAt >= t.size())
        return false;
    return std::all_of(t.cbegin() + digitsAt, t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString gender(const QString& cell) {
    const QString key = cell.trimmed().toLower();
    if (key.startsWith(kBoyMark) || key == u"m")
        return kBoyMark.toString();
    if (key.startsWith(kGirlMark) || key == u"f")
        return kGirlMark.toString();
    return {};
}

QString cellAt(const QStringList& row, qsizetype column) {
    return column >= 0 && column < row.size() ? row[column] : QString();
}

// No class list's cell holds more line breaks than this. A quote still open after as many lines is a stray
// one, and the lines are read again as if it closed at its own line's end.
constexpr qsizetype kMaxCellLines = 100;

bool isBlankText(QStringView text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

// The rows of a CSV text given one line at a time, read as spreadsheet programs write them: a cell that
// starts with a quote runs to its closing quote, over commas, doubled quotes ("" for one) and line breaks
// (a cell typed with line breaks). A quote further into a cell quotes up to the next quote on the same line,
// and a quote that is never closed (nor within kMaxCellLines lines, nor by a quote that ends its cell, before
// a comma or the line's end) ends at its own line's end, so a stray quote costs its own row and never the rest
// of the file. Lines that are blank between rows are skipped.
//
// No class list comes near the bounds the workbook reader keeps; they are counted as the rows come, so a
// file past them is refused after its first rows instead of being turned into millions of students.
class CsvRows final {
public:
    // One line without its line feed. False once the file is past the bounds.
    bool add(QStringView line) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        QString clean;
        if (line.contains(kByteOrderMark)) {
            clean = line.toString();
            clean.remove(kByteOrderMark);
            line = clean;
        }
        return take(line);
    }
    // After the last line. False when the file is past the bounds.
    bool finish() {
        while (!m_openLines.isEmpty()) {
            if (!readOpenRowByLines())
                return false;
        }
        return true;
    }
    [[nodiscard]] const QList<QStringList>& rows() const { return m_rows; }

private:
    bool take(QStringView line) {
        if (m_openLines.isEmpty() && line.trimmed().isEmpty())
            return true;
        return read(line, true);
    }

    // Reads on in the row; with `mayContinue` a cell left open by its opening quote goes on to the next line.
    bool read(QStringView line, bool mayContinue) {
        const qsizetype maxCells = std::min(kMaxXlsxColumns, kMaxXlsxCells - m_cells);
        bool quoted = !m_openLines.isEmpty();
        bool spans = quoted; // the present quote opened the cell, and may go on past this line
        bool carried = quoted; // the present quote was opened on an earlier line
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (quoted) {
                if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                    m_cell.append(u'"');
                    ++i;
                } else if (c == u'"') {
                    // A cell carried over lines ends where its cell ends. Text right after the quote means
                    // that quote opened the next cell of a line whose own quote was never closed.
                    if (carried && i + 1 < line.size() && line[i + 1] != u',') {
                        m_openLines.append(line.toString());
                        return readOpenRowByLines();
                    }
                    quoted = false;
                    carried = false;
                } else {
                    m_cell.append(c);
                }
            } else if (c == u'"') {
                quoted = true;
                spans = isBlankText(m_cell);
            } else if (c == u',') {
                if (m_row.size() >= maxCells)
                    return false;
                m_row.append(m_cell.trimmed());
                m_cell.clear();
            } else {
                m_cell.append(c);
            }
        }
        if (quoted && spans && mayContinue) {
            m_cell.append(u'\n');
            m_openLines.append(line.toString());
            return m_openLines.size() <= kMaxCellLines || readOpenRowByLines();
        }
        if (m_row.size() >= maxCells || m_rows.size() >= kMaxXlsxRows)
            return false;
        m_row.append(m_cell.trimmed());
        m_cells += m_row.size();
        m_rows.append(std::exchange(m_row, {}));
        m_cell.clear();
        m_openLines.clear();
        return true;
    }

    // The open row's quote is a stray one: its first line is read as closed at the line's end, and the lines
    // after it are read again.
    bool readOpenRowByLines() {
        const QStringList lines = std::exchange(m_openLines, {});
        m_row.clear();
        m_cell.clear();
        if (!read(lines.first(), false))
            return false;
        return std::all_of(lines.cbegin() + 1, lines.cend(), [this](const QString& line) { return take(line); });
    }

    QList<QStringList> m_rows;
    qsizetype m_cells = 0;
    // The row being read, while a quoted cell of it goes on over its lines.
    QStringList m_row;
    QString m_cell;
    QStringList m_openLines;
};

// Splits at every "\n" (which never stands inside a character, in UTF-8 or in the Korean code page).
template <class Text, class Char, class Each> bool forEachLine(Text all, Char lineEnd, Each each) {
    for (qsizetype at = 0; at <= all.size();) {
        qsizetype end = all.indexOf(lineEnd, at);
        end = end < 0 ? all.size() : end + 1;
        if (!each(all.sliced(at, end - at)))
            return false;
        at = end;
        if (at == all.size())
            break;
    }
    return true;
}

std::optional<QList<QStringList>> csvRows(const QString& text) {
    CsvRows rows;
    const bool within = forEachLine(QStringView(text), u'\n', [&rows](QStringView line) {
        return rows.add(line.endsWith(u'\n') ? line.chopped(1) : line);
    });
    return within && rows.finish() ? std::optional(rows.rows()) : std::nullopt;
}

enum class Utf8Rows { ok, notUtf8, pastBounds };

// The rows of a file read as UTF-8 line by line, so that a file past the bounds is refused without
// decoding the rest of it. One decoder reads all lines, exactly as it would read the whole file.
Utf8Rows utf8Rows(QByteArrayView bytes, CsvRows& rows) {
    QStringDecoder utf8(QStringConverter::Utf8);
    bool past = false;
    forEachLine(bytes, '\n', [&](QByteArrayView line) {
        QString text = utf8.decode(line);
        if (utf8.hasError())
            return false;
        if (text.endsWith(u'\n'))
            text.chop(1);
        past = !rows.add(text);
        return !past;
    });
    if (utf8.hasError())
        return Utf8Rows::notUtf8;
    return past || !rows.finish() ? Utf8Rows::pastBounds : Utf8Rows::ok;
}

RosterRead fromRows(const QStringList& lines) {
    if (lines.isEmpty())
        return RosterRead{.rows = {}, .message = kRosterNoNames.toString()};
    return RosterRead{.rows = lines, .message = std::nullopt};
}

RosterRead failure(QStringView message) {
    return RosterRead{.rows = {}, .message = message.toString()};
}

// A spreadsheet reads a cell that starts with one of these as a formula.
bool rosterCellLooksLikeFormula(QStringView text) {
    return !text.isEmpty() && QStringView(u"=+-@").contains(text.front());
}

QString csvCell(QString text) {
    // The apostrophe makes a spreadsheet show the name as text; the import takes it off again.
    if (rosterCellLooksLikeFormula(text))
        text.prepend(u'\'');
    if (!text.contains(u',') && !text.contains(u'"'))
        return text;
    QString doubled = text;
    doubled.replace(u"\""_s, u"\"\""_s);
    return u'"' + doubled + u'"';
}

} // namespace

RosterRead readRoster(const QString& fileName, QByteArrayView bytes) {
    const QString name = fileName.toLower();
    if (name.endsWith(u".xlsx"_s)) {
        const std::optional<XlsxRows> rows = readXlsxRows(bytes);
        if (!rows)
            return failure(kRosterXlsxUnreadable);
        return fromRows(parseRosterRows(*rows));
    }
    if (name.endsWith(u".xls"_s))
        return failure(kRosterOldXls);
    // As decodeRosterBytes, line by line while the text reads as UTF-8.
    if (bytes.contains('\0'))
        return failure(kRosterFileUnreadable);
    CsvRows utf8;
    switch (utf8Rows(bytes, utf8)) {
    case Utf8Rows::ok:
        return fromRows(parseRosterRows(utf8.rows()));
    case Utf8Rows::pastBounds:
        return failure(tooManyStudentsText());
    case Utf8Rows::notUtf8:
        break;
    }
    const std::optional<QString> text = platform::decodeSystemCodePage(bytes);
    if (!text)
        return failure(kRosterFileUnreadable);
    const std::optional<QList<QStringList>> rows = csvRows(*text);
    // A text that reads is a table; past the bounds it is more than a class, whatever its rows are.
    if (!rows)
        return failure(tooManyStudentsText());
    return fromRows(parseRosterRows(*rows));
}

RosterRead readRosterFile(const QString& path) {
    const FileRead read = readFileCapped(path, kMaxRosterFileBytes);
    if (read.status != FileRead::Status::ok)
        return failure(kRosterFileUnreadable);
    return readRoster(path, read.bytes);
}

QFuture<RosterRead> readRosterForClass(const QString& path) {
    return QtConcurrent::run([path] {
        const RosterRead read = readRosterFile(path);
        if (!read.isOk())
            return read;
        const TypedRoster typed = typedRoster(read.rows);
        if (typed.refused())
            return failure(*typed.refusal);
        return fromRows(typed.lines);
    });
}

std::optional<QString> decodeRosterBytes(QByteArrayView bytes) {
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return platform::decodeSystemCodePage(bytes);
}

QStringList parseRosterCsv(const QString& text) {
    const std::optional<QList<QStringList>> rows = csvRows(text);
    return rows ? parseRosterRows(*rows) : QStringList();
}

QStringList parseRosterRows(const QList<QStringList>& rows) {
    QList<QStringList> kept;
    for (const QStringList& row : rows) {
        if (std::none_of(row.cbegin(), row.cend(), [](const QString& c) { return !c.trimmed().isEmpty(); }))
            continue;
        QStringList trimmed;
        trimmed.reserve(row.size());
        for (const QString& cell : row)
            trimmed.append(cell.trimmed());
        kept.append(trimmed);
    }
    if (kept.isEmpty())
        return {};

    const bool header = std::any_of(kept.first().cbegin(), kept.first().cend(), isHeadWord);
    qsizetype nameColumn = -1;
    qsizetype noColumn = -1;
    qsizetype genderColumn = -1;
    if (header) {
        const QStringList& head = kept.first();
        for (qsizetype i = 0; i < head.size(); ++i) {
            if (isNameHead(head[i]))
                nameColumn = i;
            else if (isNoHead(head[i]))
                noColumn = i;
            else if (head[i].contains(kGenderHead))
                genderColumn = i;
        }
        kept.removeFirst();
        if (nameColumn < 0)
            return {};
    }

    QStringList lines;
    for (const QStringList& row : std::as_const(kept)) {
        QString name;
        QString sex;
        if (header) {
            name = cellAt(row, nameColumn);
            sex = gender(cellAt(row, genderColumn));
        } else {
            const auto found = std::find_if(row.cbegin(), row.cend(),
                                            [](const QString& c) { return !c.isEmpty() && !isWholeNumber(c); });
            if (found == row.cend())
                continue;
            name = *found;
            sex = gender(cellAt(row, (found - row.cbegin()) + 1));
        }
        if (name.startsWith(u'\'') && rosterCellLooksLikeFormula(QStringView(name).mid(1)))
            name.remove(0, 1);
        if (name.isEmpty())
            continue;
        const QString numberCell = cellAt(row, noColumn);
        const QString number = isWholeNumber(numberCell) ? numberCell : QString::number(lines.size() + 1);
        lines.append(number + u' ' + name + (sex.isEmpty() ? QString() : u' ' + sex));
    }
    return lines;
}

QString rosterToCsv(const QStringList& lines) {
    QStringList kept;
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            kept.append(line);
    }
    QString out = kByteOrderMark + u"번호,이름,성별\n"_s;
    for (const Student& student : parseStudents(kept)) {
        const QString mark = student.gender == kGenderBoy    ? kBoyMark.toString()
                             : student.gender == kGenderGirl ? kGirlMark.toString()
                                                             : QString();
        out += QString::number(student.no) + u',' + csvCell(student.name) + u',' + mark + u'\n';
    }
    return out;
}

QString rosterTemplateCsv(const QStringList& lines) {
    const bool empty =
        std::all_of(lines.cbegin(), lines.cend(), [](const QString& l) { return l.trimmed().isEmpty(); });
    if (!empty)
        return rosterToCsv(lines);
    return kByteOrderMark + u"번호,이름,성별\n1,사아자,남\n2,차카타,여\n3,파하가,\n"_s;
}

} // namespace veltro
