/*
 * Checks the school-day calendar logic. It covers named days found from a yyyymmdd text, holiday
 * names matched from event text, and which school event makes a day a holiday. It also covers the
 * solar terms of 2025 with their lines, the holiday and lines a calendar cell shows, and the
 * school days of a range. Each slot builds its own inputs and calls free functions, so no state
 * carries between slots. Day texts are compared as plain strings, which only works because every
 * one is eight digits.
 */
#include "core/logic/school_day/holidays.h"
#include "core/logic/calendar/time.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// dayKind is left empty unless given; holidayTest below shows an event without a kind never counts
// as a holiday.
SchoolEvent schoolEvent(const QString& date, const QString& name, std::optional<QString> dayKind = std::nullopt) {
    return SchoolEvent{.date = date, .name = name, .dayKind = std::move(dayKind)};
}

} // namespace

// Named days, solar terms, the marks of a calendar day and the school days of a period.
class TestHolidays : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fixedDays_data() {
        QTest::addColumn<QString>("ymd");
        QTest::addColumn<QString>("name"); // empty: none
        QTest::addColumn<bool>("off");
        QTest::newRow("children's day") << u"20250505"_s << u"어린이날"_s << true;
        QTest::newRow("parents' day is a school day") << u"20250508"_s << u"어버이날"_s << false;
        QTest::newRow("ordinary day") << u"20250506"_s << QString() << false;
        QTest::newRow("new year") << u"20260101"_s << u"새해 첫날"_s << true;
        // A four-character text finds no fixed day, even though its digits are the month and day
        // of the first row.
        QTest::newRow("short text") << u"0505"_s << QString() << false;
    }
    void fixedDays() {
        QFETCH(QString, ymd);
        QFETCH(QString, name);
        QFETCH(bool, off);
        const auto note = fixedNoteOn(ymd);
        // A missing note compares as an empty name and as not off, so the rows with no fixed day
        // expect QString() and false.
        QCOMPARE(note ? note->name : QString(), name);
        QCOMPARE(note && note->off, off);
    }

    void variableDaysAndLines() {
        // The match ignores spacing: the same holiday is found with a space, a no-break space or
        // none between the words.
        QCOMPARE(variableNoteFor(u"설 연휴"_s)->name, u"설날"_s);
        QCOMPARE(variableNoteFor(u"설\u00A0연휴"_s)->name, u"설날"_s); // a no-break space from a web page
        QCOMPARE(variableNoteFor(u"추석연휴"_s)->name, u"추석"_s);
        QCOMPARE(variableNoteFor(u"석가탄신일"_s)->name, u"부처님 오신 날"_s);
        // A matched holiday can still be a school day: the note exists but is not off.
        QVERIFY(!variableNoteFor(u"정월대보름"_s)->off);
        // Event text that names no known holiday gives no note at all.
        QVERIFY(!variableNoteFor(u"현장체험학습"_s));
        const DayNote note = *fixedNoteOn(u"20250505"_s);
        // The day word passed in opens the line and the rest comes from the note, so the two lines
        // differ only at the start.
        QCOMPARE(holidayLine(note, u"오늘"_s), u"오늘은 어린이날! 오늘의 주인공은 너희야!"_s);
        QCOMPARE(holidayLine(note, u"내일"_s), u"내일 어린이날! 오늘의 주인공은 너희야!"_s);
    }

    void holidayTest() {
        const QList<SchoolEvent> events{schoolEvent(u"20250303"_s, u"개학식"_s),
                                        schoolEvent(u"20250303"_s, u"재량휴업일"_s, u"휴업일"_s),
                                        schoolEvent(u"20250303"_s, u"대체공휴일"_s, u"공휴일"_s)};
        // The event without a kind is skipped; with a closure and a public-holiday event on the
        // same day, the closure's name is the one returned.
        QCOMPARE(holidayOn(events, u"20250303"_s), u"재량휴업일"_s);
        QVERIFY(!holidayOn(events, u"20250304"_s));
        // A day kind outside the holiday kinds does not make the event a holiday.
        QVERIFY(!holidayOn({schoolEvent(u"20250303"_s, u"방학식"_s, u"해당없음"_s)}, u"20250303"_s));
    }

    void termsOf2025_data() {
        // The days the 24 solar terms of 2025 begin in Korea.
        QTest::addColumn<QString>("ymd");
        QTest::addColumn<QString>("term");
        // Every gap between neighbouring terms here is at least 14 days, for example 20 January to
        // 3 February, which the seven-day check in termsOf2025 needs.
        const std::pair<const char16_t*, const char16_t*> terms[] = {
            {u"20250105", u"소한"}, {u"20250120", u"대한"}, {u"20250203", u"입춘"}, {u"20250218", u"우수"},
            {u"20250305", u"경칩"}, {u"20250320", u"춘분"}, {u"20250404", u"청명"}, {u"20250420", u"곡우"},
            {u"20250505", u"입하"}, {u"20250521", u"소만"}, {u"20250605", u"망종"}, {u"20250621", u"하지"},
            {u"20250707", u"소서"}, {u"20250722", u"대서"}, {u"20250807", u"입추"}, {u"20250823", u"처서"},
            {u"20250907", u"백로"}, {u"20250923", u"추분"}, {u"20251008", u"한로"}, {u"20251023", u"상강"},
            {u"20251107", u"입동"}, {u"20251122", u"소설"}, {u"20251207", u"대설"}, {u"20251222", u"동지"},
        };
        // Each row is named by its date, so a failing row points at its term.
        for (const auto& [ymd, term] : terms)
            QTest::newRow(QString::fromUtf16(ymd).toLatin1().constData())
                << QString::fromUtf16(ymd) << QString::fromUtf16(term);
    }
    void termsOf2025() {
        QFETCH(QString, ymd);
        QFETCH(QString, term);
        // termOn names a term only on the day it begins; termOf names the term a day lies in.
        QCOMPARE(termOn(ymd), term);
        // termOf looks at noon: the day after a term begins always lies in it, the day before never.
        QCOMPARE(termOf(shiftYmd(ymd, 1)), term);
        QVERIFY(termOf(shiftYmd(ymd, -1)) != term);
        QVERIFY(!termOn(shiftYmd(ymd, -1)));
        QVERIFY(!termOn(shiftYmd(ymd, 1)));
        // A week after the start is still inside the term, since no term in the table is shorter
        // than 14 days.
        QCOMPARE(termOf(shiftYmd(ymd, 7)), term);
    }

    void aWholeYearHas24Terms() {
        QStringList seen;
        // The text comparison works as a date bound only because shiftYmd keeps every day in
        // eight-digit yyyymmdd form.
        for (QString d = u"20250101"_s; d <= u"20251231"_s; d = shiftYmd(d, 1)) {
            if (const auto t = termOn(d))
                seen.append(*t);
        }
        // Each term is found exactly once, in date order, from the first January term to the
        // December solstice.
        QCOMPARE(seen.size(), 24);
        QCOMPARE(seen.constFirst(), u"소한"_s);
        QCOMPARE(seen.constLast(), u"동지"_s);
    }

    void seasonLines_data() {
        QTest::addColumn<QString>("ymd");
        QTest::addColumn<QString>("line");
        // The two day-before rows differ in the particle after the term's name, chosen by whether
        // its last syllable ends in a consonant.
        QTest::newRow("day before, final consonant") << u"20250202"_s << u"내일은 입춘이야. 봄이 시작되는 때야"_s;
        QTest::newRow("day before, open syllable") << u"20250217"_s << u"내일은 우수야. 눈이 녹아 비가 되는 때야"_s;
        QTest::newRow("the day itself") << u"20250203"_s << u"오늘은 입춘! 봄이 시작되는 때야"_s;
        // 10 February lies between the terms that begin on 3 and 18 February, so the line names
        // the earlier one as the current span.
        QTest::newRow("within the span") << u"20250210"_s << u"지금은 입춘 무렵이야. 봄이 시작되는 때야"_s;
        // Some terms add their own sentence after the shared description.
        QTest::newRow("winter solstice") << u"20251222"_s
                                         << u"오늘은 동지! 한 해에서 밤이 가장 긴 날이야. 팥죽 먹는 날!"_s;
    }
    void seasonLines() {
        QFETCH(QString, ymd);
        QFETCH(QString, line);
        QCOMPARE(seasonLine(ymd), line);
    }

    void marks() {
        const QList<SchoolEvent> events{
            schoolEvent(u"20250505"_s, u"어린이날"_s, u"공휴일"_s), schoolEvent(u"20250505"_s, u"현장체험학습"_s),
            schoolEvent(u"20250510"_s, u"토요휴업일"_s, u"토요휴업일"_s),
            schoolEvent(u"20250512"_s, u"재량휴업일"_s, u"휴업일"_s), schoolEvent(u"20250512"_s, u"재량휴업일"_s)};
        const QList<ClassEvent> classEvents{
            ClassEvent{.id = u"1"_s, .date = u"20250505"_s, .text = u"학부모 상담"_s, .time = u"10:00"_s},
            ClassEvent{.id = u"2"_s, .date = u"20250505"_s, .text = u"준비물"_s}};

        // The public-holiday event gives the holiday. The plain event stays as a line, and the
        // class events follow it: a timed one is written as its time, a space and its text.
        const DayMarks children = dayMarks(events, classEvents, u"20250505"_s);
        QCOMPARE(children.holiday, u"어린이날"_s);
        QCOMPARE(children.lines, (QStringList{u"현장체험학습"_s, u"10:00 학부모 상담"_s, u"준비물"_s}));

        // A Saturday-closure kind gives neither a holiday nor a line.
        const DayMarks saturday = dayMarks(events, {}, u"20250510"_s);
        QVERIFY(!saturday.holiday);
        QVERIFY(saturday.lines.isEmpty());

        // A school-day event with the holiday's name is not repeated as a line.
        const DayMarks closed = dayMarks(events, {}, u"20250512"_s);
        QCOMPARE(closed.holiday, u"재량휴업일"_s);
        QVERIFY(closed.lines.isEmpty());

        // A fixed day that is not a day off gives no mark.
        QCOMPARE(dayMarks(events, {}, u"20250508"_s), DayMarks{});
    }

    // A fixed day off removes a weekday with no event at all: the 2024 range ends at 29 February
    // because 1 March is dropped and 2–3 March are the weekend.
    void schoolDays() {
        // 1 March 2025 is a Saturday; 2024's was a Friday.
        QCOMPARE(*schoolDaysBetween({}, u"20240226"_s, u"20240303"_s),
                 (QStringList{u"20240226"_s, u"20240227"_s, u"20240228"_s, u"20240229"_s}));
        // The closure on 4 March removes that day, while the plain event on 5 March leaves it a
        // school day.
        const QList<SchoolEvent> events{schoolEvent(u"20250304"_s, u"재량휴업일"_s, u"휴업일"_s),
                                        schoolEvent(u"20250305"_s, u"학부모 총회"_s)};
        QCOMPARE(*schoolDaysBetween(events, u"20250303"_s, u"20250307"_s),
                 (QStringList{u"20250303"_s, u"20250305"_s, u"20250306"_s, u"20250307"_s}));
        // Ranges that hold nothing, including days from a damaged document.
        for (const auto& [from, to] : QList<std::pair<QString, QString>>{{u"20250307"_s, u"20250303"_s},
                                                                         {QString(), u"20250303"_s},
                                                                         {u"20250308"_s, u"20250308"_s},
                                                                         {u"2025030"_s, u"20250307"_s},
                                                                         {u"20250303"_s, u"2025030x"_s}}) {
            // Reversed, empty, weekend-only and malformed bounds all succeed with an empty list
            // rather than an error.
            const auto days = schoolDaysBetween(events, from, to);
            QVERIFY2(days.ok() && days->isEmpty(), qPrintable(from + u' ' + to));
        }
    }

    void schoolDaysOverAWholeTerm() {
        // A term is longer than 120 days: every school day of the range counts, up to 400 days.
        const QStringList term = *schoolDaysBetween({}, u"20250303"_s, u"20250718"_s);
        QCOMPARE(term.constLast(), u"20250718"_s);
        QCOMPARE(term.size(), 98); // 100 weekdays without 5 May and 6 June
        const QStringList year = *schoolDaysBetween({}, u"20250301"_s, u"20260228"_s);
        // 28 February 2026 is a Saturday, so the last school day of the year range is the Friday
        // before it.
        QCOMPARE(year.constLast(), u"20260227"_s);
        // The last day that fits is counted; one more day is refused rather than counted short.
        const QString lastFitting = shiftYmd(u"20250101"_s, kMaxSchoolDaySpan - 1);
        QVERIFY(schoolDaysBetween({}, u"20250101"_s, lastFitting).ok());
        const auto tooLong = schoolDaysBetween({}, u"20250101"_s, shiftYmd(lastFitting, 1));
        QVERIFY(!tooLong.ok());
        QCOMPARE(tooLong.error(), u"학교 가는 날은 400일 안에서만 셀 수 있어요"_s);
    }
};

} // namespace veltro

// Runs the slots with a non-GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(veltro::TestHolidays)
#include "tst_holidays.moc"
