/*
 * Qt Test cases for the homework attendance helpers, covering labels for one entry, the kind and
 * reason tables, who is away on a day, the school days of a span, month calendar cells, month
 * totals and entries coming up. Each case builds entries with the local entry helper and compares
 * a free function's result with hand-worked values. Two cases also check that an AttendanceByDay
 * index built from the same list answers exactly as the plain list does. Each data-driven case
 * pairs a _data slot that declares columns and rows with a slot that fetches and checks each row.
 */
#include "core/logic/homework/attendance.h"
#include "core/logic/homework/attendance_by_day.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Builds an entry whose id is the student followed by the start day. Reason and period stay empty
// unless given, so rows can leave them out.
AttendanceEntry entry(const QString& student, const QString& kind, const QString& from, const QString& to,
                      std::optional<QString> reason = std::nullopt, std::optional<qint64> period = std::nullopt) {
    return AttendanceEntry{.id = student + from,
                           .student = student,
                           .kind = kind,
                           .from = from,
                           .to = to,
                           .reason = std::move(reason),
                           .period = period};
}

} // namespace

class TestAttendance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void labels_data() {
        QTest::addColumn<AttendanceEntry>("entry");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("span");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("mark");
        // A span that crosses a month names both months, and an entry without a period gives an
        // empty period label.
        QTest::newRow("sick absence across months")
            << entry(u"가"_s, u"absent"_s, u"20250330"_s, u"20250402"_s, u"sick"_s) << u"질병 결석"_s
            << u"3월 30일~4월 2일"_s << u""_s << u"결질"_s;
        QTest::newRow("late at period 3") << entry(u"가"_s, u"late"_s, u"20250303"_s, u"20250303"_s, {}, 3) << u"지각"_s
                                          << u"3월 3일"_s << u"3교시에 옴"_s << u"지3"_s;
        // Within one month, the end of the span gives only its day.
        QTest::newRow("early leave") << entry(u"가"_s, u"early"_s, u"20250303"_s, u"20250305"_s, u"etc"_s, 5)
                                     << u"기타 조퇴"_s << u"3월 3일~5일"_s << u"5교시에 감"_s << u"조기5"_s;
        // The unknown kind takes the field kind's label and mark. The unknown reason falls back
        // the same way the empty reason does in kindsAndReasons.
        QTest::newRow("unknown kind reads as field")
            << entry(u"가"_s, u"trip"_s, u"20250303"_s, u"20250303"_s, u"nope"_s, 2) << u"질병 체험학습"_s
            << u"3월 3일"_s << u"2교시"_s << u"체질2"_s;
        // Days that don't read as dates are shown as their raw texts. With no reason, the label
        // and the mark carry the kind alone.
        QTest::newRow("days from an altered file")
            << entry(u"가"_s, u"absent"_s, u"2025-3-3"_s, u"x"_s) << u"결석"_s << u"2025-3-3~x"_s << u""_s << u"결"_s;
    }
    void labels() {
        QFETCH(AttendanceEntry, entry);
        QFETCH(QString, full);
        QFETCH(QString, span);
        QFETCH(QString, period);
        QFETCH(QString, mark);
        QCOMPARE(fullLabel(entry), full);
        QCOMPARE(spanLabel(entry), span);
        QCOMPARE(periodLabel(entry), period);
        QCOMPARE(shortMark(entry), mark);
    }

    void kindsAndReasons() {
        // An unknown kind answers with the field kind, which counts as away while late does not.
        // An empty reason reads as sick.
        QCOMPARE(attendanceKind(u"trip"_s).id, u"field"_s);
        QVERIFY(attendanceKind(u"trip"_s).away);
        QVERIFY(!attendanceKind(u"late"_s).away);
        QCOMPARE(attendanceReason(u""_s).id, u"sick"_s);
        QCOMPARE(attendanceReason(u"unexcused"_s).color, Argb(0xFF8A4FBE));
        // Field entries need no reason, but late ones do.
        QVERIFY(!needsReason(u"field"_s));
        QVERIFY(needsReason(u"late"_s));
    }

    void whoIsAway() {
        // Four entries apply on 20250310: 다's absence runs from the 7th to the 11th, and 라's
        // covers only the 11th.
        const QList<AttendanceEntry> entries{
            entry(u"나"_s, u"late"_s, u"20250310"_s, u"20250310"_s),
            entry(u"다"_s, u"absent"_s, u"20250307"_s, u"20250311"_s),
            entry(u"가"_s, u"trip"_s, u"20250310"_s, u"20250310"_s),
            entry(u"가"_s, u"field"_s, u"20250310"_s, u"20250310"_s),
            entry(u"라"_s, u"absent"_s, u"20250311"_s, u"20250311"_s),
        };
        // After the unknown kind, entries follow the kind table's order of field, absent, then
        // late. This is the same order monthCounts gives its keys.
        QStringList order;
        for (const AttendanceEntry& e : entriesOn(entries, u"20250310"_s))
            order.append(e.student + e.kind);
        // An unknown kind sorts before every kind of the table.
        QCOMPARE(order, (QStringList{u"가trip"_s, u"가field"_s, u"다absent"_s, u"나late"_s}));
        // The list's index by day gives the same days.
        const AttendanceByDay byDay(entries);
        // No entry covers 20250312, so both answers must be empty there.
        for (const QString& day : {u"20250307"_s, u"20250310"_s, u"20250311"_s, u"20250312"_s})
            QCOMPARE(entriesOn(byDay, day), entriesOn(entries, day));
        // Three entries are away: both of 가's and 다's absence. 나's late arrival is left out.
        QCOMPARE(awayOn(entries, u"20250310"_s).size(), 3);
        // A student listed twice counts at both places; a late arrival does not count.
        const QStringList roster{u"1 가"_s, u"2 나"_s, u"3 다 여"_s, u"4 가"_s};
        // Each roster line is matched by its leading number, so 3 still matches 다 despite the
        // trailing word. 나 at 2 is not away.
        QCOMPARE(awayNumbersOn(entries, roster, u"20250310"_s), (QList<qint64>{1, 3, 4}));
        // Numbers given by hand are merged with the away ones. Adding 4, 2 and 2 to 1, 3, 4
        // collapses the duplicates and yields an ascending list.
        QCOMPARE(absentNumbersOn(entries, roster, u"20250310"_s, {4, 2, 2}), (QList<qint64>{1, 2, 3, 4}));
    }

    void schoolDays_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("days");
        // Only weekdays are kept: 8 and 9 March 2025 are a Saturday and a Sunday.
        QTest::newRow("saturday to monday") << u"20250308"_s << u"20250310"_s << QStringList{u"20250310"_s};
        // A reversed span and an empty end both give no days.
        QTest::newRow("reversed") << u"20250310"_s << u"20250308"_s << QStringList{};
        QTest::newRow("empty end") << u"20250310"_s << u""_s << QStringList{};
        // 28 February is a Friday and 3 March the next Monday, so the weekend between them drops
        // out.
        QTest::newRow("over a month end")
            << u"20250228"_s << u"20250303"_s << QStringList{u"20250228"_s, u"20250303"_s};
    }
    void schoolDays() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, days);
        QCOMPARE(schoolDaysOfSpan(from, to), days);
    }

    // A damaged end is read for a school year with room to spare, not for thousands of years.
    void spanEndingFarAwayIsBounded() {
        // The bound counts calendar days from the start. 2025-03-03 plus 399 days, exactly 57
        // weeks, is Monday 2026-04-06, so the last day kept is itself a school day.
        const QStringList days = schoolDaysOfSpan(u"20250303"_s, u"99999999"_s);
        QCOMPARE(days.first(), u"20250303"_s);
        QCOMPARE(days.last(), u"20260406"_s); // the 400th day
        // An end at or past the bound gives the same list, so the cap cuts the walk short rather
        // than rejecting the span.
        QCOMPARE(schoolDaysOfSpan(u"20250303"_s, u"20260406"_s), days);
        QCOMPARE(schoolDaysOfSpan(u"20250303"_s, u"20260410"_s), days);
    }

    void calendar_data() {
        QTest::addColumn<QString>("month");
        QTest::addColumn<int>("blanks");
        QTest::addColumn<int>("gridDays");
        QTest::addColumn<QString>("gridFirst");
        // monthDays puts one empty cell per weekday before the 1st, with weeks starting on Sunday.
        // monthGrid fills whole weeks from the Sunday on or before the 1st. 2026-02-01 is a
        // Sunday, so its 28 days make exactly four rows.
        QTest::newRow("february from a sunday") << u"202602"_s << 0 << 28 << u"20260201"_s;
        // 1 March 2025 is a Saturday: 6 blanks plus 31 days is 37 cells, rounded up to six weeks
        // of 42 starting from 23 February.
        QTest::newRow("31 days from a saturday") << u"202503"_s << 6 << 42 << u"20250223"_s;
        // 1 February 2024 is a Thursday: 4 blanks plus 29 days is 33 cells, so the grid is five
        // weeks of 35 starting from 28 January.
        QTest::newRow("leap february") << u"202402"_s << 4 << 35 << u"20240128"_s;
    }
    void calendar() {
        QFETCH(QString, month);
        QFETCH(int, blanks);
        QFETCH(int, gridDays);
        QFETCH(QString, gridFirst);
        const QStringList cells = monthDays(month);
        QCOMPARE(cells.count(QString()), blanks);
        // The blanks all come first, so the cell right after them is the 1st.
        QCOMPARE(cells.at(blanks), month + u"01"_s);
        const QStringList grid = monthGrid(month);
        QCOMPARE(grid.size(), gridDays);
        QCOMPARE(grid.first(), gridFirst);
    }

    void monthTotals() {
        const QList<AttendanceEntry> entries{
            entry(u"나"_s, u"absent"_s, u"20250227"_s, u"20250304"_s), // 2 days in March
            entry(u"가"_s, u"late"_s, u"20250305"_s, u"20250305"_s),
            entry(u"X"_s, u"trip"_s, u"20250331"_s, u"20250404"_s),    // 1 day, unknown kind, away
            entry(u"가"_s, u"absent"_s, u"20250308"_s, u"20250309"_s), // a weekend only
            entry(u"나"_s, u"absent"_s, u"20250401"_s, u"20250401"_s),
        };
        QStringList starts;
        for (const AttendanceEntry& e : monthEntries(entries, u"202503"_s))
            starts.append(e.from);
        // Entries are kept when they touch the month by calendar day, even the weekend-only one,
        // and come out sorted by start day. The 0331 entry, listed before the 0308 one, ends up
        // last, and 나's April absence is dropped.
        QCOMPARE(starts, (QStringList{u"20250227"_s, u"20250305"_s, u"20250308"_s, u"20250331"_s}));

        const QList<AttendanceCount> counts = monthCounts(entries, u"202503"_s, {u"가"_s, u"나"_s});
        // There is one count per listed student in the given order, then one for X, who has an
        // entry but is not in the list.
        QCOMPARE(counts.size(), 3);
        // 가's keys follow the kind table even for kinds with no entries.
        QCOMPARE(counts.at(0).byKind.keys(), (QStringList{u"field"_s, u"absent"_s, u"late"_s, u"early"_s}));
        QCOMPARE(counts.at(0).byKind.value(u"late"_s), 1);
        // 가's weekend absence falls on no school day, so it counts 0, and the late arrival adds no
        // away days.
        QCOMPARE(counts.at(0).byKind.value(u"absent"_s), 0);
        QCOMPARE(counts.at(0).awayDays, 0);
        // 나's absence from 27 February to 4 March covers two March school days, the 3rd and 4th,
        // because the 1st and 2nd are a weekend.
        QCOMPARE(counts.at(1).byKind.value(u"absent"_s), 2);
        QCOMPARE(counts.at(1).awayDays, 2);
        QCOMPARE(counts.at(2).student, u"X"_s);
        // X's unknown kind is counted under its own text but reads as field for awayDays. Only 31
        // March lies in the month.
        QCOMPARE(counts.at(2).byKind.value(u"trip"_s), 1);
        QCOMPARE(counts.at(2).awayDays, 1);

        // The list's index by day finds the same month, whatever the entries' days hold: a span of
        // months, a reversed span, an end damaged to "99999999", a text that is no day.
        QList<AttendanceEntry> odd = entries;
        odd << entry(u"다"_s, u"absent"_s, u"20250110"_s, u"20250601"_s)
            << entry(u"라"_s, u"absent"_s, u"20250320"_s, u"20250302"_s)
            << entry(u"마"_s, u"sick"_s, u"20250303"_s, u"99999999"_s)
            << entry(u"바"_s, u"late"_s, u"2025031"_s, u"2025031"_s);
        const AttendanceByDay byDay(odd);
        for (const QString& month : {u"202501"_s, u"202502"_s, u"202503"_s, u"202504"_s, u"202507"_s}) {
            QCOMPARE(monthEntries(byDay, month), monthEntries(odd, month));
            QCOMPARE(monthCounts(byDay, month, {u"가"_s}), monthCounts(odd, month, {u"가"_s}));
        }
    }

    void comingUp() {
        const QList<AttendanceEntry> entries{
            entry(u"나"_s, u"absent"_s, u"20250312"_s, u"20250312"_s),
            entry(u"가"_s, u"absent"_s, u"20250310"_s, u"20250320"_s), // started today
            entry(u"다"_s, u"field"_s, u"20250324"_s, u"20250324"_s),  // 14 days ahead
            entry(u"라"_s, u"field"_s, u"20250325"_s, u"20250325"_s),  // 15 days ahead
            entry(u"가"_s, u"late"_s, u"20250312"_s, u"20250312"_s),
        };
        QStringList got;
        for (const AttendanceEntry& e : upcoming(entries, u"20250310"_s))
            got.append(e.student + e.from);
        // Only entries that start after today and at most 14 days ahead are listed. 가's absence
        // starting today is left out, 0324 is in and 0325 is out. Late arrivals are listed too,
        // and the two entries on 0312 come out 가 before 나 even though they are given the other way
        // round.
        QCOMPARE(got, (QStringList{u"가20250312"_s, u"나20250312"_s, u"다20250324"_s}));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestAttendance)
#include "tst_attendance.moc"
