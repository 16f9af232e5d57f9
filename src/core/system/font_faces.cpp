/*
 * Reads the family names and Hangul support of each face in a TrueType or OpenType font file or
 * font collection. All data comes through a FontRangeReader that fetches byte ranges on demand.
 * Only the header, the table directory, the "name" table and the start of "OS/2" are read, never
 * the whole file. Each multi-byte value is read big-endian behind a bounds check that throws
 * Truncated, and readFontFaces answers any std::exception with no faces for the file. Faces
 * without a usable family name, or whose family marks vertical writing, are left out.
 */
#include "core/system/font_faces.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Sizes follow the OpenType layout: the offset table is 12 bytes and each table record is 16.
constexpr qint64 kHeaderSize = 12;
// Caps on faces per collection and tables per face, which bound how much a single header can ask
// to be read.
constexpr qint64 kMaxFaces = 64;
constexpr qint64 kMaxTables = 200;
constexpr qint64 kTableRecordSize = 16;
constexpr qint64 kNameRecordSize = 12;
constexpr qint64 kNameHeaderSize = 6;
// An OS/2 table shorter than 58 bytes is ignored; 82 bytes are needed to reach the code-page
// field.
constexpr qint64 kMinOs2Size = 58;
constexpr qint64 kOs2WithCodePagesSize = 82;
constexpr qint64 kUnicodeRange2At = 46;
constexpr qint64 kCodePageRange1At = 78;
constexpr quint32 kHangulSyllablesBit = 1u << 24;                // Unicode range bit 56
constexpr quint32 kKoreanCodePageBits = (1u << 19) | (1u << 21); // code pages 949 and 1361
// No record, string or storage offset of a "name" table can reach past this (16-bit counts and
// offsets), so a longer table is read only this far and reads the same.
constexpr qint64 kNameReadLimit = kNameHeaderSize + kNameRecordSize * 0xFFFF;

// Name IDs of the "name" table that are read; records with any other ID are skipped.
constexpr quint16 kFamily = 1;
constexpr quint16 kFullName = 4;
constexpr quint16 kTypographicFamily = 16;
constexpr quint16 kWwsFamily = 21;
constexpr quint16 kPlatformUnicode = 0;
constexpr quint16 kPlatformWindows = 3;
// Windows language IDs; kEnglishUs is also the language given to Unicode-platform names.
constexpr quint16 kEnglishUs = 1033;
constexpr quint16 kKorean = 1042;

// A range that is missing from the file or from a table: the whole file gives no faces.
class Truncated : public std::runtime_error {
public:
    Truncated() : std::runtime_error("font data ends early") {}
};

// Whether [offset, offset + length) lies within size bytes, without forming a sum that could wrap.
bool fits(qint64 offset, qint64 length, qint64 size) {
    // Compares offset with size - length instead of adding them. For example, offset 10, length 5,
    // size 12 fails because 10 > 7.
    return offset >= 0 && length >= 0 && size >= 0 && !(length > size || offset > size - length);
}

quint16 u16(const QByteArray& bytes, qint64 at) {
    if (!fits(at, 2, bytes.size()))
        throw Truncated();
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    // Big-endian, as in all font tables: bytes 0x01 0x02 give 258.
    return quint16((quint16(p[0]) << 8) | p[1]);
}

