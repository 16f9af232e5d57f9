// The attendance tool on the three-year document (2,000 entries, about 1,000 homework items): opening
// to its first painted frame, a month step, one step of a drag across the calendar, and "＋ 적기" for the whole class,
// including the document's update and the tool catching up with it.
#include "core/actions/attendance_actions.h"
#include "core/logic/classroom/roster.h"
#include "core/logic/calendar/time.h"
#include "core/store/app_paths.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "features/attendance/attendance_calendar.h"
#include "features/attendance/attendance_detail.h"
#include "support/fake_clock.h"
#include "support/three_year_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

const QString kToday = u"20260226"_s;

// Each stage owns a temporary folder, a fake clock set to the same day as kToday, a store built on
// that clock, and a themed 1920 × 1080 root; the clock is declared before the store so it exists
// when the store is given it.
struct Stage {
    QTemporaryDir folder;
    test::FakeClock clock{QDateTime(QDate(2026, 2, 26), QTime(10, 15))};
    ConfigStore store{nullptr, clock};
    QWidget root;

    // `added` more entries over the school year up to today, as a busy class keeps them.
    explicit Stage(int added = 0) {
        // Both paths point into the stage's own temporary folder, so whatever the store writes
        // goes there and is removed with the stage.
        AppPaths::setDataDir(folder.path());
        AppPaths::setTempDir(folder.path());
        AppConfig document = test::makeThreeYearConfig();
        const QStringList names = namesOf(document.students);
        const QDate start(2025, 3, 3);
        for (int i = 0; i < added; ++i) {
            // Spreads the entries evenly over 360 days from the start date, e.g. added = 620 and i
            // = 310 give 310 * 360 / 620 = 180 days, 2025-08-30; std::max keeps the divisor
            // non-zero.
            const QString day = ymdOf(start.addDays(i * 360 / std::max(added, 1)));
            // Students are taken in turn from the roster, and the kind is "late" when i is a
            // multiple of three and "absent" otherwise.
            document.attendance.append({.id = u"added"_s + QString::number(i),
                                        .at = 0,
                                        .student = names.at(i % names.size()),
                                        .kind = i % 3 ? u"absent"_s : u"late"_s,
                                        .from = day,
                                        .to = day,
                                        .reason = u"sick"_s,
                                        .note = {},
                                        .period = {}});
        }
        // The whole document is swapped in with one update, ignoring what the store held before.
        store.update([&](const AppConfig&) { return document; });
        // The theme is placed on the root so that every tool opened under it takes the board's
        // look.
        BoardTheme::place(&root, BoardTheme{});
        root.resize(1920, 1080);
    }

    // Built from the store's current document each call, so after an update it carries the new
    // attendance list.
    [[nodiscard]] AttendanceDetail::Inputs inputs() const {
        const AppConfig& c = store.config();
        return {c.attendance, c.classEvents, c.students, kToday, u"5학년 2반"_s, c.schedule.periods.size()};
    }

    // Each call makes a new tool that the caller must delete; only onAdd is wired, and it sends
    // entries through the actions into the store with the fake clock.
    [[nodiscard]] AttendanceDetail* open() {
        auto* tool = new AttendanceDetail({.eventsOfMonth = [](const QString&) { return QList<SchoolEvent>(); },
                                           .onNeedEvents = {},
                                           .onAdd =
                                               [this](const QList<AttendanceActions::AttendanceInput>& entries) {
                                                   AttendanceActions::addAttendances(store, entries, clock);
                                               },
                                           .onUpdate = {},
                                           .onRemove = {},
                                           .onClose = {}},
                                          inputs(), &root, clock);
        tool->setGeometry(root.rect());
        root.show();
        tool->show();
        (void)tool->grab(); // the first frame, painted
        return tool;
    }
};

// Moves carry no button of their own but report the left button held, and only the release reports
// none, so a press, moves and a release read as one drag.
void move(QWidget* widget, QEvent::Type type, QPointF at) {
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent event(type, at, at, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void BM_OpenToFirstFrame(benchmark::State& state) {
    Stage s;
    for (auto _ : state) {
        AttendanceDetail* tool = s.open();
        // Deleting is paused so only opening to the first frame is timed.
        state.PauseTiming();
        delete tool;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_OpenWithMoreEntries(benchmark::State& state) {
    Stage s(int(state.range(0)));
    for (auto _ : state) {
        AttendanceDetail* tool = s.open();
        state.PauseTiming();
        delete tool;
        state.ResumeTiming();
    }
}
// The argument is the number of extra entries spread over the year, on top of the three-year
// document.
BENCHMARK(BM_OpenWithMoreEntries)->Arg(620)->Arg(6200)->Unit(benchmark::kMillisecond);

// "◀" and "▶" in turn: a month step until the tool is painted again.
void BM_StepMonth(benchmark::State& state) {
    Stage s;
    AttendanceDetail* tool = s.open();
    auto* previous = tool->findChild<QAbstractButton*>(u"attendance-previous-month"_s);
    auto* next = tool->findChild<QAbstractButton*>(u"attendance-next-month"_s);
    // Stepping back and forward in turn keeps the calendar between two months instead of walking
    // away from the data.
    bool back = false;
    for (auto _ : state) {
        back = !back;
        (back ? previous : next)->click();
        benchmark::DoNotOptimize(tool->grab());
    }
    delete tool;
}
BENCHMARK(BM_StepMonth)->Unit(benchmark::kMillisecond);

void BM_DragMove(benchmark::State& state) {
    Stage s;
    AttendanceDetail* tool = s.open();
    AttendanceCalendar* calendar = tool->calendar();
    // The drag starts on the 10th and then swings between the 20th and the 12th, so each move
    // grows or shrinks the selection by several cells.
    const QPointF a = calendar->cellRect(u"20260210"_s).center();
    const QPointF b = calendar->cellRect(u"20260220"_s).center();
    const QPointF c = calendar->cellRect(u"20260212"_s).center();
    move(calendar, QEvent::MouseButtonPress, a);
    bool far = false;
    for (auto _ : state) {
        far = !far;
        move(calendar, QEvent::MouseMove, far ? b : c);
        QApplication::processEvents(); // the repaint of the changed cells
    }
    move(calendar, QEvent::MouseButtonRelease, c);
    delete tool;
}
BENCHMARK(BM_DragMove)->Unit(benchmark::kMillisecond);

void BM_AddWholeClass(benchmark::State& state) {
    Stage s;
    AttendanceDetail* tool = s.open();
    // Without this link the tool would never see the store's new entries; it mirrors the page
    // handing fresh inputs after each change.
    QObject::connect(&s.store, &ConfigStore::changed, tool, [&] { tool->setInputs(s.inputs()); });
    QApplication::processEvents(); // the window's first frame is on screen before the teacher taps
    const QStringList names = namesOf(s.store.config().students);
    for (auto _ : state) {
        // Picking every student is untimed, so only the add and the event processing that follows
        // it are measured.
        state.PauseTiming();
        for (const QString& name : names)
            tool->findChild<QAbstractButton*>(u"attendance-student-"_s + name)->click();
        state.ResumeTiming();
        tool->findChild<QAbstractButton*>(u"attendance-add"_s)->click();
        QApplication::processEvents();
    }
    state.counters["students"] = double(names.size());
    delete tool;
}
BENCHMARK(BM_AddWholeClass)->Unit(benchmark::kMillisecond);

} // namespace
