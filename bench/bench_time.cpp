#include "core/logic/calendar/time.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// The board walks day texts many times a tick; this keeps an eye on their cost.
void BM_WeekRangeOf(benchmark::State& state) {
    const QString day = u"20251215"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(veltro::weekRangeOf(day));
}
BENCHMARK(BM_WeekRangeOf);

} // namespace

BENCHMARK_MAIN();
