/*
 * Pastes each row's bytes into the real clipboard under one picture type, presses Ctrl+V on a
 * favourites panel whose only callback is FavoritesActions::addFavorites, and waits for the paste
 * worker to finish. It then checks the panel's message and error flag, the number of stored
 * favourites and of files in the pasted-pictures folder, and that the clipboard's decoded image
 * was never asked for. When the picture is kept, it also checks that the saved file holds the same
 * pixels.
 */
#include "features/favorites/favorites_panel.h"

#include "core/actions/favorites_actions.h"
#include "core/data/backup_bundle.h"
#include "core/data/favorite_import.h"
#include "core/model/app_config.h"
#include "core/model/json.h"
#include "core/store/app_paths.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "support/fake_clock.h"
#include "support/temp_app_folder.h"
#include "support/ui_pictures.h"
#include "support/ui_screenshot.h"
#include "support/ui_system_clipboard.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace veltro;

// What the clipboard offers as a picture is checked whole before it is kept as a favourite: on the paste's
// worker, from the bytes the system offers, whatever their type; the board's thread never decodes it.
class TestFavoritesPastedPictures final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyWholePicturesAreKept_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString kept = u"1개를 즐겨찾기에 넣었어요"_s;
        // One 640 by 360 PNG serves the good row and, cut short, the two broken rows, so those
        // rows differ only in where the bytes end.
        const QByteArray good = test::pngOf({640, 360});
        QTest::newRow("a good picture") << u"image/png"_s << good << kept;
        QTest::newRow("garbage") << u"image/png"_s << QByteArray(4096, 'x') << kPastedImageBroken.toString();
        QTest::newRow("cut off halfway") << u"image/png"_s << good.first(good.size() / 2)
                                         << kPastedImageBroken.toString();
        QTest::newRow("cut off before its end mark")
            << u"image/png"_s << good.first(good.size() - 12) << kPastedImageBroken.toString();
        // The bytes only claim this size, so the expected refusal is the too-large message rather
        // than the broken one.
        QTest::newRow("a header of 100000 by 100000")
            << u"image/png"_s << test::pngClaiming({100'000, 100'000}) << kPastedImageTooLarge.toString();
        // GIF, JPEG and BMP each get a good row that must be kept and a too-large row; the rows
        // are labelled by the reader type that makes their bytes.
        for (const auto& [format, type] :
             {std::pair{u"image/gif"_s, QByteArray("gif")}, std::pair{u"image/jpeg"_s, QByteArray("jpg")},
              std::pair{u"image/bmp"_s, QByteArray("bmp")}}) {
            QTest::addRow("a good %s", type.constData()) << format << test::pictureOf(type, {640, 360}) << kept;
            // Past the bound of pixels, though neither side is past its own.
            QTest::addRow("a %s header of 8000 by 8000", type.constData())
                << format << test::pictureClaiming(type, {8000, 8000}) << kPastedImageTooLarge.toString();
        }
    }
    void onlyWholePicturesAreKept() {
        QFETCH(QString, format);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // Rows whose expected message begins with this prefix are refusals, while the kept message
        // begins with a count, so this one column drives every later check.
        const bool kept = !message.startsWith(u"붙여 넣은 사진"_s);

        test::TempAppFolder folder;
        test::FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(10, 0))};
        // The store is loaded before the panel is built, so the panel starts from the stored
        // favourites.
        ConfigStore store{nullptr, clock};
        store.load();
        QWidget root;
        BoardTheme::place(&root, BoardTheme{});
        // Only adding is bound, because a paste does nothing else; the panel's inputs are the
        // store's current favourites.
        FavoritesPanel panel(
            {.onAddPaths = [&](const QStringList& p) { FavoritesActions::addFavorites(store, p, clock); },
             .onAddNamed = {},
             .onRename = {},
             .onRemove = {},
             .onClose = {}},
            {store.config().favorites}, clock, &root);
        (new QVBoxLayout(&root))->addWidget(&panel);
        root.resize(1400, 900);
        root.show();

        // The clipboard takes ownership of the mime data, but the pointer stays usable for
        // pixelReads while the clipboard still holds it.
        auto* data = new test::SystemClipboardPicture(format, bytes);
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(&panel, Qt::Key_V, Qt::ControlModifier);
        // Ctrl+V hands the bytes to a worker, so the test polls isPasting for up to twenty seconds
        // instead of assuming the paste is done when the key press returns.
        QVERIFY(QTest::qWaitFor([&] { return !panel.isPasting(); }, 20'000));

        // Zero reads of the decoded image shows that the check worked from the offered bytes
        // alone.
        QCOMPARE(data->pixelReads(), 0);
        QCOMPARE(panel.message(), message);
        QCOMPARE(panel.messageIsError(), !kept);
        QCOMPARE(store.config().favorites.size(), kept ? 1 : 0);
        // Only the too-large case is saved as a screenshot, at 1024 by 640.
        if (message == kPastedImageTooLarge)
            test::saveScreenshot(root, {1024, 640}, u"favorites-paste-too-large"_s);
        const QStringList files = QDir(pastedImagesFolder(AppPaths::dataDir())).entryList(QDir::Files);
        // A refused paste must leave no file behind, as well as no favourite.
        QCOMPARE(files.size(), kept ? 1 : 0);
        if (!kept)
            return;
        const QString file = QDir(pastedImagesFolder(AppPaths::dataDir())).filePath(files.first());
        // PNG bytes are kept as they came; any other picture as a PNG of the same pixels.
        if (format == u"image/png")
            QCOMPARE(QFile(file).size(), bytes.size());
        // Both images are converted to ARGB32 so that a PNG written in another pixel format still
        // compares equal when its pixels match.
        QCOMPARE(QImage(file, "PNG").convertToFormat(QImage::Format_ARGB32),
                 QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32));
    }
};

QTEST_MAIN(TestFavoritesPastedPictures)
#include "tst_favorites_pasted_pictures.moc"
