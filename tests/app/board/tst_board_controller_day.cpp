// The board's controller through a school day on a fake clock: the bells and what they ring and play, the
// focus screen it opens and closes by itself, and the idle focus screen.
#include "controller_board.h"
#include "core/logic/calendar/time.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace veltro;

Q_DECLARE_METATYPE(veltro::Overlay)

namespace {

const QDate kTuesday(2025, 3, 4);
using Board = test::ControllerBoard;

} // namespace

class TestBoardControllerDay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A whole day of six periods with lunch: chimes and spoken texts at each change, the warning
    // before each class after a short break, the lunch music once, the focus screen that the board
    // opens at the first break and closes after school.
    void aSchoolDay() {
        Board b([](AppConfig c) {
            PeriodSubjects subjects;
            const QStringList names{u"국어"_s, u"수학"_s, u"사회"_s, u"과학"_s, u"음악"_s, u"체육"_s};
            for (int i = 0; i < names.size(); ++i)
                subjects.insert(i + 1, names.at(i));
            OrderedMap<QString, PeriodSubjects> days;
            days.insert(ymdOf(kTuesday), subjects);
            MusicCue cue;
            cue.id = u"c1"_s;
            cue.block = u"lunch"_s;
            cue.file = u"lunch.mp3"_s;
            cue.atEnd = false;
            cue.min = 0;
            return c.copyWith({
                .schedule = generateSchedule(defaultSchedulePreset()),
                .timetableDays = days,
                .sound = c.sound.copyWith({.enabled = true,
                                           .speak = true,
                                           .warnFile = u"warn.mp3"_s,
                                           .warnOn = true,
                                           .warnSec = 20,
                                           .musicCues = QList<MusicCue>{cue}}),
                .autoFocus = AutoFocusConfig{.enabled = false},
            });
        });
        b.make();
        b.runTo(QTime(15, 10));
        const QStringList expected{
            u"09:00:00 klass 1교시, 국어 시작합니다"_s,
            u"09:40:00 breakTime 쉬는 시간입니다"_s,
            u"09:49:40 music warn.mp3 20"_s,
            u"09:50:00 klass 2교시, 수학 시작합니다"_s,
            u"10:30:00 breakTime 쉬는 시간입니다"_s,
            u"10:39:40 music warn.mp3 20"_s,
            u"10:40:00 klass 3교시, 사회 시작합니다"_s,
            u"11:20:00 breakTime 쉬는 시간입니다"_s,
            u"11:29:40 music warn.mp3 20"_s,
            u"11:30:00 klass 4교시, 과학 시작합니다"_s,
            u"12:10:00 lunch 점심 시간입니다"_s,
            u"12:10:00 music lunch.mp3 3000"_s,
            u"13:00:00 klass 5교시, 음악 시작합니다"_s,
            u"13:40:00 breakTime 쉬는 시간입니다"_s,
            u"13:49:40 music warn.mp3 20"_s,
            u"13:50:00 klass 6교시, 체육 시작합니다"_s,
        };
        QCOMPARE(b.sounds, expected);
        QCOMPARE(b.overlays, (QStringList{u"09:40:01 focus"_s, u"14:30:01 none"_s}));
    }

    void startingInABreakRingsNothing() {
        Board b([](AppConfig c) { return c.copyWith({.sound = c.sound.copyWith({.enabled = true})}); },
                QDateTime(kTuesday, QTime(9, 45)));
        b.make();
        b.runTo(QTime(9, 49, 59));
        QVERIFY(b.sounds.isEmpty());
        QCOMPARE(b.overlay(), Overlay::none);
        b.runTo(QTime(9, 50, 1));
        QCOMPARE(b.sounds, QStringList{u"09:50:00 klass 2교시 시작합니다"_s});
    }

    void bellScreens_data() {
        QTest::addColumn<QTime>("touchAt");
        QTest::addColumn<Overlay>("teacherOpens");
        QTest::addColumn<bool>("atBells");
        QTest::addColumn<QTime>("checkAt");
        QTest::addColumn<Overlay>("expected");
        const QTime none;
        QTest::newRow("untouched: focus at the tick after the bell")
            << none << Overlay::none << true << QTime(9, 40, 1) << Overlay::focus;
        QTest::newRow("touched 10 s before: still held 29 s after the bell")
            << QTime(9, 39, 50) << Overlay::none << true << QTime(9, 40, 19) << Overlay::none;
        QTest::newRow("touched 10 s before: opens 30 s after the touch")
            << QTime(9, 39, 50) << Overlay::none << true << QTime(9, 40, 20) << Overlay::focus;
        QTest::newRow("a tool the teacher opened stays")
            << none << Overlay::seats << true << QTime(9, 45) << Overlay::seats;
        QTest::newRow("bell screens off") << none << Overlay::none << false << QTime(9, 45) << Overlay::none;
    }
    void bellScreens() {
        QFETCH(QTime, touchAt);
        QFETCH(Overlay, teacherOpens);
        QFETCH(bool, atBells);
        QFETCH(QTime, checkAt);
        QFETCH(Overlay, expected);
        Board b([&](AppConfig c) { return c.copyWith({.autoFocus = c.autoFocus.copyWith({.atBells = atBells})}); },
                QDateTime(kTuesday, QTime(9, 30)));
        b.make();
        b.runTo(QTime(9, 39));
        if (teacherOpens != Overlay::none)
            b.board->openOverlay(teacherOpens);
        if (touchAt.isValid()) {
            b.runTo(touchAt);
            b.board->touched();
        }
        b.runTo(checkAt);
        QCOMPARE(b.overlay(), expected);
    }

    // The board once opened the focus screen by itself; the teacher then closed it and opened it
    // again by hand. After school the board closes only what it opened, so this one stays.
    void aScreenTheTeacherOpenedStaysAfterSchool() {
        Board b({}, QDateTime(kTuesday, QTime(9, 39)));
        b.make();
        b.runTo(QTime(9, 41));
        QCOMPARE(b.overlay(), Overlay::focus);
        b.board->closeOverlay();
        b.board->openOverlay(Overlay::focus);
        b.runTo(QTime(10, 35));
        QCOMPARE(b.overlay(), Overlay::focus);

        // Left to the board, the same screen closes after school.
        Board left({}, QDateTime(kTuesday, QTime(9, 39)));
        left.make();
        left.runTo(QTime(10, 35));
        QCOMPARE(left.overlay(), Overlay::none);
    }

    void focusTimerHoldsTheSwitch() {
        Board b({}, QDateTime(kTuesday, QTime(9, 39)));
        b.make();
        b.runTo(QTime(9, 41));
        QCOMPARE(b.overlay(), Overlay::focus);
        b.board->setFocusTimerBusy(true);
        b.runTo(QTime(10, 35)); // after school: the board would close its own screen
        QCOMPARE(b.overlay(), Overlay::focus);
        b.board->setFocusTimerBusy(false);
        b.runTo(QTime(10, 35, 2));
        QCOMPARE(b.overlay(), Overlay::none);
    }

    void idleFocus_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<qint64>("afterMin");
        QTest::addColumn<int>("opensAfterMin");
        QTest::newRow("0 counts as 1") << true << qint64(0) << 1;
        QTest::newRow("10") << true << qint64(10) << 10;
        QTest::newRow("500 counts as 120") << true << qint64(500) << 120;
        QTest::newRow("off") << false << qint64(1) << -1;
    }
    void idleFocus() {
        QFETCH(bool, enabled);
        QFETCH(qint64, afterMin);
        QFETCH(int, opensAfterMin);
        // A Saturday: no bells, only idle time.
        Board b(
            [&](AppConfig c) {
                return c.copyWith({.autoFocus = AutoFocusConfig{.enabled = enabled, .afterMin = afterMin}});
            },
            QDateTime(QDate(2025, 3, 8), QTime(8, 0)));
        b.make();
        const int minutes = opensAfterMin > 0 ? opensAfterMin : 121;
        b.runTo(QTime(8, 0).addSecs(minutes * 60 - 1));
        QCOMPARE(b.overlay(), Overlay::none);
        // Moving the pointer over the board counts as a touch.
        b.board->touched();
        b.runTo(QTime(8, 0).addSecs(minutes * 60 + 1));
        QCOMPARE(b.overlay(), Overlay::none);
        b.runTo(QTime(8, 0).addSecs(2 * minutes * 60));
        QCOMPARE(b.overlay(), opensAfterMin > 0 ? Overlay::focus : Overlay::none);
    }
};

QTEST_GUILESS_MAIN(TestBoardControllerDay)
#include "tst_board_controller_day.moc"
