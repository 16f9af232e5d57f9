/*
 * Checks the bell-schedule logic. buildTimeline turns a ScheduleConfig's periods and specials into
 * a sorted list of blocks, fills gaps with breaks, clips or drops specials that overlap periods,
 * and skips unusable entries. trimAfterSchool cuts the day's tail after the last period with a
 * subject. readPreset and generateSchedule convert between a schedule and the editor's preset of
 * first start, lengths, period count and lunch. describe flattens blocks into one "label
 * start-end" string, so each row compares a whole day at once.
 */
#include "core/logic/school_day/timeline.h"
#include "core/logic/calendar/time.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(veltro::ScheduleConfig)
Q_DECLARE_METATYPE(veltro::PeriodSubjects)

namespace veltro {
namespace {

PeriodDef period(qint64 no, const QString& start, const QString& end) {
    return PeriodDef{.no = no, .start = start, .end = end};
}

SpecialDef special(const QString& kind, const QString& label, const QString& start, const QString& end) {
    return SpecialDef{.kind = kind, .label = label, .start = start, .end = end};
}

// "1교시 09:00-09:40, 쉬는 시간 09:40-09:50, …", with the kind when it is not shown by the label.
QString describe(const QList<TimeBlock>& blocks) {
    QStringList parts;
    for (const TimeBlock& b : blocks)
        parts.append(b.label + u' ' + minToHm(int(b.startMin)) + u'-' + minToHm(int(b.endMin)));
    return parts.join(u", "_s);
}

} // namespace

// The day's blocks from the bell schedule, the cut of the day's empty tail and the editor's preset.
class TestTimeline : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void build_data() {
        QTest::addColumn<ScheduleConfig>("schedule");
        QTest::addColumn<QString>("expected");
        // The default schedule's lunch fills the 12:10–13:00 gap, so no break is inserted there.
        QTest::newRow("default day: breaks in the gaps, none before lunch")
            << ScheduleConfig{}
            << u"1교시 09:00-09:40, 쉬는 시간 09:40-09:50, 2교시 09:50-10:30, 쉬는 시간 10:30-10:40, "
               "3교시 10:40-11:20, 쉬는 시간 11:20-11:30, 4교시 11:30-12:10, 점심 시간 12:10-13:00, "
               "5교시 13:00-13:40, 쉬는 시간 13:40-13:50, 6교시 13:50-14:30"_s;
        // Periods are sorted by start time, and a one-digit hour like "9:00" is read; touching
        // periods get no break between them.
        QTest::newRow("back to back, stored out of order")
            << ScheduleConfig{.periods = {period(2, u"09:40"_s, u"10:20"_s), period(1, u"9:00"_s, u"09:40"_s)},
                              .specials = {}}
            << u"1교시 09:00-09:40, 2교시 09:40-10:20"_s;
        // A special lying wholly inside a period is dropped.
        QTest::newRow("special inside a period disappears")
            << ScheduleConfig{.periods = {period(1, u"09:00"_s, u"09:40"_s)},
                              .specials = {special(u"play"_s, u"놀이"_s, u"09:10"_s, u"09:20"_s)}}
            << u"1교시 09:00-09:40"_s;
        // The special's start is moved to the period's end, and the gap left after it,
        // 10:00–10:30, becomes a break.
        QTest::newRow("special reaching past a period is shortened")
            << ScheduleConfig{.periods = {period(1, u"09:00"_s, u"09:40"_s), period(2, u"10:30"_s, u"11:10"_s)},
                              .specials = {special(u"play"_s, u"중간 놀이"_s, u"09:30"_s, u"10:00"_s)}}
            << u"1교시 09:00-09:40, 중간 놀이 09:40-10:00, 쉬는 시간 10:00-10:30, 2교시 10:30-11:10"_s;
        // With equal starts the period is placed first, and the special keeps only the part after
        // the period.
        QTest::newRow("equal starts: the period first")
            << ScheduleConfig{.periods = {period(1, u"09:00"_s, u"09:40"_s)},
                              .specials = {special(u"morning"_s, u"아침"_s, u"09:00"_s, u"10:00"_s)}}
            << u"1교시 09:00-09:40, 아침 09:40-10:00"_s;
        // Times with seconds are read; the blocks print in minutes, so 11:20:30 shows as 11:20.
        QTest::newRow("clock texts with seconds keep their blocks")
            << ScheduleConfig{.periods = {period(1, u"09:00:00"_s, u"09:40:00"_s),
                                          period(2, u"10:40:00"_s, u"11:20:30"_s)},
                              .specials = {}}
            << u"1교시 09:00-09:40, 쉬는 시간 09:40-10:40, 2교시 10:40-11:20"_s;
        // The zero-length period, the reversed period, the period with an unreadable start and the
        // lunch with no end are all left out.
        QTest::newRow("empty or reversed periods and unreadable times are left out")
            << ScheduleConfig{.periods = {period(1, u"09:00"_s, u"09:00"_s), period(2, u"10:00"_s, u"09:50"_s),
                                          period(3, u"9시"_s, u"10:00"_s), period(4, u"11:00"_s, u"11:40"_s)},
                              .specials = {special(u"lunch"_s, u"점심"_s, u"12:00"_s, u""_s)}}
            << u"4교시 11:00-11:40"_s;
        // An empty schedule gives no blocks, so describe returns an empty string.
        QTest::newRow("empty schedule") << ScheduleConfig{.periods = {}, .specials = {}} << QString();
    }
    void build() {
        QFETCH(ScheduleConfig, schedule);
        QFETCH(QString, expected);
        QCOMPARE(describe(buildTimeline(schedule)), expected);
    }

