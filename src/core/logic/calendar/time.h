#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

// The calendar vocabulary of the whole program: day texts (yyyyMMdd), month texts (yyyyMM), clock
// texts (HH:MM), minutes and seconds of the day, weekday numbers (0 = Sunday … 6 = Saturday).
// All arithmetic goes through local calendar dates, never through lengths of days in hours.
// Malformed day or clock texts throw FormatError; every caller passes texts written by ymdOf and
// minToHm, or checks the length first.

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
[[nodiscard]] QString formatKoreanDate(const QDate& date);
[[nodiscard]] QString formatKoreanDate(const QDateTime& dateTime);

// The integer's decimal text padded on the left with "0" to at least two characters.
[[nodiscard]] QString pad(qint64 value);

} // namespace veltro
