// The behaviour records on the three-year document (3,000 notes, 150 seat charts): the class table built
// for "전체", the page taking a document with one more note, the seat and group history opened, a
// student's report chosen for "전체", and its tabs switched.
#include "core/logic/classroom/roster.h"
#include "core/theme/app_theme.h"
#include "features/records/records_class_table.h"
#include "features/records/records_pairings.h"
#include "features/records/records_tool.h"
#include "support/three_year_fixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

using namespace veltro;

// The day every page is handed as today, fixed so that what "today" and "this month" pick out
// stays the same from run to run.
const QString kToday = u"20260226"_s;

// A themed window of board size around one page.
struct Host {
    QWidget root;
    // Parented to root, which it lays out; it can be made in the initializer list because root is
    // declared first and so already exists.
    QVBoxLayout* layout;
    Host() : layout(new QVBoxLayout(&root)) {
        BoardTheme::place(&root, BoardTheme{});
        // Laid out and painted as a shown window, but no window appears on any screen.
        root.setAttribute(Qt::WA_DontShowOnScreen);
        root.resize(1920, 1080);
        root.show();
    }
    // Runs the layout and other work that changing a page has posted, then renders the whole
    // window; DoNotOptimize keeps the image from being dropped unused.
    void paint() {
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(root.grab());
    }
};

// Built once, on the first call; every benchmark below then shares the same document.
const AppConfig& document() {
    static const AppConfig config = test::makeThreeYearConfig();
    return config;
}

// The second space-separated field of each student line: for a line "3 Alex" it gives "Alex", and
// a line without a space gives an empty name.
QStringList names() {
    QStringList out;
    for (const QString& line : document().students)
        out.append(line.section(u' ', 1, 1));
    return out;
}

void BM_ClassTableAll(benchmark::State& state) {
    Host host;
    const QStringList roster = names();
    for (auto _ : state) {
        // Made and deleted in every iteration, so each time counts building the table, taking the
        // inputs, painting and tearing it down.
        auto* table = new RecordsClassTable({});
        host.layout->addWidget(table);
        table->setInputs({roster, document().notes, document().pairings, kToday, RecordSpan::all});
        host.paint();
        delete table;
    }
}
BENCHMARK(BM_ClassTableAll)->Unit(benchmark::kMillisecond);

// Copies only the lists the class table and notes view take; studentJoined, roles, roleTerms and
// passTerm keep their defaults unless a caller sets them, as ReportPage does.
RecordsTool::Inputs inputsOf(const AppConfig& c) {
    RecordsTool::Inputs in;
    in.students = c.students;
    in.notes = c.notes;
    in.pairings = c.pairings;
    in.seatApart = c.seatApart;
    in.today = kToday;
    in.homework = c.homework;
    in.attendance = c.attendance;
    in.passes = c.passes;
    return in;
}

void BM_PageTakesOneMoreNote(benchmark::State& state) {
    Host host;
    bool unlocked = true;
    // Built already unlocked, so the records are shown at once.
    auto* tool = new RecordsTool({.onUnlock = [&] { unlocked = true; }}, unlocked);
    host.layout->addWidget(tool);
    RecordsTool::Inputs inputs = inputsOf(document());
    tool->setInputs(inputs);
    host.paint();
    int n = 0;
    for (auto _ : state) {
        // A new id each time, so the note list grows by one per iteration; n % 30 walks the first
        // thirty names, and value() gives an empty name past the roster's end.
        inputs.notes.append(StudentNote{.id = u"bench"_s + QString::number(++n),
                                        .student = names().value(n % 30),
                                        .kind = u"praise"_s,
                                        .ymd = kToday});
        // The whole set of inputs is handed over again, as the board would, differing from the
        // last only by the appended note.
        tool->setInputs(inputs);
        host.paint();
    }
}
BENCHMARK(BM_PageTakesOneMoreNote)->Unit(benchmark::kMillisecond);

