#pragma once

#include "core/data/neis_client.h"
#include "core/model/board_data.h"
#include "core/model/ordered_map.h"
#include "core/model/school_settings.h"
#include "core/store/atomic_file.h"
#include "core/store/clock.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

namespace veltro {

// The school's online data the board shows (meals of the coming weeks, three weeks of the class
// timetable, the school calendar by month), fetched when due, retried after failures and kept in
// board-data-cache.json so that a restart shows it at once and fetches nothing it already has.
class BoardDataStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoardDataStore)

public:
    static constexpr auto kCacheFileName = "board-data-cache.json";
    static constexpr int kSaveDelayMs = 300;
    static constexpr qint64 kMaxCacheBytes = 32 * 1024 * 1024;

    explicit BoardDataStore(const Clock& clock, QObject* parent = nullptr);
    ~BoardDataStore() override;

    // Reads the cache file; a missing or damaged file leaves the store empty. Does not notify.
    void load();
    // Called every second by the board: fetches what is due for this school, class and day.
    void start(const NeisClient& client, const SchoolRef& school, int grade, const QString& classNo,
               const QString& today);
    // Fetches one month's events (yyyyMM) unless held or on the way; failures are dropped quietly.
    // `done` runs when the store has nothing more to do for this call.
    void ensureEvents(const NeisClient& client, const SchoolRef& school, const QString& month,
                      const std::function<void()>& done = {});
    // Forgets what was fetched so the next start fetches every kind again; the data stays shown.
    void refreshNow();
    // Cancels a pending cache save; answers arriving later change nothing.
    void dispose();

    // Where the cache file is written; the disk unless a test hands in a failing device, which must
    // outlive the store.
    void setFileWriter(const FileWriter& writer) { m_fileWriter = &writer; }

    [[nodiscard]] const BoardData& data() const { return m_data; }
    [[nodiscard]] bool loading() const { return m_runningFetches > 0; }
    [[nodiscard]] std::optional<QString> error() const;
    [[nodiscard]] std::optional<QDateTime> lastFetched() const { return m_lastFetched; }
    [[nodiscard]] QString cacheFilePath() const;

    // The cache file's text for the current state.
    [[nodiscard]] QByteArray cacheText() const;

Q_SIGNALS:
    void changed();

private:
    void fetchMeals(const NeisClient& client, const SchoolRef& school, const QString& today);
    void fetchTimetables(const NeisClient& client, const SchoolRef& school, int grade, const QString& classNo,
                         const QString& today, const QString& dayKey);
    void fetchEvents(const NeisClient& client, const SchoolRef& school, const QString& month, const QString& monthKey);
    void beginFetch();
    void endFetch();
    void succeeded(const QString& kind);
    void failed(const QString& kind, const NeisFailure& failure);
    void releaseDueRetries();
    void showMealsFor(const QString& day, bool notify = true);
    void scheduleSave();
    void save();
    void readCache(const QByteArray& text);

    const Clock& m_clock;
    const FileWriter* m_fileWriter = &FileWriter::disk();
    OrderedMap<QString, QDateTime> m_retryAt;
    OrderedMap<QString, int> m_retryCount;
    QString m_lastDay;
    BoardData m_data;
    int m_runningFetches = 0;
    OrderedMap<QString, QString> m_errors;
    std::optional<QDateTime> m_lastFetched;
    QString m_schoolKey;
    QString m_classKey;
    QString m_mealAsked;
    QString m_mealThrough;
    QString m_mealDay;
    QString m_timetableAsked;
    QString m_timetableDay;
    QString m_eventsAsked;
    QString m_eventsMonth;
    QString m_shownMealDay;
    quint64 m_generation = 0;
    QTimer m_saveTimer;
    QSet<QString> m_monthsInFlight;
    bool m_disposed = false;
};

} // namespace veltro
