// The student manager on the three-year document with 6,000 passes of three kinds: the first paint of the
// roster page, of the coupon page on "전체" and of the homework page, a keystroke in the ledger's search, a +1
// on a card and a pass spent from a name tag with the store change each makes, a student's page, and pastes
// into the roster's text mode (on an empty class). The manager is a window on the offscreen platform: each
// step is timed until what it changed is painted.
#include "app/board/student_manager_wiring.h"
#include "core/logic/records/student_digest.h"
#include "core/store/app_paths.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "features/tools/student_manager.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "screen_paint.h"
#include "support/three_year_fixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTextEdit>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

constexpr int kPasses = 6000;

AppConfig benchDocument() {
    AppConfig c = test::makeThreeYearConfig();
    c.passKinds = {PassKind{u"seat"_s, u"자리 선택권"_s, {u"seats"_s}},
                   PassKind{u"role"_s, u"역할 면제권"_s, {u"roles"_s}}};
    const QStringList types{u"homework"_s, u"seat"_s, u"role"_s};
    const qint64 start = QDateTime(QDate(2023, 3, 2), QTime(9, 0)).toMSecsSinceEpoch();
    const QStringList names = namesOf(c.students);
    for (int i = 0; i < kPasses; ++i) {
        c.passes.append(PassTxn{.id = u"p"_s + QString::number(i),
                                .student = names.at(i % names.size()),
                                .delta = i % 4 == 3 ? -1 : 1,
                                .kind = i % 4 == 3 ? u"use"_s : u"grant"_s,
                                .reason = u"선생님이 줌"_s,
                                .at = start + qint64(i) * 4 * 3600 * 1000,
                                .type = types.at(i % 3)});
    }
    return c;
}

struct Manager {
    QTemporaryDir folder;
    test::FakeClock clock{QDateTime(QDate(2026, 2, 26), QTime(10, 15))};
    test::FakeTimers timers{&clock};
    ConfigStore store{nullptr, clock};
    QWidget root;
    StudentManager* manager = nullptr;

    explicit Manager(const AppConfig& document) {
        AppPaths::setDataDir(folder.path());
        AppPaths::setTempDir(folder.path());
        store.update([&](const AppConfig&) { return document; });
        BoardTheme::place(&root, BoardTheme{});
        new QVBoxLayout(&root);
        root.layout()->setContentsMargins(0, 0, 0, 0);
        root.resize(1920, 1080);
        QObject::connect(&store, &ConfigStore::changed, &root, [this] { push(); });
    }
    void open() {
        manager = new StudentManager(studentManagerCallbacks(
                                         StoreEdits(&store, clock), [] { return u"20260226"_s; }, [] {}, {}),
                                     &root, timers);
        root.layout()->addWidget(manager);
        push();
    }
    void push() {
        if (manager)
            manager->setInputs(studentManagerInputs(store.config(), u"20260226"_s, u"2026년 2월 26일 목요일"_s));
    }
    // Shows the window, or what changed in it, painted.
    void paint() {
        root.show();
        bench::settleScreen();
    }
};

const AppConfig& document() {
    static const AppConfig doc = benchDocument();
    return doc;
}

void BM_RosterFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        Manager m(document());
        m.open();
        m.paint();
    }
}
BENCHMARK(BM_RosterFirstPaint)->Unit(benchmark::kMillisecond);

void BM_CouponsAllFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        Manager m(document());
        m.open();
        m.manager->pickMenu(StudentManager::Menu::coupons);
        m.manager->setLedgerSpan(StudentManager::HistorySpan::all);
        m.paint();
    }
}
BENCHMARK(BM_CouponsAllFirstPaint)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& state) {
    Manager m(document());
    m.open();
    m.manager->pickMenu(StudentManager::Menu::coupons);
    m.manager->setLedgerSpan(StudentManager::HistorySpan::all);
    m.paint();
    auto* search = m.manager->findChild<QLineEdit*>(u"coupon-history-search"_s);
    int i = 0;
    const bench::PaintCounter painted;
    for (auto _ : state) {
        search->setText(++i % 2 ? u"학"_s : QString());
        m.paint();
    }
    state.counters["paints"] = benchmark::Counter(double(painted.paints()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_GiveOnCard(benchmark::State& state) {
    Manager m(document());
    m.open();
    m.paint();
    auto* give = m.manager->findChild<QAbstractButton*>(u"student-card-1-give"_s);
    const bench::PaintCounter painted;
    for (auto _ : state) {
        give->click();
        m.paint();
    }
    state.counters["paints"] = benchmark::Counter(double(painted.paints()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GiveOnCard)->Unit(benchmark::kMillisecond);

void BM_HomeworkFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        Manager m(document());
        m.open();
        m.manager->openHomework(recentHomework(document().homework).first().id);
        m.paint();
    }
}
BENCHMARK(BM_HomeworkFirstPaint)->Unit(benchmark::kMillisecond);

// A pass spent from a name tag and given back, in turns, each with its store change.
void BM_PassFromTag(benchmark::State& state) {
    Manager m(document());
    m.open();
    const QList<Homework> newest = recentHomework(document().homework);
    m.manager->openHomework(newest.first().id);
    m.paint();
    QAbstractButton* tag = nullptr;
    for (auto* button : m.manager->findChildren<QAbstractButton*>()) {
        if (button->objectName().startsWith(u"hw-pass-"_s) && button->isVisible()) {
            tag = button;
            break;
        }
    }
    if (!tag) {
        state.SkipWithError("no name tag with a pass");
        return;
    }
    const QString key = tag->objectName();
    const bench::PaintCounter painted;
    for (auto _ : state) {
        m.manager->findChild<QAbstractButton*>(key)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m.paint();
    }
    state.counters["paints"] = benchmark::Counter(double(painted.paints()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PassFromTag)->Unit(benchmark::kMillisecond);

void BM_ChildPage(benchmark::State& state) {
    Manager m(document());
    m.open();
    m.paint();
    const qsizetype students = m.manager->lines().size();
    qsizetype next = 0;
    for (auto _ : state) {
        // Another student each time, as a teacher taps one card after another: the page is made anew.
        m.manager->openStudent(next++ % students);
        m.paint();
        state.PauseTiming();
        m.manager->closeStudent();
        m.paint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChildPage)->Unit(benchmark::kMillisecond);

// A paste into the roster's text mode, as Ctrl+V reaches the editor, until the tool is painted again: a
// megabyte on one line without spaces, with spaces, and in short lines (all refused by the roster's bounds),
// and 150 names (taken). The editor is given its text back after each paste, untimed.
void BM_PasteIntoText(benchmark::State& state) {
    const QString names = [] {
        QString out;
        for (int i = 0; i < 150; ++i)
            out += u"학생"_s + QString::number(i) + u'\n';
        return out;
    }();
    const QList<QString> pastes{QString(1024 * 1024, u'가'), u"가나다 "_s.repeated(256 * 1024),
                                u"가\n"_s.repeated(512 * 1024), names};
    Manager m(AppConfig{});
    m.open();
    m.manager->toggleTextMode();
    m.paint();
    QTextEdit* editor = m.manager->textEditor();
    QGuiApplication::clipboard()->setText(pastes.at(state.range(0)));
    qsizetype taken = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::sendEvent(editor, &press);
        m.paint();
        state.PauseTiming();
        taken = editor->toPlainText().size();
        editor->clear();
        m.paint();
        state.ResumeTiming();
    }
    state.counters["taken"] = double(taken);
}
BENCHMARK(BM_PasteIntoText)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
