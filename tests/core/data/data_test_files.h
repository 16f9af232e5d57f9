#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QString>
#include <QTest>

namespace veltro::test {

// The result of work handed to a worker thread; the event loop keeps running meanwhile, so the
// continuations on the UI thread run too.
template <class T> T waitFor(QFuture<T> future) {
    constexpr int kWaitMs = 60'000;
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, kWaitMs))
        qFatal("the work did not finish");
    return future.result();
}

// Writes a file, with its missing folders, the way a test sets the scene.
inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace veltro::test
