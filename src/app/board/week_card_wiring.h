#pragma once

#include "app/board/store_edits.h"
#include "features/homework/month_events_card.h"

#include <functional>

namespace veltro {

// Where the week's card goes for what is not an edit of the document.
struct WeekCardNavigation {
    std::function<void(const QString& id)> onOpenHomework;
    std::function<void()> onOpenRepeats;
    std::function<void()> onOpenHistory;
    std::function<void(const QString& monday)> onWeek;
};

// The week's card bound as the board binds it: every change goes through the edit actions on the
// document, with the board's clock; the rest goes to `navigation`.
[[nodiscard]] MonthEventsCard::Callbacks weekCardCallbacks(const StoreEdits& edits, WeekCardNavigation navigation);

} // namespace veltro
