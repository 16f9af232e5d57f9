// The attendance tool on the three-year document (2,000 entries, about 1,000 homework items): opening
// to its first painted frame, one step of a drag across the calendar, and "＋ 적기" for the whole class,
// including the document's update and the tool catching up with it.
#include "core/actions/attendance_actions.h"
#include "core/logic/classroom/roster.h"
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

struct Stage {
    QTemporaryDir folder;
    test::FakeClock clock{QDateTime(QDate(2026, 2, 26), QTime(10, 15))};
    ConfigStore store{nullptr, clock};
    QWidget root;

    Stage() {
        AppPaths::setDataDir(folder.path());
        AppPaths::setTempDir(folder.path());
        const AppConfig document = test::makeThreeYearConfig();
        store.update([&](const AppConfig&) { return document; });
        BoardTheme::place(&root, BoardTheme{});
        root.resize(1920, 1080);
    }

    [[nodiscard]] AttendanceDetail::Inputs inputs() const {
        const AppConfig& c = store.config();
        return {c.attendance, c.classEvents, c.students, kToday, u"5학년 2반"_s, c.schedule.periods.size()};
    }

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
        state.PauseTiming();
        delete tool;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_DragMove(benchmark::State& state) {
    Stage s;
    AttendanceDetail* tool = s.open();
    AttendanceCalendar* calendar = tool->calendar();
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
    QObject::connect(&s.store, &ConfigStore::changed, tool, [&] { tool->setInputs(s.inputs()); });
    QApplication::processEvents(); // the window's first frame is on screen before the teacher taps
    const QStringList names = namesOf(s.store.config().students);
    for (auto _ : state) {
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
