// How long the favourites panel takes to show its first frame with 200 favourites, 100 of them large
// photos, and how long the workers then take to make the thumbnails. The first frame must not wait for
// any photo: pictures are decoded on workers only. Then the panel with a thousand and three thousand
// favourites: its first frame, and adding one more until the panel is painted again. Last, pasting a large
// picture: how long the board's thread is held at a time.
#include "core/model/school_settings.h"
#include "core/store/app_paths.h"
#include "core/theme/app_theme.h"
#include "features/favorites/favorite_thumbnails.h"
#include "features/favorites/favorites_panel.h"
#include "support/ui_pictures.h"
#include "support/ui_system_clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <memory>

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

// Documents and addresses, as a teacher collects them over the years.
QList<Favorite> manyFavorites(qsizetype count) {
    QList<Favorite> favorites;
    for (qsizetype i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        const QString path =
            i % 2 ? QString(u"https://school.example/자료/"_s + n) : QString(u"C:\\수업\\"_s + n + u"단원.pptx"_s);
        favorites.append({.id = u"f"_s + n, .path = path, .name = i % 5 ? QString() : u"자료 "_s + n});
    }
    return favorites;
}

void paint(QWidget& root) {
    QCoreApplication::sendPostedEvents();
    QImage frame(root.size(), QImage::Format_ARGB32_Premultiplied);
    root.render(&frame);
}

void BM_OpenWithMany(benchmark::State& state) {
    const QList<Favorite> favorites = manyFavorites(state.range(0));
    for (auto _ : state) {
        auto shown = std::make_unique<Shown>(favorites, Clock::system());
        state.PauseTiming();
        shown.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWithMany)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One favourite added while the panel is open: the panel takes the new list and is painted.
void BM_AddOneToMany(benchmark::State& state) {
    QList<Favorite> favorites = manyFavorites(state.range(0));
    Shown shown(favorites, Clock::system());
    qsizetype added = 0;
    for (auto _ : state) {
        const QString n = u"new"_s + QString::number(added++);
        favorites.append({.id = n, .path = u"https://school.example/새자료/"_s + n, .name = {}});
        shown.panel->setInputs({favorites});
        paint(shown.root);
    }
}
BENCHMARK(BM_AddOneToMany)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(5);

// A screenshot's worth of colours: a gradient under 300 coloured boxes.
QImage screenshotOf(QSize size) {
    QImage shot(size, QImage::Format_RGB32);
    QPainter painter(&shot);
    painter.fillRect(shot.rect(), QLinearGradient(0, 0, shot.width(), shot.height()));
    for (int i = 0; i < 300; ++i)
        painter.fillRect(QRect((i * 97) % shot.width(), (i * 53) % shot.height(), 200, 120),
                         QColor::fromHsv((i * 37) % 360, 200, 220));
    painter.end();
    return shot;
}

// Ctrl+V with a screenshot on the clipboard, offered only as pixels: how long the board's thread is held
// by the paste before it answers again (the picture is kept meanwhile on a worker, waited for untimed).
void BM_PasteScreenshot(benchmark::State& state) {
    QTemporaryDir folder;
    AppPaths::setDataDir(folder.path());
    const QImage shot = screenshotOf({int(state.range(0)), int(state.range(1))});
    Shown shown({}, Clock::system());
    for (auto _ : state) {
        state.PauseTiming();
        auto* data = new QMimeData;
        data->setImageData(shot);
        QGuiApplication::clipboard()->setMimeData(data);
        state.ResumeTiming();
        shown.panel->paste();
        state.PauseTiming();
        while (shown.panel->isPasting())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteScreenshot)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Args({6000, 6000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A picture of 5000 × 5000 pixels pasted as GIF, JPEG or BMP bytes, the way the system's clipboard offers
// it. A beat every 10 ms on the board's thread, as the board's own timers run, measures the longest the
// thread is held while the paste runs until the new tile is painted; that hold is what the teacher sees
// as a frozen board (the counter holdMs, the longest over the iterations).
enum class PastedType { gif, jpeg, bmp };

QByteArray encodedPicture(PastedType type, QSize size) {
    if (type == PastedType::gif)
        return test::gifOf(size);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    screenshotOf(size).save(&buffer, type == PastedType::jpeg ? "JPG" : "BMP");
    return bytes;
}

void BM_PastePictureHold(benchmark::State& state) {
    constexpr int kBeatMs = 10;
    constexpr int kSide = 5000;
    const auto type = PastedType(state.range(0));
    const QString format = type == PastedType::gif    ? u"image/gif"_s
                           : type == PastedType::jpeg ? u"image/jpeg"_s
                                                      : u"image/bmp"_s;
    const QByteArray bytes = encodedPicture(type, {kSide, kSide});
    QTemporaryDir folder;
    AppPaths::setDataDir(folder.path());
    Shown shown({}, Clock::system());
    qint64 holdMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QGuiApplication::clipboard()->setMimeData(new test::SystemClipboardPicture(format, bytes));
        state.ResumeTiming();
        QElapsedTimer clock;
        qint64 lastBeat = 0;
        QEventLoop loop;
        QTimer beat;
        beat.setInterval(kBeatMs);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            holdMs = std::max(holdMs, now - lastBeat);
            lastBeat = now;
            if (!shown.panel->isPasting())
                loop.quit();
        });
        clock.start();
        beat.start();
        QTimer::singleShot(0, shown.panel, [&] {
            shown.panel->paste();
            paint(shown.root);
        });
        loop.exec();
        paint(shown.root);
        holdMs = std::max(holdMs, clock.elapsed() - lastBeat);
    }
    state.counters["holdMs"] = double(holdMs);
    state.counters["fileKB"] = double(bytes.size()) / 1024;
}
BENCHMARK(BM_PastePictureHold)
    ->ArgName("gif0_jpeg1_bmp2")
    ->Arg(int(PastedType::gif))
    ->Arg(int(PastedType::jpeg))
    ->Arg(int(PastedType::bmp))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
