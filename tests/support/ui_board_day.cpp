/*
 * Builds a complete school day for UI tests: a loopback school-data server, a class file set up
 * through the store, and a board whose chimes and overlay changes are written down as time-stamped
 * lines. The constructor waits until the first fetch from the server has finished before the test
 * runs. The helpers then drive the board by name (click, type, tools menu) and by time (running
 * the fake timers or jumping the clock), settling after each step. saveDayPictures uses one
 * BoardDay per palette to take screenshots at fixed moments of a day.
 */
#include "support/ui_board_day.h"

#include "app/board/board_header.h"
#include "core/data/neis_test_answers.h"
#include "core/logic/school_day/bells.h"
#include "core/logic/school_day/timeline.h"
#include "core/model/json.h"
#include "features/focus/focus_view.h"
#include "support/fixtures.h"
#include "support/ui_board.h"
#include "support/ui_screenshot.h"
#include "support/ui_typing.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro::test {

namespace {

// The week's subjects: period p of every day is the p-th of these.
const QStringList kSubjects{u"국어"_s, u"수학"_s, u"사회"_s, u"과학"_s, u"체육"_s, u"음악"_s};

// One answer covers the week that TI_FROM_YMD starts: 5 days of 6 periods, 30 rows. For 20250303
// the first row is 20250303, period 1, 국어, and the last 20250307, period 6, 음악. An unparsable date
// gives an invalid QDate, whose days print as empty strings.
HttpAnswer timetableFor(const HttpRequest& request) {
    const QDate monday = QDate::fromString(request.queryValue(u"TI_FROM_YMD"_s), u"yyyyMMdd"_s);
    QByteArray rows = "[";
    for (int d = 0; d < 5; ++d) {
        for (int p = 1; p <= kSubjects.size(); ++p) {
            // A comma goes before every row but the first: once anything follows "[", the size is
            // above 1.
            if (rows.size() > 1)
                rows += ',';
            rows += "{\"ALL_TI_YMD\":\"" + monday.addDays(d).toString(u"yyyyMMdd"_s).toUtf8() + "\",\"PERIO\":\"" +
                    QByteArray::number(p) + "\",\"ITRT_CNTNT\":\"" + kSubjects.at(p - 1).toUtf8() + "\"}";
        }
    }
    return HttpAnswer::json(hubRows(u"elsTimetable"_s, rows + "]"));
}

// The request is ignored: every query gets the same two events.
HttpAnswer eventsFor(const HttpRequest&) {
    return HttpAnswer::json(hubRows(u"SchoolSchedule"_s, R"([
        {"AA_YMD":"20250303","EVENT_NM":"대체공휴일","SBTR_DD_SC_NM":"휴업일"},
        {"AA_YMD":"20250304","EVENT_NM":"입학식","SBTR_DD_SC_NM":"해당없음"}])"));
}

} // namespace

