#include "app/board/board_page.h"
#include "core/logic/calendar/time.h"
#include "core/logic/homework/homework_absence.h"
#include "core/logic/homework/passes.h"
#include "core/logic/records/homework_history.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "features/common/bottom_message.h"
#include "features/common/screen_services.h"
#include "features/homework/homework_history_grid.h"
#include "features/homework/homework_history_panel.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/recording_page_launcher.h"
#include "support/ui_board.h"

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

const QDateTime kToday(QDate(2025, 3, 12), QTime(10, 0));

qint64 msAt(int month, int day, int hour) {
    return QDateTime(QDate(2025, month, day), QTime(hour, 0)).toMSecsSinceEpoch();
}

PassTxn grantOf(const QString& student, const QString& type, const QString& id) {
    return {.id = id, .student = student, .delta = 1, .kind = u"grant"_s, .reason = u"칭찬"_s, .at = 1, .type = type};
}

// Six students; 바다 joined on 10 March. Newest first the items are: c due next week, d made today
// without a due day, the submission b, a (with someone of every mark) and e with no day at all.
// 가람 handed in a, b and c and owes d; 다온 was away for a; 나래 spent a pass on a.
AppConfig classFixture() {
    AppConfig c;
    c.grade = 3;
    c.classNo = u"2"_s;
    c.students = {u"1 가람"_s, u"2 나래"_s, u"3 다온"_s, u"4 라온"_s, u"5 마루"_s, u"6 바다"_s};
    c.studentJoined = OrderedMap<QString, QString>{{u"바다"_s, u"20250310"_s}};
    Homework a{.id = u"a"_s,
               .text = u"수학 익힘"_s,
               .due = u"20250304"_s,
               .completedBy = {u"가람"_s, u"나래"_s},
               .passUsedBy = {u"나래"_s},
               .lateBy = {u"라온"_s},
               .absentBy = {u"다온"_s},
               .makeupDue = u"20250317"_s};
    a.doneAt.insert(u"가람"_s, msAt(3, 4, 15));
    Homework b{.id = u"b"_s,
               .text = u"Reading Log"_s,
               .kind = HomeworkKind::submit,
               .due = u"20250311"_s,
               .completedBy = {u"가람"_s}};
    Homework cItem{.id = u"c"_s, .text = u"과학 실험 보고서"_s, .due = u"20250318"_s, .completedBy = {u"가람"_s}};
    Homework d{.id = u"d"_s, .text = u"일기 쓰기"_s, .lateBy = {u"가람"_s}, .createdAt = msAt(3, 12, 9)};
    Homework e{.id = u"e"_s, .text = u"줄넘기"_s};
    c.homework = {a, b, cItem, d, e};
    c.passKinds = {{.id = u"k2"_s, .name = u"칭찬 쿠폰"_s, .uses = {u"homework"_s}}};
    c.passes = {grantOf(u"라온"_s, u"homework"_s, u"p1"_s), grantOf(u"가람"_s, u"homework"_s, u"p2"_s),
                grantOf(u"가람"_s, u"k2"_s, u"p3"_s)};
    return c;
}

HomeworkHistoryPanel::Inputs inputsOf(const AppConfig& c) {
    return {c.homework,    c.students,     c.studentJoined,
            c.attendance,  u"3학년 2반"_s, u"2025년 3월 12일 수요일"_s,
            u"20250312"_s, c.passes,       allPassKinds(c.passTerm, c.passKinds, {})};
}

QStringList idsOf(const QList<HistorySummary>& rows) {
    QStringList ids;
    for (const HistorySummary& row : rows)
        ids.append(row.homework.id);
    return ids;
}

// The panel alone, its callbacks written down as "mark a 라온 madeUp" and so on.
struct Panel {
    test::TempAppFolder folder;
    test::FakeClock clock{QDateTime(QDate(2025, 3, 12), QTime(10, 0))};
    QWidget root;
    HomeworkHistoryPanel* panel;
    QStringList calls;

