#pragma once

#include "core/model/json.h"

#include <QList>
#include <QString>
#include <optional>

// The bell schedule: when each numbered period and each special block (lunch) begins and ends.

namespace veltro {

struct PeriodDef {
    qint64 no = 0;   // the number the board prints for this period (first period = 1)
    QString start{}; // "HH:MM"
    QString end{};   // "HH:MM"

    // Every key is required: a missing or mistyped one fails the read.
    static PeriodDef fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const PeriodDef&, const PeriodDef&) = default;
};

struct SpecialDef {
    QString kind{};  // "lunch", or any kind read from a document, passed on to the timeline
    QString label{}; // shown for the block
    QString start{}; // "HH:MM"
    QString end{};   // "HH:MM"

    // Every key is required: a missing or mistyped one fails the read.
    static SpecialDef fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const SpecialDef&, const SpecialDef&) = default;
};

// Lists are kept in stored order; the timeline sorts them. A value made without arguments is the
// default bell schedule: six 40-minute periods with 10-minute breaks and lunch after the fourth.
struct ScheduleConfig {
    QList<PeriodDef> periods = defaultPeriods();
    QList<SpecialDef> specials = defaultSpecials();

    [[nodiscard]] static QList<PeriodDef> defaultPeriods();
    [[nodiscard]] static QList<SpecialDef> defaultSpecials();

    // A missing list reads as empty, not as the default one.
    static ScheduleConfig fromJson(const Json& object);
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const ScheduleConfig&, const ScheduleConfig&) = default;
};

// One block of the school day, made by the timeline builder and never stored.
struct TimeBlock {
    QString kind{};                 // "class", "break" or a special's kind
    QString label{};                // "3교시", "쉬는 시간" or a special's label
    std::optional<qint64> period{}; // the period number of a class block
    qint64 startMin = 0;            // minutes since midnight
    qint64 endMin = 0;

    // The label followed by the times, as "1교시(09:00~09:40)".
    [[nodiscard]] QString text() const;
    friend bool operator==(const TimeBlock&, const TimeBlock&) = default;
};

} // namespace veltro
