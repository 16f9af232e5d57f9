/*
 * Qt Test cases for repeating homework rules: which due days to post today, the next due day, and
 * the label for a lead time. fridays() gives a rule with padded text, posting every Friday with no
 * last posted day. Each data row changes one field of it before dueDatesToSpawn is checked against
 * weekdays of early March 2025.
 */
#include "core/logic/homework/homework_plan.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Weekday 5 is Friday, counting Monday as 1. The padding shows that a padded text still posts,
// where a blank one does not.
HomeworkRepeat fridays() {
    return HomeworkRepeat{.id = u"r1"_s, .text = u" 일기 "_s, .weekdays = {5}};
}

} // namespace

class TestHomeworkPlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void spawn_data() {
        QTest::addColumn<HomeworkRepeat>("rule");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QStringList>("days");
        // 2025-03-03 is a Monday; 7 March and 14 March are Fridays.
        QTest::newRow("new rule, monday: this friday") << fridays() << u"20250303"_s << QStringList{u"20250307"_s};
        HomeworkRepeat posted = fridays();
        posted.lastYmd = u"20250307"_s;
        // With the default lead of 7, a rule already posted for the 7th posts nothing more until
        // the 7th itself, when the 14th comes within reach.
        QTest::newRow("posted: nothing until a week ahead") << posted << u"20250306"_s << QStringList{};
        QTest::newRow("friday before posts the next") << posted << u"20250307"_s << QStringList{u"20250314"_s};
        HomeworkRepeat sameDay = fridays();
        sameDay.leadDays = 0;
        // A lead of 0 posts only on the due day itself.
        QTest::newRow("lead 0 on a thursday") << sameDay << u"20250306"_s << QStringList{};
        QTest::newRow("lead 0 on the day") << sameDay << u"20250307"_s << QStringList{u"20250307"_s};
        HomeworkRepeat stale = fridays();
        stale.lastYmd = u"20250214"_s; // three weeks back
        // A missed stretch is caught up at most a week back. From 10 March, that covers the
        // Fridays between 3 and 17 March and skips 21 and 28 February.
        QTest::newRow("catch up at most a week") << stale << u"20250310"_s << QStringList{u"20250307"_s, u"20250314"_s};
        HomeworkRepeat later = fridays();
        later.from = u"20250320"_s;
        // From the 12th, the lead reaches only the 19th, short of from. From the 14th, it reaches
        // the 21st, the first Friday on or after 20 March.
        QTest::newRow("from still too far") << later << u"20250312"_s << QStringList{};
        QTest::newRow("from within the lead") << later << u"20250314"_s << QStringList{u"20250321"_s};
        HomeworkRepeat ending = fridays();
        ending.until = u"20250310"_s;
        ending.lastYmd = u"20250307"_s;
        // The next Friday, 14 March, is past until.
        QTest::newRow("until stops postings") << ending << u"20250308"_s << QStringList{};
        HomeworkRepeat mondays = fridays();
        mondays.weekdays = {1, 3};
        mondays.leadDays = 3;
        // With a lead of 3, Friday the 7th reaches Monday the 10th.
        QTest::newRow("friday reaches over the weekend") << mondays << u"20250307"_s << QStringList{u"20250310"_s};
        mondays.lastYmd = u"20250310"_s;
        QTest::newRow("saturday: nothing new") << mondays << u"20250308"_s << QStringList{};
        // From Sunday the 9th, a lead of 3 reaches Wednesday the 12th. From Saturday, it stops at
        // Tuesday the 11th, which is not a rule weekday.
        QTest::newRow("sunday: wednesday") << mondays << u"20250309"_s << QStringList{u"20250312"_s};
        // Rules follow weekdays only: a public holiday (the substitute holiday of 3 March 2025) is still due.
        mondays.lastYmd.reset();
        QTest::newRow("holiday monday still due") << mondays << u"20250228"_s << QStringList{u"20250303"_s};
        HomeworkRepeat overlong = fridays();
        overlong.leadDays = 40;
        // A lead of 40 acts as 14: from 3 March it reaches 17 March, covering two Fridays.
        QTest::newRow("lead capped at 14") << overlong << u"20250303"_s << QStringList{u"20250307"_s, u"20250314"_s};
        HomeworkRepeat blank = fridays();
        blank.text = u"  "_s;
        QTest::newRow("blank text") << blank << u"20250303"_s << QStringList{};
        HomeworkRepeat noDays = fridays();
        noDays.weekdays = {};
        QTest::newRow("no weekdays") << noDays << u"20250303"_s << QStringList{};
        HomeworkRepeat altered = fridays();
        altered.lastYmd = u"garbage"_s;
        // An unreadable last day is treated as if none had been posted.
        QTest::newRow("unreadable last day starts today") << altered << u"20250303"_s << QStringList{u"20250307"_s};
    }
    void spawn() {
        QFETCH(HomeworkRepeat, rule);
        QFETCH(QString, today);
        QFETCH(QStringList, days);
        QCOMPARE(dueDatesToSpawn(rule, today), days);
    }

    void nextDue() {
        HomeworkRepeat wednesdays = fridays();
        wednesdays.weekdays = {3};
        // When today is a matching weekday, today is its own next due day.
        QCOMPARE(nextDueYmd(wednesdays, u"20250305"_s), std::optional<QString>(u"20250305"_s));
        QCOMPARE(nextDueYmd(wednesdays, u"20250306"_s), std::optional<QString>(u"20250312"_s));
        wednesdays.from = u"20250401"_s;
        // from moves the search to the first Wednesday on or after 1 April.
        QCOMPARE(nextDueYmd(wednesdays, u"20250306"_s), std::optional<QString>(u"20250402"_s));
        wednesdays.until = u"20250401"_s;
        // With until at 1 April, a Tuesday, no Wednesday is left in the range.
        QCOMPARE(nextDueYmd(wednesdays, u"20250306"_s), std::nullopt);
        wednesdays.text.clear();
        QCOMPARE(nextDueYmd(wednesdays, u"20250306"_s), std::nullopt);
    }

    void leadLabels() {
        QCOMPARE(leadLabel(0), u"마감일 아침"_s);
        QCOMPARE(leadLabel(1), u"1일 전"_s);
        // Seven days are shown in weeks, fourteen in days.
        QCOMPARE(leadLabel(7), u"1주 전"_s);
        QCOMPARE(leadLabel(14), u"14일 전"_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestHomeworkPlan)
#include "tst_homework_plan.moc"
