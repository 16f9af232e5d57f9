#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"

#include <QApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Veltro"_s);
    veltro::registerBuiltInFonts();

    QWidget window;
    window.setWindowTitle(u"Veltro"_s);
    window.setMinimumSize(1024, 640);
    // The stored appearance replaces this default look once the configuration is read at start.
    veltro::BoardTheme::place(&window, veltro::BoardTheme::fromAppearance(veltro::AppearanceConfig{}));
    window.show();
    return QApplication::exec();
}
