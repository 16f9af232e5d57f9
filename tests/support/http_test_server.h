#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <utility>

namespace veltro::test {

// One answer the server gives to one request.
struct HttpAnswer {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=UTF-8";
    QList<std::pair<QByteArray, QByteArray>> headers; // extra header lines
    int delayMs = 0;                                  // wait this long before sending anything
    int trickleMs = 0;                                // > 0: send the body one byte every trickleMs
    qint64 contentLength = -1;                        // declared length; -1 means the body's own size
    bool omitContentLength = false;                   // no length header: the body ends when the connection closes
    bool hang = false;                                // read the request, then never answer
    bool dropConnection = false;                      // close the connection without a word

    [[nodiscard]] static HttpAnswer json(QByteArray body, int status = 200);
    [[nodiscard]] static HttpAnswer text(QByteArray body, int status = 200);
    [[nodiscard]] static HttpAnswer withStatus(int status, QByteArray body = {});
    // A recorded answer kept in a file; an unreadable file fails the test run loudly.
    [[nodiscard]] static HttpAnswer fromFile(const QString& path, int status = 200);
};

// One request as the server saw it.
struct HttpRequest {
    QByteArray method;
    QByteArray target;                        // as sent: path and percent-encoded query
    QString path;                             // decoded, without the query
    QByteArray rawQuery;                      // as sent, without the '?'
    QList<std::pair<QString, QString>> query; // decoded pairs in the order sent
    QMap<QByteArray, QByteArray> headers;     // names in lower case
    QByteArray body;

    [[nodiscard]] QString queryValue(const QString& name) const; // first value, or a null string
    [[nodiscard]] QStringList queryNames() const;                // in order
};

// A small HTTP/1.1 server on 127.0.0.1 for tests of network clients. Answers are queued per path
// and served in order; when a path's queue is empty its default answer is used, and a path with
// neither gets 404. Every request is recorded. Each connection carries one request and is closed
// after the answer.
class HttpTestServer final : public QObject {
    Q_OBJECT
public:
    explicit HttpTestServer(QObject* parent = nullptr);
    ~HttpTestServer() override;

    // Listens on a free port of 127.0.0.1.
    [[nodiscard]] bool listen();
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] QUrl baseUrl() const; // http://127.0.0.1:PORT

    void enqueue(const QString& path, HttpAnswer answer);
    void setDefaultAnswer(const QString& path, HttpAnswer answer);
    // Answers every request of the path from what it asks; takes the place of queue and default.
    using Responder = std::function<HttpAnswer(const HttpRequest&)>;
    void setResponder(const QString& path, Responder responder);
    void clearAnswers();

    [[nodiscard]] QList<HttpRequest> requests() const { return m_requests; }
    [[nodiscard]] QList<HttpRequest> requests(const QString& path) const;
    [[nodiscard]] qsizetype requestCount() const { return m_requests.size(); }
    void clearRequests() { m_requests.clear(); }
    [[nodiscard]] int openConnections() const { return m_open; }

Q_SIGNALS:
    void requestReceived(const veltro::test::HttpRequest& request);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const HttpAnswer& answer);
    HttpAnswer takeAnswer(const HttpRequest& request);

    QTcpServer m_server;
    QHash<QString, QList<HttpAnswer>> m_queued;
    QHash<QString, HttpAnswer> m_defaults;
    QHash<QString, Responder> m_responders;
    QList<HttpRequest> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    int m_open = 0;
};

} // namespace veltro::test
