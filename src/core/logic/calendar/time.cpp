/*
 * Reads and writes the program's day texts (yyyyMMdd), month texts and clock texts, and steps over
 * calendar days with QDate. Most functions go through dateOfYmdDate: digitsAt reads the digits,
 * then the date is built from 1 January by adding months and days, so out-of-range parts roll over
 * instead of failing. Malformed text throws FormatError. isDayText, dayNumberOf, clockMinutes and
 * monthDayLabel never throw, for stored values. Weekdays come from weekdayOf with Sunday as 0, and
 * the school-day steps and week ranges build on that numbering.
 */
#include "core/logic/calendar/time.h"

#include "core/model/result.h"

#include <algorithm>
#include <climits>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Four year digits, two month digits and two day digits.
constexpr int kYmdLength = 8;
constexpr qint64 kMinutesPerHour = 60;

// Reads count decimal digits of text from `from`; -1 when any of them is not a digit.
int digitsAt(const QString& text, qsizetype from, qsizetype count) {
    // Callers check the text's length first, because text.at(i) must stay inside the text.
    // Example: digitsAt("20250304", 4, 2) reads "03" and gives 3.
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + int(c - u'0');
    }
    return value;
}

// Sunday's 7 becomes 0 and Monday to Saturday stay 1 to 6, which matches kSunday and kSaturday.
int weekdayOf(const QDate& date) {
    return date.dayOfWeek() % 7; // Qt counts Monday 1 … Sunday 7
}

} // namespace

QString weekdayLetter(int weekday) {
    static const QString letters[] = {u"일"_s, u"월"_s, u"화"_s, u"수"_s, u"목"_s, u"금"_s, u"토"_s};
    // The double modulo also maps negative numbers into range: -1 gives (-1 + 7) % 7 = 6, which is
    // 토, and 8 gives 월.
    return letters[((weekday % 7) + 7) % 7];
}

QString pad(qint64 value) {
    return QString::number(value).rightJustified(2, u'0');
}

QString ymdOf(const QDate& date) {
    // The year is zero-filled to four digits so that early years keep the eight-character form:
    // 987 becomes "0987".
    QString out = QString::number(date.year()).rightJustified(4, u'0');
    out += pad(date.month());
    out += pad(date.day());
    return out;
}

QString ymdOf(const QDateTime& dateTime) {
    return ymdOf(dateTime.date());
}

bool isDayText(const QString& text) {
    if (text.size() != kYmdLength)
        return false;
    const int year = digitsAt(text, 0, 4);
    // Only the shape is checked. The year must be above 0, but the month and day need only be
    // digits, so "20251340" passes and is later rolled over by dateOfYmdDate.
    return year > 0 && digitsAt(text, 4, 2) >= 0 && digitsAt(text, 6, 2) >= 0;
}

