#pragma once

#include <optional>

namespace veltro {

// Records and their patch structs give every field an initialiser ("{}" at least), so that call
// sites can name only the fields they set (`x.copyWith({.text = t})`) without a warning from the
// compiler about the fields left out.

// The value an optional field takes in a copy: absent when its clear flag is set (the flag wins
// over a given value), else the given value, else the current one.
template <class T>
[[nodiscard]] std::optional<T> patched(const std::optional<T>& current, const std::optional<T>& given, bool clear) {
    if (clear)
        return std::nullopt;
    return given ? given : current;
}

} // namespace veltro
