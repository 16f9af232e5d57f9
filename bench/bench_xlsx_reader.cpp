// Reading a class list from a workbook, and refusing a small archive that unpacks to 64 MiB.
#include "core/data/xlsx_reader.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(VELTRO_FIXTURES_DIR "/import/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void readClassList(benchmark::State& state) {
    const QByteArray bytes = fixture("roster-libreoffice.xlsx");
    for (auto _ : state)
        benchmark::DoNotOptimize(veltro::readXlsxRows(bytes));
}
BENCHMARK(readClassList);

void refuseDeflateBomb(benchmark::State& state) {
    const QByteArray bytes = fixture("bomb.xlsx");
    for (auto _ : state)
        benchmark::DoNotOptimize(veltro::readXlsxRows(bytes));
}
BENCHMARK(refuseDeflateBomb)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
