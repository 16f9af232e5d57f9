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
    QApplication::setApplicationName(u"Veltro"_s);
    // One board per login, and only the board holding the claim reads the class's file: a start while the
    // last board still writes it reads the file once that board has ended.
    veltro::InstanceClaim claim;
    const bool first = claim.tryClaim();
    // The class's file is read while the toolkit starts and the window is made.
    if (first)
        veltro::ConfigStore::readAhead();
    QApplication app(argc, argv);

    // A later start only brings the running board forward and shows no window of its own, unless that
    // board is ending: then it follows it.
    if (!first && !veltro::SingleInstance::claimOnceRunningEnds(claim))
        return 0;
    veltro::SingleInstance instance;
    instance.listen();

    // The system may ask the program to end at any moment, also while it starts: before the board is up
    // there is nothing to write yet and the start is cut short; after, the last edit is written first.
    // A request waits in the signals' pipe until the start first runs the event loop.
    veltro::EndSignals endSignals;
    veltro::installQtKorean(app);
    veltro::platform::waitForFontConfig();
    veltro::registerBuiltInFonts();
    veltro::OsKeyVault vault;
    veltro::AppShell shell(vault, [](int code) { QCoreApplication::exit(code); });
    bool endedWhileStarting = false;
    QObject::connect(&endSignals, &veltro::EndSignals::received, &app, [&shell, &endedWhileStarting] {
        if (shell.root())
            shell.window().endForSystem();
        else
            endedWhileStarting = true;
    });
    shell.start();
    if (endedWhileStarting)
        return 0;
    veltro::BoardWindow& window = shell.window();
    veltro::followSystemTitleBar(window);
    // At the end of the teacher's session the system asks first and ends the program after: the last
    // edit is written when it asks.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager& /*manager*/) { window.writePendingSave(); });
    QObject::connect(&instance, &veltro::SingleInstance::showRequested, &window,
                     [&window] { veltro::showBoardWindow(window); });
    // A board that is ending lets a new start wait for it instead of showing itself and going.
    QObject::connect(&window, &veltro::BoardWindow::endingChanged, &instance, [&instance](bool ending) {
        if (ending)
            instance.stopListening();
        else
            instance.listen();
    });
    return QApplication::exec();
}
