/*
 * Tests the font-face reader, which reads faces from a callback returning the bytes at a position
 * and count, given the total size. readFontFileFaces does the same for a path on disk. Fonts are
 * built in memory with the face, collection, nameTable and os2Table helpers and read back through
 * facesOf, which serves ranges from a QByteArray. The cases run from installed files (skipped when
 * absent) through broken headers, table directories and name records, to the Hangul flag and a
 * seeded damage run. That last run also checks that every request stays inside the announced size.
 */
#include "core/system/font_faces.h"

#include "font_files.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

using namespace test;

// Answers each request with bytes.mid, so a range past the end gives fewer bytes or none instead
// of failing; the reader is always told the full size.
QList<FontFace> facesOf(const QByteArray& bytes) {
    return readFontFaces([&](qint64 pos, qint64 count) { return bytes.mid(pos, count); }, bytes.size());
}

// A one-table face spec whose name table holds a single record with the helper's default platform,
// language and name id, carrying family as its text.
QList<TableSpec> named(const QString& family) {
    return {{"name", nameTable({{.text = family}})}};
}

// A standalone OpenType file made of one face of a collection, every table copied.
QByteArray extractFace(const QByteArray& ttc, int index) {
    // Read big-endian fields straight from the collection bytes, so index and the offsets the
    // header holds must lie inside ttc.
    const auto u16at = [&](qint64 at) { return qFromBigEndian<quint16>(ttc.constData() + at); };
    const auto u32at = [&](qint64 at) { return qFromBigEndian<quint32>(ttc.constData() + at); };
    // The collection header holds one 4-byte face offset per face starting at byte 12, so face 1's
    // offset table position is read at byte 16.
    const qint64 position = u32at(12 + 4 * index);
    // The table count sits 4 bytes into the face's offset table, right after its 4-byte version
    // tag.
    const int count = u16at(position + 4);
    QList<TableSpec> tables;
    for (int i = 0; i < count; ++i) {
        // Table records follow the 12-byte offset table, 16 bytes each, with the table's offset at
        // +8 and its length at +12.
        const qint64 rec = position + 12 + 16 * i;
        tables.append({ttc.mid(rec, 4), ttc.mid(u32at(rec + 8), u32at(rec + 12))});
    }
    // The face's own 4-byte version tag is passed on, so a CFF face still starts with OTTO, which
    // realFiles checks.
    return face(tables, 0, ttc.mid(position, 4));
}

QString sourceFile(const QString& relative) {
    // Resolves against the folder above the test sources, where the bundled resources folder
    // lives.
    return QStringLiteral(QT_TESTCASE_SOURCEDIR) + u"/../"_s + relative;
}

// An empty array means the file could not be opened; damagedCopies treats that as not installed
// and skips.
QByteArray readOrSkip(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// System font paths; every test that uses them skips when the file is absent.
const QString kNotoSansCjk = u"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"_s;
const QString kNotoSerifCjkBold = u"/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc"_s;
const QString kNotoEmoji = u"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"_s;

// Checks what must hold for any face read from any file, damaged or not.
bool isSound(const FontFace& face) {
    // A face needs a family, one that is not a vertical-writing '@' name, and a Korean name, which
    // names() shows falls back to the family.
    if (face.family.isEmpty() || face.family.startsWith(u'@') || face.koreanName.isEmpty())
        return false;
    // Other names must not repeat the family, and the set built below must be as large as the
    // list, so no name appears twice.
    if (face.otherNames.contains(face.family))
        return false;
    return QSet<QString>(face.otherNames.cbegin(), face.otherNames.cend()).size() == face.otherNames.size();
}

} // namespace

