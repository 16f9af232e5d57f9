// The homework drawer open on the three-year document, read from its file as at start: a second of the board
// with nothing changed, and a tap on a student until what it changed is saved and painted again (the board is
// a window on the offscreen platform, painted where something changed, as on the screen).
#include "board_on_file.h"
#include "core/logic/classroom/roster.h"
#include "features/homework/homework_drawer.h"
#include "support/three_year_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

// The drawer of the first pending homework open on the board, slid in and painted.
struct Board : bench::BoardOnFile {
    HomeworkDrawer* drawer = nullptr;

    explicit Board(bool programTimers = false) : BoardOnFile(test::makeThreeYearConfig(), programTimers) {
        board().setDrawerHomework(board().view().focus.firstPending.value_or(store.config().homework.last().id));
        idle();
        drawer = qobject_cast<HomeworkDrawer*>(root->page()->layer(u"homeworkDrawer"_s));
        QApplication::processEvents();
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
