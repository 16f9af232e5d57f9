#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace veltro::test {

// Writes a file the way a test sets the scene, failing the running test when it cannot.
inline void putFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(bytes) == bytes.size());
}

// A file's bytes, or a marker that no file of the program writes.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace veltro::test
