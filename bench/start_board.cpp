// Starts the board as the program does, on the three-year document, and ends as soon as its first
// frame is painted, so bench/measure_start.sh can time start-up from the outside against a bare window
// ("empty"). "fresh" starts it on an empty class instead. Nothing is fetched or played. Each document is written
// once into a folder of its own under $VELTRO_BENCH_DIR (default: a folder in /tmp) before the first
// timed run. Prints the peak resident memory and ends without taking the board down.
#include "app/board/board_page.h"
#include "app/veltro_app.h"
#include "core/data/board_data_store.h"
#include "core/model/json.h"
#include "core/store/app_paths.h"
#include "core/store/config_store.h"
#include "core/store/stored_config.h"
#include "core/theme/fonts.h"
#include "platform/large_pages.h"
#include "support/three_year_fixture.h"

#include "peak_memory.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Quits once the frame it watches has been drawn.
class FirstFrame final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char* argv[]) {
    const bool empty = argc > 1 && qstrcmp(argv[1], "empty") == 0;
    if (empty) {
        QApplication app(argc, argv);
        FirstFrame watcher;
        QWidget window;
        window.resize(1024, 640);
        window.installEventFilter(&watcher);
        window.show();
        endWithPeakMemory(QApplication::exec());
    }

    const bool fresh = argc > 1 && qstrcmp(argv[1], "fresh") == 0;
    const QString base = qEnvironmentVariableIsEmpty("VELTRO_BENCH_DIR") ? QDir::tempPath() + u"/veltro-bench-start"_s
                                                                         : qEnvironmentVariable("VELTRO_BENCH_DIR");
    const QString dir = base + (fresh ? u"/empty-class"_s : u"/three-year"_s);
    QDir().mkpath(dir);
    veltro::AppPaths::setDataDir(dir);
    veltro::AppPaths::setTempDir(dir);
    const QString file = QDir(dir).filePath(u"config.json"_s);
    if (!QFile::exists(file)) {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return 2;
        veltro::Json json = (fresh ? veltro::AppConfig{} : veltro::test::makeThreeYearConfig()).toJson();
        out.write(veltro::encodeStoredDocument(json, 0));
    }

    // As the program does: the heap prefers large pages, and the class's file is read while the
    // toolkit starts.
    veltro::platform::preferLargePages();
    QApplication::setApplicationName(u"Veltro"_s);
    veltro::ConfigStore::readAhead();
    QApplication app(argc, argv);
    FirstFrame watcher;
    veltro::registerBuiltInFonts();
    const veltro::Clock& clock = veltro::Clock::system();
    veltro::ConfigStore config(nullptr, clock);
    config.load();
    veltro::BoardDataStore data(clock);
    data.load();
    // The window is shown before the board is put in it, as the program does.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    window.resize(1024, 640);
    window.show();
    auto* root = new veltro::VeltroApp({&config, nullptr, nullptr, &data, nullptr},
                                       veltro::BoardController::Services{&clock, &veltro::Timers::system()}, &window);
    root->page()->installEventFilter(&watcher);
    layout->addWidget(root);
    endWithPeakMemory(QApplication::exec());
}
