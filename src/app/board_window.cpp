#include "app/board_window.h"

#include "app/window_ops.h"
#include "core/store/config_store.h"
#include "core/store/usage_stats_store.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

BoardWindow::BoardWindow(AppStores stores, ExitFunction exitProgram, QWidget* parent)
    : QWidget(parent), m_stores(stores), m_exit(std::move(exitProgram)) {
    setObjectName(u"board-window"_s);
    setWindowTitle(u"Veltro"_s);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void BoardWindow::setContent(QWidget* content) {
    layout()->addWidget(content);
}

void BoardWindow::closeEvent(QCloseEvent* event) {
    // The window never closes by itself: the program ends from finishClosing once the save is settled.
    // A second close request while the first waits runs the same steps again.
    event->ignore();
    Q_EMIT endingChanged(true);
    Q_EMIT finishingEdits();
    if (!m_stores.config) {
        finishClosing(true);
        return;
    }
    saveAllowsClose(*m_stores.config).then(this, [this](bool saved) { finishClosing(saved); });
}

void BoardWindow::finishClosing(bool saved) {
    if (!saved) {
        Q_EMIT endingChanged(false);
        return;
    }
    // With saves held to protect the original file, the teacher hears before leaving that this run's
    // changes were not written.
    if (const std::optional<QString> notice = m_stores.config ? m_stores.config->closingNotice() : std::nullopt) {
        auto* box = new QMessageBox(QMessageBox::Warning, u"Veltro"_s, *notice, QMessageBox::NoButton, this);
        box->setObjectName(u"unsaved-on-close"_s);
        box->setTextFormat(Qt::PlainText);
        QPushButton* close = box->addButton(u"그래도 닫기"_s, QMessageBox::AcceptRole);
        box->addButton(u"취소"_s, QMessageBox::RejectRole);
        box->setAttribute(Qt::WA_DeleteOnClose);
        connect(box, &QMessageBox::finished, this, [this, box, close] {
            if (box->clickedButton() == close)
                exitNow();
            else
                Q_EMIT endingChanged(false);
        });
        box->open();
        return;
    }
    exitNow();
}

void BoardWindow::endForSystem() {
    if (m_endingForSystem)
        return;
    m_endingForSystem = true;
    Q_EMIT endingChanged(true);
    writePendingSave();
    if (m_exit)
        m_exit(0);
}

void BoardWindow::writePendingSave() {
    Q_EMIT finishingEdits();
    if (m_stores.config) {
        // The system gives the program little time and waits for no event loop of ours: the save is
        // waited for here, as a close waits for it, and the board goes on meanwhile.
        const QFuture<bool> saved = saveAllowsClose(*m_stores.config);
        QEventLoop wait;
        QFutureWatcher<bool> watcher;
        connect(&watcher, &QFutureWatcherBase::finished, &wait, &QEventLoop::quit);
        watcher.setFuture(saved);
        QTimer::singleShot(kSystemEndWaitMs, &wait, &QEventLoop::quit);
        if (!saved.isFinished())
            wait.exec();
    }
    if (m_stores.usage)
        (void)m_stores.usage->flush(); // as at a close, a failed flush is let go
}

void BoardWindow::exitNow() {
    if (m_stores.usage)
        (void)m_stores.usage->flush(); // a failed flush must not keep the teacher from closing
    if (m_exit)
        m_exit(0);
}

void BoardWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if (change->oldState().testFlag(Qt::WindowMinimized) && !isMinimized())
        restoreBoard(*this);
}

FullScreenShortcut::FullScreenShortcut(QWidget* window) : QObject(window), m_window(window) {
    qApp->installEventFilter(this);
}

FullScreenShortcut::~FullScreenShortcut() {
    qApp->removeEventFilter(this);
}

bool FullScreenShortcut::eventFilter(QObject* watched, QEvent* event) {
    // A key press reaches the window first and then travels through the widgets, passing this filter at
    // each step; acting on the window's delivery alone acts once per press.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<FullScreenKey> action = fullScreenKeyAction(key->key());
    if (!action || key->isAutoRepeat())
        return false;
    if (*action == FullScreenKey::toggle) {
        toggleFullScreen(*m_window);
        return true;
    }
    leaveFullScreen(*m_window);
    return false;
}

} // namespace veltro
