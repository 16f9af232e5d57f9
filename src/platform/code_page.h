#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace veltro::platform {

// Text in the system's legacy code page, in which spreadsheet programs on Windows save "CSV": the
// ANSI code page of the system's locale there (949 on Korean Windows). Linux has no such code page;
// its stand-in is the Korean code page, which is what such files hold in Korean classrooms. Nothing
// when the bytes are not valid in that code page.
[[nodiscard]] std::optional<QString> decodeSystemCodePage(QByteArrayView bytes);

} // namespace veltro::platform
