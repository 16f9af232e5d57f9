/*
 * Drives the bell logic with hand-built statuses and one simulated day. It covers which screen the
 * board opens for a status, the key naming each status, the chimes on status changes, the
 * countdown warning near a break's end, and quiet time. The helpers build BreakStatus, ClassStatus
 * and SoundConfig values that set only the fields the cases vary. kNow is the instant used
 * wherever quiet time is compared. The day test feeds the default timeline into getNowStatus
 * second by second and hands each status to bellScreenFor and chimeToPlay, keeping the previous
 * nowKey so that chimes play only on changes.
 */
#include "core/logic/school_day/bells.h"
#include "core/logic/school_day/timeline.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Registering these types lets QTest columns and QFETCH carry them.
Q_DECLARE_METATYPE(veltro::NowStatus)
Q_DECLARE_METATYPE(veltro::SoundConfig)

namespace veltro {
namespace {

constexpr qint64 kNow = 1'740'960'000'000; // an instant on 3 March 2025

// Seconds since midnight: at(14, 59, 59) is 50400 + 3540 + 59 = 53999.
constexpr qint64 at(int h, int m, int s = 0) {
    return h * 3600 + m * 60 + s;
}

// minutesLeft rounds up, so 60 seconds gives 1 and 61 gives 2, and the screen rows depend on that
// rounding. Progress and the next label stay fixed because no case varies them.
BreakStatus breakWith(const QString& kind, qint64 secondsLeft, std::optional<qint64> nextPeriod) {
    return BreakStatus{.kind = kind,
                       .label = kind == u"lunch" ? u"점심 시간"_s : u"쉬는 시간"_s,
                       .minutesLeft = (secondsLeft + 59) / 60,
                       .progress = 0.5,
                       .nextLabel = u"3교시"_s,
                       .nextPeriod = nextPeriod,
                       .nextSubject = std::nullopt,
                       .secondsLeft = secondsLeft};
}

// Turns on sound, the warning and a warning file. Every other field keeps SoundConfig's defaults,
// and the chime-off rows show that the period, lunch and break chimes are on by default.
SoundConfig soundOn() {
    SoundConfig s;
    s.enabled = true;
    s.warnOn = true;
    s.warnFile = u"/sounds/warn.mp3"_s;
    return s;
}

// Builds ClassStatus by position: the period, a label made from its number, the subject, then
// three fields no case varies.
ClassStatus classWith(qint64 period, std::optional<QString> subject) {
    return ClassStatus{period, QString::number(period) + u"교시"_s, std::move(subject), 40, 0, u"쉬는 시간"_s};
}

} // namespace

// The screens, chimes and warnings the board plays at bells, and quiet time.
class TestBells : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Screens open only for breaks and after school. A break opens focus unless it is lunch with
    // dishes set, which opens the meal screen. After school opens the notice screen only while a
    // notice is set and fewer than 30 minutes have passed; from 30 minutes on, the key becomes
    // after:late.
    void screens_data() {
        QTest::addColumn<NowStatus>("status");
        QTest::addColumn<bool>("dishes");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<qint64>("minutesAfter");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("schoolTime");
        QTest::addColumn<int>("screen"); // -1: none
        const auto focus = int(BellScreen::focus);
        const auto meal = int(BellScreen::meal);
        const auto notice = int(BellScreen::notice);
        QTest::newRow("class") << NowStatus(classWith(3, u"과학"_s)) << true << true << qint64(0) << u"class:3"_s
                               << true << -1;
        QTest::newRow("break names the next period") << NowStatus(breakWith(u"break"_s, 600, 3)) << true << true
                                                     << qint64(0) << u"break:break:3"_s << true << focus;
        // With no next period the key ends in '-', and focus still opens with both dishes and
        // notice off.
        QTest::newRow("last break of the day") << NowStatus(breakWith(u"break"_s, 600, std::nullopt)) << false << false
                                               << qint64(0) << u"break:break:-"_s << true << focus;
        QTest::newRow("lunch with dishes") << NowStatus(breakWith(u"lunch"_s, 3000, 5)) << true << false << qint64(0)
                                           << u"break:lunch:5"_s << true << meal;
        QTest::newRow("lunch without dishes") << NowStatus(breakWith(u"lunch"_s, 3000, 5)) << false << false
                                              << qint64(0) << u"break:lunch:5"_s << true << focus;
        // A break with one minute left opens nothing, while 61 seconds rounds up to two minutes
        // and does, so the cut falls on the rounded-up minutes.
        QTest::newRow("one-minute break opens nothing")
            << NowStatus(breakWith(u"break"_s, 60, 3)) << true << true << qint64(0) << u"break:break:3"_s << true << -1;
        QTest::newRow("61 seconds is two minutes") << NowStatus(breakWith(u"break"_s, 61, 3)) << true << true
                                                   << qint64(0) << u"break:break:3"_s << true << focus;
        QTest::newRow("after school with a notice")
            << NowStatus(AfterStatus{}) << false << true << qint64(29) << u"after"_s << false << notice;
        QTest::newRow("after school without a notice")
            << NowStatus(AfterStatus{}) << false << false << qint64(0) << u"after"_s << false << -1;
        QTest::newRow("30 minutes after")
            << NowStatus(AfterStatus{}) << false << true << qint64(30) << u"after:late"_s << false << -1;
        // kNoBlocksMinutesAfter is what minutesAfterLastBlock returns for an empty timeline; it
        // lands past the 30-minute mark, so the late key applies and no notice opens.
        QTest::newRow("day without blocks")
            << NowStatus(AfterStatus{}) << false << true << kNoBlocksMinutesAfter << u"after:late"_s << false << -1;
        // Before school and holidays are not school time and open nothing, whatever the two flags
        // say.
        QTest::newRow("before") << NowStatus(BeforeStatus{}) << true << true << qint64(0) << u"before"_s << false << -1;
        QTest::newRow("holiday") << NowStatus(HolidayStatus{u"삼일절"_s}) << true << true << qint64(0) << u"holiday"_s
                                 << false << -1;
    }
    void screens() {
        QFETCH(NowStatus, status);
        QFETCH(bool, dishes);
        QFETCH(bool, notice);
        QFETCH(qint64, minutesAfter);
        QFETCH(QString, key);
        QFETCH(bool, schoolTime);
        QFETCH(int, screen);
        const BellDecision d = bellScreenFor(status, dishes, notice, minutesAfter);
        QCOMPARE(d.key, key);
        QCOMPARE(d.schoolTime, schoolTime);
        // A missing screen maps to -1, the column's marker for none.
        QCOMPARE(d.screen ? int(*d.screen) : -1, screen);
    }

