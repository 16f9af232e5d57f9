#pragma once

#include "core/model/board_data.h"
#include "core/model/class_event.h"

#include "core/model/result.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>

// The calendar beyond weekdays: named days on fixed dates, days that move with the lunar calendar
// (recognised by the names of the school's events), the 24 solar terms, the marks of one day in the
// calendar views and the school days of a period.

namespace veltro {

// A named day of the Korean year.
struct DayNote {
    QString name;
    QString line; // what the companion character says about it
    bool off = false;
    friend bool operator==(const DayNote&, const DayNote&) = default;
};

// Holidays on the lunar calendar fall on a different date each year, so we recognise them by the
// school's own event names: an event whose name matches the pattern marks the day.
struct VariableDay {
    QRegularExpression pattern;
    DayNote note;
};

// The holiday name and the event lines of one day in the calendar views.
struct DayMarks {
    std::optional<QString> holiday;
    QStringList lines;
    friend bool operator==(const DayMarks&, const DayMarks&) = default;
};

// Longest period schoolDaysBetween walks: a whole school year with room to spare.
inline constexpr int kMaxSchoolDaySpan = 400;

// The school calendar's Saturday closures: never a holiday name, a mark line or a companion line.
inline constexpr QStringView kSaturdayOffName = u"토요휴업일";

// The name of the first school event on the day that is a day off, or nothing. Never the weekend.
[[nodiscard]] std::optional<QString> holidayOn(const QList<SchoolEvent>& events, const QString& ymd);

// The fixed-date named day of a day text, or nothing (also for a text shorter than eight characters).
[[nodiscard]] std::optional<DayNote> fixedNoteOn(const QString& ymd);
[[nodiscard]] const QList<VariableDay>& variableDays();
// The first variable day whose pattern is found in the name.
[[nodiscard]] std::optional<DayNote> variableNoteFor(const QString& eventName);
// "오늘은 어린이날! …", or with another day word "내일 어린이날! …".
[[nodiscard]] QString holidayLine(const DayNote& note, const QString& dayWord);

// The solar term whose span holds noon of the day (Korea time).
[[nodiscard]] QString termOf(const QString& ymd);
// The solar term that begins during the day (Korea time), or nothing.
[[nodiscard]] std::optional<QString> termOn(const QString& ymd);
[[nodiscard]] QString termDescription(const QString& term);
// The companion's sentence about the season of the day.
[[nodiscard]] QString seasonLine(const QString& ymd);

[[nodiscard]] DayMarks dayMarks(const QList<SchoolEvent>& events, const QList<ClassEvent>& classEvents,
                                const QString& ymd);

// Weekdays from `from` to `to` that are neither fixed days off nor school holidays; none when either
// day is missing or not a day text, or `from` comes after `to`. A range longer than
// kMaxSchoolDaySpan days is refused with a Korean sentence, never counted short.
[[nodiscard]] Result<QStringList> schoolDaysBetween(const QList<SchoolEvent>& events, const QString& from,
                                                    const QString& to);

} // namespace veltro