// Each *_data slot fills rows that QFETCH reads back in the slot of the same name, which runs once
// per row.
class TestFontFaces : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void realFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("extractOtf"); // read face 1 of the collection as its own .otf
        QTest::addColumn<int>("faces");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("hangul");
        QTest::addColumn<QStringList>("others");
        // Row columns: file, whether face 1 is extracted as an .otf, expected face count, the face
        // to check, its family, Hangul flag and other names.
        QTest::newRow("noto sans cjk collection")
            << kNotoSansCjk << false << 10 << 1 << u"Noto Sans CJK KR"_s << true << QStringList{u"Noto Sans CJK K"_s};
        QTest::newRow("noto serif cjk bold collection")
            << kNotoSerifCjkBold << false << 5 << 0 << u"Noto Serif CJK JP"_s << true
            << QStringList{u"Noto Serif CJK JP Bold"_s};
        // Face 1 extracted from the same collection must read exactly like face 1 of the
        // collection row.
        QTest::newRow("opentype face") << kNotoSansCjk << true << 1 << 0 << u"Noto Sans CJK KR"_s << true
                                       << QStringList{u"Noto Sans CJK K"_s};
        QTest::newRow("color emoji") << kNotoEmoji << false << 1 << 0 << u"Noto Color Emoji"_s << false
                                     << QStringList{};
        QTest::newRow("jua") << sourceFile(u"resources/fonts/Jua-Regular.ttf"_s) << false << 1 << 0 << u"Jua"_s << true
                             << QStringList{u"Jua Regular"_s};
    }
    void realFiles() {
        QFETCH(QString, path);
        QFETCH(bool, extractOtf);
        QFETCH(int, faces);
        QFETCH(int, index);
        QFETCH(QString, family);
        QFETCH(bool, hangul);
        QFETCH(QStringList, others);
        // Checking existence first makes an absent system font a skip rather than a failure.
        if (!QFile::exists(path))
            QSKIP(qPrintable(u"font not installed: "_s + path));

        QList<FontFace> read;
        if (extractOtf) {
            // Face 1 is always the one extracted, whatever the index column says.
            const QByteArray otf = extractFace(readOrSkip(path), 1);
            QVERIFY(otf.startsWith("OTTO"));
            read = facesOf(otf);
        } else {
            read = readFontFileFaces(path);
        }
        QCOMPARE(read.size(), faces);
        // QCOMPARE returns from the slot on a mismatch, so index is only used once the face count
        // matched.
        const FontFace& f = read.at(index);
        QCOMPARE(f.family, family);
        QCOMPARE(f.koreanName, family); // none of these carries a Korean family name
        QCOMPARE(f.hasHangul, hangul);
        QCOMPARE(f.otherNames, others);
    }

    void missingOrUnreadableFile() {
        // A path that cannot be opened gives an empty list, not an exception.
        QVERIFY(readFontFileFaces(u"/nonexistent/font.ttf"_s).isEmpty());
        const QByteArray good = face(named(u"Good"_s));
        QCOMPARE(facesOf(good).size(), 1);
        // A FontReadError thrown by the reader is caught inside readFontFaces and yields no faces.
        const auto failing = [](qint64, qint64) -> QByteArray { throw FontReadError("device gone"); };
        QVERIFY(readFontFaces(failing, good.size()).isEmpty());
        // The file is shorter than announced: the reader hands back fewer bytes than needed.
        QVERIFY(readFontFaces([&](qint64 p, qint64 n) { return good.left(good.size() - 4).mid(p, n); }, good.size())
                    .isEmpty());
    }

    void notAFont_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Eleven bytes is shorter than the 12-byte offset table every face starts with.
        QTest::newRow("11 bytes") << face(named(u"A"_s)).left(11);
        // A zip signature followed by text carries no font tag at all.
        QTest::newRow("other bytes") << QByteArrayLiteral("PK\x03\x04 not a font at all");
        // A collection header announcing zero faces, padded so that its length is not the reason
        // it is refused.
        QTest::newRow("collection of 0") << collection({}).append(QByteArray(16, '\0'));
        QByteArray many = collection({named(u"A"_s)});
        // Overwrites the face count at byte 8 with 65 while only one offset follows; that count
        // must be refused.
        qToBigEndian<quint32>(65, many.data() + 8);
        QTest::newRow("collection of 65") << many;
        QList<TableSpec> tables = named(u"A"_s);
        // Two hundred empty dummy tables plus the name table give 201 table records, a count the
        // reader must refuse.
        for (int i = 0; i < 200; ++i)
            tables.append({"zzzz", QByteArray()});
        QTest::newRow("201 tables") << face(tables);
        // An offset table declaring no tables, padded with zeroes.
        QTest::newRow("no tables") << face({}) + QByteArray(16, '\0');
        QTest::newRow("face position past the end") << [] {
            QByteArray ttc = collection({named(u"A"_s), named(u"B"_s)});
            // Byte 16 is the second face's offset, set far past the data; the whole collection
            // then reads as nothing, unlike a face that merely lacks a name.
            qToBigEndian<quint32>(0xFFFFFFF0, ttc.data() + 16);
            return ttc;
        }();
    }
    void notAFont() {
        QFETCH(QByteArray, bytes);
        // Every row must give an empty list, never a partial one.
        QCOMPARE(facesOf(bytes), QList<FontFace>{});
    }

    void collectionKeepsFacesThatRead() {
        // The middle face has only an OS/2 table and no name, so it is dropped while the faces
        // around it still read.
        const QByteArray ttc = collection({named(u"First"_s), {{"OS/2", os2Table(1, 96, 0, 0)}}, named(u"Third"_s)});
        const QList<FontFace> faces = facesOf(ttc);
        QCOMPARE(faces.size(), 2);
        QCOMPARE(faces.at(0).family, u"First"_s);
        QCOMPARE(faces.at(1).family, u"Third"_s);
    }

    void names() {
        // Korean alone: it is both names.
        FontFace f = facesOf(face({{"name", nameTable({{.language = 1042, .text = u"바탕"_s}})}})).value(0);
        QCOMPARE(f.family, u"바탕"_s);
        QCOMPARE(f.koreanName, u"바탕"_s);

        // Typographic family names win; legacy names and their style-free forms become other names.
        f = facesOf(face({{"name", nameTable({{.nameId = 1, .text = u"나눔 Square Bold"_s},
                                              {.language = 1042, .nameId = 1, .text = u"나눔스퀘어 Bold"_s},
                                              {.language = 1042, .nameId = 16, .text = u"나눔스퀘어"_s},
                                              {.nameId = 16, .text = u"  Nanum Square "_s},
                                              {.nameId = 16, .text = u"Duplicate of en-US"_s},
                                              {.nameId = 4, .text = u"나눔 Square Bold"_s},
                                              {.nameId = 2, .text = u"Bold"_s},
                                              {.platform = 1, .nameId = 16, .text = u"Mac"_s}})}}))
                .value(0);
        // The first default-language typographic record (id 16), trimmed, gives the family; the
        // later duplicate and the platform 1 record are not used, and the Korean id 16 record
        // gives the Korean name.
        QCOMPARE(f.family, u"Nanum Square"_s);
        QCOMPARE(f.koreanName, u"나눔스퀘어"_s);
        // Each name appears once: the Korean family, both legacy names, and "나눔 Square" as the
        // style-free form of "나눔 Square Bold"; the style-free form of "나눔스퀘어 Bold" equals the
        // Korean family, so it is not added again.
        QCOMPARE(f.otherNames,
                 (QStringList{u"나눔스퀘어"_s, u"나눔 Square Bold"_s, u"나눔스퀘어 Bold"_s, u"나눔 Square"_s}));

        // A name for vertical writing is no face; a Unicode-platform name counts as US English.
        QVERIFY(facesOf(face({{"name", nameTable({{.text = u"@Batang"_s}})}})).isEmpty());
        f = facesOf(face({{"name", nameTable({{.language = 1042, .text = u"가"_s},
                                              {.platform = 0, .language = 0, .text = u"Ga_Light"_s}})}}))
                .value(0);
        // The platform 0, language 0 record counts as US English, so it becomes the family ahead
        // of the Korean record.
        QCOMPARE(f.family, u"Ga_Light"_s);
        // "Ga" is the expected style-free form of "Ga_Light", the part after the underscore
        // dropped.
        QCOMPARE(f.otherNames, (QStringList{u"가"_s, u"Ga"_s}));
        // A full name (id 4) alone supplies no family, so no face comes out.
        QVERIFY(facesOf(face({{"name", nameTable({{.nameId = 4, .text = u"Full Only"_s}})}})).isEmpty());
    }

    void nameRecordsOutOfTheTableAreSkipped() {
        QByteArray table = nameTable({{.text = u"Broken"_s}, {.language = 1042, .text = u"좋음"_s}});
        // Records start at byte 6 of the name table, and a record's string offset field sits at
        // +10, so this sends the first string beyond the table.
        qToBigEndian<quint16>(0xFFF0, table.data() + 6 + 10); // first string far beyond the table
        // The broken record is skipped and the Korean record supplies the family.
        QCOMPARE(facesOf(face({{"name", table}})).value(0).family, u"좋음"_s);

        QByteArray counted = nameTable({{.text = u"Only"_s}});
        // Byte 2 holds the record count; reading must stop at the table's end and still use the
        // one real record.
        qToBigEndian<quint16>(0xFFFF, counted.data() + 2); // announces far more records than it holds
        QCOMPARE(facesOf(face({{"name", counted}})).value(0).family, u"Only"_s);
    }

    void hangulFlag_data() {
        QTest::addColumn<QByteArray>("os2");
        QTest::addColumn<bool>("hangul");
        // Hangul rows use bit 24 of the first mask, or code-page bits 19 and 21 (wansung, johab);
        // this table is one byte short of the 58 the range-bit row uses, so even all bits set give
        // false.
        QTest::newRow("57 bytes") << os2Table(4, 57, 0xFFFFFFFF, 0xFFFFFFFF) << false;
        QTest::newRow("range bit") << os2Table(0, 58, 1u << 24, 0) << true;
        // A version 0 table of 78 bytes with no bits set gives no Hangul.
        QTest::newRow("version 0 of 78 bytes") << os2Table(0, 78, 0, 0) << false;
        // With version 0, a set code-page bit is ignored even though 86 bytes would hold the
        // field.
        QTest::newRow("version 0 ignores code pages") << os2Table(0, 86, 0, 1u << 19) << false;
        QTest::newRow("wansung") << os2Table(1, 86, 0, 1u << 19) << true;
        QTest::newRow("johab") << os2Table(3, 96, 0, 1u << 21) << true;
        // Every bit except the three Hangul ones is set, and none of them count.
        QTest::newRow("other bits") << os2Table(3, 96, ~(1u << 24), ~((1u << 19) | (1u << 21))) << false;
        // Version 1 but only 81 bytes, too short to hold the code-page field.
        QTest::newRow("version 1 of 81 bytes") << os2Table(1, 81, 0, 0) << false;
    }
    void hangulFlag() {
        QFETCH(QByteArray, os2);
        QFETCH(bool, hangul);
        // The name table supplies the family, so only the OS/2 table decides hasHangul.
        QCOMPARE(facesOf(face({named(u"A"_s).first(), {"OS/2", os2}})).value(0).hasHangul, hangul);
    }

    void tablesBeyondTheFileCountAsMissing() {
        // The Hangul range bit is set, so any face that read this table would report hasHangul.
        const QByteArray os2 = os2Table(1, 96, 1u << 24, 0);
        // Offsets whose sum with the length wraps in 32 bits must not look small.
        for (const auto& [offset, length] :
             QList<std::pair<qint64, qint64>>{{0xFFFFFFFF, 2}, {64, 0xFFFFFFF0}, {0x7FFFFFFF, 0x80000010}}) {
            // Each pair wraps in 32 bits: 0xFFFFFFFF + 2 gives 1, 64 + 0xFFFFFFF0 gives 0x30,
            // 0x7FFFFFFF + 0x80000010 gives 0xF. A name table placed there is missing, and no name
            // means no face.
            QVERIFY(facesOf(face({{"name", {}, offset, length}, {"OS/2", os2}})).isEmpty());
            // An OS/2 table out of range counts as absent, so the face reads but without Hangul.
            const QList<FontFace> faces = facesOf(face({named(u"A"_s).first(), {"OS/2", os2, offset, length}}));
            QCOMPARE(faces.size(), 1);
            QVERIFY(!faces.first().hasHangul);
        }
        // Only the first record of a tag counts.
        QVERIFY(facesOf(face({{"name", {}, 0xFFFFFFFF, 1}, named(u"A"_s).first()})).isEmpty());
    }

    // Truncated and bit-flipped copies of real files never read out of range, and what they give is
    // sound. VELTRO_FONT_FUZZ_ROUNDS raises the number of copies per file for a longer run.
    void damagedCopies_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("noto sans cjk") << kNotoSansCjk;
        QTest::newRow("color emoji") << kNotoEmoji;
        QTest::newRow("jua") << sourceFile(u"resources/fonts/Jua-Regular.ttf"_s);
    }
    void damagedCopies() {
        QFETCH(QString, path);
        // An empty read means the file could not be opened, and the test skips.
        const QByteArray clean = readOrSkip(path);
        if (clean.isEmpty())
            QSKIP(qPrintable(u"font not installed: "_s + path));

        // The ranges a clean read touches are where damage matters.
        QList<std::pair<qint64, qint64>> touched;
        // The clean read records every range it requests, so the flips and cuts below land mostly
        // in bytes the reader actually looks at.
        const QList<FontFace> cleanFaces = readFontFaces(
            [&](qint64 p, qint64 n) {
                touched.append({p, n});
                return clean.mid(p, n);
            },
            clean.size());
        QVERIFY(!cleanFaces.isEmpty());

        // qEnvironmentVariableIntValue gives 0 for a value that is not a number, which runs no
        // rounds.
        const int rounds = qEnvironmentVariableIsSet("VELTRO_FONT_FUZZ_ROUNDS")
                               ? qEnvironmentVariableIntValue("VELTRO_FONT_FUZZ_ROUNDS")
                               : 400;
        QRandomGenerator random(20250303); // fixed, so a failure can be repeated
        int whole = 0;
        int none = 0;
        for (int round = 0; round < rounds; ++round) {
            QMap<qint64, char> flips;
            // One to eight flips per copy, since the upper limit of bounded is exclusive.
            const int count = random.bounded(1, 9);
            for (int i = 0; i < count; ++i) {
                const auto& [p, n] = touched.at(random.bounded(qsizetype(touched.size())));
                // max(n, 1) keeps the range non-empty for a zero-length request; such a flip lands
                // at p and only matters if bytes are later read there.
                const qint64 at = p + random.bounded(std::max<qint64>(n, 1));
                // Hits on one byte combine by XOR, so flipping the same bit twice restores it.
                flips[at] = char(flips.value(at) ^ char(1 << random.bounded(8)));
            }
            // Every other copy is cut short, mostly inside the ranges that are read.
            qint64 size = clean.size();
            if (round % 2 == 1) {
                const auto& [p, n] = touched.at(random.bounded(qsizetype(touched.size())));
                // The cut point falls inside a touched range, and min keeps size from exceeding
                // the file.
                size = std::min<qint64>(size, p + random.bounded(std::max<qint64>(n, 1)));
            }
            bool outOfRange = false;
            const QList<FontFace> faces = readFontFaces(
                [&](qint64 p, qint64 n) {
                    // Any request outside [0, size] marks the round as failed; n > size - p avoids
                    // overflow in p + n, and the request is still answered so reading goes on.
                    if (p < 0 || n < 0 || p > size || n > size - p)
                        outOfRange = true;
                    // Gives at most the bytes before the cut, then applies the flips that fall
                    // inside the returned slice.
                    QByteArray bytes = clean.mid(p, std::min(n, std::max<qint64>(size - p, 0)));
                    for (auto it = flips.lowerBound(p); it != flips.cend() && it.key() < p + bytes.size(); ++it)
                        bytes[it.key() - p] = char(bytes.at(it.key() - p) ^ it.value());
                    return bytes;
                },
                size);
            QVERIFY2(!outOfRange, qPrintable(u"round %1 asked beyond the end"_s.arg(round)));
            // Only a collection may give more faces than the clean read, as a damaged header can
            // point at more faces.
            QVERIFY(faces.size() <= cleanFaces.size() || clean.startsWith("ttcf"));
            for (const FontFace& f : faces)
                QVERIFY2(isSound(f), qPrintable(u"round %1: %2"_s.arg(round).arg(f.family)));
            // These counts only feed the summary line printed after the loop.
            whole += faces.size() == cleanFaces.size() ? 1 : 0;
            none += faces.isEmpty() ? 1 : 0;
        }
        qInfo("%d damaged copies: %d read in full, %d gave no face", rounds, whole, none);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestFontFaces)
#include "tst_font_faces.moc"
