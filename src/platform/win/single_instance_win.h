#pragma once

// The Windows side of "one board per logon". Plain Win32, no Qt, so it compiles on its own.

namespace veltro::platform::win {

// Creates the logon-wide mutex "Local\Veltro.SingleInstance" and keeps its handle for the life of the
// process. True when this is the first instance, also when the mutex could not be made at all (then
// the board starts rather than not at all); false when another instance already holds it.
bool claimInstanceMutex();

// A later start calls this before asking the running board to come forward: Windows lets a process
// take the foreground only when the process in front allows it.
void allowAnyProcessToTakeForeground();

} // namespace veltro::platform::win
