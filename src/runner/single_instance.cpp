#include "runner/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_WIN
#include "platform/win/single_instance_win.h"
#endif

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

Q_LOGGING_CATEGORY(lcInstance, "veltro.instance")

constexpr int kConnectTimeoutMs = 2000;
// A running board answers at once unless it is busy; a board that is ending never does.
constexpr int kAnswerTimeoutMs = 5000;
// How often a start waiting for an ending board looks again.
constexpr unsigned long kPollMs = 50;
const QByteArray kShowRequest = "show\n"_ba;
const QByteArray kShownAnswer = "shown\n"_ba;

// The socket lives in the user's own runtime folder (owner-only) on Linux; on Windows the pipe name
// carries the user's name and the server admits only this user.
QString serverName() {
#ifdef Q_OS_WIN
    return u"Veltro.SingleInstance-"_s + qEnvironmentVariable("USERNAME");
#else
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(u"veltro.socket"_s);
#endif
}

#ifndef Q_OS_WIN
// How long a start watches a lock file name no process before it takes it over: a board writes its number
// into the file at once after making it.
constexpr qint64 kUnnamedLockMs = 1000;

// Empty, cut short or damaged, as a crash or a full disk leaves the file: no process number in it.
bool namesNoProcess(const QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    QString app;
    return !lock.getLockInfo(&pid, &host, &app) || pid <= 0;
}
#endif

} // namespace

InstanceClaim::InstanceClaim() = default;

InstanceClaim::~InstanceClaim() = default;

bool InstanceClaim::tryClaim() {
#ifdef Q_OS_WIN
    return platform::win::claimInstanceMutex();
#else
    if (!m_lock) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        QDir().mkpath(runtime);
        m_lock = std::make_unique<QLockFile>(QDir(runtime).filePath(u"veltro.lock"_s));
        // Only a lock whose process is gone counts as stale, however old it is.
        m_lock->setStaleLockTime(0);
    }
    if (m_lock->tryLock(0))
        return true;
    // A lock we cannot even create (a broken runtime folder) must not keep the board from starting.
    if (m_lock->error() != QLockFile::LockFailedError)
        return true;
    // A lock file that names no process was left by no board, and no board will ever free it; one that has
    // stayed so while this start watched is nobody's. Removing it fails while a live process holds the file.
    if (!namesNoProcess(*m_lock)) {
        m_unnamedSeen.invalidate();
        return false;
    }
    if (!m_unnamedSeen.isValid())
        m_unnamedSeen.start();
    if (m_unnamedSeen.elapsed() >= kUnnamedLockMs && m_lock->removeStaleLockFile())
        return m_lock->tryLock(0);
    return false;
#endif
}

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claimOnceRunningEnds(InstanceClaim& claim) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kWaitForEndMs) {
        if (askRunningToShow())
            return false;
        // No answer: the board is ending and still writing. Its claim goes with its process.
        if (claim.tryClaim())
            return true;
        QThread::msleep(kPollMs);
    }
    qCWarning(lcInstance) << "the running board neither answered nor ended";
    return false;
}

void SingleInstance::listen() {
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readRequest);
    }
    if (m_server->isListening())
        return;
    // We hold the instance, so a socket left by a crashed run is ours to clear.
    QLocalServer::removeServer(serverName());
    // Without the server the board still runs; only a second start cannot bring it forward.
    if (!m_server->listen(serverName()))
        qCWarning(lcInstance) << "a second start cannot reach this board:" << m_server->errorString();
}

void SingleInstance::stopListening() {
    if (!m_server)
        return;
    m_server->close();
    // A start whose request was taken but not yet answered hears nothing and waits for the end too.
    const QList<QLocalSocket*> open = m_server->findChildren<QLocalSocket*>();
    for (QLocalSocket* socket : open)
        socket->abort();
}

void SingleInstance::readRequest() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                // Nobody sends more than one short line; anything longer is not a request.
                if (socket->bytesAvailable() > kShowRequest.size())
                    socket->abort();
                return;
            }
            if (socket->readLine(kShowRequest.size() + 1) == kShowRequest) {
                Q_EMIT showRequested();
                socket->write(kShownAnswer);
            }
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::askRunningToShow() {
#ifdef Q_OS_WIN
    platform::win::allowAnyProcessToTakeForeground();
#endif
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(kConnectTimeoutMs))
        return false;
    // Only the answer tells that the board stays: a board that is ending takes the request and drops it.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kAnswerTimeoutMs))
            return false;
    }
    return socket.readLine(kShownAnswer.size() + 1) == kShownAnswer;
}

} // namespace veltro
