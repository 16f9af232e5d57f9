// Rendering the chimes, which the board does once per run when it opens (the timer chime is the
// longest: 16 notes over about ten seconds of audio).
#include "core/sound/chime.h"

#include <benchmark/benchmark.h>

using namespace veltro;

static void BM_ChimeWav(benchmark::State& state) {
    const auto kind = static_cast<ChimeKind>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(chimeWav(kind));
}
BENCHMARK(BM_ChimeWav)->Arg(int(ChimeKind::klass))->Arg(int(ChimeKind::timer))->Unit(benchmark::kMillisecond);

static void BM_AllChimes(benchmark::State& state) {
    for (auto _ : state)
        for (ChimeKind kind : kAllChimeKinds)
            benchmark::DoNotOptimize(chimeWav(kind));
}
BENCHMARK(BM_AllChimes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
