#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtEndian>
#include <unordered_map>

namespace veltro::test {

// A PNG picture of `size` in one colour.
[[nodiscard]] inline QByteArray pngOf(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG of four by four pixels whose header claims `size`, its checksum made right, so a reader believes
// the header.
[[nodiscard]] inline QByteArray pngClaiming(QSize size) {
    QByteArray bytes = pngOf({4, 4});
    // The signature (8 bytes), the header chunk's length and type (8), then its width and height; the
    // chunk's CRC-32 covers its type and data.
    qToBigEndian(quint32(size.width()), bytes.data() + 16);
    qToBigEndian(quint32(size.height()), bytes.data() + 20);
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : QByteArrayView(bytes).sliced(12, 17)) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    qToBigEndian(~crc, bytes.data() + 29);
    return bytes;
}

// A GIF picture of `size` in broad squares of four colours, compressed as a drawing program would: a
// large GIF is a small file that takes long to decode.
[[nodiscard]] inline QByteArray gifOf(QSize size) {
    constexpr int kSquare = 50;
    constexpr int kMinCodeBits = 2; // four colours
    constexpr int kClear = 1 << kMinCodeBits;
    constexpr int kEnd = kClear + 1;
    constexpr int kMaxCode = 4095;
    constexpr int kMaxBlock = 255;
    QByteArray out("GIF89a");
    const auto put16 = [&out](int value) {
        out.append(char(value & 0xFF));
        out.append(char((value >> 8) & 0xFF));
    };
    put16(size.width());
    put16(size.height());
    out.append("\x81\x00\x00", 3); // a global table of four colours
    out.append("\x00\x64\x00\xFF\xFF\xFF\x20\x40\xC0\xF0\xC0\x20", 12);
    out.append('\x2C');
    put16(0);
    put16(0);
    put16(size.width());
    put16(size.height());
    out.append('\x00');
    out.append(char(kMinCodeBits));

    QByteArray codes;
    quint32 pending = 0;
    int pendingBits = 0;
    int bits = kMinCodeBits + 1;
    int next = kEnd + 1;
    const auto write = [&](int code) {
        pending |= quint32(code) << pendingBits;
        pendingBits += bits;
        for (; pendingBits >= 8; pendingBits -= 8, pending >>= 8)
            codes.append(char(pending & 0xFF));
        if (next >= (1 << bits) && code <= kMaxCode && bits < 12)
            ++bits;
    };
    std::unordered_map<quint32, int> table;
    const auto colour = [&](qint64 i) { return int((i % size.width() / kSquare + i / size.width() / kSquare) % 4); };
    write(kClear);
    int prefix = colour(0);
    const qint64 pixels = qint64(size.width()) * size.height();
    for (qint64 i = 1; i < pixels; ++i) {
        const int pixel = colour(i);
        const quint32 key = quint32(prefix) << 8 | quint32(pixel);
        if (const auto found = table.find(key); found != table.end()) {
            prefix = found->second;
            continue;
        }
        write(prefix);
        if (next >= kMaxCode) {
            write(kClear);
            table.clear();
            next = kEnd + 1;
            bits = kMinCodeBits + 1;
        } else {
            table.emplace(key, next++);
        }
        prefix = pixel;
    }
    write(prefix);
    write(kEnd);
    if (pendingBits > 0)
        codes.append(char(pending & 0xFF));
    for (qsizetype at = 0; at < codes.size(); at += kMaxBlock) {
        const QByteArray block = codes.mid(at, kMaxBlock);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append('\x00');
    out.append('\x3B');
    return out;
}

// A picture of `size` as a file of `format` ("png", "gif", "jpg", "bmp") holds it.
[[nodiscard]] inline QByteArray pictureOf(const QByteArray& format, QSize size) {
    if (format == "png")
        return pngOf(size);
    if (format == "gif")
        return gifOf(size);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format.constData());
    return bytes;
}

// A picture of four by four pixels as a file of `format` whose header claims `size`, so a reader believes
// the header.
[[nodiscard]] inline QByteArray pictureClaiming(const QByteArray& format, QSize size) {
    if (format == "png")
        return pngClaiming(size);
    QByteArray bytes = pictureOf(format, {4, 4});
    if (format == "gif") {
        // The screen's size after the six bytes of the signature, and the frame's after the table of four
        // colours and the frame's place.
        for (const qsizetype at : {6, 30}) {
            qToLittleEndian(quint16(size.width()), bytes.data() + at);
            qToLittleEndian(quint16(size.height()), bytes.data() + at + 2);
        }
    } else if (format == "bmp") {
        // After the file header (14 bytes) and the information header's length.
        qToLittleEndian(qint32(size.width()), bytes.data() + 18);
        qToLittleEndian(qint32(size.height()), bytes.data() + 22);
    } else {
        // The frame's start: its marker, length and sample precision, then height and width.
        const qsizetype frame = bytes.indexOf("\xFF\xC0");
        qToBigEndian(quint16(size.height()), bytes.data() + frame + 5);
        qToBigEndian(quint16(size.width()), bytes.data() + frame + 7);
    }
    return bytes;
}

} // namespace veltro::test
