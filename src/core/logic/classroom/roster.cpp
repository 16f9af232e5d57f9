#include "core/logic/classroom/roster.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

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

} // namespace

QString studentName(const QString& line) {
    if (line.isEmpty())
        return {};
    if (isBareName(line))
        return line;
    QString name = withoutGenderMark(line);
    const QRegularExpressionMatch number = numberPattern().match(name);
    if (number.hasMatch())
        name.remove(number.capturedStart(), number.capturedLength());
    name = name.trimmed();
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

} // namespace veltro
