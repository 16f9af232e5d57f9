#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtEndian>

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

} // namespace veltro::test