BoardDay::BoardDay(const QDateTime& at, const QString& palette) : clock(at) {
    // Meals come unchanged from the fixture file; the timetable and events are answered per
    // request.
    server.setDefaultAnswer(hubPath(u"mealServiceDietInfo"_s), HttpAnswer::fromFile(fixturePath(u"neis/meals.json"_s)));
    server.setResponder(hubPath(u"elsTimetable"_s), timetableFor);
    server.setResponder(hubPath(u"SchoolSchedule"_s), eventsFor);
    // On failure QVERIFY records it and returns from the constructor, so the rest of the board is
    // not built.
    QVERIFY(server.listen());
    // A class file from an earlier run: no setup over the board.
    QFile file(folder.file(u"config.json"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Written as the bare document; the school, class and roster are then set through the store
    // below.
    file.write(json::dump(AppConfig{}.toJson()));
    file.close();
    store.load();
    // The numbers given to generateSchedule beyond the start, 40-minute periods and six periods
    // are taken as they stand.
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        return c.copyWith({
            .school = SchoolRef{.officeCode = u"B10"_s,
                                .officeName = {},
                                .schoolCode = u"7010536"_s,
                                .schoolName = u"서울한빛초등학교"_s,
                                .kind = u"초등학교"_s,
                                .address = {}},
            .grade = 5,
            .classNo = u"2"_s,
            .schedule = generateSchedule({u"09:00"_s, 40, 10, 6, 4, 50}),
            .appearance = c.appearance.copyWith({.palette = palette}),
            .sound = c.sound.copyWith({.enabled = true}),
            .students = QStringList{u"1 김가람"_s, u"2 이나래"_s, u""_s, u"4 박다온"_s, u"5 최라온"_s},
            .notices = OrderedMap<QString, QString>{{kTuesday.toString(u"yyyyMMdd"_s), u"우유 급식 확인"_s}},
        });
    });
    BoardController::Services services{&clock, &timers, {}, {}};
    // Only the kind, the text and whether it is spoken are kept; the other arguments are dropped.
    services.sound.ring = [this](ChimeKind kind, const QString& text, const std::optional<QString>&, bool speak,
                                 SpeechTone, double) {
        sounds << stamp() + u' ' + chimeKindName(kind) + u' ' + text + (speak ? u" (spoken)"_s : QString());
    };
    // Sync reads the same stores as the board and fetches from the loopback server's address.
    services.sync = BoardSync::stores(AppStores{&store, nullptr, nullptr, &data, nullptr}, server.baseUrl());
    window = showBoard({1920, 1080}, AppStores{&store, nullptr, nullptr, &data, nullptr}, services);
    root = &boardIn(*window);
    QObject::connect(&board(), &BoardController::viewChanged, root, [this] {
        const QString key = overlayKey(board().view().overlay);
        // A line is added only when the overlay differs from the last one recorded, and "none" is
        // never the first line. After "09:40:01 focus", another focus adds nothing, while none
        // adds e.g. "10:20:00 none".
        if (overlays.isEmpty() ? key != u"none"_s : !overlays.last().endsWith(u' ' + key))
            overlays << stamp() + u' ' + key;
    });
    // The test starts from a board that already holds the server's answers.
    QVERIFY(QTest::qWaitFor([this] { return data.lastFetched().has_value() && !data.loading(); }));
    settle();
}

QString BoardDay::stamp() const {
    return clock.now().time().toString(u"HH:mm:ss"_s);
}

void BoardDay::click(const QString& name) {
    // A visible widget is preferred, but a hidden one of that name is clicked too.
    QWidget* widget = shown(name);
    if (!widget)
        widget = named(name);
    QVERIFY2(widget, qPrintable(name));
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle();
}

FocusView* BoardDay::openFocus() {
    board().openOverlay(Overlay::focus);
    settle();
    // Null when there is no "focus" layer or it is not a FocusView.
    return qobject_cast<FocusView*>(root->page()->layer(u"focus"_s));
}

void BoardDay::runTo(QTime t) {
    // `t` is taken on the clock's current day: from 08:59:30 to 09:00 advances 30000 ms, firing
    // the timers due along the way.
    timers.advance(clock.now().msecsTo(QDateTime(clock.now().date(), t)));
}

void BoardDay::jumpTo(QTime t) {
    QCOMPARE(board().view().overlay, Overlay::none);
    // The clock moves without firing anything; the one-second advance then lets the board notice
    // the new time.
    clock.set(QDateTime(clock.now().date(), t));
    timers.advance(1000);
    settle();
}

void BoardDay::openTool(Overlay overlay) {
    click(u"tools-button"_s);
    auto* menu = named<QMenu>(u"tools-menu"_s);
    QVERIFY(menu);
    // The menu's actions are taken to be in the same order as toolMenuEntries, action i for entry
    // i; every entry with this overlay is triggered.
    const auto& entries = BoardHeader::toolMenuEntries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).overlay == overlay)
            menu->actions().at(i)->trigger();
    }
    menu->close();
    settle();
    QCOMPARE(board().view().overlay, overlay);
}

