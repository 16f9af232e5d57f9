#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

// Dates and times as the whole program writes them: yyyyMMdd days, yyyyMM months, HH:MM clock texts,
// a time of day as a count of minutes or seconds, weekday numbers with Sunday as 0. Date arithmetic steps over
// calendar days in local time, so a daylight-saving shift can never skip or repeat a day.
// A malformed text throws FormatError; callers only pass texts made by ymdOf and minToHm or
// check the length before.

namespace veltro {

struct DayRange {
    QString from;
    QString to;
    friend bool operator==(const DayRange&, const DayRange&) = default;
};

inline constexpr int kSunday = 0;
inline constexpr int kSaturday = 6;

// Weekday letters indexed by weekday number: 일 월 화 수 목 금 토.
[[nodiscard]] QString weekdayLetter(int weekday);

[[nodiscard]] QString ymdOf(const QDate& date);
[[nodiscard]] QString ymdOf(const QDateTime& dateTime);
// Whether the text is a day text of eight digits that the functions below can read. For values from
// hand-edited documents or outside services, which the board checks before any calendar arithmetic.
[[nodiscard]] bool isDayText(const QString& text);
// The day number (as QDate::toJulianDay gives it) of a day text that is a date of the calendar; none for any
// other text. Read from the digits directly, for the board's indexes of a long-kept class's days.
[[nodiscard]] std::optional<qint64> dayNumberOf(const QString& ymd);
[[nodiscard]] QDate dateOfYmdDate(const QString& ymd);
[[nodiscard]] QDateTime dateOfYmd(const QString& ymd); // local midnight
[[nodiscard]] int weekdayOfYmd(const QString& ymd);
[[nodiscard]] bool isWeekendYmd(const QString& ymd);
[[nodiscard]] QString shiftYmd(const QString& ymd, int days);
[[nodiscard]] QString nextSchoolDayYmd(const QString& ymd);
[[nodiscard]] QString prevSchoolDayYmd(const QString& ymd);

[[nodiscard]] DayRange weekRangeOf(const QString& ymd);
[[nodiscard]] QString nextMondayYmd(const QString& ymd);
[[nodiscard]] DayRange monthRangeOf(const QString& monthOrDay);

[[nodiscard]] int secOfDay(const QDateTime& dateTime);
[[nodiscard]] int hmToMin(const QString& hm);
// Minutes of the day of a clock text ("9:05", "13:40", "10:40:00" from a time field that carries
// seconds), or nothing when it does not start with two integers separated by a colon. Never throws:
// a stored schedule may hold anything.
[[nodiscard]] std::optional<qint64> clockMinutes(QStringView hm);
[[nodiscard]] QString minToHm(int minutes);

[[nodiscard]] QString dateLabel(const QString& ymd);
// 20250304 → 3/4. Read from the text alone: a stored day that is not a day text is shown as it stands
// rather than breaking the screen that lists it.
[[nodiscard]] QString monthDayLabel(const QString& ymd);
[[nodiscard]] QString formatKoreanDate(const QDate& date);
[[nodiscard]] QString formatKoreanDate(const QDateTime& dateTime);

// Two digits at least, zero-filled on the left ("7" → "07"); longer numbers stay as they are.
[[nodiscard]] QString pad(qint64 value);

} // namespace veltro
