#pragma once

#include "core/logic/classroom/random_source.h"

#include <functional>

namespace veltro {

// Where a student tool's draws get their randomness: a new unseeded source for every draw, unless a test
// hands in one of its own.
class DrawSource final {
public:
    [[nodiscard]] RandomSource& next() {
        if (m_given)
            return m_given();
        m_fresh = freshRandom();
        return m_fresh;
    }
    void set(std::function<RandomSource&()> given) { m_given = std::move(given); }

private:
    std::function<RandomSource&()> m_given;
    RandomSource m_fresh;
};

} // namespace veltro
