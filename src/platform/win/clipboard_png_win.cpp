#include "platform/win/clipboard_png_win.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstring>

namespace veltro::platform::win {

bool setClipboardPng(void* ownerWindow, const unsigned char* data, std::size_t size) {
    const UINT format = RegisterClipboardFormatW(L"PNG");
    if (format == 0 || data == nullptr || size == 0) {
        return false;
    }
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr) {
        return false;
    }
    void* target = GlobalLock(memory);
    if (target == nullptr) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(target, data, size);
    GlobalUnlock(memory);
    // Another program may hold the clipboard for a moment; a failed open is reported, not waited on.
    if (!OpenClipboard(static_cast<HWND>(ownerWindow))) {
        GlobalFree(memory);
        return false;
    }
    bool done = EmptyClipboard() != 0 && SetClipboardData(format, memory) != nullptr;
    CloseClipboard();
    if (!done) {
        GlobalFree(memory); // the clipboard owns the memory only after SetClipboardData succeeded
    }
    return done;
}

} // namespace veltro::platform::win
