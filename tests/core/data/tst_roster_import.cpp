/*
 * Tests roster import, where each roster line reads "number name" with an optional gender mark,
 * and a RosterRead holds either such rows or a refusal message. readRosterFile reads from disk,
 * readRoster picks a reader from the file name and reads given bytes, and readRosterForClass reads
 * a file and exposes its RosterRead through result(). Further tests cover the bounds that refuse
 * oversized CSV, quoted cells running over lines, UTF-8 and Korean code-page decoding, heading
 * detection, gender marks, and writing the roster back as CSV that reads in again unchanged.
 */
#include "core/data/roster_import.h"

#include "core/logic/classroom/roster.h"
#include "support/test_files.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets RosterRead serve as a QTest data column.
Q_DECLARE_METATYPE(veltro::RosterRead)

namespace veltro {
namespace {

// The fixture directory comes from the build through VELTRO_FIXTURES_DIR.
QString fixturePath(const QString& name) {
    return QStringLiteral(VELTRO_FIXTURES_DIR) + u"/import/"_s + name;
}

// A successful read: these rows and no message.
RosterRead lines(const QStringList& rows) {
    return RosterRead{.rows = rows, .message = std::nullopt};
}
// A refused read: no rows, only the message.
RosterRead refused(QStringView message) {
    return RosterRead{.rows = {}, .message = message.toString()};
}

} // namespace

class TestRosterImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsRosterFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<RosterRead>("expected");
        const QStringList two{u"1 사아자 남"_s, u"2 차카타 여"_s};
        QTest::newRow("UTF-8 CSV") << u"roster-utf8.csv"_s << lines(two + QStringList{u"3 파,하가"_s});
        QTest::newRow("UTF-8 CSV with BOM, CR LF") << u"roster-utf8-bom.csv"_s << lines(two);
        QTest::newRow("Korean code page CSV") << u"roster-cp949.csv"_s << lines(two);
        // A UTF-16 file is refused as unreadable rather than decoded.
        QTest::newRow("UTF-16 CSV") << u"roster-utf16.csv"_s << refused(kRosterFileUnreadable);
        QTest::newRow("LibreOffice workbook")
            << u"roster-libreoffice.xlsx"_s << lines(two + QStringList{u"3 A&B 학생"_s});
        // The empty number cell gets the running number.
        QTest::newRow("second writer's workbook")
            << u"roster-second-writer.xlsx"_s << lines(QStringList{u"1 사아자 남"_s, u"2 차카타 여"_s, u"7 A&B"_s});
        // A packed workbook that would inflate past the reader's limit is refused as an unreadable
        // workbook.
        QTest::newRow("packed sheet past the limit") << u"bomb.xlsx"_s << refused(kRosterXlsxUnreadable);
        QTest::newRow("missing file") << u"no-such-roster.csv"_s << refused(kRosterFileUnreadable);
    }
    void readsRosterFiles() {
        QFETCH(QString, file);
        QFETCH(RosterRead, expected);
        const RosterRead read = readRosterFile(fixturePath(file));
        QCOMPARE(read.rows, expected.rows);
        QCOMPARE(read.message, expected.message);
        // isOk is true exactly when rows were read.
        QCOMPARE(read.isOk(), !expected.rows.isEmpty());
    }

    // The extension, in any case, chooses the reader. ".XLS" is refused with the old-format
    // message even when the bytes are a real workbook, and CSV bytes named ".xlsx" are refused as
    // an unreadable workbook.
    void fileNameDecidesTheReader() {
        const QByteArray workbook = test::readFile(fixturePath(u"roster-libreoffice.xlsx"_s));
        QCOMPARE(readRoster(u"C:\\반\\명단.XLS"_s, workbook), refused(kRosterOldXls));
        QCOMPARE(readRoster(u"명단.XLSX"_s, workbook).rows.size(), 3);
        QCOMPARE(readRoster(u"명단.xlsx"_s, QByteArray("번호,이름\n1,가\n")), refused(kRosterXlsxUnreadable));
        // A plain-text file takes one name per line and numbers them 1 and 2.
        QCOMPARE(readRoster(u"명단.txt"_s, QByteArray("가\n나\n")), lines({u"1 가"_s, u"2 나"_s}));
        // A heading with no name column, and a file of blank lines only, both give the no-names
        // message.
        QCOMPARE(readRoster(u"명단.csv"_s, QByteArray("번호,성별\n1,남\n")), refused(kRosterNoNames));
        QCOMPARE(readRoster(u"명단.csv"_s, QByteArray("\n \n")), refused(kRosterNoNames));
    }

    // A file past the workbook reader's bounds is no class list; it is refused as it is read, long
    // before it could become millions of students.
    void refusesCsvPastTheBounds_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<RosterRead>("expected");
        // An empty RosterRead marks this row; the slot then checks the row count instead of
        // comparing.
        QTest::newRow("as many rows as allowed")
            << QByteArray("가\n").repeated(kMaxXlsxRows) << RosterRead{};
        // A text that reads is refused with the bound named, as a roster of 201 lines is.
        const RosterRead tooMany = refused(tooManyStudentsText());
        QTest::newRow("one row too many") << QByteArray("가\n").repeated(kMaxXlsxRows + 1) << tooMany;
        // 4 Mi lines of "a\n" make 8 MiB of input.
        QTest::newRow("8 MB of one-letter lines") << QByteArray("a\n").repeated(4 * 1024 * 1024) << tooMany;
        // kMaxXlsxColumns commas plus the name give one line of kMaxXlsxColumns + 1 cells.
        QTest::newRow("a line of too many cells") << QByteArray(",").repeated(kMaxXlsxColumns) + "가\n" << tooMany;
        // Each line has kMaxXlsxColumns cells, and one line more than kMaxXlsxCells /
        // kMaxXlsxColumns pushes the total past kMaxXlsxCells.
        QTest::newRow("too many cells in all") << QByteArray(QByteArray(",").repeated(kMaxXlsxColumns - 1) + "가\n")
                                                      .repeated(kMaxXlsxCells / kMaxXlsxColumns + 1)
                                               << tooMany;
        QTest::newRow("100,000 students under a heading")
            << "번호,이름,성별\n" + QByteArray("1,가,남\n").repeated(kMaxXlsxRows) << tooMany;
        // Three headings plus 4,997 commas make 5,000 cells on each of 201 lines.
        QTest::newRow("200 students of 5,000 columns under a heading")
            << QByteArray("번호,이름,성별" + QByteArray(",").repeated(4'997) + "\n" +
                          QByteArray("1,가,남" + QByteArray(",").repeated(4'997) + "\n").repeated(200))
            << tooMany;
        QTest::newRow("in the Korean code page")
            << QByteArray::fromHex("b0a10a").repeated(kMaxXlsxRows + 1) << tooMany; // "가" lines
    }
    void refusesCsvPastTheBounds() {
        QFETCH(QByteArray, bytes);
        QFETCH(RosterRead, expected);
        const RosterRead read = readRoster(u"명단.csv"_s, bytes);
        if (expected.rows.isEmpty() && !expected.message) {
            QCOMPARE(read.rows.size(), kMaxXlsxRows);
            // The last row carries the number kMaxXlsxRows, so the running number reached the
            // bound.
            QCOMPARE(read.rows.last(), QString::number(kMaxXlsxRows) + u" 가"_s);
            return;
        }
        QCOMPARE(read, expected);
    }

    // Spreadsheet programs quote a cell holding commas, quotes or line breaks (Alt+Enter), and the cell
    // then runs over lines; its line breaks become spaces by the roster rule, as from a workbook.
    void readsQuotedCells_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<RosterRead>("expected");
        // A line break inside a quoted cell becomes one space, joining the cell's two lines into
        // one name.
        QTest::newRow("line break in a cell, no heading") << QByteArray("1,\"김철수\n이영희\",남\n2,박민수,여\n")
                                                          << lines({u"1 김철수 이영희 남"_s, u"2 박민수 여"_s});
        QTest::newRow("line break in a cell under a heading")
            << QByteArray("번호,이름,성별\n1,\"김철수\n이영희\",남\n2,박민수,여")
            << lines({u"1 김철수 이영희 남"_s, u"2 박민수 여"_s});
        // Even a doubled CR LF inside a cell becomes a single space, and the BOM before the
        // heading is ignored.
        QTest::newRow("CR LF rows and a CR LF in a cell")
            << QByteArray("\xEF\xBB\xBF번호,이름,성별\r\n1,\"김철수\r\n\r\n이영희\",남\r\n2,박민수,여\r\n")
            << lines({u"1 김철수 이영희 남"_s, u"2 박민수 여"_s});
        QTest::newRow("quoted comma") << QByteArray("번호,이름,성별\n1,\"김,철수\",남\n") << lines({u"1 김,철수 남"_s});
        QTest::newRow("doubled quotes over a line break")
            << QByteArray("이름\n\"김\"\"철\n수\"\"\"\n박민수\n") << lines({u"1 김\"철 수\""_s, u"2 박민수"_s});
        // An unclosed quote ends at its own line, so its comma stays text and the next line reads
        // normally.
        QTest::newRow("quote never closed ends at its line")
            << QByteArray("\"사아자,남\n차카타\n") << lines({u"1 사아자,남"_s, u"2 차카타"_s});
        QTest::newRow("quote never closed after a cell of two lines")
            << QByteArray("\"가\n나\",남\n\"다,여\n라\n") << lines({u"1 가 나 남"_s, u"2 다,여"_s, u"3 라"_s});
        // A quote in the middle of a cell is dropped and runs to the line's end, keeping the comma
        // after it as text.
        QTest::newRow("a quote inside a cell stays on its line")
            << QByteArray("1,김\"철수,남\n2,박민수,여\n") << lines({u"1 김철수,남"_s, u"2 박민수 여"_s});
        QTest::newRow("in the Korean code page")
            << QByteArray::fromHex("312c22b1e8c3b6bcf60ac0ccbfb5c8f1222cb3b20a") // 1,"김철수\n이영희",남
            << lines({u"1 김철수 이영희 남"_s});
        // Each line opens a quote and never closes it: the next line's quote does not end the cell, since
        // a name follows it where a comma or the line's end would.
        QByteArray openOnEveryLine;
        QStringList onePerLine;
        // Builds kMaxRosterStudents lines, each opening a quote that never closes, with the rows
        // expected from them.
        for (int n = 1; n <= kMaxRosterStudents; ++n) {
            openOnEveryLine += QString(QString::number(n) + u",\"학생"_s + QString::number(n) + u'\n').toUtf8();
            onePerLine.append(QString::number(n) + u" 학생"_s + QString::number(n));
        }
        QTest::newRow("a quote opened on every line") << openOnEveryLine << lines(onePerLine);
        QTest::newRow("a cell over lines, then a quote opened on every line")
            << QByteArray("1,\"김철수\n이영희\",남\n2,\"박민수\n3,\"최지우\n")
            << lines({u"1 김철수 이영희 남"_s, u"2 박민수"_s, u"3 최지우"_s});
    }
    void readsQuotedCells() {
        QFETCH(QByteArray, bytes);
        QFETCH(RosterRead, expected);
        // Through the reader both imports use, on a real file.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"명단.csv"_s);
        QVERIFY(test::writeFile(path, bytes));
        // readRosterForClass reads a real file from a temporary directory, and result() gives its
        // RosterRead.
        QCOMPARE(readRosterForClass(path).result(), expected);
    }

    // Windows' Korean code page, as Excel saves CSV: every syllable, also those past the 2,350 of KS X 1001.
    void readsTheWindowsKoreanCodePage_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Each row pairs code-page bytes with the text they must decode to.
        QTest::newRow("갂") << QByteArray::fromHex("8141") << u"갂"_s;
        QTest::newRow("똠") << QByteArray::fromHex("8c63") << u"똠"_s;
        QTest::newRow("햏") << QByteArray::fromHex("c164") << u"햏"_s;
        QTest::newRow("a common name") << QByteArray::fromHex("b1e8c3b6bcf6") << u"김철수"_s;
        QTest::newRow("a name with one past KS X 1001")
            << QByteArray::fromHex("312cb1e88141bcf62cb3b2") << u"1,김갂수,남"_s;
    }
    void readsTheWindowsKoreanCodePage() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeRosterBytes(bytes), std::optional<QString>(text));
    }

    void decodesUtf8ElseTheCodePage() {
        // A UTF-8 BOM may survive decoding, so it is removed before comparing.
        QCOMPARE(decodeRosterBytes(QByteArray("\xEF\xBB\xBF가")).value_or(u"-"_s).remove(QChar(0xFEFF)), u"가"_s);
        QCOMPARE(decodeRosterBytes(QByteArray::fromHex("b0a1")), std::optional<QString>(u"가"_s)); // CP949
        // A NUL byte makes the bytes neither UTF-8 nor the code page, so decoding gives nullopt.
        QCOMPARE(decodeRosterBytes(QByteArray("a\0b", 3)), std::nullopt);
        QCOMPARE(decodeRosterBytes(QByteArray::fromHex("8120")), std::nullopt); // neither: a lead byte without its pair
    }

    void parsesCsvText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // A heading row names the columns, and gender words map to 남 or 여.
        QTest::newRow("header") << u"번호,이름,성별\n1,사아자,남\n2,차카타,여"_s
                                << QStringList{u"1 사아자 남"_s, u"2 차카타 여"_s};
        // With no heading, blank lines are skipped, numbers run 1, 2, 3, and "F" maps to 여.
        QTest::newRow("no header, names and marks") << u"사아자,남\n\n차카타,F\n  \n파하가\n"_s
                                                    << QStringList{u"1 사아자 남"_s, u"2 차카타 여"_s, u"3 파하가"_s};
        // Leading number cells are skipped to reach the name; the row "1,2" has no name and is
        // dropped, and numbering continues at 2.
        QTest::newRow("no header, numbers skipped to the name")
            << u"7,사아자,여자\n1,2\n8,차카타"_s << QStringList{u"1 사아자 여"_s, u"2 차카타"_s};
        // Spaces are removed for the name heading but not for the gender heading.
        QTest::newRow("spaced headings") << u"번 호,이 름,성 별\n1,사아자,남"_s << QStringList{u"1 사아자"_s};
        QTest::newRow("header without name column") << u"번호,성별\n1,남"_s << QStringList{};
        // A number cell that is not numeric gets the running number, "07" is kept as written, and
        // an empty cell takes the running count, 3.
        QTest::newRow("number with letters runs on") << u"번호,이름\nA,사아자\n07,차카타\n,파하가"_s
                                                     << QStringList{u"1 사아자"_s, u"07 차카타"_s, u"3 파하가"_s};
        // "이름" and "학생명" are both name headings and the rightmost one wins; "연번" is taken as the
        // number column.
        QTest::newRow("rightmost heading wins") << u"이름,학생명,연번\n가,나,5"_s << QStringList{u"5 나"_s};
        QTest::newRow("English name heading") << u"No,Name\n1,Kim"_s << QStringList{u"1 Kim"_s};
        // Short rows are read, a row with an empty name is dropped, and numbering goes on at 2.
        QTest::newRow("short rows and empty names")
            << u"이름,번호,성별\n사아자\n,3,남\n차카타,2,M"_s << QStringList{u"1 사아자"_s, u"2 차카타 남"_s};
        QTest::newRow("quoted comma and doubled quotes")
            << u"번호,이름\n1,\"김,\"\"별\"\"\"\n2,a\"b,c\"d"_s << QStringList{u"1 김,\"별\""_s, u"2 ab,cd"_s};
        QTest::newRow("open quote runs to the line's end")
            << u"\"사아자,남\n차카타"_s << QStringList{u"1 사아자,남"_s, u"2 차카타"_s};
        // Only commas separate cells; semicolons and tabs stay in the name.
        QTest::newRow("semicolons and tabs are text") << u"사아자;남\t1"_s << QStringList{u"1 사아자;남\t1"_s};
        // A lone CR ends no line and stays inside the name.
        QTest::newRow("lone CR ends no line")
            << u"사아자\r차카타\r\n파하가"_s << QStringList{u"1 사아자\r차카타"_s, u"2 파하가"_s};
        QTest::newRow("rows of empty cells") << u"번호,이름\n,,\n1,사아자"_s << QStringList{u"1 사아자"_s};
        // A BOM is removed wherever it appears, not only at the start.
        QTest::newRow("BOM anywhere") << u"\uFEFF번호,이름\n1,\uFEFF사아자"_s << QStringList{u"1 사아자"_s};
    }
    void parsesCsvText() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(parseRosterCsv(text), expected);
    }

    void readsGenderMarks_data() {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("expected");
        // These marks give 남, the next ones 여, and any other mark, "male" and "female" included,
        // gives no gender.
        for (const QString& m : {u"남"_s, u"남자"_s, u"남학생"_s, u"M"_s, u" m "_s})
            QTest::newRow(qPrintable(m)) << m << u" 남"_s;
        for (const QString& f : {u"여"_s, u"여자"_s, u"F"_s})
            QTest::newRow(qPrintable(f)) << f << u" 여"_s;
        for (const QString& other : {u"male"_s, u"female"_s, u"1"_s, u"2"_s, u"x"_s})
            QTest::newRow(qPrintable(other)) << other << QString();
    }
    void readsGenderMarks() {
        QFETCH(QString, mark);
        QFETCH(QString, expected);
        QCOMPARE(parseRosterRows({{u"이름"_s, u"성별"_s}, {u"가"_s, mark}}), QStringList{u"1 가"_s + expected});
    }

    void writesTheRosterBack() {
        // Writing drops the blank entry, reads the number "2.", maps F to 여, gives the unnumbered
        // name the next number 3, and quotes a name holding a comma or quotes, doubling its
        // quotes.
        const QStringList roster{u"1 사아자 남"_s, u" "_s, u"2. 차카타 F"_s, u"파하가"_s, u"4 김,\"별\""_s};
        const QString csv = rosterToCsv(roster);
        // The output starts with a BOM and a heading row, and an empty gender still leaves its
        // trailing comma.
        QCOMPARE(csv, u"\uFEFF번호,이름,성별\n1,사아자,남\n2,차카타,여\n3,파하가,\n4,\"김,\"\"별\"\"\",\n"_s);
        QCOMPARE(readRoster(u"학급명단.csv"_s, csv.toUtf8()).rows,
                 (QStringList{u"1 사아자 남"_s, u"2 차카타 여"_s, u"3 파하가"_s, u"4 김,\"별\""_s}));
        // With a non-empty roster, the template is the roster's own CSV.
        QCOMPARE(rosterTemplateCsv(roster), csv);
    }

    // A name a spreadsheet would read as a formula goes out behind an apostrophe and comes back unchanged.
    void formulaNamesRoundTrip() {
        // Names starting with =, +, - or @ are written behind an apostrophe. A name that already
        // starts with one gets a second, so reading strips exactly one and "'라" comes back whole.
        const QStringList roster{u"=1+2"_s, u"+김"_s, u"-나 여"_s, u"@다"_s, u"'라"_s};
        const QString csv = rosterToCsv(roster);
        QCOMPARE(csv, u"\uFEFF번호,이름,성별\n1,'=1+2,\n2,'+김,\n3,'-나,여\n4,'@다,\n5,'라,\n"_s);
        QCOMPARE(readRoster(u"학급명단.csv"_s, csv.toUtf8()).rows,
                 (QStringList{u"1 =1+2"_s, u"2 +김"_s, u"3 -나 여"_s, u"4 @다"_s, u"5 '라"_s}));
    }

    void emptyRosterGetsTheSampleTemplate() {
        // A roster of blank lines only is replaced by the three sample rows, still written with
        // the UTF-8 BOM bytes EF BB BF.
        const QString csv = rosterTemplateCsv({u"  "_s});
        QCOMPARE(csv, u"\uFEFF번호,이름,성별\n1,사아자,남\n2,차카타,여\n3,파하가,\n"_s);
        QCOMPARE(csv.toUtf8().left(3), QByteArray("\xEF\xBB\xBF"));
        QCOMPARE(readRoster(kRosterTemplateFileName.toString(), csv.toUtf8()).rows,
                 (QStringList{u"1 사아자 남"_s, u"2 차카타 여"_s, u"3 파하가"_s}));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestRosterImport)
#include "tst_roster_import.moc"
