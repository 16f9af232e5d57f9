#include "core/data/neis_client.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

constexpr qsizetype kShortestSchoolQuery = 2;

QPointer<QNetworkAccessManager>& sharedSlot() {
    static QPointer<QNetworkAccessManager> slot;
    return slot;
}

// Runs fn on the event loop (never inside the caller's own call), unless the context has gone.
void deliverLater(QObject* context, std::function<void()> fn) {
    QObject* target = context ? context : QCoreApplication::instance();
    QTimer::singleShot(0, target, std::move(fn));
}

// Turns the rows into the service's records; a field of the wrong kind fails the request.
template <class T, class Map> NeisClient::Done<QList<Json>> mapped(NeisClient::Done<T> done, Map map) {
    return [done = std::move(done), map = std::move(map)](NeisResult<QList<Json>> rows) {
        if (!rows.ok()) {
            done(NeisResult<T>{.value = {}, .failure = std::move(rows.failure)});
            return;
        }
        try {
            done(NeisResult<T>{.value = map(rows.value), .failure = std::nullopt});
        } catch (const FormatError& e) {
            done(NeisResult<T>{.value = {}, .failure = NeisFailure::other(NeisFailure::Kind::Malformed, e.message())});
        }
    };
}

struct RequestState {
    bool timedOut = false;
    bool tooLarge = false;
};

} // namespace

NeisClient::NeisClient(QString key, QUrl base, std::chrono::milliseconds requestLimit)
    : m_key(std::move(key)), m_base(std::move(base)), m_requestLimit(requestLimit) {}

bool NeisClient::hasKey() const {
    return !m_key.trimmed().isEmpty();
}

QNetworkAccessManager& NeisClient::sharedNetwork() {
    QPointer<QNetworkAccessManager>& slot = sharedSlot();
    if (!slot) {
        // Owned by the application object, so it never outlives the event loop it belongs to.
        slot = new QNetworkAccessManager(QCoreApplication::instance());
    }
    return *slot;
}

void NeisClient::closeShared() {
    QNetworkAccessManager& network = sharedNetwork();
    network.clearConnectionCache();
    delete &network;
}

QString NeisClient::queryFor(const QList<std::pair<QString, QString>>& params, int pageSize) const {
    QList<std::pair<QString, QString>> all = {
        {u"Type"_s, u"json"_s},
        {u"pIndex"_s, u"1"_s},
        {u"pSize"_s, QString::number(pageSize)},
    };
    if (hasKey())
        all.append({u"KEY"_s, m_key.trimmed()});
    for (const auto& param : params) {
        if (!param.second.isEmpty())
            all.append(param);
    }
    // Every value is fully percent-encoded, so a search text can never add or change a parameter.
    QString query;
    for (const auto& [name, value] : all) {
        if (!query.isEmpty())
            query += u'&';
        query += QString::fromLatin1(QUrl::toPercentEncoding(name)) + u'=' +
                 QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return query;
}

void NeisClient::fetch(const QString& service, const QList<std::pair<QString, QString>>& params, int pageSize,
                       QObject* context, Done<Rows> done) const {
    QUrl url = m_base;
    QString basePath = url.path();
    while (basePath.endsWith(u'/'))
        basePath.chop(1);
    url.setPath(basePath + u"/hub/"_s + service);
    url.setQuery(queryFor(params, pageSize), QUrl::StrictMode);

    QNetworkRequest request(url);
    // The address carries the key: nothing below may put it into a message.
    QNetworkReply* reply = sharedNetwork().get(request);
    auto state = std::make_shared<RequestState>();
    auto* limit = new QTimer(reply);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, reply, [reply, state] {
        state->timedOut = true;
        reply->abort();
    });
    limit->start(m_requestLimit);

    const auto tooLarge = [reply, state](qint64 bytes) {
        if (bytes > kMaxBodyBytes && !state->tooLarge) {
            state->tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, tooLarge] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            tooLarge(length.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [tooLarge](qint64 received, qint64) { tooLarge(received); });

    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, state, guard, hasContext, service, done = std::move(done)] {
                         reply->deleteLater();
                         if (hasContext && !guard)
                             return;
                         using Kind = NeisFailure::Kind;
                         const auto fail = [&](Kind kind, const QString& reason) {
                             done(NeisResult<Rows>{.value = {}, .failure = NeisFailure::other(kind, reason)});
                         };
                         if (state->timedOut) {
                             fail(Kind::TimedOut, u"no complete answer within the time limit"_s);
                             return;
                         }
                         if (state->tooLarge) {
                             fail(Kind::TooLarge, u"answer larger than the limit"_s);
                             return;
                         }
                         const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                         if (status != 0 && status != 200) {
                             done(NeisResult<Rows>{.value = {},
                                                   .failure = NeisFailure::hub(NeisError{
                                                       .code = u"HTTP_"_s + QString::number(status),
                                                       .message = u"NEIS 서버가 답하지 않아요"_s,
                                                   })});
                             return;
                         }
                         if (reply->error() != QNetworkReply::NoError || status == 0) {
                             // errorString() would name the address, and with it the key.
                             fail(Kind::Network, u"network error "_s + QString::number(int(reply->error())));
                             return;
                         }
                         done(readNeisAnswer(service, reply->readAll()));
                     });
}

