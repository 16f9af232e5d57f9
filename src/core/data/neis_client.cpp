/*
 * Builds the hub's request addresses, sends them through one shared network access manager with a
 * body-size and time bound, and turns each answer into records. A public call such as meals()
 * gives fetch() a service name, its parameters and a callback wrapped by readAside(). fetch()
 * sorts the transport outcome into a failure or the body. readAside() then parses that body on a
 * worker thread and passes the result back on the application thread. Both steps check a QPointer
 * on the caller's context and drop the callback once a context that was given has been destroyed;
 * a null context always gets its answer.
 */
#include "core/data/neis_client.h"

#include "core/data/bounded_get.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtConcurrent/QtConcurrentRun>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Queries shorter than this after trimming send no request: "a" alone gets an empty list at once.
constexpr qsizetype kShortestSchoolQuery = 2;

// As a QPointer, the slot reads null once the manager is deleted, so a later sharedNetwork() makes
// a new one.
QPointer<QNetworkAccessManager>& sharedSlot() {
    static QPointer<QNetworkAccessManager> slot;
    return slot;
}

// Runs fn on the event loop (never inside the caller's own call), unless the context has gone.
void deliverLater(QObject* context, std::function<void()> fn) {
    // With no context, the call is queued on the application object and still runs; with one, Qt
    // drops the queued call if that context is destroyed first.
    QObject* target = context ? context : QCoreApplication::instance();
    QTimer::singleShot(0, target, std::move(fn));
}

// Reads an answer into the service's records on a worker thread, so that a large answer never
// holds up the board, and hands the result to `done` on this thread unless `context` has gone by
// then. More rows than the page asked for, or a field of the wrong kind, fails the request.
template <class T, class Map>
NeisClient::Done<QByteArray> readAside(QString service, int maxRows, QObject* context, NeisClient::Done<T> done,
                                       Map map) {
    const QPointer<QObject> guard(context);
    // A QPointer reads null both for a null context and for a destroyed one, so this flag tells
    // "deliver always" apart from "caller has gone".
    const bool hasContext = context != nullptr;
    // The callback is moved once into a shared_ptr, so the early-failure path and the continuation
    // both call that one object.
    auto finish = std::make_shared<NeisClient::Done<T>>(std::move(done));
    return [service = std::move(service), maxRows, guard, hasContext, finish, map](NeisResult<QByteArray> body) {
        if (!body.ok()) {
            (*finish)(NeisResult<T>{.value = {}, .failure = std::move(body.failure)});
            return;
        }
        // The worker captures only plain data; it never touches the context or the callback.
        QtConcurrent::run([service, maxRows, map, bytes = std::move(body.value)]() mutable {
            NeisResult<T> result;
            NeisResult<QList<Json>> rows = readNeisAnswer(service, bytes, maxRows);
            // Frees the body once its rows are read, so a large answer is not held while map
            // builds the records.
            bytes = QByteArray();
            if (!rows.ok()) {
                result.failure = std::move(rows.failure);
                return result;
            }
            try {
                result.value = map(rows.value);
            } catch (const FormatError& e) {
                // A row reader's FormatError becomes a Malformed failure carrying its message.
                result.failure = NeisFailure::other(NeisFailure::Kind::Malformed, e.message());
            }
            return result;
        }).then(QCoreApplication::instance(), [guard, hasContext, finish](NeisResult<T> result) {
            if (!hasContext || guard)
                (*finish)(std::move(result));
        });
    };
}

} // namespace

NeisClient::NeisClient(QString key, QUrl base, std::chrono::milliseconds requestLimit)
    : m_key(std::move(key)), m_base(std::move(base)), m_requestLimit(requestLimit) {}

bool NeisClient::hasKey() const {
    // A key made only of spaces counts as no key, and queryFor sends the trimmed form.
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
    // Pooled connections are closed before the manager is deleted; after the delete, the slot's
    // QPointer reads null.
    network.clearConnectionCache();
    delete &network;
}

