#pragma once

#include "app/board/board_controller.h"
#include "app/board/store_edits.h"
#include "features/homework/coupon_drawer.h"
#include "features/homework/coupon_panel.h"
#include "features/homework/homework_history_panel.h"
#include "features/homework/homework_repeats_panel.h"

#include <functional>

namespace veltro {

// The homework screens the board opens over itself, bound as the board binds them: what they show comes
// from the document and the board's view, and every change goes through the edit actions with the
// board's clock.

[[nodiscard]] HomeworkRepeatsPanel::Inputs repeatsPanelInputs(const AppConfig& config, const BoardView& view);
[[nodiscard]] HomeworkRepeatsPanel::Callbacks repeatsPanelCallbacks(const StoreEdits& edits,
                                                                    std::function<void()> onClose);

[[nodiscard]] HomeworkHistoryPanel::Inputs historyPanelInputs(const AppConfig& config, const BoardView& view);
// `onOpenHomework` opens the homework drawer over the record.
[[nodiscard]] HomeworkHistoryPanel::Callbacks historyPanelCallbacks(const StoreEdits& edits,
                                                                    std::function<void(const QString& id)> onOpenHomework,
                                                                    std::function<void()> onClose);

[[nodiscard]] CouponPanel::Inputs couponPanelInputs(const AppConfig& config);
[[nodiscard]] CouponPanel::Callbacks couponPanelCallbacks(const StoreEdits& edits, std::function<void()> onClose);

[[nodiscard]] CouponDrawer::Inputs couponDrawerInputs(const AppConfig& config, const BoardView& view);
// `onClose` plays the drawer's closing slide; the board forgets the drawer when the slide is over.
[[nodiscard]] CouponDrawer::Callbacks couponDrawerCallbacks(const StoreEdits& edits, std::function<void()> onClose);

} // namespace veltro
