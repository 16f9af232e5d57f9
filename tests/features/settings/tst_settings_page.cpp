/*
 * Drives the settings page and its sections over real stores kept in a private temporary folder,
 * with a fake clock and fake timers. The school and meal data come from a local HTTP server. Three
 * fixtures build what the tests need: Settings for the whole page, SoundStage for the sound
 * section with a player on fake audio channels, and DataRoom for the data section or the page
 * opened on its data group. Tests press or type into widgets found by object name. They then read
 * back the store's document, either as held in memory or as written to config.json, and check the
 * labels. Settle steps deliver posted events and deferred deletes so that rebuilt sections are in
 * place before the next lookup.
 */
#include "app/board/board_header.h"
#include "app/board/board_page.h"
#include "app/veltro_app.h"
#include "core/data/board_data_store.h"
#include "core/data/open_on_computer.h"
#include "core/data/neis_test_answers.h"
#include "core/model/json.h"
#include "core/store/config_store.h"
#include "core/store/secret_store.h"
#include "core/system/font_files.h"
#include "core/system/installed_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/fonts.h"
#include "core/theme/pill.h"
#include "features/common/screen_services.h"
#include "core/actions/classroom_actions.h"
#include "features/common/bottom_message.h"
#include "features/settings/allergy_section.h"
#include "features/settings/appearance_section.h"
#include "features/settings/cards_section.h"
#include "features/settings/character_section.h"
#include "features/common/characters.h"
#include "core/data/favorite_import.h"
#include "features/settings/class_section.h"
#include "features/settings/data_section.h"
#include "features/settings/usage_stats_dialog.h"
#include "core/data/class_data_actions.h"
#include "core/store/stored_config.h"
#include "core/store/usage_stats_store.h"
#include "support/test_files.h"
#include "features/settings/schedule_section.h"
#include "features/settings/settings_page.h"
#include "features/settings/settings_tile.h"
#include "features/settings/sound_section.h"
#include "core/sound/sound_player.h"
#include "core/sound/sound_files.h"
#include "support/fake_audio.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/http_test_server.h"
#include "support/memory_key_vault.h"
#include "support/temp_app_folder.h"
#include "support/ui_pictures.h"
#include "support/ui_screenshot.h"
#include "support/ui_typing.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QImage>
#include <QImageReader>
#include <QTest>
#include <QVBoxLayout>
#include <sys/stat.h>
#include <zip.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace veltro;
using test::HttpAnswer;

namespace {

using Group = SettingsPage::Group;

// Two school rows in the shape the school search service returns. The search test expects them
// back as two results, and it stores the first one's fields.
const QByteArray kSchoolRows = "[{\"ATPT_OFCDC_SC_CODE\":\"B10\",\"ATPT_OFCDC_SC_NM\":\"서울특별시교육청\",\"SD_SCHUL_"
                               "CODE\":7010536,\"SCHUL_NM\":\"서울가람초등학교\",\"SCHUL_KND_SC_NM\":\"초등학교\","
                               "\"ORG_RDNMA\":\"서울특별시 동작구 여의대방로 20\"},"
                               "{\"ATPT_OFCDC_SC_CODE\":\"J10\",\"ATPT_OFCDC_SC_NM\":\"경기도교육청\",\"SD_SCHUL_"
                               "CODE\":7531100,\"SCHUL_NM\":\"가람중학교\",\"SCHUL_KND_SC_NM\":\"중학교\","
                               "\"ORG_RDNMA\":\"경기도 수원시\"}]";

// The settings page over the real stores of a private folder, with the school data asked of a local server.
struct Settings {
    // Members are built in the order declared. The clock comes before the timers and stores that
    // take it, and deliveredKey comes before the secret store whose lambda reads it.
    test::TempAppFolder folder;
    test::FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(10, 15))};
    test::FakeTimers timers{&clock};
    ConfigStore store{nullptr, clock};
    test::MemoryKeyVault vault;
    QString deliveredKey;
    // The secret store asks this lambda for the key that came with the installation. A test sets
    // it through the constructor's `delivered` argument.
    SecretStore secrets{vault, [this] { return deliveredKey; }, clock};
    BoardDataStore data{clock};
    test::HttpTestServer server;
    QWidget root;
    SettingsPage* page = nullptr;
    int closed = 0;

    // `document` is the config.json the class starts from; none starts a fresh class. `delivered` is the
    // key that came with the installation.
    explicit Settings(const QByteArray& document = {}, const QString& delivered = {},
                      InstalledFontCatalog* fonts = nullptr)
        : deliveredKey(delivered) {
        // An empty document writes no config.json, so store.load starts a fresh class.
        if (!document.isEmpty()) {
            // A class file always holds a school and a schedule.
            Json config = *json::parse(document);
            if (!config.contains("school"))
                config["school"] = Json::object();
            if (!config.contains("schedule"))
                config["schedule"] = json::parse(R"({"periods": [], "specials": []})").value();
            const QByteArray text = QByteArray::fromStdString(config.dump());
            QFile file(folder.file(u"config.json"_s));
            // A short write counts as a failure, so the store never loads a cut-off file.
            if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
                qFatal("could not write the class file");
        }
        store.load();
        secrets.load();
        // listen must succeed before the server's baseUrl is handed to ScreenServices as the
        // school data base below.
        if (!server.listen())
            qFatal("no local server");
        BoardTheme::place(&root, BoardTheme{});
        // The page finds its stores, clock, timers, school data base and fonts through
        // ScreenServices placed on its parent. This fixture gives it no sound player and leaves
        // two store slots empty.
        ScreenServices::place(&root, {.stores = {&store, &secrets, nullptr, &data, nullptr},
                                      .clock = &clock,
                                      .timers = &timers,
                                      .sound = nullptr,
                                      .neisBase = server.baseUrl(),
                                      .startupEntry = nullptr,
                                      .window = {},
                                      .fonts = fonts});
        // Closing the page only counts up `closed`, so a test can check the close button without
        // tearing anything down.
        page = new SettingsPage([this] { ++closed; }, &root);
        root.resize(1280, 900);
        page->resize(root.size());
        root.show();
        QApplication::setActiveWindow(&root); // so fields can take the keyboard focus
        // The first layout of the page is done before any test looks up its widgets.
        settle();
    }

    // Lays out what was shown or rebuilt, and lets the old group's sections go.
    static void settle() {
        QCoreApplication::sendPostedEvents();
        // Deferred deletes are sent separately, because sendPostedEvents with no type leaves them
        // queued. Without this, the old group's sections would still be found by findChild.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class T = QWidget> [[nodiscard]] T* named(const QString& name) const {
        return root.findChild<T*>(name);
    }
    void click(const QString& name) const {
        // Settling first makes the lookup find the widgets of any rebuilt section. A missing
        // widget fails the test and names the widget in the message.
        settle();
        QWidget* widget = named(name);
        QVERIFY2(widget, qPrintable(name));
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
    [[nodiscard]] QString text(const QString& name) const { return named<BoardLabel>(name)->text(); }

    // The class document in config.json as written after every change so far.
    [[nodiscard]] Json onDisk() {
        // save is asynchronous. Waiting for its future makes the file reflect every change so far,
        // and an endless save aborts the run.
        QFuture<void> saved = store.save();
        if (!QTest::qWaitFor([&] { return saved.isFinished(); }))
            qFatal("the save never ended");
        QFile file(folder.file(u"config.json"_s));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no class file");
        // The file wraps the class document under a "config" key. The result is that inner object,
        // in the same JSON form that held() returns.
        return json::parse(file.readAll()).value()["config"];
    }

    // The document as the store holds it now, in the form it is written in.
    [[nodiscard]] Json held() const { return store.config().toJson(); }

    [[nodiscard]] SchoolSearchDialog* openSearch() {
        // Clicking the school box opens the search dialog. The result is null if no dialog
        // appears.
        click(u"school-box"_s);
        return root.findChild<SchoolSearchDialog*>();
    }
};

// JSON values compared as their compact text, which also shows well when they differ.
QString dumped(const Json& value) {
    // Dumping to compact text gives a readable mismatch message when two values differ. Keys
    // follow the JSON library's own order, so equal objects dump to equal text.
    return QString::fromStdString(value.dump());
}

// A font file with these names that says it can show Korean.
void putFont(const QString& path, const QList<test::NameRecord>& names) {
    // A font face built by the test helpers from a name table and an OS/2 table. The catalog reads
    // the family and display names from it.
    const QByteArray bytes = test::face(
        {{"name", test::nameTable(names)}, {"OS/2", test::os2Table(1, 96, 1u << 24, 0)}});
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("could not write a font");
}

// A PNG file of this size, in one colour.
QString putPicture(const QTemporaryDir& dir, const QString& name, QSize size) {
    // 32-bit ARGB filled in one colour. Only its size matters to the tests that read it back.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    if (!image.save(path, "PNG"))
        qFatal("could not write a picture");
    return path;
}

// The size of the picture a data URL holds.
QSize sizeOfDataUrl(const QString& url) {
    // The decode is dereferenced without a check, so this is only used on URLs the code under test
    // produced.
    const QByteArray bytes = *decodeCustomImage(url);
    return QImage::fromData(bytes).size();
}

void typeInto(QLineEdit* field, const QString& text) {
    // The focus is set first so the typed keys reach this field. Some sections only hand a value
    // over when the field loses focus again.
    field->setFocus();
    test::typeText(field, text);
}

} // namespace


// A speech voice that says nothing, so a SoundPlayer can be built without a real speech engine.
class SoundTestVoice final : public SpeechVoice {
public:
    void speak(const QString&, SpeechTone, double) override {}
};

// The sound section alone over real stores, a player on fake outputs and fake timers.
struct SoundStage {
    test::TempAppFolder folder;
    test::FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(10, 0))};
    test::FakeTimers timers{&clock};
    ConfigStore store{nullptr, clock};
    // The built-in chime files live in this temporary folder, and the player reads them through
    // chimeFolder below. The nextBellPlaysTheTeachersFile test expects them to be played from
    // here.
    QTemporaryDir chimes{u"/tmp/vsnd-XXXXXX"_s};
    // Non-owning views of the two fake channels. The player owns them once they are moved into its
    // parts.
    test::FakeAudioChannel* chime = nullptr;
    test::FakeAudioChannel* music = nullptr;
    std::unique_ptr<SoundPlayer> player;
    QWidget root;
    SoundSection* section = nullptr;

    explicit SoundStage(const QByteArray& sound) {
        // The sound JSON given by the test is pasted in as is, next to an empty school and a
        // schedule of two periods.
        const QByteArray text = "{\"school\":{},\"schedule\":" + schedule() + ",\"sound\":" + sound + "}";
        QFile file(folder.file(u"config.json"_s));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("could not write the class file");
        file.close();
        store.load();
        auto channel = std::make_unique<test::FakeAudioChannel>();
        music = channel.get();
        auto bell = std::make_unique<test::FakeAudioChannel>();
        chime = bell.get();
        const QString chimeDir = chimes.path();
        // Each channel's raw pointer is taken before std::move hands ownership to the player, so
        // the test can still read what was played.
        player = std::make_unique<SoundPlayer>(SoundPlayer::Parts{
            .chime = std::move(bell),
            .music = std::move(channel),
            .voice = std::make_unique<SoundTestVoice>(),
            .chimeFolder = [chimeDir] { return std::optional<QString>(chimeDir); },
            .timers = &timers,
        });
        BoardTheme::place(&root, BoardTheme{});
        // Only the config store and the sound player are given. The section reads everything else
        // as absent.
        ScreenServices::place(&root, {.stores = {&store, nullptr, nullptr, nullptr, nullptr},
                                      .clock = &clock,
                                      .timers = &timers,
                                      .sound = player.get(),
                                      .neisBase = {},
                                      .startupEntry = nullptr,
                                      .window = {},
                                      .fonts = nullptr});
        section = new SoundSection(&root);
        // The root is 2000 pixels tall so every row of the section is laid out and visible for
        // click.
        root.resize(1280, 2000);
        section->resize(root.size());
        root.show();
        settle();
    }
    static QByteArray schedule() {
        return "{\"periods\":[{\"no\":1,\"start\":\"09:00\",\"end\":\"09:40\"},{\"no\":2,\"start\":\"09:50\",\"end\":\"10:30\"}],\"specials\":[]}";
    }
    static void settle() {
        // Three rounds, because rebuilding a section after a change can post further events and
        // deletes of its own.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    template <class T = QWidget> [[nodiscard]] T* named(const QString& name) const { return root.findChild<T*>(name); }
    void click(const QString& name) {
        settle();
        QWidget* w = named(name);
        // The widget must also be visible, so a click on a hidden row fails the test instead of
        // being sent to nothing.
        QVERIFY2(w && w->isVisible(), qPrintable(name));
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        // Settling again after the click lets a rebuilt section replace the pressed one before the
        // caller looks up widgets.
        settle();
    }
    [[nodiscard]] SoundConfig sound() const { return store.config().sound; }
    [[nodiscard]] QString text(const QString& name) const { return named<BoardLabel>(name)->text(); }
    QString source(const QString& name) {
        // A small file inside the app folder, so the section has something to copy. The bytes are
        // only a placeholder, and the player in this fixture is fake.
        const QString path = folder.path() + u"/"_s + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot make a test file");
        f.write("ID3 sound");
        return path;
    }
    void waitCopies() {
        // Copying a chosen file runs off the UI thread. busy stays true until the copy has ended
        // and been stored.
        QVERIFY(QTest::qWaitFor([this] { return !section->busy(); }));
        settle();
    }
    void choose(const QString& kind, const QString& path) {
        // The same entry point that the file chooser's answer leads to, called without opening a
        // dialog.
        section->keepChosen(kind, path);
        waitCopies();
    }
};

