/*
 * Checks the test HTTP server end to end with a real network client. Each test gets a fresh
 * listening server and queues answers per path. It then fetches through QNetworkAccessManager
 * while the event loop turns, and compares what came back with what the server recorded. The tests
 * cover queue order with fallback to a default and to 404, query recording, delays, trickled
 * bodies, hanging answers, short bodies and dropped connections.
 */
#include "support/http_test_server.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using veltro::test::HttpAnswer;
using veltro::test::HttpTestServer;

namespace {

struct Fetched {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
};

// Runs the event loop until the reply finishes or waitMs passes; on timeout the reply is aborted
// and the result reports TimeoutError with status 0 and no body, which is how a hanging answer
// shows up.
Fetched fetch(QNetworkAccessManager& network, const QUrl& url, int waitMs = 5000) {
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    const bool finished = QTest::qWaitFor([reply] { return reply->isFinished(); }, waitMs);
    Fetched result;
    if (finished) {
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.error = reply->error();
        result.body = reply->readAll();
    } else {
        reply->abort();
        result.error = QNetworkReply::TimeoutError;
    }
    reply->deleteLater();
    return result;
}

} // namespace

class TestHttpTestServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A new server for each test means queues, defaults and recorded requests never carry over
    // from one test to the next.
    void init() {
        m_server = std::make_unique<HttpTestServer>();
        QVERIFY(m_server->listen());
    }
    void cleanup() { m_server.reset(); }

    // The two queued answers are used once each, then the default answers every later request; a
    // path with neither gets 404.
    void servesQueuedAnswersInOrderThenTheDefault() {
        m_server->enqueue(u"/a"_s, HttpAnswer::json("first"));
        m_server->enqueue(u"/a"_s, HttpAnswer::withStatus(503, "busy"));
        m_server->setDefaultAnswer(u"/a"_s, HttpAnswer::json("always"));
        QUrl url = m_server->baseUrl();
        url.setPath(u"/a"_s);
        const Fetched first = fetch(m_network, url);
        QCOMPARE(first.status, 200);
        QCOMPARE(first.body, QByteArray("first"));
        const Fetched second = fetch(m_network, url);
        QCOMPARE(second.status, 503);
        QCOMPARE(second.body, QByteArray("busy"));
        QCOMPARE(fetch(m_network, url).body, QByteArray("always"));
        QCOMPARE(fetch(m_network, url).body, QByteArray("always"));
        url.setPath(u"/unknown"_s);
        QCOMPARE(fetch(m_network, url).status, 404);
    }

    void recordsMethodPathAndQueryInOrder() {
        m_server->setDefaultAnswer(u"/hub/x"_s, HttpAnswer::json("{}"));
        QUrl url = m_server->baseUrl();
        url.setPath(u"/hub/x"_s);
        // The order b, a, c is not alphabetical, so the check proves the sent order is kept; %26
        // decodes into the value of c instead of starting a new pair.
        url.setQuery(u"b=2&a=%ED%95%9C&c=x%26y"_s);
        fetch(m_network, url);
        QCOMPARE(m_server->requestCount(), 1);
        const auto request = m_server->requests(u"/hub/x"_s).value(0);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, u"/hub/x"_s);
        QCOMPARE(request.queryNames(), QStringList({u"b"_s, u"a"_s, u"c"_s}));
        QCOMPARE(request.queryValue(u"a"_s), u"한"_s);
        QCOMPARE(request.queryValue(u"c"_s), u"x&y"_s);
        // rawQuery keeps the exact percent-encoded bytes, unlike the decoded pairs.
        QCOMPARE(request.rawQuery, QByteArray("b=2&a=%ED%95%9C&c=x%26y"));
    }

    void delaysTricklesAndHangs() {
        HttpAnswer slow = HttpAnswer::json("late");
        slow.delayMs = 150;
        m_server->enqueue(u"/slow"_s, slow);
        HttpAnswer trickle = HttpAnswer::json("abcdef");
        trickle.trickleMs = 30;
        m_server->enqueue(u"/trickle"_s, trickle);
        HttpAnswer hang;
        hang.hang = true;
        m_server->enqueue(u"/hang"_s, hang);
        QUrl url = m_server->baseUrl();

        QElapsedTimer timer;
        timer.start();
        url.setPath(u"/slow"_s);
        QCOMPARE(fetch(m_network, url).body, QByteArray("late"));
        // Leaves a 10 ms margin below the 150 ms delay for timer coarseness.
        QVERIFY(timer.elapsed() >= 140);

        timer.restart();
        url.setPath(u"/trickle"_s);
        QCOMPARE(fetch(m_network, url).body, QByteArray("abcdef"));
        // Six bytes sent 30 ms apart leave at least five gaps, which is 150 ms.
        QVERIFY(timer.elapsed() >= 150);

        url.setPath(u"/hang"_s);
        // A 300 ms wait makes the hanging answer time out; the request is still recorded because
        // the server read it before going silent.
        QCOMPARE(fetch(m_network, url, 300).error, QNetworkReply::TimeoutError);
        QCOMPARE(m_server->requests(u"/hang"_s).size(), 1);
    }

    void badBodiesAndDroppedConnections() {
        HttpAnswer shortBody = HttpAnswer::json("abc");
        // Sending three bytes against a declared 10 leaves the client short, which must surface as
        // an error.
        shortBody.contentLength = 10; // promises more than it sends
        m_server->enqueue(u"/short"_s, shortBody);
        HttpAnswer drop;
        drop.dropConnection = true;
        m_server->enqueue(u"/drop"_s, drop);
        QUrl url = m_server->baseUrl();
        url.setPath(u"/short"_s);
        QVERIFY(fetch(m_network, url).error != QNetworkReply::NoError);
        url.setPath(u"/drop"_s);
        QVERIFY(fetch(m_network, url).error != QNetworkReply::NoError);
        // After both failures the server side of each connection must still close.
        QVERIFY(QTest::qWaitFor([this] { return m_server->openConnections() == 0; }));
    }

private:
    QNetworkAccessManager m_network;
    std::unique_ptr<HttpTestServer> m_server;
};

// A core application is enough, since nothing here shows a window.
QTEST_GUILESS_MAIN(TestHttpTestServer)
#include "tst_http_test_server.moc"
