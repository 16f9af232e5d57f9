/*
 * Checks the school-day timetable logic: reading a pasted table into a week of subjects, choosing
 * which source decides a day's subjects, pruning old locked days, single-cell set and swap edits,
 * and the list of subject choices. Pasted tables go through parsePastedWeek and are flattened by
 * describe into one line, so each data row states the whole expected week and its last period. The
 * other tests build LockedDays, WeekTimetable and FetchedTimetables values directly and compare
 * what subjectsOn, setSlot, swapSlots and pruneLockedDays return.
 */
#include "core/logic/calendar/time.h"
#include "core/logic/school_day/timetable_days.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// "1:국어,수학 3:과학" — each weekday with its subjects in period order, periods written when they
// are not 1, 2, 3 … in a row.
QString describe(const PastedWeek& week) {
    // Days come out in the order week.days iterates them, so the expected strings list weekdays in
    // that order.
    QStringList days;
    for (const auto& [weekday, subjects] : week.days) {
        QStringList cells;
        // expected is the period that would follow the previous cell; starting at 1 means a day
        // whose first subject is at period 2 is written as 2=subject.
        qint64 expected = 1;
        for (const auto& [period, subject] : subjects) {
            cells.append(period == expected ? subject : QString::number(period) + u'=' + subject);
            // Resetting from the period just seen, rather than counting cells, spells out only
            // gaps: periods 1 and 3 give 국어,3=과학.
            expected = period + 1;
        }
        days.append(QString::number(weekday) + u':' + cells.join(u','));
    }
    QStringList empty;
    // Weekdays that had a header but no subjects are appended after " empty:", and the suffix is
    // left off when there are none.
    for (const qint64 w : week.emptyDays)
        empty.append(QString::number(w));
    return days.join(u' ') + (empty.isEmpty() ? QString() : u" empty:"_s + empty.join(u','));
}

} // namespace