void BM_PairingsOpen(benchmark::State& state) {
    Host host;
    for (auto _ : state) {
        auto* view = new PairingsView({});
        host.layout->addWidget(view);
        view->setPairings(document().pairings);
        host.paint();
        delete view;
    }
}
BENCHMARK(BM_PairingsOpen)->Unit(benchmark::kMillisecond);

// The page past the gate with every list of the document, on the student view for "전체".
struct ReportPage {
    Host host;
    bool unlocked = true;
    RecordsTool* tool;
    explicit ReportPage(const AppConfig& shown = document())
        : tool(new RecordsTool({.onUnlock = [this] { unlocked = true; }}, true)) {
        host.layout->addWidget(tool);
        RecordsTool::Inputs inputs = inputsOf(shown);
        inputs.studentJoined = shown.studentJoined;
        inputs.roles = shown.roles;
        inputs.roleTerms = shown.roleTerms;
        inputs.passTerm = shown.passTerm;
        tool->setInputs(inputs);
        // The order matters: each click needs the buttons the previous one brought up, and a
        // button that is absent is simply not clicked.
        click(u"records-view-student"_s);
        click(u"records-student-"_s + names().first());
        click(u"report-span-all"_s);
        host.paint();
    }
    void click(const QString& key) {
        // Destroys the widgets an earlier click left for deferred deletion, so findChild cannot
        // hand back a stale button with the same name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (auto* button = tool->findChild<QAbstractButton*>(key))
            button->click();
    }
};

void BM_ChooseStudentAll(benchmark::State& state) {
    ReportPage page;
    const QStringList roster = names();
    int n = 0;
    for (auto _ : state) {
        // ++n % 2 gives 1, 0, 1, …, so each click picks the other of the first two students.
        page.click(u"records-student-"_s + roster.value(++n % 2));
        page.host.paint();
    }
}
BENCHMARK(BM_ChooseStudentAll)->Unit(benchmark::kMillisecond);

// The same where each of the two students has one entry whose end was damaged to "99999999".
void BM_ChooseStudentWithEndlessEntry(benchmark::State& state) {
    const QStringList roster = namesOf(document().students);
    AppConfig shown = document();
    // Needs at least two students in the roster; each gets an absence running from 20250303 to
    // 99999999.
    for (const QString& name : roster.first(2))
        shown.attendance.append({.id = u"endless-"_s + name,
                                 .at = 0,
                                 .student = name,
                                 .kind = u"absent"_s,
                                 .from = u"20250303"_s,
                                 .to = u"99999999"_s,
                                 .reason = u"sick"_s,
                                 .note = {},
                                 .period = {}});
    ReportPage page(shown);
    int n = 0;
    for (auto _ : state) {
        page.click(u"records-student-"_s + roster.value(++n % 2));
        page.host.paint();
    }
}
// Fixed at three iterations instead of letting the library choose how many to run.
BENCHMARK(BM_ChooseStudentWithEndlessEntry)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SwitchTab(benchmark::State& state) {
    ReportPage page;
    const QStringList tabs{u"report-tab-work"_s, u"report-tab-seats"_s, u"report-tab-ties"_s, u"report-tab-life"_s};
    int n = 0;
    for (auto _ : state) {
        // Cycles through the four tabs, so every click lands on a tab other than the one shown.
        page.click(tabs[n++ % tabs.size()]);
        page.host.paint();
    }
}
BENCHMARK(BM_SwitchTab)->Unit(benchmark::kMillisecond);

void BM_SwitchSpan(benchmark::State& state) {
    ReportPage page;
    const QStringList spans{u"report-span-month"_s, u"report-span-all"_s};
    int n = 0;
    for (auto _ : state) {
        // Alternates between month and all, so every click changes the span.
        page.click(spans[n++ % spans.size()]);
        page.host.paint();
    }
}
BENCHMARK(BM_SwitchSpan)->Unit(benchmark::kMillisecond);

} // namespace
