#pragma once

namespace veltro::platform {

// Where the system's fonts are described by fontconfig (Linux), reading that description takes several
// milliseconds of parsing when the first font is asked for. readFontConfigAhead(), early in main, starts
// that reading on a thread of its own while the toolkit starts; waitForFontConfig(), just before the first
// font is asked for, waits until it is done. Elsewhere both do nothing.
void readFontConfigAhead();
void waitForFontConfig();

} // namespace veltro::platform
