#include "core/model/app_config.h"
#include "core/store/stored_config.h"
#include "support/three_year_fixture.h"

#include <benchmark/benchmark.h>

namespace {

using veltro::AppConfig;
using veltro::Json;
namespace json = veltro::json;

const AppConfig& threeYears() {
    static const AppConfig config = veltro::test::makeThreeYearConfig();
    return config;
}

const QByteArray& threeYearsText() {
    static const QByteArray text = json::dump(threeYears().toJson());
    return text;
}

// Loading the document at start: parse the text and read every record.
void BM_ReadThreeYears(benchmark::State& state) {
    const QByteArray& text = threeYearsText();
    for (auto _ : state) {
        auto parsed = json::parse(text);
        benchmark::DoNotOptimize(AppConfig::fromJson(parsed.value()));
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ReadThreeYears)->Unit(benchmark::kMillisecond);

// The same through the stored form as config.json holds it: checked and read from one parse.
void BM_ReadStoredThreeYears(benchmark::State& state) {
    Json json = threeYears().toJson();
    const QByteArray text = veltro::encodeStoredDocument(json, 1741651200000);
    for (auto _ : state)
        benchmark::DoNotOptimize(veltro::readStoredDocument(text));
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ReadStoredThreeYears)->Unit(benchmark::kMillisecond);

// Every save: write every record and encode the text.
void BM_WriteThreeYears(benchmark::State& state) {
    const AppConfig& config = threeYears();
    for (auto _ : state)
        benchmark::DoNotOptimize(json::dump(config.toJson()));
}
BENCHMARK(BM_WriteThreeYears)->Unit(benchmark::kMillisecond);

// Every edit: copy the document to change one field.
void BM_CopyWithOneField(benchmark::State& state) {
    const AppConfig& config = threeYears();
    qint64 size = 40;
    for (auto _ : state)
        benchmark::DoNotOptimize(config.copyWith({.noticeFontSize = ++size}));
}
BENCHMARK(BM_CopyWithOneField)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
