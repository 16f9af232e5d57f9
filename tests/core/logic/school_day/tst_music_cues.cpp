/*
 * Checks music cues, which play a file at a point inside a block of the school day. blockKeyOf and
 * blockLabelOf name the blocks a cue may point at, and cueBlocks lists one choice per key.
 * cueStartSec turns a cue's block and minutes into a second of the day. cueToPlay then picks a cue
 * whose start second is within a few seconds of now, whose cue and sound settings allow it, and
 * whose play key for today is not in the played set. All times are seconds since midnight.
 */
#include "core/logic/school_day/music_cues.h"
#include "core/logic/school_day/timeline.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(veltro::MusicCue)

namespace veltro {
namespace {

// The current time handed to cueToPlay; these tests only use its order against quietUntil.
constexpr qint64 kNow = 1'740'960'000'000;
const QString kDay = u"20250303"_s;

// Seconds since midnight, for example at(12, 58) is 43200 + 3480 = 46680.
constexpr qint64 at(int h, int m, int s = 0) {
    return h * 3600 + m * 60 + s;
}

// The file is built from the id, so every cue has a non-empty file. atEnd counts min minutes back
// from the block's end instead of forward from its start.
MusicCue cue(const QString& id, const QString& block, bool atEnd, qint64 min) {
    return MusicCue{.id = id, .block = block, .file = u"/music/"_s + id + u".mp3"_s, .atEnd = atEnd, .min = min};
}

SoundConfig soundWith(const QList<MusicCue>& cues) {
    SoundConfig s;
    s.enabled = true;
    s.musicCues = cues;
    return s;
}

// A morning special, then the default day with a play block right after period 2 and the break after it.
QList<TimeBlock> dayWithSpecials() {
    // The play block 10:30–10:35 lies inside the default 10:30–10:40 break, so the timeline holds
    // the play block and then a break for the rest of that gap.
    ScheduleConfig s;
    s.specials.append(
        SpecialDef{.kind = u"morning"_s, .label = u"아침 활동"_s, .start = u"08:40"_s, .end = u"09:00"_s});
    s.specials.append(SpecialDef{.kind = u"play"_s, .label = u""_s, .start = u"10:30"_s, .end = u"10:35"_s});
    return buildTimeline(s);
}

} // namespace

// Block keys and labels of the music-cue settings and the cue due at a second of the day.
class TestMusicCues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keysAndLabels() {
        const QList<TimeBlock> blocks = dayWithSpecials();
        QStringList keys;
        QStringList labels;
        for (qsizetype i = 0; i < 6; ++i) {
            keys.append(blockKeyOf(blocks, i));
            labels.append(blockLabelOf(blocks, i));
        }
        // A gap block takes the key of the period before it, so the play block and the following
        // break share after:2, and the morning block before period 1 takes after:0.
        QCOMPARE(keys,
                 (QStringList{u"after:0"_s, u"class:1"_s, u"after:1"_s, u"class:2"_s, u"after:2"_s, u"after:2"_s}));
        QCOMPARE(labels, (QStringList{u"첫 교시 앞 아침 활동"_s, u"1교시"_s, u"1교시 뒤 쉬는 시간"_s, u"2교시"_s,
                                      u"2교시 뒤 쉬는 시간"_s, u"2교시 뒤 쉬는 시간"_s}));
        QCOMPARE(blocks.at(5).kind, u"break"_s); // the gap after the play block
        QCOMPARE(blocks.at(4).kind, u"play"_s);

        // cueBlocks offers each key once, in day order, with lunch under its own key instead of
        // after:4.
        const QList<CueChoice> choices = cueBlocks(blocks);
        QStringList offered;
        for (const CueChoice& c : choices)
            offered.append(c.key);
        QCOMPARE(offered.join(u' '), u"after:0 class:1 after:1 class:2 after:2 class:3 after:3 class:4 lunch "
                                     "class:5 after:5 class:6"_s);
        // When a key is shared, the choice carries the first block with that key.
        QCOMPARE(choices.at(4).block.kind, u"play"_s); // only the first block of a shared key
        QCOMPARE(choices.at(8).label, u"점심 시간"_s);
    }

    void startSeconds_data() {
        QTest::addColumn<MusicCue>("cue");
        QTest::addColumn<qint64>("start"); // -1: none
        // Default lunch is 12:10–13:00, so two minutes before its end is 12:58.
        QTest::newRow("two minutes before lunch ends") << cue(u"a"_s, u"lunch"_s, true, 2) << at(12, 58);
        // Period 3 starts at 10:40; five minutes in is 10:45.
        QTest::newRow("five minutes into period 3") << cue(u"a"_s, u"class:3"_s, false, 5) << at(10, 45);
        // after:2 on the default day is the 10:30–10:40 break; thirty minutes back from its end
        // falls before it, so the start is clamped to 10:30.
        QTest::newRow("longer than its block: first second") << cue(u"a"_s, u"after:2"_s, true, 30) << at(10, 30);
        // The end is exclusive, so zero minutes before it means the block's last second, 10:39:59.
        QTest::newRow("zero before the end: last second") << cue(u"a"_s, u"after:2"_s, true, 0) << at(10, 39, 59);
        // after:1 is 09:40–09:50; thirty minutes forward from its start passes the end, so the
        // start is clamped to the last second.
        QTest::newRow("from the start past the end: last second")
            << cue(u"a"_s, u"after:1"_s, false, 30) << at(9, 49, 59);
        QTest::newRow("no such block") << cue(u"a"_s, u"class:9"_s, true, 1) << qint64(-1);
    }
    void startSeconds() {
        QFETCH(MusicCue, cue);
        QFETCH(qint64, start);
        // A cue with no start second is compared as -1.
        QCOMPARE(cueStartSec(cue, buildTimeline(ScheduleConfig{})).value_or(-1), start);
    }

