/*
 * Checks getNowStatus, which turns a holiday name, a day word, a second of the day, the period
 * subjects, the timeline blocks and a next-day subject into one status variant: before, class,
 * break, after or holiday. nowKey, statusHeadline and statusDetail then build the now card's key
 * and texts from that variant. The rows use the default day or one with specials, showing how
 * specials change what counts as before school and what comes next. Minutes shown are rounded up
 * from the seconds left.
 */
#include "core/logic/school_day/status.h"
#include "core/logic/school_day/timeline.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

constexpr qint64 at(int h, int m, int s = 0) {
    return h * 3600 + m * 60 + s;
}

// Period 4 has no subject, which the row for the break before it relies on.
const PeriodSubjects& subjects() {
    static const PeriodSubjects s{{1, u"국어"_s}, {2, u"수학"_s}, {3, u"과학"_s}, {5, u"음악"_s}, {6, u"체육"_s}};
    return s;
}

// The default day with a cleaning block after the last period and a morning activity before the first.
QList<TimeBlock> longDay() {
    // The cleaning block follows the default period 6, which ends at 14:30, and the morning block
    // ends as period 1 starts.
    ScheduleConfig s;
    s.specials.append(SpecialDef{.kind = u"clean"_s, .label = u"청소"_s, .start = u"14:30"_s, .end = u"14:40"_s});
    s.specials.append(
        SpecialDef{.kind = u"morning"_s, .label = u"아침 활동"_s, .start = u"08:40"_s, .end = u"09:00"_s});
    return buildTimeline(s);
}

} // namespace

