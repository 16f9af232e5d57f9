/*
 * Writes ZIP archives in memory, so tests can hand readers exactly the bytes they need, broken
 * ones included. add, addPacked, wrongChecksum and comment only record entries and settings;
 * nothing is laid out until build. build writes each entry's local header and data into one buffer
 * and its central-directory record into a second. Each record points back at its header's offset.
 * An end record after both gives the counts, the directory size and the directory's start.
 * wrongChecksum is a one-shot flag that the next add or addPacked consumes.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>
#include <utility>
#include <zlib.h>

namespace veltro::test {

// A minimal ZIP writer for shaping workbooks byte by byte: stored or packed entries, any method
// number, an archive comment, and the central directory laid out as a writer would.
class ZipBuilder final {
public:
    static constexpr quint16 kStored = 0;
    static constexpr quint16 kDeflated = 8;

    ZipBuilder& add(const QString& name, const QByteArray& data, quint16 method = kDeflated) {
        // std::exchange hands the pending flag to this entry and clears it, so each wrongChecksum
        // call spoils exactly one entry.
        m_entries.append(Entry{name.toUtf8(), data, method, true, std::exchange(m_wrongChecksum, false)});
        return *this;
    }
    // An entry marked as packed whose bytes are taken as they are, packed or not.
    ZipBuilder& addPacked(const QString& name, const QByteArray& packed) {
        // pack is false, so build writes these bytes unchanged under method 8, and the packed
        // size, unpacked size and checksum are all taken from these same bytes.
        m_entries.append(Entry{name.toUtf8(), packed, kDeflated, false, std::exchange(m_wrongChecksum, false)});
        return *this;
    }
    // The next entry added carries a check sum that does not match its bytes.
    ZipBuilder& wrongChecksum() {
        m_wrongChecksum = true;
        return *this;
    }
    ZipBuilder& comment(const QByteArray& text) {
        m_comment = text;
        return *this;
    }

    [[nodiscard]] QByteArray build() const {
        QByteArray body;
        QByteArray directory;
        for (const Entry& e : m_entries) {
            // Only deflate entries made by add are compressed. Stored entries, any other method
            // number and addPacked bytes go in as given, so add with method 12 writes raw bytes
            // labelled 12.
            const QByteArray packed = e.method == kDeflated && e.pack ? deflateRaw(e.data) : e.data;
            const quint32 offset = quint32(body.size());
            // XOR with 1 flips only the lowest bit, so a spoiled checksum always differs from the
            // true one.
            const quint32 crc = checksum(e.data) ^ (e.wrongChecksum ? 1U : 0U);
            // Local file header: version 20, no flags, the method, zero time and date, the
            // checksum, packed and unpacked sizes, the name length and no extra field, followed by
            // the name and data.
            put32(body, 0x04034B50);
            put16(body, 20);
            put16(body, 0);
            put16(body, e.method);
            put32(body, 0); // time and date
            put32(body, crc);
            put32(body, quint32(packed.size()));
            put32(body, quint32(e.data.size()));
            put16(body, quint16(e.name.size()));
            put16(body, 0);
            body += e.name + packed;

            // The central-directory record repeats the header's method, checksum and sizes, with
            // zero comment, disk and attribute fields. It ends with the offset taken before the
            // header was written, which is how a reader finds the entry from the directory.
            put32(directory, 0x02014B50);
            put16(directory, 20);
            put16(directory, 20);
            put16(directory, 0);
            put16(directory, e.method);
            put32(directory, 0);
            put32(directory, crc);
            put32(directory, quint32(packed.size()));
            put32(directory, quint32(e.data.size()));
            put16(directory, quint16(e.name.size()));
            put16(directory, 0);
            put16(directory, 0);
            put16(directory, 0);
            put16(directory, 0);
            put32(directory, 0);
            put32(directory, offset);
            directory += e.name;
        }
        QByteArray out = body + directory;
        // End record: disk numbers 0, the entry count twice, the directory size, and the directory
        // offset. That offset equals body.size() because the directory follows the body directly.
        // The comment length comes last, followed by the comment bytes.
        put32(out, 0x06054B50);
        put16(out, 0);
        put16(out, 0);
        put16(out, quint16(m_entries.size()));
        put16(out, quint16(m_entries.size()));
        put32(out, quint32(directory.size()));
        put32(out, quint32(body.size()));
        put16(out, quint16(m_comment.size()));
        return out + m_comment;
    }

    static quint32 checksum(const QByteArray& data) {
        // The second crc32 starts from zlib's initial value, so an empty array gives 0.
        return quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    }

    static QByteArray deflateRaw(const QByteArray& data) {
        z_stream s{};
        // Negative window bits make zlib write a raw deflate stream with no zlib header or
        // trailer, which is the form ZIP data takes.
        deflateInit2(&s, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        // deflateBound sizes the buffer so that the single Z_FINISH call below can finish the
        // whole stream.
        QByteArray out(qsizetype(deflateBound(&s, uLong(data.size()))), '\0');
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        s.avail_in = uInt(data.size());
        s.next_out = reinterpret_cast<Bytef*>(out.data());
        s.avail_out = uInt(out.size());
        deflate(&s, Z_FINISH);
        // Trims the buffer to the bytes actually written.
        out.resize(qsizetype(s.total_out));
        deflateEnd(&s);
        return out;
    }

private:
    struct Entry {
        QByteArray name;
        QByteArray data;
        quint16 method;
        bool pack;
        bool wrongChecksum;
    };
    // ZIP fields are little-endian, so each value is written low byte first.
    static void put16(QByteArray& out, quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    }
    static void put32(QByteArray& out, quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    }

    QList<Entry> m_entries;
    QByteArray m_comment;
    bool m_wrongChecksum = false;
};

// A worksheet part around the given rows text.
inline QByteArray sheetXml(const QByteArray& rows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

// A shared-strings part of plain strings.
inline QByteArray sharedStringsXml(const QList<QByteArray>& strings) {
    QByteArray out = "<sst>";
    for (const QByteArray& s : strings)
        out += "<si><t>" + s + "</t></si>";
    return out + "</sst>";
}

} // namespace veltro::test
