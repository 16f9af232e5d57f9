/*
 * Qt Test cases for the start-up section of the settings page, the three-step setup wizard and a
 * whole first run, all driven through real widgets over a real ConfigStore in a temporary folder.
 * Stage builds the board window, places the theme and ScreenServices on it and supplies WindowOps
 * whose display moves end only when the fake timers are advanced. Tests click widgets by object
 * name, then read back both the in-memory config and config.json after a forced save, and check
 * display moves through the steps in display-move.log. Nothing timed runs on its own: zero-delay
 * work, moves and the keep countdown each need timers.advance() before their results can be
 * checked.
 */
#include "app/board/board_page.h"
#include "app/veltro_app.h"
#include "app/window_ops.h"
#include "core/data/neis_test_answers.h"
#include "core/data/roster_import.h"
#include "core/logic/classroom/roster.h"
#include "core/model/json.h"
#include "core/store/config_store.h"
#include "core/theme/board_label.h"
#include "core/theme/fonts.h"
#include "core/theme/pill.h"
#include "features/settings/class_section.h"
#include "features/settings/settings_page.h"
#include "features/settings/settings_tile.h"
#include "features/settings/setup_wizard.h"
#include "features/settings/startup_section.h"
#include "platform/linux/xdg_autostart.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/fixtures.h"
#include "support/http_test_server.h"
#include "support/temp_app_folder.h"
#include "support/test_files.h"
#include "support/ui_screenshot.h"
#include "support/ui_two_screens.h"
#include "support/ui_typing.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QThreadPool>

using namespace Qt::StringLiterals;
using namespace veltro;
using test::HttpAnswer;

