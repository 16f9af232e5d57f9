// How long the meal screens take to set their dishes: every fitted text of the tray searches its size
// with sixteen trial layouts, and the tray fits all of them again whenever its box changes size.
#include "core/theme/app_theme.h"
#include "features/meals/meal_card.h"
#include "features/meals/meal_text.h"
#include "features/meals/meal_tray.h"

#include <QVBoxLayout>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

using namespace veltro;

// A full school lunch as the meal service names it: rice, soup, seven sides and a dessert.
QList<Dish> fullLunch() {
    return {{u"흰쌀밥"_s, {}},
            {u"갈비탕"_s, {5, 6, 13, 16}},
            {u"잡채"_s, {5, 6, 10, 13}},
            {u"시금치나물"_s, {5}},
            {u"오징어볶음"_s, {5, 6, 13, 17}},
            {u"총각김치"_s, {9, 13}},
            {u"불고기"_s, {5, 6, 13, 16}},
            {u"돼지고기김치볶음"_s, {5, 9, 10}},
            {u"양배추야채샐러드"_s, {1, 5}},
            {u"초코케이크"_s, {1, 2, 5, 6}}};
}

// One fitted text: the sixteen trial layouts of a dish name in a well.
void BM_FitOneName(benchmark::State& state) {
    const BoardTheme theme;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fitMealTextSize(u"돼지고기\n김치볶음"_s, theme, 42 * 1.6, QSizeF(360, 140)));
    }
}
BENCHMARK(BM_FitOneName)->Unit(benchmark::kMicrosecond);

// The whole tray of a spotlight on a 1920 × 1080 board set again after its box changed size.
void BM_TrayResize(benchmark::State& state) {
    QWidget root;
    BoardTheme::place(&root, BoardTheme{});
    auto* layout = new QVBoxLayout(&root);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tray = new MealTray;
    layout->addWidget(tray);
    tray->setInputs({fullLunch(), {2, 5}, 1080 / 680.0});
    root.setAttribute(Qt::WA_DontShowOnScreen);
    root.resize(1760, 880);
    root.show();
    int step = 0;
    for (auto _ : state) {
        tray->resize(1760 - (step++ % 2) * 10, 880);
    }
}
BENCHMARK(BM_TrayResize)->Unit(benchmark::kMillisecond);

// The meal card's size search for a 460 × 320 card when the lunch arrives.
void BM_CardFit(benchmark::State& state) {
    QWidget root;
    BoardTheme::place(&root, BoardTheme{});
    auto* layout = new QVBoxLayout(&root);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* card = new MealCard({});
    layout->addWidget(card);
    root.setAttribute(Qt::WA_DontShowOnScreen);
    root.resize(460, 320);
    root.show();
    const MealInfo lunch{.date = u"20250313"_s, .type = u"중식"_s, .dishes = fullLunch(), .kcal = u"813 kcal"_s};
    int step = 0;
    for (auto _ : state) {
        // Another class allergy each time, so the search starts over with the same dishes.
        card->setInputs({{lunch},
                         {static_cast<qint64>(1 + step++ % 18)},
                         u"20250313"_s,
                         u"20250313"_s,
                         true,
                         true,
                         false,
                         std::nullopt});
    }
}
BENCHMARK(BM_CardFit)->Unit(benchmark::kMillisecond);

} // namespace
