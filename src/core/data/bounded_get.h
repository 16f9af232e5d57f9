#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <chrono>
#include <functional>

class QNetworkAccessManager;

namespace veltro {

// No answer of the school-data hub or the weather services comes near this; a larger body is a fault
// (or a trick) of the other end.
inline constexpr qint64 kMaxAnswerBytes = 16 * 1024 * 1024;

// How one bounded GET ended.
struct BoundedAnswer {
    enum class Outcome { ok, timedOut, tooLarge, failed };
    Outcome outcome = Outcome::failed;
    int status = 0;  // the HTTP status; 0 when none arrived
    QByteArray body; // the whole body when ok
    QString contentType;
    QNetworkReply::NetworkError error = QNetworkReply::NoError; // when failed
};

// Sends one GET whose answer is held to `maxBytes`, counted as the bytes arrive (whatever length the
// server announces, or none), and to `limit` for the whole request, body included. It follows no
// redirect that changes scheme, host or port, so a request that carries a key never reaches another
// host. `done` runs once on this thread, unless the returned reply is deleted first; the reply
// deletes itself after `done`.
QNetworkReply* boundedGet(QNetworkAccessManager& network, QNetworkRequest request, qint64 maxBytes,
                          std::chrono::milliseconds limit, std::function<void(BoundedAnswer)> done);

} // namespace veltro
