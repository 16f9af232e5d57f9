#include "runner/single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include "platform/win/single_instance_win.h"
#endif

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

Q_LOGGING_CATEGORY(lcInstance, "veltro.instance")

constexpr int kConnectTimeoutMs = 2000;
const QByteArray kShowRequest = "show\n"_ba;

// The socket lives in the user's own runtime folder (owner-only) on Linux; on Windows the pipe name
// carries the user's name and the server admits only this user.
QString serverName() {
#ifdef Q_OS_WIN
    return u"Veltro.SingleInstance-"_s + qEnvironmentVariable("USERNAME");
#else
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(u"veltro.socket"_s);
#endif
}

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() {
    delete m_lock;
}

bool SingleInstance::claim() {
#ifdef Q_OS_WIN
    if (!platform::win::claimInstanceMutex())
        return false;
#else
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(runtime);
    m_lock = new QLockFile(QDir(runtime).filePath(u"veltro.lock"_s));
    // Only a lock whose process is gone counts as stale, however old it is.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        // A lock we cannot even create (a broken runtime folder) must not keep the board from starting.
        if (m_lock->error() == QLockFile::LockFailedError)
            return false;
    }
#endif
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the instance, so a socket left by a crashed run is ours to clear.
    QLocalServer::removeServer(serverName());
    // Without the server the board still runs; only a second start cannot bring it forward.
    if (!m_server->listen(serverName()))
        qCWarning(lcInstance) << "a second start cannot reach this board:" << m_server->errorString();
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readRequest);
    return true;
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
            if (socket->readLine(kShowRequest.size() + 1) == kShowRequest)
                Q_EMIT showRequested();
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
    const bool sent = socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectTimeoutMs);
    return sent;
}

} // namespace veltro