    void breaksCarryNoPeriod() {
        const QList<TimeBlock> blocks = buildTimeline(ScheduleConfig{});
        QCOMPARE(blocks.at(1).kind, u"break"_s);
        QVERIFY(!blocks.at(1).period);
        QCOMPARE(blocks.at(7).kind, u"lunch"_s);
        QCOMPARE(blocks.at(8).period, 5);
        // Of the eleven default blocks, six are periods.
        QCOMPARE(classBlocks(blocks).size(), 6);
    }

    void trim_data() {
        QTest::addColumn<ScheduleConfig>("schedule");
        QTest::addColumn<PeriodSubjects>("subjects");
        QTest::addColumn<QString>("lastBlock");
        QTest::addColumn<int>("count");
        const ScheduleConfig noLunch{.periods = ScheduleConfig::defaultPeriods(), .specials = {}};
        QTest::newRow("five subjects end the day after period 5")
            << ScheduleConfig{}
            << PeriodSubjects{{1, u"국어"_s}, {2, u"수학"_s}, {3, u"과학"_s}, {4, u"체육"_s}, {5, u"음악"_s}}
            << u"5교시"_s << 9;
        QTest::newRow("three subjects: lunch stops the walk")
            << ScheduleConfig{} << PeriodSubjects{{1, u"국어"_s}, {2, u"수학"_s}, {3, u"과학"_s}} << u"점심 시간"_s
            << 8;
        QTest::newRow("a blank subject counts as none")
            << noLunch << PeriodSubjects{{1, u"국어"_s}, {2, u"수학"_s}, {3, u"  "_s}} << u"2교시"_s << 3;
        // Without any subject to go by, all eleven blocks are kept.
        QTest::newRow("no timetable keeps the day") << ScheduleConfig{} << PeriodSubjects{} << u"6교시"_s << 11;
        QTest::newRow("all blank without specials keeps the day")
            << noLunch << PeriodSubjects{{1, u""_s}, {2, u" "_s}} << u"6교시"_s << 11;
        // Subjects only for a period number this timeline lacks also keep the whole day.
        QTest::newRow("only a later day's periods") << noLunch << PeriodSubjects{{9, u"국어"_s}} << u"6교시"_s << 11;
    }
    void trim() {
        QFETCH(ScheduleConfig, schedule);
        QFETCH(PeriodSubjects, subjects);
        QFETCH(QString, lastBlock);
        QFETCH(int, count);
        const QList<TimeBlock> trimmed = trimAfterSchool(buildTimeline(schedule), subjects);
        QCOMPARE(trimmed.size(), count);
        QCOMPARE(trimmed.constLast().label, lastBlock);
    }

