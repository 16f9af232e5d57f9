/*
 * Checks the sentences the companion character shows: picking a line by seed, mixing base lines
 * with extra ones, base lines for each status, relative day words, and week-ahead lines built from
 * homework and school events. wholeClass builds a HomeworkProgress whose callbacks treat the whole
 * roster as required for every item. homework and schoolEvent build records with only the fields
 * the tests vary. Every week-ahead list ends with seasonLine for today, which the tests compare
 * against instead of a fixed text.
 */
#include "core/logic/school_day/companion_lines.h"
#include "core/logic/school_day/holidays.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Everybody on the roster must do every item.
// Every student on the roster is required for every item: it is complete once all of them did it.
HomeworkProgress wholeClass(const QStringList& roster) {
    // The done flag completes an item on its own. Otherwise an empty roster never completes an
    // item, because std::all_of over no names would return true.
    return HomeworkProgress{.isComplete =
                                [roster](const Homework& h) {
                                    return h.done ||
                                           (!roster.isEmpty() &&
                                            std::all_of(roster.cbegin(), roster.cend(), [&](const QString& name) {
                                                return h.completedBy.contains(name);
                                            }));
                                },
                            .owingStudents = {},
                            .requiredStudents = [roster](const Homework&) { return roster; }};
}

// The text doubles as the id.
Homework homework(const QString& text, std::optional<QString> due, HomeworkKind kind = HomeworkKind::homework) {
    return Homework{.id = text, .text = text, .kind = kind, .due = std::move(due)};
}

// dayKind stays unset for ordinary events; the holiday rows pass a day-kind text.
SchoolEvent schoolEvent(const QString& date, const QString& name, std::optional<QString> dayKind = std::nullopt) {
    return SchoolEvent{.date = date, .name = name, .dayKind = std::move(dayKind)};
}

} // namespace

