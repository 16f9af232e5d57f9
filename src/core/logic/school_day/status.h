#pragma once

#include "core/model/app_config.h"
#include "core/model/schedule.h"

#include <QList>
#include <QString>
#include <optional>
#include <variant>

// The part of the school day "now" falls in: no school today, not started yet, a lesson, a break
// (lunch and any other special block are breaks too), or school is over.

namespace veltro {

inline const QString kWeekendName = QStringLiteral("주말이에요");
inline const QString kTomorrowWord = QStringLiteral("내일");
inline const QString kNextWord = QStringLiteral("다음");
inline const QString kHomeTimeLabel = QStringLiteral("하교");

struct HolidayStatus {
    QString name; // the holiday's name, or "주말이에요"
    friend bool operator==(const HolidayStatus&, const HolidayStatus&) = default;
};

struct BeforeStatus {
    qint64 minutesLeft = 0; // until the first block, rounded up
    QString label;          // of the first block
    std::optional<QString> subject;
    friend bool operator==(const BeforeStatus&, const BeforeStatus&) = default;
};

struct ClassStatus {
    qint64 period = 0;
    QString label;
    std::optional<QString> subject;
    qint64 minutesLeft = 0; // rounded up: one second left shows one minute
    double progress = 0;    // elapsed share, 0 up to (not including) 1
    QString nextLabel;      // the next block's label, or "하교"
    friend bool operator==(const ClassStatus&, const ClassStatus&) = default;
};

struct BreakStatus {
    QString kind; // "break", "lunch" or another special's kind
    QString label;
    qint64 minutesLeft = 0;
    double progress = 0;
    QString nextLabel;
    std::optional<qint64> nextPeriod; // the first class after this block today
    std::optional<QString> nextSubject;
    qint64 secondsLeft = 0;
    friend bool operator==(const BreakStatus&, const BreakStatus&) = default;
};

struct AfterStatus {
    std::optional<QString> nextFirstSubject; // period 1 of the next school day
    QString whenLabel;                       // "내일" or "다음"
    friend bool operator==(const AfterStatus&, const AfterStatus&) = default;
};

using NowStatus = std::variant<HolidayStatus, BeforeStatus, ClassStatus, BreakStatus, AfterStatus>;

// Lets std::visit over a status take one lambda per variant.
template <class... Fs> struct Overloaded : Fs... { using Fs::operator()...; };

// The status at `secondOfDay` of today. `blocks` is today's trimmed timeline; a holiday name that is
// present and not empty wins over everything.
[[nodiscard]] NowStatus getNowStatus(const std::optional<QString>& holidayName, const QString& whenLabel,
                                     qint64 secondOfDay, const PeriodSubjects& todaySubjects,
                                     const QList<TimeBlock>& blocks, const std::optional<QString>& nextFirstSubject);

[[nodiscard]] QString statusHeadline(const NowStatus& status);
[[nodiscard]] QString statusDetail(const NowStatus& status);
// A short text whose change marks a bell.
[[nodiscard]] QString nowKey(const NowStatus& status);

} // namespace veltro
