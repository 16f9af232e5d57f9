/*
 * Serves HTTP on localhost from the event loop of the thread that owns the server, one request per
 * connection. The answer is picked by decoded path. A responder set for that path comes first,
 * then queued answers in the order they were added, then the path's default, and otherwise a 404.
 * Every request is recorded and announced through requestReceived. An answer can be delayed, left
 * hanging, cut off, trickled one byte at a time, or sent with a Content-Length that does not match
 * its body. Open sockets are children of the server object and go with it.
 */
#include "http_test_server.h"

#include <QFile>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <memory>

namespace veltro::test {

namespace {

// Any status not listed gets the word "Status" as its reason phrase.
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Parses one complete request head and body out of buffer; false while more bytes are needed.
bool parseRequest(QByteArray& buffer, HttpRequest& out) {
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return false;
    }
    // Lines are split on '\n' and each is trimmed, which also drops the '\r' of CRLF endings.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    HttpRequest request;
    // The request line is split on spaces into method and target; the protocol version is ignored.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) {
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
    }
    // A missing Content-Length means no body, and a value that is not a number also reads as 0.
    const qsizetype bodyLength = request.headers.value("content-length", "0").toLongLong();
    // With the blank line at offset 100 and a 10-byte body, the request is complete once 114 bytes
    // have arrived.
    const qsizetype total = headEnd + 4 + bodyLength;
    if (buffer.size() < total) {
        return false;
    }
    request.body = buffer.mid(headEnd + 4, bodyLength);
    // The bytes of this request are removed from the buffer, leaving anything that came after it.
    buffer.remove(0, total);

    const qsizetype mark = request.target.indexOf('?');
    const QByteArray rawPath = mark < 0 ? request.target : request.target.left(mark);
    request.rawQuery = mark < 0 ? QByteArray() : request.target.mid(mark + 1);
    // The path is percent-decoded for matching. The raw query is kept as well, and fully decoded
    // name-value pairs are kept in their order.
    request.path = QUrl::fromPercentEncoding(rawPath);
    const QUrlQuery query(QString::fromLatin1(request.rawQuery));
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        request.query.append({name, value});
    }
    out = std::move(request);
    return true;
}

} // namespace

HttpAnswer HttpAnswer::json(QByteArray body, int status) {
    HttpAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

HttpAnswer HttpAnswer::text(QByteArray body, int status) {
    // A text answer is a json answer with a plain-text content type put in its place.
    HttpAnswer answer = json(std::move(body), status);
    answer.contentType = "text/plain; charset=UTF-8";
    return answer;
}

HttpAnswer HttpAnswer::withStatus(int status, QByteArray body) {
    // Same as text but with the status first, so error answers read naturally.
    return text(std::move(body), status);
}

HttpAnswer HttpAnswer::fromFile(const QString& path, int status) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A recorded answer that cannot be read ends the test run at once.
        qFatal("cannot read the recorded answer %s", qPrintable(path));
    }
    return json(file.readAll(), status);
}

QString HttpRequest::queryValue(const QString& name) const {
    for (const auto& [key, value] : query) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

QStringList HttpRequest::queryNames() const {
    QStringList names;
    for (const auto& pair : query) {
        names.append(pair.first);
    }
    return names;
}

HttpTestServer::HttpTestServer(QObject* parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &HttpTestServer::onNewConnection);
}

HttpTestServer::~HttpTestServer() {
    // Sockets are children of the server object and go with it; hanging answers end here.
    m_server.close();
}

bool HttpTestServer::listen() {
    return m_server.listen(QHostAddress::LocalHost, 0);
}

quint16 HttpTestServer::port() const {
    return m_server.serverPort();
}

QUrl HttpTestServer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

void HttpTestServer::enqueue(const QString& path, HttpAnswer answer) {
    m_queued[path].append(std::move(answer));
}

void HttpTestServer::setDefaultAnswer(const QString& path, HttpAnswer answer) {
    m_defaults.insert(path, std::move(answer));
}

