// The homework drawer open on the three-year document: a second of the board with nothing changed, and
// a tap on a student until what it changed is painted again (the board is a window on the offscreen
// platform, painted where something changed, as on the screen).
#include "app/board/board_page.h"
#include "app/veltro_app.h"
#include "core/logic/classroom/roster.h"
#include "core/store/app_paths.h"
#include "core/store/config_store.h"
#include "features/homework/homework_drawer.h"
#include "screen_paint.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/three_year_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

struct Board {
    QTemporaryDir folder;
    test::FakeClock clock{QDateTime(QDate(2026, 2, 26), QTime(10, 15))};
    test::FakeTimers timers{&clock};
    ConfigStore store{nullptr, clock};
    std::unique_ptr<VeltroApp> root;
    HomeworkDrawer* drawer = nullptr;

    // On the program's own timers the real event loop orders the board's rebuild, the save and the paint, as
    // on the classroom screen; on the fake ones a second of the board can be stepped at once.
    explicit Board(bool programTimers = false) {
        AppPaths::setDataDir(folder.path());
        AppPaths::setTempDir(folder.path());
        const AppConfig document = test::makeThreeYearConfig();
        store.update([&](const AppConfig&) { return document; });
        root = std::make_unique<VeltroApp>(
            AppStores{&store, nullptr, nullptr, nullptr, nullptr},
            BoardController::Services{&clock, programTimers ? &Timers::system() : &timers, {}, {}});
        root->resize(1920, 1080);
        root->show();
        idle();
        BoardController& board = root->page()->controller();
        board.setDrawerHomework(board.view().focus.firstPending.value_or(document.homework.last().id));
        idle();
        drawer = qobject_cast<HomeworkDrawer*>(root->page()->layer(u"homeworkDrawer"_s));
        QApplication::processEvents();
    }
    // Until what a step changed is rebuilt, saved and painted, in the order the event loop takes them.
    void idle() {
        timers.advance(0);
        bench::settleScreen();
        while (store.hasPendingSave()) {
            QCoreApplication::processEvents(store.isSaving() ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents();
        }
        bench::settleScreen();
    }
};

void BM_DrawerTickUnchanged(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        b.timers.advance(1000);
        QApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_DrawerTickUnchanged)->Unit(benchmark::kMicrosecond);

// The same second with the drawer closed: what the rest of the board costs.
void BM_BoardTickWithoutDrawer(benchmark::State& state) {
    Board b;
    state.counters["drawerItems"] = double(b.drawer->inputs().items.size());
    b.root->page()->controller().setDrawerHomework(std::nullopt);
    b.timers.advance(0);
    for (auto _ : state) {
        b.timers.advance(1000);
        QApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_BoardTickWithoutDrawer)->Unit(benchmark::kMicrosecond);

// A tap on a student's tile or chip, the store's change, the board's rebuild, the save and what changed
// painted, on the program's timers.
void BM_DrawerTap(benchmark::State& state) {
    Board b(true);
    const QString name = namesOf(b.store.config().students).value(0);
    const bench::PaintCounter painted;
    for (auto _ : state) {
        QAbstractButton* target = b.drawer->findChild<QAbstractButton*>(u"student-card-"_s + name);
        if (!target)
            target = b.drawer->findChild<QAbstractButton*>(u"done-chip-"_s + name);
        if (!target) {
            state.SkipWithError("no student to tap");
            break;
        }
        target->click();
        b.idle();
    }
    state.counters["paints"] = benchmark::Counter(double(painted.paints()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawerTap)->Unit(benchmark::kMillisecond);

} // namespace
