/*
 * Tests the group maker and the presenter picker against a real ConfigStore in a temporary app
 * folder, with a fake clock and fake timers. Folder owns the store, a themed root and a seeded
 * random source; Groups and Presenter build a tool whose callbacks call the real record and
 * classroom actions. Each store change calls push, which rebuilds the tool's inputs from the
 * config, so a click runs tool, callback, action, store change, push, setInputs. saved() writes
 * the config to disk and reads it back, so assertions check what was stored. Pure functions for
 * fitting names and counting characters are tested on their own.
 */
#include "features/tools/group_maker.h"
#include "features/common/screen_services.h"
#include "features/tools/presenter_picker.h"

#include "core/actions/classroom_actions.h"
#include "core/actions/records_actions.h"
#include "core/logic/homework/attendance.h"
#include "core/model/json.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "features/tools/group_board.h"
#include "features/tools/past_plans.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/recording_page_launcher.h"
#include "support/temp_app_folder.h"
#include "support/ui_screenshot.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Lets QTest use GroupNameFit as a data column in nameFit_data.
Q_DECLARE_METATYPE(veltro::GroupNameFit)

namespace veltro {

namespace {

// The fake clock's day in ymd form; actions, attendance lookups and picks all use it, so records
// agree with the clock.
const QString kToday = u"20250312"_s;

// Builds lines of the form "i 학생i sex", odd numbers 남 and even 여; rosterOf(2) gives "1 학생1 남" and
// "2 학생2 여". Tests refer to students by the middle word.
QStringList rosterOf(int n) {
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QString::number(i) + u" 학생"_s + QString::number(i) + (i % 2 ? u" 남"_s : u" 여"_s);
    return lines;
}

// A private application folder and the real edit actions; the tool gets new inputs after every change.
struct Folder {
    // Members start in declaration order: the folder exists before the store loads from it, and
    // the clock before the timers and the store that take it.
    test::TempAppFolder folder;
    test::FakeClock clock{QDateTime(QDate(2025, 3, 12), QTime(10, 0))};
    test::FakeTimers timers{&clock};
    ConfigStore store{nullptr, clock};
    QWidget root;
    // A fixed seed makes every draw repeat from run to run.
    RandomSource random{11};

