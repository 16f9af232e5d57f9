/*
 * Drives the favourites bar and panel through a Favs fixture that builds both over a default
 * config in a temporary folder, binds the panel's callbacks to FavoritesActions and pushes the
 * store's favourites to both views on each ConfigStore::changed. Tests find widgets by object name
 * through named, click and type. They read results from the panel or bar message, from config.json
 * as rewritten by saved, from the pasted-pictures folder, and from a UrlCatcher that records every
 * address handed to the desktop. Message timeouts run on FakeTimers over a FakeClock and move only
 * when a test advances them. Work done on other threads is awaited with QTest::qWaitFor.
 */
#include "features/favorites/favorites_bar.h"
#include "features/favorites/favorites_panel.h"

#include "core/actions/favorites_actions.h"
#include "core/data/backup_bundle.h"
#include "core/data/favorite_import.h"
#include "core/data/open_on_computer.h"
#include "core/model/app_config.h"
#include "core/model/json.h"
#include "core/store/app_paths.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "features/common/clipboard.h"
#include "features/favorites/favorite_thumbnails.h"
#include "support/fake_clock.h"
#include "support/fake_timers.h"
#include "support/temp_app_folder.h"
#include "support/ui_pictures.h"
#include "support/ui_screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Takes the addresses the program hands to the desktop, in place of a browser or file manager.
class UrlCatcher final : public QObject {
    Q_OBJECT
public:
    // Registers this object for file, http and https, so QDesktopServices::openUrl calls the take
    // slot by name instead of starting another program; take must therefore stay a slot with this
    // signature.
    UrlCatcher() {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "take");
    }
    // Unregisters every scheme so that a later test never reaches a destroyed catcher.
    ~UrlCatcher() override {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // Every opened address, in the order it was handed over; tests compare its size and its first
    // or last entry.
    QList<QUrl> taken;
public Q_SLOTS:
    void take(const QUrl& url) { taken.append(url); }
};

