// How long the favourites panel takes to show its first frame with 200 favourites, 100 of them large
// photos, and how long the workers then take to make the thumbnails. The first frame must not wait for
// any photo: pictures are decoded on workers only.
#include "core/model/school_settings.h"
#include "core/theme/app_theme.h"
#include "features/favorites/favorite_thumbnails.h"
#include "features/favorites/favorites_panel.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

using namespace veltro;

// 100 photos of 4000 × 3000 pixels and 100 other favourites (documents and addresses).
QList<Favorite> makeFavorites(const QTemporaryDir& dir) {
    QImage photo(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.fillRect(photo.rect(), QLinearGradient(0, 0, 4000, 3000));
    for (int i = 0; i < 200; ++i)
        painter.fillRect(QRect((i * 97) % 4000, (i * 53) % 3000, 300, 200), QColor::fromHsv((i * 37) % 360, 200, 220));
    painter.end();
    QList<Favorite> favorites;
    for (int i = 0; i < 100; ++i) {
        const QString path = dir.filePath(u"사진-"_s + QString::number(i) + u".jpg"_s);
        photo.save(path, "JPG", 90);
        favorites.append({.id = u"p"_s + QString::number(i), .path = path, .name = {}});
    }
    for (int i = 0; i < 100; ++i) {
        const QString path = i % 2 ? QString(u"https://school.example/자료/"_s + QString::number(i))
                                   : QString(u"C:\\수업\\"_s + QString::number(i) + u"단원.pptx"_s);
        favorites.append({.id = u"d"_s + QString::number(i), .path = path, .name = {}});
    }
    return favorites;
}

struct Shown {
    QWidget root;
    FavoritesPanel* panel;
    explicit Shown(const QList<Favorite>& favorites, const Clock& clock) {
        BoardTheme::place(&root, BoardTheme{});
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        panel = new FavoritesPanel({}, {favorites}, clock);
        layout->addWidget(panel);
        root.setAttribute(Qt::WA_DontShowOnScreen);
        root.resize(1920, 1080);
        root.show();
        QCoreApplication::sendPostedEvents();
        // The first frame, painted.
        QImage frame(root.size(), QImage::Format_ARGB32_Premultiplied);
        root.render(&frame);
    }
};

void BM_FirstFrame(benchmark::State& state) {
    QTemporaryDir dir;
    const QList<Favorite> favorites = makeFavorites(dir);
    int pendingAtFrame = 0;
    {
        // The board has its fonts, emoji and icons loaded long before the panel opens; so does the bench.
        Shown warm(favorites, Clock::system());
        while (warm.panel->thumbnails()->pending() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    for (auto _ : state) {
        Shown shown(favorites, Clock::system());
        state.PauseTiming();
        pendingAtFrame = shown.panel->thumbnails()->pending();
        while (shown.panel->thumbnails()->pending() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.ResumeTiming();
    }
    // Every photo is still being read on a worker when the first frame is up.
    state.counters["photosLeftToWorkers"] = pendingAtFrame;
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// From opening until every thumbnail is shown.
void BM_AllThumbnails(benchmark::State& state) {
    QTemporaryDir dir;
    const QList<Favorite> favorites = makeFavorites(dir);
    for (auto _ : state) {
        Shown shown(favorites, Clock::system());
        while (shown.panel->thumbnails()->pending() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}
BENCHMARK(BM_AllThumbnails)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
