/*
 * On Windows, sets the window's title bar theme from the system once when followSystemTitleBar is
 * called, then again each time a message that platform::win::isColorizationChange accepts arrives
 * for that window's handle, through a native event filter installed on the whole application; on
 * other platforms the call does nothing.
 */
#include "runner/title_bar.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include "platform/win/title_bar_win.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <qt_windows.h>
#endif

namespace veltro {

#ifdef Q_OS_WIN
namespace {

class TitleBarFollower final : public QAbstractNativeEventFilter {
public:
    explicit TitleBarFollower(QWidget& window) : m_window(&window) {}

    bool nativeEventFilter(const QByteArray& /*eventType*/, void* message, qintptr* /*result*/) override {
        const auto* msg = static_cast<const MSG*>(message);
        if (m_window && platform::win::isColorizationChange(msg->message) &&
            msg->hwnd == reinterpret_cast<HWND>(m_window->winId()))
            platform::win::applySystemTitleBarTheme(msg->hwnd);
        // Returning false passes every message on to Qt as usual, including the ones that trigger
        // a new theme.
        return false;
    }

private:
    // QPointer turns null once the window is destroyed, so the filter then ignores every message.
    QPointer<QWidget> m_window;
};

} // namespace

void followSystemTitleBar(QWidget& window) {
    platform::win::applySystemTitleBarTheme(reinterpret_cast<void*>(window.winId()));
    // Lives as long as the program: the board window is never replaced during a run.
    QCoreApplication::instance()->installNativeEventFilter(new TitleBarFollower(window));
}
#else
void followSystemTitleBar(QWidget& /*window*/) {}
#endif

} // namespace veltro
