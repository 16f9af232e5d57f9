/*
 * Writes files so that a path holds either its old or its new text, reads whole files under a size
 * cap, and looks at paths without opening them. writeFileAtomically sends the bytes to a temporary
 * name through a FileWriter, whose default writeDurably uses writeDurablyToDisk; replaceFile then
 * renames the temporary file over the target. Each failure comes back as a FileFault with the
 * system code and the step that failed, and fileProblemOf turns codes into platform-neutral
 * problems. readFileCapped and firstFreeName both start from probePath, which uses stat and lstat
 * on POSIX and a platform helper on Windows.
 */
#include "core/store/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#ifdef Q_OS_WIN
#include "platform/win/replace_file.h"
#include <io.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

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
    // O_DIRECTORY makes the open fail unless the path is a folder, and fsync on that descriptor
    // flushes the folder's entries.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

FileResult writeDurablyToDisk(const QString& path, QByteArrayView bytes) {
    const QByteArray native = QFile::encodeName(path);
    // O_TRUNC empties a temporary file left by an earlier attempt, and the 0666 mode is narrowed
    // by the process umask.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return FileResult::failure(lastFault("open", path));
    // After a failed write or fsync, the descriptor is closed and the partial file unlinked, so no
    // incomplete temporary file is left behind.
    const auto abandon = [&](FileFault fault) {
        ::close(fd);
        ::unlink(native.constData());
        return FileResult::failure(std::move(fault));
    };
    const char* next = bytes.data();
    qint64 left = bytes.size();
    // write may take fewer bytes than asked, so the loop moves on by what was taken. For example,
    // 10000 bytes with a first write of 4096 leaves 5904 for the next call. EINTR repeats the same
    // call.
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return abandon(lastFault("write", path));
        }
        next += written;
        left -= written;
    }
    // The data reaches the disk before the rename makes it visible under the real name.
    if (::fsync(fd) != 0)
        return abandon(lastFault("fsync", path));
    if (::close(fd) != 0) {
        // The fault is read before unlink, which could change errno.
        const FileFault fault = lastFault("close", path);
        ::unlink(native.constData());
        return FileResult::failure(fault);
    }
    return {};
}

#else

FileFault lastFault(const char* step, const QString& path) {
    const int code = int(GetLastError());
    return FileFault{code, QString::fromLatin1(step) + u' ' + path + u": error "_s + QString::number(code)};
}

FileResult writeDurablyToDisk(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    // Unbuffered sends the write straight to the handle, so the flush below covers every byte
    // written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return FileResult::failure(lastFault("open", path));
    const auto abandon = [&](FileFault fault) {
        file.close();
        QFile::remove(path);
        return FileResult::failure(std::move(fault));
    };
    if (file.write(bytes.data(), bytes.size()) != bytes.size())
        return abandon(lastFault("write", path));
    // The Windows handle is taken from the C runtime descriptor. A nonzero return is a Windows
    // error code and counts as a failure.
    if (const DWORD error = platform::win::flushFileHandle(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))))
        return abandon(FileFault{int(error), u"flush "_s + path});
    file.close();
    return {};
}

#endif

} // namespace

FileResult FileWriter::writeDurably(const QString& path, QByteArrayView bytes) const {
    return writeDurablyToDisk(path, bytes);
}

const FileWriter& FileWriter::disk() {
    // One shared const instance, built on first use.
    static const FileWriter writer;
    return writer;
}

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
    // A code of 0 means the system gave none, as in the "not a plain file" faults, and always maps
    // to other.
    return osCode == 0 ? FileProblem::other : fileProblemOf(osCode);
}

FileResult replaceFile(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    const QString nativeFrom = QDir::toNativeSeparators(from);
    const QString nativeTo = QDir::toNativeSeparators(to);
    if (const DWORD error = platform::win::replaceFileWriteThrough(reinterpret_cast<const wchar_t*>(nativeFrom.utf16()),
                                                                   reinterpret_cast<const wchar_t*>(nativeTo.utf16())))
        return FileResult::failure(FileFault{int(error), u"rename "_s + from + u" -> "_s + to});
    return {};
#else
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return FileResult::failure(lastFault("rename", from));
    syncFolderOf(to);
    return {};
#endif
}

FileResult writeFileAtomicallyVia(const QString& path, const QString& temporary, QByteArrayView bytes,
                                  const FileWriter& writer) {
    // A failed write returns before the rename, so `path` keeps its old text.
    if (FileResult written = writer.writeDurably(temporary, bytes); !written)
        return written;
    return replaceFile(temporary, path);
}

FileResult writeFileAtomically(const QString& path, QByteArrayView bytes, const FileWriter& writer) {
    return writeFileAtomicallyVia(path, tempPathOf(path), bytes, writer);
}

