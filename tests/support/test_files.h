#pragma once

#include "core/store/atomic_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QTest>
#include <algorithm>
#include <optional>
#include <utility>
#include <type_traits>

namespace veltro::test {

// Writes a file, with its missing folders, the way a test sets the scene.
[[nodiscard]] inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A file's bytes, or a marker that no file of the program holds, so a missing file never passes for
// an empty one.
[[nodiscard]] inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The result of work handed to a worker thread; the event loop keeps running meanwhile, so the
// continuations on the UI thread run too.
template <class T> T waitFor(QFuture<T> future) {
    constexpr int kWaitMs = 60'000;
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, kWaitMs))
        qFatal("the work did not finish");
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// A disk that fails like a full or broken device: writes to files whose path ends with `suffix`
// take `bytesBeforeFailure` bytes and then fail with the system error `osCode`, the unfinished file
// removed, `times` times (or until healed). Other writes go to the real disk.
class FailingDisk final : public FileWriter {
public:
    FailingDisk(QString suffix, qint64 bytesBeforeFailure, int osCode, int times = 1'000'000)
        : m_suffix(std::move(suffix)), m_bytesBeforeFailure(bytesBeforeFailure), m_osCode(osCode), m_left(times) {}

    FileResult writeDurably(const QString& path, QByteArrayView bytes) const override {
        const std::optional<std::pair<qint64, int>> fault = takeFault(path);
        if (!fault)
            return FileWriter::writeDurably(path, bytes);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes.data(), std::min<qint64>(bytes.size(), fault->first));
        file.close();
        QFile::remove(path);
        return FileResult::failure(FileFault{fault->second, QStringLiteral("write (failing disk) ") + path});
    }

    // Fails the next `times` matching writes with `osCode` after `bytesBeforeFailure` bytes.
    void arm(int osCode, qint64 bytesBeforeFailure = 0, int times = 1'000'000) {
        const QMutexLocker lock(&m_mutex);
        m_osCode = osCode;
        m_bytesBeforeFailure = bytesBeforeFailure;
        m_left = times;
    }
    void heal() {
        const QMutexLocker lock(&m_mutex);
        m_left = 0;
    }
    [[nodiscard]] int faultsGiven() const {
        const QMutexLocker lock(&m_mutex);
        return m_given;
    }

private:
    std::optional<std::pair<qint64, int>> takeFault(const QString& path) const {
        const QMutexLocker lock(&m_mutex);
        // The temporary file of a write carries the target's name and a suffix of its own.
        if (m_left <= 0 || !(path.endsWith(m_suffix) || path.contains(m_suffix + u'.')))
            return std::nullopt;
        --m_left;
        ++m_given;
        return std::pair{m_bytesBeforeFailure, m_osCode};
    }

    QString m_suffix;
    qint64 m_bytesBeforeFailure;
    int m_osCode;
    mutable QMutex m_mutex;
    mutable int m_left;
    mutable int m_given = 0;
};

} // namespace veltro::test
