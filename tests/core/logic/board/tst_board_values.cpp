/*
 * Unit tests for the board's value helpers. Each test builds a BoardData or AppConfig by hand and
 * checks the result against exact expected output. lunchDish and presenterNumbers are data-driven:
 * their _data slots list rows, and QTest runs the matching slot once per row. The other slots
 * check one scenario each, inline. The cases pin down edge rules: blank and one-character entries,
 * meals of other days, rosters too short to pick from, homework with and without due days, and
 * event lookups that cross a month's end.
 */
#include "core/logic/board/board_values.h"

#include <QTest>

namespace veltro {

using namespace Qt::StringLiterals;
using Numbers = QList<qint64>;

namespace {

MealInfo meal(const QString& date, const QStringList& dishes) {
    // Every meal shares one type text; only the date and dish names vary.
    MealInfo m{.date = date, .type = u"중식"_s};
    for (const QString& name : dishes)
        m.dishes.append({.name = name});
    return m;
}

QStringList roster(int n) {
    QStringList lines;
    // roster(3) gives 학생1, 학생2 and 학생3, so line i holds name i.
    for (int i = 1; i <= n; ++i)
        lines.append(u"학생%1"_s.arg(i));
    return lines;
}

} // namespace

class TestBoardValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lunchDish_data() {
        QTest::addColumn<QList<MealInfo>>("meals");
        QTest::addColumn<QString>("dish");
        const QString today = u"20250304"_s;
        // Names are expected to be trimmed and one-character ones passed over: 밥 is skipped, and "
        // 김치찌개 " comes back without its spaces.
        QTest::newRow("first long name") << QList{meal(today, {u"밥"_s, u" 김치찌개 "_s, u"불고기"_s})}
                                         << u"김치찌개"_s;
        QTest::newRow("only one-character names") << QList{meal(today, {u"밥"_s, u"국"_s})} << QString();
        // Only meals dated 20250304, the day given to lunchDishOf below, are expected to count.
        QTest::newRow("yesterday's meal only") << QList{meal(u"20250303"_s, {u"김치찌개"_s})} << QString();
        QTest::newRow("first meal of today wins")
            << QList{meal(u"20250303"_s, {u"떡국"_s}), meal(today, {u"비빔밥"_s}), meal(today, {u"카레"_s})}
            << u"비빔밥"_s;
        QTest::newRow("no meals") << QList<MealInfo>{} << QString();
    }
    void lunchDish() {
        QFETCH(QList<MealInfo>, meals);
        QFETCH(QString, dish);
        BoardData data;
        data.todayMeals = meals;
        // value_or(QString()) turns an empty optional into an empty string, so rows that expect no
        // dish compare equal.
        QCOMPARE(lunchDishOf(data, u"20250304"_s).value_or(QString()), dish);
    }

    void presenterNumbers_data() {
        QTest::addColumn<QStringList>("students");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<Numbers>("numbers");
        // The same from 1 to 0 range gives nothing over one student but 1 and 2 over two, so a
        // roster of one has no one to pick.
        QTest::newRow("one student: nobody to pick") << roster(1) << qint64(1) << qint64(0) << Numbers{};
        QTest::newRow("two students") << roster(2) << qint64(1) << qint64(0) << Numbers{1, 2};
        Numbers tail;
        // Six numbers, 20 through 25, are the expected picks from a 25-name roster that starts at
        // 20.
        for (qint64 n = 20; n <= 25; ++n)
            tail.append(n);
        QTest::newRow("to 0 runs to the last") << roster(25) << qint64(20) << qint64(0) << tail;
        QTest::newRow("to past the roster stops at the last") << roster(25) << qint64(20) << qint64(30) << tail;
        QStringList gap = roster(4);
        // Blanking line index 1, the second student, is expected to drop number 2 while keeping 3
        // and 4. Numbers therefore follow line positions, not a count of names.
        gap[1] = QString();
        QTest::newRow("blank line: skipped, last kept") << gap << qint64(1) << qint64(0) << Numbers{1, 3, 4};
        QTest::newRow("one name and a blank line")
            << QStringList{u"가"_s, u""_s} << qint64(1) << qint64(0) << Numbers{};
    }
    void presenterNumbers() {
        QFETCH(QStringList, students);
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(Numbers, numbers);
        AppConfig config;
        config.students = students;
        config.presenter.from = from;
        config.presenter.to = to;
        QCOMPARE(boardPresenterNumbers(config), numbers);
    }

