#pragma once

#include "core/model/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace veltro {

// Why a file operation failed, by meaning, so that messages do not depend on the platform's codes.
enum class FileProblem { other, pathNotFound, accessDenied, inUse, diskFull };

// A failed file operation: the system's error code (errno on POSIX, GetLastError() on Windows; 0 when
// the system gave none) and a short description of the step and path for diagnostics.
struct FileFault {
    int osCode = 0;
    QString detail;

    [[nodiscard]] FileProblem problem() const;
};

// The outcome of a file operation: true when it went through, else the fault.
using FileResult = Result<void, FileFault>;

// The meaning of a system error code of this platform.
[[nodiscard]] FileProblem fileProblemOf(int osCode);

// Where the program's writes land. The disk is the only one in the program; tests hand a store a
// writer that behaves like a failing device (a full disk, an I/O error) to see that nothing is lost.
class FileWriter {
public:
    FileWriter() = default;
    virtual ~FileWriter() = default;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Creates or empties the file at `path`, writes all of `bytes` and flushes them to the disk. A
    // file that could not be completed is removed. May be called from a worker thread.
    [[nodiscard]] virtual FileResult writeDurably(const QString& path, QByteArrayView bytes) const;

    // The real disk.
    [[nodiscard]] static const FileWriter& disk();
};

// Writes `bytes` to `path` so that `path` always holds either the old or the new text: the text goes
// to `path` + ".tmp", is flushed to the disk, and the temporary file is renamed over `path` (on POSIX
// the folder is flushed too, so the rename survives a power cut). Every file the program writes goes
// through here. A temporary file that could not be completed is removed; one that was complete but
// could not be renamed stays, because the recovery at start may still use it.
[[nodiscard]] FileResult writeFileAtomically(const QString& path, QByteArrayView bytes,
                                             const FileWriter& writer = FileWriter::disk());
// The same through a temporary file of the caller's choosing, for a writer that must not touch
// `path` + ".tmp" (it may be the very copy being read).
[[nodiscard]] FileResult writeFileAtomicallyVia(const QString& path, const QString& temporary, QByteArrayView bytes,
                                                const FileWriter& writer = FileWriter::disk());

// What stands at a path, looked at without opening it (opening a pipe would wait forever). A link
// whose target is missing is Other, never Missing.
enum class PathKind { missing, file, other, unknown };
struct PathProbe {
    PathKind kind = PathKind::missing;
    FileFault fault; // when Unknown: the look itself failed (no access, an offline network folder)
};
[[nodiscard]] PathProbe probePath(const QString& path);

// Reading a whole file with an upper bound on its size, so a stray huge file cannot exhaust memory.
// Only "no such file" is Missing; anything that is not a plain file, and every failure to look at
// or read the file, is Unreadable.
struct FileRead {
    enum class Status { ok, missing, unreadable, tooLarge };
    Status status = Status::missing;
    QByteArray bytes;
    FileFault fault; // when Unreadable
};
[[nodiscard]] FileRead readFileCapped(const QString& path, qint64 maxBytes);

// Renames `from` to `to`, replacing `to` (retried on Windows while another program holds the file).
[[nodiscard]] FileResult replaceFile(const QString& from, const QString& to);

// `stem` + `extension` when nothing stands there, else `stem` + "-2" + `extension`, "-3" … (the
// first free one), so a kept copy never replaces an earlier one.
[[nodiscard]] QString firstFreeName(const QString& stem, const QString& extension);

} // namespace veltro
