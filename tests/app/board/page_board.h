/*
 * A test fixture that shows the whole board window at 1920×1080 over a temporary app folder, a
 * fake clock and fake timers, with config and board-data stores it owns. A test builds it,
 * optionally reshaping the config and setting the time first, then finds widgets by object name,
 * clicks them, and calls settle() so the fake timers deliver the store's pending rebuild.
 */
#pragma once

#include "app/board/board_page.h"
#include "app/veltro_app.h"
#include "core/data/board_data_store.h"
#include "core/store/config_store.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/temp_app_folder.h"
#include "support/ui_board.h"

#include <QTest>
#include <functional>
#include <memory>
#include <optional>

namespace veltro::test {

// The whole board on a fake clock, with no sound and no fetching.
struct PageBoard {
    TempAppFolder folder;
    FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(10, 15))};
    FakeTimers timers{&clock};
    // Members are built in declaration order, so the clock already exists when the stores take it.
    ConfigStore store{nullptr, clock};
    BoardDataStore data{clock};
    std::unique_ptr<BoardWindow> window;
    VeltroApp* root = nullptr;

    explicit PageBoard(const std::function<AppConfig(AppConfig)>& setUp = {}, std::optional<QDateTime> at = {}) {
        if (at)
            clock.set(*at);
        // Without setUp the config is left as the store made it, and no update is made.
        if (setUp)
            store.update([&](const AppConfig& c) -> std::optional<AppConfig> { return setUp(c); });
        window = showBoard({1920, 1080}, AppStores{&store, nullptr, nullptr, &data, nullptr},
                           BoardController::Services{&clock, &timers, {}, {}});
        root = &boardIn(*window);
    }

    [[nodiscard]] BoardPage& page() const { return *root->page(); }
    [[nodiscard]] BoardController& board() const { return page().controller(); }
    template <class T = QWidget> [[nodiscard]] T* named(const QString& name) const { return root->findChild<T*>(name); }
    // The store's notices reach the page through one zero-delay rebuild.
    void settle() { timers.advance(0); }
    void click(QWidget* widget, QPoint at = {}) {
        // A null `at` means the widget's centre, so a click at the widget's own (0,0) cannot be
        // asked for.
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.isNull() ? widget->rect().center() : at);
        settle();
    }
};

} // namespace veltro::test
