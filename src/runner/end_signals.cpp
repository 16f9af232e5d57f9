/*
 * Turns SIGTERM, SIGHUP and SIGINT into a Qt signal on Linux using a pipe. The handler writes one
 * byte to the non-blocking pipe, and a notifier on the read end wakes the event loop. The loop
 * drains the pipe and emits received once for however many signals arrived. The pipe ends are
 * globals shared by the file, and the destructor restores default handling before closing them.
 */
#include "runner/end_signals.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace veltro {

#ifdef Q_OS_LINUX
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
// The pipe's two ends: the handler writes, the event loop reads.
int endPipe[2] = {-1, -1};

void onEndSignal(int /*signal*/) {
    // Only async-signal-safe calls here. A full pipe already holds a request.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(endPipe[1], &byte, 1);
    errno = saved;
}

void handleSignalsWith(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    // A second object made while the pipe is open, or a failed pipe2, gets no notifier and does
    // nothing.
    if (endPipe[0] >= 0 || ::pipe2(endPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(endPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // The loop stops once the non-blocking read finds the pipe empty and returns -1.
        while (::read(endPipe[0], bytes, sizeof bytes) > 0) {
        }
        Q_EMIT received();
    });
    handleSignalsWith(onEndSignal);
}

#else
EndSignals::EndSignals(QObject* parent) : QObject(parent) {}
#endif

EndSignals::~EndSignals() {
    if (!m_notifier)
        return;
#ifdef Q_OS_LINUX
    // The handlers are reset first, so a late signal never writes into a closed descriptor.
    handleSignalsWith(SIG_DFL);
    delete m_notifier;
    ::close(endPipe[0]);
    ::close(endPipe[1]);
    endPipe[0] = endPipe[1] = -1;
#endif
}

} // namespace veltro
