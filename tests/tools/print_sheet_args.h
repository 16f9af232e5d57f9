#pragma once

#include "core/model/json.h"
#include "core/model/result.h"

#include <QString>
#include <QStringList>

// Reads the arguments of one sheet builder from a JSON object and builds the page. Shared by the
// print_sheet tool and the tests that render the same fixtures in a browser.

namespace veltro::print_args {

// The builders the tool knows, in the order the usage text lists them.
[[nodiscard]] QStringList builderNames();
[[nodiscard]] QString usage();
// The page of `builder`, or why it could not be built (unknown builder, unreadable arguments).
[[nodiscard]] Result<QString> buildPage(const QString& builder, const Json& args);

} // namespace veltro::print_args
