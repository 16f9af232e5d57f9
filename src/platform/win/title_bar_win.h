#pragma once

// The title bar follows the teacher's light or dark app mode. Plain Win32, no Qt.

namespace veltro::platform::win {

// Reads AppsUseLightTheme of the current user and sets the window's dark title bar to match; an
// unreadable value leaves the system's default.
void applySystemTitleBarTheme(void* windowHandle);

// True for the message Windows sends when the colours or the app mode change.
bool isColorizationChange(unsigned message);

} // namespace veltro::platform::win