quint32 u32(const QByteArray& bytes, qint64 at) {
    if (!fits(at, 4, bytes.size()))
        throw Truncated();
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

struct Table {
    qint64 offset = 0;
    qint64 length = 0;
};

// The file as the reader sees it; every read is checked against the file's size and what came back.
class FontFile {
public:
    // Holds the reader by reference, so the reader must outlive the FontFile; readFontFaces keeps
    // both on its stack.
    FontFile(const FontRangeReader& read, qint64 size) : m_read(read), m_size(size) {}

    [[nodiscard]] qint64 size() const { return m_size; }

    QByteArray bytes(qint64 position, qint64 count) const {
        // Ranges outside the declared size are refused before the reader is even called.
        if (!fits(position, count, m_size))
            throw Truncated();
        QByteArray out = m_read(position, count);
        // A short answer throws, and a longer one is cut to count, so callers always get exactly
        // count bytes.
        if (out.size() < count)
            throw Truncated();
        out.truncate(count);
        return out;
    }

private:
    const FontRangeReader& m_read;
    qint64 m_size;
};

// The first directory record of the tag, when its table lies within the file.
std::optional<Table> findTable(const QByteArray& directory, qint64 tables, const char (&tag)[5], qint64 fileSize) {
    for (qint64 i = 0; i < tables; ++i) {
        const qint64 at = i * kTableRecordSize;
        // Only the first record with the tag counts. If its range lies outside the file, the table
        // is treated as missing and no later record is tried.
        if (directory.mid(at, 4) != QByteArrayView(tag, 4))
            continue;
        // Bytes 8 to 11 of a record hold the table's offset, and bytes 12 to 15 hold its length.
        const Table table{u32(directory, at + 8), u32(directory, at + 12)};
        if (!fits(table.offset, table.length, fileSize))
            return std::nullopt;
        return table;
    }
    return std::nullopt;
}

struct NameEntry {
    quint16 nameId = 0;
    quint16 language = 0;
    QString text;
};

QString decodeUtf16BigEndian(const QByteArray& bytes, qint64 start, qint64 length) {
    QString out;
    out.reserve(length / 2);
    // An odd final byte is dropped, and each 16-bit unit becomes one QChar, so a surrogate pair
    // stays as two units.
    for (qint64 i = 0; i + 1 < length; i += 2)
        out.append(QChar(u16(bytes, start + i)));
    return out;
}

// The family, style-free and other names from the bytes of a "name" table.
std::optional<FontFace> familyNames(const QByteArray& table) {
    const qint64 size = table.size();
    if (size < kNameHeaderSize)
        return std::nullopt;
    // The count of name records sits at byte 2 and the start of string storage at byte 4, both
    // relative to the table.
    const qint64 count = u16(table, 2);
    const qint64 storage = u16(table, 4);

    QList<NameEntry> names;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = kNameHeaderSize + kNameRecordSize * i;
        // Records are contiguous, so the first record reaching past the table ends the loop
        // instead of being skipped.
        if (!fits(at, kNameRecordSize, size))
            break;
        const quint16 platform = u16(table, at);
        const quint16 language = u16(table, at + 4);
        const quint16 nameId = u16(table, at + 6);
        const qint64 length = u16(table, at + 8);
        const qint64 offset = u16(table, at + 10);
        if (nameId != kFamily && nameId != kFullName && nameId != kTypographicFamily && nameId != kWwsFamily)
            continue;
        if (platform != kPlatformUnicode && platform != kPlatformWindows)
            continue;
        // Unicode-platform names carry no Windows language, so they are filed as US English.
        const quint16 lang = platform == kPlatformUnicode ? kEnglishUs : language;
        const qint64 start = storage + offset;
        // A string lying outside the table is skipped rather than treated as damage.
        if (!fits(start, length, size))
            continue;
        const QString text = decodeUtf16BigEndian(table, start, length).trimmed();
        if (text.isEmpty())
            continue;
        const bool known = std::any_of(names.cbegin(), names.cend(),
                                       [&](const NameEntry& n) { return n.nameId == nameId && n.language == lang; });
        // The first text seen for each pair of name ID and language is kept; later duplicates,
        // such as one from the other platform, are ignored.
        if (!known)
            names.append(NameEntry{nameId, lang, text});
    }

    const auto ofId = [&](quint16 id) {
        QList<NameEntry> out;
        for (const NameEntry& n : names) {
            if (n.nameId == id)
                out.append(n);
        }
        return out;
    };
    // The family comes from the most specific family ID present: WWS first, then typographic, then
    // the basic family.
    QList<NameEntry> primary = ofId(kWwsFamily);
    if (primary.isEmpty())
        primary = ofId(kTypographicFamily);
    if (primary.isEmpty())
        primary = ofId(kFamily);
    if (primary.isEmpty())
        return std::nullopt;
    const auto inLanguage = [&](quint16 language) -> std::optional<QString> {
        for (const NameEntry& n : primary) {
            if (n.language == language)
                return n.text;
        }
        return std::nullopt;
    };

    FontFace face;
    // English is preferred; without it, the first primary name in record order is used.
    face.family = inLanguage(kEnglishUs).value_or(primary.first().text);
    if (face.family.startsWith(u'@')) // a face for vertical writing
        return std::nullopt;
    // Without a Korean name, the Korean name equals the family.
    face.koreanName = inLanguage(kKorean).value_or(face.family);

    static const QRegularExpression styleSuffix(
        u"[\\s\\-_]*(Thin|ExtraLight|UltraLight|Light|Regular|Book|Normal|Medium|SemiBold|DemiBold|Bold|ExtraBold|"
        "UltraBold|Heavy|Black|Italic|Oblique|[BLMR])$"_s,
        QRegularExpression::CaseInsensitiveOption);
    const auto addOther = [&](const QString& name) {
        if (!face.otherNames.contains(name))
            face.otherNames.append(name);
    };
    // Other names gather every distinct text of all four IDs in this order, so a full name such as
    // "Example Sans Bold" is listed too.
    for (quint16 id : {kWwsFamily, kTypographicFamily, kFamily, kFullName}) {
        for (const NameEntry& n : ofId(id))
            addOther(n.text);
    }
    for (const NameEntry& n : ofId(kFamily)) {
        const QRegularExpressionMatch m = styleSuffix.match(n.text);
        if (!m.hasMatch())
            continue;
        // A basic family name ending in a style word is also listed without it, so "Example Sans
        // Bold" adds "Example Sans".
        const QString bare = n.text.left(m.capturedStart()).trimmed();
        if (!bare.isEmpty() && bare != n.text)
            addOther(bare);
    }
    // The chosen family never appears among the other names.
    face.otherNames.removeAll(face.family);
    return face;
}

