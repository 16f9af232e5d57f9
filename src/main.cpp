#include "app/app_shell.h"
#include "app/qt_translation.h"
#include "app/window_ops.h"
#include "core/data/os_key_vault.h"
#include "core/store/config_store.h"
#include "core/theme/fonts.h"
#include "platform/font_config_ahead.h"
#include "platform/large_pages.h"
#include "runner/end_signals.h"
#include "runner/single_instance.h"
#include "runner/title_bar.h"

#include <QApplication>
#include <QSessionManager>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    veltro::platform::setUpMemory();
    veltro::platform::readFontConfigAhead();
    // The class's file is read while the toolkit starts and the window is made.
    QApplication::setApplicationName(u"Veltro"_s);
    veltro::ConfigStore::readAhead();
    QApplication app(argc, argv);

    // A second start only brings the running board forward; it never shows a window of its own.
    veltro::SingleInstance instance;
    if (!instance.claim()) {
        veltro::SingleInstance::askRunningToShow();
        return 0;
    }

    // Until the board is up, the system's request to end waits for the event loop.
    veltro::EndSignals endSignals;
    veltro::installQtKorean(app);
    veltro::platform::waitForFontConfig();
    veltro::registerBuiltInFonts();
    veltro::OsKeyVault vault;
    veltro::AppShell shell(vault, [](int code) { QCoreApplication::exit(code); });
    shell.start();
    veltro::followSystemTitleBar(shell.window());
    // The system ends the program or the teacher's session: the last edit is written first.
    QObject::connect(&endSignals, &veltro::EndSignals::received, &shell.window(), &veltro::BoardWindow::endForSystem);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &shell.window(),
                     [&shell](QSessionManager& /*manager*/) { shell.window().writePendingSave(); });
    QObject::connect(&instance, &veltro::SingleInstance::showRequested, &shell.window(),
                     [&shell] { veltro::showBoardWindow(shell.window()); });
    return QApplication::exec();
}