QString NeisClient::queryFor(const QList<std::pair<QString, QString>>& params, int pageSize) const {
    // The fixed parameters come first: a JSON answer, always the first page, and the page size
    // that the readers also use as their row limit.
    QList<std::pair<QString, QString>> all = {
        {u"Type"_s, u"json"_s},
        {u"pIndex"_s, u"1"_s},
        {u"pSize"_s, QString::number(pageSize)},
    };
    if (hasKey())
        all.append({u"KEY"_s, m_key.trimmed()});
    for (const auto& param : params) {
        // Empty values are left out, so an empty class number sends no CLASS_NM parameter at all.
        if (!param.second.isEmpty())
            all.append(param);
    }
    // Every value is fully percent-encoded, so a search text can never add or change a parameter.
    QString query;
    for (const auto& [name, value] : all) {
        if (!query.isEmpty())
            query += u'&';
        // For example, the search text "a&b=c" goes out as SCHUL_NM=a%26b%3Dc.
        query += QString::fromLatin1(QUrl::toPercentEncoding(name)) + u'=' +
                 QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return query;
}

void NeisClient::fetch(const QString& service, const QList<std::pair<QString, QString>>& params, int pageSize,
                       QObject* context, Done<QByteArray> done) const {
    QUrl url = m_base;
    QString basePath = url.path();
    while (basePath.endsWith(u'/'))
        basePath.chop(1);
    url.setPath(basePath + u"/hub/"_s + service);
    url.setQuery(queryFor(params, pageSize), QUrl::StrictMode);

    // The address carries the key: nothing below may put it into a message.
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    boundedGet(sharedNetwork(), QNetworkRequest(url), kMaxBodyBytes, m_requestLimit,
               [guard, hasContext, done = std::move(done)](BoundedAnswer answer) {
                   // A caller that gave a context which has since been destroyed hears nothing,
                   // not even the failure.
                   if (hasContext && !guard)
                       return;
                   using Kind = NeisFailure::Kind;
                   const auto fail = [&](NeisFailure failure) {
                       done(NeisResult<QByteArray>{.value = {}, .failure = std::move(failure)});
                   };
                   switch (answer.outcome) {
                   case BoundedAnswer::Outcome::timedOut:
                       return fail(NeisFailure::other(Kind::TimedOut, u"정해진 시간 안에 답이 끝나지 않았어요"_s));
                   case BoundedAnswer::Outcome::tooLarge:
                       return fail(NeisFailure::other(Kind::TooLarge, u"답이 너무 커서 받지 않았어요"_s));
                   case BoundedAnswer::Outcome::ok:
                   case BoundedAnswer::Outcome::failed:
                       break;
                   }
                   // A status other than 200 takes precedence over a transport failure: 503
                   // becomes the hub error HTTP_503 even when the outcome is failed. A status of 0
                   // falls through to the network case below.
                   if (answer.status != 0 && answer.status != 200)
                       return fail(NeisFailure::hub(NeisError{
                           .code = u"HTTP_"_s + QString::number(answer.status),
                           .message = u"NEIS 서버가 답하지 않아요"_s,
                       }));
                   // This is reached when the outcome is failed, or when it is ok but no status
                   // came back; only the numeric error code goes into the reason.
                   if (answer.outcome != BoundedAnswer::Outcome::ok || answer.status == 0)
                       // errorString() would name the address, and with it the key.
                       return fail(NeisFailure::other(Kind::Network, u"NEIS 서버에 닿지 못했어요 (오류 "_s +
                                                                         QString::number(int(answer.error)) + u")"_s));
                   done(NeisResult<QByteArray>{.value = std::move(answer.body), .failure = std::nullopt});
               });
}

void NeisClient::searchSchools(const QString& query, QObject* context, Done<QList<SchoolRef>> done) const {
    const QString trimmed = query.trimmed();
    // A short query still answers through the event loop, never within this call, so callers see
    // the same order as after a real request; the result is an empty list with no failure.
    if (trimmed.size() < kShortestSchoolQuery) {
        const QPointer<QObject> guard(context);
        const bool hasContext = context != nullptr;
        deliverLater(context, [guard, hasContext, done = std::move(done)] {
            if (!hasContext || guard)
                done({});
        });
        return;
    }
    // The page size is also the row limit, so an answer with more than 100 schools fails as too
    // large rather than coming back cut short.
    fetch(u"schoolInfo"_s, {{u"SCHUL_NM"_s, trimmed}}, kSchoolPageSize, context,
          readAside<QList<SchoolRef>>(u"schoolInfo"_s, kSchoolPageSize, context, std::move(done), [](const Rows& rows) {
              QList<SchoolRef> schools;
              schools.reserve(rows.size());
              for (const Json& row : rows)
                  schools.append(schoolFromRow(row));
              return schools;
          }));
}

void NeisClient::meals(const SchoolRef& school, const QString& from, const QString& to, QObject* context,
                       Done<QList<MealInfo>> done) const {
    // readAside gets the same service name and page size as the request, so the answer is read and
    // limited the way it was asked for.
    fetch(u"mealServiceDietInfo"_s,
          {
              {u"ATPT_OFCDC_SC_CODE"_s, school.officeCode},
              {u"SD_SCHUL_CODE"_s, school.schoolCode},
              {u"MLSV_FROM_YMD"_s, from},
              {u"MLSV_TO_YMD"_s, to},
          },
          kPageSize, context,
          readAside<QList<MealInfo>>(u"mealServiceDietInfo"_s, kPageSize, context, std::move(done), mealsFromRows));
}

void NeisClient::timetable(const SchoolRef& school, int grade, const QString& classNo, const QString& from,
                           const QString& to, QObject* context, Done<NeisTimetable> done) const {
    // The service is chosen once from the school kind and used for both the address and the
    // reading, so the two always match.
    const QString service = timetableEndpoint(school.kind);
    fetch(service,
          {
              {u"ATPT_OFCDC_SC_CODE"_s, school.officeCode},
              {u"SD_SCHUL_CODE"_s, school.schoolCode},
              {u"GRADE"_s, QString::number(grade)},
              {u"CLASS_NM"_s, classNo},
              {u"TI_FROM_YMD"_s, from},
              {u"TI_TO_YMD"_s, to},
          },
          kPageSize, context,
          readAside<NeisTimetable>(service, kPageSize, context, std::move(done), timetableFromRows));
}

void NeisClient::events(const SchoolRef& school, const QString& from, const QString& to, QObject* context,
                        Done<QList<SchoolEvent>> done) const {
    // eventsFromRows drops rows without a name, so the list can be shorter than the rows the hub
    // sent.
    fetch(u"SchoolSchedule"_s,
          {
              {u"ATPT_OFCDC_SC_CODE"_s, school.officeCode},
              {u"SD_SCHUL_CODE"_s, school.schoolCode},
              {u"AA_FROM_YMD"_s, from},
              {u"AA_TO_YMD"_s, to},
          },
          kPageSize, context,
          readAside<QList<SchoolEvent>>(u"SchoolSchedule"_s, kPageSize, context, std::move(done), eventsFromRows));
}

} // namespace veltro
