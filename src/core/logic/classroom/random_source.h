#pragma once

#include <QList>
#include <random>

// The program's randomness. Sources are seeded from the operating system and never stored, so no
// draw can be repeated; the logic takes a source as a parameter so that tests can seed one.

namespace veltro {

using RandomSource = std::mt19937_64;

// The one source shared by the whole run, made on first use; only screens reach for it, and hand it
// to the rules.
[[nodiscard]] RandomSource& sharedRandom();
// A new source of its own.
[[nodiscard]] RandomSource freshRandom();

// True or false with even chance.
[[nodiscard]] bool randomBool(RandomSource& random);

// Fisher–Yates shuffle into a copy, leaving the input as it was. An empty or one-element list takes
// no draw from the source.
template <class T> [[nodiscard]] QList<T> shuffled(const QList<T>& list, RandomSource& random) {
    QList<T> out = list;
    for (qsizetype i = out.size() - 1; i >= 1; --i) {
        const qsizetype j = std::uniform_int_distribution<qsizetype>(0, i)(random);
        out.swapItemsAt(i, j);
    }
    return out;
}

} // namespace veltro