    // The loaded config is replaced whole by the given one; the tool is added to the layout later,
    // in hold.
    explicit Folder(const AppConfig& config, const QString& palette = u"mint"_s) {
        store.load();
        store.update([&](const AppConfig&) { return config; });
        BoardTheme::place(&root, BoardTheme{paletteOf(palette), u"jua"_s, 1.0});
        ScreenServices::place(&root, {.clock = &clock, .timers = &timers}); // printing reads the board's clock
        new QVBoxLayout(&root);
        root.layout()->setContentsMargins(0, 0, 0, 0);
    }
    // The body runs before the members are destroyed, so the store is disposed while its folder
    // and clock still exist.
    virtual ~Folder() { store.dispose(); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    // Derived constructors call this only after tool is set, because push reads it. The tool is
    // the connection's context, so the connection ends with the tool. The first push is made here
    // because no store change has happened yet, and the render lays the tool out before any
    // lookup.
    void hold(QWidget* tool) {
        root.layout()->addWidget(tool);
        QObject::connect(&store, &ConfigStore::changed, tool, [this] { push(); });
        push();
        (void)test::renderWidget(root, {1600, 1000});
    }
    virtual void push() = 0;
    // Shows what the last change laid out and drops what it replaced, as the event loop would.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Settling first means the lookup sees widgets rebuilt by the last push, not ones waiting for
    // deletion.
    template <class T = QWidget> [[nodiscard]] T* find(const QString& key) const {
        settle();
        return root.findChild<T*>(key);
    }
    // A missing or disabled button fails the test rather than being skipped.
    void click(const QString& key) {
        auto* button = find<QAbstractButton>(key);
        QVERIFY2(button != nullptr, qPrintable(key));
        QVERIFY2(button->isEnabled(), qPrintable(key));
        button->click();
        settle();
    }
    // Yields "(none)" for a missing button so a comparison fails with readable text.
    [[nodiscard]] QString label(const QString& key) const {
        auto* button = find<QAbstractButton>(key);
        return button ? button->text() : u"(none)"_s;
    }
    // The save is asynchronous: this waits up to ten seconds and aborts the run if it has not
    // finished. A file that cannot be opened gives a default config.
    [[nodiscard]] AppConfig saved() {
        const QFuture<void> written = store.save();
        if (!QTest::qWaitFor([&] { return written.isFinished(); }, 10'000))
            qFatal("config.json was not written");
        QFile file(folder.file(u"config.json"_s));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return AppConfig::fromJson(json::parse(file.readAll()).value().at("config")); // the document's own key
    }
    [[nodiscard]] QMessageBox* dialog() const { return root.findChild<QMessageBox*>(u"confirm-dialog"_s); }
};

// Today's absent numbers come from the constructor, not the store, so they stay the same across
// pushes.
struct Groups final : Folder {
    GroupMaker* tool = nullptr;
    QList<qint64> absent;
    int closes = 0;

    explicit Groups(const AppConfig& config, QList<qint64> absentNumbers = {}, const QString& palette = u"mint"_s)
        : Folder(config, palette), absent(std::move(absentNumbers)) {
        tool = new GroupMaker(
            {.recordPairing =
                 [this](const QList<QStringList>& groups) {
                     // Records each confirmed split as a group pairing on kToday through the real
                     // action; the store change then triggers push.
                     RecordsActions::recordPairing(store, PairingKind::group, kToday, groups, std::nullopt, clock);
                 },
             .removePairing = [this](const QString& id) { RecordsActions::removePairing(store, id); },
             .onClose = [this] { ++closes; }},
            nullptr, timers);
        // The tool gets a getter for Folder's seeded source, so every draw comes from it.
        tool->setRandom([this]() -> RandomSource& { return random; });
        hold(tool);
    }
    // Apart rules are rebuilt from seatApart on every push. The class name and date text are
    // fixed, and the print tests look for that date text.
    void push() override {
        const AppConfig& c = store.config();
        QList<ApartRule> rules;
        for (const SeatApart& apart : c.seatApart)
            rules << apart.rule();
        tool->setInputs({c.students, absent, c.pairings, u"3학년 1반"_s, u"2025년 3월 12일 수요일"_s, rules});
    }
};

struct Presenter final : Folder {
    PresenterPicker* tool = nullptr;

    // Picks, resets and absence toggles all go to ClassroomActions for kToday, so each one changes
    // the store and pushes new inputs.
    explicit Presenter(const AppConfig& config, const QString& palette = u"mint"_s) : Folder(config, palette) {
        tool = new PresenterPicker(
            {.recordPresenterPick =
                 [this](qint64 n) { ClassroomActions::recordPresenterPick(store, kToday, n); },
             .resetPresenterPicks = [this] { ClassroomActions::resetPresenterPicks(store, kToday); },
             .toggleAbsent = [this](qint64 n) { ClassroomActions::toggleAbsent(store, kToday, n); },
             .onClose = {}});
        tool->setRandom([this]() -> RandomSource& { return random; });
        hold(tool);
    }
    // Absent numbers merge attendance entries with the day's manually marked absences; away
    // numbers come from attendance alone.
    void push() override {
        const AppConfig& c = store.config();
        tool->setInputs({c.students, c.presenter,
                         absentNumbersOn(c.attendance, c.students, kToday, c.absences.value(kToday)),
                         awayNumbersOn(c.attendance, c.students, kToday), kToday});
    }
    // Reads today's picks from the saved file, so it checks what was stored rather than the tool's
    // own state.
    [[nodiscard]] QList<qint64> picks() { return saved().presenter.pickedByDate.value(kToday); }
};

AppConfig classOf(const QStringList& students) {
    AppConfig c;
    c.students = students;
    return c;
}

// Builds a group pairing log for one day with no extra field; at defaults to 0 unless a test sets
// it.
PairingLog groupLog(const QString& id, const QString& ymd, const QList<QStringList>& groups, qint64 at = 0) {
    return PairingLog{id, PairingKind::group, ymd, at, groups, std::nullopt};
}

} // namespace

class TestGroupTools : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(registerBuiltInFonts()); }

