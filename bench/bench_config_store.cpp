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
#include <sys/resource.h>

namespace {

using namespace veltro;

// Page faults of the whole process so far (every thread: the save writes on a worker).
long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void countFaults(benchmark::State& state, long before) {
    state.counters["faults"] = benchmark::Counter(double(minorFaults() - before), benchmark::Counter::kAvgIterations);
}

const AppConfig& threeYears() {
    static const AppConfig config = test::makeThreeYearConfig();
    return config;
}

// The save's work beside the text and the write, all on the save's worker: the document's JSON form,
// and after the write the estimate of changed documents for the usage statistics.
void BM_SaveJsonAndCount(benchmark::State& state) {
    const AppConfig& config = threeYears();
    const Json previous = config.toJson();
    const AppConfig edited = config.copyWith({.noticeFontSize = 50});
    for (auto _ : state) {
        const Json json = edited.toJson();
        benchmark::DoNotOptimize(UsageStatsStore::estimateFirestoreWrites(previous, json));
    }
}
BENCHMARK(BM_SaveJsonAndCount)->Unit(benchmark::kMillisecond);

// The worker's part: the stored text into the buffer kept from the last save, temporary file, flush
// to the disk, rename, folder flush.
void BM_SaveWorkerPart(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("config.json"));
    Json json = threeYears().toJson();
    QByteArray text;
    const long before = minorFaults();
    for (auto _ : state) {
        encodeStoredDocumentInto(json, 1741651200000, text);
        if (!writeFileAtomically(path, text))
            state.SkipWithError("write failed");
    }
    countFaults(state, before);
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_SaveWorkerPart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same text made the old way, a fresh string per save copied into a fresh QByteArray: the
// figure the kept buffer is measured against.
void BM_EncodeFreshEachTime(benchmark::State& state) {
    Json json = threeYears().toJson();
    const long before = minorFaults();
    for (auto _ : state) {
        Json envelope = Json::object();
        envelope["config"] = std::move(json);
        envelope["updatedAt"] = 1741651200000;
        const std::string text = envelope.dump(2, ' ', false, Json::error_handler_t::replace);
        benchmark::DoNotOptimize(QByteArray(text.data(), qsizetype(text.size())));
        json = std::move(envelope["config"]);
    }
    countFaults(state, before);
}
BENCHMARK(BM_EncodeFreshEachTime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EncodeIntoKeptBuffer(benchmark::State& state) {
    Json json = threeYears().toJson();
    QByteArray text;
    const long before = minorFaults();
    for (auto _ : state) {
        encodeStoredDocumentInto(json, 1741651200000, text);
        benchmark::DoNotOptimize(text.data());
    }
    countFaults(state, before);
}
BENCHMARK(BM_EncodeIntoKeptBuffer)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A save settles on the UI thread, so waiting for it must keep the event loop running.
void settle(const QFuture<void>& saved) {
    while (!saved.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// One whole save through the store: update, encode, write on the worker, settle.
void BM_SaveThroughStore(benchmark::State& state) {
    QTemporaryDir dir;
    AppPaths::setDataDir(dir.path());
    ConfigStore store(nullptr, Clock::system());
    store.load();
    settle(store.replaceAndSave(threeYears()));
    qint64 size = 40;
    const long before = minorFaults();
    for (auto _ : state) {
        store.update([&](const AppConfig& c) { return c.copyWith({.noticeFontSize = ++size}); });
        settle(store.save());
    }
    countFaults(state, before);
    if (store.saveError())
        state.SkipWithError("save failed");
    store.dispose();
    AppPaths::setDataDir({});
}
BENCHMARK(BM_SaveThroughStore)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ConfigStore::load of the three-year config.json, as at start before the first frame: read, one
// parse, every record read. The day's automatic copies are made on the writer's thread and are not
// part of it.
void BM_LoadThroughStore(benchmark::State& state) {
    QTemporaryDir dir;
    AppPaths::setDataDir(dir.path());
    {
        ConfigStore writer(nullptr, Clock::system());
        writer.load();
        settle(writer.replaceAndSave(threeYears()));
        writer.dispose();
    }
    for (auto _ : state) {
        auto store = std::make_unique<ConfigStore>(nullptr, Clock::system());
        store->load();
        if (store->config().students.isEmpty())
            state.SkipWithError("nothing loaded");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    AppPaths::setDataDir({});
}
BENCHMARK(BM_LoadThroughStore)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
