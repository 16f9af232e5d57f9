#pragma once

#include "core/data/bounded_get.h"
#include "core/data/neis_answers.h"
#include "core/model/board_data.h"
#include "core/model/school_settings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace veltro {

// The address of the school-data hub. Tests hand the client a server on 127.0.0.1 instead.
inline constexpr auto kNeisHubBase = "https://open.neis.go.kr";

// Reads school search, meals, class timetables and the school calendar from the hub. A client is
// a cheap value made with the key of the moment; every client of the run shares one network access
// manager. Answers are read on a worker thread; results arrive later on the calling thread through
// `done`, which is dropped when `context` has gone by then.
class NeisClient final {
public:
    static constexpr std::chrono::milliseconds kRequestLimit{20'000};
    static constexpr qint64 kMaxBodyBytes = kMaxAnswerBytes;
    static constexpr int kPageSize = int(kNeisPageRows);
    static constexpr int kSchoolPageSize = 100;

    explicit NeisClient(QString key, QUrl base = QUrl(QString::fromLatin1(kNeisHubBase)),
                        std::chrono::milliseconds requestLimit = kRequestLimit);

    [[nodiscard]] const QString& key() const { return m_key; }
    [[nodiscard]] bool hasKey() const;

    template <class T> using Done = std::function<void(NeisResult<T>)>;

    void searchSchools(const QString& query, QObject* context, Done<QList<SchoolRef>> done) const;
    void meals(const SchoolRef& school, const QString& from, const QString& to, QObject* context,
               Done<QList<MealInfo>> done) const;
    void timetable(const SchoolRef& school, int grade, const QString& classNo, const QString& from, const QString& to,
                   QObject* context, Done<NeisTimetable> done) const;
    void events(const SchoolRef& school, const QString& from, const QString& to, QObject* context,
                Done<QList<SchoolEvent>> done) const;

    // The network access manager of the run, made on first use.
    [[nodiscard]] static QNetworkAccessManager& sharedNetwork();
    // Drops the shared manager and its open connections; called once as the program ends.
    static void closeShared();

private:
    // The percent-encoded query of one request.
    [[nodiscard]] QString queryFor(const QList<std::pair<QString, QString>>& params, int pageSize) const;
    // The answer's body, or why there is none; `done` is dropped when `context` has gone.
    using Rows = QList<Json>;
    void fetch(const QString& service, const QList<std::pair<QString, QString>>& params, int pageSize, QObject* context,
               Done<QByteArray> done) const;

    QString m_key;
    QUrl m_base;
    std::chrono::milliseconds m_requestLimit;
};

} // namespace veltro