    // The expected fonts are written as quotients with 1.05 per character: 3.15 for three
    // characters, 2.1 for two.
    void nameFit_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("longest");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<GroupNameFit>("fit");
        // Lines of 42 are too low for one a line; three a line give only 35.6, not enough to beat 57.1.
        QTest::newRow("six of three") << qint64(6) << qint64(3) << 300.0 << 400.0
                                      << GroupNameFit{180.0 / 3.15, 2, 92, false};
        // A group of one with too little height: two a line at the least height, scrolling.
        QTest::newRow("one too low") << qint64(1) << qint64(3) << 40.0 << 400.0
                                     << GroupNameFit{(28.8), 2, 56, true};
        QTest::newRow("many too low") << qint64(12) << qint64(2) << 120.0 << 300.0
                                      << GroupNameFit{28.8, 2, 56, true};
        // A name of one character is measured as two.
        QTest::newRow("short name") << qint64(1) << qint64(1) << 100.0 << 100.0
                                    << GroupNameFit{(100.0 - 16) / 2.1, 1, 92, false};
        QTest::newRow("no names") << qint64(0) << qint64(3) << 100.0 << 100.0
                                  << GroupNameFit{84.0 / 3.15, 1, 56, false};
    }
    void nameFit() {
        QFETCH(qint64, count);
        QFETCH(qint64, longest);
        QFETCH(qreal, height);
        QFETCH(qreal, width);
        QFETCH(GroupNameFit, fit);
        // 128 and 56 are the same fixed arguments for every row; the rows vary only count,
        // longest, height and width.
        const GroupNameFit got = groupNameFit(count, longest, height, 128, 56, width);
        QCOMPARE(got.perLine, fit.perLine);
        QCOMPARE(got.scrolls, fit.scrolls);
        // Font and line height come from floating-point arithmetic, so they are compared within
        // 0.05.
        QVERIFY2(std::abs(got.font - fit.font) < 0.05, qPrintable(QString::number(got.font)));
        QVERIFY2(std::abs(got.lineHeight - fit.lineHeight) < 0.05, qPrintable(QString::number(got.lineHeight)));
    }

    // Length counts what a reader sees as one character: three jamo that form one syllable, and a
    // family emoji joined from several code points, each count as 1.
    void perceivedCharacters() {
        QCOMPARE(perceivedLength(u"김민준"_s), 3);
        QCOMPARE(perceivedLength(u"\u1100\u1161\u11A8"_s), 1); // one syllable written in three jamo
        QCOMPARE(perceivedLength(u"👩‍👩‍👧"_s), 1);
    }

    // Splitting by size rounds the group count up: 7 in twos gives 4 groups, 3 in eights gives 1,
    // and an empty roster still has 1.
    void countForSize_data() {
        QTest::addColumn<int>("students");
        QTest::addColumn<int>("size");
        QTest::addColumn<qint64>("groups");
        QTest::newRow("none") << 0 << 4 << qint64(1);
        QTest::newRow("7 in twos") << 7 << 2 << qint64(4);
        QTest::newRow("3 in eights") << 3 << 8 << qint64(1);
    }
    void countForSize() {
        QFETCH(int, students);
        QFETCH(int, size);
        QFETCH(qint64, groups);
        Groups g(classOf(rosterOf(students)));
        g.click(u"groups-split-bySize"_s);
        g.click(u"groups-size-"_s + QString::number(size));
        QCOMPARE(g.tool->groupCount(), groups);
        // The subtitle states the student count, the size and the resulting group count.
        QVERIFY(g.tool->subtitle().startsWith(QString::number(students) + u"명을 "_s + QString::number(size) +
                                              u"명씩 — "_s + QString::number(groups) + u"모둠이 됩니다"_s));
    }

