/*
 * Checks how weekEventsRows turns one classroom's school events, class events, homework and
 * make-ups into the ordered rows of a chosen week, and how weekTitle names a week relative to the
 * current one. busyClass builds the same source for every test except weekStart, with today fixed
 * to 12 March. identities reduces each row to its identity string, so a whole week compares as one
 * list.
 */
#include "core/logic/homework/week_events_rows.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

const QString kToday = u"20250312"_s; // a Wednesday; its week runs 10 … 16 March

// Copies extra and then overwrites id, due and text, setting text to the id so every row is
// recognisable.
Homework homework(const QString& id, std::optional<QString> due, const Homework& extra = {}) {
    Homework h = extra;
    h.id = id;
    h.text = id;
    h.due = std::move(due);
    return h;
}

// One busy classroom seen from different weeks: every kind of row, some that must never show.
WeekEventsSource busyClass(const QString& weekStart) {
    WeekEventsSource s;
    s.students = {u"1 가온"_s, u"2 나래"_s, u"3 다솜"_s};
    s.today = kToday;
    s.weekStart = weekStart;
    // Never shown: the event on the 11th is before today and 2025031 is too short to be a day; of
    // the two weekend entries only the 16th, carrying the second label, appears.
    s.schoolEvents = {
        {u"20250311"_s, u"어제 행사"_s, {}},           {u"20250312"_s, u"오늘 행사"_s, {}},
        {u"20250315"_s, u"토요휴업일"_s, u"휴업일"_s}, {u"20250316"_s, u"공휴 일요일"_s, u"공휴일"_s},
        {u"20250318"_s, u"다음 주 행사"_s, {}},        {u"2025031"_s, u"날짜가 짧은 행사"_s, {}},
        {u"20250331"_s, u"3월 끝 행사"_s, {}},         {u"20250401"_s, u"4월 첫 행사"_s, {}},
    };
    // c-yesterday is past and c-bad has a date not in yyyyMMdd form, so neither appears in any
    // week.
    s.classEvents = {
        {u"c-today"_s, u"20250312"_s, u"체육복"_s, u"09:00"_s, 1},
        {u"c-yesterday"_s, u"20250311"_s, u"지난 일정"_s, {}, 1},
        {u"c-next"_s, u"20250319"_s, u"현장 학습"_s, {}, 1},
        {u"c-bad"_s, u"2025-3-12"_s, u"날짜가 이상한 일정"_s, {}, 1},
    };
    // Owed by 가온 with a make-up day of 3 March, before today, so it is still listed this week.
    Homework lateOne;
    lateOne.lateBy = {u"가온"_s};
    lateOne.makeupDue = u"20250303"_s;
    // 나래 was late but has ticked it, so nothing is owed and no make-up row appears.
    Homework madeUp;
    madeUp.lateBy = {u"나래"_s};
    madeUp.completedBy = {u"나래"_s};
    madeUp.makeupDue = u"20250313"_s;
    // Finished by hand, so it does not show although it is due on 13 March, inside this week.
    Homework finished;
    finished.done = true;
    s.homework = {
        homework(u"h-today"_s, u"20250312"_s),           homework(u"h-overdue"_s, u"20250303"_s),
        homework(u"h-next-month"_s, u"20250415"_s),      homework(u"h-undated"_s, std::nullopt),
        homework(u"h-next-week"_s, u"20250319"_s),       homework(u"h-makeup-old"_s, u"20250224"_s, lateOne),
        homework(u"h-made-up"_s, u"20250310"_s, madeUp), homework(u"h-finished"_s, u"20250313"_s, finished),
    };
    return s;
}

QStringList identities(const QList<WeekEventsRow>& rows) {
    QStringList out;
    for (const WeekEventsRow& row : rows)
        out.append(row.identity());
    return out;
}

} // namespace

class TestWeekEventsRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsOfAWeek_data() {
        QTest::addColumn<QString>("weekStart");
        QTest::addColumn<QStringList>("expected");
        // This week: everything still open or owed, the oldest first; nothing already past today; rows of one day
        // in the order school, class, homework, make-up; undated homework last.
        QTest::newRow("this week") << u"20250310"_s
                                   << QStringList{u"homework:h-overdue"_s,        u"makeup:h-makeup-old"_s,
                                                  u"school:20250312:오늘 행사"_s, u"class:c-today"_s,
                                                  u"homework:h-today"_s,          u"school:20250316:공휴 일요일"_s,
                                                  u"homework:h-next-week"_s,      u"homework:h-next-month"_s,
                                                  u"homework:h-undated"_s};
        // Another week shows only what falls in it: not the undated homework, not this week's.
        QTest::newRow("next week") << u"20250317"_s
                                   << QStringList{u"school:20250318:다음 주 행사"_s, u"class:c-next"_s,
                                                  u"homework:h-next-week"_s};
        // The make-up owed since two weeks ago sits on its own day there, beside the homework due that day.
        QTest::newRow("an earlier week") << u"20250303"_s
                                         << QStringList{u"homework:h-overdue"_s, u"makeup:h-makeup-old"_s};
        // The week of 31 March takes both the event on the 31st and the one on 1 April, and no
        // homework.
        QTest::newRow("a week across two months")
            << u"20250331"_s << QStringList{u"school:20250331:3월 끝 행사"_s, u"school:20250401:4월 첫 행사"_s};
        QTest::newRow("the week of the next-month homework")
            << u"20250414"_s << QStringList{u"homework:h-next-month"_s};
    }
    void rowsOfAWeek() {
        QFETCH(QString, weekStart);
        QFETCH(QStringList, expected);
        QCOMPARE(identities(weekEventsRows(busyClass(weekStart))), expected);
    }

    void makeupRowsNameWhoStillOwes() {
        WeekEventsSource s = busyClass(u"20250310"_s);
        const QList<WeekEventsRow> rows = weekEventsRows(s);
        // The only make-up row this week is h-makeup-old's: its key is the make-up day and its
        // owing list names 가온 alone.
        const auto makeup = std::find_if(rows.begin(), rows.end(),
                                         [](const WeekEventsRow& r) { return r.kind == WeekEventsRowKind::makeup; });
        QVERIFY(makeup != rows.end());
        QCOMPARE(makeup->owing, QStringList{u"가온"_s});
        QCOMPARE(makeup->key, u"20250303"_s);

        // Once the last owing student is ticked the row goes, however old it is.
        s.homework[5].completedBy = {u"가온"_s};
        // Index 5 of busyClass's homework is h-makeup-old; ticking 가온 there clears the last debt,
        // so the row disappears.
        QVERIFY(!identities(weekEventsRows(s)).contains(u"makeup:h-makeup-old"_s));
    }

    void aWeekStartThatIsNoDayListsNothing() {
        // A week start or a today that does not parse as yyyyMMdd yields no rows at all.
        QVERIFY(weekEventsRows(busyClass(u"2025-03-10"_s)).isEmpty());
        WeekEventsSource s = busyClass(u"20250310"_s);
        s.today = u"오늘"_s;
        QVERIFY(weekEventsRows(s).isEmpty());
    }

    void titles_data() {
        QTest::addColumn<QString>("weekStart");
        QTest::addColumn<QString>("title");
        QTest::newRow("this week") << u"20250310"_s << u"이번 주"_s;
        QTest::newRow("next week") << u"20250317"_s << u"다음 주"_s;
        QTest::newRow("last week") << u"20250303"_s << u"지난주"_s;
        QTest::newRow("two weeks on, no leading zeros") << u"20250324"_s << u"3월 24일 주"_s;
        QTest::newRow("across a year") << u"20241230"_s << u"12월 30일 주"_s;
        QTest::newRow("early in the month") << u"20250407"_s << u"4월 7일 주"_s;
    }
    void titles() {
        QFETCH(QString, weekStart);
        QFETCH(QString, title);
        // The current week is passed as 10 March: neighbouring weeks get relative titles, others
        // month and day without leading zeros, even across a year.
        QCOMPARE(weekTitle(weekStart, u"20250310"_s), title);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestWeekEventsRows)
#include "tst_week_events_rows.moc"
