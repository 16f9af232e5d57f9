/*
 * Seeds 64-bit Mersenne Twister sources from std::random_device and keeps one shared instance for
 * the run.
 */
#include "core/logic/classroom/random_source.h"

#include <array>

namespace veltro {

RandomSource& sharedRandom() {
    // Created on the first call and reused by every later call.
    static RandomSource shared = freshRandom();
    return shared;
}

RandomSource freshRandom() {
    std::random_device device;
    // Eight device words feed seed_seq to spread entropy across the engine state.
    std::array<std::random_device::result_type, 8> seed{};
    for (auto& word : seed)
        word = device();
    std::seed_seq sequence(seed.begin(), seed.end());
    return RandomSource(sequence);
}

bool randomBool(RandomSource& random) {
    return std::bernoulli_distribution(0.5)(random);
}

} // namespace veltro