    // Today's absentees start out of the groups (a number outside the roster is ignored) and print as absent.
    void outPrefilledAndPrinted() {
        // Number 40 is outside an eight-student roster, so only students 2 and 5 start out.
        Groups g(classOf(rosterOf(8)), {2, 5, 40});
        QCOMPARE(g.tool->out(), (QStringList{u"학생2"_s, u"학생5"_s}));
        QCOMPARE(g.label(u"groups-out"_s), u"2명 뺐어요"_s);
        QVERIFY(g.tool->subtitle().contains(u"2명 빼고"_s));
        g.click(u"groups-draw"_s);
        for (const StudentGroup& group : g.tool->groups())
            for (const Student& s : group)
                QVERIFY(s.name != u"학생2"_s && s.name != u"학생5"_s);
        g.click(u"groups-out"_s);
        // Tapping a chip in the open out list brings that student back, leaving only 학생2 out.
        g.click(u"groups-out-학생5"_s);
        QCOMPARE(g.tool->out(), QStringList{u"학생2"_s});
        // The launcher collects the pages that printing opens, so the test can read the written
        // HTML.
        test::RecordingPageLauncher launcher;
        g.click(u"groups-print"_s);
        QCOMPARE(launcher.opened.size(), 1);
        QFile page(launcher.opened.first());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains(u"2025년 3월 12일 수요일"_s));
        // The student still out today appears in the printed page.
        QVERIFY(html.contains(u"학생2"_s));
    }

    // With two students in groups of two both land in one group, so the pair cannot be separated
    // and the subtitle names them. Splitting into two groups instead puts them apart.
    void apartPairNamedUntilSeparated() {
        AppConfig c = classOf(rosterOf(2));
        c.seatApart = {SeatApart{u"a"_s, u"학생1"_s, u"학생2"_s, ApartHow::far}};
        Groups g(c);
        // The count is chosen first, but by-size mode then decides the split until by-groups mode
        // is chosen again.
        g.click(u"groups-count-2"_s);
        g.click(u"groups-split-bySize"_s);
        g.click(u"groups-size-2"_s);
        g.click(u"groups-draw"_s);
        QVERIFY(g.tool->subtitle().contains(u"떨어뜨릴 1쌍은 다른 모둠으로"_s));
        QVERIFY(g.tool->subtitle().contains(u"학생1·학생2는 못 갈랐어요"_s));
        g.click(u"groups-split-byGroups"_s);
        g.click(u"groups-draw"_s);
        QVERIFY(!g.tool->subtitle().contains(u"못 갈랐어요"_s));
    }

    // The restored split lists students no longer on the roster, plus student 1, who is out today.
    // Nothing remains to group, yet the split counts as recorded, so confirm is disabled.
    void restoreConfirmAndDraw() {
        AppConfig c = classOf(rosterOf(4));
        c.pairings = {groupLog(u"g1"_s, u"20250303"_s, {{u"학생1"_s, u"떠난아이"_s}, {u"전학간아이"_s}})};
        Groups g(c, {1});
        g.click(u"groups-history"_s);
        g.click(u"restore-group-g1"_s);
        // Everyone of that split has left or is out today: no groups, yet the split counts as recorded.
        QVERIFY(g.tool->groups().isEmpty());
        QVERIFY(g.tool->confirmed());
        QVERIFY(!g.find<QAbstractButton>(u"groups-confirm"_s)->isEnabled());
        // Students 2 to 4 are on today's roster but were not in that split, and the subtitle names
        // them.
        QVERIFY(g.tool->subtitle().contains(u"학생2·학생3·학생4은(는) 그때 없던 아이예요"_s));
        g.click(u"groups-draw"_s);
        QVERIFY(!g.tool->subtitle().contains(u"그때 없던"_s));
        // Confirm, change the mode, confirm again: two splits recorded.
        g.click(u"groups-confirm"_s);
        QCOMPARE(g.label(u"groups-confirm"_s), u"기록에 남겼어요"_s);
        g.click(u"groups-mode-random"_s);
        QVERIFY(g.find<QAbstractButton>(u"groups-confirm"_s)->isEnabled());
        g.click(u"groups-confirm"_s);
        const AppConfig saved = g.saved();
        QCOMPARE(saved.pairings.size(), 3);
        QCOMPARE(saved.pairings.last().kind, PairingKind::group);
        QCOMPARE(saved.pairings.last().ymd, kToday);
    }

