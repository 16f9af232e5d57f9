#pragma once

#include <optional>

namespace veltro {

// The value an optional field takes in a copy: absent when its clear flag is set (the flag wins
// over a given value), else the given value, else the current one.
template <class T>
[[nodiscard]] std::optional<T> patched(const std::optional<T>& current, const std::optional<T>& given, bool clear) {
    if (clear)
        return std::nullopt;
    return given ? given : current;
}

} // namespace veltro