// The data group of the settings over the real stores of a private folder, the statistics counted as the
// program counts them. `writer` stands in for the disk when given.
struct DataRoom {
    test::TempAppFolder folder;
    test::FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(10, 15, 30))};
    test::FakeTimers timers{&clock};
    // The usage store is built before the config store, which counts its loads and saves into it.
    UsageStatsStore usage{clock};
    ConfigStore store{&usage, clock};
    QWidget root;
    SettingsPage* page = nullptr;

    explicit DataRoom(const std::optional<AppConfig>& document = std::nullopt, const FileWriter* writer = nullptr,
                      bool withPage = false) {
        // The document is written in the stored form with 0 as its saved-at time. An absent
        // document leaves no file, so the class starts fresh.
        if (document && !test::writeFile(folder.file(u"config.json"_s), encodeStoredConfig(*document, 0)))
            qFatal("could not write the class file");
        // A given writer replaces disk writes for the store. Tests use it to make .json writes
        // fail on demand.
        if (writer)
            store.setFileWriter(*writer);
        usage.load();
        store.load();
        BoardTheme::place(&root, BoardTheme{});
        // No clock-independent services are given beyond stores, clock and timers. The other
        // ScreenServices fields keep their defaults.
        ScreenServices::place(&root, {.stores = {&store, nullptr, &usage, nullptr, nullptr},
                                      .clock = &clock,
                                      .timers = &timers});
        // The section alone, as the page shows it in its data group; the usage statistics need the page.
        auto* column = new QVBoxLayout(&root);
        // With the page, the data group is shown so its DataSection exists. The usage-statistics
        // taps on the title also need the page.
        if (withPage) {
            page = new SettingsPage({}, &root);
            page->showGroup(Group::data);
            column->addWidget(page);
        } else {
            column->addWidget(new DataSection(&root));
        }
        root.resize(1280, 900);
        root.show();
        Settings::settle();
    }

    [[nodiscard]] DataSection* section() const { return root.findChild<DataSection*>(); }
    template <class T = QWidget> [[nodiscard]] T* named(const QString& name) const {
        // Settling before every lookup means dialogs and sections created by the last action can
        // be found.
        Settings::settle();
        return root.findChild<T*>(name);
    }
    void click(const QString& name) const {
        QWidget* widget = named(name);
        QVERIFY2(widget && widget->isVisible(), qPrintable(name));
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
    [[nodiscard]] QString text(const QString& name) const { return named<BoardLabel>(name)->text(); }
    // Answers the open file chooser with `path`, or cancels it when the path is empty.
    void choose(const QString& purpose, const QString& path = {}) const {
        auto* chooser = named<QFileDialog>(purpose);
        QVERIFY2(chooser, qPrintable(purpose));
        // An empty path cancels the chooser, which tests use to check that cancelling writes and
        // says nothing.
        if (path.isEmpty()) {
            chooser->reject();
            return;
        }
        chooser->selectFile(path);
        // accept is invoked directly, so the chooser's answer is handled before this returns. A
        // modal exec would otherwise wait for real input.
        QMetaObject::invokeMethod(chooser, "accept", Qt::DirectConnection);
    }
    // The dialog with this key once it is up (the restore question waits for the file's summary).
    [[nodiscard]] QDialog* dialog(const QString& key) const {
        QDialog* found = nullptr;
        (void)QTest::qWaitFor([&] {
            Settings::settle();
            found = root.findChild<QDialog*>(key);
            return found != nullptr;
        });
        return found;
    }
    [[nodiscard]] bool messageArrives() const {
        // Messages arrive after background work, so this waits until the section has any text to
        // show.
        return QTest::qWaitFor([this] { return !section()->message().isEmpty(); });
    }
    [[nodiscard]] QByteArray configBytes() const { return test::readFile(folder.file(u"config.json"_s)); }
    // The before-action copies beside config.json.
    [[nodiscard]] QStringList copies() const {
        // The before-action copies follow the pattern config.<action>-직전-<time>.json in the data
        // folder. An empty list means no copy was left.
        return QDir(folder.dataDir()).entryList({u"config.*-직전-*.json"_s}, QDir::Files);
    }
};

AppConfig classOf(const QStringList& students) {
    // A default class with only its roster set, so the counts shown depend on the students alone.
    AppConfig config;
    config.students = students;
    return config;
}

class TestSettingsPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The slider holds 0 to 1; the text beside it says what is stored, even beyond the slider's end.
    void volumeTextShowsTheStoredVolume_data() {
        QTest::addColumn<QByteArray>("volume");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("slider");
        // The label shows the stored volume rounded to a whole percent, while the slider is
        // clamped to its 0 to 100 range. For example, 0.456 gives 45.6, which rounds to 46%. A
        // stored 1.3 reads 130% with the slider at 100.
        QTest::newRow("half") << QByteArray("0.5") << u"50%"_s << 50;
        QTest::newRow("rounded") << QByteArray("0.456") << u"46%"_s << 46;
        QTest::newRow("silent") << QByteArray("0") << u"0%"_s << 0;
        QTest::newRow("louder than the slider") << QByteArray("1.3") << u"130%"_s << 100;
    }
    void volumeTextShowsTheStoredVolume() {
        QFETCH(QByteArray, volume);
        QFETCH(QString, text);
        QFETCH(int, slider);
        SoundStage stage("{\"enabled\":true,\"volume\":" + volume + "}");
        QCOMPARE(stage.text(u"sound-volume-text"_s), text);
        QCOMPARE(stage.named<QSlider>(u"sound-volume"_s)->value(), slider);
    }

    void soundMasterToneRowsAndQuiet() {
        SoundStage off("{\"enabled\":false}");
        // With sound off, the rows for volume and chimes are not built at all, so their lookups
        // are null.
        QCOMPARE(off.named<SettingsTile>(u"sound-master"_s)->text(), u"소리 꺼짐"_s);
        QVERIFY(!off.named(u"sound-volume"_s));
        QVERIFY(!off.named(u"chime-klass"_s));

        SoundStage on("{\"enabled\":true,\"speak\":true,\"speakRate\":-6,\"speakPitch\":0}");
        // The speaking rate starts at -6, and the minus button is disabled there, so -6 is the
        // lowest rate. One press of plus stores -5.
        QVERIFY(!on.named(u"speak-rate-minus"_s)->isEnabled());
        QVERIFY(on.named(u"speak-rate-cells"_s));
        on.click(u"speak-rate-plus"_s);
        QCOMPARE(on.sound().speakRate, -5);
        on.click(u"speak-pitch-plus"_s);
        QCOMPARE(on.sound().speakPitch, 1);

        // The timer chime is always on and takes no presses.
        on.click(u"chime-timer"_s);
        QVERIFY(on.named<SettingsTile>(u"chime-timer"_s)->isOn());
        on.click(u"chime-klass"_s);
        QVERIFY(!on.sound().chimeOnPeriodStart);

        // The clock stands at 10:00, so the quiet button stores a time ten minutes later. A second
        // press clears it.
        on.click(u"quiet-button"_s);
        QCOMPARE(*on.sound().quietUntil, QDateTime(QDate(2025, 3, 4), QTime(10, 10)).toMSecsSinceEpoch());
        QCOMPARE(on.text(u"quiet-text"_s), u"10분 동안 조용히 있는 중"_s);
        on.click(u"quiet-button"_s);
        QVERIFY(!on.sound().quietUntil);
    }

    void soundFilesAreKeptReplacedAndDropped() {
        // A custom lunch chime stored as a path in /tmp, outside the app's sounds folder. The file
        // is created so the first replacement has a real file to leave alone.
        SoundStage stage("{\"enabled\":true,\"customChimes\":{\"lunch\":\"/tmp/vsnd-outside-kept.mp3\"}}");
        QFile outside(u"/tmp/vsnd-outside-kept.mp3"_s);
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.close();
        // The lunch file lies outside the sounds folder: replacing it leaves it on disk.
        stage.choose(u"lunch"_s, stage.source(u"bell.mp3"_s));
        // A chosen file is copied into the sounds folder under a lunch- name. The copy's path, not
        // the source's, is stored.
        const QString first = *stage.sound().customChimes.find(u"lunch"_s);
        QVERIFY(first.contains(u"/sounds/lunch-"_s));
        QVERIFY(QFile::exists(u"/tmp/vsnd-outside-kept.mp3"_s));
        // Replacing a kept copy deletes it.
        stage.clock.advanceSeconds(1);
        stage.choose(u"lunch"_s, stage.source(u"bell2.mp3"_s));
        const QString second = *stage.sound().customChimes.find(u"lunch"_s);
        QVERIFY(second != first);
        QVERIFY(!QFile::exists(first));
        QCOMPARE(stage.text(u"chime-lunch-name"_s), u"bell2.mp3"_s);
        // Removing the chime drops its entry and deletes the kept copy.
        stage.click(u"chime-lunch-remove"_s);
        QVERIFY(!stage.sound().customChimes.contains(u"lunch"_s));
        QVERIFY(!QFile::exists(second));
        QFile::remove(u"/tmp/vsnd-outside-kept.mp3"_s);

        // The warning music switches on with its file and off without it.
        QVERIFY(!stage.named(u"warn-length"_s)->isEnabled());
        stage.choose(u"warn"_s, stage.source(u"warn.mp3"_s));
        QVERIFY(stage.sound().warnOn);
        QVERIFY(stage.named(u"warn-length"_s)->isEnabled());
        stage.click(u"warn-remove"_s);
        QVERIFY(!stage.sound().warnOn);
        QVERIFY(!stage.sound().warnFile);

        // A chosen path that is no plain file, and a copy that fails, change nothing.
        const SoundConfig before = stage.sound();
        // A folder is not a plain file, so choosing it leaves the whole sound config unchanged.
        stage.choose(u"klass"_s, stage.folder.path());
        QCOMPARE(stage.sound(), before);
        // The read-only case needs a user that file permissions apply to. The permissions are
        // restored afterwards so the temporary folder can be cleaned up.
        if (::geteuid() != 0) { // the superuser writes into a read-only folder all the same
            const QString sounds = *soundsDir();
            // Without write permission the copy into the sounds folder fails, and the config must
            // stay as it was.
            QFile::setPermissions(sounds, QFile::ReadOwner | QFile::ExeOwner);
            stage.choose(u"klass"_s, stage.source(u"x.mp3"_s));
            QFile::setPermissions(sounds, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QCOMPARE(stage.sound(), before);
        }
    }

    void missingChimeFileShowsRedRowAndBellFallsBack() {
        SoundStage stage("{\"enabled\":true,\"customChimes\":{\"klass\":\"/tmp/vsnd-gone/klass.mp3\"}}");
        // A local chime path that does not exist shows a warning in red. Its buttons read as
        // replace and reset to the original sound.
        QCOMPARE(stage.text(u"chime-klass-name"_s), u"파일을 찾을 수 없어 기본 종소리로 울려요"_s);
        QCOMPARE(stage.named<BoardLabel>(u"chime-klass-name"_s)->effectiveColor(), QColor(kWarningRed));
        QCOMPARE(stage.named<Pill>(u"chime-klass-pick"_s)->text(), u"바꾸기"_s);
        QCOMPARE(stage.named<Pill>(u"chime-klass-remove"_s)->text(), u"원래 소리로"_s);
        // A network path is not probed while drawing.
        SoundStage net("{\"enabled\":true,\"customChimes\":{\"klass\":\"//host/share/klass.mp3\"}}");
        QCOMPARE(net.text(u"chime-klass-name"_s), u"klass.mp3"_s);
    }

    // The board's next bell plays the file chosen here; once that file is gone, the built-in chime.
    void nextBellPlaysTheTeachersFile() {
        SoundStage stage("{\"enabled\":true}");
        stage.choose(u"klass"_s, stage.source(u"bell.mp3"_s));
        const QString kept = stage.sound().customChimes.value(u"klass"_s);
        QVERIFY(QFile::exists(kept));

        // A board controller on the same store, clock and timers. Its ring callback goes to the
        // fixture's player, so plays show up on the fake chime channel.
        BoardDataStore data{stage.clock};
        BoardController::Services services{&stage.clock, &stage.timers, {}, {}};
        SoundPlayer* player = stage.player.get();
        services.sound.ring = [player](ChimeKind kind, const QString& text, const std::optional<QString>& file,
                                       bool speak, SpeechTone tone,
                                       double volume) { player->ring(kind, text, file, speak, tone, volume); };
        // Two seconds before period 1 starts at 09:00. Advancing three seconds crosses the bell,
        // which must play the kept copy of the chosen file.
        stage.clock.set(QDateTime(QDate(2025, 3, 4), QTime(8, 59, 58)));
        BoardController board(AppStores{&stage.store, nullptr, nullptr, &data, nullptr}, services);
        board.start();
        board.firstFrame();
        stage.timers.advance(3'000);
        QCOMPARE(stage.chime->plays(), QStringList{u"play "_s + kept});

        QVERIFY(QFile::remove(kept));
        // With the kept file deleted, the clock jumps to two seconds before period 2 at 09:50. The
        // expected list shows the built-in break chime for the jump, then the built-in lesson
        // chime, both from the chimes folder.
        stage.clock.set(QDateTime(QDate(2025, 3, 4), QTime(9, 49, 58)));
        stage.timers.advance(3'000);
        // The break's bell at the jump, then the lesson's.
        const QString builtIn = u"play "_s + stage.chimes.path() + u"/veltro_"_s;
        QCOMPARE(stage.chime->plays(), (QStringList{u"play "_s + kept, builtIn + u"breakTime.wav"_s,
                                                    builtIn + u"klass.wav"_s}));
    }

    void musicCuesAddChangeAndStop() {
        SoundStage stage("{\"enabled\":true}");
        // The schedule has no lunch: the first block that is no lesson.
        stage.section->addCueWith(stage.source(u"song.mp3"_s));
        stage.waitCopies();
        QCOMPARE(stage.sound().musicCues.size(), 1);
        MusicCue cue = stage.sound().musicCues.first();
        QVERIFY(cue.block.startsWith(u"after:"_s));
        QVERIFY(cue.atEnd && cue.on);
        QCOMPARE(cue.min, 1);
        // The cue's id is the fake clock's milliseconds times 1000. Widget names are built from it
        // as cue-<id>-….
        QCOMPARE(cue.id, QString::number(stage.clock.nowMs() * 1000));
        const QString key = u"cue-"_s + cue.id;
        auto* minutes = stage.named<QComboBox>(key + u"-minutes"_s);
        QCOMPARE(minutes->currentText(), u"1분 전"_s);
        auto* direction = stage.named<QComboBox>(key + u"-direction"_s);
        // Index 1 of the direction box turns "before the end" into "after". The minutes stay 1,
        // and the box's text changes to the after form.
        direction->activated(1);
        stage.settle();
        QCOMPARE(stage.sound().musicCues.first().min, 1);
        QVERIFY(!stage.sound().musicCues.first().atEnd);
        QCOMPARE(stage.named<QComboBox>(key + u"-minutes"_s)->currentText(), u"1분 뒤"_s);

        // Playing follows the player; deleting the playing cue stops it first.
        stage.click(key + u"-play"_s);
        QVERIFY(stage.player->nowPlaying());
        QCOMPARE(stage.named(key + u"-play"_s)->toolTip(), u"멈추기"_s);
        const QString file = stage.sound().musicCues.first().file;
        stage.click(key + u"-remove"_s);
        QVERIFY(!stage.player->nowPlaying());
        QVERIFY(stage.sound().musicCues.isEmpty());
        QVERIFY(!QFile::exists(file));
    }

    void warnPreviewAndClosing() {
        // warnSec of 15 makes the preview last 15 seconds of fake time. After 14 seconds it still
        // shows stop, and after the 15th it shows listen again.
        SoundStage stage("{\"enabled\":true,\"warnSec\":15}");
        stage.choose(u"warn"_s, stage.source(u"warn.mp3"_s));
        stage.click(u"warn-preview"_s);
        QCOMPARE(stage.named<Pill>(u"warn-preview"_s)->text(), u"멈추기"_s);
        stage.timers.advance(14'000);
        stage.settle();
        QCOMPARE(stage.named<Pill>(u"warn-preview"_s)->text(), u"멈추기"_s);
        stage.timers.advance(1'000);
        stage.settle();
        QCOMPARE(stage.named<Pill>(u"warn-preview"_s)->text(), u"들어보기"_s);

        // Closing stops a cue of the list, not other music.
        stage.section->addCueWith(stage.source(u"song.mp3"_s));
        stage.waitCopies();
        // Other music playing when the section closes keeps playing, because finishBeforeRemoval
        // stops only a cue from the section's own list.
        stage.player->playMusic(stage.source(u"other.mp3"_s), 30, 0.5);
        stage.section->finishBeforeRemoval();
        QVERIFY(stage.player->nowPlaying());
        // A second stage where the cue itself is playing. Closing that section stops it.
        SoundStage again("{\"enabled\":true}");
        again.section->addCueWith(again.source(u"song.mp3"_s));
        again.waitCopies();
        again.click(u"cue-"_s + again.sound().musicCues.first().id + u"-play"_s);
        QVERIFY(again.player->nowPlaying());
        again.section->finishBeforeRemoval();
        QVERIFY(!again.player->nowPlaying());
    }

    void initTestCase() { registerBuiltInFonts(); }

    // ---- the frame

    void sevenQuickTapsOpenTheUsageStatistics() {
        Settings s;
        // Each tap first moves the fake clock by `afterMs`, so the gaps between taps are exact.
        const auto tap = [&](qint64 afterMs) {
            s.clock.set(s.clock.now().addMSecs(afterMs));
            s.click(u"settings-title"_s);
        };
        const auto opened = [&] { return s.root.findChildren<QDialog*>(u"usage-dialog"_s).size(); };
        const auto closeIt = [&] {
            s.root.findChild<QDialog*>(u"usage-dialog"_s)->reject();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // Six taps with 2000 ms gaps count as quick but open nothing. The 2001 ms pause restarts
        // the count at 1, five 500 ms taps bring it to 6, and the seventh opens the dialog.
        for (int i = 0; i < 6; ++i)
            tap(i == 0 ? 0 : 2000); // exactly two seconds still counts as quick
        QCOMPARE(opened(), 0);
        tap(2001); // a longer pause starts a new count
        for (int i = 0; i < 5; ++i)
            tap(500);
        QCOMPARE(opened(), 0);
        tap(500);
        QCOMPARE(opened(), 1);
        // Rejecting the dialog and sending its deferred delete leaves no dialog behind for the
        // next count.
        closeIt();
        // After it opened, seven more are needed.
        for (int i = 0; i < 6; ++i)
            tap(100);
        QCOMPARE(opened(), 0);
        tap(100);
        QCOMPARE(opened(), 1);
    }

    void groupsShowTheirSectionsFromTheTop() {
        Settings s;
        QCOMPARE(s.page->group(), Group::classRoom);
        QVERIFY(s.named(u"settings-section-class"_s));
        // Scrolling to the school data section moves the scroll bar down. Switching groups and
        // coming back must start at the top again.
        QVERIFY(s.page->scrollToSection(u"neis"_s));
        const auto scrolled = [&] {
            Settings::settle();
            return s.page->findChild<QScrollArea*>(u"settings-column"_s)->verticalScrollBar()->value();
        };
        QVERIFY(scrolled() > 0);
        s.click(u"settings-group-data"_s);
        QCOMPARE(s.page->group(), Group::data);
        // The version row belongs to the data group only, so it is gone once the class group is
        // shown.
        QVERIFY(s.named(u"settings-version"_s));
        s.click(u"settings-group-classRoom"_s);
        QCOMPARE(scrolled(), 0);
        QVERIFY(!s.named(u"settings-version"_s));
        s.click(u"settings-group-classroomTv"_s);
        QVERIFY(s.named(u"settings-section-bellScreens"_s));
        s.click(u"settings-close"_s);
        QCOMPARE(s.closed, 1);
    }

    // The board opens the real page, takes it down on "닫기" and shows what changed at once; a new
    // opening starts on the first group again.
    void theBoardOpensAndClosesThePage() {
        test::TempAppFolder folder;
        test::FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(10, 15))};
        test::FakeTimers timers{&clock};
        ConfigStore store{nullptr, clock};
        store.load();
        // The whole app over a config store alone, with the board controller on the same fake
        // clock and timers.
        VeltroApp root(AppStores{&store, nullptr, nullptr, nullptr, nullptr},
                       BoardController::Services{&clock, &timers, {}, {}});
        root.resize(1920, 1080);
        root.show();
        // Fake timers only fire when advanced. advance(0) runs what is due now, and the deferred
        // delete takes down a closed page.
        const auto settle = [&] {
            timers.advance(0);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        const auto openSettings = [&] {
            QTest::mouseClick(root.findChild<QWidget*>(u"settings-button"_s), Qt::LeftButton);
            settle();
            // The settings page is shown as the board page's "settings" layer. The cast is null
            // when no such layer is up.
            return qobject_cast<SettingsPage*>(root.page()->layer(u"settings"_s));
        };
        SettingsPage* page = openSettings();
        QVERIFY(page);
        // Grade index 4 is the fifth grade, which the header's class line must show after closing.
        page->findChild<QComboBox*>(u"class-grade"_s)->activated(4);
        // The header's and footer's cards go as their tiles are switched off.
        page->showGroup(Group::board);
        settle();
        // Switching these three tiles off hides the weather and coupons in the header and the
        // favourites in the footer.
        for (const QString& id : {u"weather"_s, u"coupons"_s, u"favorites"_s})
            QTest::mouseClick(page->findChild<QWidget*>(u"card-tile-"_s + id), Qt::LeftButton);
        settle();
        const BoardView& view = root.page()->controller().view();
        QVERIFY(!view.header.showWeather);
        QVERIFY(!view.header.showCoupons);
        QVERIFY(!view.showFavorites);
        // A palette and a font reach the whole board at once.
        page->showGroup(Group::classroomTv);
        settle();
        QTest::mouseClick(page->findChild<QWidget*>(u"palette-mint"_s), Qt::LeftButton);
        QTest::mouseClick(page->findChild<QWidget*>(u"font-gaegu"_s), Qt::LeftButton);
        // Palette and font changes reach the whole app's theme without closing the page.
        QCOMPARE(root.theme().palette.id, u"mint"_s);
        QCOMPARE(BoardTheme::of(root.page()).font, u"gaegu"_s);
        QTest::mouseClick(page->findChild<QWidget*>(u"settings-group-data"_s), Qt::LeftButton);
        QCOMPARE(page->group(), Group::data);
        QTest::mouseClick(page->findChild<QWidget*>(u"settings-close"_s), Qt::LeftButton);
        settle();
        // Closing removes the layer. The next opening starts on the class group even though the
        // data group was last shown.
        QVERIFY(!root.page()->layer(u"settings"_s));
        QVERIFY(root.page()->controller().view().header.classLine.startsWith(u"5학년"_s));
        page = openSettings();
        QVERIFY(page);
        QCOMPARE(page->group(), Group::classRoom);
    }

    // ---- the class

    void classNumberHandOver() {
        Settings s;
        auto* field = s.named<QLineEdit>(u"class-number"_s);
        QCOMPARE(field->text(), u"1"_s);
        // Cleared and left: nothing is stored and the field stays empty.
        field->setFocus();
        field->selectAll();
        // The field is emptied and then left by clicking the school box. The empty text is not
        // stored, so the disk still holds "1".
        QTest::keyClick(field, Qt::Key_Backspace);
        s.click(u"school-box"_s);
        // The click on the school box may open the search dialog, which is closed again so it does
        // not hold the focus.
        if (auto* search = s.root.findChild<QDialog*>(u"school-search"_s))
            search->reject();
        QCOMPARE(field->text(), QString());
        QCOMPARE(dumped(s.onDisk()["classNo"]), dumped(Json("1")));
        // Typed digit by digit, each change is stored.
        typeInto(field, u"2"_s);
        QCOMPARE(s.store.config().classNo, u"2"_s);
        QTest::keyClicks(field, u"3"_s);
        QCOMPARE(dumped(s.onDisk()["classNo"]), dumped(Json("23")));
        // Spaces are trimmed; a text that is no number is taken as it is; Enter hands over again.
        field->selectAll();
        // A text that is not a number is stored as is, without its surrounding spaces. The field
        // keeps what was typed.
        test::typeText(field, u" 햇님 "_s);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(dumped(s.onDisk()["classNo"]), dumped(Json("햇님")));
        QCOMPARE(field->text(), u" 햇님 "_s);
        // A change from elsewhere replaces the text once the teacher is not typing.
        field->clearFocus();
        // An update from elsewhere shows in the field once it has no focus.
        s.store.update([](const AppConfig& c) { return c.copyWith({.classNo = u"7"_s}); });
        QCOMPARE(field->text(), u"7"_s);
    }

    void gradeIsShownWithinTheSix() {
        // A stored grade of 9 is shown as the highest of the six grades but is kept as 9 until the
        // teacher picks one. The roster line counts the three students.
        Settings s(R"({"grade": 9, "classNo": "2", "students": ["김가람", "이나래", "박다온"]})");
        auto* grade = s.named<QComboBox>(u"class-grade"_s);
        QCOMPARE(grade->currentText(), u"6학년"_s);
        QCOMPARE(dumped(s.onDisk()["grade"]), dumped(Json(9)));
        QCOMPARE(s.text(u"class-roster"_s), u"명단 3명"_s);
        grade->activated(1);
        QCOMPARE(dumped(s.onDisk()["grade"]), dumped(Json(2)));
        QCOMPARE(grade->currentText(), u"2학년"_s);
        // A grade of 0 is shown as the first grade.
        Settings zero(R"({"grade": 0})");
        QCOMPARE(zero.named<QComboBox>(u"class-grade"_s)->currentText(), u"1학년"_s);
    }

    void schoolSearch() {
        Settings s;
        s.server.setDefaultAnswer(test::hubPath(u"schoolInfo"_s),
                                  HttpAnswer::json(test::hubRows(u"schoolInfo"_s, kSchoolRows)));
        QCOMPARE(s.text(u"school-name"_s), u"학교를 골라 주세요"_s);
        SchoolSearchDialog* search = s.openSearch();
        QVERIFY(search);
        auto* query = search->findChild<QLineEdit*>(u"school-search-query"_s);

        // One character, even with spaces around it, sends nothing.
        query->setText(u" 가 "_s);
        QTest::keyClick(query, Qt::Key_Return);
        QVERIFY(!search->busy());
        QCOMPARE(s.server.requestCount(), 0);

        // A failing service says so in the dialog and changes nothing.
        s.server.enqueue(test::hubPath(u"schoolInfo"_s), HttpAnswer::withStatus(500));
        query->setText(u"가람"_s);
        QTest::mouseClick(search->findChild<QWidget*>(u"school-search-run"_s), Qt::LeftButton);
        QVERIFY(search->busy());
        QVERIFY(!search->findChild<QWidget*>(u"school-search-run"_s)->isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return !search->busy(); }));
        QCOMPARE(search->errorText(), u"찾지 못했어요"_s);
        QVERIFY(search->findChild<QWidget*>(u"school-search-error"_s)->isVisible());

        // A result replaces every field of the school.
        QTest::keyClick(query, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return !search->busy(); }));
        QCOMPARE(search->errorText(), QString());
        QCOMPARE(search->results().size(), 2);
        test::saveScreenshot(*search, search->sizeHint(), u"settings-school-search"_s);
        QTest::mouseClick(search->findChild<QWidget*>(u"school-result-0"_s), Qt::LeftButton);
        // Choosing a result replaces every field of the stored school. The numeric school code
        // from the service is stored as text.
        const Json school = s.onDisk()["school"];
        QCOMPARE(dumped(school), dumped(json::parse(R"({"officeCode": "B10", "officeName": "서울특별시교육청",
            "schoolCode": "7010536", "schoolName": "서울가람초등학교", "kind": "초등학교",
            "address": "서울특별시 동작구 여의대방로 20"})")
                             .value()));
        QCOMPARE(s.text(u"school-name"_s), u"서울가람초등학교"_s);
    }

    void lateSchoolAnswersChangeNothing() {
        Settings s;
        // A 150 ms answer carrying rows, queued ahead of an immediate empty one.
        HttpAnswer slow = HttpAnswer::json(test::hubRows(u"schoolInfo"_s, kSchoolRows));
        slow.delayMs = 150;
        // A newer search wins over an older one still on its way.
        s.server.enqueue(test::hubPath(u"schoolInfo"_s), slow);
        s.server.enqueue(test::hubPath(u"schoolInfo"_s), HttpAnswer::json(test::hubRows(u"schoolInfo"_s, "[]")));
        QPointer<SchoolSearchDialog> search = s.openSearch();
        auto* query = search->findChild<QLineEdit*>(u"school-search-query"_s);
        query->setText(u"가람"_s);
        QTest::keyClick(query, Qt::Key_Return);
        // The second search is sent while the first answer is still on its way. Only the newer,
        // empty result may be shown, so the older rows are dropped.
        QVERIFY(QTest::qWaitFor([&] { return s.server.requestCount() == 1; }));
        query->setText(u"없는학교"_s);
        QTest::keyClick(query, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return s.server.requestCount() == 2 && s.server.openConnections() == 0; }));
        QVERIFY(QTest::qWaitFor([&] { return !search->busy(); }));
        QCoreApplication::processEvents();
        QCOMPARE(search->results(), QList<SchoolRef>());

        // An answer after the dialog was closed is dropped. A second dialog's answer comes later still,
        // so by the time it is shown the first has been handled.
        s.server.enqueue(test::hubPath(u"schoolInfo"_s), slow);
        QTest::keyClick(query, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return s.server.requestCount() == 3; }));
        search->findChild<QAbstractButton*>(u"school-search-cancel"_s)->click();
        QVERIFY(QTest::qWaitFor([&] { return search.isNull(); }));
        HttpAnswer later = HttpAnswer::json(test::hubRows(u"schoolInfo"_s, "[]"));
        // The new dialog's answer is held back 300 ms, longer than the 150 ms one, so the stray
        // answer arrives first. The stored school is still empty afterwards.
        later.delayMs = 300;
        s.server.enqueue(test::hubPath(u"schoolInfo"_s), later);
        search = s.openSearch();
        query = search->findChild<QLineEdit*>(u"school-search-query"_s);
        query->setText(u"가람"_s);
        QTest::keyClick(query, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return !search->busy(); }));
        QCOMPARE(dumped(s.onDisk()["school"]["schoolName"]), dumped(Json("")));
        QCOMPARE(s.text(u"school-name"_s), u"학교를 골라 주세요"_s);
    }

    // ---- the schedule

    void scheduleSteps() {
        Settings s;
        // A fresh class has six periods. One more class minute makes period 1 run 09:00 to 09:41.
        QCOMPARE(s.text(u"schedule-periodCount"_s), u"6"_s);
        s.click(u"schedule-classMin-up"_s);
        QCOMPARE(dumped(s.held()["schedule"]["periods"][0]), dumped(json::parse(R"({"no": 1, "start": "09:00", "end": "09:41"})").value()));
        QCOMPARE(s.text(u"schedule-classMin"_s), u"41"_s);
        // The range ends hold the arrows.
        for (int i = 0; i < 2; ++i)
            s.click(u"schedule-periodCount-up"_s);
        QCOMPARE(s.text(u"schedule-periodCount"_s), u"8"_s);
        QVERIFY(!s.named(u"schedule-periodCount-up"_s)->isEnabled());
        s.click(u"schedule-periodCount-up"_s);
        QCOMPARE(dumped(s.held()["schedule"]["periods"].size()), dumped(size_t(8)));

        // No lunch after period 0; back after period 4 with its 50 minutes and no break there.
        for (int i = 0; i < 4; ++i)
            s.click(u"schedule-lunchAfter-down"_s);
        QVERIFY(!s.named(u"schedule-lunchAfter-down"_s)->isEnabled());
        QCOMPARE(dumped(s.held()["schedule"]["specials"]), dumped(Json::array()));
        QCOMPARE(s.text(u"schedule-lunchMin"_s), u"50"_s);
        for (int i = 0; i < 4; ++i)
            s.click(u"schedule-lunchAfter-up"_s);
        QCOMPARE(s.text(u"schedule-lunchAfter"_s), u"4"_s);
        const Json schedule = s.onDisk()["schedule"];
        // With 41-minute lessons and 10-minute breaks, four lessons end at 09:00 plus 4×41 plus
        // 3×10 minutes, which is 12:14. Lunch then runs 50 minutes to 13:04, and period 5 starts
        // right at 13:04.
        QCOMPARE(dumped(schedule["specials"]),
                 dumped(json::parse(R"([{"kind": "lunch", "label": "점심 시간", "start": "12:14", "end": "13:04"}])").value()));
        QCOMPARE(dumped(schedule["periods"][4]["start"]), dumped(Json("13:04")));
        // No lunch minutes is no lunch either, and the minutes can come back.
        s.store.update([](const AppConfig& c) {
            SchedulePreset preset = readPreset(c.schedule);
            preset.lunchMin = 1;
            return c.copyWith({.schedule = generateSchedule(preset)});
        });
        s.click(u"schedule-lunchMin-down"_s);
        QCOMPARE(dumped(s.held()["schedule"]["specials"]), dumped(Json::array()));
        QCOMPARE(s.text(u"schedule-lunchAfter"_s), u"4"_s);
        s.click(u"schedule-lunchMin-up"_s);
        QCOMPARE(s.held()["schedule"]["specials"].size(), size_t(1));
        // The preview shows the day: eight lessons, six breaks and lunch.
        QCOMPARE(s.named(u"schedule-preview"_s)->children().size() - 1, qsizetype(15));
    }

    void firstStartTakesOnlyATimeOfDay_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Accepted forms are H:MM or HH:MM with an hour up to 23 and minutes up to 59. Anything
        // else leaves the stored start at 08:50.
        QTest::newRow("one-digit hour") << u"9:00"_s << u"09:00"_s;
        QTest::newRow("two digits") << u"08:30"_s << u"08:30"_s;
        QTest::newRow("last minute of the day") << u"23:59"_s << u"23:59"_s;
        QTest::newRow("a word") << u"9시"_s << u"08:50"_s;
        QTest::newRow("one minute digit") << u"9:0"_s << u"08:50"_s;
        QTest::newRow("hour past the day") << u"24:10"_s << u"08:50"_s;
        QTest::newRow("minutes past the hour") << u"8:75"_s << u"08:50"_s;
    }

    void firstStartTakesOnlyATimeOfDay() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // The stored day has a 30-minute break between periods 2 and 3 (10:20 to 10:50), which a
        // regenerated regular day no longer has.
        Settings s(R"({"schedule": {"periods": [{"no": 1, "start": "08:50", "end": "09:30"},
            {"no": 2, "start": "09:40", "end": "10:20"}, {"no": 3, "start": "10:50", "end": "11:30"}],
            "specials": []}})");
        auto* field = s.named<QLineEdit>(u"schedule-first-start"_s);
        QCOMPARE(field->text(), u"08:50"_s);
        field->selectAll();
        typeInto(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        const Json periods = s.held()["schedule"]["periods"];
        QCOMPARE(dumped(periods[0]["start"]), dumped(Json(stored.toStdString())));
        // A refused text is not replaced, so the teacher can still correct it.
        QCOMPARE(field->text(), typed); // a refused form stays in the field
        if (stored != u"08:50"_s) {
            // Any edit makes the regular day: the longer second break is gone.
            QCOMPARE(periods[2]["start"].get<std::string>(), minToHmStd(periods[1]["end"], 10));
        }
    }

    void firstStartIsHandedOverOnATapOutside() {
        Settings s;
        auto* field = s.named<QLineEdit>(u"schedule-first-start"_s);
        field->selectAll();
        typeInto(field, u"8:40"_s);
        // Clicking another section takes the focus away, and leaving the field hands its text
        // over.
        QTest::mouseClick(s.named(u"settings-section-allergy"_s), Qt::LeftButton);
        QVERIFY(!field->hasFocus());
        QCOMPARE(dumped(s.onDisk()["schedule"]["periods"][0]["start"]), dumped(Json("08:40")));
        // Typed but not yet handed over when the group changes: stored on the way out.
        field = s.named<QLineEdit>(u"schedule-first-start"_s);
        field->selectAll();
        typeInto(field, u"8:20"_s);
        // Switching groups while the field still holds unstored text stores it before the section
        // goes.
        s.page->showGroup(Group::board);
        QCOMPARE(dumped(s.onDisk()["schedule"]["periods"][0]["start"]), dumped(Json("08:20")));
    }

    // ---- cards, focus buttons and favourites

    void cardsAndFocusButtons() {
        Settings s;
        s.page->showGroup(Group::board);
        // In a fresh class every card and every focus button is switched on.
        for (const BoardCardInfo& card : boardCards())
            QVERIFY(s.named<SwitchTile>(u"card-tile-"_s + card.id)->isOn());
        for (const FocusButtonInfo& button : focusButtons())
            QVERIFY(s.named<SwitchTile>(u"focus-button-"_s + button.id)->isOn());
        QCOMPARE(s.named(u"focus-button-timer"_s)->toolTip(), u"1·3·5·10분 타이머"_s);

        // Hidden and shown again, the timetable is back at its place.
        s.click(u"card-tile-timetable"_s);
        QVERIFY(!s.named<SwitchTile>(u"card-tile-timetable"_s)->isOn());
        // Hiding a card lists its id in hiddenCards. Showing it again empties the list and puts
        // the timetable back at column 0, row 4.
        QCOMPARE(dumped(s.onDisk()["hiddenCards"]), dumped(json::parse(R"(["timetable"])").value()));
        s.click(u"card-tile-timetable"_s);
        const Json shown = s.onDisk();
        QCOMPARE(dumped(shown["hiddenCards"]), dumped(Json::array()));
        const auto timetable = std::find_if(shown["boardLayout"].begin(), shown["boardLayout"].end(),
                                            [](const Json& card) { return card["id"] == "timetable"; });
        QVERIFY(timetable != shown["boardLayout"].end());
        QCOMPARE(((*timetable)["column"].get<int>()), 0);
        QCOMPARE(((*timetable)["row"].get<int>()), 4);

        // With its place taken and no other, it stays hidden and the board says why, once.
        s.click(u"card-tile-timetable"_s);
        // Growing the meal card 8 to the left fills the timetable's place. Showing the timetable
        // again then finds no room.
        QVERIFY(ClassroomActions::resizeBoardCardFromLeft(s.store, u"meal"_s, -8));
        const auto before = s.store.configPtr();
        s.click(u"card-tile-timetable"_s);
        s.click(u"card-tile-timetable"_s);
        // Both refused tries leave the store's document pointer unchanged, so no update happened,
        // and only one message bar is up.
        QCOMPARE(s.store.configPtr(), before);
        const QList<BottomMessage*> bars = s.root.findChildren<BottomMessage*>();
        QCOMPARE(bars.size(), 1);
        QCOMPARE(bars.first()->text(), CardsSection::noRoomFor(u"시간표"_s));
        QVERIFY(bars.first()->text().startsWith(u"「시간표」 카드를 놓을 빈 자리가 없어요."_s));

        // Focus buttons are kept in their own order, whatever the order they were switched off in.
        s.click(u"focus-button-qr"_s);
        s.click(u"focus-button-lesson"_s);
        // The hidden focus buttons are stored in the buttons' own order, lesson before qr,
        // although qr was switched off first.
        QCOMPARE(dumped(s.onDisk()["hiddenFocusButtons"]), dumped(json::parse(R"(["lesson", "qr"])").value()));
        QVERIFY(!s.named<SwitchTile>(u"focus-button-qr"_s)->isOn());
    }

    void favoritesAreEditedInPlace() {
        Settings s;
        s.page->showGroup(Group::board);
        auto* path = s.named<QLineEdit>(u"favorite-path"_s);
        const auto add = [&](const QString& text) {
            path->setText(text);
            s.click(u"favorite-path-save"_s);
        };
        const auto favorites = [&] { return s.store.config().favorites; };
        // Blank adds nothing; quotes around a path go.
        add(u"   "_s);
        QVERIFY(favorites().isEmpty());
        add(u"  \"C:\\수업\\1단원.pptx\"  "_s);
        QCOMPARE(favorites().size(), 1);
        QCOMPARE(favorites().first().path, u"C:\\수업\\1단원.pptx"_s);
        QCOMPARE(path->text(), QString());
        // The same file written another way is already there.
        add(u"c:/수업/1단원.PPTX"_s);
        QCOMPARE(favorites().size(), 1);
        const QString first = favorites().first().id;
        Settings::settle();
        // A single favourite can move neither way. Its name field's placeholder is the file name
        // taken from the path.
        QVERIFY(!s.named(u"favorite-"_s + first + u"-back"_s)->isEnabled());
        QVERIFY(!s.named(u"favorite-"_s + first + u"-forward"_s)->isEnabled());
        QCOMPARE(s.named<QLineEdit>(u"favorite-"_s + first + u"-name"_s)->placeholderText(), u"1단원.pptx"_s);

        add(u"https://example.com"_s);
        add(u"D:\\자료"_s);
        Settings::settle();
        const QString middle = favorites().at(1).id;
        QVERIFY(s.named(u"favorite-"_s + middle + u"-back"_s)->isEnabled());
        QVERIFY(s.named(u"favorite-"_s + middle + u"-forward"_s)->isEnabled());
        // With three favourites, forward moves the middle one to the end. Two steps back bring it
        // to the front, where back is disabled.
        s.click(u"favorite-"_s + middle + u"-forward"_s);
        QCOMPARE(favorites().at(2).id, middle);
        s.click(u"favorite-"_s + middle + u"-back"_s);
        s.click(u"favorite-"_s + middle + u"-back"_s);
        QCOMPARE(favorites().first().id, middle);
        QVERIFY(!s.named(u"favorite-"_s + middle + u"-back"_s)->isEnabled());

        // Each keystroke of a name is stored; the field stays the same one while the store changes.
        auto* name = s.named<QLineEdit>(u"favorite-"_s + first + u"-name"_s);
        // The first favourite is now at index 1, and each keystroke of its name is stored there.
        // The same QLineEdit is still found after the rebuild, so typing is not cut off.
        typeInto(name, u"발표 자료"_s);
        QCOMPARE(favorites().at(1).name, u"발표 자료"_s);
        Settings::settle();
        QCOMPARE(s.named<QLineEdit>(u"favorite-"_s + first + u"-name"_s), name);
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        const Json stored = s.onDisk()["favorites"];
        QCOMPARE(dumped(stored[1]["name"]), dumped(Json("")));
        // Removing it leaves two favourites, and its row is gone once the deletes are sent.
        s.click(u"favorite-"_s + first + u"-remove"_s);
        QCOMPARE(favorites().size(), 2);
        Settings::settle();
        QVERIFY(!s.named(u"favorite-"_s + first));

        // Whether a favourite is there is asked away from the screen; a missing one opens nothing.
        QString answer;
        // The existence check runs away from the screen and reports through the callback. A
        // missing file gets the missing-target text.
        openOnThisComputerLater(s.folder.file(u"없는 자료.pdf"_s), &s.root, [&](const QString& said) { answer = said; });
        QVERIFY(QTest::qWaitFor([&] { return !answer.isEmpty(); }));
        QCOMPARE(answer, kOpenTargetMissing.toString());
    }

    // ---- the class character

    void characterPictureSizes_data() {
        QTest::addColumn<QSize>("given");
        QTest::addColumn<QSize>("stored");
        // The longer side is cut to 240 and the other scaled with it: 1000×500 becomes 240×120 and
        // 300×900 becomes 80×240. 100×200 is left as it is.
        QTest::newRow("wide") << QSize(1000, 500) << QSize(240, 120);
        QTest::newRow("tall") << QSize(300, 900) << QSize(80, 240);
        QTest::newRow("square") << QSize(500, 500) << QSize(240, 240);
        QTest::newRow("small") << QSize(100, 200) << QSize(100, 200);
        // The stored picture's longer side is at most 240 pixels, so a 300-pixel one is shrunk too.
        QTest::newRow("narrow, taller than the cap") << QSize(100, 300) << QSize(80, 240);
    }

    void characterPictureSizes() {
        QFETCH(QSize, given);
        QFETCH(QSize, stored);
        QTemporaryDir dir;
        const Result<QString> url = characterPictureFrom(putPicture(dir, u"a.png"_s, given));
        QVERIFY(url);
        QVERIFY(url->startsWith(u"data:image/png;base64,"_s));
        QCOMPARE(sizeOfDataUrl(*url), stored);
    }

    void characterPicturesRefused() {
        QTemporaryDir dir;
        // Not a picture.
        QFile damaged(dir.filePath(u"broken.png"_s));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // 2000 bytes of one repeated value that no image reader accepts.
        damaged.write(QByteArray(2000, '\x5a'));
        damaged.close();
        QCOMPARE(characterPictureFrom(damaged.fileName()).error(), kPictureUnreadable.toString());
        // A small file whose header declares 30,000 × 30,000 pixels is refused before decoding.
        QFile huge(dir.filePath(u"huge.png"_s));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        huge.write(test::pngClaiming({30'000, 30'000}));
        huge.close();
        // The reader confirms the header claims 30,000×30,000. The picture is refused from that
        // size alone.
        QCOMPARE(QImageReader(huge.fileName()).size(), QSize(30'000, 30'000));
        QCOMPARE(characterPictureFrom(huge.fileName()).error(), kPictureUnreadable.toString());
        // A pipe is never opened, so nothing waits on it.
        const QString pipe = dir.filePath(u"pipe.png"_s);
        // A FIFO with no writer would block an open for reading. It must be refused without being
        // opened.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QCOMPARE(characterPictureFrom(pipe).error(), kPictureUnreadable.toString());
    }

    void characterChoiceNameAndPicture() {
        QTemporaryDir dir;
        Settings s;
        s.page->showGroup(Group::board);
        Settings::settle();
        auto* section = s.named<CharacterSection>(u"settings-section-character"_s);
        auto* name = s.named<QLineEdit>(u"character-name"_s);
        QCOMPARE(name->placeholderText(), u"멍이"_s);

        // A picture: stored as the own character, its choice shows it, "지우기" goes back to the dog.
        section->loadPicture(putPicture(dir, u"a.png"_s, QSize(600, 300)));
        QVERIFY(section->busy());
        QVERIFY(!s.named(u"character-picture"_s)->isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return !section->busy(); }));
        QCOMPARE(s.store.config().appearance.character, u"custom"_s);
        QCOMPARE(sizeOfDataUrl(*s.store.config().appearance.customImage), QSize(240, 120));
        QCOMPARE(s.text(u"character-note"_s), u"넣었어요! 알림판 짝꿍 자리에 나옵니다"_s);
        QCOMPARE(s.named<QAbstractButton>(u"character-picture"_s)->text(), u"다른 그림으로 바꾸기"_s);
        // A damaged file keeps the stored picture.
        const std::optional<QString> kept = s.store.config().appearance.customImage;
        QFile broken(dir.filePath(u"b.png"_s));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        section->loadPicture(broken.fileName());
        QVERIFY(QTest::qWaitFor([&] { return !section->busy(); }));
        QCOMPARE(s.store.config().appearance.customImage, kept);
        QCOMPARE(s.text(u"character-note"_s), kPictureUnreadable.toString());
        // Clearing a custom picture goes back to the dog, and the stored document then has no
        // customImage or a null one.
        s.click(u"character-picture-clear"_s);
        Json appearance = s.onDisk()["appearance"];
        QCOMPARE(dumped(appearance["character"]), dumped(Json("dog")));
        QVERIFY(!appearance.contains("customImage") || appearance["customImage"].is_null());
        QVERIFY(!s.named(u"character-picture-clear"_s)->isVisible());

        // With the cat chosen, clearing keeps the cat.
        section->loadPicture(putPicture(dir, u"c.png"_s, QSize(50, 50)));
        QVERIFY(QTest::qWaitFor([&] { return !section->busy(); }));
        // Choosing the cat while a picture is stored, then clearing, keeps the cat and only drops
        // the picture.
        s.click(u"character-cat"_s);
        s.click(u"character-picture-clear"_s);
        QCOMPARE(s.store.config().appearance.character, u"cat"_s);
        QCOMPARE(s.store.config().appearance.customImage, std::nullopt);
        QCOMPARE(name->placeholderText(), u"야옹이"_s);

        // The name: typing alone stores nothing; a tap outside stores it; a tap without a change nothing.
        typeInto(name, u"별이"_s);
        QCOMPARE(s.store.config().appearance.characterName, QString());
        // A composition in progress survives a change of the document.
        QInputMethodEvent composing(u"ㅂ"_s, {});
        QCoreApplication::sendEvent(name, &composing);
        s.store.update([](const AppConfig& c) { return c.copyWith({.grade = 5}); });
        QCOMPARE(name->text(), u"별이"_s);
        QCOMPARE(name->inputMethodQuery(Qt::ImSurroundingText).toString(), u"별이"_s);
        // An empty commit ends the composition, so the click outside hands over "별이" alone.
        QInputMethodEvent commit;
        commit.setCommitString(QString());
        QCoreApplication::sendEvent(name, &commit);
        QTest::mouseClick(s.named(u"settings-section-cards"_s), Qt::LeftButton);
        QCOMPARE(dumped(s.onDisk()["appearance"]["characterName"]), dumped(Json("별이")));
        // Leaving the field without a change does not update the store, so the document pointer
        // stays the same.
        const auto before = s.store.configPtr();
        name->setFocus();
        QTest::mouseClick(s.named(u"settings-section-cards"_s), Qt::LeftButton);
        QCOMPARE(s.store.configPtr(), before);
        // Blanks stored with Enter make the board use the default name.
        name->setFocus();
        name->setText(u"  "_s);
        QTest::keyClick(name, Qt::Key_Return);
        // The blanks are stored as typed. The board trims them, and an empty name falls back to
        // the character's default.
        QCOMPARE(s.store.config().appearance.characterName, u"  "_s);
        QCOMPARE(characterName(u"cat"_s, s.store.config().appearance.characterName.trimmed()), u"야옹이"_s);

        s.click(u"character-none"_s);
        QCOMPARE(s.store.config().appearance.character, u"none"_s);
        QCOMPARE(name->placeholderText(), QString());
    }

    // ---- appearance

    void appearanceChoices() {
        Settings s(R"({"appearance": {"palette": "cream", "font": "jua", "fontScale": 2.0}})");
        s.page->showGroup(Group::classroomTv);
        Settings::settle();
        // A size past the slider's end shows the slider at its end and the size stored.
        auto* scale = s.named<QSlider>(u"font-scale"_s);
        // The slider's range does not reach 2.0, so it sits at its end while the label and tooltip
        // show the stored 200%.
        QCOMPARE(scale->value(), scale->maximum());
        QCOMPARE(s.text(u"font-scale-text"_s), u"200%"_s);
        QCOMPARE(scale->toolTip(), u"200%"_s);
        // The slider works in tenths, so 12 stores 1.2.
        scale->setValue(12);
        QCOMPARE(s.store.config().appearance.fontScale, 1.2);
        QCOMPARE(s.text(u"font-scale-text"_s), u"120%"_s);

        s.click(u"palette-mint"_s);
        s.click(u"font-gaegu"_s);
        const Json appearance = s.onDisk()["appearance"];
        QCOMPARE(dumped(appearance["palette"]), dumped(Json("mint")));
        QCOMPARE(dumped(appearance["font"]), dumped(Json("gaegu")));
        // The installed-font row is hidden while a built-in font is chosen.
        QVERIFY(!s.named(u"font-installed"_s)->isVisible());
    }

    void installedFontDialog() {
        QTemporaryDir fonts;
        // 1042 is the language of the Korean display names the dialog shows and searches.
        putFont(fonts.filePath(u"a.ttf"_s), {{.text = u"Nanum Gothic"_s}, {.language = 1042, .text = u"나눔고딕"_s}});
        putFont(fonts.filePath(u"b.ttf"_s), {{.text = u"Malgun Gothic"_s}, {.language = 1042, .text = u"맑은 고딕"_s}});
        // Every family draws differently from the fallback, so both count as usable.
        InstalledFontCatalog catalog([path = fonts.path()] { return QStringList{path}; },
                                     [](const QString& family, const QString&) {
                                         // The probe gives 100 only for the fallback family and
                                         // 120 for every other, so both fonts count as drawing
                                         // differently from it.
                                         return family == kFontProbeMissingFamily ? 100.0 : 120.0;
                                     });
        Settings s(R"({"appearance": {"font": "pc:Ghost Sans"}})", {}, &catalog);
        s.page->showGroup(Group::classroomTv);
        Settings::settle();
        // A font no longer installed still shows, by its family.
        auto* installed = s.named<QAbstractButton>(u"font-installed"_s);
        QVERIFY(installed->isVisible());
        QCOMPARE(installed->text(), u"Ghost Sans · 이 컴퓨터의 글꼴"_s);

        s.click(u"font-pick"_s);
        auto* dialog = s.root.findChild<InstalledFontDialog*>(u"font-dialog"_s);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitFor([&] { return dialog->findChild<QWidget*>(u"font-row-1"_s) != nullptr; }));
        auto* search = dialog->findChild<QLineEdit*>(u"font-search"_s);
        const auto rows = [&] {
            Settings::settle();
            return dialog->findChildren<QAbstractButton*>(QRegularExpression(u"^font-row-"_s)).size();
        };
        // Search text is trimmed and compared without case against both names. Blank shows all
        // rows, "mALGUN" matches one, and a text with no match shows the empty note.
        search->setText(u"   "_s);
        QCOMPARE(rows(), 2);
        search->setText(u" mALGUN "_s);
        QCOMPARE(rows(), 1);
        search->setText(u"나눔"_s);
        QCOMPARE(rows(), 1);
        search->setText(u"궁서"_s);
        QCOMPARE(rows(), 0);
        QCOMPARE(dialog->findChild<BoardLabel*>(u"font-note"_s)->text(), u"맞는 글꼴이 없어요"_s);
        search->setText(u"gothic"_s);
        QCOMPARE(rows(), 2);
        test::saveScreenshot(*dialog, dialog->sizeHint(), u"settings-font-dialog"_s);
        QTest::mouseClick(dialog->findChild<QWidget*>(u"font-row-0"_s), Qt::LeftButton);
        const QString chosen = s.store.config().appearance.font;
        // Rows are ordered by display name, so row 0 is 나눔고딕. Its family is stored with the "pc:"
        // prefix.
        QCOMPARE(chosen, u"pc:Nanum Gothic"_s); // the first by display name: 나눔고딕
        QVERIFY(QTest::qWaitFor([&] { return installed->text() == u"나눔고딕 · 이 컴퓨터의 글꼴"_s; }));
    }

    // ---- allergies, school data, bell screens

    void allergiesToggleInOrder() {
        Settings s;
        QCOMPARE(s.text(u"allergy-summary"_s), u"아직 고른 것이 없어요."_s);
        s.click(u"allergy-9"_s);
        s.click(u"allergy-5"_s);
        s.click(u"allergy-1"_s);
        // Codes are stored sorted, whatever order they were pressed in, and a second press removes
        // one.
        QCOMPARE(dumped(s.onDisk()["allergies"]), dumped(json::parse("[1, 5, 9]").value()));
        QVERIFY(s.named<Pill>(u"allergy-5"_s)->isSelected());
        s.click(u"allergy-1"_s);
        QCOMPARE(dumped(s.onDisk()["allergies"]), dumped(json::parse("[5, 9]").value()));
        QVERIFY(!s.named<Pill>(u"allergy-1"_s)->isSelected());
        QCOMPARE(s.text(u"allergy-summary"_s), u"2가지를 조심합니다 · 대두, 새우"_s);
        // A code with no known name is shown as its number.
        QCOMPARE(AllergySection::summaryOf({2, 30}), u"2가지를 조심합니다 · 우유, 30"_s);
    }

    void schoolDataStatus() {
        Settings s;
        // Nothing fetched yet: only the button.
        QCOMPARE(s.text(u"neis-status"_s), QString());
        auto* refresh = s.named<SettingsTile>(u"neis-refresh"_s);
        QVERIFY(refresh->isEnabled());
        QCOMPARE(refresh->text(), u"지금 받아 오기"_s);

        // A fetch that works shows when it came; one that fails shows why, in red, without the time.
        const SchoolRef school{.officeCode = u"B10"_s, .officeName = {}, .schoolCode = u"7010536"_s,
                               .schoolName = u"가람초"_s, .kind = u"초등학교"_s, .address = {}};
        // A client with an empty key pointed at the local server. All three services answer with
        // empty JSON, so the fetch succeeds with no rows.
        const NeisClient client(QString(), s.server.baseUrl());
        s.server.setDefaultAnswer(test::hubPath(u"mealServiceDietInfo"_s), HttpAnswer::json("{}"));
        s.server.setDefaultAnswer(test::hubPath(u"elsTimetable"_s), HttpAnswer::json("{}"));
        s.server.setDefaultAnswer(test::hubPath(u"SchoolSchedule"_s), HttpAnswer::json("{}"));
        s.clock.set(QDateTime(QDate(2025, 3, 4), QTime(8, 5)));
        // The refresh tile is disabled and spinning while loading, then shows the fake clock's
        // 08:05 as the time of the last fetch.
        s.data.start(client, school, 3, u"1"_s, u"20250304"_s);
        QVERIFY(s.data.loading());
        QVERIFY(!refresh->isEnabled());
        QCOMPARE(refresh->text(), u"받는 중이에요"_s);
        QVERIFY(refresh->isSpinning());
        QVERIFY(QTest::qWaitFor([&] { return !s.data.loading(); }));
        QCOMPARE(s.text(u"neis-status"_s), u"08:05에 받아옴"_s);
        QVERIFY(refresh->isEnabled());

        s.server.setDefaultAnswer(test::hubPath(u"mealServiceDietInfo"_s), HttpAnswer::withStatus(500));
        s.click(u"neis-refresh"_s);
        // The status is not cleared by the press alone. It only changes when the fetch started
        // next ends.
        QCOMPARE(s.text(u"neis-status"_s), u"08:05에 받아옴"_s); // the press itself changes nothing shown
        s.data.start(client, school, 3, u"1"_s, u"20250304"_s);
        QVERIFY(QTest::qWaitFor([&] { return !s.data.loading(); }));
        QCOMPARE(s.text(u"neis-status"_s), s.data.error().value_or(u"?"_s));
        // With the meal service failing, the status shows the store's error text in red.
        QCOMPARE(s.named<BoardLabel>(u"neis-status"_s)->effectiveColor(), QColor::fromRgb(0xFFD64545));
    }

    void neisKeyStates() {
        Settings s;
        auto* state = s.named<BoardLabel>(u"neis-key-state"_s);
        QVERIFY(state->text().startsWith(u"NEIS 키가 없어요"_s));
        auto* field = s.named<QLineEdit>(u"neis-key"_s);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        // The key is stored trimmed and the field is emptied, so the stored key never appears on
        // screen.
        field->setText(u"  abc123  "_s);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(s.vault.stored, std::optional(u"abc123"_s));
        QCOMPARE(field->text(), QString()); // the stored key is never shown
        QCOMPARE(state->text(), u"선생님이 넣은 NEIS 키로 받아 옵니다."_s);
        // The credential store refusing is said in red.
        s.vault.failWrites = true;
        field->setText(u"other"_s);
        QTest::keyClick(field, Qt::Key_Return);
        auto* note = s.named<BoardLabel>(u"neis-key-note"_s);
        QVERIFY(note->text().contains(u"저장하지 못했습니다"_s));
        QCOMPARE(note->effectiveColor(), QColor::fromRgb(0xFFD64545));
        // Emptied, the teacher's key goes.
        s.vault.failWrites = false;
        // Enter on the empty field removes the teacher's key, and the state goes back to "no key".
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(s.vault.stored, std::nullopt);
        QVERIFY(state->text().startsWith(u"NEIS 키가 없어요"_s));

        // A key delivered with the installation gives the state its own line.
        Settings installed({}, u"shipped"_s);
        QCOMPARE(installed.named<BoardLabel>(u"neis-key-state"_s)->text(), u"설치할 때 함께 온 NEIS 키로 받아 옵니다."_s);
    }

    void bellScreensToggle() {
        Settings s(R"({"grade": 4})");
        s.page->showGroup(Group::classroomTv);
        auto* tile = s.named<SettingsTile>(u"bell-screens-toggle"_s);
        // The toggle starts on for a class of grade 4. Pressing it stores atBells false while
        // enabled stays true and afterMin is 10, and a second press sets atBells true again.
        QVERIFY(tile->isOn());
        QCOMPARE(tile->text(), u"저절로 바꾸기 켜짐"_s);
        s.click(u"bell-screens-toggle"_s);
        QCOMPARE(dumped(s.onDisk()["autoFocus"]), dumped(json::parse(R"({"enabled": true, "afterMin": 10, "atBells": false})").value()));
        QCOMPARE(tile->text(), u"저절로 바꾸기 꺼짐"_s);
        s.click(u"bell-screens-toggle"_s);
        QCOMPARE(dumped(s.onDisk()["autoFocus"]["atBells"]), dumped(Json(true)));
    }

    // ---- the data section

    void dataSectionShowsCountsAndPlace() {
        AppConfig config = classOf({u"1 가"_s, u"2 나"_s});
        config.favorites = {Favorite{u"f1"_s, u"https://example.com"_s, u"누리집"_s}};
        DataRoom room(config);
        // The counts come from the class's roster and favourites. The location field shows the
        // full path of config.json.
        QCOMPARE(room.text(u"data-counts"_s), u"명단 2명 · 숙제 0개 · 기록 0개 · 즐겨찾기 1개"_s);
        QCOMPARE(room.named<QLineEdit>(u"data-location"_s)->text(), room.folder.file(u"config.json"_s));
        QVERIFY(room.named(u"data-open-folder"_s)->isVisible());
        QVERIFY(!room.named(u"data-message"_s)->isVisible());
        QCOMPARE(room.named<Pill>(u"data-clear"_s)->text(), u"새 학년 준비"_s);
        // Without the uninstaller beside the program, the guide only explains and closes.
        room.click(u"data-uninstall"_s);
        QVERIFY(room.dialog(u"uninstall"_s));
        QVERIFY(room.named(u"uninstall-cancel"_s));
        QVERIFY(!room.named(u"uninstall-confirm"_s));
        QVERIFY(room.text(u"uninstall-text"_s).startsWith(u"현재 실행 폴더에는 제거 프로그램이 없습니다."_s));
        room.click(u"uninstall-cancel"_s);
        QVERIFY(!room.named(u"uninstall"_s));
    }

    void exportWritesABundleTheRestoreTakes() {
        DataRoom room(classOf({u"1 가"_s}));
        room.click(u"data-export"_s);
        auto* chooser = room.named<QFileDialog>(u"data-export-file"_s);
        QVERIFY(chooser);
        // The default file name is built from the fake clock's date and time.
        QVERIFY(chooser->selectedFiles().value(0).endsWith(u"/Veltro-백업-20250304-101530.vtbackup"_s));
        // Cancelling the chooser writes no bundle and shows no message.
        room.choose(u"data-export-file"_s); // cancelled: nothing written, nothing said
        Settings::settle();
        QVERIFY(room.section()->message().isEmpty());
        QVERIFY(QDir(room.folder.path()).entryList({u"*.vtbackup"_s}, QDir::Files).isEmpty());

        const QString bundle = room.folder.path() + u"/학급.vtbackup"_s;
        room.click(u"data-export"_s);
        room.choose(u"data-export-file"_s, bundle);
        QVERIFY(room.messageArrives());
        QCOMPARE(room.section()->message(), u"학급.vtbackup에 담았습니다"_s);
        QVERIFY(!room.section()->messageIsBad());
        QCOMPARE(room.named<BoardLabel>(u"data-message"_s)->effectiveColor(), BoardTheme{}.palette.accent);
        // The bundle the section wrote is restored through restoreFrom. This proves the export is
        // a backup the restore accepts.
        QFuture<Result<QString>> restored = restoreFrom(room.store, bundle, room.clock);
        QVERIFY(QTest::qWaitFor([&] { return restored.isFinished(); }));
        QVERIFY2(restored.result().ok(), qPrintable(restored.result().error()));
    }

    void restoreRefusals_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("summarised");
        // A wrong checksum is reported by naming the file it failed for, config.json.
        QTest::newRow("bundle with a wrong check sum") << u"badSum"_s << u"config.json"_s << false;
        QTest::newRow("text that is no class") << u"notConfig"_s << QString() << false;
        QTest::newRow("JSON that is no class")
            << u"otherJson"_s << u"이 앱에서 빼낸 설정 파일이 아닌 것 같아요"_s << false;
        // The file is removed after its summary is shown but before confirming, so the summary
        // shows and the restore then finds nothing.
        QTest::newRow("file gone before the answer") << u"missing"_s << u"그 자리에 파일이 없어요"_s << true;
        QTest::newRow("pipe") << u"fifo"_s << u"읽을 수 없는 파일이에요"_s << false;
        // The .json writes are made to fail only after the summary, so the backup reads well but
        // the replacement cannot be written.
        QTest::newRow("folder that takes no copy") << u"readOnly"_s << u"설정 파일에 쓸 권한이 없어 담지 못했어요"_s
                                                   << true;
    }

    // Each refused file says why in red; config.json stays as it was and no copy is left behind.
    void restoreRefusals() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(bool, summarised);
        // Given as the store's writer but not armed here, so loading and the summary work. arm
        // below starts the failures for the readOnly case.
        test::FailingDisk disk{u".json"_s, 0, EACCES, 0};
        DataRoom room(classOf({u"1 가"_s}), &disk);
        const QByteArray before = room.configBytes();
        QDir(room.folder.path()).mkdir(u"chosen"_s);
        QString path = room.folder.path() + u"/chosen/백업.json"_s;
        // A valid two-student class whose saved-at time appears in the summary.
        const QByteArray other = encodeStoredConfig(classOf({u"1 다"_s, u"2 라"_s}),
                                                    QDateTime(QDate(2025, 2, 14), QTime(16, 0)).toMSecsSinceEpoch());
        if (kind == u"badSum"_s) {
            path = room.folder.path() + u"/chosen/백업.vtbackup"_s;
            // A real bundle is exported, then its checksums.sha256 entry is overwritten with an
            // all-zero digest for config.json, so the check fails.
            QFuture<Result<void>> written = exportTo(room.store, path, room.clock);
            QVERIFY(QTest::qWaitFor([&] { return written.isFinished(); }, 60000));
            int error = 0;
            zip_t* zip = zip_open(QFile::encodeName(path).constData(), 0, &error);
            QVERIFY(zip);
            static const QByteArray sums = QByteArray(64, '0') + "  config.json\n";
            zip_source_t* source = zip_source_buffer(zip, sums.constData(), zip_uint64_t(sums.size()), 0);
            QVERIFY(zip_file_add(zip, "checksums.sha256", source, ZIP_FL_OVERWRITE) >= 0);
            QCOMPARE(zip_close(zip), 0);
        } else if (kind == u"notConfig"_s) {
            QVERIFY(test::writeFile(path, "장보기: 우유, 달걀"));
        } else if (kind == u"otherJson"_s) {
            QVERIFY(test::writeFile(path, "{\"hello\":1}"));
        } else if (kind == u"fifo"_s) {
            path = room.folder.path() + u"/chosen/파이프.json"_s;
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QVERIFY(test::writeFile(path, other));
        }
        room.click(u"data-restore"_s);
        // The chooser offers both bundle and plain JSON backups in one filter.
        QCOMPARE(room.named<QFileDialog>(u"data-restore-file"_s)->nameFilters(),
                 QStringList{u"Veltro 백업 (*.vtbackup *.json)"_s});
        room.choose(u"data-restore-file"_s, path);
        QVERIFY(room.dialog(u"restore"_s));
        QCOMPARE(room.named(u"restore-summary"_s)->isVisible(), summarised);
        if (summarised)
            QCOMPARE(room.text(u"restore-summary"_s), u"명단 2명 · 숙제 0개 · 기록 0개 · 2025. 2. 14.에 담김"_s);
        if (kind == u"missing"_s)
            QVERIFY(QFile::remove(path));
        if (kind == u"readOnly"_s)
            disk.arm(EACCES);
        room.click(u"restore-confirm"_s);
        QVERIFY(room.messageArrives());
        QVERIFY(room.section()->messageIsBad());
        // Every refusal is shown in red. The roster, the bytes of config.json and the absence of
        // copies prove nothing was replaced.
        QCOMPARE(room.named<BoardLabel>(u"data-message"_s)->effectiveColor(), QColor(kWarningRed));
        if (reason.isEmpty())
            QVERIFY(!room.section()->message().isEmpty());
        else
            QVERIFY2(room.section()->message().contains(reason), qPrintable(room.section()->message()));
        QCOMPARE(room.store.config().students, QStringList{u"1 가"_s});
        QCOMPARE(room.configBytes(), before);
        QCOMPARE(room.copies(), QStringList());
    }

    void restoreReplacesTheClassAndKeepsTheOldOne() {
        DataRoom room(classOf({u"1 가"_s}));
        AppConfig backup = classOf({u"1 다"_s, u"2 라"_s});
        // A favourite pointing to a file that does not exist, so the restore reports one external
        // favourite it could not find.
        backup.favorites = {Favorite{u"f1"_s, room.folder.path() + u"/없는/학습지.pdf"_s, u""_s}};
        const QString path = room.folder.path() + u"/지난해.json"_s;
        QVERIFY(test::writeFile(path, encodeStoredConfig(backup, 0)));
        // "그만두기" changes nothing.
        room.click(u"data-restore"_s);
        room.choose(u"data-restore-file"_s, path);
        QVERIFY(room.dialog(u"restore"_s));
        // Cancelling the question keeps the class and shows no message.
        room.click(u"restore-cancel"_s);
        Settings::settle();
        QCOMPARE(room.store.config().students, QStringList{u"1 가"_s});
        QVERIFY(room.section()->message().isEmpty());

        room.click(u"data-restore"_s);
        room.choose(u"data-restore-file"_s, path);
        QVERIFY(room.dialog(u"restore"_s));
        QCOMPARE(room.text(u"restore-file"_s), u"지난해.json"_s);
        room.click(u"restore-confirm"_s);
        QVERIFY(room.messageArrives());
        // The replaced class is kept beside config.json under a name built from the action and the
        // fake clock's time.
        const QString copy = u"config.되돌리기-직전-20250304-101530.json"_s;
        QCOMPARE(room.section()->message(),
                 u"되돌렸습니다. 직전 것은 "_s + copy + u"로 남겨 두었어요 · 찾지 못한 외부 즐겨찾기 1개"_s);
        QVERIFY(!room.section()->messageIsBad());
        QCOMPARE(room.copies(), QStringList{copy});
        // The copy holds the old one-student class, while the store and the file now hold the two
        // restored students.
        QCOMPARE(parseStoredConfig(test::readFile(room.folder.file(copy))).students, QStringList{u"1 가"_s});
        QCOMPARE(room.store.config().students, (QStringList{u"1 다"_s, u"2 라"_s}));
        QCOMPARE(room.text(u"data-counts"_s), u"명단 2명 · 숙제 0개 · 기록 0개 · 즐겨찾기 1개"_s);
        QCOMPARE(parseStoredConfig(room.configBytes()).students, (QStringList{u"1 다"_s, u"2 라"_s}));
    }

    void clearClassAsksForABackupFirst() {
        {
            // An empty class has nothing to clear. The confirm button only follows the skip-backup
            // box, which turns on and off again with each press.
            DataRoom room;
            room.click(u"data-clear"_s);
            QVERIFY(room.dialog(u"clear-class"_s));
            QCOMPARE(room.text(u"clear-class-tally"_s), u"지울 것이 없어요"_s);
            auto* confirm = room.named(u"clear-class-confirm"_s);
            QVERIFY(!confirm->isEnabled());
            room.click(u"clear-class-skip"_s);
            QVERIFY(confirm->isEnabled());
            room.click(u"clear-class-skip"_s);
            QVERIFY(!confirm->isEnabled());
            // A cancelled save is no failure; a failed one says so and leaves "지우기" off.
            room.click(u"clear-class-backup"_s);
            room.choose(u"data-export-file"_s);
            QVERIFY(room.named(u"clear-class-backup"_s)->isEnabled());
            QVERIFY(!room.named(u"clear-class-failure"_s)->isVisible());
            // A plain file named 파일 stands where the backup's folder should be, so writing the
            // bundle into it fails.
            QVERIFY(test::writeFile(room.folder.path() + u"/파일"_s, "x"));
            room.click(u"clear-class-backup"_s);
            // The backup button is disabled while the backup runs. After the failure it is enabled
            // again and confirm stays off.
            QVERIFY(!room.named(u"clear-class-backup"_s)->isEnabled());
            room.choose(u"data-export-file"_s, room.folder.path() + u"/파일/백업.vtbackup"_s);
            QVERIFY(QTest::qWaitFor([&] { return room.named(u"clear-class-failure"_s)->isVisible(); }));
            QCOMPARE(room.text(u"clear-class-failure"_s), u"담지 못했어요"_s);
            QVERIFY(room.named(u"clear-class-backup"_s)->isEnabled());
            QVERIFY(!confirm->isEnabled());
        }
        // A backup saved from the dialog stays when the teacher then stops.
        DataRoom room(classOf({u"1 가"_s, u"2 나"_s}));
        const QByteArray before = room.configBytes();
        room.click(u"data-clear"_s);
        QVERIFY(room.dialog(u"clear-class"_s));
        QCOMPARE(room.text(u"clear-class-tally"_s), u"명단 2명"_s);
        const QString bundle = room.folder.path() + u"/새학년전.vtbackup"_s;
        room.click(u"clear-class-backup"_s);
        room.choose(u"data-export-file"_s, bundle);
        // A backup saved from the dialog replaces the skip box and enables confirm.
        QVERIFY(QTest::qWaitFor([&] { return room.named(u"clear-class-saved"_s)->isVisible(); }));
        QCOMPARE(room.text(u"clear-class-saved"_s), u"새학년전.vtbackup에 담아 두었습니다"_s);
        QVERIFY(!room.named(u"clear-class-skip"_s)->isVisible());
        QVERIFY(room.named(u"clear-class-confirm"_s)->isEnabled());
        // Stopping keeps the bundle on disk and leaves config.json untouched.
        room.click(u"clear-class-cancel"_s);
        Settings::settle();
        QVERIFY(QFileInfo::exists(bundle));
        QCOMPARE(room.configBytes(), before);
        QVERIFY(room.section()->message().isEmpty());

        room.click(u"data-clear"_s);
        QVERIFY(room.dialog(u"clear-class"_s));
        // Reopening starts with the skip box unticked, so confirm is off again.
        QVERIFY(!room.named(u"clear-class-confirm"_s)->isEnabled()); // each opening starts unticked
        room.click(u"clear-class-skip"_s);
        room.click(u"clear-class-confirm"_s);
        QVERIFY(room.messageArrives());
        // Clearing leaves a before-clear copy and empties the roster. The counts row then shows
        // zero everywhere.
        const QString copy = u"config.지우기-직전-20250304-101530.json"_s;
        QCOMPARE(room.section()->message(), u"지웠습니다. 직전 것은 "_s + copy + u"로 남겨 두었어요"_s);
        QCOMPARE(room.copies(), QStringList{copy});
        QCOMPARE(room.store.config().students, QStringList());
        QCOMPARE(room.text(u"data-counts"_s), u"명단 0명 · 숙제 0개 · 기록 0개 · 즐겨찾기 0개"_s);
    }

    // ---- the usage statistics

    void usageFigures_data() {
        QTest::addColumn<qint64>("reads");
        QTest::addColumn<qint64>("writes");
        QTest::addColumn<QString>("readLine");
        QTest::addColumn<QString>("readPercent");
        QTest::addColumn<QString>("writeLine");
        QTest::addColumn<QString>("writePercent");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QRgb>("writeFill");
        // The row names give per-class counts. The card checked is for 100 classes, so each figure
        // is multiplied by 100: 400 reads are 40,000 of 50,000 (80.0%), and one write is 100 of
        // 20,000 (0.50%).
        const QRgb accent = BoardTheme{}.palette.accent.rgba();
        // All for 100 teachers.
        QTest::newRow("fresh") << qint64(0) << qint64(0) << u"읽기 0 / 50000"_s << u"0.00%"_s << u"쓰기 0 / 20000"_s
                               << u"0.00%"_s << u"무료 한도 안쪽 예상"_s << accent;
        QTest::newRow("400 reads") << qint64(400) << qint64(1) << u"읽기 40000 / 50000"_s << u"80.0%"_s
                                   << u"쓰기 100 / 20000"_s << u"0.50%"_s << u"주의해서 살펴보기"_s << accent;
        // 250 writes become 25,000 against 20,000 (125.0%), so the bar turns red and the verdict
        // says the limit will be passed.
        QTest::newRow("250 writes") << qint64(400) << qint64(250) << u"읽기 40000 / 50000"_s << u"80.0%"_s
                                    << u"쓰기 25000 / 20000"_s << u"125.0%"_s << u"무료 한도 초과 예상"_s << kWarningRed;
        // Writes at exactly 70% of the limit get the caution verdict and the orange fill.
        QTest::newRow("exactly 0.7") << qint64(0) << qint64(140) << u"읽기 0 / 50000"_s << u"0.00%"_s
                                     << u"쓰기 14000 / 20000"_s << u"70.0%"_s << u"주의해서 살펴보기"_s
                                     << QRgb(0xFFE8912D);
        // Reads at exactly 100% already give the over-limit verdict. The write bar stays accent
        // because writes are 0.
        QTest::newRow("exactly 1.0") << qint64(500) << qint64(0) << u"읽기 50000 / 50000"_s << u"100.0%"_s
                                     << u"쓰기 0 / 20000"_s << u"0.00%"_s << u"무료 한도 초과 예상"_s << accent;
    }

    void usageFigures() {
        QFETCH(qint64, reads);
        QFETCH(qint64, writes);
        test::TempAppFolder folder;
        test::FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(10, 15))};
        UsageStatsStore usage(clock);
        usage.load();
        // One record puts the row's counts into today's statistics.
        usage.record({.estimatedFirestoreReads = reads, .estimatedFirestoreWrites = writes});
        QWidget root;
        BoardTheme::place(&root, BoardTheme{});
        root.resize(1280, 900);
        auto* dialog = new UsageStatsDialog(&usage, &root);
        // The dialog takes a fixed 980×680 size.
        QCOMPARE(dialog->size(), QSize(980, 680));
        const auto label = [&](const QString& parent, const QString& name) {
            return dialog->findChild<QWidget*>(parent)->findChild<BoardLabel*>(name)->text();
        };
        QCOMPARE(label(u"usage-tile-estimatedReads"_s, u"usage-value"_s), QString::number(reads) + u"회"_s);
        QCOMPARE(label(u"usage-tile-estimatedWrites"_s, u"usage-value"_s), QString::number(writes) + u"회"_s);
        QCOMPARE(label(u"usage-tile-localReads"_s, u"usage-value"_s), u"0회"_s);
        auto* card = dialog->findChild<QWidget*>(u"usage-card-100"_s);
        const auto quota = [&](const QString& which, const QString& name) {
            return card->findChild<QWidget*>(which)->findChild<BoardLabel*>(name)->text();
        };
        QTEST(quota(u"usage-quota-reads"_s, u"usage-quota-label"_s), "readLine");
        QTEST(quota(u"usage-quota-reads"_s, u"usage-quota-percent"_s), "readPercent");
        QTEST(quota(u"usage-quota-writes"_s, u"usage-quota-label"_s), "writeLine");
        QTEST(quota(u"usage-quota-writes"_s, u"usage-quota-percent"_s), "writePercent");
        QTEST(card->findChild<BoardLabel*>(u"usage-verdict"_s)->text(), "verdict");
        auto* bar = card->findChild<QWidget*>(u"usage-quota-writes"_s)->findChild<QWidget*>(u"usage-quota-bar"_s);
        QTEST(bar->property("fill").value<QColor>().rgba(), "writeFill");
        // The bar's fraction is capped at 1.0 even when the figure is above 100%.
        QVERIFY(bar->property("fraction").toReal() <= 1.0);
        // The note for "no days yet" shows only when nothing was counted.
        QCOMPARE(dialog->findChild<BoardLabel*>(u"usage-days-empty"_s)->isVisibleTo(dialog), reads + writes == 0);
        // Ten teachers use a tenth of it.
        QCOMPARE(dialog->findChild<QWidget*>(u"usage-card-10"_s)
                     ->findChild<QWidget*>(u"usage-quota-reads"_s)
                     ->findChild<BoardLabel*>(u"usage-quota-label"_s)
                     ->text(),
                 u"읽기 "_s + QString::number(10 * reads) + u" / 50000"_s);
    }

    // The tiles show what the store counted for the class's loads and saves, and move with a new save.
    void usageFollowsTheStore() {
        DataRoom room(classOf({u"1 가"_s}), nullptr, true);
        // The page was opened on its data group, so the section can be found.
        QVERIFY(room.section()); // the page's data group holds the section
        for (int i = 0; i < 3; ++i) {
            // Three updates, each saved and awaited, give three local writes on top of the one
            // read from the initial load.
            room.store.update([i](const AppConfig& c) { return c.copyWith({.students = QStringList{QString::number(i)}}); });
            QFuture<void> saved = room.store.save();
            QVERIFY(QTest::qWaitFor([&] { return saved.isFinished(); }));
        }
        // The clock does not move between these clicks, so all taps fall within the quick window
        // and the last one opens the dialog.
        for (int i = 0; i < SettingsPage::kTapsToOpen; ++i)
            room.click(u"settings-title"_s);
        auto* dialog = room.dialog(u"usage-dialog"_s);
        QVERIFY(dialog);
        // flush writes the counts to usage-stats.json. The entry under today's date must equal
        // what the store reports.
        QVERIFY(room.usage.flush());
        const Json stored = json::parse(test::readFile(room.folder.file(u"usage-stats.json"_s))).value();
        const DailyUsage today = room.usage.today();
        QCOMPARE(today.localReads, 1);
        QCOMPARE(today.localWrites, 3);
        const auto tile = [&](const QString& field) {
            return dialog->findChild<QWidget*>(u"usage-tile-"_s + field)->findChild<BoardLabel*>(u"usage-value"_s)->text();
        };
        QCOMPARE(DailyUsage::fromJson(stored["2025-03-04"]), today);
        QCOMPARE(tile(u"localReads"_s), u"1회"_s);
        QCOMPARE(tile(u"localWrites"_s), u"3회"_s);
        QCOMPARE(tile(u"estimatedReads"_s), QString::number(today.estimatedFirestoreReads) + u"회"_s);
        QCOMPARE(tile(u"estimatedWrites"_s), QString::number(today.estimatedFirestoreWrites) + u"회"_s);
        QVERIFY(dialog->findChild<QWidget*>(u"usage-day-2025-03-04"_s));
        // One more save raises the local writes shown in the open dialog from 3 to 4 without
        // reopening it.
        room.store.update([](const AppConfig& c) { return c.copyWith({.students = QStringList{u"끝"_s}}); });
        QFuture<void> saved = room.store.save();
        QVERIFY(QTest::qWaitFor([&] { return saved.isFinished(); }));
        QCOMPARE(tile(u"localWrites"_s), u"4회"_s);
    }

private:
    // The clock text `minutes` after a stored one.
    static std::string minToHmStd(const Json& hm, int minutes) {
        // Expects "HH:MM" with a two-digit hour. For example, "09:30" plus 10 gives 9×60+30+10 =
        // 580 minutes, which is "09:40". Times past midnight are not wrapped.
        const QString text = QString::fromStdString(hm.get<std::string>());
        const int at = text.left(2).toInt() * 60 + text.mid(3).toInt() + minutes;
        return QStringLiteral("%1:%2").arg(at / 60, 2, 10, QChar(u'0')).arg(at % 60, 2, 10, QChar(u'0')).toStdString();
    }
};

QTEST_MAIN(TestSettingsPage)
#include "tst_settings_page.moc"
