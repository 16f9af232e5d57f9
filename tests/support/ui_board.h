#pragma once

#include "app/board/board_page.h"
#include "app/board_window.h"
#include "app/veltro_app.h"
#include "core/data/board_data_store.h"
#include "core/store/config_store.h"
#include "features/homework/month_events_card.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/temp_app_folder.h"

#include <QDateTime>
#include <QSize>
#include <functional>
#include <memory>

namespace veltro::test {

// Puts the board on the screen as the program does: the window has its size and shows first, then the
// board is built inside it. A board built before its window has a size can keep a layout made for no size
// at all (the week card's first row alone) until something lays it out again, and a test would read that.
[[nodiscard]] std::unique_ptr<BoardWindow> showBoard(QSize size, const AppStores& stores,
                                                     BoardController::Services services);
// The board inside a window showBoard made.
[[nodiscard]] VeltroApp& boardIn(const BoardWindow& window);

// A click of the mouse as the window system delivers it: a press at `at` (in `window`'s coordinates) with the
// system's time stamp `stamp`, and the release a moment later. The window hands the press to the widget
// under it, and the system makes a press soon after another at the same place a double click as well.
void systemClick(QWidget& window, QPointF at, ulong stamp);

// Two students and `count` reading logs, due on days of October 2024 in turn (overdue by the tests' days).
[[nodiscard]] AppConfig withReadingLogs(AppConfig config, int count);
// "" when the week card has made every row, or (for a long list) enough rows to fill its view and scroll;
// otherwise what it made, for the failure message.
[[nodiscard]] QString weekCardShortfall(const MonthEventsCard& card);

// The whole board over a class file in a private application folder, on a fake clock, with no sound
// and no fetching: for tests that drive a screen through the board and read back what config.json holds.
class BoardOnDisk final {
public:
    // The class file holds the default document changed by `setUp`, written before the board starts.
    explicit BoardOnDisk(const QDateTime& at, const std::function<AppConfig(AppConfig)>& setUp = {},
                         QSize size = {1920, 1080});
    ~BoardOnDisk();
    BoardOnDisk(const BoardOnDisk&) = delete;
    BoardOnDisk& operator=(const BoardOnDisk&) = delete;

    [[nodiscard]] BoardPage& page() const { return *boardIn(*m_window).page(); }
    [[nodiscard]] BoardController& board() const { return page().controller(); }
    [[nodiscard]] QWidget* window() const { return m_window.get(); }

    // The store's notices reach the page through one zero-delay rebuild.
    void settle();
    // The shown widget with this key, inside `in` (the whole board by default), or null.
    [[nodiscard]] QWidget* find(const QString& key, const QWidget* in = nullptr) const;
    template <class T> [[nodiscard]] T* find(const QString& key, const QWidget* in = nullptr) const {
        return qobject_cast<T*>(find(key, in));
    }
    // Clicks the centre of the shown widget with this key and lets the board rebuild; false when none.
    bool click(const QString& key, const QWidget* in = nullptr);
    void click(QWidget* widget);
    // Opens an overlay and lets it build.
    [[nodiscard]] QWidget* open(Overlay overlay);
    // What config.json holds once the pending save has finished.
    [[nodiscard]] AppConfig saved();

    TempAppFolder folder;
    FakeClock clock;
    FakeTimers timers{&clock};
    ConfigStore store{nullptr, clock};
    BoardDataStore data{clock};

private:
    std::unique_ptr<BoardWindow> m_window;
};

} // namespace veltro::test