bool declaresHangul(const FontFile& file, const std::optional<Table>& os2) {
    // A missing table, or one shorter than kMinOs2Size, declares nothing.
    if (!os2 || os2->length < kMinOs2Size)
        return false;
    // Reads at most 82 bytes, so a table of 58 to 81 bytes is read in full and a longer one costs
    // no more.
    const QByteArray table = file.bytes(os2->offset, std::min(os2->length, kOs2WithCodePagesSize));
    if (u32(table, kUnicodeRange2At) & kHangulSyllablesBit)
        return true;
    // The code-page field is consulted only for table version 1 or later and only when the table
    // reaches it.
    return u16(table, 0) >= 1 && os2->length >= kOs2WithCodePagesSize &&
           (u32(table, kCodePageRange1At) & kKoreanCodePageBits) != 0;
}

std::optional<FontFace> readFace(const FontFile& file, qint64 position) {
    const QByteArray header = file.bytes(position, kHeaderSize);
    const QByteArray version = header.left(4);
    // Accepts the sfnt versions 0x00010000, "OTTO" and "true"; anything else at this position is
    // not a face.
    if (version != QByteArray("\x00\x01\x00\x00", 4) && version != "OTTO" && version != "true")
        return std::nullopt;
    const qint64 tables = u16(header, 4);
    if (tables < 1 || tables > kMaxTables)
        return std::nullopt;
    // The whole directory is fetched in one read of 16 bytes per table.
    const QByteArray directory = file.bytes(position + kHeaderSize, kTableRecordSize * tables);

    const std::optional<Table> name = findTable(directory, tables, "name", file.size());
    if (!name)
        return std::nullopt;
    // If familyNames finds no usable family, only this face is lost. A read past the file throws
    // instead, and that loses the whole file.
    std::optional<FontFace> face = familyNames(file.bytes(name->offset, std::min(name->length, kNameReadLimit)));
    if (!face)
        return std::nullopt;
    face->hasHangul = declaresHangul(file, findTable(directory, tables, "OS/2", file.size()));
    return face;
}

} // namespace

QList<FontFace> readFontFaces(const FontRangeReader& read, qint64 size) {
    // A file too small to hold a header gives no faces, and the reader is never called.
    if (size < kHeaderSize)
        return {};
    const FontFile file(read, size);
    QList<FontFace> faces;
    try {
        const QByteArray header = file.bytes(0, kHeaderSize);
        // A collection starts with "ttcf", keeps its face count at byte 8 and a list of 32-bit
        // face offsets from byte 12.
        if (header.startsWith("ttcf")) {
            const qint64 count = u32(header, 8);
            if (count < 1 || count > kMaxFaces)
                return {};
            const QByteArray positions = file.bytes(kHeaderSize, 4 * count);
            for (qint64 i = 0; i < count; ++i) {
                // A face that fails its own checks is skipped, and the other faces of the
                // collection are still returned.
                if (std::optional<FontFace> face = readFace(file, u32(positions, 4 * i)))
                    faces.append(*face);
            }
        } else if (std::optional<FontFace> face = readFace(file, 0)) {
            faces.append(*face);
        }
    } catch (const std::exception&) {
        return {}; // a read error or a value cut short spoils the whole file
    }
    return faces;
}

QList<FontFace> readFontFileFaces(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readFontFaces(
        [&](qint64 position, qint64 count) {
            // Seek and read errors throw. A read that merely ends early returns fewer bytes, which
            // FontFile::bytes turns into Truncated.
            if (!file.seek(position))
                throw FontReadError("cannot seek in font file");
            QByteArray bytes = file.read(count);
            if (file.error() != QFileDevice::NoError)
                throw FontReadError("cannot read font file");
            return bytes;
        },
        file.size());
}

} // namespace veltro
