#include "core/logic/records/records_lock.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// One opening of the records: the check of a typed code against the stored lock. It should take
// about 50 ms, slow enough to make guessing codes from a copied document costly, quick enough for
// the teacher.
void BM_LockCheck(benchmark::State& state) {
    const std::optional<QString> stored = veltro::lockHash(u"1234"_s, "0123456789abcdef");
    for (auto _ : state)
        benchmark::DoNotOptimize(veltro::lockMatches(stored, u"1234"_s));
}
BENCHMARK(BM_LockCheck)->Unit(benchmark::kMillisecond);

// The worst stored value a check still accepts: ten times the program's own rounds.
void BM_LockCheckLargestAccepted(benchmark::State& state) {
    const std::optional<QString> stored = veltro::lockHash(u"1234"_s, "0123456789abcdef", 10 * veltro::kLockIterations);
    for (auto _ : state)
        benchmark::DoNotOptimize(veltro::lockMatches(stored, u"1234"_s));
}
BENCHMARK(BM_LockCheckLargestAccepted)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
