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

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace veltro;

// What the clipboard offers as a PNG picture is checked whole before it is kept as a favourite.
class TestFavoritesPastedPictures final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyWholePicturesAreKept_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray good = test::pngOf({640, 360});
        QTest::newRow("a good picture") << good << u"1개를 즐겨찾기에 넣었어요"_s;
        QTest::newRow("garbage") << QByteArray(4096, 'x') << kPastedImageBroken.toString();
        QTest::newRow("cut off halfway") << good.first(good.size() / 2) << kPastedImageBroken.toString();
        QTest::newRow("cut off before its end mark") << good.first(good.size() - 12) << kPastedImageBroken.toString();
        QTest::newRow("a header of 100000 by 100000")
            << test::pngClaiming({100'000, 100'000}) << kPastedImageTooLarge.toString();
    }
    void onlyWholePicturesAreKept() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const bool kept = !message.startsWith(u"붙여 넣은 사진"_s);

        test::TempAppFolder folder;
        test::FakeClock clock{QDateTime(QDate(2025, 3, 4), QTime(10, 0))};
        ConfigStore store{nullptr, clock};
        store.load();
        QWidget root;
        BoardTheme::place(&root, BoardTheme{});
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

        auto* data = new QMimeData;
        data->setData(u"image/png"_s, bytes);
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(&panel, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(QTest::qWaitFor([&] { return !panel.isPasting(); }, 20'000));

        QCOMPARE(panel.message(), message);
        QCOMPARE(panel.messageIsError(), !kept);
        QCOMPARE(store.config().favorites.size(), kept ? 1 : 0);
        if (message == kPastedImageTooLarge)
            test::saveScreenshot(root, {1024, 640}, u"favorites-paste-too-large"_s);
        const QStringList files = QDir(pastedImagesFolder(AppPaths::dataDir())).entryList(QDir::Files);
        QCOMPARE(files.size(), kept ? 1 : 0);
        if (kept)
            QCOMPARE(QFile(QDir(pastedImagesFolder(AppPaths::dataDir())).filePath(files.first())).size(), bytes.size());
    }
};

QTEST_MAIN(TestFavoritesPastedPictures)
#include "tst_favorites_pasted_pictures.moc"