    // The default schedule's last block ends at 14:30: 29 minutes 59 seconds later floors to 29,
    // and 15:00 gives exactly 30.
    void minutesAfterTheLastBlock() {
        const QList<TimeBlock> blocks = buildTimeline(ScheduleConfig{});
        QCOMPARE(minutesAfterLastBlock(blocks, at(14, 59, 59)), 29);
        QCOMPARE(minutesAfterLastBlock(blocks, at(15, 0)), 30);
        QCOMPARE(minutesAfterLastBlock({}, at(15, 0)), kNoBlocksMinutesAfter);
    }

    void bellsOverADay() {
        // Ticking once a second through a day, as the board does: every bell key once, in order, and a
        // chime at every change of the status key after the first tick.
        const QList<TimeBlock> blocks = buildTimeline(ScheduleConfig{});
        const PeriodSubjects subjects{{1, u"국어"_s}, {2, u"수학"_s}};
        const SoundConfig sound = soundOn();
        QStringList bells;
        QStringList chimes;
        std::optional<QString> previousKey;
        // From 08:00 to 16:00 inclusive is 28801 ticks, which reaches both before school and the
        // late after-school key.
        for (qint64 s = at(8, 0); s <= at(16, 0); ++s) {
            // Only periods 1 and 2 are given subjects, so later period chimes carry no subject.
            const NowStatus status = getNowStatus({}, kTomorrowWord, s, subjects, blocks, {});
            const BellDecision d = bellScreenFor(status, false, true, minutesAfterLastBlock(blocks, s));
            // A key is recorded only when it differs from the last one, so each status shows up
            // once for its whole run of seconds.
            if (bells.isEmpty() || bells.constLast() != d.key)
                bells.append(d.key);
            // previousKey is empty on the first tick, so the before-school status plays nothing.
            // It is updated after the chime check, so each check sees the previous tick's key.
            if (const auto chime = chimeToPlay(previousKey, status, sound, kNow))
                chimes.append(chime->sentence);
            previousKey = nowKey(status);
        }
        QCOMPARE(bells.join(u' '), u"before class:1 break:break:2 class:2 break:break:3 class:3 break:break:4 "
                                   "class:4 break:lunch:5 class:5 break:break:6 class:6 after after:late"_s);
        QCOMPARE(chimes.size(), 11); // six periods, four breaks, lunch and none for after school
        QCOMPARE(chimes.constFirst(), u"1교시, 국어 시작합니다"_s);
        QCOMPARE(chimes.at(1), u"쉬는 시간입니다"_s);
        // Chimes alternate between period and break starting with period 1, so index 4 is period 3
        // and index 7 is the lunch that follows period 4.
        QCOMPARE(chimes.at(4), u"3교시 시작합니다"_s);
        QCOMPARE(chimes.at(7), u"점심 시간입니다"_s);
    }

