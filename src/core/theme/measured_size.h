#pragma once

#include <QSize>
#include <optional>

namespace veltro {

// A widget's measured size, kept until what it was measured from changes. Layouts ask for a size hint many
// times a pass; shaping the text again for each answer is what makes a long list slow to lay out. `Key`
// holds everything the size depends on (text, look, font, scale) and compares with ==.
template <typename Key> class MeasuredSize {
public:
    template <typename Measure> [[nodiscard]] QSize get(const Key& key, const Measure& measure) const {
        if (!m_key || !(*m_key == key)) {
            m_size = measure();
            m_key = key;
        }
        return m_size;
    }

private:
    mutable std::optional<Key> m_key;
    mutable QSize m_size;
};

} // namespace veltro
