// Draws the board as a teacher would see it at one moment, offscreen, and saves the picture:
//   screen_shot --config FILE [--board-data CACHE.json] [--weather WEATHER.json] [--at 2025-03-04T10:15:00]
//               [--size 1920x1080] [--palette ID] [--open SCREEN] [--usage-stats USAGE.json] OUT.png
// The clock stands still at --at and nothing is fetched or played: the school data comes from the cache
// alone (the board-data store starts as the program starts it, with a service that answers nothing), and
// the weather from --weather, as weather_fetch prints it. --open shows one overlay, drawer or spotlight
// by its key, "weatherDetails" for the weather tile's details, or "edit" for the layout editor;
// "settings/GROUP" shows a group of the settings, "settings/GROUP/SECTION" scrolls it to a section,
// "settings/schoolSearch" opens the school search, "settings/fonts" the installed fonts,
// "settings/moveDisplay" and "settings/keepDisplay" the questions before and after a move to another
// display; "settings/usage" and "settings/clearClass" open the usage statistics and the new-year
// question over the data group, the statistics being those of --usage-stats (a usage-stats.json) when
// given; "favorites/drag" shows the favourites with a drag over the drop zone, "favorites/rename" the
// first favourite's rename dialog;
// "setup/2" and "setup/3" show the first setup at its later steps. Dialogs open at the moment are drawn
// centred over the page. A file that cannot be read exits with 2 and the reason; a wrong call exits with 1;
// a picture that cannot be written exits with 3.
#include "app/board/board_page.h"
#include "app/veltro_app.h"
#include "app/window_ops.h"
#include "core/data/board_data_store.h"
#include "core/data/neis_client.h"
#include "core/data/weather_client.h"
#include "core/data/weather_store.h"
#include "core/logic/classroom/roster.h"
#include "core/logic/records/student_digest.h"
#include "core/model/json.h"
#include "core/store/app_paths.h"
#include "core/store/config_store.h"
#include "core/store/secret_store.h"
#include "core/store/usage_stats_store.h"
#include "core/system/installed_fonts.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "features/homework/homework_history_panel.h"
#include "features/favorites/favorite_thumbnails.h"
#include "features/favorites/favorites_panel.h"
#include "features/settings/class_section.h"
#include "features/settings/settings_page.h"
#include "features/settings/setup_wizard.h"
#include "features/settings/startup_section.h"
#include "features/tools/side_drawer.h"
#include "features/tools/student_manager.h"
#include "features/weather/weather_card.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/memory_key_vault.h"
#include "support/ui_screenshot.h"
#include "weather_json.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace veltro;