    // An empty timeline stays empty whatever the subjects.
    void trimEmpty() { QVERIFY(trimAfterSchool({}, PeriodSubjects{{1, u"국어"_s}}).isEmpty()); }

    void presetOfDefaultDayWritesItBack() {
        const SchedulePreset preset = readPreset(ScheduleConfig{});
        QCOMPARE(preset, defaultSchedulePreset());
        QCOMPARE(generateSchedule(preset), ScheduleConfig{});
        // An empty schedule reads back as the default preset.
        QCOMPARE(readPreset(ScheduleConfig{.periods = {}, .specials = {}}), defaultSchedulePreset());
    }

    void preset_data() {
        QTest::addColumn<ScheduleConfig>("schedule");
        QTest::addColumn<qint64>("breakMin");
        QTest::addColumn<qint64>("lunchAfter");
        QTest::addColumn<qint64>("lunchMin");
        QTest::newRow("no lunch") << ScheduleConfig{.periods = ScheduleConfig::defaultPeriods(), .specials = {}}
                                  << qint64(10) << qint64(0) << qint64(0);
        QTest::newRow("back to back") << ScheduleConfig{.periods = {period(1, u"09:00"_s, u"09:40"_s),
                                                                    period(2, u"09:40"_s, u"10:20"_s)},
                                                        .specials = {}}
                                      << qint64(10) << qint64(0) << qint64(0);
        QTest::newRow("forty minutes apart")
            << ScheduleConfig{.periods = {period(1, u"09:00"_s, u"09:40"_s), period(2, u"10:20"_s, u"11:00"_s)},
                              .specials = {}}
            << qint64(10) << qint64(0) << qint64(0);
        QTest::newRow("first usable gap, lunch after two periods")
            << ScheduleConfig{.periods = {period(1, u"09:00"_s, u"09:40"_s), period(2, u"09:40"_s, u"10:20"_s),
                                          period(3, u"10:25"_s, u"11:05"_s)},
                              .specials = {special(u"lunch"_s, u"점심"_s, u"10:20"_s, u"10:25"_s)}}
            << qint64(5) << qint64(2) << qint64(5);
    }
    void preset() {
        QFETCH(ScheduleConfig, schedule);
        QFETCH(qint64, breakMin);
        QFETCH(qint64, lunchAfter);
        QFETCH(qint64, lunchMin);
        const SchedulePreset p = readPreset(schedule);
        QCOMPARE(p.breakMin, breakMin);
        QCOMPARE(p.lunchAfter, lunchAfter);
        QCOMPARE(p.lunchMin, lunchMin);
        // periodCount always equals the number of stored periods.
        QCOMPARE(p.periodCount, schedule.periods.size());
    }

    void generateWithoutLunch() {
        const ScheduleConfig s = generateSchedule(SchedulePreset{
            .firstStart = u"8:50"_s, .classMin = 45, .breakMin = 5, .periodCount = 3, .lunchAfter = 3, .lunchMin = 60});
        // Each period is 45 minutes with 5-minute breaks from 08:50: 08:50–09:35, 09:40–10:25,
        // 10:30–11:15, with no lunch since lunchAfter is the last period.
        QCOMPARE(describe(buildTimeline(s)),
                 u"1교시 08:50-09:35, 쉬는 시간 09:35-09:40, 2교시 09:40-10:25, 쉬는 시간 10:25-10:30, "
                 "3교시 10:30-11:15"_s);
        QVERIFY(s.specials.isEmpty()); // lunch after the last period is never written
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestTimeline)
#include "tst_timeline.moc"
