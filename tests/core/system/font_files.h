#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

// Small font files built in memory, for the tests of the font-name reader and the font list.

namespace veltro::test {

inline void putU16(QByteArray& out, qint64 value) {
    out.append(char((value >> 8) & 0xFF)).append(char(value & 0xFF));
}
inline void putU32(QByteArray& out, qint64 value) {
    putU16(out, (value >> 16) & 0xFFFF);
    putU16(out, value & 0xFFFF);
}

struct NameRecord {
    quint16 platform = 3;
    quint16 language = 1033;
    quint16 nameId = 1;
    QString text;
};

inline QByteArray nameTable(const QList<NameRecord>& records) {
    QByteArray head;
    QByteArray storage;
    putU16(head, 0);
    putU16(head, records.size());
    putU16(head, 6 + 12 * records.size());
    for (const NameRecord& r : records) {
        QByteArray text;
        for (QChar c : r.text)
            putU16(text, c.unicode());
        putU16(head, r.platform);
        putU16(head, r.platform == 3 ? 1 : 3); // encoding: not read
        putU16(head, r.language);
        putU16(head, r.nameId);
        putU16(head, text.size());
        putU16(head, storage.size());
        storage += text;
    }
    return head + storage;
}

// An OS/2 table of the given version and length, with Unicode range 2 and code-page range 1.
inline QByteArray os2Table(quint16 version, qint64 length, quint32 unicodeRange2, quint32 codePages1) {
    QByteArray table(length, '\0');
    const auto put32 = [&](qint64 at, quint32 v) {
        if (at + 4 <= length)
            qToBigEndian(v, table.data() + at);
    };
    qToBigEndian(version, table.data());
    put32(46, unicodeRange2);
    put32(78, codePages1);
    return table;
}

struct TableSpec {
    QByteArray tag;
    QByteArray data;
    qint64 offset = -1; // -1: placed after the directory; else written into the directory as is
    qint64 length = -1; // -1: the data's length
};

// One face whose tables are placed from `base`, the face's position in the file.
inline QByteArray face(const QList<TableSpec>& tables, qint64 base = 0, const QByteArray& version = "true") {
    QByteArray head = version;
    putU16(head, tables.size());
    putU16(head, 0);
    putU16(head, 0);
    putU16(head, 0);
    QByteArray body;
    qint64 at = base + 12 + 16 * tables.size();
    for (const TableSpec& t : tables) {
        head += t.tag;
        putU32(head, 0);
        putU32(head, t.offset >= 0 ? t.offset : at + body.size());
        putU32(head, t.length >= 0 ? t.length : t.data.size());
        if (t.offset < 0)
            body += t.data;
    }
    return head + body;
}

inline QByteArray collection(const QList<QList<TableSpec>>& faces) {
    QByteArray out = "ttcf";
    putU32(out, 0x00010000);
    putU32(out, faces.size());
    qint64 at = 12 + 4 * faces.size();
    QList<QByteArray> built;
    for (const auto& tables : faces) {
        built.append(face(tables, at));
        at += built.last().size();
    }
    at = 12 + 4 * faces.size();
    for (const QByteArray& f : built) {
        putU32(out, at);
        at += f.size();
    }
    for (const QByteArray& f : built)
        out += f;
    return out;
}

} // namespace veltro::test
