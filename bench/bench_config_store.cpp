#include "core/store/app_paths.h"
#include "core/store/atomic_file.h"
#include "core/store/config_store.h"
#include "core/store/stored_config.h"
#include "core/store/usage_stats_store.h"
#include "support/three_year_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace veltro;

const AppConfig& threeYears() {
    static const AppConfig config = test::makeThreeYearConfig();
    return config;
}

// What a save costs the UI thread: the document's JSON form, and after the write the estimate of
// changed documents for the usage statistics. The text is made and written on a worker.
void BM_SaveUiThreadPart(benchmark::State& state) {
    const AppConfig& config = threeYears();
    const Json previous = config.toJson();
    const AppConfig edited = config.copyWith({.noticeFontSize = 50});
    for (auto _ : state) {
        const Json json = edited.toJson();
        benchmark::DoNotOptimize(UsageStatsStore::estimateFirestoreWrites(previous, json));
    }
}
BENCHMARK(BM_SaveUiThreadPart)->Unit(benchmark::kMillisecond);

// The worker's part: the stored text, temporary file, flush to the disk, rename, folder flush.
void BM_SaveWorkerPart(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("config.json"));
    Json json = threeYears().toJson();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray text = encodeStoredDocument(json, 1741651200000);
        bytes = text.size();
        if (writeFileAtomically(path, text))
            state.SkipWithError("write failed");
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SaveWorkerPart)->Unit(benchmark::kMillisecond);

// A save settles on the UI thread, so waiting for it must keep the event loop running.
void settle(const QFuture<void>& saved) {
    while (!saved.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// One whole save through the store: update, encode, write on the worker, settle.
void BM_SaveThroughStore(benchmark::State& state) {
    QTemporaryDir dir;
    AppPaths::setDataDir(dir.path());
    ConfigStore store(nullptr);
    store.load();
    settle(store.replaceAndSave(threeYears()));
    qint64 size = 40;
    for (auto _ : state) {
        store.update([&](const AppConfig& c) { return c.copyWith({.noticeFontSize = ++size}); });
        settle(store.save());
    }
    if (store.saveError())
        state.SkipWithError("save failed");
    store.dispose();
    AppPaths::setDataDir({});
}
BENCHMARK(BM_SaveThroughStore)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
