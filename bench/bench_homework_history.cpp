// The homework record on the three-year document (about 1,000 items): opening it, switching to the grid,
// a second of the board with nothing changed, and one keystroke in the search.
#include "core/logic/calendar/time.h"
#include "core/logic/homework/passes.h"
#include "core/logic/records/homework_history.h"
#include "core/store/app_paths.h"
#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "features/homework/homework_history_panel.h"
#include "support/three_year_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

const AppConfig& document() {
    static const AppConfig config = test::makeThreeYearConfig();
    return config;
}

// What the board hands the record each second: the document's lists, shared, in a new value.
HomeworkHistoryPanel::Inputs historyInputs() {
    const AppConfig& c = document();
    return {c.homework,    c.students,     c.studentJoined,
            c.attendance,  u"3학년 2반"_s, u"2026년 2월 26일 목요일"_s,
            u"20260226"_s, c.passes,       allPassKinds(c.passTerm, c.passKinds, {})};
}

struct Page {
    QWidget root;
    HomeworkHistoryPanel* panel = nullptr;

    Page() {
        BoardTheme::place(&root, BoardTheme{paletteOf(QString()), u"jua"_s, 1.0});
        new QVBoxLayout(&root);
        root.layout()->setContentsMargins(0, 0, 0, 0);
        root.resize(1920, 1080);
        root.show();
    }
    void open() {
        panel = new HomeworkHistoryPanel({}, historyInputs(), &root);
        root.layout()->addWidget(panel);
        settle();
    }
    void close() {
        delete panel;
        panel = nullptr;
    }
    // Laid out and painted as the screen would show it.
    void settle() {
        QApplication::sendPostedEvents();
        benchmark::DoNotOptimize(root.grab());
    }
};

void BM_HistoryOpen(benchmark::State& state) {
    Page page;
    for (auto _ : state) {
        page.open();
        state.PauseTiming();
        state.counters["items"] = double(page.panel->rows().size());
        state.counters["rowWidgets"] =
            double(page.panel->findChildren<QWidget*>(QRegularExpression(u"^history-row-"_s)).size());
        page.close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HistoryOpen)->Unit(benchmark::kMillisecond);

// The first switch on a freshly opened record, when the grid's rows are worked out.
void BM_HistorySwitchToGrid(benchmark::State& state) {
    Page page;
    for (auto _ : state) {
        state.PauseTiming();
        page.open();
        state.ResumeTiming();
        page.panel->showGrid(true);
        page.settle();
        state.PauseTiming();
        page.close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HistorySwitchToGrid)->Unit(benchmark::kMillisecond);

// The board's second: new inputs equal to the shown ones.
void BM_HistoryRebuildUnchanged(benchmark::State& state) {
    Page page;
    page.open();
    for (auto _ : state) {
        page.panel->setInputs(historyInputs());
        QApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_HistoryRebuildUnchanged)->Unit(benchmark::kMicrosecond);

// One more letter in the search field, the list worked out again and painted.
void BM_HistorySearchKeystroke(benchmark::State& state) {
    Page page;
    page.open();
    auto* search = page.panel->findChild<QLineEdit*>(u"history-search"_s);
    const QString word = document().homework.value(0).text.left(2);
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        search->setText(longer ? word : word.left(1));
        page.settle();
    }
}
BENCHMARK(BM_HistorySearchKeystroke)->Unit(benchmark::kMillisecond);

// The worst keystroke: the last letter erased, so the whole record is listed again, and typed once more.
void BM_HistorySearchEraseToAll(benchmark::State& state) {
    Page page;
    page.open();
    auto* search = page.panel->findChild<QLineEdit*>(u"history-search"_s);
    const QString letter = document().homework.value(0).text.left(1);
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        search->setText(typed ? letter : QString());
        page.settle();
    }
}
BENCHMARK(BM_HistorySearchEraseToAll)->Unit(benchmark::kMillisecond);

// The list's summaries over the whole record, unfiltered.
void BM_HistoryRows(benchmark::State& state) {
    const AppConfig& c = document();
    for (auto _ : state) {
        benchmark::DoNotOptimize(homeworkHistory(c.homework, c.students, c.studentJoined, c.attendance,
                                                 HistoryFilter::all, std::nullopt, QString()));
    }
}
BENCHMARK(BM_HistoryRows)->Unit(benchmark::kMillisecond);

// The grid's rows over the whole record: a mark per student and item.
void BM_HistoryGridRows(benchmark::State& state) {
    const AppConfig& c = document();
    for (auto _ : state)
        benchmark::DoNotOptimize(historyGrid(c.homework, c.students, c.studentJoined, c.attendance));
}
BENCHMARK(BM_HistoryGridRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    AppPaths::setDataDir(folder.path());
    AppPaths::setTempDir(folder.path());
    (void)registerBuiltInFonts();
    (void)document(); // made once, before anything is timed
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