// The companion character's sentences.
class TestCompanionLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each line covers 20 seed units: 0 to 19 pick a, 20 to 39 pick b, and so on, wrapping at 80.
    // A tap adds 20 and moves 19 to 39, which is b, and -20 wraps backwards to d.
    void picking_data() {
        QTest::addColumn<qint64>("seed");
        QTest::addColumn<QString>("line");
        QTest::newRow("0") << qint64(0) << u"a"_s;
        QTest::newRow("19") << qint64(19) << u"a"_s;
        QTest::newRow("20") << qint64(20) << u"b"_s;
        QTest::newRow("79") << qint64(79) << u"d"_s;
        QTest::newRow("80 wraps") << qint64(80) << u"a"_s;
        QTest::newRow("a tap moves on") << qint64(19 + 20) << u"b"_s;
        QTest::newRow("negative stays in range") << qint64(-20) << u"d"_s;
    }
    void picking() {
        QFETCH(qint64, seed);
        QFETCH(QString, line);
        QCOMPARE(pickLine({u"a"_s, u"b"_s, u"c"_s, u"d"_s}, seed), line);
    }

    void mixing() {
        // An empty list gives an empty string for any seed.
        QCOMPARE(pickLine({}, 100), QString());
        // The longer list sets the length and the shorter one repeats cyclically, with base and
        // extra lines alternating; when either list is empty, the other comes back as is.
        QCOMPARE(mixLines({u"b0"_s, u"b1"_s, u"b2"_s}, {u"e0"_s}),
                 (QStringList{u"b0"_s, u"e0"_s, u"b1"_s, u"e0"_s, u"b2"_s, u"e0"_s}));
        QCOMPARE(mixLines({u"b0"_s}, {u"e0"_s, u"e1"_s}), (QStringList{u"b0"_s, u"e0"_s, u"b0"_s, u"e1"_s}));
        QCOMPARE(mixLines({u"b0"_s}, {}), QStringList{u"b0"_s});
        QCOMPARE(mixLines({}, {u"e0"_s}), QStringList{u"e0"_s});
    }

    void statusLines() {
        // A class without a subject starts with the plain focus line; with a subject, the third
        // line names it.
        QCOMPARE(baseLines(ClassStatus{}, std::nullopt).constFirst(), u"지금은 수업 시간이야. 집중!"_s);
        const QStringList math = baseLines(ClassStatus{.subject = u"수학"_s}, std::nullopt);
        QCOMPARE(math.at(2), u"수학 열심히 하는 중!"_s);
        const BreakStatus lunch{.kind = u"lunch"_s};
        // A named lunch menu adds one line, giving 5 instead of 4, and an empty menu counts as
        // none. A non-lunch break has six lines even when a menu is given.
        QCOMPARE(baseLines(lunch, u"불고기"_s).size(), 5);
        QCOMPARE(baseLines(lunch, u"불고기"_s).constFirst(), u"오늘 급식에 불고기 나온대!"_s);
        QCOMPARE(baseLines(lunch, u""_s).size(), 4);
        QCOMPARE(baseLines(BreakStatus{.kind = u"play"_s}, u"불고기"_s).size(), 6);
        QCOMPARE(baseLines(HolidayStatus{}, std::nullopt).size(), 3);
    }

    // Weeks start on Monday: Friday 7 to Monday 10 March is next week's Monday, while Tuesday 4 to
    // Sunday 9 stays in this week. One and two days ahead have their own words, and days beyond
    // next week spell out the month and day.
    void dayWords_data() {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("word");
        QTest::newRow("same day") << u"20250305"_s << u"20250305"_s << u"오늘"_s;
        QTest::newRow("next day") << u"20250305"_s << u"20250306"_s << u"내일"_s;
        QTest::newRow("day after") << u"20250305"_s << u"20250307"_s << u"모레"_s;
        QTest::newRow("this week's Sunday") << u"20250304"_s << u"20250309"_s << u"이번 주 일요일"_s;
        QTest::newRow("Friday to next Monday") << u"20250307"_s << u"20250310"_s << u"다음 주 월요일"_s;
        QTest::newRow("Sunday to next Saturday") << u"20250309"_s << u"20250315"_s << u"다음 주 토요일"_s;
        QTest::newRow("after next week") << u"20250303"_s << u"20250317"_s << u"3월 17일"_s;
    }
    void dayWords() {
        QFETCH(QString, today);
        QFETCH(QString, day);
        QFETCH(QString, word);
        QCOMPARE(dayWord(today, day), word);
    }

    // Overdue unfinished work comes first, then items by due day. 20250313 lies beyond the window,
    // and the item ticked by the whole one-student roster and the one marked done are both
    // dropped.
    void homeworkLines() {
        const QString today = u"20250303"_s;
        Homework finished = homework(u"받아쓰기"_s, today);
        finished.completedBy = {u"가온"_s};
        Homework doneByHand = homework(u"발표"_s, today);
        doneByHand.done = true;
        const QList<Homework> list{homework(u"일기"_s, today),
                                   homework(u"준비물"_s, u"20250305"_s, HomeworkKind::submit),
                                   homework(u"독서록"_s, u"20250313"_s),
                                   homework(u"수학익힘"_s, u"20250228"_s),
                                   finished,
                                   doneByHand};
        const QStringList lines = weekAheadLines({}, list, wholeClass({u"가온"_s}), today);
        QCOMPARE(lines, (QStringList{u"수학익힘, 아직 안 한 사람 있어!"_s, u"숙제 일기, 오늘까지야"_s,
                                     u"준비물, 모레까지 내는 거야"_s, seasonLine(today)}));

        // Without a roster only the stored flag decides.
        const QStringList noRoster =
            weekAheadLines({}, {finished, homework(u"메모"_s, std::nullopt)}, wholeClass({}), today);
        // With an empty roster completedBy cannot complete an item, so the ticked item is still
        // listed, and an item with no due day gets the open-ended line after the dated ones.
        QCOMPARE(noRoster,
                 (QStringList{u"숙제 받아쓰기, 오늘까지야"_s, u"숙제 메모, 아직 남아 있어"_s, seasonLine(today)}));

        // Day texts from a hand-edited document or a bad answer: an unreadable due day is no due
        // day, an event on an unreadable day is left out.
        const QStringList damaged = weekAheadLines({schoolEvent(u"2025030x"_s, u"체육대회"_s)},
                                                   {homework(u"일기"_s, u"2025030x"_s)}, wholeClass({}), today);
        QCOMPARE(damaged, (QStringList{u"숙제 일기, 아직 남아 있어"_s, seasonLine(today)}));
    }

    // Thursday 1 May: the Saturday closure is dropped and the 8th, a week ahead, is left out. The
    // expected order puts the ordinary event first and the 7 May closure before the 5 and 6 May
    // holidays.
    void eventAndHolidayLines() {
        const QString today = u"20250501"_s; // a Thursday
        const QList<SchoolEvent> events{schoolEvent(u"20250505"_s, u"어린이날"_s, u"공휴일"_s),
                                        schoolEvent(u"20250506"_s, u"대체공휴일"_s, u"공휴일"_s),
                                        schoolEvent(u"20250503"_s, u"토요휴업일"_s, u"토요휴업일"_s),
                                        schoolEvent(u"20250502"_s, u"체육대회"_s),
                                        schoolEvent(u"20250507"_s, u"재량휴업일"_s, u"휴업일"_s),
                                        schoolEvent(u"20250508"_s, u"체육대회"_s)};
        QCOMPARE(weekAheadLines(events, {}, wholeClass({}), today),
                 (QStringList{u"내일 체육대회 있는 날이야!"_s, u"다음 주 수요일 재량휴업일! 학교 안 오는 날이야"_s,
                              u"다음 주 월요일 어린이날! 오늘의 주인공은 너희야!"_s,
                              u"다음 주 화요일 대체공휴일! 하루 더 쉬는 날이야"_s, seasonLine(today)}));
    }

    void fiveEventsGiveThree() {
        QList<SchoolEvent> events;
        for (int d = 10; d <= 14; ++d)
            events.append(schoolEvent(u"202503"_s + QString::number(d), u"행사 "_s + QString::number(d)));
        const QStringList lines = weekAheadLines(events, {}, wholeClass({}), u"20250310"_s);
        // Five ordinary events on consecutive days from today are cut to the first three, and with
        // the season line the list has four entries.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.constFirst(), u"오늘 행사 10 있는 날이야!"_s);
        QCOMPARE(lines.at(2), u"모레 행사 12 있는 날이야!"_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestCompanionLines)
#include "tst_companion_lines.moc"