void NeisClient::searchSchools(const QString& query, QObject* context, Done<QList<SchoolRef>> done) const {
    const QString trimmed = query.trimmed();
    if (trimmed.size() < kShortestSchoolQuery) {
        const QPointer<QObject> guard(context);
        const bool hasContext = context != nullptr;
        deliverLater(context, [guard, hasContext, done = std::move(done)] {
            if (!hasContext || guard)
                done({});
        });
        return;
    }
    fetch(u"schoolInfo"_s, {{u"SCHUL_NM"_s, trimmed}}, kSchoolPageSize, context,
          mapped<QList<SchoolRef>>(std::move(done), [](const Rows& rows) {
              QList<SchoolRef> schools;
              schools.reserve(rows.size());
              for (const Json& row : rows)
                  schools.append(schoolFromRow(row));
              return schools;
          }));
}

void NeisClient::meals(const SchoolRef& school, const QString& from, const QString& to, QObject* context,
                       Done<QList<MealInfo>> done) const {
    fetch(u"mealServiceDietInfo"_s,
          {
              {u"ATPT_OFCDC_SC_CODE"_s, school.officeCode},
              {u"SD_SCHUL_CODE"_s, school.schoolCode},
              {u"MLSV_FROM_YMD"_s, from},
              {u"MLSV_TO_YMD"_s, to},
          },
          kPageSize, context, mapped<QList<MealInfo>>(std::move(done), mealsFromRows));
}

void NeisClient::timetable(const SchoolRef& school, int grade, const QString& classNo, const QString& from,
                           const QString& to, QObject* context, Done<NeisTimetable> done) const {
    fetch(timetableEndpoint(school.kind),
          {
              {u"ATPT_OFCDC_SC_CODE"_s, school.officeCode},
              {u"SD_SCHUL_CODE"_s, school.schoolCode},
              {u"GRADE"_s, QString::number(grade)},
              {u"CLASS_NM"_s, classNo},
              {u"TI_FROM_YMD"_s, from},
              {u"TI_TO_YMD"_s, to},
          },
          kPageSize, context, mapped<NeisTimetable>(std::move(done), timetableFromRows));
}

void NeisClient::events(const SchoolRef& school, const QString& from, const QString& to, QObject* context,
                        Done<QList<SchoolEvent>> done) const {
    fetch(u"SchoolSchedule"_s,
          {
              {u"ATPT_OFCDC_SC_CODE"_s, school.officeCode},
              {u"SD_SCHUL_CODE"_s, school.schoolCode},
              {u"AA_FROM_YMD"_s, from},
              {u"AA_TO_YMD"_s, to},
          },
          kPageSize, context, mapped<QList<SchoolEvent>>(std::move(done), eventsFromRows));
}

} // namespace veltro
