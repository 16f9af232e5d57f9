#include "core/data/xlsx_reader.h"

#include <QMap>
#include <QtEndian>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// ---- ZIP container ----

constexpr quint32 kEndRecordSignature = 0x06054B50;
constexpr quint32 kDirectoryRecordSignature = 0x02014B50;
constexpr quint32 kLocalHeaderSignature = 0x04034B50;
constexpr qint64 kEndRecordSize = 22;
constexpr qint64 kMaxArchiveComment = 65'535;
constexpr qint64 kDirectoryRecordSize = 46;
constexpr qint64 kLocalHeaderSize = 30;
constexpr quint16 kMethodStored = 0;
constexpr quint16 kMethodDeflated = 8;

// Where one entry's packed data lie in the archive.
struct ZipEntry {
    quint16 method = 0;
    quint32 crc = 0; // of the unpacked bytes
    qint64 dataStart = 0;
    qint64 size = 0;
};

// Entry name to its entries in directory order; when a name repeats, the last entry that can be
// unpacked is the one that counts.
using ZipDirectory = QMap<QString, QList<ZipEntry>>;

quint16 u16At(QByteArrayView bytes, qint64 at) {
    return qFromLittleEndian<quint16>(bytes.data() + at);
}
quint32 u32At(QByteArrayView bytes, qint64 at) {
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

std::optional<qint64> findEndRecord(QByteArrayView bytes) {
    const qint64 length = bytes.size();
    if (length < kEndRecordSize)
        return std::nullopt;
    const qint64 lowest = std::max<qint64>(0, length - kEndRecordSize - kMaxArchiveComment);
    for (qint64 at = length - kEndRecordSize; at >= lowest; --at) {
        if (u32At(bytes, at) == kEndRecordSignature)
            return at;
    }
    return std::nullopt;
}

// Reads the central directory; nothing when any record or the data it points at lies outside the
// file or carries the wrong signature. Sizes come from the directory, so entries written with a
// trailing data descriptor read as well.
std::optional<ZipDirectory> unzip(QByteArrayView bytes) {
    const std::optional<qint64> end = findEndRecord(bytes);
    if (!end)
        return std::nullopt;
    const qint64 length = bytes.size();
    const qint64 count = u16At(bytes, *end + 10);
    if (count > kMaxXlsxEntries)
        return std::nullopt;
    qint64 at = u32At(bytes, *end + 16);
    ZipDirectory directory;
    for (qint64 i = 0; i < count; ++i) {
        if (at + kDirectoryRecordSize > length || u32At(bytes, at) != kDirectoryRecordSignature)
            return std::nullopt;
        const quint16 method = u16At(bytes, at + 10);
        const quint32 crc = u32At(bytes, at + 16);
        const qint64 packedSize = u32At(bytes, at + 20);
        const qint64 nameLength = u16At(bytes, at + 28);
        const qint64 extraLength = u16At(bytes, at + 30);
        const qint64 commentLength = u16At(bytes, at + 32);
        const qint64 localAt = u32At(bytes, at + 42);
        if (at + kDirectoryRecordSize + nameLength > length)
            return std::nullopt;
        const QString name = QString::fromUtf8(bytes.sliced(at + kDirectoryRecordSize, nameLength));
        if (localAt + kLocalHeaderSize > length || u32At(bytes, localAt) != kLocalHeaderSignature)
            return std::nullopt;
        const qint64 dataStart = localAt + kLocalHeaderSize + u16At(bytes, localAt + 26) + u16At(bytes, localAt + 28);
        if (dataStart + packedSize > length)
            return std::nullopt;
        directory[name].append(ZipEntry{.method = method, .crc = crc, .dataStart = dataStart, .size = packedSize});
        at += kDirectoryRecordSize + nameLength + extraLength + commentLength;
    }
    return directory;
}

enum class InflateStatus { ok, damaged, tooLarge };

InflateStatus inflateInto(QByteArrayView data, qsizetype maxBytes, QByteArray& out) {
    constexpr int kRawDeflateWindowBits = -15; // negative: no zlib header or trailer
    constexpr qsizetype kChunk = 64 * 1024;
    z_stream stream{};
    if (inflateInit2(&stream, kRawDeflateWindowBits) != Z_OK)
        return InflateStatus::damaged;
    out.clear();
    // The input is fed in pieces that fit zlib's 32-bit counters.
    qsizetype fed = 0;
    InflateStatus status = InflateStatus::damaged;
    int rc = Z_OK;
    while (true) {
        if (stream.avail_in == 0 && fed < data.size()) {
            const qsizetype piece = std::min<qsizetype>(data.size() - fed, qsizetype(1) << 30);
            // zlib's input pointer is not const-qualified but is only read.
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + fed));
            stream.avail_in = uInt(piece);
            fed += piece;
        }
        const qsizetype room = std::min(kChunk, maxBytes + 1 - out.size());
        const qsizetype before = out.size();
        if (out.capacity() < before + room) // grow by doubling: resize alone would copy for every chunk
            out.reserve(std::max(before + room, 2 * out.capacity()));
        out.resize(before + room);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        stream.avail_out = uInt(room);
        rc = inflate(&stream, Z_NO_FLUSH);
        out.resize(before + room - qsizetype(stream.avail_out));
        if (out.size() > maxBytes) {
            status = InflateStatus::tooLarge;
            break;
        }
        if (rc == Z_STREAM_END) {
            status = InflateStatus::ok;
            break;
        }
        if (rc != Z_OK) // damaged data, or a stream that ends before its last block
            break;
    }
    inflateEnd(&stream);
    if (status != InflateStatus::ok)
        out.clear();
    return status;
}

