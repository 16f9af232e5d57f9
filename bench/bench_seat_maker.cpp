// How quickly the seat maker answers the teacher on the three-year document (35 students, 150 seat charts):
// "한꺼번에 뽑기" from the tap to the painted grid, each later "한 명씩" press, and a tick of the board with a
// plan on screen. The grid is painted into an image, as the screen would paint it. The draw is timed again
// for large classes with many keep-apart rules, where the search must still answer within its time.
#include "core/logic/homework/passes.h"
#include "core/theme/app_theme.h"
#include "features/tools/seat_grid.h"
#include "features/tools/seat_maker.h"
#include "support/three_year_fixture.h"

#include <QAbstractButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

using namespace veltro;

SeatMaker::Inputs inputsOf(const AppConfig& c) {
    return {c.students,
            c.seatLayout,
            c.seatApart,
            c.pairings,
            c.passes,
            kindsFor(kSeatsUse.toString(), allPassKinds(c.passTerm, c.passKinds, c.passTermUses)),
            u"3학년 1반"_s,
            u"2025년 3월 12일 수요일"_s};
}

// The tool on a 1920 × 1080 board, shown offscreen.
struct Screen {
    QWidget root;
    SeatMaker* tool;
    QAbstractButton* drawAll;
    QAbstractButton* oneByOne;

    explicit Screen(const AppConfig& document = test::makeThreeYearConfig())
        : tool(new SeatMaker({}, nullptr, Timers::system())) {
        BoardTheme::place(&root, BoardTheme{});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(tool);
        tool->setInputs(inputsOf(document));
        root.setAttribute(Qt::WA_DontShowOnScreen);
        root.resize(1920, 1080);
        root.show();
        drawAll = tool->findChild<QAbstractButton*>(u"seats-draw"_s);
        oneByOne = tool->findChild<QAbstractButton*>(u"seats-one-by-one"_s);
    }
};

void BM_DrawAllToPaintedGrid(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        screen.drawAll->click();
        benchmark::DoNotOptimize(screen.tool->grid()->grab());
    }
    state.counters["horizon"] = double(screen.tool->horizon().value_or(-1));
    state.counters["draws"] = double(screen.tool->draws());
}
BENCHMARK(BM_DrawAllToPaintedGrid)->Unit(benchmark::kMillisecond);

// The three-year document with a class of `students` (alternately boys and girls) and `rules` keep-apart
// rules between students a little way down the roster from each other, as a teacher might add them.
AppConfig crowdedClass(int students, int rules) {
    AppConfig c = test::makeThreeYearConfig();
    c.students.clear();
    for (int i = 0; i < students; ++i)
        c.students.append(u"학생"_s + QString::number(i + 1) + (i % 2 ? u" 여"_s : u" 남"_s));
    c.seatApart.clear();
    for (int r = 0; r < rules; ++r) {
        const int a = r % students;
        const int b = (a + 2 + 2 * (r / students)) % students;
        c.seatApart.append({.id = u"apart"_s + QString::number(r),
                            .a = u"학생"_s + QString::number(a + 1),
                            .b = u"학생"_s + QString::number(b + 1),
                            .how = r % 3 ? ApartHow::near : ApartHow::far,
                            .at = 0});
    }
    return c;
}

void BM_DrawAllWithApartRules(benchmark::State& state) {
    Screen screen(crowdedClass(int(state.range(0)), int(state.range(1))));
    for (auto _ : state) {
        screen.drawAll->click();
        benchmark::DoNotOptimize(screen.tool->grid()->grab());
    }
    state.counters["draws"] = double(screen.tool->draws());
}
BENCHMARK(BM_DrawAllWithApartRules)
    ->Args({40, 300})
    ->Args({60, 600})
    ->Args({100, 1000})
    ->Args({200, 2000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The presses after the first one reveal a seat without a search.
void BM_RevealNext(benchmark::State& state) {
    Screen screen;
    screen.oneByOne->click();
    for (auto _ : state) {
        if (screen.tool->revealed() >= screen.tool->revealOrder().size()) {
            state.PauseTiming();
            screen.oneByOne->click(); // a new plan: this press searches, the timed ones do not
            state.ResumeTiming();
        }
        screen.oneByOne->click();
        benchmark::DoNotOptimize(screen.tool->grid()->grab());
    }
}
BENCHMARK(BM_RevealNext)->Unit(benchmark::kMillisecond);

// The board hands the same document again every second, making the tool's inputs from it afresh each time.
void BM_TickWithPlan(benchmark::State& state) {
    Screen screen;
    screen.drawAll->click();
    const AppConfig document = test::makeThreeYearConfig(); // an equal document, not the one on screen
    screen.tool->setInputs(inputsOf(document));             // told equal by value, once
    for (auto _ : state)
        screen.tool->setInputs(inputsOf(document));
}
BENCHMARK(BM_TickWithPlan)->Unit(benchmark::kMicrosecond);

} // namespace
