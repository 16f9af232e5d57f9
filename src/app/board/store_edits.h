#pragma once

#include "core/store/clock.h"

#include <utility>

namespace veltro {

class ConfigStore;

// The one way the board turns an edit action into a callback: the action gets the class's document
// and the board's clock, then the callback's own arguments. Without a document (tests build pages
// without one) a callback does nothing and answers with an empty value.
class StoreEdits final {
public:
    StoreEdits(ConfigStore* store, const Clock& clock) : m_store(store), m_clock(&clock) {}

    template <class Action> [[nodiscard]] auto operator()(Action action) const {
        return [store = m_store, clock = m_clock, action = std::move(action)](const auto&... args) {
            using Result = decltype(action(*store, *clock, args...));
            if (!store)
                return Result();
            return action(*store, *clock, args...);
        };
    }

    [[nodiscard]] ConfigStore* store() const { return m_store; }
    [[nodiscard]] const Clock& clock() const { return *m_clock; }

private:
    ConfigStore* m_store;
    const Clock* m_clock;
};

} // namespace veltro
