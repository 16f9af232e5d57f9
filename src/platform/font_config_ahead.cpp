#include "platform/font_config_ahead.h"
#include "platform/large_pages.h"

#if defined(__linux__)

#include <fontconfig/fontconfig.h>
#include <thread>

namespace veltro::platform {

namespace {

// Joined by the time the program ends, also when it ends before asking for a font (a second start).
std::jthread& reading() {
    static std::jthread thread;
    return thread;
}

} // namespace

void readFontConfigAhead() {
    // fontconfig makes its configuration once, whichever thread asks first.
    reading() = std::jthread([] {
        largePagesOnThisThread();
        (void)FcInit();
    });
}

void waitForFontConfig() {
    if (reading().joinable())
        reading().join();
}

} // namespace veltro::platform

#else

namespace veltro::platform {

void readFontConfigAhead() {}
void waitForFontConfig() {}

} // namespace veltro::platform

#endif
