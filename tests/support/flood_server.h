#pragma once

#include <QByteArray>
#include <QUrl>
#include <atomic>
#include <thread>

namespace veltro::test {

// A server on 127.0.0.1 that answers every request, from a thread of its own, with a chunked body
// of `totalBytes` sent as fast as the client takes it in: the answer of a hostile or broken server,
// which a client must stop reading at its own limit. The other test server shares the client's
// thread, so it cannot flood a client that falls behind.
class FloodServer final {
public:
    explicit FloodServer(qint64 totalBytes, QByteArray extraHeaders = {});
    ~FloodServer();
    FloodServer(const FloodServer&) = delete;
    FloodServer& operator=(const FloodServer&) = delete;

    [[nodiscard]] QUrl baseUrl() const;
    // Body bytes the client has taken in so far, over all requests.
    [[nodiscard]] qint64 bytesSent() const { return m_sent.load(); }
    [[nodiscard]] int requestCount() const { return m_requests.load(); }

private:
    void run();
    void serve(int connection);

    qint64 m_total;
    QByteArray m_extraHeaders;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_sent{0};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

} // namespace veltro::test
