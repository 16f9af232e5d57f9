#pragma once

#include <QString>
#include <QStringView>

// Opening a favourite, the data folder or the program's folder with the system's own program.

namespace veltro {

inline constexpr QStringView kOpenTargetEmpty = u"자리가 비어 있어요";
inline constexpr QStringView kOpenTargetMissing = u"그 자리에 파일이 없어요";
inline constexpr QStringView kOpenFailed = u"열지 못했어요";

// Opens a web address in the default browser, a file with its default program or a folder in the
// file manager, never through a shell. Returns the empty text on success, else why, in Korean.
[[nodiscard]] QString openOnThisComputer(const QString& target);

} // namespace veltro
