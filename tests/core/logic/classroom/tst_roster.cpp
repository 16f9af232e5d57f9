/*
 * Tests the rules for roster text. They cover reading a name and a gender mark from a line,
 * cleaning typed or pasted text into numbered lines with limits on name length and student count,
 * and setting a line's mark. They also cover numbering by line position, join days for students
 * who come into the class later, and mapping stored student numbers across a roster edit. Cleaned
 * lines take the form "number name mark", where the mark is written 남 or 여 for the codes m and f.
 * Helpers turn JoinDays to and from "name=day" strings.
 */
#include "core/logic/classroom/roster.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// "name=day" pairs, in order.
JoinDays joinDays(const QStringList& pairs) {
    JoinDays out;
    for (const QString& pair : pairs) {
        const qsizetype eq = pair.indexOf(u'=');
        // Splits at the first '=', so "name=" gives an entry whose day is empty.
        out.insert(pair.first(eq), pair.sliced(eq + 1));
    }
    return out;
}

QStringList pairsOf(const JoinDays& joined) {
    QStringList out;
    // Pairs come out in the JoinDays container's own iteration order.
    for (const auto& [name, day] : joined)
        out.append(name + u'=' + day);
    return out;
}

} // namespace

class TestRoster : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nameAndGender_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("gender");
        // A leading number with its ".", ")" or "-" is dropped from the name. A trailing mark
        // counts only after whitespace, including an ideographic space, and may be 남, 여, 남자 or 여자,
        // with or without brackets, or a single m or f letter in either case.
        QTest::newRow("manager form") << u"1 사아자 남"_s << u"사아자"_s << u"m"_s;
        QTest::newRow("dot and bracketed word") << u"2. 차카타 (여자)"_s << u"차카타"_s << u"f"_s;
        QTest::newRow("paren number") << u"3) 사아자 (여)"_s << u"사아자"_s << u"f"_s;
        QTest::newRow("latin mark") << u"파하가 F"_s << u"파하가"_s << u"f"_s;
        QTest::newRow("dash and small m") << u"4 - 라마자 m"_s << u"라마자"_s << u"m"_s;
        QTest::newRow("ideographic space before mark") << u"사아자\u3000남자"_s << u"사아자"_s << u"m"_s;
        // A mark written with no space before it stays part of the name, and no gender is read.
        QTest::newRow("mark glued to name") << u"라마자여"_s << u"라마자여"_s << u""_s;
        // When nothing but a number (or a number and a mark) is on the line, the number is kept as
        // the name.
        QTest::newRow("number only") << u"12"_s << u"12"_s << u""_s;
        QTest::newRow("number and mark only") << u"5 여"_s << u"5 여"_s << u"f"_s;
        QTest::newRow("blanks") << u"   "_s << u""_s << u""_s;
        QTest::newRow("empty") << QString() << u""_s << u""_s;
        // Only a single Latin letter is a mark, so "Fox" stays in the name.
        QTest::newRow("capital word is no mark") << u"Mia Fox"_s << u"Mia Fox"_s << u""_s;
    }
    void nameAndGender() {
        QFETCH(QString, line);
        QFETCH(QString, name);
        QFETCH(QString, gender);
        QCOMPARE(studentName(line), name);
        QCOMPARE(genderOfLine(line), gender);
    }

    // Typed, pasted or imported roster text: one rule for every way in.
    void typedLines_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("refusal");
        const QString name40(kMaxStudentNameLength, u'가');
        const QString longName = nameTooLongText() + u" (2번째 줄)"_s;
        // Typed numbers are replaced by the line's position among the kept lines, and marks are
        // rewritten as 남 or 여.
        QTest::newRow("number marks read as the number")
            << u"3. 김민준\n4) 이서연 F\n5 - 박도윤 (남자)"_s
            << QStringList{u"1 김민준"_s, u"2 이서연 여"_s, u"3 박도윤 남"_s} << QString();
        // Lines holding only a number, or only a number and a mark, are dropped, and numbering
        // skips them.
        QTest::newRow("a number alone names nobody")
            << u"7\n박다온\n 12. \n3 남"_s << QStringList{u"1 박다온"_s} << QString();
        QTest::newRow("blank lines and spaces")
            << u"\n  가  \n\u3000\n나 남  "_s << QStringList{u"1 가"_s, u"2 나 남"_s} << QString();
        QTest::newRow("empty text") << QString() << QStringList{} << QString();
        QTest::newRow("carriage returns of a pasted sheet")
            << u"김철수\r\n이영희\r\n"_s << QStringList{u"1 김철수"_s, u"2 이영희"_s} << QString();
        QTest::newRow("tab between cells") << u"1\t김철수\t여"_s << QStringList{u"1 김철수 여"_s} << QString();
        // Control characters, U+2028 and U+0085 each become a space inside the line instead of
        // starting a new one; the M that ends up last is then read as 남.
        QTest::newRow("control characters and a lone line separator")
            << u"김\u0001철수\u2028이\u000b영희 \u0085M"_s << QStringList{u"1 김 철수 이 영희 남"_s} << QString();
        // A name of exactly kMaxStudentNameLength characters is accepted as is.
        QTest::newRow("name at the length bound")
            << u"1 "_s + name40 + u" 여"_s << QStringList{u"1 "_s + name40 + u" 여"_s} << QString();
        // One character over the limit refuses the whole text: lines come back empty, and the
        // refusal names the second line.
        QTest::newRow("name one past the bound") << u"가\n"_s + name40 + u'가' << QStringList{} << longName;
        QTest::newRow("a very long line") << u"가\n"_s + QString(100'000, u'(') + u"남" << QStringList{} << longName;
        // Half of a surrogate pair, as a broken paste leaves it, in a name and alone.
        const QChar high(0xD800);
        const QChar low(0xDC00);
        // Each lone surrogate becomes U+FFFD, and a line holding only one still counts as a name.
        QTest::newRow("broken surrogate pairs")
            << u"3 김"_s + high + u"수 여\n"_s + low + u"\n박"_s + high
            << QStringList{u"1 김\uFFFD수 여"_s, u"2 \uFFFD"_s, u"3 박\uFFFD"_s} << QString();
        QTest::newRow("a whole pair stays") << u"김\U0001F600"_s << QStringList{u"1 김\U0001F600"_s} << QString();
        // Zero-width characters, the byte order mark and bidirectional controls are removed
        // without leaving a space.
        QTest::newRow("invisible characters inside a name")
            << u"김\u200B철수\n\uFEFF이\u200D영\u200C희\u202E 남\u2066"_s
            << QStringList{u"1 김철수"_s, u"2 이영희 남"_s} << QString();
        // Lines made only of such characters vanish, and so does the tag character after 가. Once
        // its zero-width space is removed, "3 남" holds only a number and a mark and is dropped.
        QTest::newRow("names of invisible characters only")
            << u"\u200B\n\u200E\u200F\n\uFEFF\n\u200D\u200C\n\u202A\u202B\u202C\u202D\u202E\n\u2066\u2067\u2068\u2069\n"
               u"3 \u200B 남\n가\U000E0001"_s
            << QStringList{u"1 가"_s} << QString();
    }
    void typedLines() {
        QFETCH(QString, typed);
        QFETCH(QStringList, lines);
        QFETCH(QString, refusal);
        const TypedRoster expected{.lines = lines,
                                   .refusal = refusal.isEmpty() ? std::nullopt : std::optional(refusal)};
        QCOMPARE(typedRoster(QStringView(typed)), expected);
        // The text form and the list-of-lines form must give the same result.
        QCOMPARE(typedRoster(typed.split(u'\n')), expected);
        // Stored lines read back as the same students, and typed again (as the student manager's text mode
        // does each time it is left) they stay the same lines.
        for (qsizetype i = 0; i < lines.size(); ++i)
            QCOMPARE(rosterLine(i + 1, studentName(lines[i]), genderOfLine(lines[i])), lines[i]);
        // Typing the cleaned lines again returns them unchanged, with no refusal.
        QCOMPARE(typedRoster(lines), (TypedRoster{.lines = lines, .refusal = std::nullopt}));
    }

    void typedStudentBound() {
        QStringList names;
        // kMaxRosterStudents is 200, as the message below spells out.
        for (qsizetype i = 0; i < kMaxRosterStudents; ++i)
            names.append(u"학생"_s + QString::number(i + 1));
        names.insert(10, u"   "_s); // blank lines do not count
        QCOMPARE(typedRoster(names).lines.size(), kMaxRosterStudents);
        // The blank line is skipped, so the 200th name is still numbered 200.
        QCOMPARE(typedRoster(names).lines.last(), u"200 학생200"_s);
        names.append(u"학생201"_s);
        // One student over the limit refuses the whole list, and no lines are returned.
        QCOMPARE(typedRoster(names), (TypedRoster{.lines = {}, .refusal = tooManyStudentsText()}));
        QCOMPARE(typedRoster(QStringView(names.join(u'\n'))).refusal, tooManyStudentsText());
        QCOMPARE(tooManyStudentsText(), u"명단에는 200명까지 넣을 수 있어요"_s);
        QCOMPARE(nameTooLongText(), u"이름은 40자까지 넣을 수 있어요"_s);
    }

    void typedNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        // typedName joins lines with a single space, turns tabs and runs of spaces into one space,
        // and trims the ends.
        QTest::newRow("two pasted cells") << u"김철수\r\n이영희\r\n"_s << u"김철수 이영희"_s;
        QTest::newRow("line feed") << u"박민수\n최지우"_s << u"박민수 최지우"_s;
        QTest::newRow("tab and spaces") << u"  박\t\t민수 "_s << u"박 민수"_s;
        // Text of control characters only gives an empty name.
        QTest::newRow("control only") << u"\u0007\r"_s << QString();
        QTest::newRow("zero-width space and direction marks") << u"\u200E김\u200B철수\u200F"_s << u"김철수"_s;
        QTest::newRow("broken surrogate") << u"김"_s + QChar(0xDBFF) + u"수"_s << u"김\uFFFD수"_s;
    }
    void typedNames() {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QCOMPARE(typedName(typed), name);
    }

    void setGender_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("expected");
        QTest::newRow("girl to boy") << u"3 사아자 여"_s << u"m"_s << u"3 사아자 남"_s;
        QTest::newRow("remove") << u"3 사아자 여"_s << u""_s << u"3 사아자"_s;
        // A code other than m or f removes the existing mark; the brackets and trailing space go
        // with it.
        QTest::newRow("unknown code removes") << u"3 사아자 (남자) "_s << u"x"_s << u"3 사아자"_s;
        // Trailing spaces are trimmed before the mark is added.
        QTest::newRow("add to bare name") << u"사아자  "_s << u"f"_s << u"사아자 여"_s;
    }
    void setGender() {
        QFETCH(QString, line);
        QFETCH(QString, gender);
        QFETCH(QString, expected);
        QCOMPARE(setGenderInLine(line, gender), expected);
    }

    void numbersCountBlankLines() {
        const QStringList lines{u"사아자"_s, u""_s, u"3 차카타 여"_s};
        // Blank lines stay as students with an empty name, so each student's number is its line
        // position: the third line gets 3, whatever number it was written with.
        const QList<Student> students = parseStudents(lines);
        QCOMPARE(students.size(), 3);
        QCOMPARE(students.at(1).no, 2);
        QCOMPARE(students.at(1).name, u""_s);
        QCOMPARE(students.at(2), (Student{3, u"차카타"_s, u"f"_s, u"3 차카타 여"_s}));
        // namesOf skips blank lines.
        QCOMPARE(namesOf(lines), (QStringList{u"사아자"_s, u"차카타"_s}));
        // nameOfNumber counts from 1; 0, a blank line and numbers past the end all give an empty
        // name.
        QCOMPARE(nameOfNumber(lines, 0), u""_s);
        QCOMPARE(nameOfNumber(lines, 2), u""_s);
        QCOMPARE(nameOfNumber(lines, 3), u"차카타"_s);
        QCOMPARE(nameOfNumber(lines, 4), u""_s);
    }

    void inClass_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("expected");
        // A student with a join day is in class from that day on, and not before it.
        QTest::newRow("day before joining") << u"사아자"_s << u"20250309"_s << false;
        QTest::newRow("join day") << u"사아자"_s << u"20250310"_s << true;
        QTest::newRow("later") << u"사아자"_s << u"20250401"_s << true;
        // With no day asked, no join day, or an empty join day, the student counts as in class.
        QTest::newRow("no day") << u"사아자"_s << QString() << true;
        QTest::newRow("no join day") << u"차카타"_s << u"20240101"_s << true;
        QTest::newRow("empty join day") << u"파하가"_s << u"20240101"_s << true;
    }
    void inClass() {
        QFETCH(QString, name);
        QFETCH(QString, day);
        QFETCH(bool, expected);
        const JoinDays joined = joinDays({u"사아자=20250310"_s, u"파하가="_s});
        QCOMPARE(inClassOn(joined, name, day), expected);
    }

    void joinDates_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("joined");
        QTest::addColumn<QStringList>("expected");
        const QString a = u"사아자"_s, b = u"차카타"_s, c = u"파하가"_s, d = u"라마자"_s;
        // With no earlier roster, nobody gets a join day.
        QTest::newRow("first roster marks nobody")
            << QStringList{} << QStringList{a, b} << QStringList{} << QStringList{};
        // A name that was not in the old roster joins on the given today.
        QTest::newRow("newcomer joins today")
            << QStringList{a, b} << QStringList{a, b, c} << QStringList{} << QStringList{c + u"=20250320"_s};
        // A roster of the same length with one changed line is read as a rename in place, and the
        // new name takes over the old join day.
        QTest::newRow("rename in place carries the day")
            << QStringList{a, b} << QStringList{a, d} << QStringList{b + u"=20250310"_s}
            << QStringList{d + u"=20250310"_s};
        QTest::newRow("rename in place without a day")
            << QStringList{a, b} << QStringList{a, d} << QStringList{} << QStringList{};
        QTest::newRow("leaver dropped") << QStringList{a, b} << QStringList{a} << QStringList{b + u"=20250310"_s}
                                        << QStringList{};
        // When the length changes, no rename is assumed: b's day is dropped, and both d and c join
        // today.
        QTest::newRow("length change is no rename")
            << QStringList{a, b} << QStringList{a, d, c} << QStringList{b + u"=20250310"_s}
            << QStringList{d + u"=20250320"_s, c + u"=20250320"_s};
        // Reordering the roster must never hand one student's join day to another.
        QTest::newRow("swap keeps each day") << QStringList{a, b} << QStringList{b, a}
                                             << QStringList{b + u"=20250310"_s} << QStringList{b + u"=20250310"_s};
        // Lines are matched by name, so their numbers and marks are ignored.
        QTest::newRow("renumbered lines swapped")
            << QStringList{u"1 "_s + a, u"2 "_s + b + u" 여"_s} << QStringList{u"1 "_s + b + u" 여"_s, u"2 "_s + a}
            << QStringList{a + u"=20250301"_s} << QStringList{a + u"=20250301"_s};
        // c moved to the front keeps its day, and d, taking b's old place, joins today.
        QTest::newRow("move plus newcomer in a leaver's place")
            << QStringList{a, b, c} << QStringList{c, b, d} << QStringList{c + u"=20250310"_s}
            << QStringList{c + u"=20250310"_s, d + u"=20250320"_s};
        // Two students may share a name: the other line still carrying it does not undo the rename.
        QTest::newRow("rename one of two namesakes")
            << QStringList{u"1 김민준"_s, u"2 김민준"_s, u"3 다온"_s}
            << QStringList{u"1 김민준"_s, u"2 김민준B"_s, u"3 다온"_s} << QStringList{} << QStringList{};
        // Renaming the second a to b gives b that line's day, while the first a keeps the same
        // day.
        QTest::newRow("rename one of two namesakes carries the day")
            << QStringList{a, a} << QStringList{a, b} << QStringList{a + u"=20250301"_s}
            << QStringList{a + u"=20250301"_s, b + u"=20250301"_s};
    }
    void joinDates() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, joined);
        QFETCH(QStringList, expected);
        // Every row uses the same today.
        QCOMPARE(pairsOf(nextJoinDates(before, after, joinDays(joined), u"20250320"_s)), expected);
    }

    // Today's absences and picks are kept by number; after a roster edit they must still name the same
    // students.
    void movedNumbers_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QList<qint64>>("numbers");
        QTest::addColumn<QList<qint64>>("expected");
        const QStringList abcd{u"1 가"_s, u"2 나"_s, u"3 다"_s, u"4 라"_s};
        // Numbers follow the students by name: after 나 is removed, 다 and 라 move up from 3 and 4 to
        // 2 and 3.
        QTest::newRow("removal moves later students up")
            << abcd << QStringList{u"1 가"_s, u"2 다"_s, u"3 라"_s} << QList<qint64>{1, 3, 4} << QList<qint64>{1, 2, 3};
        QTest::newRow("the removed student drops out")
            << abcd << QStringList{u"1 가"_s, u"2 다"_s, u"3 라"_s} << QList<qint64>{2} << QList<qint64>{};
        QTest::newRow("rename in place keeps the number")
            << abcd << QStringList{u"1 가"_s, u"2 나리"_s, u"3 다"_s, u"4 라"_s} << QList<qint64>{2}
            << QList<qint64>{2};
        // Every line from the second on changes, so 나 is treated as gone rather than renamed.
        QTest::newRow("removal and newcomer is no rename")
            << abcd << QStringList{u"1 가"_s, u"2 다"_s, u"3 라"_s, u"4 마"_s} << QList<qint64>{2, 3}
            << QList<qint64>{2};
        // The second 가 (3) maps to the second 가 after the edit (3), and the first 가 (1) maps to 2.
        QTest::newRow("namesakes map k-th to k-th")
            << QStringList{u"1 가"_s, u"2 나"_s, u"3 가"_s} << QStringList{u"1 나"_s, u"2 가"_s, u"3 가"_s}
            << QList<qint64>{3, 1} << QList<qint64>{3, 2};
        // Blank lines and numbers outside the roster map to nothing, and 다 moves from 3 to 2.
        QTest::newRow("blank line and outside numbers drop")
            << QStringList{u"1 가"_s, u""_s, u"3 다"_s} << QStringList{u"1 가"_s, u"2 다"_s}
            << QList<qint64>{2, 3, 9, 0} << QList<qint64>{2};
        // Each number is mapped on its own, so repeats stay and the order is kept.
        QTest::newRow("repeats kept in order")
            << abcd << QStringList{u"1 라"_s, u"2 가"_s} << QList<qint64>{4, 1, 4} << QList<qint64>{1, 2, 1};
    }
    void movedNumbers() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QList<qint64>, numbers);
        QFETCH(QList<qint64>, expected);
        // The name is qualified because, inside the class, a plain movedNumbers would find this
        // slot instead of the function.
        QCOMPARE(veltro::movedNumbers(before, after, numbers), expected);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestRoster)
#include "tst_roster.moc"
