#pragma once

// Replacing a file on Windows. Header only, so the core layer's file writer can use it without
// linking the services layer. Antivirus scanners and cloud sync clients often hold a freshly written
// file for a moment; the replace is then retried a few times before the error is reported.

#ifdef _WIN32

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace veltro::platform::win {

inline constexpr int kReplaceAttempts = 5;
inline constexpr DWORD kReplaceRetryMs = 100;

// Moves `from` over `to` and waits until the move has reached the disk. Returns 0 on success, else
// the Windows error code of the last attempt.
inline DWORD replaceFileWriteThrough(const wchar_t* from, const wchar_t* to) {
    DWORD error = 0;
    for (int attempt = 0; attempt < kReplaceAttempts; ++attempt) {
        if (MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED && error != ERROR_LOCK_VIOLATION)
            return error;
        Sleep(kReplaceRetryMs * DWORD(attempt + 1));
    }
    return error;
}

// Flushes an open file's data to the disk. Returns 0 on success, else the Windows error code.
inline DWORD flushFileHandle(HANDLE handle) {
    return FlushFileBuffers(handle) ? 0 : GetLastError();
}

// Looking at a path without opening it (opening a pipe or a device could block).
enum class ProbedKind { missing, file, other, unknown };

// What stands at `path`; `error` gets the Windows error code when the look itself failed.
inline ProbedKind probeFile(const wchar_t* path, DWORD& error) {
    error = 0;
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = GetLastError();
        // Only "no such file" (or no such folder on the way) is absence; anything else may hide data.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return ProbedKind::missing;
        return ProbedKind::unknown;
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return ProbedKind::other;
    return ProbedKind::file;
}

} // namespace veltro::platform::win

#endif
