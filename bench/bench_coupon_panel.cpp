// How long the class coupon panel takes on the three-year document: opening it (the earned list over
// every homework of the years kept, and one row per history entry), and a rebuild when nothing changed.
#include "core/logic/homework/coupons.h"
#include "core/theme/app_theme.h"
#include "features/homework/coupon_panel.h"
#include "screen_paint.h"
#include "support/three_year_fixture.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

using namespace veltro;

CouponPanel::Inputs panelInputs(const AppConfig& c) {
    return {c.homework, c.students, c.studentJoined, c.attendance, c.couponTxns, c.couponTerm, c.couponGoal};
}

// Made, laid out at 1920 × 1080 and painted, as the board does when the battery is tapped.
void BM_OpenPanel(benchmark::State& state) {
    const AppConfig config = test::makeThreeYearConfig();
    for (auto _ : state) {
        QWidget root;
        BoardTheme::place(&root, BoardTheme{});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new CouponPanel({}, panelInputs(config)));
        root.resize(1920, 1080);
        root.show();
        bench::settleScreen(); // laid out and painted into the window, as on the board
    }
}
BENCHMARK(BM_OpenPanel)->Unit(benchmark::kMillisecond);

// The earned list alone: every homework of the years kept checked against the class of its day.
void BM_EarnedList(benchmark::State& state) {
    const AppConfig c = test::makeThreeYearConfig();
    for (auto _ : state)
        benchmark::DoNotOptimize(earnedCoupons(c.homework, c.students, c.studentJoined, c.attendance));
    state.counters["entries"] =
        double(earnedCoupons(c.homework, c.students, c.studentJoined, c.attendance).size() + c.couponTxns.size());
}
BENCHMARK(BM_EarnedList)->Unit(benchmark::kMillisecond);

// The board hands the open panel its inputs again at every rebuild; with nothing changed it must cost nothing.
void BM_RebuildUnchanged(benchmark::State& state) {
    const AppConfig config = test::makeThreeYearConfig();
    QWidget root;
    BoardTheme::place(&root, BoardTheme{});
    auto* layout = new QVBoxLayout(&root);
    auto* panel = new CouponPanel({}, panelInputs(config));
    layout->addWidget(panel);
    root.setAttribute(Qt::WA_DontShowOnScreen);
    root.resize(1920, 1080);
    root.show();
    for (auto _ : state)
        panel->setInputs(panelInputs(config));
}
BENCHMARK(BM_RebuildUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace
