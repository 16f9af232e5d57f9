#include "core/data/picture_layout.h"

#include <QtEndian>
#include <QtNumeric>
#include <array>
#include <limits>

namespace veltro {
namespace {

quint32 byteAt(QByteArrayView bytes, qsizetype at) {
    return quint8(bytes[at]);
}
int le16(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.data() + at);
}
quint32 le32(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.data() + at);
}
int be16(QByteArrayView bytes, qsizetype at) {
    return qFromBigEndian<quint16>(bytes.data() + at);
}
quint32 be32(QByteArrayView bytes, qsizetype at) {
    return qFromBigEndian<quint32>(bytes.data() + at);
}
// A size field of up to 32 bits as a picture's side; past what a side can be, as large as one can be.
int side(qint64 value) {
    return int(std::min<qint64>(value, std::numeric_limits<int>::max()));
}

// --- PNG ---------------------------------------------------------------------------------------------------

// The chunks up to the end mark; the decoder checks what the chunks hold.
PictureLayout pngLayout(QByteArrayView bytes) {
    constexpr qsizetype kSignature = 8;
    constexpr qsizetype kChunkFrame = 12; // length, type, checksum
    PictureLayout layout;
    if (!bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return layout;
    for (qsizetype at = kSignature; at + kChunkFrame <= bytes.size();) {
        const qint64 length = be32(bytes, at);
        const QByteArrayView type = bytes.sliced(at + 4, 4);
        if (at + kChunkFrame + length > bytes.size())
            return layout;
        if (type == "IHDR" && length >= 8)
            layout.size = QSize(side(be32(bytes, at + 8)), side(be32(bytes, at + 12)));
        if (type == "IEND") {
            layout.whole = layout.size.isValid();
            return layout;
        }
        at += kChunkFrame + length;
    }
    return layout;
}

// --- GIF ---------------------------------------------------------------------------------------------------

constexpr int kGifMaxCodes = 4096;
constexpr int kGifMaxCodeBits = 12;

// Past a run of data sub-blocks (each a length byte and that many bytes, ended by an empty one), appending
// their data to `data` when given; -1 when the bytes end first.
qsizetype afterSubBlocks(QByteArrayView bytes, qsizetype at, QByteArray* data) {
    while (at < bytes.size()) {
        const qsizetype length = qsizetype(byteAt(bytes, at++));
        if (length == 0)
            return at;
        if (at + length > bytes.size())
            return -1;
        if (data)
            data->append(bytes.sliced(at, length));
        at += length;
    }
    return -1;
}

// How many pixels a frame's LZW codes give, counted up to `wanted` without making them: each code stands
// for a string one longer than the code before it.
qint64 lzwPixels(QByteArrayView codes, int minBits, qint64 wanted) {
    if (minBits < 1 || minBits >= kGifMaxCodeBits)
        return 0;
    const int clear = 1 << minBits;
    const int end = clear + 1;
    std::array<int, kGifMaxCodes> length{};
    const auto lengthOf = [&](int code) { return code < clear ? 1 : length[code]; };
    int bits = minBits + 1;
    int next = clear + 2;
    int previous = -1;
    quint32 pending = 0;
    int pendingBits = 0;
    qsizetype at = 0;
    qint64 pixels = 0;
    while (pixels < wanted) {
        for (; pendingBits < bits; pendingBits += 8) {
            if (at == codes.size())
                return pixels;
            pending |= byteAt(codes, at++) << pendingBits;
        }
        const int code = int(pending & ((1u << bits) - 1));
        pending >>= bits;
        pendingBits -= bits;
        if (code == clear) {
            bits = minBits + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end)
            break;
        if (previous < 0) {
            if (code > clear)
                break;
            pixels += 1;
            previous = code;
            continue;
        }
        if (code > next)
            break; // a code the table cannot hold yet: the rest is damaged
        if (next < kGifMaxCodes) {
            length[next] = lengthOf(previous) + 1;
            ++next;
            if (next == 1 << bits && bits < kGifMaxCodeBits)
                ++bits;
        }
        pixels += lengthOf(code);
        previous = code;
    }
    return pixels;
}

PictureLayout gifLayout(QByteArrayView bytes) {
    constexpr qsizetype kScreenEnd = 13;     // signature, screen size, flags, background, aspect
    constexpr qsizetype kFrameHeader = 10;   // marker, place, size, flags
    constexpr quint32 kTableFlag = 0x80;
    const auto tableBytes = [](quint32 flags) { return qsizetype(3) << ((flags & 7) + 1); };

    PictureLayout layout;
    if (bytes.size() < kScreenEnd || !(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")))
        return layout;
    layout.size = QSize(le16(bytes, 6), le16(bytes, 8));
    qsizetype at = kScreenEnd;
    if (byteAt(bytes, 10) & kTableFlag)
        at += tableBytes(byteAt(bytes, 10));
    bool framed = false;     // the first frame has been read
    bool frameWhole = false; // and it gave all of its pixels
    while (at >= 0 && at < bytes.size()) {
        switch (byteAt(bytes, at)) {
        case 0x3B: // the end mark
            layout.whole = frameWhole;
            return layout;
        case 0x21: // an extension: its label, then its data
            at = afterSubBlocks(bytes, at + 2, nullptr);
            break;
        case 0x2C: {
            if (at + kFrameHeader + 1 > bytes.size())
                return layout;
            const QSize frame(le16(bytes, at + 5), le16(bytes, at + 7));
            const quint32 flags = byteAt(bytes, at + 9);
            at += kFrameHeader + ((flags & kTableFlag) ? tableBytes(flags) : 0);
            if (at >= bytes.size())
                return layout;
            const int minBits = int(byteAt(bytes, at++));
            if (framed) {
                at = afterSubBlocks(bytes, at, nullptr);
                break;
            }
            framed = true;
            layout.size = layout.size.expandedTo(frame);
            QByteArray codes;
            at = afterSubBlocks(bytes, at, &codes);
            const qint64 wanted = qint64(frame.width()) * frame.height();
            frameWhole = at >= 0 && lzwPixels(codes, minBits, wanted) >= wanted;
            break;
        }
        default: // no block of a GIF: damaged
            return layout;
        }
    }
    return layout;
}

// --- JPEG --------------------------------------------------------------------------------------------------

bool isFrameStart(quint32 marker) {
    // SOF0 … SOF15, less the tables (C4, CC) and the reserved C8.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}
bool standsAlone(quint32 marker) {
    return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
}

// Past a scan's coded data, at the marker that ends it; -1 when the bytes end first. In coded data an FF is
// followed by 00 (a stuffed FF) or a restart marker; more FFs fill the way to the next marker.
qsizetype afterScan(QByteArrayView bytes, qsizetype at) {
    while ((at = bytes.indexOf('\xFF', at)) >= 0 && at + 1 < bytes.size()) {
        const quint32 following = byteAt(bytes, at + 1);
        if (following == 0x00 || standsAlone(following))
            at += 2;
        else if (following == 0xFF)
            ++at;
        else
            return at;
    }
    return -1;
}

// Huffman-coded frames (baseline, extended, progressive) spend at least one bit on each block of eight by
// eight pixels of their fullest component: the code of its first coefficient. So a header claiming far
// more pixels than the coded data can hold is found without decoding.
bool isHuffmanFrame(quint32 marker) {
    return marker >= 0xC0 && marker <= 0xC2;
}
qint64 leastCodedBytes(QSize size) {
    const qint64 blocks = (qint64(size.width()) + 7) / 8 * ((qint64(size.height()) + 7) / 8);
    return blocks / 8;
}

PictureLayout jpegLayout(QByteArrayView bytes) {
    constexpr quint32 kEndOfImage = 0xD9;
    constexpr quint32 kStartOfScan = 0xDA;
    PictureLayout layout;
    if (bytes.size() < 2 || byteAt(bytes, 0) != 0xFF || byteAt(bytes, 1) != 0xD8)
        return layout;
    qsizetype at = 2;
    bool scanned = false;
    bool huffman = false;
    qint64 coded = 0; // bytes of the scans' coded data
    while (at >= 0 && at < bytes.size() && byteAt(bytes, at) == 0xFF) {
        while (at < bytes.size() && byteAt(bytes, at) == 0xFF)
            ++at;
        if (at == bytes.size())
            return layout;
        const quint32 marker = byteAt(bytes, at++);
        if (marker == kEndOfImage) {
            layout.whole = scanned && layout.size.isValid() && (!huffman || coded >= leastCodedBytes(layout.size));
            return layout;
        }
        if (standsAlone(marker))
            continue;
        if (at + 2 > bytes.size())
            return layout;
        const qsizetype length = be16(bytes, at);
        if (length < 2 || at + length > bytes.size())
            return layout;
        // After the length: the sample precision, then height and width.
        if (isFrameStart(marker) && length >= 7) {
            layout.size = QSize(be16(bytes, at + 5), be16(bytes, at + 3));
            huffman = isHuffmanFrame(marker);
        }
        at += length;
        if (marker == kStartOfScan) {
            scanned = true;
            const qsizetype start = at;
            at = afterScan(bytes, at);
            coded += at - start;
        }
    }
    return layout;
}

// --- BMP ---------------------------------------------------------------------------------------------------

enum BmpCompression : quint32 { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// Whether run-length coded rows reach their end-of-picture code (00 01) within the bytes.
bool runsReachTheirEnd(QByteArrayView bytes, qsizetype at, bool fourBits) {
    while (at + 2 <= bytes.size()) {
        const quint32 count = byteAt(bytes, at);
        const quint32 code = byteAt(bytes, at + 1);
        at += 2;
        if (count != 0 || code == 0) // a run, or the end of a row
            continue;
        if (code == 1)
            return true;
        if (code == 2) { // a jump: two bytes of offsets
            at += 2;
            continue;
        }
        // `code` pixels as they are, padded to a whole number of 16-bit words
        const qsizetype literal = fourBits ? (code + 1) / 2 : code;
        at += literal + (literal & 1);
    }
    return false;
}

std::optional<PictureLayout> bmpLayout(QByteArrayView bytes) {
    constexpr qsizetype kFileHeader = 14;
    constexpr qsizetype kCoreHeader = 12; // the oldest kind: 16-bit sizes, no compression
    constexpr qsizetype kInfoHeader = 40; // and every later kind, which begins as this one does
    PictureLayout layout;
    if (bytes.size() < kFileHeader + 4 || !bytes.startsWith("BM"))
        return layout;
    const qint64 dataAt = le32(bytes, 10);
    const qsizetype header = qsizetype(le32(bytes, kFileHeader));
    if (header != kCoreHeader && header < kInfoHeader)
        return std::nullopt;
    if (bytes.size() < kFileHeader + std::min(header, kInfoHeader))
        return layout;
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    quint32 compression = kRgb;
    if (header == kCoreHeader) {
        width = le16(bytes, 18);
        height = le16(bytes, 20);
        bits = le16(bytes, 24);
    } else {
        width = qint32(le32(bytes, 18));
        height = qint32(le32(bytes, 22)); // negative for rows stored top to bottom
        bits = le16(bytes, 28);
        compression = le32(bytes, 30);
    }
    height = std::abs(height);
    layout.size = QSize(int(width), side(height));
    switch (compression) {
    case kRgb:
    case kBitFields:
    case kAlphaBitFields: {
        // Rows of whole 32-bit words.
        const qint64 row = (width * bits + 31) / 32 * 4;
        qint64 data = 0;
        qint64 end = 0;
        layout.whole = width > 0 && !qMulOverflow(row, height, &data) && !qAddOverflow(dataAt, data, &end) &&
                       end <= bytes.size();
        return layout;
    }
    case kRle8:
    case kRle4:
        layout.whole = dataAt < bytes.size() && runsReachTheirEnd(bytes, qsizetype(dataAt), compression == kRle4);
        return layout;
    default: // pictures inside (JPEG, PNG) and the rare kinds: their decoders judge
        return std::nullopt;
    }
}

} // namespace

std::optional<PictureLayout> pictureLayoutOf(QByteArrayView bytes, QByteArrayView format) {
    const QByteArray type = format.toByteArray().toLower();
    if (type == "png")
        return pngLayout(bytes);
    if (type == "gif")
        return gifLayout(bytes);
    if (type == "jpg" || type == "jpeg")
        return jpegLayout(bytes);
    if (type == "bmp")
        return bmpLayout(bytes);
    return std::nullopt;
}

} // namespace veltro
