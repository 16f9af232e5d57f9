// An edit on the board with the three-year document, as the teacher makes it: a student's homework
// ticked or unticked on an item the board shows, then the real event loop runs the store's save, the
// board's rebuild and the repaint until the document is on disk and nothing is left to do. The time is
// what the UI thread spent (its CPU time), so the write and the flush on the save's worker count only
// where they hold the UI thread up; "untilSavedMs" is the wall time until the board was idle again.
#include "app/board/board_page.h"
#include "app/veltro_app.h"
#include "core/actions/homework_actions.h"
#include "core/logic/classroom/roster.h"
#include "core/model/json.h"
#include "core/store/app_paths.h"
#include "core/store/config_store.h"
#include "core/store/stored_config.h"
#include "core/store/usage_stats_store.h"
#include "screen_paint.h"
#include "support/fake_clock.h"
#include "support/three_year_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

double uiThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The board as the program runs it: the document read from its file by the store, which counts its
// saves in the usage statistics; real timers and the real event loop.
struct Board {
    QTemporaryDir folder;
    test::FakeClock clock{QDateTime(QDate(2026, 2, 26), QTime(10, 15))};
    UsageStatsStore stats{clock};
    ConfigStore store{&stats, clock};
    std::unique_ptr<VeltroApp> root;

    Board() {
        AppPaths::setDataDir(folder.path());
        AppPaths::setTempDir(folder.path());
        QFile file(folder.filePath(u"config.json"_s));
        if (file.open(QIODevice::WriteOnly)) {
            Json json = test::makeThreeYearConfig().toJson();
            file.write(encodeStoredDocument(json, 0));
            file.close();
        }
        store.load();
        root = std::make_unique<VeltroApp>(AppStores{&store, nullptr, &stats, nullptr, nullptr},
                                           BoardController::Services{&clock, &Timers::system(), {}, {}});
        root->resize(1920, 1080);
        root->show();
        settle();
    }
    ~Board() {
        stats.dispose();
        store.dispose();
    }

    // Runs the event loop until the store has nothing left to write and what changed is painted.
    void settle() {
        while (store.hasPendingSave())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        bench::settleScreen();
    }
};

void BM_EditUntilIdle(benchmark::State& state) {
    Board b;
    const AppConfig& config = b.store.config();
    const QString item = b.root->page()->controller().view().focus.firstPending.value_or(config.homework.last().id);
    const QString student = namesOf(config.students).value(0);
    double untilSaved = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        const double cpu = uiThreadCpuSeconds();
        HomeworkActions::toggleStudentDone(b.store, item, student, b.clock);
        b.settle();
        state.SetIterationTime(uiThreadCpuSeconds() - cpu);
        untilSaved += double(wall.nsecsElapsed()) / 1e6;
    }
    if (b.store.saveError())
        state.SkipWithError("the save failed");
    state.counters["untilSavedMs"] = benchmark::Counter(untilSaved, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EditUntilIdle)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

} // namespace
