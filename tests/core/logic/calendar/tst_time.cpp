/*
 * Tests the calendar helpers that work on eight-digit day texts (yyyyMMdd), month texts,
 * hour-and-minute texts and QDateTime values. Most slots are data-driven: a _data slot lists rows
 * of input and expected output, and QTest runs the matching slot once per row. The cases aim at
 * the edges where day arithmetic slips: leap days, century years, month and year ends, weekends,
 * and weeks that straddle a year. Malformed texts are checked two ways: dayNumberOf is expected to
 * return no value, while shiftYmd, hmToMin and monthRangeOf are expected to throw FormatError.
 */
#include "core/logic/calendar/time.h"
#include "core/model/result.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestTime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The day number read from the digits is QDate's, over centuries of leap rules, and none for a text that
    // is not a date of the calendar.
    void dayNumbers() {
        // Every day from 1 Dec 1899 to 31 Mar 2101 is compared. That span covers the non-leap
        // century years 1900 and 2100 and the leap year 2000.
        for (QDate d(1899, 12, 1); d <= QDate(2101, 3, 31); d = d.addDays(1))
            QCOMPARE(dayNumberOf(ymdOf(d)), std::optional(d.toJulianDay()));
        // Spot checks at both ends of four-digit years, plus a leap day in a year divisible by
        // 400.
        for (const QDate& d : {QDate(1, 1, 1), QDate(1600, 2, 29), QDate(9999, 12, 31)})
            QCOMPARE(dayNumberOf(ymdOf(d)), std::optional(d.toJulianDay()));
        // Rejected: year 0, 29 February in non-leap years, 31 April, month 13, month or day 0, a
        // letter O, a dashed short form, nine digits, full-width digits and the empty string.
        for (const QString& text :
             {u"00000101"_s, u"20230229"_s, u"19000229"_s, u"21000229"_s, u"20240431"_s, u"20241301"_s, u"20240001"_s,
              u"20240100"_s, u"2024O101"_s, u"2024-1-1"_s, u"202401011"_s, u"２０２４０１０１"_s, QString()})
            QCOMPARE(dayNumberOf(text), std::nullopt);
    }

    void shift_data() {
        QTest::addColumn<QString>("ymd");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("expected");
        QTest::newRow("into leap day") << u"20240228"_s << 1 << u"20240229"_s;
        QTest::newRow("back over leap-less February") << u"20250301"_s << -1 << u"20250228"_s;
        QTest::newRow("month end") << u"20250131"_s << 1 << u"20250201"_s;
        QTest::newRow("year end") << u"20251231"_s << 1 << u"20260101"_s;
        QTest::newRow("back over year") << u"20260101"_s << -1 << u"20251231"_s;
        // 2024 is a leap year, so 366 days from its first day reach 2025-01-01.
        QTest::newRow("a year of days") << u"20240101"_s << 366 << u"20250101"_s;
        QTest::newRow("zero") << u"20250515"_s << 0 << u"20250515"_s;
    }
    void shift() {
        QFETCH(QString, ymd);
        QFETCH(int, days);
        QFETCH(QString, expected);
        QCOMPARE(shiftYmd(ymd, days), expected);
    }

    void weekdays_data() {
        QTest::addColumn<QString>("ymd");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("prev");
        // Weekdays run from 0 for Sunday to 6 for Saturday. Sunday 3/2 is expected to move forward
        // to Monday 3/3 and back to Friday 2/28.
        QTest::newRow("sunday") << u"20250302"_s << 0 << u"3/2(일)"_s << u"20250303"_s << u"20250228"_s;
        QTest::newRow("monday") << u"20250303"_s << 1 << u"3/3(월)"_s << u"20250304"_s << u"20250228"_s;
        QTest::newRow("friday") << u"20250307"_s << 5 << u"3/7(금)"_s << u"20250310"_s << u"20250306"_s;
        QTest::newRow("saturday") << u"20250301"_s << 6 << u"3/1(토)"_s << u"20250303"_s << u"20250228"_s;
        // Only weekends are expected to be skipped: Thursday 12/25 is the expected day before
        // Friday 12/26, and Monday 12/29 the day after.
        QTest::newRow("friday over year") << u"20251226"_s << 5 << u"12/26(금)"_s << u"20251229"_s << u"20251225"_s;
    }
    void weekdays() {
        QFETCH(QString, ymd);
        QFETCH(int, weekday);
        QFETCH(QString, label);
        QFETCH(QString, next);
        QFETCH(QString, prev);
        QCOMPARE(weekdayOfYmd(ymd), weekday);
        // Checked against the row's weekday, so every row also tests isWeekendYmd.
        QCOMPARE(isWeekendYmd(ymd), weekday == 0 || weekday == 6);
        QCOMPARE(dateLabel(ymd), label);
        QCOMPARE(nextSchoolDayYmd(ymd), next);
        QCOMPARE(prevSchoolDayYmd(ymd), prev);
    }

    // The short day of lists reads the text alone; anything that is not eight digits stays as it stands.
    void monthDayLabels() {
        QCOMPARE(monthDayLabel(u"20250304"_s), u"3/4"_s);
        QCOMPARE(monthDayLabel(u"20251231"_s), u"12/31"_s);
        for (const QString& odd : {u""_s, u"2025034"_s, u"2025-3-4"_s, u"2025030x"_s})
            QCOMPARE(monthDayLabel(odd), odd);
    }

    void weekRange_data() {
        QTest::addColumn<QString>("ymd");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("nextMonday");
        // A weekend day maps to the Monday-to-Friday week just ended, and its next Monday is the
        // one right after it.
        QTest::newRow("sunday belongs to the week ended")
            << u"20250302"_s << u"20250224"_s << u"20250228"_s << u"20250303"_s;
        QTest::newRow("saturday too") << u"20250301"_s << u"20250224"_s << u"20250228"_s << u"20250303"_s;
        QTest::newRow("monday") << u"20250303"_s << u"20250303"_s << u"20250307"_s << u"20250310"_s;
        // Thursday 1 Jan 2026 lies in the week from Monday 29 Dec 2025 to Friday 2 Jan 2026.
        QTest::newRow("across a year") << u"20260101"_s << u"20251229"_s << u"20260102"_s << u"20260105"_s;
    }
    void weekRange() {
        QFETCH(QString, ymd);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, nextMonday);
        QCOMPARE(weekRangeOf(ymd), (DayRange{from, to}));
        QCOMPARE(nextMondayYmd(ymd), nextMonday);
    }

    void monthRange_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("leap february") << u"202402"_s << u"20240201"_s << u"20240229"_s;
        QTest::newRow("plain february") << u"202502"_s << u"20250201"_s << u"20250228"_s;
        // 2100 is divisible by 100 but not by 400, so its February has 28 days.
        QTest::newRow("century not leap") << u"210002"_s << u"21000201"_s << u"21000228"_s;
        // An eight-digit day text is accepted as well and yields its whole month.
        QTest::newRow("day text") << u"20251215"_s << u"20251201"_s << u"20251231"_s;
        QTest::newRow("thirty days") << u"202504"_s << u"20250401"_s << u"20250430"_s;
    }
    void monthRange() {
        QFETCH(QString, text);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QCOMPARE(monthRangeOf(text), (DayRange{from, to}));
    }

    void clockTexts_data() {
        QTest::addColumn<QString>("hm");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("written");
        // 9:05 is 9 × 60 + 5 = 545 minutes; written back, the hour is padded to 09.
        QTest::newRow("one-digit hour") << u"9:05"_s << 545 << u"09:05"_s;
        QTest::newRow("midnight") << u"00:00"_s << 0 << u"00:00"_s;
        QTest::newRow("last minute") << u"23:59"_s << 1439 << u"23:59"_s;
        // 1500 minutes is written back as 25:00, not wrapped to 01:00.
        QTest::newRow("past a day is not wrapped") << u"25:00"_s << 1500 << u"25:00"_s;
        // The seconds part is read past and ignored, so 10:40:00 gives 10 × 60 + 40 = 640.
        QTest::newRow("seconds are left out") << u"10:40:00"_s << 640 << u"10:40"_s;
    }
    void clockTexts() {
        QFETCH(QString, hm);
        QFETCH(int, minutes);
        QFETCH(QString, written);
        QCOMPARE(hmToMin(hm), minutes);
        QCOMPARE(minToHm(minutes), written);
    }

    void malformedTextsThrow_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("short day") << u"day"_s << u"2025031"_s;
        QTest::newRow("empty day") << u"day"_s << QString();
        QTest::newRow("letters in day") << u"day"_s << u"2025O301"_s;
        QTest::newRow("sign in day") << u"day"_s << u"2025-301"_s;
        QTest::newRow("year zero") << u"day"_s << u"00000101"_s;
        QTest::newRow("no colon") << u"clock"_s << u"0905"_s;
        QTest::newRow("letters in clock") << u"clock"_s << u"9:0x"_s;
        // A colon with nothing after it must throw rather than read as zero minutes.
        QTest::newRow("empty minutes") << u"clock"_s << u"9:"_s;
        QTest::newRow("short month") << u"month"_s << u"20251"_s;
    }
    void malformedTextsThrow() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        // Each kind goes to the one helper that parses it; month rows fall through to
        // monthRangeOf.
        if (kind == u"day")
            QVERIFY_THROWS_EXCEPTION(FormatError, (void)shiftYmd(text, 1));
        else if (kind == u"clock")
            QVERIFY_THROWS_EXCEPTION(FormatError, (void)hmToMin(text));
        else
            QVERIFY_THROWS_EXCEPTION(FormatError, (void)monthRangeOf(text));
    }

    void dateTimes() {
        const QDateTime evening(QDate(2025, 10, 9), QTime(23, 59, 59));
        QCOMPARE(ymdOf(evening), u"20251009"_s);
        // 23 × 3600 + 59 × 60 + 59 = 86399, the last second of the day.
        QCOMPARE(secOfDay(evening), 86399);
        QCOMPARE(formatKoreanDate(evening), u"2025년 10월 9일 목요일"_s);
        // A day text becomes local midnight of that date.
        QCOMPARE(dateOfYmd(u"20251009"_s), QDateTime(QDate(2025, 10, 9), QTime(0, 0)));
        // Years below 1000 are zero-padded to four digits, keeping the text eight characters long.
        QCOMPARE(ymdOf(QDate(987, 6, 5)), u"09870605"_s);
    }

    void pads() {
        QCOMPARE(pad(7), u"07"_s);
        QCOMPARE(pad(12), u"12"_s);
        QCOMPARE(pad(123), u"123"_s);
        // pad fills to at least two digits and never cuts, so 123 stays whole.
        QCOMPARE(pad(0), u"00"_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestTime)
#include "tst_time.moc"