namespace {

// The class document in config.json as written after every change so far.
Json savedConfig(ConfigStore& store, const test::TempAppFolder& folder) {
    // The store writes asynchronously, so the save is awaited in real time with qWaitFor; a save
    // that never ends aborts the run, since every later comparison would read a stale file. The
    // file holds an object whose "config" member is the class document returned here.
    QFuture<void> saved = store.save();
    if (!QTest::qWaitFor([&] { return saved.isFinished(); }))
        qFatal("the save never ended");
    return json::parse(test::readFile(folder.file(u"config.json"_s))).value()["config"];
}

// The window's starting bounds; tests compare against them to prove that a cancelled move left the
// window alone or that a rollback restored it exactly.
constexpr QRect kWindowed(200, 150, 1100, 700);
constexpr qint64 kMoveMs = 750; // the three pauses of a move between displays

// A board window over the real configuration store of a private folder, on the two test displays, with a
// start-at-login entry in a private autostart folder. Moving the window takes the pauses on fake timers.
struct Stage {
    // Declaration order matters: members are destroyed in reverse, so the window and every page
    // parented to it go before the entry, the store, the timers and the clock that those pages
    // were given.
    test::TempAppFolder folder;
    test::FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(8, 30))};
    // Timers on the fake clock fire only inside advance(ms), so a test decides exactly when a move
    // pause or a countdown second passes.
    test::FakeTimers timers{&clock};
    ConfigStore store{nullptr, clock};
    // The template places the autostart folder under /tmp with a unique suffix; the folder is
    // removed when the Stage is destroyed.
    QTemporaryDir autostart{u"/tmp/vauto-XXXXXX"_s};
    // Held by pointer because its folder is known only in the constructor, which may be given a
    // replacement folder.
    std::unique_ptr<XdgAutostartEntry> entry;
    QWidget window;
    // Counts the calls of the setup wizard's finish callback made by openRosterStep.
    int done = 0;

    // `autostartFolder` replaces the private autostart folder.
    explicit Stage(const std::optional<QString>& displayId = {}, bool fullScreen = false,
                   const QString& autostartFolder = {}) {
        // Loading comes first so that the update below and every later read work on the loaded
        // configuration.
        store.load();
        if (displayId)
            store.update([&](const AppConfig& c) {
                return c.copyWith({.startup = c.startup.copyWith({.displayId = *displayId})});
            });
        // An empty autostartFolder means the private temporary folder; startAtLoginRefused passes
        // a path that cannot become a folder.
        entry = std::make_unique<XdgAutostartEntry>(autostartFolder.isEmpty() ? autostart.path() : autostartFolder);
        BoardTheme::place(&window, BoardTheme{});
        // Only the configuration store is supplied; the other four store slots, the sound and the
        // fonts stay null, and neisBase stays empty so no test here reaches a network.
        ScreenServices::place(&window, {.stores = {&store, nullptr, nullptr, nullptr, nullptr},
                                        .clock = &clock,
                                        .timers = &timers,
                                        .sound = nullptr,
                                        .neisBase = {},
                                        .startupEntry = entry.get(),
                                        .window = windowOps(),
                                        .fonts = nullptr});
        // Geometry is set before show and full screen entered after it, so leaving full screen
        // later returns to kWindowed.
        window.setGeometry(kWindowed);
        window.show();
        if (fullScreen)
            toggleFullScreen(window);
        // Makes the window active so that synthetic clicks and key presses reach its children.
        QApplication::setActiveWindow(&window);
    }

    // The lambdas capture this, so the returned WindowOps is valid only while this Stage lives.
    WindowOps windowOps() {
        return {
            .displays = [] { return displays(); },
            .windowSpot = [this] { return veltro::windowSpot(window); },
            .showOnDisplay =
                [this](const QString& id, const Done& finished) {
                    // leaveFullScreen clears the state, so it is read first; moving a windowed
                    // frame and then re-entering full screen makes the window fill the new display
                    // in the same mode it had on the old one.
                    const bool wasFullScreen = window.isFullScreen();
                    leaveFullScreen(window);
                    moveToDisplay(window, id);
                    if (wasFullScreen)
                        toggleFullScreen(window);
                    // The finished callback runs only after kMoveMs fake milliseconds, which is
                    // why tests advance by kMoveMs before looking for the keep question.
                    timers.start(kMoveMs, finished);
                },
            .backToSpot =
                [this](const WindowSpot& spot, const Done& finished) {
                    // The saved bounds are applied while windowed and full screen is re-entered
                    // afterwards, so a full-screen spot still comes back to its own display.
                    leaveFullScreen(window);
                    window.setGeometry(spot.bounds);
                    if (spot.fullScreen)
                        toggleFullScreen(window);
                    timers.start(kMoveMs, finished);
                },
        };
    }

    // Two passes, because delivering posted events can post more; deleteLater requests are only
    // carried out outside an event loop when DeferredDelete is sent explicitly, so closed dialogs
    // are really gone before the next named() lookup.
    static void settle() {
        for (int i = 0; i < 2; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // findChild searches the whole tree under the window and returns null when no child has the
    // name or it is not a T.
    template <class T = QWidget> [[nodiscard]] T* named(const QString& name) const {
        return window.findChild<T*>(name);
    }
    // Settling first lets pending shows and layouts finish so the widget is visible at its final
    // size; settling after runs whatever the click posted. A missing or hidden widget fails the
    // test with its name.
    void click(const QString& name) const {
        settle();
        QWidget* widget = named(name);
        QVERIFY2(widget && widget->isVisible(), qPrintable(name));
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        settle();
    }
    // Assumes a BoardLabel of that name exists; a missing one is a null dereference rather than a
    // test failure.
    [[nodiscard]] QString text(const QString& name) const { return named<BoardLabel>(name)->text(); }
    // The setup wizard over the window, moved on to its roster step.
    SetupWizard* openRosterStep() {
        // The wizard is parented to the window, so deleting the window or the wizard itself ends
        // it; its finish callback only counts.
        auto* wizard = new SetupWizard([this] { ++done; }, &window);
        wizard->resize(1280, 800);
        wizard->show();
        // One press of the next button moves the wizard from its school step to its roster step.
        click(u"setup-next"_s);
        return wizard;
    }

    [[nodiscard]] Json onDisk() { return savedConfig(store, folder); }
    // Reads config.json rather than memory, so a match also proves the choice was saved; an absent
    // displayId becomes "(none)".
    [[nodiscard]] QString storedDisplay() {
        const Json startup = onDisk()["startup"];
        return startup.contains("displayId") ? QString::fromStdString(startup["displayId"].get<std::string>())
                                             : u"(none)"_s;
    }
    // The steps of the last move, without their times.
    [[nodiscard]] QStringList moveLog() const {
        // The log is kept in the private folder and rewritten per move; each line has its time,
        // two spaces, then the step.
        QStringList steps;
        const QString text = QString::fromUtf8(test::readFile(folder.file(u"display-move.log"_s)));
        for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
            steps << line.section(u"  "_s, 1);
        return steps;
    }
};

// The settings page on its "화면과 실행" group, in the stage's window.
SettingsPage* openStartup(Stage& stage) {
    // The page's close callback does nothing; the page is parented to the window and sized to it.
    auto* page = new SettingsPage([] {}, &stage.window);
    page->resize(stage.window.size());
    page->showGroup(SettingsPage::Group::classroomTv);
    page->show();
    // Zero-delay timers run here, among them the read of the autostart entry that startAtLogin
    // shows to be deferred.
    stage.timers.advance(0);
    Stage::settle();
    return page;
}

// The log of a move nobody confirmed: the choice, the move, the question, the return and its end.
const QStringList kRolledBack{u"2번 · 1280×800 고름"_s, u"옮김"_s, u"물음창"_s, u"되돌리는 중"_s, u"되돌림"_s};

} // namespace

