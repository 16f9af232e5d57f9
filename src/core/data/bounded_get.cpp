#include "core/data/bounded_get.h"

#include <QNetworkAccessManager>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// How far the network thread may read ahead of this one. Without a bound, a fast server fills the
// memory with queued data long before the first byte is counted here.
constexpr qint64 kReadAhead = 1024 * 1024;

// A packed answer (gzip, deflate …) that unpacks to far more than it weighs is refused by the network
// layer itself, before our own count sees the bytes: that too is an answer too large.
bool refusedWhileUnpacking(QNetworkReply* reply) {
    if (reply->error() == QNetworkReply::NoError || !reply->hasRawHeader("Content-Encoding"))
        return false;
    const QByteArray packing = reply->rawHeader("Content-Encoding").trimmed().toLower();
    return !packing.isEmpty() && packing != "identity" &&
           reply->errorString().contains(u"decompress"_s, Qt::CaseInsensitive);
}

} // namespace

QNetworkReply* boundedGet(QNetworkAccessManager& network, QNetworkRequest request, qint64 maxBytes,
                          std::chrono::milliseconds limit, std::function<void(BoundedAnswer)> done) {
    using Outcome = BoundedAnswer::Outcome;
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply* reply = network.get(request);
    reply->setReadBufferSize(kReadAhead);

    struct State {
        // The body as it came, joined once at the end: growing one array would keep copies of it.
        QByteArrayList pieces;
        qint64 size = 0;
        Outcome cut = Outcome::ok; // why this side ended the request early
    };
    auto state = std::make_shared<State>();
    const auto stop = [reply, state](Outcome why) {
        if (state->cut != Outcome::ok)
            return;
        state->cut = why;
        state->pieces.clear();
        reply->abort(); // finishes the reply at once
    };
    const auto take = [reply, state, maxBytes, stop] {
        while (state->cut == Outcome::ok && reply->bytesAvailable() > 0) {
            state->pieces.append(reply->read(std::min(reply->bytesAvailable(), maxBytes + 1 - state->size)));
            state->size += state->pieces.constLast().size();
            if (state->size > maxBytes)
                stop(Outcome::tooLarge);
        }
    };

    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [stop] { stop(Outcome::timedOut); });
    timer->start(limit);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, stop] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            stop(Outcome::tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, state, timer, take, done = std::move(done)] {
        timer->stop();
        reply->deleteLater();
        take();
        BoundedAnswer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        answer.error = reply->error();
        if (state->cut != Outcome::ok)
            answer.outcome = state->cut;
        else if (refusedWhileUnpacking(reply))
            answer.outcome = Outcome::tooLarge;
        else if (answer.error != QNetworkReply::NoError)
            answer.outcome = Outcome::failed;
        else
            answer.outcome = Outcome::ok;
        if (answer.outcome == Outcome::ok)
            answer.body = state->pieces.join();
        state->pieces.clear();
        done(std::move(answer));
    });
    return reply;
}

} // namespace veltro
