#pragma once

#include "core/model/json.h"

#include <optional>

namespace veltro::json {

// Reads a JSON text into the value Json::parse gives for it, several times faster: strings are copied in
// runs instead of a byte at a time, and an object's members are put in place once instead of moving the
// whole object each time it grows. Gives nothing for a text with a fault, and for the few texts it leaves
// to Json::parse (a byte order mark, a whole number beyond 64 bits, a fraction beyond what a double
// holds, nesting deeper than `maxDepth`): the caller reads those the ordinary way, which names the fault.
[[nodiscard]] std::optional<Json> readPlain(const char* begin, const char* end, int maxDepth);

} // namespace veltro::json
