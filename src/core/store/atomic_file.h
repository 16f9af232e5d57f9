#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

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

// Nothing when the operation went through, else why it did not.
using FileOutcome = std::optional<FileFault>;

// The meaning of a system error code of this platform.
[[nodiscard]] FileProblem fileProblemOf(int osCode);

// Writes `bytes` to `path` so that `path` always holds either the old or the new text: the text goes
// to `path` + ".tmp", is flushed to the disk, and the temporary file is renamed over `path` (on POSIX
// the folder is flushed too, so the rename survives a power cut). Every file the program writes goes
// through here. A temporary file that could not be completed is removed; one that was complete but
// could not be renamed stays, because the recovery at start may still use it.
[[nodiscard]] FileOutcome writeFileAtomically(const QString& path, QByteArrayView bytes);

// Reading a whole file with an upper bound on its size, so a stray huge file cannot exhaust memory.
struct FileRead {
    enum class Status { ok, missing, unreadable, tooLarge };
    Status status = Status::missing;
    QByteArray bytes;
    FileFault fault; // when Unreadable
};
[[nodiscard]] FileRead readFileCapped(const QString& path, qint64 maxBytes);

// Renames `from` to `to`, replacing `to` (retried on Windows while another program holds the file).
[[nodiscard]] FileOutcome replaceFile(const QString& from, const QString& to);

// Fault injection for tests: while an object of this type lives, the temporary file of every write
// whose target path ends with `pathSuffix` takes only `bytesBeforeFailure` bytes; the next write fails
// with the system error `osCode`, as a full disk would. `times` faults are given, then writes succeed.
class ScopedWriteFault final {
public:
    ScopedWriteFault(QString pathSuffix, qint64 bytesBeforeFailure, int osCode, int times = 1'000'000);
    ~ScopedWriteFault();
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;

    [[nodiscard]] int faultsGiven() const;
};

} // namespace veltro