std::optional<qint64> dayNumberOf(const QString& ymd) {
    if (ymd.size() != kYmdLength)
        return std::nullopt;
    int digits[kYmdLength];
    for (int i = 0; i < kYmdLength; ++i) {
        const char16_t c = ymd.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits[i] = c - u'0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 is a leap year and 1900 is not, so 19000229 gives none while 20240229
    // is allowed through the extra day for February.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1] + (month == 2 && leap))
        return std::nullopt;
    // Days from 1 March of year 0 in whole 400-year cycles, then within the cycle (the year taken to start
    // in March, so the leap day comes last); 1 January 1970 is Julian day 2,440,588.
    const int y = year - (month <= 2 ? 1 : 0);
    const int cycle = y / 400;
    const int yearOfCycle = y - cycle * 400;
    // Months are counted from March, so March is 0 and February is 11. (153·m+2)/5 is the number
    // of days before that month in the March-based year. January has m = 10, which gives 306.
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfCycle = yearOfCycle * 365 + yearOfCycle / 4 - yearOfCycle / 100 + dayOfYear;
    // Trace for 19700101: y = 1969, cycle 4, yearOfCycle 369, dayOfCycle 134685 + 92 − 3 + 306 =
    // 135080. 4·146097 + 135080 = 719468, and subtracting 719468 leaves 0, so the result is
    // 2440588. Because year is at least 1, y is never negative and the divisions never round
    // toward zero on negatives.
    return qint64(cycle) * 146097 + dayOfCycle - 719468 + 2440588;
}

QDate dateOfYmdDate(const QString& ymd) {
    // Only the length floor is checked, and only the first eight characters are read, so a longer
    // text still parses.
    if (ymd.size() < kYmdLength)
        throw FormatError(u"day text too short: "_s + ymd);
    const int year = digitsAt(ymd, 0, 4);
    const int month = digitsAt(ymd, 4, 2);
    const int day = digitsAt(ymd, 6, 2);
    if (year < 0 || month < 0 || day < 0)
        throw FormatError(u"day text with non-digits: "_s + ymd);
    // Month and day numbers out of range roll over like a calendar built from parts
    // (month 13 is January of the next year, day 0 the last day of the month before).
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    // Year 0 has no QDate, so "00000101" ends up invalid and throws here.
    if (!date.isValid())
        throw FormatError(u"day text out of the calendar: "_s + ymd);
    return date;
}

QDateTime dateOfYmd(const QString& ymd) {
    return dateOfYmdDate(ymd).startOfDay();
}

int weekdayOfYmd(const QString& ymd) {
    return weekdayOf(dateOfYmdDate(ymd));
}

bool isWeekendYmd(const QString& ymd) {
    const int w = weekdayOfYmd(ymd);
    return w == kSunday || w == kSaturday;
}

QString shiftYmd(const QString& ymd, int days) {
    return ymdOf(dateOfYmdDate(ymd).addDays(days));
}

QString nextSchoolDayYmd(const QString& ymd) {
    QDate d = dateOfYmdDate(ymd).addDays(1);
    // Only Saturdays and Sundays are skipped, not holidays. Friday 20250307 gives Monday 20250310.
    while (weekdayOf(d) == kSunday || weekdayOf(d) == kSaturday)
        d = d.addDays(1);
    return ymdOf(d);
}

QString prevSchoolDayYmd(const QString& ymd) {
    QDate d = dateOfYmdDate(ymd).addDays(-1);
    while (weekdayOf(d) == kSunday || weekdayOf(d) == kSaturday)
        d = d.addDays(-1);
    return ymdOf(d);
}

DayRange weekRangeOf(const QString& ymd) {
    const QDate d = dateOfYmdDate(ymd);
    const int w = weekdayOf(d);
    // A Sunday belongs to the week before: Sunday 20250309 steps back 6 days to Monday 20250303.
    // The range ends on that week's Friday, four days after the Monday.
    const QDate monday = d.addDays(w == kSunday ? -6 : -(w - 1));
    return {ymdOf(monday), ymdOf(monday.addDays(4))};
}

QString nextMondayYmd(const QString& ymd) {
    // From a Sunday this gives the very next day: 20250309 gives 20250310.
    return shiftYmd(weekRangeOf(ymd).from, 7);
}

DayRange monthRangeOf(const QString& monthOrDay) {
    if (monthOrDay.size() < 6)
        throw FormatError(u"month text too short: "_s + monthOrDay);
    const int year = digitsAt(monthOrDay, 0, 4);
    const int month = digitsAt(monthOrDay, 4, 2);
    if (year < 0 || month < 0)
        throw FormatError(u"month text with non-digits: "_s + monthOrDay);
    const QDate first = QDate(year, 1, 1).addMonths(month - 1);
    // The last day is the day before the next month's first. "202402" gives 20240201 to 20240229,
    // and month 13 rolls into January of the next year.
    const QDate last = first.addMonths(1).addDays(-1);
    const QString prefix = QString::number(first.year()) + pad(first.month());
    return {prefix + u"01"_s, prefix + pad(last.day())};
}

int secOfDay(const QDateTime& dateTime) {
    const QTime t = dateTime.time();
    // Seconds since midnight of the clock time, from 0 to 86399.
    return t.hour() * 3600 + t.minute() * 60 + t.second();
}

std::optional<qint64> clockMinutes(QStringView hm) {
    const qsizetype colon = hm.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    // Anything after a second colon is seconds, which the board's minute arithmetic leaves out.
    const qsizetype secondsColon = hm.indexOf(u':', colon + 1);
    // The minutes run from after the first colon up to a second colon or the end of the text.
    // "10:40:00" reads "40", and "9:05" gives 9·60 + 5 = 545. An empty side, as in ":30", fails to
    // parse and gives none.
    const QStringView minutesPart = hm.sliced(colon + 1, (secondsColon < 0 ? hm.size() : secondsColon) - colon - 1);
    bool okHours = false;
    bool okMinutes = false;
    const qint64 hours = hm.first(colon).toLongLong(&okHours);
    const qint64 minutes = minutesPart.toLongLong(&okMinutes);
    if (!okHours || !okMinutes)
        return std::nullopt;
    return hours * kMinutesPerHour + minutes;
}

int hmToMin(const QString& hm) {
    const std::optional<qint64> minutes = clockMinutes(hm);
    // Values outside int's range are refused before narrowing, so a huge hour count throws rather
    // than wrapping.
    if (!minutes || *minutes < INT_MIN || *minutes > INT_MAX)
        throw FormatError(u"clock text that is not hours and minutes: "_s + hm);
    return int(*minutes);
}

QString minToHm(int minutes) {
    // 545 gives "09:05". Counts past a day are not wrapped: 1500 gives "25:00".
    return pad(minutes / 60) + u':' + pad(minutes % 60);
}

QString dateLabel(const QString& ymd) {
    const QDate d = dateOfYmdDate(ymd);
    // 20250304 gives "3/4(화)".
    return QString::number(d.month()) + u'/' + QString::number(d.day()) + u'(' + weekdayLetter(weekdayOf(d)) + u')';
}

QString monthDayLabel(const QString& ymd) {
    if (ymd.size() != kYmdLength || !std::all_of(ymd.cbegin(), ymd.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return ymd;
    // toInt drops the leading zeros, so "03" shows as 3.
    return QString::number(ymd.mid(4, 2).toInt()) + u'/' + QString::number(ymd.mid(6, 2).toInt());
}

QString formatKoreanDate(const QDate& date) {
    // For example "2025년 3월 4일 화요일".
    return QString::number(date.year()) + u"년 "_s + QString::number(date.month()) + u"월 "_s +
           QString::number(date.day()) + u"일 "_s + weekdayLetter(weekdayOf(date)) + u"요일"_s;
}

QString formatKoreanDate(const QDateTime& dateTime) {
    return formatKoreanDate(dateTime.date());
}

} // namespace veltro