    // Open work first by due day, undated last; finished work drops out unless someone still owes it.
    void pendingHomeworkOrder() {
        AppConfig config;
        config.students = {u"가"_s, u"나"_s};
        config.homework = {
            {.id = u"undated"_s, .text = u"독서록"_s},
            {.id = u"late"_s, .due = u"20250310"_s},
            {.id = u"done"_s, .due = u"20250301"_s, .done = true},
            {.id = u"owing"_s, .due = u"20250302"_s, .completedBy = {u"가"_s}, .lateBy = {u"나"_s}},
            {.id = u"early"_s, .due = u"20250305"_s},
        };
        QStringList ids;
        for (const Homework& hw : pendingHomework(config))
            ids.append(hw.id);
        // Expected: owing (due 0302, still owed by 나), then early (0305), late (0310) and undated.
        // done, marked done with nobody owing it, is left out.
        QCOMPARE(ids, (QStringList{u"owing"_s, u"early"_s, u"late"_s, u"undated"_s}));

        // The drawer's list: a finished item that was selected goes in front; a listed or unknown one
        // leaves the pending list as it is.
        const auto drawerIds = [&](const QString& id) {
            QStringList out;
            for (const Homework& hw : drawerItems(config, id))
                out.append(hw.id);
            return out;
        };
        // The selected finished item comes first, ahead of the four pending ids in their usual
        // order.
        QCOMPARE(drawerIds(u"done"_s), (QStringList{u"done"_s, u"owing"_s, u"early"_s, u"late"_s, u"undated"_s}));
        QCOMPARE(drawerIds(u"late"_s), ids);
        QCOMPARE(drawerIds(u"gone"_s), ids);
    }

    void classLabel() {
        AppConfig config;
        config.grade = 3;
        config.classNo = u"2"_s;
        QCOMPARE(classLabelOf(config), u"3학년 2반"_s);
    }

    // The attendance week's events: each month its days touch, once; a week inside one month is handed on
    // as it is held.
    void schoolEventsOfTheDays() {
        BoardData data;
        data.eventsByMonth.insert(u"202503"_s, {{u"20250331"_s, u"개교기념일"_s, u"휴업일"_s}});
        data.eventsByMonth.insert(u"202504"_s, {{u"20250401"_s, u"만우절"_s, {}}});
        // Days 0331 to 0402 touch March and April, which hold one event each, so 2. Repeating 0331
        // must not count March twice. A text too short to be a day finds nothing.
        QCOMPARE(schoolEventsOfDays(data, {u"20250331"_s, u"20250401"_s, u"20250402"_s}).size(), 2);
        QCOMPARE(schoolEventsOfDays(data, {u"20250331"_s, u"20250331"_s}).size(), 1);
        QVERIFY(schoolEventsOfDays(data, {u"2025"_s}).isEmpty());
        // The week of Monday 20250331 reaches into April, so it is expected to get both events.
        QCOMPARE(schoolEventsOfWeek(data, u"20250331"_s).size(), 2);
    }

    // The role screens get every month the board holds, so a week across a month's end knows both.
    void heldEvents() {
        BoardData data;
        data.eventsByMonth.insert(u"202503"_s, {{u"20250331"_s, u"개교기념일"_s, u"휴업일"_s}});
        data.eventsByMonth.insert(u"202504"_s, {{u"20250401"_s, u"만우절"_s, {}}});
        data.events = {{u"20250401"_s, u"만우절"_s, {}}, {u"20250402"_s, u"식목 행사"_s, {}}};
        // Four held entries are expected to give 3, so the 20250401 event, held both by month and
        // in data.events, counts once.
        QCOMPARE(heldSchoolEvents(data).size(), 3);
        QVERIFY(heldSchoolEvents(BoardData{}).isEmpty());
    }

    void absentNames() {
        const QStringList students{u"1 가"_s, u""_s, u"3. 다 여"_s};
        // Each number is matched to the leading number of a line, and the name after it is
        // returned ("3. 다 여" gives 다). Results follow the order asked for. 2 and 9 are carried by
        // no line and give nothing.
        QCOMPARE(absentNamesOf(students, {3, 2, 9, 1}), (QStringList{u"다"_s, u"가"_s}));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestBoardValues)
#include "tst_board_values.moc"
