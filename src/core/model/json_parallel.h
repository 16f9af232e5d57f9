#pragma once

#include "core/model/json.h"

#include <QByteArray>
#include <optional>

namespace veltro::json {

// Reads a large JSON text on several threads: the outer objects and arrays are split at their members and
// elements, the pieces are read side by side and put together in their order, giving the same value as one
// reading would. Gives nothing when the text is not plain valid JSON or is nested deeper than `maxDepth`, so
// the caller reads it the ordinary way and reports its fault as usual.
[[nodiscard]] std::optional<Json> parseInPieces(const QByteArray& text, int maxDepth);

} // namespace veltro::json