// The panel and the bar over a class file in a private folder, their callbacks bound to the edit
// actions the way the board binds them, and told of every change of the document.
struct Favs {
    // Members are constructed in declaration order, so the folder and clock exist before the
    // timers and the store that use them.
    test::TempAppFolder folder;
    test::FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(10, 0))};
    test::FakeTimers timers{&clock};
    ConfigStore store{nullptr, clock};
    QWidget root;
    // The panel and the bar are children of root and are deleted with it; a test that deletes the
    // panel early must also null this pointer.
    FavoritesPanel* panel = nullptr;
    FavoritesBar* bar = nullptr;
    // Counts calls of the bar's onOpenPanel callback.
    int panelOpened = 0;

    explicit Favs(const QStringList& paths = {}) {
        // Writes a default AppConfig before loading, so every test starts from the same empty
        // configuration rather than whatever the folder held.
        QFile file(folder.file(u"config.json"_s));
        if (file.open(QIODevice::WriteOnly))
            file.write(json::dump(AppConfig{}.toJson()));
        file.close();
        store.load();
        // Starting paths go through the same add action as the user's, before the views exist, so
        // the panel is built with them already stored.
        if (!paths.isEmpty())
            FavoritesActions::addFavorites(store, paths, clock);
        // The theme is placed on root before any favourites widget is made under it.
        BoardTheme::place(&root, BoardTheme{paletteOf(u"cream"_s), u"jua"_s, 1.0});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        bar = new FavoritesBar({.onOpenPanel = [this] { ++panelOpened; }}, timers, &root);
        layout->addWidget(bar);
        panel = new FavoritesPanel(
            {.onAddPaths = [this](const QStringList& p) { FavoritesActions::addFavorites(store, p, clock); },
             .onAddNamed = [this](const QString& p,
                                  const QString& name) { FavoritesActions::addFavoriteNamed(store, p, name, clock); },
             .onRename = [this](const QString& id,
                                const QString& name) { FavoritesActions::renameFavorite(store, id, name); },
             .onRemove = [this](const QString& id) { FavoritesActions::removeFavorite(store, id); },
             .onClose = {}},
            {favorites()}, clock, &root);
        layout->addWidget(panel, 1);
        // With the panel as the connection's context, deleting the panel drops this connection, so
        // the lambda never touches a deleted panel; after that the bar is no longer refreshed
        // either.
        QObject::connect(&store, &ConfigStore::changed, panel, [this] {
            panel->setInputs({favorites()});
            bar->setInputs({favorites()});
        });
        // The bar was built without favourites, unlike the panel, so it needs its first inputs
        // here.
        bar->setInputs({favorites()});
        show();
    }

    [[nodiscard]] QList<Favorite> favorites() const { return store.config().favorites; }
    void show(QSize size = {1400, 900}) {
        // Flushes queued events and deferred deletions before rendering, so widgets removed with
        // deleteLater are gone and findChildren sees only the current ones.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        (void)test::renderWidget(root, size);
    }
    template <class T = QWidget> [[nodiscard]] T* named(const QString& key) const {
        // Returns the first visible widget with the object name; hidden leftovers with the same
        // name are skipped.
        for (T* w : root.findChildren<T*>(key)) {
            if (w->isVisible())
                return w;
        }
        // Falls back to a widget inside any visible dialog, even when that widget itself reports
        // hidden; returns null when neither search finds one.
        for (QDialog* dialog : root.findChildren<QDialog*>()) {
            if (T* w = dialog->findChild<T*>(key); w && dialog->isVisible())
                return w;
        }
        return nullptr;
    }
    void click(const QString& key) {
        // Posted events are flushed before the lookup and after the click, so widgets made or
        // removed by deferred work are current on both sides.
        QCoreApplication::sendPostedEvents();
        QWidget* target = named(key);
        // A failed QVERIFY2 returns only from this helper, so the test is marked failed but its
        // next lines still run.
        QVERIFY2(target, qPrintable(key));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        QCoreApplication::sendPostedEvents();
    }
    void type(const QString& key, const QString& text) {
        auto* field = named<QLineEdit>(key);
        QVERIFY2(field, qPrintable(key));
        field->setText(text);
    }
    // The favourites as config.json holds them once the pending save is written.
    [[nodiscard]] QList<Favorite> saved() {
        // Forces a save and waits up to ten seconds; an empty list comes back on timeout, on an
        // unreadable file, or when the document has no config object, as well as when nothing is
        // stored.
        const QFuture<void> save = store.save();
        if (!QTest::qWaitFor([&] { return save.isFinished(); }, 10'000))
            return {};
        QFile file(folder.file(u"config.json"_s));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const Result<Json> doc = json::parse(file.readAll());
        return doc.ok() && doc->is_object() && doc->contains(std::string("config"))
                   ? AppConfig::fromJson(doc->at("config")).favorites
                   : QList<Favorite>();
    }
    [[nodiscard]] QStringList savedPaths() {
        QStringList out;
        for (const Favorite& f : saved())
            out << f.path + (f.name.isEmpty() ? QString() : u" = "_s + f.name);
        return out;
    }
    [[nodiscard]] QStringList pastedFiles() const {
        return QDir(pastedImagesFolder(AppPaths::dataDir())).entryList(QDir::Files);
    }
    bool waitForPaste() {
        // Returns false if the panel is still pasting after ten seconds.
        return QTest::qWaitFor([this] { return !panel->isPasting(); }, 10'000);
    }
};

void setClipboard(QMimeData* data) {
    // The clipboard takes ownership of the data passed in.
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

class TestFavorites final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Dialogs are built as Qt widgets under root, so named can find their fields and buttons.
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    // Drops: what is new is added once, in order; what is known already is skipped however it is written.
    void droppedPathsAreAddedOnce_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("error");
        // Lower case, forward slashes, a doubled slash and an upper-case extension all match the
        // stored path, so only the two PDFs count as new and the stored form stays as first
        // written.
        QTest::newRow("one known, written otherwise")
            << QStringList{u"C:\\수업\\국어.pptx"_s}
            << QStringList{u"c:/수업//국어.PPTX"_s, u"C:\\수업\\a.pdf"_s, u"C:\\수업\\b.pdf"_s}
            << QStringList{u"C:\\수업\\국어.pptx"_s, u"C:\\수업\\a.pdf"_s, u"C:\\수업\\b.pdf"_s}
            << u"2개를 즐겨찾기에 넣었어요"_s << false;
        // A trailing slash and an upper-case scheme and host still match, so nothing is added and
        // the result is an error.
        QTest::newRow("all known") << QStringList{u"C:\\수업\\a.pdf"_s, u"https://example.com"_s}
                                   << QStringList{u"C:/수업/A.pdf/"_s, u"HTTPS://EXAMPLE.COM"_s}
                                   << QStringList{u"C:\\수업\\a.pdf"_s, u"https://example.com"_s}
                                   << u"끌어 놓은 것에서 새로 넣을 파일이나 주소를 찾지 못했어요"_s << true;
        // Quotes are stripped, both separator styles give one path, and a blank entry is ignored;
        // one favourite remains, stored with backslashes.
        QTest::newRow("one path twice") << QStringList{}
                                        << QStringList{u"\"D:\\사진\\반.png\""_s, u"D:/사진/반.png"_s, u"  "_s}
                                        << QStringList{u"D:\\사진\\반.png"_s} << u"1개를 즐겨찾기에 넣었어요"_s
                                        << false;
    }
    void droppedPathsAreAddedOnce() {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, dropped);
        Favs f(existing);
        // The source label passed here opens the message when nothing new is found, as the
        // all-known row shows.
        f.panel->addTargets(dropped, u"끌어 놓은 것"_s);
        QTEST(f.savedPaths(), "stored");
        QTEST(f.panel->message(), "message");
        QTEST(f.panel->messageIsError(), "error");
        // The visible message label must show exactly the text the panel reports.
        QCOMPARE(f.named<BoardLabel>(u"favorites-message"_s)->text(), f.panel->message());
    }

    // The address field: names go with one target only; a known one or a bare word keeps the fields.
    void typedAddresses_data() {
        // Each pair is typed into the address and name fields and then submitted with the add
        // button.
        QTest::addColumn<QStringList>("entries"); // address, name, address, name …
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("addressLeft");
        // A bare host gains https, and the name is trimmed of its surrounding spaces.
        QTest::newRow("named address") << QStringList{u"www.school.kr/time"_s, u" 전담 시간표 "_s}
                                       << QStringList{u"https://www.school.kr/time = 전담 시간표"_s}
                                       << u"「전담 시간표」을(를) 즐겨찾기에 넣었어요"_s << false << QString();
        // The second address differs only in case and a trailing slash, so it is refused and left
        // in the field for the user to change.
        QTest::newRow("named address again")
            << QStringList{u"www.school.kr/time"_s, u"전담 시간표"_s, u"https://WWW.school.kr/time/"_s, u"또"_s}
            << QStringList{u"https://www.school.kr/time = 전담 시간표"_s} << u"이미 걸려 있어요"_s << true
            << u"https://WWW.school.kr/time/"_s;
        // CRLF and blank lines split the text into two targets, and the name is dropped because it
        // cannot go with more than one.
        QTest::newRow("two lines with a name")
            << QStringList{u"https://a.kr\r\n\r\nC:\\수업\\b.hwp"_s, u"묶음"_s}
            << QStringList{u"https://a.kr"_s, u"C:\\수업\\b.hwp"_s}
            << u"한 번에 여러 개를 넣어 이름은 안 붙였어요 — 카드의 ✎로 고쳐 주세요"_s << false << QString();
        // A word that is neither an address nor a full path is refused and stays in the field.
        QTest::newRow("a bare word") << QStringList{u"국어"_s, QString()} << QStringList{}
                                     << u"웹 주소나 파일의 전체 경로를 적어 주세요"_s << true << u"국어"_s;
    }
    void typedAddresses() {
        QFETCH(QStringList, entries);
        // A file named like the word lies in the working folder; it must not be taken for the word.
        QFile decoy(QDir::current().filePath(u"국어"_s));
        // The decoy is made only if no such file exists, and removed only if this test made it, so
        // an existing file is never deleted.
        const bool madeDecoy = !decoy.exists() && decoy.open(QIODevice::WriteOnly);
        decoy.close();
        Favs f;
        // i + 1 < size skips a trailing unpaired entry.
        for (qsizetype i = 0; i + 1 < entries.size(); i += 2) {
            f.type(u"favorite-address-field"_s, entries.at(i));
            f.type(u"favorite-title-field"_s, entries.at(i + 1));
            f.click(u"favorite-address-add"_s);
        }
        // The decoy is removed before the checks, so a failed check cannot leave it in the working
        // folder.
        if (madeDecoy)
            decoy.remove();
        QTEST(f.savedPaths(), "stored");
        QTEST(f.panel->message(), "message");
        QTEST(f.panel->messageIsError(), "error");
        QTEST(f.named<QLineEdit>(u"favorite-address-field"_s)->text(), "addressLeft");
    }

    // What the clipboard or a drop offers: files, then a picture's bytes (PNG first), its pixels only when it
    // comes as nothing else, then text.
    void clipboardOfferOrder_data() {
        const QString windowsPng = u"application/x-qt-windows-mime;value=\"PNG\""_s;
        QTest::addColumn<QString>("files");
        // Each format's bytes are its own name, so offer.picture tells which format was taken.
        QTest::addColumn<QStringList>("pictureFormats"); // in the order offered, each with its name as bytes
        QTest::addColumn<bool>("image");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("links");
        // Either "files", "pixels", "text", or the name of the format whose bytes were taken.
        QTest::addColumn<QString>("taken"); // files, pixels, text, or the picture format taken as bytes
        // The reader type expected for the taken bytes; empty when no bytes are taken.
        QTest::addColumn<QByteArray>("decoder");
        // A local file wins over picture bytes, pixels and text alike.
        QTest::newRow("files win") << u"/tmp/a.pdf"_s << QStringList{u"image/png"_s} << true << u"x"_s << QString()
                                   << u"files"_s << QByteArray();
        // The Windows-registered PNG is taken even though it is offered after GIF and image/png.
        QTest::newRow("windows picture first") << QString() << QStringList{u"image/gif"_s, u"image/png"_s, windowsPng}
                                               << true << u"x"_s << QString() << windowsPng << QByteArray("png");
        // image/png is taken ahead of an earlier JPEG.
        QTest::newRow("png before the others") << QString() << QStringList{u"image/jpeg"_s, u"image/png"_s} << true
                                               << QString() << QString() << u"image/png"_s << QByteArray("png");
        QTest::newRow("gif over text") << QString() << QStringList{u"image/gif"_s} << true << u"x"_s << QString()
                                       << u"image/gif"_s << QByteArray("gif");
        // An unknown type is passed over, and BMP beats JPEG only because it is offered first.
        QTest::newRow("bmp in the offer's order")
            << QString() << QStringList{u"image/x-unknown"_s, u"image/bmp"_s, u"image/jpeg"_s} << true << QString()
            << QString() << u"image/bmp"_s << QByteArray("bmp");
        QTest::newRow("windows jpeg") << QString() << QStringList{u"application/x-qt-windows-mime;value=\"JFIF\""_s}
                                      << true << QString() << QString()
                                      << u"application/x-qt-windows-mime;value=\"JFIF\""_s << QByteArray("jpg");
        // Pixels are taken only when no picture bytes are offered at all.
        QTest::newRow("pixels only") << QString() << QStringList{} << true << QString() << QString() << u"pixels"_s
                                     << QByteArray();
        // Bytes of an unknown type with no pixels fall through to the text.
        QTest::newRow("no decoder for the type") << QString() << QStringList{u"image/x-unknown"_s} << false
                                                 << u"https://c.kr"_s << QString() << u"text"_s << QByteArray();
        QTest::newRow("dragged link") << QString() << QStringList{} << false << u"https://a.kr"_s << u"https://a.kr"_s
                                      << u"text"_s << QByteArray();
        // A web URL is not a file; with no text set, the text read still yields the link, as the
        // check at the end of the test expects.
        QTest::newRow("link alone") << QString() << QStringList{} << false << QString() << u"https://b.kr"_s
                                    << u"text"_s << QByteArray();
    }
    void clipboardOfferOrder() {
        QFETCH(QString, files);
        QFETCH(QStringList, pictureFormats);
        QFETCH(bool, image);
        QFETCH(QString, text);
        QFETCH(QString, links);
        QFETCH(QString, taken);
        QMimeData data;
        QList<QUrl> urls;
        if (!files.isEmpty())
            urls << QUrl::fromLocalFile(files);
        if (!links.isEmpty())
            urls << QUrl(links);
        if (!urls.isEmpty())
            data.setUrls(urls);
        for (const QString& format : pictureFormats)
            data.setData(format, format.toUtf8());
        // In rows that also offer bytes, the pixels must stay unused; the check on offer.pixels
        // enforces this.
        if (image)
            data.setImageData(QImage::fromData(test::pngOf({8, 6})));
        if (!text.isEmpty())
            data.setText(text);
        const ClipboardOffer offer = clipboardOfferOf(data);
        QCOMPARE(offer.files.isEmpty(), taken != u"files"_s);
        QCOMPARE(offer.hasPicture(), taken != u"files"_s && taken != u"text"_s);
        QCOMPARE(QString::fromUtf8(offer.picture), pictureFormats.contains(taken) ? taken : QString());
        QTEST(offer.pictureFormat, "decoder");
        QCOMPARE(offer.pixels.isNull(), taken != u"pixels"_s);
        if (taken == u"text"_s)
            QCOMPARE(favoriteTargetsFromText(offer.text), links.isEmpty() ? QStringList{text} : QStringList{links});
    }

    // A pasted picture becomes a file of its own and a favourite; a second Ctrl+V meanwhile does nothing,
    // and taking the favourite off keeps the file.
    void pastedPictureIsKept() {
        Favs f;
        auto* data = new QMimeData;
        data->setData(u"image/png"_s, test::pngOf({8, 6}));
        setClipboard(data);
        f.panel->setFocus();
        QTest::keyClick(f.panel, Qt::Key_V, Qt::ControlModifier);
        // Also from the address field, while the first paste is still being kept.
        QTest::keyClick(f.named(u"favorite-address-field"_s), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(f.waitForPaste());
        // The file name carries the fake clock's time in microseconds (milliseconds times 1000),
        // so it is the same on every run.
        const QString expected = u"붙여넣은-사진-"_s + QString::number(f.clock.nowMs() * 1000) + u".png"_s;
        QCOMPARE(f.pastedFiles(), QStringList{expected});
        QCOMPARE(f.named<QLineEdit>(u"favorite-address-field"_s)->text(), QString());
        QCOMPARE(f.savedPaths(), QStringList{QDir::toNativeSeparators(
                                     QDir(pastedImagesFolder(AppPaths::dataDir())).filePath(expected))});
        QCOMPARE(f.panel->message(), u"1개를 즐겨찾기에 넣었어요"_s);
        // The paste button is enabled again once the paste has finished.
        QCOMPARE(f.named(u"favorites-paste"_s)->isEnabled(), true);

        f.click(u"favorite-remove-"_s + f.favorites().first().id);
        QVERIFY(f.saved().isEmpty());
        // Removing the favourite leaves the picture file on disk.
        QCOMPARE(f.pastedFiles(), QStringList{expected});
    }

    // A screenshot offers pixels only: they are encoded on the worker, and when the panel closes before the
    // picture is kept, the favourite is still added and the closed panel is left alone.
    void pastedPixelsAreKeptAfterThePanelCloses() {
        Favs f;
        auto* data = new QMimeData;
        data->setImageData(QImage::fromData(test::pngOf({8, 6})));
        setClipboard(data);
        f.click(u"favorites-paste"_s);
        // Still pasting right after the click, so the encoding runs on the worker and not inside
        // the click.
        QVERIFY(f.panel->isPasting());
        // Deleting the panel mid-paste also drops the store connection made with the panel as its
        // context; the fixture's pointer is nulled so later helpers do not use it.
        delete f.panel;
        f.panel = nullptr;
        // Reads the store directly, because no panel is left to report the result.
        QVERIFY(QTest::qWaitFor([&] { return !f.favorites().isEmpty(); }, 10'000));
        const QStringList kept = f.pastedFiles();
        QCOMPARE(kept.size(), 1);
        // The pixels were encoded to a PNG that loads back.
        QVERIFY(!QImage(QDir(pastedImagesFolder(AppPaths::dataDir())).filePath(kept.first()), "PNG").isNull());
        QCOMPARE(f.savedPaths(), QStringList{QDir::toNativeSeparators(
                                     QDir(pastedImagesFolder(AppPaths::dataDir())).filePath(kept.first()))});
    }

    void pasteThatCannotBeKeptSaysSo() {
        Favs f;
        // The data folder lies under a plain file, so the pictures' folder cannot be made.
        AppPaths::setDataDir(f.folder.file(u"config.json"_s) + u"/inside"_s);
        auto* data = new QMimeData;
        data->setData(u"image/png"_s, test::pngOf({8, 6}));
        setClipboard(data);
        f.click(u"favorites-paste"_s);
        QVERIFY(f.waitForPaste());
        QCOMPARE(f.panel->message(), kPasteFailed.toString());
        QVERIFY(f.panel->messageIsError());
        QVERIFY(f.favorites().isEmpty());
    }

    void pastedTextAndDropsAreRead() {
        Favs f;
        // Clears any picture left by earlier tests, so only the text below is offered.
        setClipboard(new QMimeData);
        QGuiApplication::clipboard()->setText(u"www.a.kr\n국어"_s);
        f.click(u"favorites-paste"_s);
        // The host line gains https and the bare word is skipped, so one line adding is enough for
        // success.
        QCOMPARE(f.savedPaths(), QStringList{u"https://www.a.kr"_s});
        QGuiApplication::clipboard()->setText(u"아무 말"_s);
        f.click(u"favorites-paste"_s);
        // With nothing usable, the message names the clipboard as its source.
        QCOMPARE(f.panel->message(), u"클립보드에서 새로 넣을 파일이나 주소를 찾지 못했어요"_s);

        // A drop over the zone lights it while it hovers, then adds the dropped files.
        FavoritesDropZone* zone = f.panel->dropZone();
        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(u"/tmp/수업/b.pdf"_s)});
        // The enter event alone lights the zone; the drop both clears it and adds the file.
        QDragEnterEvent enter(zone->rect().center(), Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QCoreApplication::sendEvent(zone, &enter);
        QVERIFY(zone->isDragging());
        QDropEvent drop(QPointF(zone->rect().center()), Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QCoreApplication::sendEvent(zone, &drop);
        QVERIFY(!zone->isDragging());
        QCOMPARE(f.savedPaths(), (QStringList{u"https://www.a.kr"_s, QDir::toNativeSeparators(u"/tmp/수업/b.pdf"_s)}));
    }

    // Opening goes to the desktop's own handler; a missing file says so for five seconds in the bar and
    // in red in the panel.
    void openingHandsOverOrSaysWhy() {
        UrlCatcher catcher;
        QTemporaryDir files(QDir::tempPath() + u"/fav-XXXXXX"_s);
        const QString here = files.filePath(u"있는.pdf"_s);
        QFile(here).open(QIODevice::WriteOnly);
        const QString gone = files.filePath(u"없는.pdf"_s);
        const QString other = files.filePath(u"다른.hwp"_s);
        // Only the first file is created, so the second and third are missing and the fourth is a
        // web address.
        Favs f({here, gone, other, u"https://a.kr/x"_s});
        f.show({1400, 900});
        FavoritesStrip* strip = f.bar->strip();
        // Clicks the centre of the chip at the given index in the bar's strip.
        const auto tap = [&](int index) {
            QTest::mouseClick(strip, Qt::LeftButton, {}, f.bar->strip()->chipRect(index).center().toPoint());
        };
        tap(0);
        QVERIFY(QTest::qWaitFor([&] { return catcher.taken.size() == 1; }, 10'000));
        QCOMPARE(catcher.taken.last(), QUrl::fromLocalFile(here));
        tap(3);
        QVERIFY(QTest::qWaitFor([&] { return catcher.taken.size() == 2; }, 10'000));
        QCOMPARE(catcher.taken.last(), QUrl(u"https://a.kr/x"_s));

        // A missing file is reported in the bar by its base name, without extension, rather than
        // being opened.
        tap(1);
        QVERIFY(QTest::qWaitFor([&] { return !f.bar->message().isEmpty(); }, 10'000));
        QCOMPARE(f.bar->message(), u"없는 — 그 자리에 파일이 없어요"_s);
        // Timeline: the first failure is at 0 ms; a second failure at 4000 ms restarts the timer,
        // the message is still shown at 8000 ms and is gone at 9000 ms, five seconds after the
        // second failure.
        f.timers.advance(4000);
        tap(2); // another failure restarts the five seconds
        QVERIFY(QTest::qWaitFor([&] { return f.bar->message().startsWith(u"다른"_s); }, 10'000));
        f.timers.advance(4000);
        QVERIFY(!f.bar->message().isEmpty());
        f.timers.advance(1000);
        QVERIFY(f.bar->message().isEmpty());
        tap(1);
        QVERIFY(QTest::qWaitFor([&] { return !f.bar->message().isEmpty(); }, 10'000));
        // A successful open clears the bar's message at once, with no wait for the timer; the
        // catcher then holds the first file twice and the web address once.
        tap(0); // a success clears it at once
        QVERIFY(QTest::qWaitFor([&] { return f.bar->message().isEmpty(); }, 10'000));
        QCOMPARE(catcher.taken.size(), 3);

        // The panel reports the same missing file in red, and a later success replaces it with a
        // non-error message and a fourth handover.
        f.click(u"favorite-open-"_s + f.favorites().at(1).id);
        QVERIFY(QTest::qWaitFor([&] { return !f.panel->message().isEmpty(); }, 10'000));
        QCOMPARE(f.panel->message(), u"없는 — 그 자리에 파일이 없어요"_s);
        QVERIFY(f.panel->messageIsError());
        f.click(u"favorite-open-"_s + f.favorites().at(0).id);
        QVERIFY(QTest::qWaitFor([&] { return !f.panel->messageIsError(); }, 10'000));
        QCOMPARE(f.panel->message(), u"있는을(를) 열었어요"_s);
        QCOMPARE(catcher.taken.size(), 4);
    }

    void renameToBlanksOrCancel() {
        Favs f({u"C:\\수업\\국어.pptx"_s});
        const QString id = f.favorites().first().id;
        // The name is set through the action first, so the rename field must open prefilled with
        // it.
        FavoritesActions::renameFavorite(f.store, id, u"국어 자료"_s);
        f.click(u"favorite-rename-"_s + id);
        auto* field = f.named<QLineEdit>(u"favorite-rename-field"_s);
        QVERIFY(field);
        QCOMPARE(field->text(), u"국어 자료"_s);
        field->setText(u"   "_s);
        // A name of spaces clears the name, and the tile's label falls back to the file's base
        // name.
        f.click(u"favorite-rename-save"_s);
        QCOMPARE(f.saved().first().name, QString());
        QCOMPARE(f.panel->tile(id)->findChildren<BoardLabel*>().first()->text(), u"국어"_s);

        f.click(u"favorite-rename-"_s + id);
        f.named<QLineEdit>(u"favorite-rename-field"_s)->setText(u"새 이름"_s);
        // Cancel keeps the saved name as it was, even though new text was typed.
        f.click(u"favorite-rename-cancel"_s);
        QCOMPARE(f.saved().first().name, QString());
    }

    void gridColumns_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // Widths 500 and 800 both give two columns, 1000 gives three, and 1700 gives no more than
        // 1400's five.
        QTest::newRow("800") << 800 << 2;
        QTest::newRow("1400") << 1400 << 5;
        QTest::newRow("1700") << 1700 << 5;
        QTest::newRow("500") << 500 << 2;
        QTest::newRow("1000") << 1000 << 3;
    }
    void gridColumns() {
        QFETCH(int, width);
        QTEST(FavoritesGrid::columnsFor(width), "columns");
    }

    // With many favourites only the tiles in view are made: scrolling makes those coming into view, and
    // one more favourite leaves the tiles on screen as they are.
    void onlyTilesInViewAreMade() {
        QStringList many;
        for (int i = 0; i < 300; ++i)
            many << u"https://example.com/자료-"_s + QString::number(i);
        Favs f(many);
        // Counts only the tiles visible within the panel, not every tile object that may still
        // exist.
        const auto shownTiles = [&f] {
            QList<FavoritePanelTile*> out;
            for (FavoritePanelTile* tile : f.panel->findChildren<FavoritePanelTile*>()) {
                if (tile->isVisibleTo(f.panel))
                    out << tile;
            }
            return out;
        };
        const QList<Favorite> favorites = f.favorites();
        const qsizetype inView = shownTiles().size();
        // Far fewer than the 300 favourites get a tile; the last one gets none at the top of the
        // list.
        QVERIFY2(inView > 0 && inView < 40, qPrintable(QString::number(inView)));
        FavoritePanelTile* first = f.panel->tile(favorites.first().id);
        QVERIFY(first);
        QVERIFY(!f.panel->tile(favorites.last().id));

        QScrollBar* bar = f.named<QScrollArea>(u"favorites-grid-scroll"_s)->verticalScrollBar();
        bar->setValue(bar->maximum());
        // show flushes deferred deletions, so tiles scrolled out of view are really gone before
        // tile() is asked.
        f.show();
        QVERIFY(f.panel->tile(favorites.last().id));
        QVERIFY(!f.panel->tile(favorites.first().id));
        // At the bottom, at most one extra row of tiles, five columns at 1400, may be shown beyond
        // the count seen at the top.
        QVERIFY(shownTiles().size() <= inView + FavoritesGrid::columnsFor(1400));

        bar->setValue(0);
        f.show();
        first = f.panel->tile(favorites.first().id);
        FavoritesActions::addFavorites(f.store, {u"https://example.com/새-자료"_s}, f.clock);
        f.show();
        QCOMPARE(f.favorites().size(), favorites.size() + 1);
        // Adding a favourite keeps the very same tile object for the first favourite rather than
        // rebuilding the grid.
        QCOMPARE(f.panel->tile(favorites.first().id), first);
        QCOMPARE(shownTiles().size(), inView);
    }

    // Pictures show themselves once a worker has read them; a deleted one falls back to its emoji, and a
    // pipe named like a picture is never read.
    void thumbnailsFollowTheFiles() {
        QTemporaryDir files(QDir::tempPath() + u"/fav-XXXXXX"_s);
        const QString picture = files.filePath(u"반.png"_s);
        QFile out(picture);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(test::pngOf({400, 300}));
        out.close();
        const QString pipe = files.filePath(u"관.png"_s);
        // A POSIX named pipe with a picture's name; opening it to read would wait for a writer, so
        // it must never be read.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // The third entry is a network share path, which the check at the end of this block says
        // should get no thumbnail.
        Favs f({picture, pipe, u"\\\\server\\공유\\사진.png"_s});
        FavoritePanelTile* tile = f.panel->tile(f.favorites().first().id);
        QVERIFY(QTest::qWaitFor([&] { return tile->showsThumbnail(); }, 10'000));
        // A 400 by 300 picture gives a 72 by 72 thumbnail.
        QCOMPARE(f.panel->thumbnails()->thumbnail(picture).size(), QSize(72, 72));
        // No pending reads left shows the worker finished without blocking on the pipe.
        QVERIFY(QTest::qWaitFor([&] { return f.panel->thumbnails()->pending() == 0; }, 10'000));
        QVERIFY(!f.panel->tile(f.favorites().at(1).id)->showsThumbnail());
        QVERIFY(!FavoriteThumbnails::wantsThumbnail(f.favorites().at(2).path));

        QFile::remove(picture);
        // Hiding and showing the panel makes it check the files again, so the deleted picture
        // falls back to its emoji.
        f.panel->hide();
        f.panel->show();
        QVERIFY(QTest::qWaitFor([&] { return !tile->showsThumbnail(); }, 10'000));
    }

    // The strip moves sideways under a wheel and a drag and stops at its ends; a drag opens nothing,
    // a tap does.
    void stripScrollsByWheelAndDrag() {
        UrlCatcher catcher;
        QStringList many;
        for (int i = 0; i < 12; ++i)
            many << u"https://example.com/아주-긴-이름의-수업-자료-"_s + QString::number(i);
        Favs f(many);
        // Twelve long names at 900 pixels wide make the strip scroll by more than 200 pixels.
        f.show({900, 700});
        FavoritesStrip* strip = f.bar->strip();
        QVERIFY(strip->maxOffset() > 200);
        const auto wheel = [strip](QPoint pixels, QPoint angle) {
            QWheelEvent event(QPointF(10, 5), strip->mapToGlobal(QPointF(10, 5)), pixels, angle, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(strip, &event);
        };
        // One notch down (angle −120) moves the strip one notch's worth of pixels along.
        wheel({}, {0, -120});
        QCOMPARE(strip->offset(), FavoritesStrip::kWheelNotchPx);
        // A pixel delta is applied as it stands, so 30 pixels up takes 30 off the notch offset.
        wheel({0, 30}, {0, 0});
        QCOMPARE(strip->offset(), FavoritesStrip::kWheelNotchPx - 30);
        // A hundred notches sideways clamps the offset at its maximum, and a hundred notches up
        // clamps it back at 0.
        wheel({}, {-120 * 100, 0});
        QCOMPARE(strip->offset(), strip->maxOffset());
        wheel({}, {0, 120 * 100});
        QCOMPARE(strip->offset(), 0.0);

        const QPoint from = strip->chipRect(1).center().toPoint();
        QTest::mousePress(strip, Qt::LeftButton, {}, from);
        QTest::mouseMove(strip, from - QPoint(40, 0));
        QTest::mouseMove(strip, from - QPoint(150, 0));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, from - QPoint(150, 0));
        // Dragging 150 pixels left moves the offset by exactly 150.
        QCOMPARE(strip->offset(), 150.0);
        // Lets any queued open run, so an empty catcher shows the drag opened nothing.
        QTest::qWait(0);
        QVERIFY(catcher.taken.isEmpty());
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->chipRect(2).center().toPoint());
        QVERIFY(QTest::qWaitFor([&] { return !catcher.taken.isEmpty(); }, 10'000));
        QCOMPARE(catcher.taken.first(), QUrl(many.at(2)));
    }

    void emptyBarOpensThePanel() {
        Favs f;
        QVERIFY(f.named(u"favorites-empty-add"_s));
        QVERIFY(!f.named(u"favorites-scroll"_s));
        f.click(u"favorites-empty-add"_s);
        // The empty bar's add button calls onOpenPanel once, and the empty view stays on screen.
        QCOMPARE(f.panelOpened, 1);
        QVERIFY(f.named(u"favorites-empty"_s));
        FavoritesActions::addFavorites(f.store, {u"https://a.kr"_s}, f.clock);
        f.show();
        // One favourite replaces the empty view with the strip, whose add-more button opens the
        // panel again.
        QVERIFY(!f.named(u"favorites-empty-add"_s));
        f.click(u"favorites-add-more"_s);
        QCOMPARE(f.panelOpened, 2);
        QVERIFY(f.named(u"favorites-grid"_s));
    }
};

} // namespace veltro

QTEST_MAIN(veltro::TestFavorites)
#include "tst_favorites_screens.moc"
