/*
 * Matches a window's title bar to the user's app mode. It reads AppsUseLightTheme from the
 * registry and sets the dark-mode window attribute to match. isColorizationChange lets a message
 * handler recognise when the mode may have changed, so the theme can be applied again.
 */
#include "platform/win/title_bar_win.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <dwmapi.h>

namespace veltro::platform::win {
namespace {

// The attribute number of the immersive dark title bar (Windows 10 20H1 and later).
constexpr DWORD kUseImmersiveDarkMode = 20;

} // namespace

void applySystemTitleBarTheme(void* windowHandle) {
    DWORD lightTheme = 1;
    DWORD size = sizeof(lightTheme);
    const LSTATUS read =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &lightTheme, &size);
    if (read != ERROR_SUCCESS)
        return;
    // Only 0 means dark; any other value counts as light.
    const BOOL dark = lightTheme == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(static_cast<HWND>(windowHandle), kUseImmersiveDarkMode, &dark, sizeof(dark));
}

bool isColorizationChange(unsigned message) {
    return message == WM_DWMCOLORIZATIONCOLORCHANGED;
}

} // namespace veltro::platform::win