// Whether unpacked bytes are what the archive says they are.
bool checksumMatches(QByteArrayView data, quint32 expected) {
    uLong crc = crc32(0L, Z_NULL, 0);
    for (qsizetype at = 0; at < data.size();) {
        const qsizetype piece = std::min<qsizetype>(data.size() - at, qsizetype(1) << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data() + at), uInt(piece));
        at += piece;
    }
    return quint32(crc) == expected;
}

// Unpacks named parts on demand and keeps count of everything unpacked, so that a small archive
// that unpacks to gigabytes is refused after the limit instead of filling the memory. A part whose
// check sum does not match is damaged, and so is the whole workbook: a class list read from it could
// hold wrong names.
class PartReader final {
public:
    PartReader(QByteArrayView bytes, ZipDirectory directory) : m_bytes(bytes), m_directory(std::move(directory)) {}

    [[nodiscard]] QStringList names() const { return m_directory.keys(); }
    // A limit was passed or a part was damaged: the workbook is refused.
    [[nodiscard]] bool refused() const { return m_refused; }

    // The part's bytes; nothing when it is missing or cannot be unpacked, or the workbook is refused.
    std::optional<QByteArray> read(const QString& name) {
        const auto found = m_directory.constFind(name);
        if (found == m_directory.cend())
            return std::nullopt;
        for (auto entry = found->crbegin(); entry != found->crend() && !m_refused; ++entry) {
            const QByteArrayView data = m_bytes.sliced(entry->dataStart, entry->size);
            const qsizetype allowed = std::min(kMaxXlsxEntryBytes, kMaxXlsxInflatedBytes - m_inflated);
            QByteArray out;
            if (entry->method == kMethodStored) {
                if (data.size() > allowed) {
                    m_refused = true;
                    break;
                }
                out = data.toByteArray();
            } else if (entry->method == kMethodDeflated) {
                const InflateStatus status = inflateInto(data, allowed, out);
                if (status == InflateStatus::tooLarge) {
                    m_refused = true;
                    break;
                }
                if (status != InflateStatus::ok)
                    continue;
            } else {
                continue;
            }
            if (!checksumMatches(out, entry->crc)) {
                m_refused = true;
                break;
            }
            m_inflated += out.size();
            return out;
        }
        return std::nullopt;
    }

private:
    QByteArrayView m_bytes;
    ZipDirectory m_directory;
    qsizetype m_inflated = 0;
    bool m_refused = false;
};

// ---- sheet text ----

// A limit of the reader was passed; the whole workbook is then refused.
struct TooLarge {};

bool isWordChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

struct Element {
    QStringView attributes; // between the tag name and ">", without a closing "/"
    QStringView content;    // empty for a self-closing element
    bool selfClosing = false;
};

