// Draws the board as a teacher would see it at one moment, offscreen, and saves the picture:
//   screen_shot --config FILE [--board-data CACHE.json] [--at 2025-03-04T10:15:00] [--size 1920x1080]
//               [--palette ID] [--open SCREEN] OUT.png
// The clock stands still at --at and nothing is fetched or played. --open shows one overlay, drawer or
// spotlight by its key, or "edit" for the layout editor; "settings/GROUP" shows a group of the settings,
// "settings/GROUP/SECTION" scrolls it to a section, "settings/schoolSearch" opens the school search and "settings/fonts" the installed fonts.
// Dialogs open at the moment are drawn centred over the page. A file that cannot be read exits with 2 and
// the reason; a wrong call exits with 1; a picture that cannot be written exits with 3.
#include "app/board/board_page.h"
#include "app/veltro_app.h"
#include "core/data/board_data_store.h"
#include "core/data/neis_client.h"
#include "core/data/weather_client.h"
#include "core/data/weather_store.h"
#include "core/model/json.h"
#include "core/store/app_paths.h"
#include "core/store/config_store.h"
#include "core/store/secret_store.h"
#include "core/store/usage_stats_store.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "support/fake_clock.h"
#include "core/system/installed_fonts.h"
#include "features/settings/class_section.h"
#include "features/settings/settings_page.h"
#include "support/fake_timers.h"
#include "support/memory_key_vault.h"
#include "support/ui_screenshot.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QPainter>
#include <QDir>
#include <QFile>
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
         << sidePanelKey(SidePanel::coupons) << u"edit"_s;
    for (const Group group : kSettingsGroups) {
        const QString groupPath = u"settings/"_s + SettingsPage::groupKey(group);
        keys << groupPath;
        for (const QString& section : SettingsPage::sectionKeys(group))
            keys << groupPath + u'/' + section;
    }
    keys << u"settings/schoolSearch"_s << u"settings/fonts"_s;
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
    parser.addOptions({config, boardData, at, size, palette, open});
    parser.addPositionalArgument(u"OUT.png"_s, u"where the picture goes"_s);
    if (!parser.parse(QApplication::arguments()) || parser.positionalArguments().size() != 1 || !parser.isSet(config))
        return failWith(u"usage: screen_shot --config FILE [--board-data CACHE.json] [--at 2025-03-04T10:15:00] "
                        u"[--size 1920x1080] [--palette ID] [--open SCREEN] OUT.png"_s,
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

    // A private folder, so the picture never touches the teacher's own files.
    QTemporaryDir folder;
    const QString data = QDir(folder.path()).filePath(u"data"_s);
    QDir().mkpath(data);
    QDir().mkpath(QDir(folder.path()).filePath(u"tmp"_s));
    AppPaths::setDataDir(data);
    AppPaths::setTempDir(QDir(folder.path()).filePath(u"tmp"_s));
    if (!writeFile(QDir(data).filePath(u"config.json"_s), *document) ||
        (cache && !writeFile(QDir(data).filePath(QString::fromLatin1(BoardDataStore::kCacheFileName)), *cache)))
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
    // The other stores as the program makes them, kept in the private folder; the key stays in memory.
    UsageStatsStore usage(clock);
    usage.load();
    test::MemoryKeyVault vault;
    SecretStore secrets(vault, [] { return QString(); }, clock);
    secrets.load();
    WeatherClient weatherClient(NeisClient::sharedNetwork());
    WeatherStore weather(weatherClient);

    VeltroApp root({&store, &secrets, &usage, &boardStore, &weather}, {&clock, &timers, {}, {}});
    BoardController& board = root.page()->controller();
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
        } else if (settingsPath.at(1) == u"fonts"_s) {
            page->showGroup(SettingsPage::Group::classroomTv);
            (void)test::renderWidget(root, pictureSize);
            QTest::mouseClick(page->findChild<QWidget*>(u"font-pick"_s), Qt::LeftButton);
            // The picture shows the computer's fonts once they are found.
            const QFuture<QList<UsableFont>> fonts = usableFonts();
            (void)QTest::qWaitFor([&] { return fonts.isFinished(); }, 60'000);
            QCoreApplication::processEvents();
        } else {
            page->showGroup(*SettingsPage::groupOfKey(settingsPath.at(1)));
            if (settingsPath.size() > 2) {
                (void)test::renderWidget(root, pictureSize);
                page->scrollToSection(settingsPath.at(2));
            }
        }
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
    }
    // Store notices of the load are folded into one rebuild; run it before drawing.
    timers.advance(0);

    const QImage picture = renderWithDialogs(root, pictureSize);
    const QString out = parser.positionalArguments().constFirst();
    if (!picture.save(out))
        return failWith(u"그림을 쓰지 못했어요: "_s + out, kNotWritten);
    return 0;
}
