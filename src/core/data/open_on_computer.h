#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <functional>

// Opening a favourite, the data folder or the program's folder with the system's own program.

namespace veltro {

inline constexpr QStringView kOpenTargetEmpty = u"자리가 비어 있어요";
inline constexpr QStringView kOpenTargetMissing = u"그 자리에 파일이 없어요";
inline constexpr QStringView kOpenFailed = u"열지 못했어요";

// Opens a web address in the default browser, a file with its default program or a folder in the
// file manager, never through a shell. Returns the empty text on success, else why, in Korean.
[[nodiscard]] QString openOnThisComputer(const QString& target);
// The same without holding up the screen: whether a path exists is asked on a worker thread (a network
// path that does not answer can take many seconds), the opening itself happens on this thread. `done`
// gets what openOnThisComputer would return, unless `context` has gone by then.
void openOnThisComputerLater(const QString& target, QObject* context, std::function<void(const QString&)> done);

} // namespace veltro
