/*
 * Times the seat search on a full 6 × 6 class of 36 students against a history of 150 earlier
 * charts. pastCharts draws that history with the same seeded RandomSource that runSearch then
 * hands to the draw function, so every run sees the same history and the same stream of later
 * draws. runSearch wraps planSeats, followed by separateApart when there are rules, as the draw
 * function, and passes it with the history to drawAvoidingHistory. Four benchmarks cover the
 * search with and without two keep-apart rules, each with a 150 ms deadline or none. The counters
 * report the last iteration's cost, horizon and draw count, plus the number of pair sets in the
 * history.
 */
#include "core/logic/classroom/seat_history.h"

#include <QDeadlineTimer>

#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using namespace veltro;

constexpr qint64 kCols = 6;
constexpr qint64 kRows = 6;
// 36 students fill all 36 seats, so no desk stays empty.
constexpr int kStudents = 36;
constexpr int kLogs = 150;

QList<Student> classOf36() {
    QList<Student> out;
    for (int i = 0; i < kStudents; ++i) {
        const QString name = u"학생%1"_s.arg(i + 1);
        // Even indices are "m" and odd ones "f", which gives the mixed pairing 18 of each.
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
        // Ids run from log0 to log149, and the date string is "2025" followed by 1000 + i, so log0
        // holds 20251000.
        logs.append(PairingLog{u"log%1"_s.arg(i), PairingKind::seat, u"2025%1"_s.arg(1000 + i), i, {}, snapshot});
    }
    return logs;
}

// The seat maker gives the search a fraction of a second on the UI thread.
constexpr std::chrono::milliseconds kBudget{150};

void runSearch(benchmark::State& state, const QList<ApartRule>& rules,
               std::optional<std::chrono::milliseconds> budget) {
    // The fixed seed makes the history and the timed draws repeat from run to run.
    RandomSource random(42);
    const QList<Student> students = classOf36();
    const SeatHistory history = SeatHistory::of(pastCharts(students, random));
    const QList<qint64> order = seatSequence(kRows, kCols, {}, {});
    int draws = 0;
    // The lambda counts its calls by reference; the count is reset at the start of each iteration.
    const SeatDrawFunction draw = [&] {
        ++draws;
        const SeatPlan plan = planSeats(students, kRows, kCols, SeatPairing::mixed, {}, {}, order, random);
        return rules.isEmpty() ? plan : separateApart(plan, kRows, kCols, rules, {});
    };
    qint64 cost = 0;
    qint64 horizon = 0;
    for (auto _ : state) {
        draws = 0;
        // With no budget the deadline stays empty.
        SeatSearchDeadline deadline;
        if (budget) {
            // The timer starts here, so the budget counts from the start of this iteration's
            // search.
            const QDeadlineTimer timer(*budget);
            deadline = [timer] { return timer.hasExpired(); };
        }
        const SeatDraw result = drawAvoidingHistory({}, kCols, draw, {}, history, true, kRows, rules, deadline);
        // Only the last iteration's values reach the counters.
        cost = result.cost;
        horizon = result.horizon;
        benchmark::DoNotOptimize(result);
    }
    state.counters["cost"] = static_cast<double>(cost);
    state.counters["horizon"] = static_cast<double>(horizon);
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["pairSets"] = static_cast<double>(history.pairSets.size());
}

// One far rule and one near rule, between students two places apart on the roster.
const QList<ApartRule> kRules{{u"학생1"_s, u"학생3"_s, ApartHow::far}, {u"학생2"_s, u"학생4"_s, ApartHow::near}};

// The seat maker's draw button with 150 confirmed charts of 36 students: the search as it runs.
void BM_DrawAvoidingHistory(benchmark::State& state) {
    runSearch(state, {}, kBudget);
}
BENCHMARK(BM_DrawAvoidingHistory)->Unit(benchmark::kMillisecond);

void BM_DrawAvoidingHistoryWithApartRules(benchmark::State& state) {
    runSearch(state, kRules, kBudget);
}
BENCHMARK(BM_DrawAvoidingHistoryWithApartRules)->Unit(benchmark::kMillisecond);

// The same searches without a deadline: what the search costs when it runs to its end.
void BM_DrawAvoidingHistoryUnbounded(benchmark::State& state) {
    runSearch(state, {}, std::nullopt);
}
BENCHMARK(BM_DrawAvoidingHistoryUnbounded)->Unit(benchmark::kMillisecond);

void BM_DrawAvoidingHistoryUnboundedWithApartRules(benchmark::State& state) {
    runSearch(state, kRules, std::nullopt);
}
BENCHMARK(BM_DrawAvoidingHistoryUnboundedWithApartRules)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
