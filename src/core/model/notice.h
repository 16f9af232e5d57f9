#pragma once

#include "core/model/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The class notice of a day: the saved versions of a day's notice, and notices that come back on
// chosen weekdays.

namespace veltro {

// One saved version of a day's notice. Stored times may carry microseconds, which QDateTime cannot
// hold: the digits below the millisecond are kept apart so that a stamp is written back as read.
struct NoticeStamp {
    QDateTime at = defaultAt(); // local time of the save
    int atMicros = 0;           // 0..999, the microseconds beyond the milliseconds of `at`
    QString text{};             // the notice after the save; empty when it was erased

    // 1 January 2000, 00:00 local time: what a missing or unreadable time reads as.
    [[nodiscard]] static QDateTime defaultAt();

    static NoticeStamp fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const NoticeStamp&, const NoticeStamp&) = default;
};

struct NoticeRepeatPatch;

// A notice shown again on chosen weekdays, optionally within a span of days.
struct NoticeRepeat {
    QString id{};
    QString text{};
    QList<qint64> weekdays{}; // 0 = Sunday … 6 = Saturday
    std::optional<QString> from{};
    std::optional<QString> until{};

    static NoticeRepeat fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] NoticeRepeat copyWith(const NoticeRepeatPatch& patch) const;
    friend bool operator==(const NoticeRepeat&, const NoticeRepeat&) = default;
};

struct NoticeRepeatPatch {
    std::optional<QString> text{};
    std::optional<QList<qint64>> weekdays{};
};

} // namespace veltro
