// Edits on the board with the three-year document, as the teacher makes them, then the real event loop
// runs the store's save, the board's rebuild and the repaint until the document is on disk and nothing is
// left to do.
// - A student's homework ticked or unticked on an item the board shows. The time is what the UI thread
//   spent (its CPU time), so the write and the flush on the save's worker count only where they hold the
//   UI thread up; "untilSavedMs" is the wall time until the board was idle again.
// - The whole class entered as away today in the attendance tool the board opens, through the tool's own
//   "＋ 적기". The time is the wall time until the board has rebuilt and painted the change; "untilSavedMs"
//   is the wall time until it is also saved and the board idle, "uiCpuMs" the UI thread's CPU time until
//   painted.
#include "board_on_file.h"
#include "core/actions/homework_actions.h"
#include "core/logic/classroom/roster.h"
#include "features/attendance/attendance_detail.h"
#include "support/three_year_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

double uiThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The board as the program runs it (the document read from its file by the store, which counts its saves
// in the usage statistics), on real timers and the real event loop.
struct Board : bench::BoardOnFile {
    Board() : BoardOnFile(test::makeThreeYearConfig()) { settle(); }

    // Runs the event loop until the store has nothing left to write and what changed is painted.
    void settle() {
        while (store.hasPendingSave())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        bench::settleScreen();
    }
};

void BM_EditUntilIdle(benchmark::State& state) {
    Board b;
    const AppConfig& config = b.store.config();
    const QString item = b.root->page()->controller().view().focus.firstPending.value_or(config.homework.last().id);
    const QString student = namesOf(config.students).value(0);
    double untilSaved = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        const double cpu = uiThreadCpuSeconds();
        HomeworkActions::toggleStudentDone(b.store, item, student, b.clock);
        b.settle();
        state.SetIterationTime(uiThreadCpuSeconds() - cpu);
        untilSaved += double(wall.nsecsElapsed()) / 1e6;
    }
    if (b.store.saveError())
        state.SkipWithError("the save failed");
    state.counters["untilSavedMs"] = benchmark::Counter(untilSaved, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EditUntilIdle)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

void BM_AttendanceWholeClassUntilPainted(benchmark::State& state) {
    Board b;
    BoardController& board = b.root->page()->controller();
    board.openOverlay(Overlay::attendance);
    b.settle();
    auto* tool = b.root->findChild<AttendanceDetail*>();
    auto* add = tool ? tool->findChild<QAbstractButton*>(u"attendance-add"_s) : nullptr;
    if (!add) {
        state.SkipWithError("no attendance tool");
        return;
    }
    const QList<AttendanceEntry> kept = b.store.config().attendance;
    const QStringList names = namesOf(b.store.config().students);
    bool rebuilt = false;
    QObject::connect(&board, &BoardController::viewChanged, tool, [&] { rebuilt = true; });
    double untilSaved = 0;
    double uiCpu = 0;
    double paints = 0;
    for (auto _ : state) {
        // Untimed: the day as it was, saved and painted, and every student picked in the tool.
        if (b.store.config().attendance != kept) {
            b.store.update([&](const AppConfig& c) { return c.copyWith({.attendance = kept}); });
            b.settle();
        }
        for (const QString& name : names) {
            if (auto* pill = tool->findChild<QAbstractButton*>(u"attendance-student-"_s + name))
                pill->click();
        }
        b.settle();

        rebuilt = false;
        const bench::PaintCounter painted;
        QElapsedTimer wall;
        wall.start();
        const double cpu = uiThreadCpuSeconds();
        add->click();
        while (!rebuilt)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Painted: a round of the loop after the rebuild delivered the repaints and left none.
        qint64 before = 0;
        do {
            before = painted.paints();
            bench::settleScreen();
        } while (painted.paints() != before);
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        uiCpu += (uiThreadCpuSeconds() - cpu) * 1e3;
        paints += double(painted.paints());
        b.settle();
        untilSaved += double(wall.nsecsElapsed()) / 1e6;
    }
    if (b.store.saveError())
        state.SkipWithError("the save failed");
    if (b.store.config().attendance.size() != kept.size() + names.size())
        state.SkipWithError("the class was not entered");
    state.counters["students"] = double(names.size());
    state.counters["paints"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
    state.counters["uiCpuMs"] = benchmark::Counter(uiCpu, benchmark::Counter::kAvgIterations);
    state.counters["untilSavedMs"] = benchmark::Counter(untilSaved, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AttendanceWholeClassUntilPainted)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

} // namespace