// Where in the school day the class is, second by second, and the texts the now card shows.
class TestStatus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void texts_data() {
        QTest::addColumn<bool>("withSpecials");
        QTest::addColumn<qint64>("second");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("detail");
        QTest::newRow("before the first bell, rounded up")
            << false << at(8, 44, 30) << u"before"_s << u"곧 수업을 시작해요"_s << u"1교시까지 16분"_s;
        QTest::newRow("midnight") << false << at(0, 0) << u"before"_s << u"곧 수업을 시작해요"_s
                                  << u"1교시까지 540분"_s;
        QTest::newRow("first second of period 1")
            << false << at(9, 0) << u"class:1"_s << u"1교시 · 국어"_s << u"40분 남음 · 다음은 쉬는 시간"_s;
        QTest::newRow("59 seconds left show one minute")
            << false << at(9, 39, 1) << u"class:1"_s << u"1교시 · 국어"_s << u"1분 남음 · 다음은 쉬는 시간"_s;
        QTest::newRow("break names the next period and its subject")
            << false << at(9, 40) << u"break:break"_s << u"쉬는 시간"_s << u"2교시(수학)까지 10분"_s;
        QTest::newRow("break before a period without a subject")
            << false << at(11, 25) << u"break:break"_s << u"쉬는 시간"_s << u"4교시까지 5분"_s;
        QTest::newRow("lunch before period 5")
            << false << at(12, 10) << u"break:lunch"_s << u"점심 시간"_s << u"5교시(음악)까지 50분"_s;
        QTest::newRow("last second of the day")
            << false << at(14, 29, 59) << u"class:6"_s << u"6교시 · 체육"_s << u"1분 남음 · 다음은 하교"_s;
        QTest::newRow("end of the last block")
            << false << at(14, 30) << u"after"_s << u"오늘 수업 끝!"_s << u"내일 1교시는 국어"_s;
        QTest::newRow("late evening") << false << at(23, 59, 59) << u"after"_s << u"오늘 수업 끝!"_s
                                      << u"내일 1교시는 국어"_s;
        QTest::newRow("morning special counts as before school")
            << true << at(8, 30) << u"before"_s << u"곧 수업을 시작해요"_s << u"아침 활동까지 10분"_s;
        QTest::newRow("morning special is a break")
            << true << at(8, 50) << u"break:morning"_s << u"아침 활동"_s << u"1교시(국어)까지 10분"_s;
        QTest::newRow("last period now leads to cleaning")
            << true << at(14, 0) << u"class:6"_s << u"6교시 · 체육"_s << u"30분 남음 · 다음은 청소"_s;
        QTest::newRow("special after the last period leads home")
            << true << at(14, 35) << u"break:clean"_s << u"청소"_s << u"하교까지 5분"_s;
    }
    void texts() {
        QFETCH(bool, withSpecials);
        QFETCH(qint64, second);
        QFETCH(QString, key);
        QFETCH(QString, headline);
        QFETCH(QString, detail);
        const QList<TimeBlock> blocks = withSpecials ? longDay() : buildTimeline(ScheduleConfig{});
        // No holiday, and the last argument names the next day's first subject for the after
        // texts.
        const NowStatus s = getNowStatus(std::nullopt, kTomorrowWord, second, subjects(), blocks, u"국어"_s);
        QCOMPARE(nowKey(s), key);
        QCOMPARE(statusHeadline(s), headline);
        QCOMPARE(statusDetail(s), detail);
    }

    void numbersAtTheBoundaries() {
        const QList<TimeBlock> blocks = buildTimeline(ScheduleConfig{});
        // The next-day subject is left empty here, since no after texts are checked.
        const auto status = [&](qint64 s) { return getNowStatus({}, kTomorrowWord, s, subjects(), blocks, {}); };

        const auto start = std::get<ClassStatus>(status(at(9, 0)));
        QCOMPARE(start.minutesLeft, 40);
        // progress is the elapsed share of the block: 20 of 40 minutes at 09:20 gives 0.5.
        QCOMPARE(start.progress, 0.0);
        QCOMPARE(start.subject, u"국어"_s);
        const auto half = std::get<ClassStatus>(status(at(9, 20)));
        QCOMPARE(half.progress, 0.5);

        const auto brk = std::get<BreakStatus>(status(at(9, 40)));
        QCOMPARE(brk.secondsLeft, 600);
        QCOMPARE(brk.minutesLeft, 10);
        QCOMPARE(brk.nextPeriod, 2);
        QCOMPARE(brk.nextLabel, u"2교시"_s);
        const auto lastSecond = std::get<BreakStatus>(status(at(9, 49, 59)));
        QCOMPARE(lastSecond.secondsLeft, 1);
        QCOMPARE(lastSecond.minutesLeft, 1);
        // The end is exclusive, so with one second left the progress stays below 1.
        QVERIFY(lastSecond.progress < 1.0);

        QVERIFY(std::holds_alternative<ClassStatus>(status(at(9, 50))));
        QVERIFY(std::holds_alternative<BeforeStatus>(status(at(8, 59, 59))));
        QVERIFY(std::holds_alternative<AfterStatus>(status(at(14, 30))));
        // Before school with no specials, the status carries period 1's subject.
        QCOMPARE(std::get<BeforeStatus>(status(at(8, 0))).subject, u"국어"_s);
        // A morning special before period 1 has no subject.
        QVERIFY(!std::get<BeforeStatus>(getNowStatus({}, kTomorrowWord, at(8, 0), subjects(), longDay(), {})).subject);
    }

    void holidaysAndEmptyDays() {
        const QList<TimeBlock> blocks = buildTimeline(ScheduleConfig{});
        const NowStatus holiday = getNowStatus(u"삼일절"_s, kTomorrowWord, at(10, 0), subjects(), blocks, {});
        // A holiday name overrides the time and the blocks entirely.
        QCOMPARE(holiday, NowStatus(HolidayStatus{u"삼일절"_s}));
        QCOMPARE(statusHeadline(holiday), u"오늘은 쉬는 날"_s);
        QCOMPARE(statusDetail(holiday), u"삼일절"_s);
        QCOMPARE(nowKey(holiday), u"holiday"_s);

        // An empty holiday name is no holiday.
        QCOMPARE(nowKey(getNowStatus(u""_s, kTomorrowWord, at(10, 0), subjects(), blocks, {})), u"class:2"_s);

        // Without a timeline it is after school all day.
        for (const qint64 s : {at(0, 0), at(10, 0), at(23, 0)}) {
            // With no blocks the status is after school with no next subject, keeping whichever
            // day word was passed.
            const NowStatus none = getNowStatus({}, kNextWord, s, subjects(), {}, {});
            QCOMPARE(none, NowStatus(AfterStatus{std::nullopt, kNextWord}));
            QCOMPARE(statusDetail(none), u"다음에 또 만나요"_s);
        }
        // With no next subject the detail is only a goodbye built on the day word; with one, it
        // names period 1 and that subject.
        QCOMPARE(statusDetail(getNowStatus({}, kTomorrowWord, 0, {}, {}, u""_s)), u"내일 또 만나요"_s);
        QCOMPARE(statusDetail(getNowStatus({}, kNextWord, 0, {}, {}, u"수학"_s)), u"다음 1교시는 수학"_s);
    }

    void emptySubjectShowsTheLabelAlone() {
        const QList<TimeBlock> blocks = buildTimeline(ScheduleConfig{});
        // A subject that is present but empty is kept as empty, and the headline falls back to the
        // period label.
        const NowStatus s = getNowStatus({}, kTomorrowWord, at(9, 10), PeriodSubjects{{1, u""_s}}, blocks, {});
        QCOMPARE(statusHeadline(s), u"1교시"_s);
        QCOMPARE(std::get<ClassStatus>(s).subject, u""_s);
    }

    void keysChangeOnlyAtBlocks() {
        // Walking the whole day second by second, the key changes exactly at the block edges.
        const QList<TimeBlock> blocks = buildTimeline(ScheduleConfig{});
        QStringList keys;
        // Nine hours at one-second steps, recording the key only when it differs from the last one
        // recorded.
        for (qint64 s = at(7, 0); s < at(16, 0); ++s) {
            const QString key = nowKey(getNowStatus({}, kTomorrowWord, s, subjects(), blocks, {}));
            if (keys.isEmpty() || keys.constLast() != key)
                keys.append(key);
        }
        QCOMPARE(keys.join(u' '),
                 u"before class:1 break:break class:2 break:break class:3 break:break class:4 break:lunch class:5 "
                 "break:break class:6 after"_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestStatus)
#include "tst_status.moc"