    // A sentence copies the subject as stored, trailing space included, while a blank subject is
    // dropped as if there were none. Nothing plays on the first tick, on an unchanged key, after
    // school, with sound off, during quiet time, or when the matching chime flag is off.
    void chimes_data() {
        QTest::addColumn<NowStatus>("status");
        QTest::addColumn<QString>("previous"); // empty: first tick
        QTest::addColumn<SoundConfig>("sound");
        QTest::addColumn<QString>("sentence"); // empty: no chime
        QTest::addColumn<QString>("kind");
        const SoundConfig on = soundOn();
        QTest::newRow("period with subject") << NowStatus(classWith(3, u"과학 "_s)) << u"break:break"_s << on
                                             << u"3교시, 과학  시작합니다"_s << u"klass"_s;
        QTest::newRow("blank subject") << NowStatus(classWith(3, u"  "_s)) << u"break:break"_s << on
                                       << u"3교시 시작합니다"_s << u"klass"_s;
        QTest::newRow("no subject") << NowStatus(classWith(2, std::nullopt)) << u"class:1"_s << on
                                    << u"2교시 시작합니다"_s << u"klass"_s;
        QTest::newRow("lunch") << NowStatus(breakWith(u"lunch"_s, 3000, 5)) << u"class:4"_s << on
                               << u"점심 시간입니다"_s << u"lunch"_s;
        // A break of kind play still chimes as breakTime; only lunch has its own chime kind.
        QTest::newRow("break") << NowStatus(breakWith(u"play"_s, 600, 3)) << u"class:2"_s << on << u"쉬는 시간입니다"_s
                               << u"breakTime"_s;
        QTest::newRow("first tick") << NowStatus(classWith(3, u"과학"_s)) << QString() << on << QString() << QString();
        // The previous key equals this break's nowKey, so nothing has changed and nothing plays.
        QTest::newRow("same key") << NowStatus(breakWith(u"break"_s, 600, 3)) << u"break:break"_s << on << QString()
                                  << QString();
        QTest::newRow("after school") << NowStatus(AfterStatus{}) << u"class:6"_s << on << QString() << QString();
        QTest::newRow("sound off") << NowStatus(classWith(3, u"과학"_s)) << u"class:2"_s
                                   << on.copyWith({.enabled = false}) << QString() << QString();
        // Quiet lasts while quietUntil is after now: one millisecond ahead silences the chime, and
        // a value equal to now does not.
        QTest::newRow("quiet") << NowStatus(classWith(3, u"과학"_s)) << u"class:2"_s
                               << on.copyWith({.quietUntil = kNow + 1}) << QString() << QString();
        QTest::newRow("quiet ended") << NowStatus(classWith(3, u"과학"_s)) << u"class:2"_s
                                     << on.copyWith({.quietUntil = kNow}) << u"3교시, 과학 시작합니다"_s << u"klass"_s;
        QTest::newRow("period chime off") << NowStatus(classWith(3, u"과학"_s)) << u"class:2"_s
                                          << on.copyWith({.chimeOnPeriodStart = false}) << QString() << QString();
        QTest::newRow("lunch chime off") << NowStatus(breakWith(u"lunch"_s, 3000, 5)) << u"class:4"_s
                                         << on.copyWith({.chimeOnLunch = false}) << QString() << QString();
        // Turning off break chimes leaves lunch ringing, so lunch does not follow the break flag.
        QTest::newRow("break chime off, lunch still rings")
            << NowStatus(breakWith(u"lunch"_s, 3000, 5)) << u"class:4"_s << on.copyWith({.chimeOnBreakStart = false})
            << u"점심 시간입니다"_s << u"lunch"_s;
    }
    void chimes() {
        QFETCH(NowStatus, status);
        QFETCH(QString, previous);
        QFETCH(SoundConfig, sound);
        QFETCH(QString, sentence);
        QFETCH(QString, kind);
        // An empty previous column stands for the first tick and becomes nullopt.
        const auto chime =
            chimeToPlay(previous.isEmpty() ? std::nullopt : std::optional(previous), status, sound, kNow);
        QCOMPARE(chime ? chime->sentence : QString(), sentence);
        QCOMPARE(chime ? chimeKindName(chime->kind) : QString(), kind);
    }

