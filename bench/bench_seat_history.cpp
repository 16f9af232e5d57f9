#include "core/logic/classroom/seat_history.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

using namespace veltro;

constexpr qint64 kCols = 6;
constexpr qint64 kRows = 6;
constexpr int kStudents = 36;
constexpr int kLogs = 150;

QList<Student> classOf36() {
    QList<Student> out;
    for (int i = 0; i < kStudents; ++i) {
        const QString name = u"학생%1"_s.arg(i + 1);
        out.append(Student{i + 1, name, i % 2 == 0 ? u"m"_s : u"f"_s, name});
    }
    return out;
}

// A year and more of confirmed charts: every desk pair of the class has been used many times over.
QList<PairingLog> pastCharts(const QList<Student>& students, RandomSource& random) {
    QList<PairingLog> logs;
    const QList<qint64> order = seatSequence(kRows, kCols, {}, {});
    for (int i = 0; i < kLogs; ++i) {
        const SeatPlan plan = planSeats(students, kRows, kCols, SeatPairing::mixed, {}, {}, order, random);
        SeatSnapshot snapshot{kCols, kRows, {}, {}};
        for (const auto& [seat, student] : plan)
            snapshot.places.append(SeatPlace{student.name, seat});
        logs.append(PairingLog{u"log%1"_s.arg(i), PairingKind::seat, u"2025%1"_s.arg(1000 + i), i, {}, snapshot});
    }
    return logs;
}

void runSearch(benchmark::State& state, const QList<ApartRule>& rules, std::chrono::milliseconds budget) {
    RandomSource random(42);
    const QList<Student> students = classOf36();
    const SeatHistory history = SeatHistory::of(pastCharts(students, random));
    const QList<qint64> order = seatSequence(kRows, kCols, {}, {});
    const SeatDrawFunction draw = [&] {
        const SeatPlan plan = planSeats(students, kRows, kCols, SeatPairing::mixed, {}, {}, order, random);
        return rules.isEmpty() ? plan : separateApart(plan, kRows, kCols, rules, {});
    };
    qint64 cost = 0;
    qint64 horizon = 0;
    for (auto _ : state) {
        const SeatDraw result = drawAvoidingHistory({}, kCols, draw, {}, history, true, kRows, rules, budget);
        cost = result.cost;
        horizon = result.horizon;
        benchmark::DoNotOptimize(result);
    }
    state.counters["cost"] = static_cast<double>(cost);
    state.counters["horizon"] = static_cast<double>(horizon);
    state.counters["pairSets"] = static_cast<double>(history.pairSets.size());
}

const QList<ApartRule> kRules{{u"학생1"_s, u"학생3"_s, ApartHow::far}, {u"학생2"_s, u"학생4"_s, ApartHow::near}};

// The seat maker's draw button with 150 confirmed charts of 36 students: the search as it runs.
void BM_DrawAvoidingHistory(benchmark::State& state) {
    runSearch(state, {}, kSeatSearchBudget);
}
BENCHMARK(BM_DrawAvoidingHistory)->Unit(benchmark::kMillisecond);

void BM_DrawAvoidingHistoryWithApartRules(benchmark::State& state) {
    runSearch(state, kRules, kSeatSearchBudget);
}
BENCHMARK(BM_DrawAvoidingHistoryWithApartRules)->Unit(benchmark::kMillisecond);

// The same search without a time limit: what the full count of draws would cost.
void BM_DrawAvoidingHistoryUnbounded(benchmark::State& state) {
    runSearch(state, {}, std::chrono::hours(1));
}
BENCHMARK(BM_DrawAvoidingHistoryUnbounded)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