// Calls `visit` for each element named `tag` in `text`, in document order. The name must end at a
// word boundary, so looking for "c" does not find "col". A start tag without its ">" ends the walk;
// so does an element whose closing tag is missing, unless `unclosedRunsToEnd` lets it take the rest
// of the text.
template <class Visit>
void forEachElement(QStringView text, QStringView tag, Visit&& visit, bool unclosedRunsToEnd = false) {
    const QString open = u'<' + tag.toString();
    const QString close = u"</"_s + tag + u'>';
    qsizetype at = 0;
    while (true) {
        const qsizetype start = text.indexOf(open, at);
        if (start < 0)
            return;
        const qsizetype nameEnd = start + open.size();
        if (nameEnd < text.size() && isWordChar(text[nameEnd])) {
            at = nameEnd;
            continue;
        }
        const qsizetype gt = text.indexOf(u'>', nameEnd);
        if (gt < 0)
            return;
        Element element;
        if (gt > nameEnd && text[gt - 1] == u'/') {
            element.attributes = text.sliced(nameEnd, gt - 1 - nameEnd);
            element.selfClosing = true;
            at = gt + 1;
        } else {
            element.attributes = text.sliced(nameEnd, gt - nameEnd);
            qsizetype end = text.indexOf(close, gt + 1);
            if (end < 0 && !unclosedRunsToEnd)
                return;
            if (end < 0)
                end = text.size();
            element.content = text.sliced(gt + 1, end - gt - 1);
            at = std::min(text.size(), end + close.size());
        }
        visit(element);
    }
}

QString unescape(QStringView text) {
    QString out = text.toString();
    out.replace(u"&lt;"_s, u"<"_s);
    out.replace(u"&gt;"_s, u">"_s);
    out.replace(u"&quot;"_s, u"\""_s);
    out.replace(u"&apos;"_s, u"'"_s);
    out.replace(u"&amp;"_s, u"&"_s);
    return out;
}

// The unescaped texts of all non-empty t elements, joined: rich-text and phonetic runs included.
QString joinedTexts(QStringView content) {
    QString out;
    forEachElement(content, u"t", [&](const Element& t) {
        if (!t.selfClosing)
            out += unescape(t.content);
    });
    return out;
}

// The inner text of the first v element, if any.
std::optional<QStringView> firstValue(QStringView content) {
    std::optional<QStringView> value;
    forEachElement(content, u"v", [&](const Element& v) {
        if (!value && !v.selfClosing)
            value = v.content;
    });
    return value;
}

// An optional sign followed by digits only, as a number that fits 64 bits.
std::optional<qint64> wholeNumber(QStringView text) {
    bool ok = false;
    const qsizetype digitsAt = (text.startsWith(u'+') || text.startsWith(u'-')) ? 1 : 0;
    if (digitsAt >= text.size())
        return std::nullopt;
    for (qsizetype i = digitsAt; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    }
    const qint64 value = text.sliced(digitsAt).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return text.startsWith(u'-') ? -value : value;
}

// The text right after the first `key` in `attributes` that is followed by at least one character
// `accept` takes (and by `terminator` when given).
template <class Accept>
QStringView attributeAfter(QStringView attributes, QStringView key, Accept&& accept, QChar terminator = QChar()) {
    qsizetype at = 0;
    while (true) {
        const qsizetype found = attributes.indexOf(key, at);
        if (found < 0)
            return {};
        const qsizetype valueAt = found + key.size();
        qsizetype end = valueAt;
        while (end < attributes.size() && accept(attributes[end]))
            ++end;
        const bool terminated = terminator.isNull() || (end < attributes.size() && attributes[end] == terminator);
        if (end > valueAt && terminated)
            return attributes.sliced(valueAt, end - valueAt);
        at = found + 1;
    }
}

// The 0-based column of the cell reference ("A" 0, "Z" 25, "AA" 26); nothing without a reference.
std::optional<qsizetype> columnOf(QStringView attributes) {
    const QStringView letters =
        attributeAfter(attributes, u"r=\"", [](QChar c) { return c.unicode() >= u'A' && c.unicode() <= u'Z'; });
    if (letters.isEmpty())
        return std::nullopt;
    qsizetype n = 0;
    for (QChar letter : letters) {
        n = n * 26 + (letter.unicode() - 64);
        if (n > kMaxXlsxColumns)
            throw TooLarge{};
    }
    return n - 1;
}