// Which subject a period has on a day, single-cell edits, and pasted tables.
class TestTimetableDays : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paste_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: nothing readable
        QTest::addColumn<qint64>("lastPeriod");
        // The header row maps columns to weekdays 1 to 5, and each later row adds one period to
        // every day, so six rows give lastPeriod 6.
        QTest::newRow("spreadsheet with header")
            << u"교시\t월\t화\t수\t목\t금\n1교시\t국어\t수학\t사회\t과학\t영어\n2교시\t수학\t국어\t체육\t음악\t미술\n"
               "3교시\t사회\t과학\t국어\t수학\t도덕\n4교시\t과학\t사회\t수학\t국어\t체육\n"
               "5교시\t체육\t음악\t미술\t실과\t국어\n6교시\t음악\t체육\t과학\t사회\t수학\n"_s
            << u"1:국어,수학,사회,과학,체육,음악 2:수학,국어,과학,사회,음악,체육 3:사회,체육,국어,수학,미술,과학 "
               "4:과학,음악,수학,국어,실과,사회 5:영어,미술,도덕,체육,국어,수학"_s
            << qint64(6);
        // Row 2 has an empty Monday cell and row 1 an empty Wednesday cell, so Wednesday's only
        // subject sits at period 2 and describe writes 3:2=음악; the line of bare tabs adds no
        // period.
        QTest::newRow("weekday headers in other forms, CRLF, blank lines and odd tabs")
            << u"\r\n\t월요일\t화(3/4)\t 수 \r\n\r\n1\t국어\t수학\t\t\t\r\n\t\t\t\r\n2\t\t체육\t음악\r\n"_s
            << u"1:국어 2:수학,체육 3:2=음악"_s << qint64(2);
        // Results are grouped by weekday, not column position, so the 금 column becomes day 5, and
        // the 비고 column, which names no weekday, is dropped.
        QTest::newRow("header columns out of order, notes column skipped")
            << u"\t금\t월\t비고\n1교시\t영어\t국어\t\n2교시\t미술\t수학\t\n"_s << u"1:국어,수학 5:영어,미술"_s
            << qint64(2);
        // Rows whose first cell is not a period label are left out even when they hold text, and
        // the 2교시 row still counts as period 2.
        QTest::newRow("header row with a text column: a row of notes is skipped")
            << u"교시\t월\t화\n1교시\t국어\t수학\n점심\t\t\n2교시\t과학\t사회\n메모\t준비물\t\n"_s
            << u"1:국어,과학 2:수학,사회"_s << qint64(2);
        // Without a header the columns after the label are taken as weekdays 1 onward, and a label
        // with spaces around its number reads as that period.
        QTest::newRow("no header, labels in the first column")
            << u"1교시\t국어\t수학\t사회\t과학\t영어\n제 2 교시\t수학\t국어\t체육\t음악\t미술\n"_s
            << u"1:국어,수학 2:수학,국어 3:사회,체육 4:과학,음악 5:영어,미술"_s << qint64(2);
        // With no label column every row is a cell of subjects, numbered 1, 2 … in order.
        QTest::newRow("subjects only: rows are numbered")
            << u"국어\t수학\t사회\t과학\t영어\n수학\t국어\t체육\t음악\t미술\n"_s
            << u"1:국어,수학 2:수학,국어 3:사회,체육 4:과학,음악 5:영어,미술"_s << qint64(2);
        // The single-cell title line is not taken for a header or a row of subjects.
        QTest::newRow("title line above the table")
            << u"3학년 2반 시간표\n\t월\t화\t수\t목\t금\n1\t국어\t수학\t사회\t과학\t영어\n"_s
            << u"1:국어 2:수학 3:사회 4:과학 5:영어"_s << qint64(1);
        QTest::newRow("title line without a header")
            << u"3학년 2반 시간표\n국어\t수학\t사회\n"_s << u"1:국어 2:수학 3:사회"_s << qint64(1);
        // A label of 13 drops its row without moving the counter, so the next unlabeled row is
        // period 1: Monday 수학, Tuesday 국어.
        QTest::newRow("period 13 ignored, the counter stays")
            << u"13교시\t국어\t수학\n수학\t국어\n"_s << u"1:수학 2:국어"_s << qint64(1);
        // Both rows land on period 1, and the later one replaces the earlier.
        QTest::newRow("labels 1 and 제1교시 mean the same period")
            << u"1\t국어\n제1교시\t수학\n"_s << u"1:수학"_s << qint64(1);
        // A quoted cell may span a line break, of which only the first line stays, and a doubled
        // quote inside quotes reads as one quote.
        QTest::newRow("quoted cell with a teacher's name")
            << u"\t월\t화\n1교시\t\"국어\n김선생\"\t\"수\"\"학\"\n"_s << u"1:국어 2:수\"학"_s << qint64(1);
        // An unclosed quote is kept as a character and the tab after it still splits cells.
        QTest::newRow("open quote: read as plain tab text")
            << u"\t월\t화\n1교시\t\"국어\t수학\n"_s << u"1:\"국어 2:수학"_s << qint64(1);
        // A column with a weekday header but only blank cells, including a single space, is
        // reported in emptyDays instead of being dropped.
        QTest::newRow("empty Wednesday column") << u"\t월\t화\t수\n1교시\t국어\t수학\t\n2교시\t과학\t사회\t \n"_s
                                                << u"1:국어,과학 2:수학,사회 empty:3"_s << qint64(2);
        // Without tabs, commas and bars split cells and the spaces around them are trimmed.
        QTest::newRow("commas and bars") << u"월, 화 | 수\n국어 ,수학|  사회\n"_s << u"1:국어 2:수학 3:사회"_s
                                         << qint64(1);
        // Without any other separator, runs of spaces split cells, and leading or trailing spaces
        // add no cell.
        QTest::newRow("spaces") << u"  국어   수학\n  과학 사회  \n"_s << u"1:국어,과학 2:수학,사회"_s << qint64(2);
        // U+3000 and U+00A0 act like spaces, and two in a row make one split, so the second row
        // has no Wednesday cell.
        QTest::newRow("full-width and no-break spaces") << u"국어\u3000수학\u00A0사회\n과학\u3000\u3000사회\n"_s
                                                        << u"1:국어,과학 2:수학,사회 3:사회"_s << qint64(2);
        // Inside a tab-split cell a run of spaces becomes one, and the empty Tuesday cell leaves
        // day 2 in emptyDays.
        QTest::newRow("spaces inside a cell become one")
            << u"\t월\t화\n1\t바른   생활\t\n"_s << u"1:바른 생활 empty:2"_s << qint64(1);
        // A header alone, blank text and no text give no week at all, shown as an empty string
        // with lastPeriod 0.
        QTest::newRow("only a header") << u"월\t화\t수\n"_s << QString() << qint64(0);
        QTest::newRow("blank text") << u" \n\t\n"_s << QString() << qint64(0);
        QTest::newRow("nothing") << QString() << QString() << qint64(0);
    }
    void paste() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(qint64, lastPeriod);
        const auto week = parsePastedWeek(text);
        // A missing week is compared as an empty string, which the data rows use for "nothing
        // readable".
        QCOMPARE(week ? describe(*week) : QString(), expected);
        QCOMPARE(week ? week->lastPeriod() : 0, lastPeriod);
    }

    void precedence() {
        // 20250303 is a Monday, 20250310 the next Monday.
        const WeekTimetable saved{{1, PeriodSubjects{{1, u"저장"_s}}}, {2, PeriodSubjects{{1, u"저장 화"_s}}}};
        // Fetched weeks are keyed by the week's Monday, so this week covers the Monday key and the
        // days after it.
        const FetchedTimetables fetched{{u"20250303"_s, WeekTimetable{{1, PeriodSubjects{{1, u"받음"_s}}}}}};
        const LockedDays locked{{u"20250303"_s, PeriodSubjects{{1, u"고정"_s}}}};

        // A locked day beats both the fetched and the saved timetable.
        QCOMPARE(subjectsOn(u"20250303"_s, locked, saved, fetched).value(1), u"고정"_s);
        QCOMPARE(subjectsOn(u"20250303"_s, {}, saved, fetched).value(1), u"받음"_s);
        // The fetched week wins for a weekday it lacks, even over the saved timetable.
        QVERIFY(subjectsOn(u"20250304"_s, locked, saved, fetched).isEmpty());
        // The following week has no fetched entry, so the saved Tuesday applies.
        QCOMPARE(subjectsOn(u"20250311"_s, locked, saved, fetched).value(1), u"저장 화"_s);
        // A Sunday belongs to the week just ended but has no entry of its own.
        QVERIFY(fetchedSubjectsOn(u"20250309"_s, saved, fetched).isEmpty());
        // With no locked days, no saved timetable and nothing fetched, the result is empty rather
        // than an error.
        QVERIFY(subjectsOn(u"20250311"_s, {}, std::nullopt, {}).isEmpty());
        // A locked day that the teacher emptied stays empty.
        const LockedDays emptied{{u"20250303"_s, PeriodSubjects{}}};
        QVERIFY(subjectsOn(u"20250303"_s, emptied, saved, fetched).isEmpty());
    }

    void prune() {
        // LockedDays keeps keys in insertion order, which is why the expected list below is not
        // sorted.
        const LockedDays locked{{u"20250515"_s, {}}, {u"20250319"_s, {}}, {u"20250601"_s, {}}, {u"20250320"_s, {}}};
        // Of the two March keys the later, 56 days before the given day, is kept and the one a day
        // earlier is dropped; keys after the given day stay.
        QCOMPARE(pruneLockedDays(locked, u"20250515"_s).keys(),
                 (QList<QString>{u"20250515"_s, u"20250601"_s, u"20250320"_s}));
    }

    void cellEdits() {
        const LockedDays days{{u"20250303"_s, PeriodSubjects{{1, u"국어"_s}, {2, u"수학"_s}}},
                              {u"20250304"_s, PeriodSubjects{{1, u"과학"_s}}}};
        // The edit functions read current subjects through this callback and return only the days
        // they change.
        const DaySubjectsOf current = [&](const QString& ymd) { return days.value(ymd); };

        // The new text is trimmed and the rest of the day is copied from current, so period 1
        // keeps 국어.
        QCOMPARE(setSlot({2, u"20250303"_s}, u"  체육 "_s, current),
                 (LockedDays{{u"20250303"_s, PeriodSubjects{{1, u"국어"_s}, {2, u"체육"_s}}}}));
        // A day with no subjects still gets the slot, even when the text is empty.
        QCOMPARE(setSlot({1, u"20250305"_s}, u""_s, current),
                 (LockedDays{{u"20250305"_s, PeriodSubjects{{1, u""_s}}}}));

        // A swap within one day returns that day once, with both periods exchanged.
        QCOMPARE(swapSlots({1, u"20250303"_s}, {2, u"20250303"_s}, current),
                 (LockedDays{{u"20250303"_s, PeriodSubjects{{1, u"수학"_s}, {2, u"국어"_s}}}}));
        // Swapping with a slot that has no subject leaves an empty text at the source and adds the
        // subject at the target, so both days are returned.
        QCOMPARE(swapSlots({1, u"20250303"_s}, {3, u"20250304"_s}, current),
                 (LockedDays{{u"20250303"_s, PeriodSubjects{{1, u""_s}, {2, u"수학"_s}}},
                             {u"20250304"_s, PeriodSubjects{{1, u"과학"_s}, {3, u"국어"_s}}}}));
    }

    void choices() {
        // The extras hold a padded name, a duplicate and two blank entries; trimming, dropping
        // blanks and removing duplicates must reduce them.
        const QStringList choices = subjectChoices({u" 수학 "_s, u"코딩"_s, u""_s, u"  "_s, u"코딩"_s});
        QCOMPARE(choices.size(), 14);
        QCOMPARE(choices.constFirst(), u"국어"_s);
        // The extra name comes last, after the built-in list that starts with 국어.
        QCOMPARE(choices.constLast(), u"코딩"_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestTimetableDays)
#include "tst_timetable_days.moc"