namespace {

constexpr int kUsage = 1;
constexpr int kUnreadable = 2;
constexpr int kNotWritten = 3;

int failWith(const QString& message, int code) {
    const QByteArray text = (message + u'\n').toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    return code;
}

// The bytes of a JSON object file, or the Korean reason it cannot be used.
Result<QByteArray> readJsonObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(u"파일을 읽지 못했어요: "_s + path + u" ("_s + file.errorString() + u')');
    const QByteArray bytes = file.readAll();
    const Result<Json> parsed = json::parse(bytes);
    if (!parsed || !parsed->is_object())
        return Result<QByteArray>::failure(u"JSON 객체가 아니에요: "_s + path);
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

using Group = SettingsPage::Group;
constexpr Group kSettingsGroups[] = {Group::classRoom, Group::board, Group::classroomTv, Group::data};

QStringList openKeys() {
    QStringList keys;
    for (int i = int(Overlay::focus); i <= int(Overlay::favorites); ++i)
        keys << overlayKey(Overlay(i));
    keys << u"qrSpotlight"_s << u"homeworkDrawer"_s << sidePanelKey(SidePanel::roles)
         << sidePanelKey(SidePanel::coupons) << u"weatherDetails"_s << u"edit"_s << u"records"_s << u"recordsOpen"_s
         << u"studentReport"_s << u"roleChecklist"_s;
    // The homework record in its grid view, or with the detail of its newest item handed in unfolded.
    keys << u"homeworkHistoryGrid"_s << u"homeworkHistoryDetail"_s;
    // The student manager at one of its menu entries, or its roster as text.
    // "child" opens the first student's page; "homework" opens the newest homework.
    for (const QString& entry :
         {u"roster"_s, u"homework"_s, u"coupons"_s, u"joined"_s, u"records"_s, u"text"_s, u"child"_s})
        keys << u"students/"_s + entry;
    for (const Group group : kSettingsGroups) {
        const QString groupPath = u"settings/"_s + SettingsPage::groupKey(group);
        keys << groupPath;
        for (const QString& section : SettingsPage::sectionKeys(group))
            keys << groupPath + u'/' + section;
    }
    keys << u"settings/schoolSearch"_s << u"settings/fonts"_s << u"settings/moveDisplay"_s << u"settings/keepDisplay"_s
         << u"settings/usage"_s << u"settings/clearClass"_s;
    keys << u"favorites/drag"_s << u"favorites/rename"_s;
    keys << u"setup/2"_s << u"setup/3"_s;
    return keys;
}

// The board with the dialogs open over it, each centred on the window as the system would place it.
QImage renderWithDialogs(QWidget& root, QSize size) {
    QImage picture = test::renderWidget(root, size);
    QPainter painter(&picture);
    for (QDialog* dialog : root.findChildren<QDialog*>()) {
        if (!dialog->isVisible())
            continue;
        dialog->adjustSize();
        QImage shown = test::renderWidget(*dialog, dialog->size());
        painter.fillRect(picture.rect(), QColor(0, 0, 0, 60));
        painter.drawImage(QPoint((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2), shown);
    }
    return picture;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    registerBuiltInFonts();

    QCommandLineParser parser;
    const QCommandLineOption config(u"config"_s, u"class document"_s, u"FILE"_s);
    const QCommandLineOption boardData(u"board-data"_s, u"online-data cache"_s, u"CACHE.json"_s);
    const QCommandLineOption at(u"at"_s, u"the board's moment"_s, u"yyyy-MM-ddTHH:mm:ss"_s);
    const QCommandLineOption size(u"size"_s, u"picture size"_s, u"WxH"_s, u"1920x1080"_s);
    const QCommandLineOption palette(u"palette"_s, u"palette id"_s, u"ID"_s);
    const QCommandLineOption open(u"open"_s, u"screen to show"_s, u"SCREEN"_s);
    const QCommandLineOption weatherFile(u"weather"_s, u"weather as weather_fetch prints it"_s, u"WEATHER.json"_s);
    const QCommandLineOption usageFile(u"usage-stats"_s, u"usage statistics as the program keeps them"_s,
                                       u"USAGE.json"_s);
    parser.addOptions({config, boardData, weatherFile, usageFile, at, size, palette, open});
    parser.addPositionalArgument(u"OUT.png"_s, u"where the picture goes"_s);
    if (!parser.parse(QApplication::arguments()) || parser.positionalArguments().size() != 1 || !parser.isSet(config))
        return failWith(u"usage: screen_shot --config FILE [--board-data CACHE.json] [--weather WEATHER.json] "
                        u"[--at 2025-03-04T10:15:00] "
                        u"[--size 1920x1080] [--palette ID] [--open SCREEN] [--usage-stats USAGE.json] OUT.png"_s,
                        kUsage);

    const QRegularExpressionMatch sizeMatch =
        QRegularExpression(u"^(\\d{3,5})x(\\d{3,5})$"_s).match(parser.value(size));
    if (!sizeMatch.hasMatch())
        return failWith(u"크기는 1920x1080 꼴로 적어 주세요."_s, kUsage);
    const QSize pictureSize(sizeMatch.captured(1).toInt(), sizeMatch.captured(2).toInt());
    QDateTime moment = QDateTime::currentDateTime();
    if (parser.isSet(at)) {
        moment = QDateTime::fromString(parser.value(at), Qt::ISODate);
        if (!moment.isValid())
            return failWith(u"시각은 2025-03-04T10:15:00 꼴로 적어 주세요."_s, kUsage);
    }
    if (parser.isSet(palette)) {
        const QString id = parser.value(palette);
        if (paletteOf(id).id != id)
            return failWith(u"그런 팔레트가 없어요: "_s + id, kUsage);
    }
    const QString openKey = parser.value(open);
    if (!openKey.isEmpty() && !openKeys().contains(openKey))
        return failWith(u"열 수 있는 화면: "_s + openKeys().join(u", "_s), kUsage);

    const Result<QByteArray> document = readJsonObject(parser.value(config));
    if (!document)
        return failWith(document.error(), kUnreadable);
    if (const Result<Json> parsed = json::parse(*document); !AppConfig::read(*parsed))
        return failWith(u"설정 문서로 읽지 못했어요: "_s + AppConfig::read(*parsed).error(), kUnreadable);
    std::optional<QByteArray> cache;
    if (parser.isSet(boardData)) {
        const Result<QByteArray> read = readJsonObject(parser.value(boardData));
        if (!read)
            return failWith(read.error(), kUnreadable);
        cache = *read;
    }

    std::optional<QByteArray> usageStats;
    if (parser.isSet(usageFile)) {
        const Result<QByteArray> read = readJsonObject(parser.value(usageFile));
        if (!read)
            return failWith(read.error(), kUnreadable);
        usageStats = *read;
    }

    std::optional<WeatherInfo> weather;
    if (parser.isSet(weatherFile)) {
        const Result<QByteArray> read = readJsonObject(parser.value(weatherFile));
        if (!read)
            return failWith(read.error(), kUnreadable);
        const Result<WeatherInfo> info = tools::weatherFromJson(*json::parse(*read));
        if (!info)
            return failWith(info.error(), kUnreadable);
        weather = *info;
    }
    if (openKey == u"weatherDetails"_s && !weather)
        return failWith(u"날씨 자세히 보기에는 --weather 파일이 있어야 해요."_s, kUsage);

    // A private folder, so the picture never touches the teacher's own files.
    QTemporaryDir folder;
    const QString data = QDir(folder.path()).filePath(u"data"_s);
    QDir().mkpath(data);
    QDir().mkpath(QDir(folder.path()).filePath(u"tmp"_s));
    AppPaths::setDataDir(data);
    AppPaths::setTempDir(QDir(folder.path()).filePath(u"tmp"_s));
    if (!writeFile(QDir(data).filePath(u"config.json"_s), *document) ||
        (cache && !writeFile(QDir(data).filePath(QString::fromLatin1(BoardDataStore::kCacheFileName)), *cache)) ||
        (usageStats && !writeFile(QDir(data).filePath(u"usage-stats.json"_s), *usageStats)))
        return failWith(u"임시 폴더에 쓰지 못했어요: "_s + data, kNotWritten);

    test::FakeClock clock(moment);
    test::FakeTimers timers(&clock);
    ConfigStore store(nullptr, clock);
    store.load();
    if (parser.isSet(palette)) {
        store.update([&](const AppConfig& c) {
            return c.copyWith({.appearance = c.appearance.copyWith({.palette = parser.value(palette)})});
        });
    }
    BoardDataStore boardStore(clock);
    boardStore.load();
    // The other stores as the program makes them, kept in the private folder; the key stays in memory. The
    // class store above counts nothing, so the statistics show exactly what the given file holds.
    UsageStatsStore usage(clock);
    usage.load();
    test::MemoryKeyVault vault;
    SecretStore secrets(vault, [] { return QString(); }, clock);
    secrets.load();
    // The weather store never fetches here: it only shows the given weather.
    QNetworkAccessManager network;
    WeatherClient weatherClient(network, clock, u"http://127.0.0.1:9"_s, u"http://127.0.0.1:9"_s);
    WeatherStore weatherStore(weatherClient);
    if (weather)
        weatherStore.show(*weather);

    // The stores start as the board starts them, so the cache decides which day's meals show; the school
    // service's address answers nothing (the discard port on this machine), so nothing is fetched.
    const AppStores stores{&store, &secrets, &usage, &boardStore, weather ? &weatherStore : nullptr};
    BoardSync sync = BoardSync::stores({&store, &secrets, nullptr, &boardStore, nullptr}, QUrl(u"http://127.0.0.1:9"_s));
    VeltroApp root(stores, {&clock, &timers, {}, sync});
    BoardController& board = root.page()->controller();
    const QString studentsEntry = openKey.startsWith(u"students/"_s) ? openKey.section(u'/', 1) : QString();
    const QStringList settingsPath = openKey.split(u'/');
    if (settingsPath.size() > 1 && settingsPath.first() == overlayKey(Overlay::settings)) {
        board.openOverlay(Overlay::settings);
        timers.advance(0);
        auto* page = qobject_cast<SettingsPage*>(root.page()->layer(overlayKey(Overlay::settings)));
        if (!page)
            return failWith(u"설정을 열지 못했어요."_s, kUsage);
        if (settingsPath.at(1) == u"schoolSearch"_s) {
            (void)test::renderWidget(root, pictureSize);
            QTest::mouseClick(page->findChild<QWidget*>(u"school-box"_s), Qt::LeftButton);
        } else if (settingsPath.at(1) == u"keepDisplay"_s || settingsPath.at(1) == u"moveDisplay"_s) {
            // The question before a move, or the one after it at its first second, over the start-up section.
            page->showGroup(SettingsPage::Group::classroomTv);
            (void)test::renderWidget(root, pictureSize);
            page->scrollToSection(u"startup"_s);
            const QList<DisplayInfo> found = displays();
            const QString label =
                found.isEmpty() ? u"2번 · TV"_s : displayLabel(found.last(), int(found.size()) - 1);
            if (settingsPath.at(1) == u"moveDisplay"_s)
                askMoveDisplay(page, label, {});
            else
                (void)askKeepDisplay(page, label, timers, std::nullopt, {});
        } else if (settingsPath.at(1) == u"fonts"_s) {
            page->showGroup(SettingsPage::Group::classroomTv);
            (void)test::renderWidget(root, pictureSize);
            QTest::mouseClick(page->findChild<QWidget*>(u"font-pick"_s), Qt::LeftButton);
            // The picture shows the computer's fonts once they are found.
            const QFuture<QList<UsableFont>> fonts = usableFonts();
            (void)QTest::qWaitFor([&] { return fonts.isFinished(); }, 60'000);
            QCoreApplication::processEvents();
        } else if (settingsPath.at(1) == u"usage"_s || settingsPath.at(1) == u"clearClass"_s) {
            page->showGroup(SettingsPage::Group::data);
            (void)test::renderWidget(root, pictureSize);
            if (settingsPath.at(1) == u"clearClass"_s) {
                QTest::mouseClick(page->findChild<QWidget*>(u"data-clear"_s), Qt::LeftButton);
            } else {
                // Seven quick taps on the title, as the administrator opens it.
                for (int i = 0; i < SettingsPage::kTapsToOpen; ++i)
                    QTest::mouseClick(page->findChild<QWidget*>(u"settings-title"_s), Qt::LeftButton);
            }
        } else {
            page->showGroup(*SettingsPage::groupOfKey(settingsPath.at(1)));
            if (settingsPath.size() > 2) {
                (void)test::renderWidget(root, pictureSize);
                page->scrollToSection(settingsPath.at(2));
            }
        }
    } else if (settingsPath.size() > 1 && settingsPath.first() == overlayKey(Overlay::setup)) {
        board.openOverlay(Overlay::setup);
        timers.advance(0);
        if (auto* wizard = qobject_cast<SetupWizard*>(root.page()->layer(overlayKey(Overlay::setup))))
            wizard->showStep(SetupWizard::Step(settingsPath.at(1).toInt() - 1));
    } else if (!studentsEntry.isEmpty()) {
        board.openOverlay(Overlay::students);
    } else if (openKey.startsWith(u"favorites/"_s)) {
        board.openOverlay(Overlay::favorites);
    } else if (const std::optional<Overlay> overlay = overlayOfKey(openKey)) {
        board.openOverlay(*overlay);
    } else if (openKey == u"qrSpotlight"_s) {
        const QList<QrLink>& links = board.config().qrLinks;
        board.setQrShown(links.isEmpty() ? QrLink{.content = u"https://example.com"_s} : links.first());
    } else if (openKey == u"homeworkDrawer"_s) {
        if (board.config().homework.isEmpty())
            return failWith(u"이 문서에는 숙제가 없어요."_s, kUsage);
        board.setDrawerHomework(board.config().homework.first().id);
    } else if (openKey == sidePanelKey(SidePanel::roles)) {
        board.setSidePanel(SidePanel::roles);
    } else if (openKey == sidePanelKey(SidePanel::coupons)) {
        board.setSidePanel(SidePanel::coupons);
    } else if (openKey == u"edit"_s) {
        board.setEditing(true);
    } else if (openKey.startsWith(u"records"_s) || openKey == u"studentReport"_s) {
        // The student manager on its records entry, at the gate; past it, the lock of this private copy is
        // taken off and the gate passed as a teacher would.
        if (openKey != u"records"_s)
            store.update([](const AppConfig& c) { return c.copyWith({.clearRecordsLock = true}); });
        board.openOverlay(Overlay::students);
        timers.advance(0);
        QWidget* manager = root.page()->layer(overlayKey(Overlay::students));
        if (auto* entry = manager ? manager->findChild<QAbstractButton*>(u"student-menu-records"_s) : nullptr)
            entry->click();
        if (openKey != u"records"_s) {
            if (auto* open = manager ? manager->findChild<QAbstractButton*>(u"records-open"_s) : nullptr)
                open->click();
        }
        // The report of the first student on the roster, on its first tab.
        const QStringList names = namesOf(board.config().students);
        if (openKey == u"studentReport"_s && manager && !names.isEmpty()) {
            for (const QString& key : QStringList{u"records-view-student"_s, u"records-student-"_s + names.first()}) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                if (auto* button = manager->findChild<QAbstractButton*>(key))
                    button->click();
            }
        }
    } else if (openKey == u"roleChecklist"_s) {
        board.openOverlay(Overlay::roles);
    } else if (openKey.startsWith(overlayKey(Overlay::homeworkHistory))) {
        board.openOverlay(Overlay::homeworkHistory);
    }
    // What the board does once its first frame is up (starting the stores, which picks the meal day from
    // the cache), then the one rebuild the store notices were folded into, before drawing.
    board.firstFrame();
    timers.advance(0);
    if (auto* manager = root.findChild<StudentManager*>(); manager && !studentsEntry.isEmpty()) {
        using Menu = StudentManager::Menu;
        const QMap<QString, Menu> menus{{u"roster"_s, Menu::roster},
                                        {u"homework"_s, Menu::homework},
                                        {u"coupons"_s, Menu::coupons},
                                        {u"joined"_s, Menu::joined},
                                        {u"records"_s, Menu::records}};
        const QList<Homework> newest = recentHomework(board.config().homework);
        if (studentsEntry == u"text"_s)
            manager->toggleTextMode();
        else if (studentsEntry == u"child"_s)
            manager->openStudent(0);
        else if (studentsEntry == u"homework"_s && !newest.isEmpty())
            manager->openHomework(newest.first().id);
        else
            manager->pickMenu(menus.value(studentsEntry));
    }

    if (auto* history = root.findChild<HomeworkHistoryPanel*>()) {
        if (openKey == u"homeworkHistoryGrid"_s)
            history->showGrid(true);
        else if (openKey == u"homeworkHistoryDetail"_s && !history->rows().isEmpty()) {
            // The newest item someone handed in, so that its groups have names to show.
            const QList<HistorySummary>& rows = history->rows();
            const auto handedIn = std::find_if(rows.cbegin(), rows.cend(), [](const auto& r) { return r.done() > 0; });
            history->showDetail((handedIn != rows.cend() ? *handedIn : rows.constFirst()).homework.id);
        }
    }

    if (openKey == u"weatherDetails"_s) {
        // The details open from a tap on the tile, once it is laid out.
        (void)test::renderWidget(root, pictureSize);
        auto* tile = root.findChild<WeatherCard*>();
        if (tile == nullptr)
            return failWith(u"날씨 타일이 보이지 않아요 (설정에서 숨겼나요?)."_s, kUsage);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    }

    if (auto* favorites = root.findChild<FavoritesPanel*>()) {
        // The thumbnails are read on workers; the picture shows them once they are in.
        (void)test::renderWidget(root, pictureSize);
        const QDeadlineTimer read(10'000);
        while (favorites->thumbnails()->pending() > 0 && !read.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QList<Favorite>& list = board.config().favorites;
        if (openKey == u"favorites/drag"_s) {
            favorites->dropZone()->setDragging(true);
        } else if (openKey == u"favorites/rename"_s && !list.isEmpty()) {
            if (auto* rename = favorites->findChild<QAbstractButton*>(u"favorite-rename-"_s + list.first().id))
                rename->click();
        }
        const QDeadlineTimer lit(300);
        while (!lit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Drawers slide in on the wall clock; the picture shows them in place.
    const QDeadlineTimer slideEnd(2000);
    const auto sliding = [&root] {
        const QList<SideDrawer*> drawers = root.findChildren<SideDrawer*>();
        return std::any_of(drawers.cbegin(), drawers.cend(), [](const SideDrawer* d) { return d->isSliding(); });
    };
    while (sliding() && !slideEnd.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (openKey == u"roleChecklist"_s) {
        // The roles tool with its checklist unfolded over this month.
        for (const QString& key : {u"roles-checklist-toggle"_s, u"checklist-month"_s}) {
            if (auto* button = root.findChild<QAbstractButton*>(key))
                button->click();
        }
    }

    const QImage picture = renderWithDialogs(root, pictureSize);
    const QString out = parser.positionalArguments().constFirst();
    if (!picture.save(out))
        return failWith(u"그림을 쓰지 못했어요: "_s + out, kNotWritten);
    return 0;
}
