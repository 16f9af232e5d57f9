// Closing the board as the teacher does, on the three-year document read from its file: from the window's
// close until the program is told it may end, on the real event loop with the store's own worker.
// - Unchanged: the file already holds the last edit, and nothing is written.
// - After an edit: a homework tick made just before the close is written first, as every close wrote the
//   whole document before.
#include "app/board_window.h"
#include "board_on_file.h"
#include "core/actions/homework_actions.h"
#include "core/logic/classroom/roster.h"
#include "support/three_year_fixture.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

using namespace veltro;

namespace {

struct ClosingBoard : bench::BoardOnFile {
    bool ended = false;
    BoardWindow window{AppStores{&store, nullptr, &stats, nullptr, nullptr}, [this](int /*code*/) { ended = true; }};

    ClosingBoard() : BoardOnFile(test::makeThreeYearConfig()) {
        // As the program wires it: what is typed in the open screen is stored before the last save.
        QObject::connect(&window, &BoardWindow::finishingEdits, root->page(), &BoardPage::finishOverlay);
    }

    // The wall time in seconds from the close until the program may end.
    double closeUntilEnded() {
        ended = false;
        QElapsedTimer wall;
        wall.start();
        window.close();
        while (!ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return double(wall.nsecsElapsed()) / 1e9;
    }
};

void BM_CloseUnchanged(benchmark::State& state) {
    ClosingBoard b;
    for (auto _ : state)
        state.SetIterationTime(b.closeUntilEnded());
    if (b.store.saveError())
        state.SkipWithError("the save failed");
}
BENCHMARK(BM_CloseUnchanged)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

void BM_CloseAfterAnEdit(benchmark::State& state) {
    ClosingBoard b;
    const AppConfig& config = b.store.config();
    const QString item = config.homework.last().id;
    const QString student = namesOf(config.students).value(0);
    for (auto _ : state) {
        HomeworkActions::toggleStudentDone(b.store, item, student, b.clock);
        state.SetIterationTime(b.closeUntilEnded());
    }
    if (b.store.saveError())
        state.SkipWithError("the save failed");
}
BENCHMARK(BM_CloseAfterAnEdit)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

} // namespace
