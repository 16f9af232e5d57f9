#pragma once

// Putting a PNG picture on the Windows clipboard under the format other programs registered as "PNG"
// (chat programs and word processors paste that one with its transparency and exact pixels). Plain
// Win32, no Qt.

#include <cstddef>

namespace veltro::platform::win {

// Replaces the clipboard's contents with the PNG file's bytes as its one item, owned by the program's window
// (an HWND; without an owner Windows refuses the data). False when the clipboard could not be opened or the
// bytes could not be handed over.
bool setClipboardPng(void* ownerWindow, const unsigned char* data, std::size_t size);

} // namespace veltro::platform::win
