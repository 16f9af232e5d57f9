// The board's screens opened round after round, as a teacher goes through them all day: the homework drawer,
// the homework record with its table and a search, the student manager's pages, the attendance tool, the seat
// maker, the settings' groups and the coupon drawer, each opened from the board, painted, and closed again
// (the drawers slide in and out as on screen). The board runs as the program runs it: the class's document
// read from its file, the usage statistics beside it, the program's memory set-up, real timers and the real
// event loop, its window painted on the offscreen platform.
//
// The counters are the process's resident memory after each round and a pause of two seconds ("round01MiB" …),
// what the rounds after the first added to it ("addedMiB"), and what the program held allocated after the first
// and the last round ("allocatedFirstMiB", "allocatedLastMiB"; the rest of the resident memory is what the
// allocator keeps free): a board that keeps nothing of a closed screen adds almost nothing after the first
// round. The time is that of all rounds with their pauses. The arguments are the years of the class's data
// and the number of rounds.
#include "board_on_file.h"
#include "features/homework/homework_drawer.h"
#include "features/homework/homework_history_panel.h"
#include "features/tools/side_drawer.h"
#include "peak_memory.h"
#include "support/three_year_fixture.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

struct Board : bench::BoardOnFile {
    explicit Board(int years) : BoardOnFile(test::makeClassYearsConfig(years)) {}

    [[nodiscard]] BoardPage& page() const { return *root->page(); }

    // Runs the event loop, its timers included, until `done` holds (at most a few seconds).
    static bool runUntil(const std::function<bool()>& done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return done();
    }
    // The board left alone for a moment, as between two rounds.
    static void pause() {
        QElapsedTimer waited;
        waited.start();
        (void)runUntil([&] { return waited.elapsed() >= 2000; });
    }

    // A drawer of the board opened by `open`, painted until its slide is over, closed with its own close and
    // left until it is gone.
    bool drawer(const QString& key, const std::function<void()>& open) {
        open();
        idle();
        QWidget* layer = page().layer(key);
        auto* frame = layer ? qobject_cast<SideDrawer*>(layer) : nullptr;
        if (!frame && layer)
            frame = layer->findChild<SideDrawer*>();
        if (!frame || !runUntil([frame] { return !frame->isSliding(); }))
            return false;
        frame->closeDrawer();
        const bool gone = runUntil([&] { return page().layer(key) == nullptr; });
        idle();
        return gone;
    }
    // An overlay opened from the board, with `inside` done in it, then closed.
    bool overlay(Overlay shown, const std::function<bool(QWidget*)>& inside = {}) {
        board().openOverlay(shown);
        idle();
        QWidget* layer = page().layer(overlayKey(shown));
        const bool ok = layer != nullptr && (!inside || inside(layer));
        board().closeOverlay();
        idle();
        return ok;
    }
    // Clicks the buttons of these names one after another, each painted before the next.
    bool clickEach(QWidget* in, const QStringList& names) {
        for (const QString& name : names) {
            auto* button = in->findChild<QAbstractButton*>(name);
            if (!button)
                return false;
            button->click();
            idle();
        }
        return true;
    }

    // Every screen once; false when one could not be reached.
    bool round() {
        const QString homework = board().view().focus.firstPending.value_or(store.config().homework.value(0).id);
        bool ok = drawer(u"homeworkDrawer"_s, [&] { board().setDrawerHomework(homework); });
        ok = overlay(Overlay::homeworkHistory,
                     [&](QWidget* layer) {
                         auto* panel = qobject_cast<HomeworkHistoryPanel*>(layer);
                         auto* search = layer->findChild<QLineEdit*>(u"history-search"_s);
                         if (!panel || !search)
                             return false;
                         panel->showGrid(true);
                         idle();
                         panel->showGrid(false);
                         idle();
                         search->setText(u"수학"_s);
                         idle();
                         search->clear();
                         idle();
                         return true;
                     }) &&
             ok;
        ok = overlay(Overlay::students,
                     [&](QWidget* layer) {
                         return clickEach(layer, {u"student-menu-homework"_s, u"student-menu-coupons"_s,
                                                  u"student-menu-joined"_s, u"student-menu-roster"_s});
                     }) &&
             ok;
        ok = overlay(Overlay::attendance) && ok;
        ok = overlay(Overlay::seats) && ok;
        ok = overlay(Overlay::settings,
                     [&](QWidget* layer) {
                         return clickEach(layer, {u"settings-group-board"_s, u"settings-group-classroomTv"_s,
                                                  u"settings-group-data"_s, u"settings-group-classRoom"_s});
                     }) &&
             ok;
        ok = drawer(u"couponDrawer"_s, [&] { board().setSidePanel(SidePanel::coupons); }) && ok;
        return ok;
    }
};

double residentMiB() {
    return double(residentKb()) / 1024.0;
}

// What the program holds allocated now, in MiB: the resident memory less what the allocator keeps free.
double allocatedMiB() {
#ifdef __GLIBC__
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
#else
    return 0;
#endif
}

void BM_ScreenRounds(benchmark::State& state) {
    Board b(int(state.range(0)));
    const double before = residentMiB();
    std::vector<double> after;
    std::vector<double> allocated;
    for (auto _ : state) {
        for (int round = 0; round < int(state.range(1)); ++round) {
            if (!b.round()) {
                state.SkipWithError("a screen could not be opened or closed");
                return;
            }
            Board::pause();
            after.push_back(residentMiB());
            allocated.push_back(allocatedMiB());
        }
    }
    state.counters["boardMiB"] = before;
    for (std::size_t round = 0; round < after.size(); ++round)
        state.counters[QStringLiteral("round%1MiB").arg(round + 1, 2, 10, QLatin1Char('0')).toStdString()] =
            after[round];
    state.counters["addedMiB"] = after.back() - after.front();
    state.counters["allocatedFirstMiB"] = allocated.front();
    state.counters["allocatedLastMiB"] = allocated.back();
}
BENCHMARK(BM_ScreenRounds)
    ->ArgNames({"years", "rounds"})
    ->Args({3, 10})
    ->Args({10, 10})
    ->Args({10, 30})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
