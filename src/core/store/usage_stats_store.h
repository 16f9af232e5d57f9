#pragma once

#include "core/model/json.h"
#include "core/model/ordered_map.h"
#include "core/store/clock.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <utility>

namespace veltro {

// One day's counts of loads and saves of the configuration, with what the same activity would cost
// in a cloud document database.
struct DailyUsage {
    qint64 localReads = 0;
    qint64 localWrites = 0;
    qint64 estimatedFirestoreReads = 0;
    qint64 estimatedFirestoreWrites = 0;

    // Lenient: a key that holds no number counts 0.
    static DailyUsage fromJson(const Json& json);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] DailyUsage add(const DailyUsage& other) const;
    [[nodiscard]] bool isZero() const { return *this == DailyUsage{}; }
    friend bool operator==(const DailyUsage&, const DailyUsage&) = default;
};

// Counts per day, the last 31 days, kept in usage-stats.json; shown only in the administrator's
// usage dialog.
class UsageStatsStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UsageStatsStore)

public:
    static constexpr int kDaysKept = 31;
    static constexpr int kFlushDelayMs = 300;
    static constexpr qint64 kMaxFileBytes = qint64(4) * 1024 * 1024;

    explicit UsageStatsStore(const Clock& clock, QObject* parent = nullptr);

    // Reads usage-stats.json; a missing, unreadable or malformed file leaves the store empty and is
    // written anew at the next flush. Does not notify.
    void load();
    // Adds the amounts to today's counts and flushes 300 ms after the last record.
    void record(const DailyUsage& amounts);
    // Writes the file now; false when the write failed (the counts stay in memory).
    bool flush();
    // Stops the pending flush without writing; no further notifications.
    void dispose();
    [[nodiscard]] bool hasPendingFlush() const { return m_flushTimer.isActive(); }

    [[nodiscard]] DailyUsage today() const;
    // At most 31 days, newest first.
    [[nodiscard]] QList<std::pair<QString, DailyUsage>> recentDays() const;

    // Reads of the document when every record of the class collections is a document of its own.
    [[nodiscard]] static qint64 estimateFirestoreReads(const Json& document);
    // Document writes needed to go from `previous` to `current`.
    [[nodiscard]] static qint64 estimateFirestoreWrites(const Json& previous, const Json& current);

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] QString filePath();
    void trim();

    const Clock& m_clock;
    OrderedMap<QString, DailyUsage> m_days;
    QString m_file;
    QTimer m_flushTimer;
    bool m_disposed = false;
};

} // namespace veltro
