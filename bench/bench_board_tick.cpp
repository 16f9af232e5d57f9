// One second of the board on the three-year document: the controller's tick and the view it hands to
// the page. Values that depend only on the document or the day are worked out when those change; the
// second case shows what a tick costs right after the teacher ticked a student's homework. The attendance
// cases hand the attendance card what the page hands it each second.
#include "app/board/board_controller.h"
#include "core/actions/homework_actions.h"
#include "core/logic/board/board_values.h"
#include "core/logic/classroom/roster.h"
#include "core/logic/homework/attendance.h"
#include "core/theme/app_theme.h"
#include "features/attendance/attendance_card.h"
#include "core/store/app_paths.h"
#include "core/store/config_store.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/three_year_fixture.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

struct Board {
    QTemporaryDir folder;
    test::FakeClock clock{QDateTime(QDate(2026, 2, 26), QTime(10, 15))};
    test::FakeTimers timers{&clock};
    ConfigStore store{nullptr, clock};
    std::unique_ptr<BoardController> board;

    Board() {
        AppPaths::setDataDir(folder.path());
        AppPaths::setTempDir(folder.path());
        const AppConfig document = test::makeThreeYearConfig();
        store.update([&](const AppConfig&) { return document; });
        board = std::make_unique<BoardController>(AppStores{&store, nullptr, nullptr, nullptr, nullptr},
                                                  BoardController::Services{&clock, &timers, {}, {}});
    }
};

void BM_TickUnchanged(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        b.clock.advanceSeconds(1);
        b.board->tick();
        benchmark::DoNotOptimize(b.board->view());
    }
}
BENCHMARK(BM_TickUnchanged)->Unit(benchmark::kMicrosecond);

void BM_TickAfterAnEdit(benchmark::State& state) {
    Board b;
    b.board->tick();
    // A student's homework ticked and unticked in turn on the first item the board shows as pending: a new
    // document value, so everything that depends on it is worked out again, and the board's counts change.
    const std::optional<QString> item = b.board->view().focus.firstPending;
    if (!item) {
        state.SkipWithError("no homework pending on the board");
        return;
    }
    const QString student = namesOf(b.store.config().students).value(0);
    for (auto _ : state) {
        HomeworkActions::toggleStudentDone(b.store, *item, student, b.clock);
        b.clock.advanceSeconds(1);
        b.board->tick();
        benchmark::DoNotOptimize(b.board->view());
    }
}
BENCHMARK(BM_TickAfterAnEdit)->Unit(benchmark::kMicrosecond);

// The card as the page holds it: wide enough for the week, so today's column is fitted.
struct CardBoard : Board {
    QWidget page;
    AttendanceCard* card = new AttendanceCard({}, &page);
    qint64 refits = 0;

    CardBoard() {
        BoardTheme::place(&page, BoardTheme{});
        card->resize(1400, 420);
        page.resize(1400, 420);
        page.show();
        hand();
        QCoreApplication::processEvents();
        QObject::connect(card->findChild<AttendanceDayColumn*>(u"attendance-day-20260226"_s)->todayBody(),
                         &FitContent::fitKeyChanged, [this] { ++refits; });
    }
    void hand() {
        const AppConfig& c = board->config();
        const QString& today = board->view().today;
        card->setInputs({c.attendance, today, schoolEventsOfDays(board->data(), attendanceWeekOf(today)),
                         c.classEvents});
    }
};

void BM_TickUnchangedWithAttendanceCard(benchmark::State& state) {
    CardBoard b;
    for (auto _ : state) {
        b.clock.advanceSeconds(1);
        b.board->tick();
        b.hand();
    }
    state.counters["refits"] = benchmark::Counter(double(b.refits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickUnchangedWithAttendanceCard)->Unit(benchmark::kMicrosecond);

void BM_TickAfterAnAttendanceEntry(benchmark::State& state) {
    CardBoard b;
    int n = 0;
    for (auto _ : state) {
        // One more student away today: today's column searches its size once.
        b.store.update([&](const AppConfig& c) {
            QList<AttendanceEntry> entries = c.attendance;
            entries.append({.id = u"new"_s + QString::number(++n), .student = u"학생"_s + QString::number(n),
                            .from = u"20260226"_s, .to = u"20260226"_s});
            return c.copyWith({.attendance = entries});
        });
        b.clock.advanceSeconds(1);
        b.board->tick();
        b.hand();
    }
    state.counters["refits"] = benchmark::Counter(double(b.refits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickAfterAnAttendanceEntry)->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace
