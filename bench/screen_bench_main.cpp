// The main of every bench that builds screens: the benchmarks run with the program's memory set-up inside an
// application on the offscreen platform at 96 dpi, with the board's built-in fonts, so text is measured and
// painted as on the board.
#include "core/theme/fonts.h"
#include "platform/large_pages.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    veltro::platform::setUpMemory(); // as the program starts, before anything is allocated
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    (void)veltro::registerBuiltInFonts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
