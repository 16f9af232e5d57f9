/*
 * Tests readXlsxRows, which takes the raw bytes of a workbook and returns the rows of one sheet as
 * cell texts, or nullopt when the bytes are refused, and inflateRaw, which unpacks a raw deflate
 * stream up to a size limit. Workbooks come either from fixture files written by real spreadsheet
 * programs or from ZipBuilder archives that hold a sheet and, optionally, shared strings built
 * with the sheetXml and sharedStringsXml helpers. Some damaged archives are made by overwriting
 * little-endian fields of a good fixture at offsets into its ZIP central directory or end record.
 * The cases cover cell placement, text decoding, sheet choice, shared strings, archive damage and
 * the size and count limits.
 */
#include "core/data/xlsx_reader.h"

#include "support/test_files.h"
#include "zip_builder.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

using test::sharedStringsXml;
using test::sheetXml;
using test::ZipBuilder;

// Tests that read a fixture first check that the bytes are not empty.
QByteArray fixture(const QString& name) {
    return test::readFile(QStringLiteral(VELTRO_FIXTURES_DIR) + u"/import/"_s + name);
}

// Builds a minimal archive: a content-types part, shared strings only when some are given, and one
// sheet named sheet1 that wraps the given row XML.
QByteArray workbook(const QByteArray& rows, const QList<QByteArray>& strings = {}) {
    ZipBuilder zip;
    zip.add(u"[Content_Types].xml"_s, "<Types/>");
    if (!strings.isEmpty())
        zip.add(u"xl/sharedStrings.xml"_s, sharedStringsXml(strings));
    zip.add(u"xl/worksheets/sheet1.xml"_s, sheetXml(rows));
    return zip.build();
}

// Offset of the first central directory record in an archive.
qsizetype directoryAt(const QByteArray& zip) {
    // indexOf gives -1 when the signature is absent; the fixtures patched through this offset are
    // expected to contain it.
    return zip.indexOf(QByteArray::fromHex("504b0102"));
}

// Test XML is written with single quotes, which the reader does not accept, and turned into the
// double-quoted form here.
QByteArray xml(const char* text) {
    return QByteArray(text).replace('\'', '"');
}

void patch32(QByteArray& bytes, qsizetype at, quint32 value) {
    // Overwrites four bytes in place, in little-endian order; at least four bytes must remain
    // after the offset.
    qToLittleEndian(value, bytes.data() + at);
}

} // namespace

class TestXlsxReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsWorkbooksOfRealWriters_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<XlsxRows>("rows");
        const QStringList head{u"번호"_s, u"이름"_s, u"성별"_s};
        QTest::newRow("LibreOffice") << u"roster-libreoffice.xlsx"_s
                                     << XlsxRows{head,
                                                 {u"1"_s, u"사아자"_s, u"남"_s},
                                                 {u"2"_s, u"차카타"_s, u"여"_s},
                                                 {u"3"_s, u"A&B 학생"_s}};
        // Rich-text and phonetic runs join; a styled empty cell keeps its column; rows 2, 5, 9 stay three.
        const XlsxRows second{head, {u"1"_s, u"사아자"_s, u"남"_s}, {u""_s, u"차카타"_s, u"여"_s}, {u"7"_s, u"A&B"_s}};
        QTest::newRow("zipfile") << u"roster-second-writer.xlsx"_s << second;
        // The streamed fixture stores its sizes in data descriptors after each entry, yet it must
        // give the same rows as the second writer's file.
        QTest::newRow("sizes in data descriptors") << u"roster-streamed.xlsx"_s << second;
    }
    void readsWorkbooksOfRealWriters() {
        QFETCH(QString, file);
        QFETCH(XlsxRows, rows);
        const QByteArray bytes = fixture(file);
        QVERIFY(!bytes.isEmpty());
        // Wrapping the expected rows in optional makes a refused file fail the comparison instead
        // of matching empty rows.
        QCOMPARE(readXlsxRows(bytes), std::optional<XlsxRows>(rows));
    }

    void readsCellsOfTheSheet_data() {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<XlsxRows>("expected");
        const QList<QByteArray> none;
        QTest::newRow("styled empty cell, self-closing")
            << QByteArray(xml("<row r='1'><c r='A1' s='3'/><c r='B1' t='inlineStr'><is><t>가</t></is></c></row>"))
            << XlsxRows{{u""_s, u"가"_s}};
        // Columns come from the letters of the reference: C is index 2, so A and B are padded with
        // empty texts; row number 5 adds no empty rows before it.
        QTest::newRow("C5 alone") << QByteArray(xml("<row r='5'><c r='C5'><v>1</v></c></row>"))
                                  << XlsxRows{{u""_s, u""_s, u"1"_s}};
        // 999 is past the ten shared strings s0..s9 the test supplies and yields an empty text; "
        // 2 " is trimmed to index 2, which gives s2.
        QTest::newRow("shared index out of range")
            << QByteArray(xml("<row><c r='A1' t='s'><v>999</v></c><c r='B1' t='s'><v> 2 </v></c></row>"))
            << XlsxRows{{u""_s, u"s2"_s}};
        // Each entity is decoded once, so &amp;lt; becomes &lt; and stays that way; a numeric
        // character reference is kept as written, while &quot; becomes a quote.
        QTest::newRow("entities once each")
            << QByteArray(
                   xml("<row><c r='A1' t='inlineStr'><is><t>A&amp;B</t></is></c><c r='B1' "
                       "t='inlineStr'><is><t>&amp;lt;</t></is></c><c r='C1' t='str'><v>&#44032;&quot;</v></c></row>"))
            << XlsxRows{{u"A&B"_s, u"&lt;"_s, u"&#44032;\""_s}};
        // Rows are listed in order of appearance, so gaps in the r numbers add nothing and the
        // self-closing row 4 is dropped.
        QTest::newRow("row numbers ignored, self-closing row none")
            << QByteArray(xml("<row r='1'><c r='A1'><v>1</v></c></row><row r='2'><c r='A2'><v>2</v></c></row><row "
                              "r='4'/><row r='7'><c r='A7'><v>7</v></c></row>"))
            << XlsxRows{{u"1"_s}, {u"2"_s}, {u"7"_s}};
        // Values are taken as stored: 3.5 stays text, a boolean stays 1, and the surrounding
        // spaces go despite xml:space preserve.
        QTest::newRow("stored number forms, trimmed")
            << QByteArray(xml("<row><c r='A1'><v>3.5</v></c><c r='B1' t='b'><v>1</v></c><c r='C1' t='inlineStr'><is><t "
                              "xml:space='preserve'>  다  </t></is></c></row>"))
            << XlsxRows{{u"3.5"_s, u"1"_s, u"다"_s}};
        // A c element without r is skipped, col is not read as a cell, and of the two cells at A1
        // the later one, 2, is kept.
        QTest::newRow("no reference skipped, later cell wins, col is no cell")
            << QByteArray(xml("<row><col r='A1'/><c><v>9</v></c><c r='A1'><v>1</v></c><c r='A1'><v>2</v></c></row>"))
            << XlsxRows{{u"2"_s}};
        // The only cell has no reference, so the row is kept but has no texts.
        QTest::newRow("row without cells") << QByteArray(xml("<row r='1'><c><v>1</v></c></row>")) << XlsxRows{{}};
        // AB is column 28 (A=1 times 26, plus B=2), so the row holds 28 empty texts, and the test
        // slot fills index 27 with x.
        QTest::newRow("two-letter column")
            << QByteArray(xml("<row><c r='AB3'><v>x</v></c></row>")) << XlsxRows{QStringList(28)};
    }
    void readsCellsOfTheSheet() {
        QFETCH(QByteArray, rows);
        QFETCH(XlsxRows, expected);
        // Only the two-letter-column row expects a single row of 28 texts, so only that case gets
        // its last text set here.
        if (expected.size() == 1 && expected[0].size() == 28)
            expected[0][27] = u"x"_s;
        QList<QByteArray> strings;
        // Every row is given the ten shared strings s0 to s9, so indexes 0..9 resolve and 999 does
        // not.
        for (int i = 0; i < 10; ++i)
            strings.append("s" + QByteArray::number(i));
        QCOMPARE(readXlsxRows(workbook(rows, strings)), std::optional<XlsxRows>(expected));
    }

    void picksTheFirstReadableSheetByName() {
        const QByteArray ten = sheetXml(xml("<row><c r='A1'><v>10</v></c></row>"));
        const QByteArray two = sheetXml(xml("<row><c r='A1'><v>2</v></c></row>"));
        const QByteArray one = sheetXml(xml("<row><c r='A1'><v>1</v></c></row>"));
        const auto first = [](const ZipBuilder& zip) {
            const std::optional<XlsxRows> rows = readXlsxRows(zip.build());
            // Yields the first cell of the first row, or "nothing" when the archive is refused or
            // gives no rows, so each check below compares a single text.
            return rows && !rows->isEmpty() ? rows->first().value(0) : u"nothing"_s;
        };
        // Sorted as texts, so sheet10 comes before sheet2.
        QCOMPARE(first(ZipBuilder()
                           .add(u"xl/worksheets/sheet2.xml"_s, two)
                           .add(u"xl/worksheets/sheet10.xml"_s, ten, ZipBuilder::kStored)),
                 u"10"_s);
        // An entry of another method, or one that does not unpack, counts as missing.
        QCOMPARE(
            first(ZipBuilder().add(u"xl/worksheets/sheet1.xml"_s, one, 12).add(u"xl/worksheets/sheet2.xml"_s, two)),
            u"2"_s);
        // An entry marked as deflated whose data does not inflate is skipped in favour of sheet2.
        QCOMPARE(first(ZipBuilder()
                           .addPacked(u"xl/worksheets/sheet1.xml"_s, "not deflate data at all")
                           .add(u"xl/worksheets/sheet2.xml"_s, two)),
                 u"2"_s);
        // A later entry of one name replaces the earlier.
        QCOMPARE(first(ZipBuilder().add(u"xl/worksheets/sheet1.xml"_s, one).add(u"xl/worksheets/sheet1.xml"_s, two)),
                 u"2"_s);
        // Only names in the worksheet form count as sheets, so other.xml gives no rows.
        QCOMPARE(first(ZipBuilder().add(u"xl/worksheets/other.xml"_s, one)), u"nothing"_s);
    }

    void sharedStringsThatCannotBeReadLeaveTextsEmpty() {
        // Shared strings stored with method 12 count as unreadable: A1's index 0 becomes an empty
        // text, while the plain value 5 in B1 still reads.
        const QByteArray zip = ZipBuilder()
                                   .add(u"xl/sharedStrings.xml"_s, sharedStringsXml({"가"}), 12)
                                   .add(u"xl/worksheets/sheet1.xml"_s,
                                        sheetXml(xml("<row><c r='A1' t='s'><v>0</v></c><c r='B1'><v>5</v></c></row>")))
                                   .build();
        QCOMPARE(readXlsxRows(zip), std::optional<XlsxRows>(XlsxRows{{u""_s, u"5"_s}}));
    }

    void findsTheEndRecordBehindAComment() {
        const QByteArray rows = xml("<row><c r='A1'><v>1</v></c></row>");
        // A 1000-byte archive comment follows the end record, so the reader has to search back
        // past it rather than expecting the record in the last 22 bytes.
        QByteArray zip =
            ZipBuilder().add(u"xl/worksheets/sheet1.xml"_s, sheetXml(rows)).comment(QByteArray(1000, 'c')).build();
        QCOMPARE(readXlsxRows(zip), std::optional<XlsxRows>(XlsxRows{{u"1"_s}}));
    }

    void refusesWhatIsNoWorkbook_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = fixture(u"roster-libreoffice.xlsx"_s);
        QTest::newRow("empty") << QByteArray();
        // 21 bytes is one short of the 22-byte end record that even an empty archive needs.
        QTest::newRow("21 bytes") << QByteArray(21, 'P');
        QTest::newRow("text") << QByteArray("번호,이름\n1,사아자\n");
        QTest::newRow("UTF-16 CSV") << fixture(u"roster-utf16.csv"_s);
        QTest::newRow("cut in half") << good.left(good.size() / 2);
        QTest::newRow("last byte missing") << good.chopped(1);
        // The bare 22-byte end record still points at a directory that is no longer there.
        QTest::newRow("end record only") << good.right(22);
        QByteArray lyingSize = good;
        // Offset 20 of a central directory record holds the packed size; a value near 4 GiB runs
        // past the end of the file.
        patch32(lyingSize, directoryAt(good) + 20, 0xFFFFFF00u);
        QTest::newRow("packed size past the end") << lyingSize;
        QByteArray lyingOffset = good;
        // Offset 42 holds the offset of the local header, set here to 10 bytes before the end,
        // where no full header fits.
        patch32(lyingOffset, directoryAt(good) + 42, quint32(good.size() - 10));
        QTest::newRow("local header past the end") << lyingOffset;
        QByteArray directoryOff = good;
        // The end record starts 22 bytes before the end of the file, and its offset 16 holds the
        // directory's start, set here to the file size.
        patch32(directoryOff, good.size() - 22 + 16, quint32(good.size()));
        QTest::newRow("directory past the end") << directoryOff;
        QTest::newRow("no worksheet") << ZipBuilder().add(u"xl/workbook.xml"_s, "<workbook/>").build();
        // A part whose bytes do not match its check sum was damaged on the way: its names may be wrong.
        const QByteArray sheet = sheetXml(xml("<row><c r='A1' t='s'><v>0</v></c></row>"));
        // Both deflated and stored entries are covered, so the check sum must be verified even
        // when nothing is inflated.
        QTest::newRow("sheet with a wrong check sum")
            << ZipBuilder().wrongChecksum().add(u"xl/worksheets/sheet1.xml"_s, sheet).build();
        QTest::newRow("stored sheet with a wrong check sum")
            << ZipBuilder().wrongChecksum().add(u"xl/worksheets/sheet1.xml"_s, sheet, ZipBuilder::kStored).build();
        // Damaged shared strings refuse the whole workbook, unlike the unreadable method-12 ones,
        // which only leave texts empty.
        QTest::newRow("shared strings with a wrong check sum")
            << ZipBuilder()
                   .wrongChecksum()
                   .add(u"xl/sharedStrings.xml"_s, sharedStringsXml({"사아자"}))
                   .add(u"xl/worksheets/sheet1.xml"_s, sheet)
                   .build();
    }
    void refusesWhatIsNoWorkbook() {
        QFETCH(QByteArray, bytes);
        QCOMPARE(readXlsxRows(bytes), std::nullopt);
    }

    // Workbooks come from outside: whatever unpacks or counts past the limits is refused whole,
    // before it can fill the memory.
    void refusesWorkbooksPastTheLimits_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The declared size is small but the data inflates far past it, so the reader has to stop
        // at its limit rather than trust the header.
        QTest::newRow("64 MiB sheet declared as 100 bytes") << fixture(u"bomb.xlsx"_s);
        // kMaxXlsxEntryBytes + 1 bytes stored without compression exceed the per-entry limit with
        // no inflating at all.
        QTest::newRow("stored sheet over the limit")
            << ZipBuilder()
                   .add(u"xl/worksheets/sheet1.xml"_s, QByteArray(kMaxXlsxEntryBytes + 1, ' '), ZipBuilder::kStored)
                   .build();
        // XFD is the last column allowed, and XFE is one past it.
        QTest::newRow("column past XFD") << workbook(xml("<row><c r='XFE1'><v>1</v></c></row>"));
        QTest::newRow("column of many letters") << workbook(xml("<row><c r='ZZZZZZZZZZZZZZZZ1'><v>1</v></c></row>"));
        QTest::newRow("too many rows") << workbook(
            QByteArray(xml("<row><c r='A1'><v>1</v></c></row>")).repeated(kMaxXlsxRows + 1));
        // Each row that reaches XFD is kMaxXlsxColumns wide, so kMaxXlsxCells / kMaxXlsxColumns +
        // 1 such rows pass the limit on the cell total.
        QTest::newRow("too many cells in all") << workbook(
            QByteArray(xml("<row><c r='XFD1'><v>1</v></c></row>")).repeated(kMaxXlsxCells / kMaxXlsxColumns + 1));
        QByteArray manyEntries = workbook(xml("<row><c r='A1'><v>1</v></c></row>"));
        // Offset 10 of the end record holds the total entry count, raised here past
        // kMaxXlsxEntries while the archive keeps its few real entries.
        qToLittleEndian(quint16(kMaxXlsxEntries + 1), manyEntries.data() + manyEntries.size() - 22 + 10);
        QTest::newRow("too many entries") << manyEntries;
    }
    void refusesWorkbooksPastTheLimits() {
        QFETCH(QByteArray, bytes);
        // An empty fixture would be refused for the wrong reason, so its bytes must be present.
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(readXlsxRows(bytes), std::nullopt);
    }

    void inflatesWithinItsLimit() {
        const QByteArray text = QByteArray("가나다").repeated(1000);
        const QByteArray packed = ZipBuilder::deflateRaw(text);
        // The limit is inclusive: exactly text.size() bytes unpack, and one byte less is refused.
        QCOMPARE(inflateRaw(packed, text.size()), std::optional<QByteArray>(text));
        QCOMPARE(inflateRaw(packed, text.size() - 1), std::nullopt);
        QCOMPARE(inflateRaw(packed.chopped(4), text.size()), std::nullopt); // stream cut short
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestXlsxReader)
#include "tst_xlsx_reader.moc"
