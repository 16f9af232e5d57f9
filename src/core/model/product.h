#pragma once

#include <QString>

namespace veltro {

// The program's name and version, as the board's footer, the settings and the backup bundle show them.
inline constexpr char kProductName[] = "Veltro";
inline constexpr char kProductVersion[] = "1.5.5";

// "Veltro 1.5.5"
[[nodiscard]] inline QString productTitle() {
    return QString::fromLatin1(kProductName) + u' ' + QString::fromLatin1(kProductVersion);
}

} // namespace veltro