    void playKey() {
        // The key joins the day, id, block, atEnd and min with '|', so changing any of them
        // changes the key.
        QCOMPARE(cuePlayKey(cue(u"17"_s, u"lunch"_s, true, 2), kDay), u"20250303|17|lunch|true|2"_s);
        QCOMPARE(cuePlayKey(cue(u"17"_s, u"class:3"_s, false, 0), kDay), u"20250303|17|class:3|false|0"_s);
    }

    void dueWindow_data() {
        QTest::addColumn<qint64>("second");
        QTest::addColumn<qint64>("secondsLeft"); // -1: not due
        QTest::newRow("one second early") << at(12, 57, 59) << qint64(-1);
        // A cue is due from its start second through three seconds later. secondsLeft counts to
        // the block's end: 13:00 minus 12:58 is 120.
        QTest::newRow("at its start") << at(12, 58) << qint64(120);
        QTest::newRow("three seconds late") << at(12, 58, 3) << qint64(117);
        // At four seconds late the window has passed and nothing plays.
        QTest::newRow("four seconds late") << at(12, 58, 4) << qint64(-1);
    }
    void dueWindow() {
        QFETCH(qint64, second);
        QFETCH(qint64, secondsLeft);
        const auto start = cueToPlay(second, {}, soundWith({cue(u"a"_s, u"lunch"_s, true, 2)}),
                                     buildTimeline(ScheduleConfig{}), kDay, kNow);
        QCOMPARE(start ? start->secondsLeft : -1, secondsLeft);
    }

    void lastSecondPlaysOneSecond() {
        const auto start = cueToPlay(at(12, 59, 59), {}, soundWith({cue(u"a"_s, u"lunch"_s, true, 0)}),
                                     buildTimeline(ScheduleConfig{}), kDay, kNow);
        QVERIFY(start);
        // A cue due at the block's last second still plays, with one second left.
        QCOMPARE(start->secondsLeft, 1);
    }

    void choice() {
        const QList<TimeBlock> day = buildTimeline(ScheduleConfig{});
        const MusicCue lunch = cue(u"a"_s, u"lunch"_s, true, 2);
        const MusicCue sameTime = cue(u"b"_s, u"lunch"_s, false, 48);
        const qint64 s = at(12, 58);

        // Several due at once: the one latest in the list.
        QCOMPARE(cueToPlay(s, {}, soundWith({lunch, sameTime}), day, kDay, kNow)->cue.id, u"b"_s);
        // Played today: skipped, and the earlier one comes on the next tick.
        const QSet<QString> played{cuePlayKey(sameTime, kDay)};
        // One second later is still inside the window, so "a" is picked once "b" is recorded as
        // played today.
        QCOMPARE(cueToPlay(s + 1, played, soundWith({lunch, sameTime}), day, kDay, kNow)->cue.id, u"a"_s);
        QVERIFY(!cueToPlay(s, {cuePlayKey(lunch, kDay)}, soundWith({lunch}), day, kDay, kNow));
        // An edited copy has another key and plays again.
        const MusicCue edited = lunch.copyWith({.min = 1});
        // min 1 moves the start to 12:59 and changes the key, so the played record for the
        // unedited cue does not block it.
        QVERIFY(cueToPlay(at(12, 59), {cuePlayKey(lunch, kDay)}, soundWith({edited}), day, kDay, kNow));
        // Played yesterday does not count today.
        QVERIFY(cueToPlay(s, {cuePlayKey(lunch, u"20250228"_s)}, soundWith({lunch}), day, kDay, kNow));

        // A cue turned off, a cue with no file, sound disabled, or a quietUntil later than now
        // each stop the cue.
        QVERIFY(!cueToPlay(s, {}, soundWith({lunch.copyWith({.on = false})}), day, kDay, kNow));
        QVERIFY(!cueToPlay(s, {}, soundWith({lunch.copyWith({.file = u""_s})}), day, kDay, kNow));
        QVERIFY(!cueToPlay(s, {}, soundWith({lunch}).copyWith({.enabled = false}), day, kDay, kNow));
        QVERIFY(!cueToPlay(s, {}, soundWith({lunch}).copyWith({.quietUntil = kNow + 1}), day, kDay, kNow));
        // quietUntil equal to now no longer silences, so the quiet time ends at that instant.
        QVERIFY(cueToPlay(s, {}, soundWith({lunch}).copyWith({.quietUntil = kNow}), day, kDay, kNow));
    }

    void trimmedDayHasNoLastPeriod() {
        // With subjects only up to period 5, the trimmed day has no period 6, so a cue on it has
        // no start and never plays.
        const QList<TimeBlock> day = trimAfterSchool(
            buildTimeline(ScheduleConfig{}),
            PeriodSubjects{{1, u"국어"_s}, {2, u"수학"_s}, {3, u"과학"_s}, {4, u"체육"_s}, {5, u"음악"_s}});
        const MusicCue sixth = cue(u"a"_s, u"class:6"_s, false, 0);
        QVERIFY(!cueStartSec(sixth, day));
        QVERIFY(!cueToPlay(at(13, 50), {}, soundWith({sixth}), day, kDay, kNow));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestMusicCues)
#include "tst_music_cues.moc"
