/*
 * Runs a blocking HTTP server on a loopback listening socket, driven by a thread of its own. The
 * thread takes one connection at a time. For each one it reads the request head, then writes 64
 * KiB chunks of spaces until the total is sent, the client stops reading, or stop is set. Every
 * wait is a poll of at most 50 ms, so the destructor's stop flag is noticed soon after it is set.
 */
#include "flood_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace veltro::test {

FloodServer::FloodServer(qint64 totalBytes, QByteArray extraHeaders)
    : m_total(totalBytes), m_extraHeaders(std::move(extraHeaders)) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The zero-initialised port asks the system for a free one; getsockname then reads back which
    // port it chose.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 8) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        qFatal("the flood server did not start");
    m_port = ntohs(address.sin_port);
    // The thread starts only after the socket is listening and the port is known, so baseUrl is
    // valid as soon as the constructor returns.
    m_thread = std::thread([this] { run(); });
}

FloodServer::~FloodServer() {
    // Stop is set before join; run and serve check it after each wait, so join returns within
    // about one poll timeout.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

QUrl FloodServer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

void FloodServer::run() {
    while (!m_stop) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        serve(connection);
        ::close(connection);
    }
}

void FloodServer::serve(int connection) {
    // The request is read up to its empty line and otherwise ignored.
    QByteArray request;
    char buffer[4096];
    // A client that never ends its head keeps this loop polling until stop is set; a closed or
    // failed connection ends serve without an answer.
    while (!request.contains("\r\n\r\n") && !m_stop) {
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, 50) <= 0)
            continue;
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, got);
    }
    ++m_requests;
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n" + m_extraHeaders +
                            "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    const QByteArray piece(64 * 1024, ' ');
    // Chunk sizes are written in hex, so each 65536-byte piece is announced as "10000".
    const QByteArray chunk = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    const auto sendAll = [&](const QByteArray& bytes) {
        for (qsizetype at = 0; at < bytes.size();) {
            pollfd writable{connection, POLLOUT, 0};
            // A poll timeout only repeats the wait. A poll error or a stop request gives up on the
            // connection.
            if (m_stop || ::poll(&writable, 1, 50) < 0)
                return false;
            if (!(writable.revents & POLLOUT))
                continue;
            const ssize_t put = ::send(connection, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
            if (put < 0)
                return false; // the client hung up
            at += put;
        }
        return true;
    };
    if (!sendAll(head))
        return;
    // The total is rounded up to whole pieces: 100000 bytes sends two chunks, 131072 bytes in all.
    // m_sent grows only after a full chunk is written.
    for (qint64 left = m_total; left > 0; left -= piece.size()) {
        if (!sendAll(chunk))
            return;
        m_sent += piece.size();
    }
    // The zero-length chunk ends the body, but only after every piece was sent.
    sendAll("0\r\n\r\n");
}

} // namespace veltro::test