QString typeOf(QStringView attributes) {
    const QStringView type = attributeAfter(
        attributes, u"t=\"", [](QChar c) { return c != u'"'; }, u'"');
    return type.isEmpty() ? u"n"_s : type.toString();
}

QString cellValue(const QString& type, QStringView content, const QStringList& sharedStrings) {
    if (type == u"s") {
        const std::optional<QStringView> value = firstValue(content);
        if (!value)
            return {};
        const std::optional<qint64> index = wholeNumber(value->trimmed());
        if (!index || *index < 0 || *index >= sharedStrings.size())
            return {};
        return sharedStrings[qsizetype(*index)];
    }
    if (type == u"inlineStr")
        return joinedTexts(content);
    const std::optional<QStringView> value = firstValue(content);
    return value ? unescape(*value) : QString();
}

// Cells of one row's content, placed by their column.
QStringList rowCells(QStringView content, const QStringList& sharedStrings, qsizetype& cellBudget) {
    QMap<qsizetype, QString> byColumn;
    forEachElement(
        content, u"c",
        [&](const Element& cell) {
            const std::optional<qsizetype> column = columnOf(cell.attributes);
            if (column)
                byColumn.insert(*column, cellValue(typeOf(cell.attributes), cell.content, sharedStrings).trimmed());
        },
        true);
    if (byColumn.isEmpty())
        return {};
    const qsizetype width = byColumn.lastKey() + 1;
    cellBudget -= width;
    if (cellBudget < 0)
        throw TooLarge{};
    QStringList row(width);
    for (auto it = byColumn.cbegin(); it != byColumn.cend(); ++it)
        row[it.key()] = it.value();
    return row;
}

XlsxRows sheetRows(QStringView sheet, const QStringList& sharedStrings) {
    XlsxRows rows;
    qsizetype cellBudget = kMaxXlsxCells;
    forEachElement(sheet, u"row", [&](const Element& row) {
        if (row.selfClosing)
            return;
        if (rows.size() >= kMaxXlsxRows)
            throw TooLarge{};
        rows.append(rowCells(row.content, sharedStrings, cellBudget));
    });
    return rows;
}

QStringList sharedStringsOf(QStringView text) {
    QStringList strings;
    forEachElement(text, u"si", [&](const Element& si) {
        if (strings.size() >= kMaxXlsxSharedStrings)
            throw TooLarge{};
        strings.append(si.selfClosing ? QString() : joinedTexts(si.content));
    });
    return strings;
}

} // namespace

std::optional<QByteArray> inflateRaw(QByteArrayView data, qsizetype maxBytes) {
    QByteArray out;
    if (inflateInto(data, maxBytes, out) != InflateStatus::ok)
        return std::nullopt;
    return out;
}

std::optional<XlsxRows> readXlsxRows(QByteArrayView bytes) {
    std::optional<ZipDirectory> directory = unzip(bytes);
    if (!directory)
        return std::nullopt;
    PartReader parts(bytes, std::move(*directory));

    QStringList sheets;
    for (const QString& name : parts.names()) {
        if (name.startsWith(u"xl/worksheets/sheet"_s) && name.endsWith(u".xml"_s))
            sheets.append(name);
    }
    std::sort(sheets.begin(), sheets.end()); // by text: sheet1, sheet10, sheet2
    std::optional<QByteArray> sheet;
    for (const QString& name : std::as_const(sheets)) {
        sheet = parts.read(name);
        if (sheet || parts.refused())
            break;
    }
    if (!sheet)
        return std::nullopt;
    const std::optional<QByteArray> shared = parts.read(u"xl/sharedStrings.xml"_s);
    if (parts.refused())
        return std::nullopt;
    try {
        const QStringList strings = shared ? sharedStringsOf(QString::fromUtf8(*shared)) : QStringList();
        return sheetRows(QString::fromUtf8(*sheet), strings);
    } catch (const TooLarge&) {
        return std::nullopt;
    }
}

} // namespace veltro