void HttpTestServer::setResponder(const QString& path, Responder responder) {
    m_responders.insert(path, std::move(responder));
}

void HttpTestServer::clearAnswers() {
    m_queued.clear();
    m_defaults.clear();
    m_responders.clear();
}

// Requests are matched on the decoded path and returned in the order they arrived.
QList<HttpRequest> HttpTestServer::requests(const QString& path) const {
    QList<HttpRequest> found;
    for (const HttpRequest& request : m_requests) {
        if (request.path == path) {
            found.append(request);
        }
    }
    return found;
}

HttpAnswer HttpTestServer::takeAnswer(const HttpRequest& request) {
    const QString& path = request.path;
    // A responder wins over queued and default answers and is called again for every request to
    // the path.
    if (const auto responder = m_responders.constFind(path); responder != m_responders.cend()) {
        return (*responder)(request);
    }
    auto queued = m_queued.find(path);
    if (queued != m_queued.end() && !queued->isEmpty()) {
        // Each queued answer is used once; when the queue for a path is empty, requests fall
        // through to its default.
        return queued->takeFirst();
    }
    if (const auto fallback = m_defaults.constFind(path); fallback != m_defaults.cend()) {
        return *fallback;
    }
    // An unknown path gets a 404 whose body names the path, so a missing setup shows up in the
    // client's error.
    return HttpAnswer::withStatus(404, "no answer for " + path.toUtf8());
}

void HttpTestServer::onNewConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Parenting to this server object makes sockets still open at destruction go with it.
        socket->setParent(this);
        ++m_open;
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // m_open drops only when the socket was still tracked, so it is never decremented
            // twice for one socket.
            if (m_buffers.remove(socket)) {
                --m_open;
            }
            socket->deleteLater();
        });
    }
}

void HttpTestServer::onReadyRead(QTcpSocket* socket) {
    auto buffer = m_buffers.find(socket);
    if (buffer == m_buffers.end()) {
        return;
    }
    buffer->append(socket->readAll());
    HttpRequest request;
    if (!parseRequest(*buffer, request)) {
        return;
    }
    // One request per connection: anything after it is ignored.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    const HttpAnswer chosen = takeAnswer(request);
    // The answer is chosen before the request is recorded, so a responder calling requests() does
    // not see the request it is answering.
    m_requests.append(request);
    Q_EMIT requestReceived(request);
    if (chosen.delayMs > 0) {
        // The timer's context is the socket, so if the socket is destroyed first the delayed
        // answer never runs.
        QTimer::singleShot(chosen.delayMs, socket, [this, socket, chosen] { answer(socket, chosen); });
    } else {
        answer(socket, chosen);
    }
}

void HttpTestServer::answer(QTcpSocket* socket, const HttpAnswer& answer) {
    // A hanging answer writes nothing and leaves the connection open until the client gives up or
    // the server is destroyed.
    if (answer.hang) {
        return;
    }
    if (answer.dropConnection) {
        socket->disconnectFromHost();
        return;
    }
    // A set contentLength is sent in place of the real body size, so the header can disagree with
    // the body.
    const qint64 length = answer.contentLength >= 0 ? answer.contentLength : answer.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    head += "Content-Type: " + answer.contentType + "\r\n";
    if (!answer.omitContentLength) {
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    for (const auto& [name, value] : answer.headers) {
        head += name + ": " + value + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (answer.trickleMs <= 0) {
        socket->write(answer.body);
        socket->disconnectFromHost();
        return;
    }
    auto* timer = new QTimer(socket);
    // The byte count is shared because the timer lambda holds a copy of it; each tick writes one
    // byte. A 3-byte body at 10 ms sends bytes at 10, 20 and 30 ms and closes at 40 ms.
    auto sent = std::make_shared<qsizetype>(0);
    const QByteArray body = answer.body;
    connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body] {
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid(*sent, 1));
        ++*sent;
    });
    // The timer is a child of the socket, so it stops and goes away with the socket if the client
    // disconnects first.
    timer->start(answer.trickleMs);
}

} // namespace veltro::test