class TestSetup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Registered once for all cases so that labels measure text with the same fonts whenever
    // wrapping and dialog sizes are compared.
    void initTestCase() { registerBuiltInFonts(); }

    // ---- the start-up section

    void displaysAreListedAndChosen() {
        // DP-7 is none of the two test displays, so the stored choice counts as a display that is
        // not connected.
        Stage s(u"DP-7"_s);
        openStartup(s);
        auto* section = s.named<StartupSection>(u"settings-section-startup"_s);
        QVERIFY(section);
        // The two test displays are listed in order with their sizes: 1920×1080 first and 1280×800
        // second.
        QCOMPARE(section->shownDisplays().size(), 2);
        QCOMPARE(s.named<QAbstractButton>(u"startup-display-1"_s)->text(), u"1번 · 1920×1080"_s);
        QCOMPARE(s.named<QAbstractButton>(u"startup-display-2"_s)->text(), u"2번 · 1280×800"_s);
        QCOMPARE(s.text(u"startup-heading-note"_s), StartupSection::headingNote(2));
        // A stored display that is not connected: the note, and no entry chosen.
        QVERIFY(s.named(u"startup-display-missing"_s)->isVisible());
        for (const QString& key : {u"auto"_s, u"1"_s, u"2"_s})
            QVERIFY(!s.named<Pill>(u"startup-display-"_s + key)->isSelected());
        // "윈도우가 두는 대로" forgets the display at once and moves nothing.
        s.click(u"startup-display-auto"_s);
        // Choosing the automatic placement removes displayId from the saved file at once, without
        // any question dialog or move.
        QCOMPARE(s.storedDisplay(), u"(none)"_s);
        QVERIFY(s.named<Pill>(u"startup-display-auto"_s)->isSelected());
        QVERIFY(!s.named(u"startup-display-missing"_s)->isVisible());
        QCOMPARE(s.window.geometry(), kWindowed);
        QVERIFY(!s.named<QDialog>(u"move-display"_s));
    }

    // One row starts windowed with nothing stored; the other starts full screen with the first
    // display stored, so the rollback must restore both the mode and the old stored id.
    void aMoveNobodyAnswersGoesBack_data() {
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<QString>("before");
        QTest::newRow("windowed, no display stored") << false << QString();
        QTest::newRow("full screen on the first") << true << u"HDMI-1"_s;
    }
    void aMoveNobodyAnswersGoesBack() {
        QFETCH(bool, fullScreen);
        QFETCH(QString, before);
        // An empty string in the data stands for no stored display at all.
        Stage s(before.isEmpty() ? std::nullopt : std::optional(before), fullScreen);
        openStartup(s);
        // Captured after the page opened, before any move, to compare with the bounds after the
        // rollback.
        const QRect bounds = s.window.geometry();
        s.click(u"startup-display-2"_s);
        // Confirming the move stores HDMI-2 and moves the window at once, before the keep
        // question; the rollback later has to undo both.
        s.click(u"move-display-ok"_s);
        QCOMPARE(s.storedDisplay(), u"HDMI-2"_s);
        QCOMPARE(s.window.screen()->name(), u"HDMI-2"_s);
        QCOMPARE(s.window.isFullScreen(), fullScreen);
        // Ending the move pause delivers the finished callback, which raises the keep question.
        s.timers.advance(kMoveMs);
        s.settle();
        auto* keep = s.named<KeepDisplayDialog>(u"keep-display"_s);
        QVERIFY(keep && keep->isVisible());
        // Centred on the display the board moved to.
        QVERIFY(QRect(1920, 0, 1280, 800).contains(keep->geometry().center()));
        // The countdown starts at ten and drops one per fake second: after 1000 ms it says nine,
        // after 8000 ms more it says one.
        QCOMPARE(s.text(u"keep-display-text"_s), KeepDisplayDialog::noteFor(10));
        s.timers.advance(1000);
        QCOMPARE(s.text(u"keep-display-text"_s), KeepDisplayDialog::noteFor(9));
        s.timers.advance(8000);
        QCOMPARE(s.text(u"keep-display-text"_s), KeepDisplayDialog::noteFor(1));
        // The section reports busy for the whole question, which is what keeps further display
        // taps from starting a second move.
        QVERIFY(s.named<StartupSection>(u"settings-section-startup"_s)->busy());
        // The tenth second closes the question and starts the way back, which itself takes another
        // kMoveMs.
        s.timers.advance(1000);
        s.settle();
        QVERIFY(!s.named(u"keep-display"_s));
        s.timers.advance(kMoveMs);
        s.settle();
        QCOMPARE(s.window.isFullScreen(), fullScreen);
        QCOMPARE(s.window.screen()->name(), u"HDMI-1"_s);
        // Bounds are compared only for the windowed row; a full-screen window takes the display's
        // size instead.
        if (!fullScreen)
            QCOMPARE(s.window.geometry(), bounds);
        QCOMPARE(s.storedDisplay(), before.isEmpty() ? u"(none)"_s : before);
        QCOMPARE(s.moveLog(), kRolledBack);
        QVERIFY(!s.named<StartupSection>(u"settings-section-startup"_s)->busy());
    }

    void aMoveAnsweredStaysOrStops() {
        Stage s;
        openStartup(s);
        // "그만두기": two lines, nothing else.
        s.click(u"startup-display-2"_s);
        // Cancelling the move question logs only the choice and the refusal, stores nothing, moves
        // nothing and leaves no timer pending.
        s.click(u"move-display-cancel"_s);
        QCOMPARE(s.moveLog(), (QStringList{u"2번 · 1280×800 고름"_s, u"그만두기 — 옮기지 않음"_s}));
        QCOMPARE(s.storedDisplay(), u"(none)"_s);
        QCOMPARE(s.window.geometry(), kWindowed);
        QCOMPARE(s.timers.pendingCount(), 0);

        // "네, 여기예요": kept.
        s.click(u"startup-display-2"_s);
        // A second tap while the move runs starts nothing.
        s.click(u"startup-display-1"_s);
        QCOMPARE(s.window.findChildren<QDialog*>(u"move-display"_s).size(), 1);
        s.click(u"move-display-ok"_s);
        s.timers.advance(kMoveMs);
        s.click(u"keep-display-yes"_s);
        // Twenty seconds is past the whole countdown, so any rollback would have shown up in the
        // log; the "yes" answer must have stopped it.
        s.timers.advance(20'000);
        QCOMPARE(s.moveLog(), (QStringList{u"2번 · 1280×800 고름"_s, u"옮김"_s, u"물음창"_s, u"그대로 두기"_s}));
        QCOMPARE(s.storedDisplay(), u"HDMI-2"_s);
        QCOMPARE(s.window.screen()->name(), u"HDMI-2"_s);
        QVERIFY(s.named<Pill>(u"startup-display-2"_s)->isSelected());
    }

    void aMoveOutlivesItsPage() {
        Stage s(u"HDMI-1"_s);
        SettingsPage* page = openStartup(s);
        s.click(u"startup-display-2"_s);
        s.click(u"move-display-ok"_s);
        // The page closes while the window moves: the question still comes, and no answer still goes back.
        delete page;
        s.timers.advance(kMoveMs);
        QVERIFY(s.named(u"keep-display"_s));
        // The full countdown plus the pause of the way back.
        s.timers.advance(KeepDisplayDialog::kSeconds * 1000 + kMoveMs);
        s.settle();
        QCOMPARE(s.window.geometry(), kWindowed);
        QCOMPARE(s.storedDisplay(), u"HDMI-1"_s);
        QCOMPARE(s.moveLog(), kRolledBack);
    }

    // Both questions show every word, at any length of the display's name: each text gets the height its
    // wrapped lines need, and the buttons stay inside the dialog.
    void theQuestionsShowTheirWholeText_data() {
        // The unbroken row has sixty identical syllables with no space, so the label must break
        // inside a word to fit.
        QTest::addColumn<QString>("label");
        QTest::newRow("short") << u"2번 · 1280×800"_s;
        QTest::newRow("long") << u"2번 · 교실 뒤편 벽에 걸린 아주 큰 텔레비전 화면 (HDMI 연결, 3840×2160)"_s;
        QTest::newRow("unbroken") << u"2번 · "_s + QString(60, u'가');
    }
    void theQuestionsShowTheirWholeText() {
        QFETCH(QString, label);
        Stage s;
        // Both questions are raised directly with no callbacks, so neither answer matters; the
        // keep question also gets the stage's timers for its countdown.
        askMoveDisplay(&s.window, label, {});
        (void)askKeepDisplay(&s.window, label, s.timers, std::nullopt, {});
        Stage::settle();
        for (const QString& key : {u"move-display"_s, u"keep-display"_s}) {
            auto* dialog = s.named<QDialog>(key);
            QVERIFY2(dialog && dialog->isVisible(), qPrintable(key));
            for (const BoardLabel* text : dialog->findChildren<BoardLabel*>()) {
                const QString where = key + u": "_s + text->text();
                // A label shorter than heightForWidth at its own width would clip its wrapped last
                // line.
                QVERIFY2(text->width() > 0 && text->height() >= text->heightForWidth(text->width()), qPrintable(where));
                QVERIFY2(!text->cutsText(), qPrintable(where));
                QVERIFY2(dialog->rect().contains(text->geometry()), qPrintable(where));
            }
            for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
                QVERIFY2(dialog->rect().contains(button->geometry()), qPrintable(key + u" "_s + button->text()));
        }
    }

    void startAtLogin() {
        Stage s;
        // Built by hand instead of with openStartup, which advances the timers and would hide the
        // tile's disabled state before the entry is read.
        auto* page = new SettingsPage([] {}, &s.window);
        page->resize(s.window.size());
        page->showGroup(SettingsPage::Group::classroomTv);
        page->show();
        Stage::settle();
        // Not tappable before the entry was read.
        auto* tile = s.named<SettingsTile>(u"startup-autostart"_s);
        QVERIFY(!tile->isEnabled());
        // The entry read is scheduled with zero delay; after it the tile is enabled and shows the
        // entry as off.
        s.timers.advance(0);
        QVERIFY(tile->isEnabled());
        QVERIFY(!tile->isOn());

        // Turning it on writes the autostart file and saves autoStart true; turning it off removes
        // the file and saves false, with no error shown either way.
        s.click(u"startup-autostart"_s);
        QVERIFY(tile->isOn());
        QVERIFY(QFileInfo::exists(s.entry->filePath()));
        QCOMPARE(s.onDisk()["startup"]["autoStart"].get<bool>(), true);
        s.click(u"startup-autostart"_s);
        QVERIFY(!tile->isOn());
        QVERIFY(!QFileInfo::exists(s.entry->filePath()));
        QCOMPARE(s.onDisk()["startup"]["autoStart"].get<bool>(), false);
        QVERIFY(!s.named(u"startup-autostart-error"_s)->isVisible());
    }

    void startAtLoginRefused() {
        // An autostart folder that cannot be made: a plain file stands where it should be.
        QTemporaryDir blocked(u"/tmp/vauto-XXXXXX"_s);
        // The path is created as an empty plain file, so making the autostart folder at that path
        // has to fail.
        const QString folder = blocked.filePath(u"autostart"_s);
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Stage s({}, false, folder);
        openStartup(s);
        // The refused switch stays off, shows its error label in the error colour and leaves
        // autoStart false on disk.
        s.click(u"startup-autostart"_s);
        QVERIFY(!s.named<SettingsTile>(u"startup-autostart"_s)->isOn());
        QVERIFY(s.named(u"startup-autostart-error"_s)->isVisible());
        QCOMPARE(s.named<BoardLabel>(u"startup-autostart-error"_s)->effectiveColor(), QColor(0xFFD64545));
        QCOMPARE(s.onDisk()["startup"]["autoStart"].get<bool>(), false);
    }

    // ---- the wizard

    void rosterLinesAreNumberedAnew_data() {
        // Rows show the numbering rules: a typed leading number is dropped and the lines are
        // numbered again from 1, space-only lines are dropped, outer spaces including U+3000 are
        // trimmed and inner spaces kept.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("numbers, a blank line, spaces")
            << u"3 김가람\n   \n  이 나래 \u3000"_s << QStringList{u"1 김가람"_s, u"2 이 나래"_s};
        QTest::newRow("empty field") << QString() << QStringList{};
        // "7" and " 12 " hold only a number and are dropped, so only the one name remains,
        // numbered 1.
        QTest::newRow("a number alone") << u"7\n박다온\n 12 "_s << QStringList{u"1 박다온"_s};
    }
    void rosterLinesAreNumberedAnew() {
        QFETCH(QString, typed);
        QFETCH(QStringList, stored);
        Stage s;
        s.openRosterStep();
        s.named<QPlainTextEdit>(u"setup-roster-text"_s)->setPlainText(typed);
        s.click(u"setup-roster-apply"_s);
        QCOMPARE(s.store.config().students, stored);
        // After applying, the field is rewritten with the stored lines, and the status names how
        // many students went in.
        QCOMPARE(s.named<QPlainTextEdit>(u"setup-roster-text"_s)->toPlainText(), stored.join(u'\n'));
        QCOMPARE(s.named<SetupRosterStep>(u"setup-roster"_s)->status(),
                 QString::number(stored.size()) + u"명을 넣었어요"_s);
        QCOMPARE(s.onDisk()["students"].size(), size_t(stored.size()));
    }

    void rosterFromAFile() {
        Stage s;
        s.openRosterStep();
        // Opens the file chooser from the step, checks its filter, points it at a fixture and
        // answers with the typed file name.
        const auto choose = [&s](const QString& fixture) {
            s.click(u"setup-roster-file"_s);
            auto* dialog = s.named<QFileDialog>(u"setup-roster-dialog"_s);
            QVERIFY(dialog);
            QCOMPARE(dialog->nameFilters(), QStringList{u"명단 표 (*.csv *.txt *.xlsx *.xls)"_s});
            // The chooser's own file list fills later; the name typed into its field is what it answers.
            const QFileInfo file(test::fixturePath(u"import/"_s + fixture));
            dialog->setDirectory(file.absolutePath());
            dialog->findChild<QLineEdit*>(u"fileNameEdit"_s)->setText(file.fileName());
            static_cast<QDialog*>(dialog)->accept();
            s.settle();
        };
        auto* step = s.named<SetupRosterStep>(u"setup-roster"_s);
        // A CP949-encoded CSV; it is read on a worker, so the roster is polled with QTRY until its
        // first two rows arrive.
        choose(u"roster-cp949.csv"_s);
        const QStringList two{u"1 사아자 남"_s, u"2 차카타 여"_s};
        QTRY_COMPARE(s.store.config().students.mid(0, 2), two);
        QCOMPARE(step->status(), QString::number(s.store.config().students.size()) + u"명을 넣었어요"_s);
        const QStringList before = s.store.config().students;
        // An old-format .xls is refused with its own message and leaves the roster from the CSV
        // untouched.
        choose(u"roster-old.xls"_s);
        QTRY_COMPARE(step->status(), kRosterOldXls.toString());
        QCOMPARE(s.store.config().students, before);
    }

    // The file is read on a worker; an answer after the wizard went changes nothing and touches nothing.
    void rosterFileAnsweredAfterTheStepWent() {
        Stage s;
        auto* wizard = s.openRosterStep();
        // The worker is started and the wizard deleted before it can answer; waitForDone lets the
        // worker finish, and settle plus processEvents deliver any queued answer, which must not
        // reach the store.
        s.named<SetupRosterStep>(u"setup-roster"_s)->applyFile(test::fixturePath(u"import/roster-27.csv"_s));
        delete wizard;
        QThreadPool::globalInstance()->waitForDone();
        Stage::settle();
        QCoreApplication::processEvents();
        QVERIFY(s.store.config().students.isEmpty());
    }

    // The roster goes in as the student manager's does: today's marks follow their students, and a roster
    // past the class's bounds is refused whole.
    void rosterIsStoredAsTheClassStoresIt() {
        Stage s;
        // A class of two with an absence recorded for student number 2 on the clock's day.
        s.store.update([](const AppConfig& c) {
            auto absences = c.absences;
            absences.insert(u"20250304"_s, QList<qint64>{2});
            return c.copyWith({.students = QStringList{u"1 가"_s, u"2 나"_s}, .absences = absences});
        });
        s.openRosterStep();
        auto* field = s.named<QPlainTextEdit>(u"setup-roster-text"_s);
        // "4) 나 F" becomes "1 나 여": the "4)" number is dropped and F is written as 여; since 나 was
        // number 2 and is now number 1, today's absence 2 becomes 1.
        field->setPlainText(u"4) 나 F\n다"_s);
        s.click(u"setup-roster-apply"_s);
        const AppConfig& c = s.store.config();
        QCOMPARE(c.students, (QStringList{u"1 나 여"_s, u"2 다"_s}));
        QCOMPARE(c.absences.value(u"20250304"_s), QList<qint64>{1});
        QVERIFY(c.studentJoined.isEmpty()); // a roster of the setup is the class's first
        QStringList many;
        // One name more than kMaxRosterStudents, so the whole roster is refused and the two stored
        // students stay.
        for (qsizetype i = 0; i <= kMaxRosterStudents; ++i)
            many << u"학생"_s + QString::number(i);
        field->setPlainText(many.join(u'\n'));
        s.click(u"setup-roster-apply"_s);
        QCOMPARE(s.named<SetupRosterStep>(u"setup-roster"_s)->status(), tooManyStudentsText());
        QCOMPARE(s.store.config().students, (QStringList{u"1 나 여"_s, u"2 다"_s}));
    }

    // Every roster the teacher gives in the setup is the class's first: typed, typed again and corrected,
    // then a file, and nobody is marked as joined on the day of the setup.
    void everyRosterOfTheSetupIsTheFirst() {
        Stage s;
        s.openRosterStep();
        auto* field = s.named<QPlainTextEdit>(u"setup-roster-text"_s);
        // Clicking focuses the field and Ctrl+A selects its text, so the first typed name replaces
        // everything; each name ends with Return, then the roster is applied.
        const auto type = [&](const QStringList& names) {
            s.click(u"setup-roster-text"_s);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            for (const QString& name : names) {
                test::typeText(field, name);
                QTest::keyClick(field, Qt::Key_Return);
            }
            s.click(u"setup-roster-apply"_s);
        };
        type({u"김가람"_s, u"이나래"_s});
        QCOMPARE(s.store.config().students, (QStringList{u"1 김가람"_s, u"2 이나래"_s}));
        type({u"김가람"_s, u"이나래"_s, u"박다온"_s, u"최라온"_s});
        QCOMPARE(s.store.config().students.size(), 4);
        QVERIFY(s.store.config().studentJoined.isEmpty());
        // A shorter roster replaces the longer one whole, numbered from 1 again.
        type({u"정마루"_s});
        QCOMPARE(s.store.config().students, QStringList{u"1 정마루"_s});
        s.named<SetupRosterStep>(u"setup-roster"_s)->applyFile(test::fixturePath(u"import/roster-27.csv"_s));
        QTRY_COMPARE(s.store.config().students.size(), 27);
        QVERIFY(s.store.config().studentJoined.isEmpty());
        // Checked on disk too: the saved studentJoined list is empty after four rosters of the
        // setup.
        QCOMPARE(s.onDisk()["studentJoined"].size(), size_t(0));
    }

    // A join day the class had before the setup stays with its student; only the setup's own rosters
    // count as first ones.
    void joinDaysFromBeforeTheSetupStay() {
        Stage s;
        // Before the setup, student 나 already has a join day.
        s.store.update([](const AppConfig& c) {
            JoinDays joined;
            joined.insert(u"나"_s, u"20250210"_s);
            return c.copyWith({.students = QStringList{u"1 가"_s, u"2 나"_s}, .studentJoined = joined});
        });
        s.openRosterStep();
        auto* field = s.named<QPlainTextEdit>(u"setup-roster-text"_s);
        field->setPlainText(u"다"_s);
        s.click(u"setup-roster-apply"_s);
        // A roster without 나 keeps no join days at all.
        QVERIFY(s.store.config().studentJoined.isEmpty());
        field->setPlainText(u"나\n다\n라"_s);
        s.click(u"setup-roster-apply"_s);
        // 나 comes back with the day from before the setup even though the previous roster dropped
        // 나, while the new 라 gets none.
        QCOMPARE(s.store.config().studentJoined.size(), 1);
        QCOMPARE(s.store.config().studentJoined.value(u"나"_s), u"20250210"_s);
    }

    // A paste no roster could hold is refused before the field lays it out, with the bound named; the field
    // keeps what it had. A paste within the bounds goes in.
    void aPastePastTheBoundsIsRefused_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("status"); // empty: taken
        QString manyLines;
        // Exactly kMaxRosterStudents lines, each ending in a newline.
        for (qsizetype i = 0; i < kMaxRosterStudents; ++i)
            manyLines += u"학생"_s + QString::number(i) + u'\n';
        const QString secondTooLong = nameTooLongText() + u" (2번째 줄)"_s;
        QTest::newRow("a megabyte without spaces") << QString(1024 * 1024, u'가') << secondTooLong;
        // Spaces do not make lines: a megabyte of spaced words is still one line, too long as a
        // name.
        QTest::newRow("a megabyte with spaces") << u"가나다 "_s.repeated(256 * 1024) << secondTooLong;
        // Half a million short lines are too many students rather than too long.
        QTest::newRow("a megabyte of short lines") << u"가\n"_s.repeated(512 * 1024) << tooManyStudentsText();
        // The bound's worth of lines plus the typed name makes one student too many.
        QTest::newRow("one line past 200 with the typed one") << manyLines << tooManyStudentsText();
        // Dropping the first pasted line leaves one fewer than the bound, which with the typed
        // name is exactly the bound and is taken.
        QTest::newRow("199 more lines") << manyLines.sliced(manyLines.indexOf(u'\n') + 1) << QString();
    }
    void aPastePastTheBoundsIsRefused() {
        QFETCH(QString, pasted);
        QFETCH(QString, status);
        Stage s;
        auto* wizard = s.openRosterStep();
        auto* field = s.named<QPlainTextEdit>(u"setup-roster-text"_s);
        s.click(u"setup-roster-text"_s);
        test::typeText(field, u"김가람"_s);
        QTest::keyClick(field, Qt::Key_Return);
        QGuiApplication::clipboard()->setText(pasted);
        // The paste goes through the field's own Ctrl+V handling, since the refusal happens before
        // the field lays the text out.
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        auto* step = s.named<SetupRosterStep>(u"setup-roster"_s);
        QCOMPARE(step->status(), status);
        // A taken paste follows the typed line; a refused one leaves the field as typed. Either
        // way nothing is applied to the store.
        QCOMPARE(field->toPlainText(), status.isEmpty() ? u"김가람\n"_s + pasted : u"김가람\n"_s);
        QVERIFY(s.store.config().students.isEmpty());
        // Screenshots are saved for one row only, at a large and a small size.
        if (QByteArray(QTest::currentDataTag()) == "a megabyte with spaces") {
            for (const QSize size : {QSize(1920, 1080), QSize(1024, 640)})
                test::saveScreenshot(*wizard, size, u"setup-paste-refused-%1"_s.arg(size.width()));
        }
    }

    // A readable file of more rows or cells than any class says the bound, not that it cannot be read.
    void aFilePastTheBoundsSaysTheBound() {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"명단.csv"_s);
        // A readable CSV with a header and a hundred thousand rows.
        QVERIFY(test::writeFile(path, "번호,이름\n" + QByteArray("1,가\n").repeated(100'000)));
        Stage s;
        s.openRosterStep();
        auto* step = s.named<SetupRosterStep>(u"setup-roster"_s);
        step->applyFile(path);
        // The step has to name the student bound, not report the file as unreadable, and the store
        // stays empty.
        QTRY_COMPARE(step->status(), tooManyStudentsText());
        QVERIFY(s.store.config().students.isEmpty());
    }

    void stepsReloadAndLaterKeeps() {
        Stage s;
        auto* wizard = new SetupWizard([&s] { ++s.done; }, &s.window);
        wizard->resize(1280, 800);
        wizard->show();
        // The first step shows the class section and no back button.
        QCOMPARE(s.text(u"setup-step-title"_s), u"1/3  학교"_s);
        QVERIFY(!s.named(u"setup-back"_s)->isVisible());
        QVERIFY(s.named(u"settings-section-class"_s));
        s.click(u"setup-next"_s);
        QCOMPARE(s.text(u"setup-step-title"_s), u"2/3  우리 반"_s);
        auto* field = s.named<QPlainTextEdit>(u"setup-roster-text"_s);
        field->setPlainText(u"김가람"_s);
        s.click(u"setup-roster-apply"_s);
        // This text replaces the field but is never applied, so going back must show the stored
        // roster instead.
        field->setPlainText(u"김가람\n이나래"_s); // typed, never applied
        s.click(u"setup-next"_s);
        QCOMPARE(s.text(u"setup-step-title"_s), u"3/3  화면과 실행"_s);
        QVERIFY(s.named(u"settings-section-startup"_s));
        QVERIFY(s.named(u"setup-done"_s));
        s.click(u"setup-back"_s);
        // On returning, the roster step shows the applied roster in its stored form, "1 " prefix
        // included, not the unapplied typing.
        QCOMPARE(s.named<QPlainTextEdit>(u"setup-roster-text"_s)->toPlainText(), u"1 김가람"_s);
        QCOMPARE(s.done, 0);
        // The later button ends the wizard through its finish callback exactly once; the one
        // applied student is already on disk.
        s.click(u"setup-later"_s);
        QCOMPARE(s.done, 1);
        QCOMPARE(s.onDisk()["students"].size(), size_t(1));
    }

    // ---- a first start, end to end

    void aFirstRunSetsTheClassUp() {
        // Built without Stage because VeltroApp is the root window here and brings its own page
        // and services.
        test::TempAppFolder folder;
        test::FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(8, 30))};
        test::FakeTimers timers{&clock};
        ConfigStore store{nullptr, clock};
        store.load();
        // A fresh folder counts as a first run, which is what makes the app raise the setup layer.
        QVERIFY(store.firstRun());
        test::HttpTestServer server;
        QVERIFY(server.listen());
        // Every school search on the local server gets one row back: the school whose name the
        // saved config must carry.
        server.setDefaultAnswer(
            test::hubPath(u"schoolInfo"_s),
            HttpAnswer::json(test::hubRows(u"schoolInfo"_s,
                                           "[{\"ATPT_OFCDC_SC_CODE\":\"B10\",\"ATPT_OFCDC_SC_NM\":\"서울특별시교육청\","
                                           "\"SD_SCHUL_CODE\":7010536,\"SCHUL_NM\":\"서울가람초등학교\","
                                           "\"SCHUL_KND_SC_NM\":\"초등학교\",\"ORG_RDNMA\":\"서울특별시 동작구\"}]")));
        VeltroApp root(AppStores{&store, nullptr, nullptr, nullptr, nullptr},
                       BoardController::Services{&clock, &timers, {}, {}});
        // The school search asks the local server.
        ScreenServices placed = ScreenServices::of(root.page());
        // Only the NEIS address is replaced in the services the app placed on its page; the rest
        // are kept as placed.
        placed.neisBase = server.baseUrl();
        ScreenServices::place(root.page(), placed);
        root.resize(1920, 1080);
        root.show();
        // The setup layer appears after the window is shown, so it is polled rather than looked up
        // at once.
        QVERIFY(QTest::qWaitFor([&] { return root.page()->layer(u"setup"_s) != nullptr; }));
        auto* wizard = qobject_cast<SetupWizard*>(root.page()->layer(u"setup"_s));
        QVERIFY(wizard);
        wizard->showStep(SetupWizard::Step::school); // built again under the local server
        // The same click as Stage::click, searched under the app's root window instead of a stage
        // window.
        const auto click = [&](const QString& name) {
            Stage::settle();
            auto* widget = root.findChild<QWidget*>(name);
            QVERIFY2(widget && widget->isVisible(), qPrintable(name));
            QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
            Stage::settle();
        };

        click(u"school-box"_s);
        auto* search = root.findChild<SchoolSearchDialog*>();
        QVERIFY(search);
        search->findChild<QLineEdit*>(u"school-search-query"_s)->setText(u"가람"_s);
        // Return in the query field starts the search; the test waits until the dialog is no
        // longer busy before taking the first result.
        QTest::keyClick(search->findChild<QLineEdit*>(u"school-search-query"_s), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return !search->busy(); }));
        click(u"school-result-0"_s);
        // Index 2 of the grade box is stored as grade 3, as the saved config confirms.
        root.findChild<QComboBox*>(u"class-grade"_s)->activated(2);
        auto* classNo = root.findChild<QLineEdit*>(u"class-number"_s);
        classNo->setText(u"4"_s);
        // The number is committed by the field's return signal, not by its text changing.
        Q_EMIT classNo->returnPressed();
        click(u"setup-next"_s);
        root.findChild<QPlainTextEdit*>(u"setup-roster-text"_s)->setPlainText(u"김가람\n이나래"_s);
        click(u"setup-roster-apply"_s);
        // Tile allergy-5 becomes the single saved allergy 5.
        click(u"allergy-5"_s);
        click(u"setup-next"_s);
        click(u"setup-done"_s);
        // The done button's work finishes on a zero-delay timer; after it the setup layer is gone.
        timers.advance(0);
        Stage::settle();
        QVERIFY(!root.page()->layer(u"setup"_s));

        const Json config = savedConfig(store, folder);
        QCOMPARE(QString::fromStdString(config["school"]["schoolName"].get<std::string>()), u"서울가람초등학교"_s);
        QCOMPARE(config["grade"].get<int>(), 3);
        QCOMPARE(QString::fromStdString(config["classNo"].get<std::string>()), u"4"_s);
        QCOMPARE(config["students"].size(), size_t(2));
        QCOMPARE(QString::fromStdString(config["students"][1].get<std::string>()), u"2 이나래"_s);
        QCOMPARE(config["allergies"].size(), size_t(1));
        QCOMPARE(config["allergies"][0].get<int>(), 5);
        // The board header joins school name, grade and class number into one line.
        QCOMPARE(root.page()->controller().view().header.classLine, u"서울가람초등학교 3학년 4반"_s);
    }
};

// Runs the tests on the two test displays the display cases rely on: 1920×1080, then 1280×800 to
// its right.
VELTRO_TWO_SCREEN_TEST_MAIN(TestSetup)
#include "tst_setup.moc"