    // The warning fires during the four seconds from warnSec down to warnSec minus 3: with 20 it
    // fires at 20 and 17 but not at 21 or 16. A stored 5 behaves as 10 and a stored 45 as 30.
    void warnings_data() {
        QTest::addColumn<qint64>("warnSec");
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<bool>("warns");
        // Each pair is a seconds-left value and whether it warns; addRow puts the value into the
        // row name.
        for (const auto& [left, warns] : {std::pair{21, false}, {20, true}, {17, true}, {16, false}})
            QTest::addRow("20 s, %d left", left) << qint64(20) << qint64(left) << warns;
        for (const auto& [left, warns] : {std::pair{11, false}, {10, true}, {7, true}, {6, false}})
            QTest::addRow("stored 5 acts as 10, %d left", left) << qint64(5) << qint64(left) << warns;
        for (const auto& [left, warns] : {std::pair{31, false}, {30, true}, {27, true}, {26, false}})
            QTest::addRow("stored 45 acts as 30, %d left", left) << qint64(45) << qint64(left) << warns;
        QTest::newRow("break over") << qint64(10) << qint64(0) << false;
    }
    void warnings() {
        QFETCH(qint64, warnSec);
        QFETCH(qint64, secondsLeft);
        QFETCH(bool, warns);
        const SoundConfig sound = soundOn().copyWith({.warnSec = warnSec});
        const auto w = warnToPlay(breakWith(u"break"_s, secondsLeft, 3), sound, kNow);
        QCOMPARE(w.has_value(), warns);
        // A warning carries the seconds left at which it was raised.
        if (warns)
            QCOMPARE(*w, secondsLeft);
    }

    // Each row differs from a due break with the default sound in one reason only: lunch, no next
    // period, a class, a cleared file, warnings off, sound off, or quiet for another minute.
    void noWarning_data() {
        QTest::addColumn<NowStatus>("status");
        QTest::addColumn<SoundConfig>("sound");
        const SoundConfig on = soundOn();
        const NowStatus due = breakWith(u"break"_s, 20, 3);
        QTest::newRow("lunch") << NowStatus(breakWith(u"lunch"_s, 20, 5)) << on;
        QTest::newRow("last break of the day") << NowStatus(breakWith(u"break"_s, 20, std::nullopt)) << on;
        QTest::newRow("class") << NowStatus(classWith(2, {})) << on;
        QTest::newRow("no warning file") << due << on.copyWith({.clearWarnFile = true});
        QTest::newRow("warning off") << due << on.copyWith({.warnOn = false});
        QTest::newRow("sound off") << due << on.copyWith({.enabled = false});
        QTest::newRow("quiet") << due << on.copyWith({.quietUntil = kNow + 60'000});
    }
    void noWarning() {
        QFETCH(NowStatus, status);
        QFETCH(SoundConfig, sound);
        // Checking the unchanged break first proves that the base case warns, so a pass below can
        // only come from the row's single change.
        QVERIFY(warnToPlay(breakWith(u"break"_s, 20, 3), soundOn(), kNow)); // the same break without the reason
        QVERIFY(!warnToPlay(status, sound, kNow));
    }

    void quietTime_data() {
        QTest::addColumn<qint64>("offsetMs"); // quiet-until minus now; 0 also means unset below
        QTest::addColumn<bool>("set");
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<qint64>("minutes");
        // Minutes left round up: 90 seconds gives 2, exactly 60000 ms gives 1 and even 1 ms gives
        // 1. Zero or past offsets are not quiet and report 0.
        QTest::newRow("90 s ahead") << qint64(90'000) << true << true << qint64(2);
        QTest::newRow("exactly a minute") << qint64(60'000) << true << true << qint64(1);
        QTest::newRow("one ms ahead") << qint64(1) << true << true << qint64(1);
        QTest::newRow("now") << qint64(0) << true << false << qint64(0);
        QTest::newRow("in the past") << qint64(-90'000) << true << false << qint64(0);
        QTest::newRow("unset") << qint64(0) << false << false << qint64(0);
    }
    void quietTime() {
        QFETCH(qint64, offsetMs);
        QFETCH(bool, set);
        QFETCH(bool, quiet);
        QFETCH(qint64, minutes);
        // An unset quietUntil is nullopt and must read the same as one that has expired.
        const std::optional<qint64> until = set ? std::optional(kNow + offsetMs) : std::nullopt;
        QCOMPARE(isQuiet(until, kNow), quiet);
        QCOMPARE(quietMinutesLeft(until, kNow), minutes);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestBells)
#include "tst_bells.moc"
