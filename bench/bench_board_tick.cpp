// One second of the board on the three-year document: the controller's tick and the view it hands to
// the page. Values that depend only on the document or the day are worked out when those change; the
// second case shows what a tick costs right after the document changed.
#include "app/board/board_controller.h"
#include "core/store/app_paths.h"
#include "core/store/config_store.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/three_year_fixture.h"

#include <QCoreApplication>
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
    std::unique_ptr<BoardController> board;

    Board() {
        AppPaths::setDataDir(folder.path());
        AppPaths::setTempDir(folder.path());
        const AppConfig document = test::makeThreeYearConfig();
        store.update([&](const AppConfig&) { return document; });
        board = std::make_unique<BoardController>(AppStores{&store, nullptr, nullptr, nullptr, nullptr},
                                                  BoardController::Services{&clock, &timers, {}, {}});
    }
};

void BM_TickUnchanged(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        b.clock.advanceSeconds(1);
        b.board->tick();
        benchmark::DoNotOptimize(b.board->view());
    }
}
BENCHMARK(BM_TickUnchanged)->Unit(benchmark::kMicrosecond);

void BM_TickAfterAnEdit(benchmark::State& state) {
    Board b;
    qint64 size = 40;
    for (auto _ : state) {
        // A new document value: everything that depends on it is worked out again.
        b.store.update([&](const AppConfig& c) { return c.copyWith({.noticeFontSize = ++size}); });
        b.clock.advanceSeconds(1);
        b.board->tick();
        benchmark::DoNotOptimize(b.board->view());
    }
}
BENCHMARK(BM_TickAfterAnEdit)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