    // Twenty-five logs whose at value rises with i, so g0 to g4 are the oldest five.
    void pickAllListsTwenty() {
        AppConfig c = classOf(rosterOf(4));
        for (int i = 0; i < 25; ++i)
            c.pairings << groupLog(u"g"_s + QString::number(i), u"202503"_s + QString::number(10 + i), {{u"학생1"_s}},
                                   i);
        Groups g(c);
        // History and pick-all stop at twenty splits.
        QCOMPARE(g.label(u"groups-history"_s), u"지난 모둠 20"_s);
        g.click(u"groups-history"_s);
        g.click(u"groups-pick-all"_s);
        QCOMPARE(g.tool->printPicks().size(), 20);
        QVERIFY(!g.tool->printPicks().contains(u"g0"_s)); // the oldest five cannot be chosen
        QCOMPARE(g.label(u"groups-print"_s), u"🖨 인쇄 20장"_s);
        // Once everything is picked the button clears the choice, and the second click empties it.
        QCOMPARE(g.label(u"groups-pick-all"_s), u"고른 것 지우기"_s);
        g.click(u"groups-pick-all"_s);
        QVERIFY(g.tool->printPicks().isEmpty());
    }

    // A chosen split deleted since prints no more: the split on screen prints instead, its names escaped.
    void printDeletedChoiceFallsBack() {
        // The first name holds markup, so the print test can check that names are escaped in the
        // HTML.
        AppConfig c = classOf({u"1 <b>굵게</b> 남"_s, u"2 나 여"_s, u"3 다 남"_s});
        c.pairings = {groupLog(u"g1"_s, u"20250303"_s, {{u"나"_s, u"다"_s}})};
        Groups g(c, {3});
        g.click(u"groups-draw"_s);
        g.click(u"groups-history"_s);
        g.click(u"pick-group-g1"_s);
        g.click(u"delete-group-g1"_s);
        QVERIFY(g.dialog());
        QCOMPARE(g.dialog()->text(),
                 u"3/3(월)에 확정한 모둠 활동 기록입니다.\n지우면 학생 기록의 함께한 횟수에서도 빠집니다."_s);
        // Declining the dialog keeps the log, as the saved count of 1 shows.
        g.dialog()->findChild<QPushButton*>(u"confirm-no"_s)->click();
        QCOMPARE(g.saved().pairings.size(), 1);
        // Deleted behind the tool's back: still chosen, but nothing of it is left to print.
        RecordsActions::removePairing(g.store, u"g1"_s);
        QCOMPARE(g.label(u"groups-print"_s), u"🖨 인쇄 1장"_s);
        test::RecordingPageLauncher launcher;
        g.click(u"groups-print"_s);
        QCOMPARE(launcher.opened.size(), 1);
        QFile page(launcher.opened.first());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains(u"2025년 3월 12일 수요일"_s));
        QVERIFY(!html.contains(u"3/3(월)"_s));
        QVERIFY(html.contains(u"&lt;b&gt;굵게&lt;/b&gt;"_s));
        QVERIFY(!html.contains(u"<b>굵게"_s));
    }

    // Cards fill rows of up to four at this width: 5 groups give rows of 4 and 1, and 9 give 4, 4
    // and 1.
    void boardsOfThreeFiveNine_data() {
        QTest::addColumn<int>("groups");
        QTest::addColumn<QList<int>>("rowStarts"); // index of the first card of each row
        QTest::newRow("3") << 3 << QList<int>{0};
        QTest::newRow("5") << 5 << QList<int>{0, 4};
        QTest::newRow("9") << 9 << QList<int>{0, 4, 8};
    }
    // Student 7 gets a long name so that one card needs a smaller fit. A new row starts wherever a
    // card's y is larger than the previous card's.
    void boardsOfThreeFiveNine() {
        QFETCH(int, groups);
        QFETCH(QList<int>, rowStarts);
        QStringList roster = rosterOf(35);
        roster[6] = u"7 남궁가나다라 남"_s;
        Groups g(classOf(roster));
        g.click(u"groups-count-"_s + QString::number(groups));
        g.click(u"groups-draw"_s);
        const QList<GroupCard*> cards = g.tool->board()->cards();
        QCOMPARE(cards.size(), groups);
        QList<int> starts;
        for (qsizetype i = 0; i < cards.size(); ++i)
            if (i == 0 || cards.at(i)->y() > cards.at(i - 1)->y())
                starts << int(i);
        QCOMPARE(starts, rowStarts);
        // One name size on every card, whatever the group sizes.
        for (GroupCard* card : cards) {
            QCOMPARE(card->fit(), cards.first()->fit());
            // The scroll area's name includes perLine, so it also checks the per-line count each
            // card reports.
            QVERIFY(card->findChild<QScrollArea*>(u"group-"_s + QString::number(cards.indexOf(card) + 1) +
                                                  u"-names-"_s + QString::number(card->fit().perLine)));
            for (NameChip* chip : card->findChildren<NameChip*>())
                QCOMPARE(chip->fontSize(), cards.first()->findChild<NameChip*>()->fontSize());
        }
    }

    // Pictures for a person to look at: 35 students in 5 and 9 groups with a long name, past splits, and the
    // presenter with a long name and the number board in edit mode; the sizes and palettes take turns.
    void pictures() {
        QStringList roster = rosterOf(35);
        roster[6] = u"7 남궁가온누리별하늘 여"_s;
        AppConfig c = classOf(roster);
        c.pairings = {groupLog(u"g1"_s, u"20250303"_s, {{u"학생1"_s, u"학생2"_s}, {u"학생3"_s, u"학생4"_s}})};
        c.attendance = {AttendanceEntry::fromJson(
            json::parse(R"({"id":"a","student":"학생4","kind":"absent","reason":"sick","from":"20250312"})").value())};
        const QList<std::tuple<QString, QSize, QString>> looks{{u"1920"_s, {1920, 1080}, u"mint"_s},
                                                               {u"1024"_s, {1024, 640}, u"cocoa"_s}};
        for (const auto& [name, size, palette] : looks) {
            const QString suffix = u'_' + name + u'_' + palette;
            {
                Groups g(c, {4}, palette);
                g.click(u"groups-count-5"_s);
                g.click(u"groups-draw"_s);
                QVERIFY(!test::saveScreenshot(g.root, size, u"groups_5"_s + suffix).isEmpty());
                g.click(u"groups-count-9"_s);
                g.click(u"groups-draw"_s);
                g.click(u"groups-history"_s);
                QVERIFY(!test::saveScreenshot(g.root, size, u"groups_9"_s + suffix).isEmpty());
            }
            // Everyone else has presented today: the next pick is the long name and ends the round.
            AppConfig picked = c;
            // Everyone except 4 and 7 has already presented today; 4 is absent through attendance,
            // so 7 is the only number left and picking it ends the round.
            QList<qint64> before;
            for (qint64 n = 1; n <= 35; ++n)
                if (n != 4 && n != 7)
                    before << n;
            picked.presenter.pickedByDate.insert(kToday, before);
            Presenter p(picked, palette);
            p.click(u"presenter-pick-button"_s);
            QCOMPARE(p.tool->shownNumber(), std::optional<qint64>(7));
            p.click(u"presenter-board"_s);
            p.click(u"presenter-edit-absent"_s);
            QVERIFY(!test::saveScreenshot(p.root, size, u"presenter"_s + suffix).isEmpty());
        }
    }

    // ---- presenter picker

    void roundsOfFive() {
        // The round ends exactly at the fifth pick; the sixth starts a new round at 1/5.
        Presenter p(classOf(rosterOf(5)));
        QCOMPARE(p.tool->pickTexts(), QStringList{u"아래 「뽑기」를 누르세요"_s});
        for (int i = 1; i <= 5; ++i) {
            p.click(u"presenter-pick-button"_s);
            QCOMPARE(p.tool->roundDone(), i == 5);
        }
        QCOMPARE(p.tool->subtitle(), u"모두 발표했습니다. 다음 사람을 뽑겠습니다."_s);
        QCOMPARE(p.label(u"presenter-pick-button"_s), u"다음 사람 뽑기"_s);
        QCOMPARE(p.tool->pickTexts().last(), u"이번 바퀴 마지막 — 모두 발표했어요"_s);
        QList<qint64> first = p.picks();
        // The picks come in random order, so they are sorted before comparing.
        std::sort(first.begin(), first.end());
        QCOMPARE(first, (QList<qint64>{1, 2, 3, 4, 5}));
        p.click(u"presenter-pick-button"_s);
        QVERIFY(p.tool->subtitle().startsWith(u"이번 바퀴 1/5명"_s));
        // A reset empties the round at once; the number on screen stays.
        const std::optional<qint64> shown = p.tool->shownNumber();
        // Reset empties the stored round, but the number on screen stays.
        p.click(u"presenter-reset"_s);
        QVERIFY(p.tool->subtitle().startsWith(u"이번 바퀴 0/5명"_s));
        QCOMPARE(p.tool->shownNumber(), shown);
        QVERIFY(p.picks().isEmpty());
    }

    // A to of 0 reaches the end of the roster. A from past the end gives only the last number, a
    // to below from gives an empty pool, and a to past the end is cut to the roster.
    void poolOfOneAndRanges_data() {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<QList<qint64>>("numbers");
        QTest::newRow("defaults") << qint64(1) << qint64(0) << QList<qint64>{1, 2, 3, 4};
        QTest::newRow("from above") << qint64(9) << qint64(0) << QList<qint64>{4};
        QTest::newRow("to below from") << qint64(3) << qint64(2) << QList<qint64>{};
        QTest::newRow("to above") << qint64(2) << qint64(99) << QList<qint64>{2, 3, 4};
    }
    void poolOfOneAndRanges() {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(QList<qint64>, numbers);
        AppConfig c = classOf(rosterOf(4));
        c.presenter.from = from;
        c.presenter.to = to;
        Presenter p(c);
        QCOMPARE(p.tool->numbers(), numbers);
        // With one number every pick shows it and ends the round at once; with none, a pick shows
        // nothing and the caption says zero remain.
        if (numbers.size() == 1) {
            for (int i = 0; i < 3; ++i) {
                p.click(u"presenter-pick-button"_s);
                QCOMPARE(p.tool->shownNumber(), std::optional(numbers.first()));
                QVERIFY(p.tool->roundDone());
            }
        }
        if (numbers.isEmpty()) {
            p.click(u"presenter-pick-button"_s);
            QVERIFY(!p.tool->shownNumber());
            QCOMPARE(p.find<BoardLabel>(u"presenter-caption"_s)->text(), u"아직 0명 남았어요"_s);
            QVERIFY(p.tool->subtitle().startsWith(u"이번 바퀴 0/0명"_s));
        }
    }

    // Picked, marked absent (out of the round), then present again (back in the round); away numbers cannot be
    // changed here.
    void absencesOnTheBoard() {
        // Student 4 is absent through attendance for today only, so the pool starts without 4.
        AppConfig c = classOf(rosterOf(6));
        c.attendance = {AttendanceEntry::fromJson(json::parse(
            R"({"id":"a","student":"학생4","kind":"absent","reason":"sick","from":"20250312","to":"20250312"})")
                                                         .value())};
        Presenter p(c);
        QCOMPARE(p.tool->pool().pool, (QList<qint64>{1, 2, 3, 5, 6}));
        p.click(u"presenter-pick-button"_s);
        const qint64 picked = *p.tool->shownNumber();
        QCOMPARE(p.tool->round(), QList<qint64>{picked});
        p.click(u"presenter-board"_s);
        QCOMPARE(p.label(u"presenter-board"_s), u"번호판 접기"_s);
        auto* cell = p.find<NumberCell>(u"presenter-number-"_s + QString::number(picked));
        QVERIFY(cell->look().picked);
        // Outside absence editing a tap on a number changes nothing stored.
        QTest::mouseClick(cell, Qt::LeftButton); // not editing: nothing
        QVERIFY(p.saved().absences.isEmpty());
        p.click(u"presenter-edit-absent"_s);
        QCOMPARE(p.find<BoardLabel>(u"presenter-note"_s)->text(), u"오늘 안 온 아이를 누르세요"_s);
        // In editing, a tap marks the picked number absent for today and takes it out of the
        // round. A manually marked cell keeps full opacity, and a second tap returns the number to
        // the round.
        QTest::mouseClick(cell, Qt::LeftButton);
        QCOMPARE(p.saved().absences.value(kToday), QList<qint64>{picked});
        QVERIFY(p.tool->round().isEmpty());
        QVERIFY(cell->look().absent);
        QCOMPARE(cell->opacity(), 1.0);
        QTest::mouseClick(cell, Qt::LeftButton);
        QCOMPARE(p.tool->round(), QList<qint64>{picked});
        auto* away = p.find<NumberCell>(u"presenter-number-4"_s);
        QVERIFY(!away->toolTip().isEmpty());
        // Number 4 is absent through attendance, so tapping it changes nothing stored. After
        // editing is left it shows faded at 0.35, and the note counts it.
        QTest::mouseClick(away, Qt::LeftButton);
        QVERIFY(p.saved().absences.isEmpty());
        p.click(u"presenter-edit-absent"_s);
        QCOMPARE(p.find<BoardLabel>(u"presenter-note"_s)->text(), u"출결에 적힌 1명은 저절로 빠져 있어요"_s);
        QCOMPARE(away->opacity(), 0.35);
    }

    // A blank roster line keeps its number out of play; nobody after it drops out.
    void blankLine() {
        // Numbers follow line positions: the blank second line keeps number 2 out without moving 3
        // and 4 down.
        Presenter p(classOf({u"1 가"_s, u""_s, u"3 다"_s, u"4 라"_s}));
        QCOMPARE(p.tool->numbers(), (QList<qint64>{1, 3, 4}));
        p.click(u"presenter-board"_s);
        QVERIFY(!p.find(u"presenter-number-2"_s));
        QCOMPARE(p.find<NumberCell>(u"presenter-number-4"_s)->text(), u"4 라"_s);
    }

    // The picker alone, its picks kept in memory as the store would keep them, so 500 picks stay quick.
    void fiveHundredPicks() {
        // Built without Folder or a store. The record callback adds the pick to the local inputs
        // and pushes them straight back. It captures tool by reference, which is assigned before
        // any click.
        QWidget root;
        BoardTheme::place(&root, BoardTheme{});
        PresenterPicker::Inputs in{rosterOf(7), {}, {}, {}, kToday};
        PresenterPicker* tool = nullptr;
        tool = new PresenterPicker({.recordPresenterPick =
                                        [&](qint64 n) {
                                            // Today's list gets the new number appended, and
                                            // copyWith replaces only the picks.
                                            PresenterPicks picks = in.presenter.pickedByDate;
                                            picks.insert(kToday, picks.value(kToday) << n);
                                            in.presenter = in.presenter.copyWith({.pickedByDate = picks});
                                            tool->setInputs(in);
                                        },
                                    .resetPresenterPicks = {},
                                    .toggleAbsent = {},
                                    .onClose = {}},
                                   &root);
        RandomSource random(5);
        tool->setRandom([&random]() -> RandomSource& { return random; });
        tool->setInputs(in);
        auto* button = tool->findChild<QAbstractButton*>(u"presenter-pick-button"_s);
        QList<qint64> round;
        // 500 picks cover 71 full rounds of seven plus three picks. Within a round no number
        // repeats, and the round is done at every seventh pick, after which tracking starts over.
        for (int i = 0; i < 500; ++i) {
            button->click();
            const qint64 n = *tool->shownNumber();
            QVERIFY2(!round.contains(n), qPrintable(QString::number(i)));
            round << n;
            if (round.size() == 7) {
                QVERIFY(tool->roundDone());
                round.clear();
            }
        }
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestGroupTools)
#include "tst_group_tools.moc"
