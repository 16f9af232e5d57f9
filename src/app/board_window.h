#pragma once

#include "core/store/app_stores.h"

#include <QWidget>
#include <functional>

namespace veltro {

// The program's one top-level window. Closing is held until the document is safely on disk: with a
// save error the window stays open (the board keeps showing the error and the store keeps retrying),
// otherwise the usage counts are flushed and the program ends with code 0.
class BoardWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoardWindow)

public:
    using ExitFunction = std::function<void(int)>;
    static constexpr int kMinimumWidth = 1024;
    static constexpr int kMinimumHeight = 640;

    // `exitProgram` ends the run; the program passes QCoreApplication::exit, tests a recorder.
    BoardWindow(AppStores stores, ExitFunction exitProgram, QWidget* parent = nullptr);

    // The board's content, below the window (owned by the window).
    void setContent(QWidget* content);

    // Writes what a close writes: the pending save, waited for until it has settled or for
    // kSystemEndWaitMs at most while the board goes on, then the usage counts. At the end of the
    // teacher's session (log-off, shutdown) the system ends the program afterwards, unless the session
    // goes on.
    void writePendingSave();
    // The system ends the program (a termination signal): what a close writes is written as above, and
    // the program ends whatever came of it, asking nothing.
    void endForSystem();
    static constexpr int kSystemEndWaitMs = 3000;

Q_SIGNALS:
    // The last save is about to be written (a close, the system's end): the screens store what is typed in
    // them, as closing them would.
    void finishingEdits();
    // True when a close or the system's end has begun, false again when a close did not end the program (a
    // save error kept the window, or the teacher stayed).
    void endingChanged(bool ending);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void finishClosing(bool saved);
    void exitNow();

    AppStores m_stores;
    ExitFunction m_exit;
    bool m_endingForSystem = false;
};

// F11 and Escape for the whole program: every key press passes here before the focused screen.
// F11 is taken; Escape leaves full screen and still reaches the screen (a dialog closes on it too).
class FullScreenShortcut final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FullScreenShortcut)

public:
    explicit FullScreenShortcut(QWidget* window);
    ~FullScreenShortcut() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
};

} // namespace veltro
