#include "platform/win/single_instance_win.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace veltro::platform::win {

bool claimInstanceMutex() {
    // The handle is never closed: Windows releases the mutex when the process ends.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\Veltro.SingleInstance");
    if (mutex == nullptr)
        return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    return true;
}

void allowAnyProcessToTakeForeground() {
    AllowSetForegroundWindow(ASFW_ANY);
}

} // namespace veltro::platform::win