void BoardDay::type(const QString& name, const QString& text) {
    auto* field = shown<QLineEdit>(name);
    if (!field)
        field = named<QLineEdit>(name);
    QVERIFY2(field, qPrintable(name));
    // The field takes the focus first so the typed keys reach it.
    field->setFocus();
    typeText(field, text);
}

AppConfig BoardDay::saved() {
    const QFuture<void> written = store.save();
    // QVERIFY returns from the function it is in, which works only where that function returns
    // void; the lambda invoked at once gives it one inside a function that returns AppConfig.
    [&] { QVERIFY(QTest::qWaitFor([&] { return written.isFinished(); }, 60000)); }();
    const Result<Json> doc = json::parse(savedDocument());
    // Unparsable JSON or a missing "config" member gives the default document.
    const Json* config = doc ? json::member(*doc, "config") : nullptr;
    return config ? AppConfig::fromJson(*config) : AppConfig{};
}

QByteArray BoardDay::savedDocument() const {
    QFile file(folder.file(u"config.json"_s));
    // An empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

void saveDayPicturesIn(QDate date, const QString& palette) {
    BoardDay day(QDateTime(date, QTime(8, 0)), palette);
    // Two dated homework items (one completed by a student), one undated, and a class event give
    // the screenshots content.
    day.store.update([](const AppConfig& c) -> std::optional<AppConfig> {
        return c.copyWith({
            .homework =
                QList<Homework>{
                    {.id = u"a"_s, .text = u"수학 익힘 12쪽"_s, .due = u"20250304"_s, .completedBy = {u"김가람"_s}},
                    {.id = u"b"_s, .text = u"독서록"_s, .due = u"20250306"_s},
                    {.id = u"c"_s, .text = u"가정 통신문 회신"_s}},
            .classEvents =
                QList<ClassEvent>{{.id = u"e"_s, .date = u"20250305"_s, .text = u"과학실 실험"_s, .time = u"10:40"_s}},
        });
    });
    for (const QTime t : {QTime(8, 0), QTime(10, 15), QTime(12, 40), QTime(16, 0)}) {
        // Each moment is reached by a jump of the clock and a single tick, then any overlay the
        // board opened by itself is closed.
        day.clock.set(QDateTime(date, t));
        day.timers.advance(1000);
        day.board().closeOverlay();
        day.settle();
        // Palette mint on kTuesday at 10:15 gives "day-mint-school-1015"; any other date is named
        // "holiday".
        const QString name = u"day-%1-%2-%3"_s.arg(palette, date == BoardDay::kTuesday ? u"school"_s : u"holiday"_s,
                                                   t.toString(u"HHmm"_s));
        // An empty result from saveScreenshot fails the test.
        QVERIFY(!saveScreenshot(*day.window, {1920, 1080}, name).isEmpty());
        if (t == QTime(10, 15))
            QVERIFY(!saveScreenshot(*day.window, {1024, 640}, name + u"-1024"_s).isEmpty());
        if (date == BoardDay::kTuesday && (t == QTime(10, 15) || t == QTime(16, 0))) {
            QVERIFY(day.openFocus());
            QVERIFY(!saveScreenshot(*day.window, {1920, 1080}, name + u"-focus"_s).isEmpty());
            QVERIFY(!saveScreenshot(*day.window, {1024, 640}, name + u"-focus-1024"_s).isEmpty());
            day.board().closeOverlay();
            day.settle();
        }
    }
}

} // namespace

void saveDayPictures(QDate date) {
    for (const QString& palette : {u"mint"_s, u"cocoa"_s}) {
        saveDayPicturesIn(date, palette);
        // Once a palette fails, the remaining palettes are not tried.
        if (QTest::currentTestFailed())
            return;
    }
}

} // namespace veltro::test