PathProbe probePath(const QString& path) {
#ifdef Q_OS_WIN
    const QString native = QDir::toNativeSeparators(path);
    DWORD error = 0;
    switch (platform::win::probeFile(reinterpret_cast<const wchar_t*>(native.utf16()), error)) {
    case platform::win::ProbedKind::missing:
        return {};
    case platform::win::ProbedKind::file:
        return {PathKind::file, {}};
    case platform::win::ProbedKind::other:
        return {PathKind::other, {}};
    case platform::win::ProbedKind::unknown:
        break;
    }
    return {PathKind::unknown, FileFault{int(error), u"look at "_s + path + u": error "_s + QString::number(error)}};
#else
    struct stat info {};
    // stat follows links, so a link to a regular file counts as a file.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        // A missing file, or a missing folder on the way; every other failure may hide the data.
        if (errno != ENOENT && errno != ENOTDIR)
            return {PathKind::unknown, lastFault("stat", path)};
        // A link whose target is gone is still something standing at the path (the data may live
        // on a drive not mounted now): never taken for a free name or a fresh start.
        struct stat link {};
        if (::lstat(QFile::encodeName(path).constData(), &link) == 0)
            return {PathKind::other, {}};
        return {};
    }
    // Anything that exists but is not a regular file, such as a folder, a device or a pipe, is
    // other.
    return {S_ISREG(info.st_mode) ? PathKind::file : PathKind::other, {}};
#endif
}

FileRead readFileCapped(const QString& path, qint64 maxBytes) {
    FileRead out;
    const auto unreadable = [&](FileFault fault) {
        out.status = FileRead::Status::unreadable;
        out.fault = std::move(fault);
        out.bytes.clear();
        return out;
    };
    const PathProbe probe = probePath(path);
    // A missing file returns the default FileRead, whose status is missing and whose bytes are
    // empty.
    switch (probe.kind) {
    case PathKind::missing:
        return out;
    case PathKind::unknown:
        return unreadable(probe.fault);
    case PathKind::other:
        return unreadable(FileFault{0, u"not a plain file: "_s + path});
    case PathKind::file:
        break;
    }
#ifdef Q_OS_WIN
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(lastFault("open", path));
    // Checking the size first keeps a file that is already too large from being read at all.
    if (file.size() > maxBytes) {
        out.status = FileRead::Status::tooLarge;
        return out;
    }
    // The size may change under us; never take in more than the cap.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return unreadable(FileFault{0, u"read "_s + path + u": "_s + file.errorString()});
#else
    // Opened without waiting, and checked again once open: something swapped in for the file after
    // the look above (a pipe) must not block the program.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOENT here means the file disappeared after the probe, so it is reported as missing.
        if (errno == ENOENT)
            return out;
        return unreadable(lastFault("open", path));
    }
    struct stat info {};
    // fstat looks at what was actually opened, so a swap after the probe is caught.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return unreadable(FileFault{0, u"not a plain file: "_s + path});
    }
    if (info.st_size > maxBytes) {
        ::close(fd);
        out.status = FileRead::Status::tooLarge;
        return out;
    }
    QByteArray bytes;
    // The buffer starts one byte past the expected size. With maxBytes 1000 and a 100-byte file it
    // holds 101 bytes: the read fills 100, the next read returns 0, and the buffer is cut to 100.
    bytes.resize(qsizetype(std::min<qint64>(info.st_size, maxBytes) + 1));
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // If that file grew, filling all 101 bytes enlarges the buffer to min(101 × 2 + 4096,
            // 1001) = 1001. Filling 1001 exceeds the cap, so the loop stops and the check below
            // reports tooLarge.
            if (filled > maxBytes)
                break;
            bytes.resize(std::min<qsizetype>(filled * 2 + 4096, qsizetype(maxBytes + 1)));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const FileFault fault = lastFault("read", path);
            ::close(fd);
            return unreadable(fault);
        }
        if (got == 0)
            break;
        filled += got;
    }
    ::close(fd);
    bytes.resize(filled);
#endif
    // Both platforms have read at most maxBytes + 1 bytes, so one byte over the cap shows that the
    // file grew past it.
    if (bytes.size() > maxBytes) {
        out.status = FileRead::Status::tooLarge;
        return out;
    }
    out.status = FileRead::Status::ok;
    out.bytes = std::move(bytes);
    return out;
}

QString firstFreeName(const QString& stem, const QString& extension) {
    QString candidate = stem + extension;
    // Anything other than missing counts as taken, including an unknown result. With a.json and
    // a-2.json present, the result is a-3.json.
    for (int n = 2; probePath(candidate).kind != PathKind::missing; ++n)
        candidate = stem + u'-' + QString::number(n) + extension;
    return candidate;
}

} // namespace veltro
