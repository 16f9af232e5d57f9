#pragma once

// The board as the program runs it, for the benches of screens: the class's document written to config.json
// in a private data folder and read back by the store, with the usage statistics beside it, as at start. A
// store that has not read its file never saves (it would write over data it has not seen), so only on a
// loaded store is an edit timed with its save. The board is a 1920×1080 window on the offscreen platform.
#include "app/board/board_page.h"
#include "app/veltro_app.h"
#include "core/model/json.h"
#include "core/store/app_paths.h"
#include "core/store/config_store.h"
#include "core/store/stored_config.h"
#include "core/store/usage_stats_store.h"
#include "screen_paint.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace veltro::bench {

struct BoardOnFile {
    test::FakeClock clock{QDateTime(QDate(2026, 2, 26), QTime(10, 15))};
    // Stepped by hand, for a bench that runs the board on them rather than on the program's own timers.
    test::FakeTimers timers{&clock};
    QTemporaryDir folder;
    UsageStatsStore stats{clock};
    ConfigStore store{&stats, clock};
    std::unique_ptr<VeltroApp> root;

    // On the program's own timers the real event loop orders the board's rebuild, the save and the paint, as
    // on the classroom screen; on the fake ones a second of the board can be stepped at once.
    explicit BoardOnFile(const AppConfig& document, bool programTimers = true) {
        AppPaths::setDataDir(folder.path());
        AppPaths::setTempDir(folder.path());
        QFile file(folder.filePath(QStringLiteral("config.json")));
        if (file.open(QIODevice::WriteOnly)) {
            Json json = document.toJson();
            file.write(encodeStoredDocument(json, 0));
            file.close();
        }
        stats.load();
        store.load();
        root = std::make_unique<VeltroApp>(
            AppStores{&store, nullptr, &stats, nullptr, nullptr},
            BoardController::Services{&clock, programTimers ? &Timers::system() : &timers, {}, {}});
        root->resize(1920, 1080);
        root->show();
        idle();
    }
    ~BoardOnFile() {
        root.reset();
        stats.dispose();
        store.dispose();
    }
    BoardOnFile(const BoardOnFile&) = delete;
    BoardOnFile& operator=(const BoardOnFile&) = delete;

    [[nodiscard]] BoardController& board() const { return root->page()->controller(); }

    // Until what a step changed is rebuilt, saved and painted, in the order the event loop takes them, and
    // the screen is still: a drawer that slides in has arrived and its last frame is painted.
    void idle() {
        timers.advance(0);
        settleUntilStill(*root);
        while (store.hasPendingSave()) {
            QCoreApplication::processEvents(store.isSaving() ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents();
        }
        settleUntilStill(*root);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace veltro::bench
