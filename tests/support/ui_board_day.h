#pragma once

#include "app/board/board_controller.h"
#include "app/board/board_page.h"
#include "app/board_window.h"
#include "app/veltro_app.h"
#include "core/data/board_data_store.h"
#include "core/store/config_store.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/http_test_server.h"
#include "support/temp_app_folder.h"

#include <QDateTime>
#include <QStringList>
#include <memory>

namespace veltro {
class FocusView;
}

namespace veltro::test {

// The whole program's board on a fake clock, fed by a school-data server on the loopback, with a sound that
// only records what it was asked to play. The class is a 5th grade of five roster lines (the third blank)
// with six 40-minute periods from 09:00, sound on, and a notice for the Tuesday; the server gives every
// week the same six subjects a day, a holiday on the Monday and the school's opening on the Tuesday.
struct BoardDay {
    static inline const QDate kTuesday{2025, 3, 4};
    static inline const QDate kHoliday{2025, 3, 3}; // 대체공휴일 in the events the server gives

    TempAppFolder folder;
    FakeClock clock;
    FakeTimers timers{&clock};
    HttpTestServer server;
    ConfigStore store{nullptr, clock};
    BoardDataStore data{clock};
    QStringList sounds;   // "09:00:00 klass 1교시, 국어 시작합니다"
    QStringList overlays; // "09:40:01 focus" at each change of the overlay
    std::unique_ptr<BoardWindow> window;
    VeltroApp* root = nullptr;

    explicit BoardDay(const QDateTime& at, const QString& palette = QStringLiteral("mint"));

    [[nodiscard]] BoardController& board() const { return root->page()->controller(); }
    [[nodiscard]] QString stamp() const;
    template <class T = QWidget> [[nodiscard]] T* named(const QString& name) const { return root->findChild<T*>(name); }
    void settle() { timers.advance(0); }
    // The shown widget of that name: a screen that has just gone may still be waiting to be deleted.
    template <class T = QWidget> [[nodiscard]] T* shown(const QString& name) const {
        for (T* widget : root->findChildren<T*>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }
    void click(const QString& name);
    [[nodiscard]] FocusView* openFocus();
    void runTo(QTime t);
    // The clock jumps to `t` (as after a sleeping computer wakes) and the board ticks once; the screen
    // used before has been closed.
    void jumpTo(QTime t);
    void openTool(Overlay overlay);
    void type(const QString& name, const QString& text);
    // The class's document as config.json holds it once the pending save is written.
    [[nodiscard]] AppConfig saved();
    [[nodiscard]] QByteArray savedDocument() const;
};

// Saves pictures of the board at four moments of `date` in the palettes mint and cocoa, named
// "day-<palette>-<school or holiday>-<HHmm>": at 1920×1080, at 10:15 at 1024×640 too, and on a school day the
// focus screen at 10:15 and 16:00 at both sizes. The clock jumps to each moment (as after a sleeping computer
// wakes) and the screen the board opened by itself is closed first.
void saveDayPictures(QDate date);

} // namespace veltro::test