    explicit Panel(const AppConfig& config = classFixture()) {
        BoardTheme::place(&root, BoardTheme{paletteOf(u"cream"_s), u"jua"_s, 1.0});
        ScreenServices::place(&root, {.clock = &clock}); // printing reads the board's clock
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        panel = new HomeworkHistoryPanel(
            {.onOpenHomework = [this](const QString& id) { calls << u"open "_s + id; },
             .onClose = [this] { calls << u"close"_s; },
             .setStudentMark =
                 [this](const QString& id, const QString& name, HomeworkMark mark) {
                     calls << u"mark %1 %2 %3"_s.arg(id, name, homeworkMarkKey(mark));
                 },
             .setStudentDoneDay = [this](const QString& id, const QString& name,
                                         const QString& day) { calls << u"day %1 %2 %3"_s.arg(id, name, day); },
             .toggleHomeworkPass = [this](const QString& id, const QString& name,
                                          const QString& kind) { calls << u"pass %1 %2 %3"_s.arg(id, name, kind); }},
            inputsOf(config), &root);
        layout->addWidget(panel);
        root.resize(1920, 1080);
        root.show();
        QCoreApplication::processEvents();
    }
    template <class T = QWidget> [[nodiscard]] T* named(const QString& key) const { return panel->findChild<T*>(key); }
    void click(const QString& key) {
        QWidget* widget = named(key);
        QVERIFY2(widget && widget->isVisible(), qPrintable(key));
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QCoreApplication::processEvents();
    }
    // Presses a name tag and answers the correction menu it opens.
    QMenu* pressTag(const QString& name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the menu closed before
        QWidget* tag = named(u"tag-"_s + name);
        if (!tag)
            return nullptr;
        QTest::mousePress(tag, Qt::LeftButton, {}, tag->rect().center());
        QTest::mouseRelease(tag, Qt::LeftButton, {}, tag->rect().center());
        return panel->findChild<QMenu*>(u"history-mark-menu"_s);
    }
};

// The month headings of the list, top to bottom.
QStringList headingsOf(const HomeworkHistoryPanel* panel) {
    QStringList out;
    for (const BoardLabel* label : panel->findChild<QWidget*>(u"history-list"_s)->findChildren<BoardLabel*>())
        out << label->text();
    return out;
}

QStringList menuEntries(const QMenu* menu) {
    QStringList out;
    for (const QAction* action : menu->actions()) {
        if (!action->objectName().isEmpty())
            out << action->objectName() + u'=' + action->text() + (action->isEnabled() ? u""_s : u" (off)"_s);
    }
    return out;
}

// The whole board over a temporary folder, the record open from the week card.
struct Board {
    test::BoardOnDisk disk{kToday, [](const AppConfig&) { return classFixture(); }};
    ConfigStore& store = disk.store;
    test::FakeTimers& timers = disk.timers;

    [[nodiscard]] BoardController& board() const { return disk.board(); }
    [[nodiscard]] HomeworkHistoryPanel* panel() const {
        return qobject_cast<HomeworkHistoryPanel*>(disk.page().layer(u"homeworkHistory"_s));
    }
    void click(QWidget* widget) {
        QVERIFY(widget);
        disk.click(widget);
    }
    [[nodiscard]] Homework homework(const QString& id) const {
        for (const Homework& hw : store.config().homework)
            if (hw.id == id)
                return hw;
        return {};
    }
    [[nodiscard]] AppConfig saved() { return disk.saved(); }
};

} // namespace

class TestHomeworkHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea)); }

    // The record reads each item's absences from the attendance of its own day: the same summaries and
    // grid marks as reading the whole list, for entries over one day, over several, and on other days.
    void absencesByDayMatchTheWholeList() {
        AppConfig c = classFixture();
        c.attendance = {
            {.id = u"x1"_s, .student = u"라온"_s, .kind = u"absent"_s, .from = u"20250304"_s, .to = u"20250304"_s},
            {.id = u"x2"_s, .student = u"마루"_s, .kind = u"field"_s, .from = u"20250310"_s, .to = u"20250318"_s},
            {.id = u"x3"_s, .student = u"가람"_s, .kind = u"late"_s, .from = u"20250311"_s, .to = u"20250311"_s},
            {.id = u"x4"_s, .student = u"나래"_s, .kind = u"absent"_s, .from = u"20250301"_s, .to = u"20250302"_s},
            {.id = u"x5"_s, .student = u"다온"_s, .kind = u"absent"_s, .from = u"20250312"_s, .to = u"20250312"_s}};
        const QList<HistorySummary> rows = homeworkHistory(c.homework, c.students, c.studentJoined, c.attendance,
                                                           HistoryFilter::all, std::nullopt, QString());
        QCOMPARE(rows.size(), c.homework.size());
        for (const HistorySummary& row : rows) {
            const HistorySummary walked = summarizeHomework(row.homework, c.students, c.studentJoined, c.attendance);
            QVERIFY2(row == walked, qPrintable(row.homework.id));
        }
        const QList<HistoryGridRow> grid = historyGrid(c.homework, c.students, c.studentJoined, c.attendance);
        for (const HistoryGridRow& row : grid) {
            for (qsizetype i = 0; i < c.homework.size(); ++i) {
                const Homework& h = c.homework.at(i);
                if (!row.marks.at(i))
                    continue;
                QCOMPARE(*row.marks.at(i), homeworkMarkAmong(h, absentStudents(h, c.attendance), row.name));
            }
        }
        // 마루 is away on a trip over b's and c's days, counted on neither side of their totals.
        QCOMPARE(rows.at(idsOf(rows).indexOf(u"c"_s)).studentsByMark.value(HomeworkMark::absent),
                 QStringList{u"마루"_s});
    }

    // Newest first: next week's item before today's undated one; an item without any day comes last,
    // under its own heading.
    void order() {
        Panel p;
        QCOMPARE(idsOf(p.panel->rows()), (QStringList{u"c"_s, u"d"_s, u"b"_s, u"a"_s, u"e"_s}));
        QCOMPARE(headingsOf(p.panel), (QStringList{u"2025년 3월"_s, u"날짜 없음"_s}));
        QVERIFY(p.named(u"history-row-e"_s));
    }

    void filters_data() {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("message");
        const QString none = u"고른 조건에 맞는 숙제가 없어요."_s;
        QTest::newRow("all") << QStringList{} << QString() << QStringList{u"c"_s, u"d"_s, u"b"_s, u"a"_s, u"e"_s}
                             << QString();
        QTest::newRow("open") << QStringList{u"history-filter-open"_s} << QString()
                              << QStringList{u"c"_s, u"b"_s, u"e"_s} << QString();
        QTest::newRow("makeup") << QStringList{u"history-filter-makeup"_s} << QString() << QStringList{u"d"_s, u"a"_s}
                                << QString();
        QTest::newRow("settled: none") << QStringList{u"history-filter-settled"_s} << QString() << QStringList{}
                                       << none;
        QTest::newRow("submissions") << QStringList{u"history-kind-submit"_s} << QString() << QStringList{u"b"_s}
                                     << QString();
        QTest::newRow("homework, open") << QStringList{u"history-kind-homework"_s, u"history-filter-open"_s}
                                        << QString() << QStringList{u"c"_s, u"e"_s} << QString();
        QTest::newRow("spaces inside") << QStringList{} << u" 수 학익 힘"_s << QStringList{u"a"_s} << QString();
        QTest::newRow("latin case") << QStringList{} << u"readingLOG"_s << QStringList{u"b"_s} << QString();
        QTest::newRow("search and kind miss")
            << QStringList{u"history-kind-homework"_s} << u"reading"_s << QStringList{} << none;
    }
    void filters() {
        QFETCH(QStringList, taps);
        QFETCH(QString, search);
        QFETCH(QStringList, ids);
        QFETCH(QString, message);
        Panel p;
        for (const QString& key : taps)
            p.click(key);
        p.named<QLineEdit>(u"history-search"_s)->setText(search);
        QCOMPARE(idsOf(p.panel->rows()), ids);
        if (!message.isEmpty())
            QCOMPARE(p.panel->message(), message);
        else
            QVERIFY(p.named(u"history-row-"_s + ids.first())->isVisible());
        // The clear button empties the search.
        if (!search.isEmpty()) {
            QTest::mouseClick(
                p.named<QLineEdit>(u"history-search"_s)->findChild<QAbstractButton*>(u"history-search-clear"_s),
                Qt::LeftButton);
            QVERIFY(p.named<QLineEdit>(u"history-search"_s)->text().isEmpty());
        }
    }

    void emptyDocument() {
        AppConfig empty = classFixture();
        empty.homework.clear();
        Panel p(empty);
        QCOMPARE(p.panel->message(), u"아직 숙제가 없어요."_s);
        p.panel->showGrid(true);
        QVERIFY(!p.named(u"history-print"_s)->isEnabled());
    }

    // The cards of those who still owe it; 라온 holds one pass, 마루 none.
    void todoCards() {
        Panel p;
        p.click(u"history-row-a"_s);
        QVERIFY(p.named(u"todo-라온"_s) && p.named(u"todo-마루"_s));
        QVERIFY(!p.named(u"todo-가람"_s));
        p.click(u"todo-done-라온"_s);
        p.click(u"todo-done-마루"_s);
        QVERIFY(!p.named(u"todo-pass-마루"_s)->isEnabled());
        p.click(u"todo-pass-라온"_s);
        QCOMPARE(p.calls, (QStringList{u"mark a 라온 madeUp"_s, u"mark a 마루 done"_s, u"mark a 라온 waiting"_s,
                                       u"pass a 라온 homework"_s}));
        // A submission without pass kinds of its own offers no pass at all.
        p.click(u"history-row-b"_s);
        QVERIFY(p.named(u"todo-done-나래"_s));
        QVERIFY(!p.named(u"todo-pass-나래"_s));
        // A tap on the selected row folds the detail away.
        p.click(u"history-row-b"_s);
        QCOMPARE(p.panel->message(), u"왼쪽에서 숙제를 누르면 누가 언제 냈는지 펼쳐져요."_s);
    }

    // The correction menus: a pass user gets the pass back with any other mark; a student holding passes
    // of two kinds is asked which one to spend.
    void menus() {
        Panel p;
        p.click(u"history-row-a"_s);
        p.click(u"show-others"_s);
        QMenu* menu = p.pressTag(u"나래"_s);
        QVERIFY(menu);
        QCOMPARE(menuEntries(menu), (QStringList{
                                        u"mark-madeUp=늦게 냄 (마감 뒤 보강) · 쿠폰 돌려주기"_s,
                                        u"mark-done=냈음 · 쿠폰 돌려주기"_s,
                                        u"mark-absent=결석 · 쿠폰 돌려주기"_s,
                                        u"mark-missing=안 냄 · 쿠폰 돌려주기"_s,
                                        u"mark-waiting=아직 (체크 지우기) · 쿠폰 돌려주기"_s,
                                        u"done-day=📅 낸 날 고치기"_s,
                                    }));
        menu->findChild<QAction*>(u"mark-done"_s)->trigger();
        menu->close();
        QCOMPARE(p.calls, (QStringList{u"mark a 나래 done"_s}));

        // 가람 holds one pass of each kind: the pass entry counts both and asks which.
        menu = p.pressTag(u"가람"_s);
        QVERIFY(menu);
        QCOMPARE(menuEntries(menu).first(), u"mark-pass=쿠폰으로 면제 · 2장 남음"_s);
        menu->findChild<QAction*>(u"mark-pass"_s)->trigger();
        menu->close();
        auto* dialog = p.root.findChild<QDialog*>(u"pass-choice"_s);
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->findChild<QAbstractButton*>(u"pass-kind-k2"_s)->text(), u"칭찬 쿠폰 (1장)"_s);
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(u"pass-kind-k2"_s), Qt::LeftButton);
        QCOMPARE(p.calls.mid(1), (QStringList{u"mark a 가람 waiting"_s, u"pass a 가람 k2"_s}));

        // An absent student without passes: no done-day entry, the pass entry cannot be chosen.
        menu = p.pressTag(u"다온"_s);
        QVERIFY(menu);
        QCOMPARE(menuEntries(menu).first(), u"mark-pass=쿠폰으로 면제 · 남은 쿠폰 없음 (off)"_s);
        QVERIFY(!menu->findChild<QAction*>(u"done-day"_s));
        // An answer that comes after the panel has gone is dropped.
        p.root.hide();
        menu->findChild<QAction*>(u"mark-missing"_s)->trigger();
        QCOMPARE(p.calls.size(), 3);
    }

    // The done-day picker never offers a day after today and opens on a day it can show.
    void doneDayPicker() {
        AppConfig config = classFixture();
        config.homework[2].due = u"20270401"_s; // c: more than a year ahead, 가람 checked without a time
        Panel p(config);
        p.click(u"history-row-c"_s);
        p.click(u"show-others"_s);
        QMenu* menu = p.pressTag(u"가람"_s);
        QVERIFY(menu);
        menu->findChild<QAction*>(u"done-day"_s)->trigger();
        menu->close();
        auto* dialog = p.root.findChild<QDialog*>(u"date-picker"_s);
        QVERIFY(dialog && dialog->isVisible());
        auto* calendar = dialog->findChild<QCalendarWidget*>(u"date-picker-calendar"_s);
        QCOMPARE(calendar->maximumDate(), QDate(2025, 3, 12));
        QCOMPARE(calendar->minimumDate(), QDate(2024, 1, 1));
        QCOMPARE(calendar->selectedDate(), QDate(2025, 3, 12));
        calendar->setSelectedDate(QDate(2025, 3, 5));
        QTest::mouseClick(dialog->findChild<QWidget*>(u"date-picker-confirm"_s), Qt::LeftButton);
        QCOMPARE(p.calls, (QStringList{u"day c 가람 20250305"_s}));
    }

    // Stored days a hand-edited file spoiled show as a dash instead of ending the program.
    void spoiledDays() {
        AppConfig config = classFixture();
        config.homework[0].due = u"2025-3-4"_s;
        Panel p(config);
        QCOMPARE(headingsOf(p.panel), (QStringList{u"2025년 3월"_s, u"날짜 없음"_s}));
        p.click(u"history-row-a"_s);
        QVERIFY(p.named<BoardLabel>(u"history-detail-meta"_s)->text().startsWith(u"숙제 · — 마감"_s));
        p.panel->showGrid(true);
        const HistoryGridModel* model = p.panel->grid()->model();
        const int column = HistoryGridModel::kFirstItemColumn + int(idsOf(p.panel->rows()).indexOf(u"a"_s));
        QCOMPARE(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), u"—"_s);
    }

    // The selection and the unfolded item outlast a mark change and a filter that hides them.
    void selectionKept() {
        Panel p;
        p.click(u"history-row-a"_s);
        p.click(u"show-others"_s);
        AppConfig changed = classFixture();
        changed.homework[0].completedBy << u"마루"_s;
        p.panel->setInputs(inputsOf(changed));
        QCOMPARE(p.panel->selectedId(), std::optional(u"a"_s));
        QCOMPARE(p.panel->unfoldedId(), std::optional(u"a"_s));
        QVERIFY(p.named(u"tag-마루"_s));
        p.click(u"history-filter-open"_s);
        QCOMPARE(p.panel->message(), u"왼쪽에서 숙제를 누르면 누가 언제 냈는지 펼쳐져요."_s);
        p.click(u"history-filter-all"_s);
        QVERIFY(p.named(u"history-detail"_s));
        QVERIFY(p.named(u"tag-마루"_s));
    }

    // Marks, rates and colours of the grid; a heading tap goes back to the list on that item.
    void grid() {
        Panel p;
        p.click(u"history-view-grid"_s);
        const HistoryGridModel* model = p.panel->grid()->model();
        QCOMPARE(model->columnCount(), 2 + 5);
        const auto cell = [&](int row, const QString& id, int role) {
            const int column = HistoryGridModel::kFirstItemColumn + int(idsOf(p.panel->rows()).indexOf(id));
            return model->data(model->index(row, column), role);
        };
        const auto rate = [&](int row) { return model->data(model->index(row, 1), Qt::DisplayRole).toString(); };
        const QColor red(0xD6, 0x45, 0x45);
        // 가람: three done, d missing.
        QCOMPARE(rate(0), u"3/4"_s);
        QCOMPARE(model->data(model->index(0, 1), Qt::ForegroundRole).value<QColor>(), red);
        QCOMPARE(cell(0, u"d"_s, Qt::DisplayRole).toString(), u"✕"_s);
        QCOMPARE(cell(0, u"d"_s, Qt::BackgroundRole).value<QColor>(), QColor(0xF7, 0xDC, 0xDC));
        QCOMPARE(cell(0, u"a"_s, Qt::DisplayRole).toString(), u"○"_s);
        QCOMPARE(cell(0, u"a"_s, Qt::ToolTipRole).toString(), u"냈음"_s);
        QCOMPARE(cell(1, u"a"_s, Qt::DisplayRole).toString(), u"면"_s);
        QCOMPARE(cell(1, u"a"_s, Qt::ForegroundRole).value<QColor>(), QColor(0xC9, 0x80, 0x3B));
        // 다온: only absent and waiting marks count for nothing.
        QCOMPARE(cell(2, u"a"_s, Qt::DisplayRole).toString(), u"결"_s);
        QCOMPARE(rate(2), u"—"_s);
        QCOMPARE(model->data(model->index(2, 1), Qt::ForegroundRole).value<QColor>(),
                 BoardTheme::of(p.panel).palette.ink);
        // 바다 joined after a's day: a grey cell without a mark or a tip.
        QCOMPARE(cell(5, u"a"_s, HistoryGridModel::kMarkRole).toString(), QString());
        QVERIFY(cell(5, u"a"_s, Qt::ToolTipRole).isNull());
        QVERIFY(cell(5, u"a"_s, Qt::BackgroundRole).value<QColor>().alpha() < 255);
        QCOMPARE(cell(5, u"b"_s, Qt::DisplayRole).toString(), u"·"_s);
        // Headings: the day shown and the full title as the tip.
        QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), u"3/18"_s);
        QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), u"과학 실험 보고서"_s);

        QHeaderView* header = p.panel->grid()->table()->horizontalHeader();
        Q_EMIT header->sectionClicked(HistoryGridModel::kFirstItemColumn + 3);
        QCoreApplication::processEvents();
        QVERIFY(!p.panel->gridShown());
        QCOMPARE(p.panel->selectedId(), std::optional(u"a"_s));
        QVERIFY(p.named(u"history-detail"_s)->isVisible());
    }

    // On a small board the list keeps room for a title a teacher can read, the detail beside it stays inside
    // the window, and the view choice stands on one line with "닫기".
    void smallBoard() {
        Panel p;
        p.root.resize(1024, 640);
        p.click(u"history-row-a"_s);
        QCoreApplication::processEvents();
        const QWidget* list = p.named(u"history-list"_s);
        const QWidget* detail = p.named(u"history-detail"_s);
        QVERIFY(list && detail && detail->isVisible());
        QVERIFY2(list->width() >= 440, qPrintable(QString::number(list->width())));
        const QRect detailBox(detail->mapTo(&p.root, QPoint()), detail->size());
        QVERIFY2(p.root.rect().contains(detailBox),
                 qPrintable(u"%1 %2"_s.arg(detailBox.right()).arg(detailBox.bottom())));
        const auto middle = [&](const QString& key) {
            const QWidget* widget = p.panel->findChild<QWidget*>(key);
            return widget->mapTo(&p.root, QPointF(0, widget->height() / 2.0)).y();
        };
        QVERIFY(qAbs(middle(u"history-view-list"_s) - middle(u"tool-shell-close"_s)) <= 1);
    }

    // The sheet holds the newest 24 listed items, oldest at the left, with the rates on paper; a failed
    // print says so at the bottom.
    void printing() {
        AppConfig config = classFixture();
        for (int i = 0; i < 30; ++i) {
            config.homework.append({.id = u"n"_s + QString::number(i),
                                    .text = u"과제 "_s + QString::number(i),
                                    .due = ymdOf(QDate(2025, 4, 1).addDays(i))});
        }
        Panel p(config);
        p.click(u"history-view-grid"_s);
        QCOMPARE(p.panel->grid()->model()->columnCount(), 2 + 35);
        const HistoryPrintout printout =
            historyPrintout(p.panel->rows(), config.students, config.studentJoined, config.attendance);
        QCOMPARE(printout.columns.size(), 24);
        QCOMPARE(printout.columns.first().text, u"과제 6"_s);
        QCOMPARE(printout.columns.last().text, u"과제 29"_s);

        // Only what the filter lists is printed: the two items owing make-up work, oldest first.
        p.click(u"history-filter-makeup"_s);
        test::RecordingPageLauncher launcher;
        p.click(u"history-print"_s);
        QCOMPARE(launcher.opened.size(), 1);
        QFile page(launcher.opened.first());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains(u"3학년 2반 숙제 기록표"_s));
        QVERIFY(html.indexOf(u"수학 익힘"_s) < html.indexOf(u"일기 쓰기"_s));
        QVERIFY(html.contains(u"1/2"_s)); // 가람: a done, d missing
        const HistoryPrintout makeup =
            historyPrintout(p.panel->rows(), config.students, config.studentJoined, config.attendance);
        QCOMPARE(makeup.columns.first().dayLabel, u"3/4(화)"_s);
        QCOMPARE(makeup.columns.last().dayLabel, u"3/12(수)"_s);
        QCOMPARE(makeup.rows.at(2).count, QString()); // 다온: absent and waiting
        QCOMPARE(makeup.rows.at(5).marks.first(), std::nullopt);
        QVERIFY(!p.root.findChild<BottomMessage*>() || p.root.findChild<BottomMessage*>()->text().isEmpty());

        launcher.succeeds = false;
        p.click(u"history-print"_s);
        auto* bar = p.root.findChild<BottomMessage*>();
        QVERIFY(bar && !bar->text().isEmpty());
    }

    // On the board: opened from the week card, corrections reach config.json, the drawer opens above the
    // record, and closing goes back to the board.
    void onTheBoard() {
        Board b;
        auto* history = b.disk.window()->findChild<QAbstractButton*>(u"events-history"_s);
        b.click(history);
        HomeworkHistoryPanel* panel = b.panel();
        QVERIFY(panel && panel->isVisible());

        // "면제" on a missing student: the pass is spent and the student owes nothing any more.
        b.click(panel->findChild<QWidget*>(u"history-row-a"_s));
        b.click(panel->findChild<QWidget*>(u"todo-pass-라온"_s));
        QVERIFY(b.homework(u"a"_s).passUsedBy.contains(u"라온"_s));
        QVERIFY(!b.homework(u"a"_s).lateBy.contains(u"라온"_s));
        QCOMPARE(balanceOf(b.store.config().passes, u"라온"_s), 0);

        // A picked done day is stored at noon.
        b.click(panel->findChild<QWidget*>(u"show-others"_s));
        QWidget* tag = panel->findChild<QWidget*>(u"tag-가람"_s);
        QVERIFY(tag);
        QTest::mousePress(tag, Qt::LeftButton, {}, tag->rect().center());
        QMenu* menu = panel->findChild<QMenu*>(u"history-mark-menu"_s);
        QVERIFY(menu);
        menu->findChild<QAction*>(u"done-day"_s)->trigger();
        menu->close();
        auto* dialog = b.disk.window()->findChild<QDialog*>(u"date-picker"_s);
        QVERIFY(dialog);
        dialog->findChild<QCalendarWidget*>(u"date-picker-calendar"_s)->setSelectedDate(QDate(2025, 3, 3));
        QTest::mouseClick(dialog->findChild<QWidget*>(u"date-picker-confirm"_s), Qt::LeftButton);
        b.timers.advance(0);
        const AppConfig saved = b.saved();
        const Homework* a = nullptr;
        for (const Homework& hw : saved.homework)
            if (hw.id == u"a"_s)
                a = &hw;
        QVERIFY(a);
        QCOMPARE(a->doneAt.value(u"가람"_s), msAt(3, 3, 12));
        QVERIFY(a->passUsedBy.contains(u"라온"_s));

        // The drawer opens over the record, which stays.
        b.click(panel->findChild<QWidget*>(u"history-open-drawer"_s));
        QWidget* drawer = b.disk.page().layer(u"homeworkDrawer"_s);
        QVERIFY(drawer && drawer->isVisible());
        QCOMPARE(b.panel(), panel);
        const QObjectList& layers = b.disk.page().children();
        QVERIFY(layers.indexOf(drawer) > layers.indexOf(panel));

        b.board().setDrawerHomework(std::nullopt);
        b.timers.advance(0);
        b.click(panel->findChild<QWidget*>(u"tool-shell-close"_s));
        QVERIFY(!b.panel());
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestHomeworkHistory)
#include "tst_homework_history.moc"
