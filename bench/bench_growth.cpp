// What the teacher waits for as a class's data grows over one, three and ten school years (the argument):
// opening the homework drawer, the homework record and its table, the coupon and role side drawers, and a tap in
// the homework drawer until the board is idle again. The board runs on the program's own timers over a document
// read from its file, so the real event loop orders the rebuild, the save and the paint; its window is painted
// on the offscreen platform. A drawer counts as open once its slide has ended and is painted, so its time holds
// the slide (SideDrawer::slideMs) and every frame of it. The CPU column is the UI thread's share.
#include "board_on_file.h"
#include "core/logic/classroom/roster.h"
#include "features/homework/homework_drawer.h"
#include "features/homework/homework_history_panel.h"
#include "support/three_year_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

const AppConfig& documentOf(int years) {
    static std::map<int, AppConfig> made;
    auto it = made.find(years);
    if (it == made.end())
        it = made.emplace(years, test::makeClassYearsConfig(years)).first;
    return it->second;
}

struct Board : bench::BoardOnFile {
    explicit Board(int years) : BoardOnFile(documentOf(years)) {}

    // A step between two measured ones, untimed: it puts the board back, and the board settles after it.
    void untimed(benchmark::State& state, const std::function<void()>& step) {
        state.PauseTiming();
        step();
        idle();
        state.ResumeTiming();
    }
    [[nodiscard]] QString firstPending() const {
        return board().view().focus.firstPending.value_or(store.config().homework.last().id);
    }
};

void BM_GrowthOpenHomeworkDrawer(benchmark::State& state) {
    Board b(int(state.range(0)));
    const QString id = b.firstPending();
    for (auto _ : state) {
        b.board().setDrawerHomework(id);
        b.idle();
        b.untimed(state, [&] { b.board().setDrawerHomework(std::nullopt); });
    }
    state.counters["homework"] = double(b.store.config().homework.size());
}
BENCHMARK(BM_GrowthOpenHomeworkDrawer)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

// A tap on a student in the open drawer: the store's change, the rebuild, the save and the paint.
void BM_GrowthDrawerTap(benchmark::State& state) {
    Board b(int(state.range(0)));
    b.board().setDrawerHomework(b.firstPending());
    b.idle();
    auto* drawer = qobject_cast<HomeworkDrawer*>(b.root->page()->layer(u"homeworkDrawer"_s));
    const QString name = namesOf(b.store.config().students).value(0);
    for (auto _ : state) {
        QAbstractButton* target = drawer->findChild<QAbstractButton*>(u"student-card-"_s + name);
        if (!target)
            target = drawer->findChild<QAbstractButton*>(u"done-chip-"_s + name);
        if (!target) {
            state.SkipWithError("no student to tap");
            break;
        }
        target->click();
        b.idle();
    }
}
BENCHMARK(BM_GrowthDrawerTap)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

// The homework record opened from the board, and an opened record switched to its table.
void BM_GrowthOpenHistory(benchmark::State& state) {
    Board b(int(state.range(0)));
    for (auto _ : state) {
        b.board().openOverlay(Overlay::homeworkHistory);
        b.idle();
        b.untimed(state, [&] { b.board().closeOverlay(); });
    }
}
BENCHMARK(BM_GrowthOpenHistory)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_GrowthHistoryGrid(benchmark::State& state) {
    Board b(int(state.range(0)));
    for (auto _ : state) {
        b.untimed(state, [&] { b.board().openOverlay(Overlay::homeworkHistory); });
        auto* panel = b.root->findChild<HomeworkHistoryPanel*>();
        if (!panel || !panel->isVisible()) {
            state.SkipWithError("no homework record");
            break;
        }
        panel->showGrid(true);
        b.idle();
        b.untimed(state, [&] { b.board().closeOverlay(); });
    }
}
BENCHMARK(BM_GrowthHistoryGrid)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

void openSidePanel(benchmark::State& state, SidePanel panel) {
    Board b(int(state.range(0)));
    for (auto _ : state) {
        b.board().setSidePanel(panel);
        b.idle();
        b.untimed(state, [&] { b.board().setSidePanel(std::nullopt); });
    }
}
void BM_GrowthOpenCouponDrawer(benchmark::State& state) {
    openSidePanel(state, SidePanel::coupons);
}
BENCHMARK(BM_GrowthOpenCouponDrawer)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);
void BM_GrowthOpenRoleDrawer(benchmark::State& state) {
    openSidePanel(state, SidePanel::roles);
}
BENCHMARK(BM_GrowthOpenRoleDrawer)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
