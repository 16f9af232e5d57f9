#include "core/store/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>

#ifdef Q_OS_WIN
#include "platform/win/replace_file.h"
#include <io.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

struct FaultPlan {
    QString pathSuffix;
    qint64 bytesBeforeFailure = 0;
    int osCode = 0;
    int remaining = 0;
    int given = 0;
};

// Written by tests on the UI thread, read by writes that may run on a worker.
QMutex g_faultMutex;
std::optional<FaultPlan> g_fault;

struct InjectedFault {
    qint64 bytesBeforeFailure = 0;
    int osCode = 0;
};

std::optional<InjectedFault> takeInjectedFault(const QString& path) {
    const QMutexLocker lock(&g_faultMutex);
    if (!g_fault || g_fault->remaining <= 0 || !path.endsWith(g_fault->pathSuffix))
        return std::nullopt;
    --g_fault->remaining;
    ++g_fault->given;
    return InjectedFault{g_fault->bytesBeforeFailure, g_fault->osCode};
}

QString tempPathOf(const QString& path) {
    return path + u".tmp"_s;
}

#ifndef Q_OS_WIN

FileFault faultOf(int code, const char* step, const QString& path) {
    return FileFault{code,
                     QString::fromLatin1(step) + u' ' + path + u": "_s + QString::fromLocal8Bit(std::strerror(code))};
}

FileFault lastFault(const char* step, const QString& path) {
    return faultOf(errno, step, path);
}

// Makes a finished rename durable. Some file systems cannot flush a folder; that does not undo the
// rename, so failures here are not reported.
void syncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

FileOutcome writeTemp(const QString& tmp, QByteArrayView bytes, const std::optional<InjectedFault>& injected) {
    const QByteArray native = QFile::encodeName(tmp);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return lastFault("open", tmp);
    const auto abandon = [&](FileFault fault) {
        ::close(fd);
        ::unlink(native.constData());
        return fault;
    };
    const char* next = bytes.data();
    qint64 left = injected ? std::min<qint64>(bytes.size(), injected->bytesBeforeFailure) : bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return abandon(lastFault("write", tmp));
        }
        next += written;
        left -= written;
    }
    if (injected)
        return abandon(faultOf(injected->osCode, "write", tmp));
    if (::fsync(fd) != 0)
        return abandon(lastFault("fsync", tmp));
    if (::close(fd) != 0) {
        const FileFault fault = lastFault("close", tmp);
        ::unlink(native.constData());
        return fault;
    }
    return std::nullopt;
}

#else

FileFault lastFault(const char* step, const QString& path) {
    const int code = int(GetLastError());
    return FileFault{code, QString::fromLatin1(step) + u' ' + path + u": error "_s + QString::number(code)};
}

FileOutcome writeTemp(const QString& tmp, QByteArrayView bytes, const std::optional<InjectedFault>& injected) {
    QFile file(tmp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return lastFault("open", tmp);
    const auto abandon = [&](FileFault fault) {
        file.close();
        QFile::remove(tmp);
        return fault;
    };
    const qint64 size = injected ? std::min<qint64>(bytes.size(), injected->bytesBeforeFailure) : bytes.size();
    if (file.write(bytes.data(), size) != size)
        return abandon(lastFault("write", tmp));
    if (injected)
        return abandon(FileFault{injected->osCode, u"write "_s + tmp + u": injected"_s});
    if (const DWORD error = platform::win::flushFileHandle(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))))
        return abandon(FileFault{int(error), u"flush "_s + tmp});
    file.close();
    return std::nullopt;
}

#endif

} // namespace

FileProblem fileProblemOf(int osCode) {
#ifdef Q_OS_WIN
    switch (osCode) {
    case ERROR_PATH_NOT_FOUND:
        return FileProblem::pathNotFound;
    case ERROR_ACCESS_DENIED:
        return FileProblem::accessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return FileProblem::inUse;
    case ERROR_DISK_FULL:
        return FileProblem::diskFull;
    default:
        return FileProblem::other;
    }
#else
    switch (osCode) {
    case ENOENT:
    case ENOTDIR:
        return FileProblem::pathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileProblem::accessDenied;
    case ETXTBSY:
        return FileProblem::inUse;
    case ENOSPC:
    case EDQUOT:
        return FileProblem::diskFull;
    default:
        return FileProblem::other;
    }
#endif
}

FileProblem FileFault::problem() const {
    return osCode == 0 ? FileProblem::other : fileProblemOf(osCode);
}

FileOutcome replaceFile(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    const QString nativeFrom = QDir::toNativeSeparators(from);
    const QString nativeTo = QDir::toNativeSeparators(to);
    if (const DWORD error = platform::win::replaceFileWriteThrough(reinterpret_cast<const wchar_t*>(nativeFrom.utf16()),
                                                                   reinterpret_cast<const wchar_t*>(nativeTo.utf16())))
        return FileFault{int(error), u"rename "_s + from + u" -> "_s + to};
    return std::nullopt;
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return lastFault("rename", from);
    syncFolderOf(to);
    return std::nullopt;
#endif
}

FileOutcome writeFileAtomically(const QString& path, QByteArrayView bytes) {
    const QString tmp = tempPathOf(path);
    if (FileOutcome fault = writeTemp(tmp, bytes, takeInjectedFault(path)))
        return fault;
    return replaceFile(tmp, path);
}

FileRead readFileCapped(const QString& path, qint64 maxBytes) {
    FileRead out;
    if (!QFileInfo::exists(path))
        return out;
    QFile file(path);
    const auto unreadable = [&](const QString& what) {
        out.status = FileRead::Status::unreadable;
        out.fault = FileFault{0, what + u' ' + path + u": "_s + file.errorString()};
        return out;
    };
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(u"open"_s);
    if (file.size() > maxBytes) {
        out.status = FileRead::Status::tooLarge;
        return out;
    }
    // The size may change under us; never take in more than the cap.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return unreadable(u"read"_s);
    if (bytes.size() > maxBytes) {
        out.status = FileRead::Status::tooLarge;
        return out;
    }
    out.status = FileRead::Status::ok;
    out.bytes = std::move(bytes);
    return out;
}

ScopedWriteFault::ScopedWriteFault(QString pathSuffix, qint64 bytesBeforeFailure, int osCode, int times) {
    const QMutexLocker lock(&g_faultMutex);
    g_fault = FaultPlan{std::move(pathSuffix), bytesBeforeFailure, osCode, times, 0};
}

ScopedWriteFault::~ScopedWriteFault() {
    const QMutexLocker lock(&g_faultMutex);
    g_fault.reset();
}

int ScopedWriteFault::faultsGiven() const {
    const QMutexLocker lock(&g_faultMutex);
    return g_fault ? g_fault->given : 0;
}

} // namespace veltro
