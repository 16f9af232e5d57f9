/*
 * Drives the homework status functions through table-driven and scenario tests against one
 * three-student roster in which 다 joins on 5 March. Each case builds a Homework value, optional
 * attendance entries and join days. It then checks who is a target, who is required, who owes,
 * whether the item is complete or settled, and the derived outcome, marks, absence notes and
 * stamped times. Several tests change the item, the roster or the attendance between calls on
 * purpose, so that answers kept from an earlier call are seen to follow every change. This
 * includes answers handed over from another thread through takeKeptAnswers and adoptKeptAnswers.
 */
#include "core/logic/homework/homework.h"
#include "core/logic/homework/homework_absence.h"

#include <QDateTime>
#include <QTest>
#include <thread>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Builds a timestamp in local time, so the cases that turn on a day boundary (23:30 the day before
// joining, 00:05 after the due day) fall on the local calendar day they name.
qint64 msAt(int year, int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

// 가 and 나 from the start; 다 joined on 5 March.
const QStringList kRoster{u"1 가 남"_s, u"2. 나"_s, u""_s, u"3 다 (여)"_s};
// Keys are student names as read from the roster, values are yyyyMMdd join days; names not listed
// count as present from the start.
const JoinDays kJoined{{u"다"_s, u"20250305"_s}};
const QList<AttendanceEntry> kNoAttendance;

// The id joins student, start day and kind, so two entries for one student differ when their kind
// or start differs, as in the absences test where 나 has two.
AttendanceEntry entry(const QString& student, const QString& kind, const QString& from, const QString& to,
                      std::optional<QString> reason = std::nullopt) {
    return AttendanceEntry{.id = student + from + kind,
                           .student = student,
                           .kind = kind,
                           .from = from,
                           .to = to,
                           .reason = std::move(reason)};
}

// Gives an item with fixed id and text, so a case varies only the due day and whatever fields it
// sets afterwards.
Homework dueOn(const QString& due) {
    return Homework{.id = u"h1"_s, .text = u"일기"_s, .due = due};
}

} // namespace

class TestHomeworkStatus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Targets are the roster names in roster order minus excluded students and anyone who joined
    // after the item's day; required students are the targets minus anyone away that day, by
    // attendance or by hand, unless marked present.
    void targetsAndRequired_data() {
        QTest::addColumn<Homework>("homework");
        QTest::addColumn<QList<AttendanceEntry>>("attendance");
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QStringList>("required");
        const QList<AttendanceEntry> none;
        const QStringList all{u"가"_s, u"나"_s, u"다"_s};
        // 다 joined on 5 March, so an item due on 4 March leaves 다 out of both lists, while one due
        // on the 5th takes 다 in.
        QTest::newRow("due before joining")
            << dueOn(u"20250304"_s) << none << QStringList{u"가"_s, u"나"_s} << QStringList{u"가"_s, u"나"_s};
        QTest::newRow("due on the join day") << dueOn(u"20250305"_s) << none << all << all;
        // With no due day the creation time decides: 23:30 on 4 March is still the day before 다
        // joined; with neither a due day nor a creation time, everyone counts.
        Homework created = Homework{.id = u"h"_s, .createdAt = msAt(2025, 3, 4, 23, 30)};
        QTest::newRow("made the day before joining")
            << created << none << QStringList{u"가"_s, u"나"_s} << QStringList{u"가"_s, u"나"_s};
        QTest::newRow("no day at all") << Homework{.id = u"h"_s} << none << all << all;
        Homework excluded = dueOn(u"20250310"_s);
        excluded.excluded = {u"나"_s};
        QTest::newRow("excluded") << excluded << none << QStringList{u"가"_s, u"다"_s} << QStringList{u"가"_s, u"다"_s};
        // An absence from 7 to 11 March covers the due day 10 March, so 나 stays a target but is
        // not required; an absence only on the 11th changes nothing.
        QTest::newRow("away over a span")
            << dueOn(u"20250310"_s) << QList{entry(u"나"_s, u"absent"_s, u"20250307"_s, u"20250311"_s)} << all
            << QStringList{u"가"_s, u"다"_s};
        QTest::newRow("unknown kind counts as away")
            << dueOn(u"20250310"_s) << QList{entry(u"나"_s, u"trip"_s, u"20250310"_s, u"20250310"_s)} << all
            << QStringList{u"가"_s, u"다"_s};
        // Any kind other than late takes the student out of required, even one such as trip; a
        // late arrival leaves the student required.
        QTest::newRow("late arrival still required")
            << dueOn(u"20250310"_s) << QList{entry(u"나"_s, u"late"_s, u"20250310"_s, u"20250310"_s)} << all << all;
        QTest::newRow("absence on another day")
            << dueOn(u"20250310"_s) << QList{entry(u"나"_s, u"absent"_s, u"20250311"_s, u"20250311"_s)} << all << all;
        Homework overridden = dueOn(u"20250310"_s);
        overridden.presentBy = {u"나"_s};
        // presentBy outweighs the attendance absence, so 나 is required again; absentBy on the next
        // row removes 가 without any attendance entry.
        QTest::newRow("present override")
            << overridden << QList{entry(u"나"_s, u"absent"_s, u"20250310"_s, u"20250310"_s)} << all << all;
        Homework byHand = dueOn(u"20250310"_s);
        byHand.absentBy = {u"가"_s};
        QTest::newRow("absent by hand") << byHand << none << all << QStringList{u"나"_s, u"다"_s};
    }
    // targetStudents takes no attendance, so one targets column holds whatever attendance a row
    // carries.
    void targetsAndRequired() {
        QFETCH(Homework, homework);
        QFETCH(QList<AttendanceEntry>, attendance);
        QFETCH(QStringList, targets);
        QFETCH(QStringList, required);
        QCOMPARE(targetStudents(homework, kRoster, kJoined), targets);
        QCOMPARE(requiredStudents(homework, kRoster, kJoined, attendance), required);
    }

    // The roster's names are kept between calls: an edit of the roster, in place or in a copy, still shows.
    void rosterEditsReachTheTargets() {
        const Homework homework = dueOn(u"20250310"_s);
        // roster starts as a copy of kRoster; editing one line gives it its own list, and the last
        // call with kRoster must still give the original names, so no answer worked out for the
        // edited list leaks back.
        QStringList roster = kRoster;
        QCOMPARE(targetStudents(homework, roster, kJoined), (QStringList{u"가"_s, u"나"_s, u"다"_s}));
        roster[1] = u"2 라"_s; // the caller's own list changed where it stands
        QCOMPARE(targetStudents(homework, roster, kJoined), (QStringList{u"가"_s, u"라"_s, u"다"_s}));
        QStringList longer = roster;
        longer.append(u"4 마"_s);
        QCOMPARE(targetStudents(homework, longer, kJoined), (QStringList{u"가"_s, u"라"_s, u"다"_s, u"마"_s}));
        QCOMPARE(targetStudents(homework, kRoster, kJoined), (QStringList{u"가"_s, u"나"_s, u"다"_s}));
    }

    // The answers about an item are kept between questions; each thing they rest on changes them at once.
    void answersFollowEveryChange() {
        Homework h = dueOn(u"20250310"_s);
        h.completedBy = {u"가"_s, u"나"_s};
        QStringList roster = kRoster;
        JoinDays joined = kJoined;
        QList<AttendanceEntry> attendance;
        // Captures by reference, so each call sees the item, roster, join days and attendance as
        // they stand at that moment.
        const auto required = [&] { return requiredStudents(h, roster, joined, attendance); };
        QCOMPARE(required(), (QStringList{u"가"_s, u"나"_s, u"다"_s}));
        QVERIFY(!isComplete(h, roster, joined, attendance));

        h.completedBy.append(u"다"_s); // the same item, ticked once more
        QVERIFY(isComplete(h, roster, joined, attendance));
        roster[1] = u"2 라"_s; // the roster edited where it stands
        QCOMPARE(required(), (QStringList{u"가"_s, u"라"_s, u"다"_s}));
        // After 나 becomes 라 on the roster, 라 has not ticked it, so completion is lost though the
        // item itself was not touched.
        QVERIFY(!isComplete(h, roster, joined, attendance));
        // insert replaces 다's join day with 11 March, one day after the due day, so 다 drops from
        // required.
        joined.insert(u"다"_s, u"20250311"_s); // joined only after the due day
        QCOMPARE(required(), (QStringList{u"가"_s, u"라"_s}));
        // With 라 absent on the due day only 가 is required, and 가 has ticked it, so the item is
        // complete again.
        attendance.append(entry(u"라"_s, u"absent"_s, u"20250310"_s, u"20250310"_s, u"sick"_s));
        QCOMPARE(required(), QStringList{u"가"_s});
        QVERIFY(isComplete(h, roster, joined, attendance));
        // Listing 라 as late makes 라 owe the item while absent in attendance and still after the
        // attendance is cleared, which also returns 라 to required.
        h.lateBy = {u"라"_s};
        QCOMPARE(owingStudents(h, roster, joined, attendance), QStringList{u"라"_s});
        attendance.clear();
        QCOMPARE(owingStudents(h, roster, joined, attendance), QStringList{u"라"_s});
        QCOMPARE(required(), (QStringList{u"가"_s, u"라"_s}));
        // Asked first for who owes it, the item's required students leave out the absent one all the same.
        attendance.append(entry(u"가"_s, u"absent"_s, u"20250310"_s, u"20250310"_s, u"sick"_s));
        QCOMPARE(owingStudents(h, roster, joined, attendance), (QStringList{u"라"_s}));
        QCOMPARE(required(), QStringList{u"라"_s});
    }

    // The same expected flag is checked for isComplete, isSettled and the completion stamp, so in
    // these rows all three agree.
    void completeness_data() {
        QTest::addColumn<QStringList>("roster");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("completedBy");
        QTest::addColumn<QStringList>("absentBy");
        QTest::addColumn<bool>("complete");
        const QStringList all{u"가"_s, u"나"_s, u"다"_s};
        // With an empty roster only the done flag makes the item complete; ticks alone do not, and
        // a roster where everyone is absent by hand is not complete either.
        QTest::newRow("finished by hand without roster")
            << QStringList{} << true << QStringList{} << QStringList{} << true;
        QTest::newRow("no roster") << QStringList{} << false << all << QStringList{} << false;
        QTest::newRow("everybody absent") << kRoster << false << QStringList{} << all << false;
        QTest::newRow("one missing") << kRoster << false << QStringList{u"가"_s, u"다"_s} << QStringList{} << false;
        QTest::newRow("missing one absent")
            << kRoster << false << QStringList{u"가"_s, u"다"_s} << QStringList{u"나"_s} << true;
        // A tick from a name not on the roster neither helps nor blocks completion.
        QTest::newRow("strangers do not matter")
            << kRoster << false << QStringList{u"가"_s, u"나"_s, u"다"_s, u"X"_s} << QStringList{} << true;
    }
    void completeness() {
        QFETCH(QStringList, roster);
        QFETCH(bool, done);
        QFETCH(QStringList, completedBy);
        QFETCH(QStringList, absentBy);
        QFETCH(bool, complete);
        Homework h = dueOn(u"20250310"_s);
        h.done = done;
        h.completedBy = completedBy;
        h.absentBy = absentBy;
        QCOMPARE(isComplete(h, roster, kJoined, kNoAttendance), complete);
        QCOMPARE(isSettled(h, roster, kJoined, kNoAttendance), complete);
        // The time 42 is stamped only when the item is complete; otherwise completedAt is cleared.
        const Homework stamped = withCompletion(h, roster, kJoined, {}, 42);
        QCOMPARE(stamped.completedAt, complete ? std::optional<qint64>(42) : std::nullopt);
        // The first completion time stays; an item that is no longer complete loses it.
        h.completedAt = 7;
        const Homework again = withCompletion(h, roster, kJoined, {}, 42);
        QCOMPARE(again.completedAt, complete ? std::optional<qint64>(7) : std::nullopt);
    }

    void outcome_data() {
        QTest::addColumn<std::optional<QString>>("due");
        QTest::addColumn<qint64>("completedAt");
        QTest::addColumn<QStringList>("lateBy");
        QTest::addColumn<QStringList>("absentBy");
        QTest::addColumn<QString>("outcome");
        const auto due = std::optional<QString>(u"20250310"_s);
        // The due day 10 March runs to local midnight: completing at 20:00 is a success, at 00:05
        // on the 11th a fail; with no due day any time succeeds.
        QTest::newRow("evening of the due day")
            << due << msAt(2025, 3, 10, 20) << QStringList{} << QStringList{} << u"success"_s;
        QTest::newRow("next morning") << due << msAt(2025, 3, 11, 0, 5) << QStringList{} << QStringList{} << u"fail"_s;
        QTest::newRow("no due day") << std::optional<QString>() << msAt(2025, 4, 1, 9) << QStringList{} << QStringList{}
                                    << u"success"_s;
        // A late student makes the outcome a fail even when every tick came in time, unless that
        // student is also marked absent by hand.
        QTest::newRow("made up late") << due << msAt(2025, 3, 10, 9) << QStringList{u"나"_s} << QStringList{}
                                      << u"fail"_s;
        QTest::newRow("late student now absent")
            << due << msAt(2025, 3, 10, 9) << QStringList{u"나"_s} << QStringList{u"나"_s} << u"success"_s;
    }
    void outcome() {
        QFETCH(std::optional<QString>, due);
        QFETCH(qint64, completedAt);
        QFETCH(QStringList, lateBy);
        QFETCH(QStringList, absentBy);
        QFETCH(QString, outcome);
        Homework h{.id = u"h"_s, .due = due, .completedBy = {u"가"_s, u"나"_s, u"다"_s}};
        h.lateBy = lateBy;
        h.absentBy = absentBy;
        h.completedAt = completedAt;
        const auto result = homeworkOutcome(h, kRoster, kJoined, kNoAttendance);
        QVERIFY(result.has_value());
        QCOMPARE(homeworkOutcomeText(*result), outcome);
        // Dropping 다's tick leaves the item incomplete, and an incomplete item has no outcome at
        // all.
        h.completedBy.removeLast();
        QVERIFY(!homeworkOutcome(h, kRoster, kJoined, kNoAttendance).has_value());
    }

    void owing() {
        // With no due day, makeupStudents and owingStudents both give the late 나 only; the by-hand
        // absence of 다 adds no one.
        Homework h{.id = u"h"_s, .completedBy = {u"가"_s}, .lateBy = {u"나"_s}, .absentBy = {u"다"_s}};
        QCOMPARE(makeupStudents(h, kRoster, kJoined, {}), QStringList{u"나"_s});
        QCOMPARE(owingStudents(h, kRoster, kJoined, kNoAttendance), QStringList{u"나"_s});
        h.due = u"20250310"_s;
        // Once the item has a due day, the absent 다 owes it as well, listed after the late 나.
        QCOMPARE(owingStudents(h, kRoster, kJoined, kNoAttendance), (QStringList{u"나"_s, u"다"_s}));
        // A dated item not yet settled owes nothing; nor does one finished by hand beyond its late list.
        h.lateBy.clear();
        QCOMPARE(owingStudents(h, kRoster, kJoined, kNoAttendance), QStringList{});
        h.done = true;
        QCOMPARE(owingStudents(h, kRoster, kJoined, kNoAttendance), QStringList{});
    }

    // Who owes is read off the roster's lines: a name on two lines owes on both, an excluded student owes
    // nothing though late, and a late name that is not on the roster is no one's.
    void owingFollowsTheRosterLines() {
        // The blank third line names nobody, and 나 stands on two lines, so 나 appears twice in the
        // required and owing lists.
        const QStringList roster{u"1 가"_s, u"2 나"_s, u""_s, u"3 나"_s, u"4 다"_s};
        const Homework h{.id = u"h"_s,
                         .excluded = {u"다"_s},
                         .completedBy = {u"가"_s},
                         .lateBy = {u"나"_s, u"다"_s, u"마"_s}};
        QCOMPARE(owingStudents(h, roster, {}, kNoAttendance), (QStringList{u"나"_s, u"나"_s}));
        QCOMPARE(requiredStudents(h, roster, {}, kNoAttendance), (QStringList{u"가"_s, u"나"_s, u"나"_s}));
        // Named in the roster's order, a name on two lines is done on both.
        Homework done = h;
        done.completedBy = {u"가"_s, u"나"_s};
        QVERIFY(isComplete(done, roster, {}, kNoAttendance));
        QCOMPARE(owingStudents(done, roster, {}, kNoAttendance), QStringList{});
    }

    // Answers worked out on another thread and handed here answer as this thread's own would, and give way
    // when the item or the roster has changed since.
    void answersHandedOverFromAnotherThread() {
        const Homework h{.id = u"h"_s, .due = u"20250310"_s, .completedBy = {u"가"_s}, .lateBy = {u"나"_s}};
        std::shared_ptr<KeptAnswers> taken;
        // The worker thread answers once and then takes the answers it kept; join() finishes
        // before taken is read, so the hand-over sees the worker's write.
        std::thread([&] {
            QVERIFY(!isComplete(h, kRoster, kJoined, kNoAttendance));
            taken = takeKeptAnswers();
        }).join();
        adoptKeptAnswers(std::move(taken));
        // After adoptKeptAnswers the answers must match a fresh computation: 다 is required and
        // only the late 나 owes.
        QCOMPARE(requiredStudents(h, kRoster, kJoined, kNoAttendance), (QStringList{u"가"_s, u"나"_s, u"다"_s}));
        QCOMPARE(owingStudents(h, kRoster, kJoined, kNoAttendance), QStringList{u"나"_s});
        Homework done = h;
        done.completedBy = {u"가"_s, u"나"_s, u"다"_s};
        // A changed item and a different roster with no join days give their own answers rather
        // than the adopted ones.
        QVERIFY(isComplete(done, kRoster, kJoined, kNoAttendance));
        const QStringList otherRoster{u"1 가"_s, u"2 라"_s};
        QCOMPARE(requiredStudents(h, otherRoster, {}, kNoAttendance), (QStringList{u"가"_s, u"라"_s}));
    }

    void doneTimes() {
        // withDoneTimes compares before and after: a student newly in completedBy gets the given
        // time, one dropped loses their entry, and one kept keeps the old time or stays without
        // one.
        Homework before = dueOn(u"20250310"_s);
        before.completedBy = {u"가"_s, u"나"_s};
        before.doneAt = {{u"가"_s, 100}};
        Homework after = before;
        after.text = u"다른 글"_s;
        const Homework same = withDoneTimes(before, after, 500);
        QCOMPARE(same, after); // nobody new: the times stay, 나 stays without one

        after.completedBy = {u"가"_s, u"다"_s};
        // 다 is newly ticked and gets 500; 나 was dropped but had no time to lose; 가 keeps 100.
        const Homework ticked = withDoneTimes(before, after, 500);
        QCOMPARE(ticked.doneAt, (OrderedMap<QString, qint64>{{u"가"_s, 100}, {u"다"_s, 500}}));

        // Unticking and ticking again gives a fresh time.
        Homework unticked = ticked;
        unticked.completedBy = {u"다"_s};
        // Unticking 가 removes 가's 100, so re-ticking at 700 records 700, placed after 다.
        unticked = withDoneTimes(ticked, unticked, 600);
        QCOMPARE(unticked.doneAt, (OrderedMap<QString, qint64>{{u"다"_s, 500}}));
        Homework reticked = unticked;
        reticked.completedBy.append(u"가"_s);
        QCOMPARE(withDoneTimes(unticked, reticked, 700).doneAt,
                 (OrderedMap<QString, qint64>{{u"다"_s, 500}, {u"가"_s, 700}}));
    }

    void backdate_data() {
        QTest::addColumn<std::optional<qint64>>("before");
        QTest::addColumn<qint64>("completed");
        QTest::addColumn<qint64>("expected");
        // The last minute of the due day, 23:59 on 10 March, is where a late completion is moved
        // back to.
        const qint64 dueEnd = msAt(2025, 3, 10, 23, 59);
        // Only an item that was not complete before and becomes complete after the due day is
        // backdated; completion on the day, or an item already complete before, keeps its time.
        QTest::newRow("two days late") << std::optional<qint64>() << msAt(2025, 3, 12, 10) << dueEnd;
        QTest::newRow("on the due day") << std::optional<qint64>() << msAt(2025, 3, 10, 15) << msAt(2025, 3, 10, 15);
        QTest::newRow("already complete before")
            << std::optional<qint64>(1) << msAt(2025, 3, 12, 10) << msAt(2025, 3, 12, 10);
    }
    void backdate() {
        QFETCH(std::optional<qint64>, before);
        QFETCH(qint64, completed);
        QFETCH(qint64, expected);
        Homework b = dueOn(u"20250310"_s);
        b.completedAt = before;
        Homework a = dueOn(u"20250310"_s);
        a.completedAt = completed;
        QCOMPARE(backdateAbsenceCompletion(b, a).completedAt, std::optional<qint64>(expected));
        a.due = u"10 March"_s; // altered file: keep the real time rather than fail
        QCOMPARE(backdateAbsenceCompletion(b, a).completedAt, std::optional<qint64>(completed));
    }

    void marks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<HomeworkMark>("mark");
        QTest::newRow("pass wins") << u"가"_s << HomeworkMark::pass;
        QTest::newRow("late and done") << u"나"_s << HomeworkMark::madeUp;
        QTest::newRow("done") << u"다"_s << HomeworkMark::done;
        QTest::newRow("away in attendance") << u"라"_s << HomeworkMark::absent;
        QTest::newRow("late not done") << u"마"_s << HomeworkMark::missing;
        QTest::newRow("nothing yet") << u"바"_s << HomeworkMark::waiting;
    }
    void marks() {
        QFETCH(QString, name);
        QFETCH(HomeworkMark, mark);
        Homework h = dueOn(u"20250310"_s);
        h.done = true; // finishing by hand changes no mark
        h.completedBy = {u"가"_s, u"나"_s, u"다"_s};
        h.passUsedBy = {u"가"_s};
        h.lateBy = {u"나"_s, u"마"_s, u"가"_s};
        const QList<AttendanceEntry> attendance{entry(u"라"_s, u"field"_s, u"20250310"_s, u"20250310"_s),
                                                entry(u"다"_s, u"absent"_s, u"20250310"_s, u"20250310"_s)};
        // Precedence read off the rows: a used pass beats late and done, late and done gives
        // madeUp, done beats an attendance absence, an absence beats waiting, and late without
        // done is missing.
        QCOMPARE(homeworkMarkOf(h, attendance, name), mark);
    }

    void absences() {
        Homework h = dueOn(u"20250310"_s);
        h.absentBy = {u"다"_s, u"가"_s, u"마"_s};
        h.presentBy = {u"마"_s};
        const QList<AttendanceEntry> attendance{
            entry(u"가"_s, u"absent"_s, u"20250310"_s, u"20250310"_s, u"sick"_s),
            entry(u"나"_s, u"field"_s, u"20250310"_s, u"20250310"_s),
            entry(u"나"_s, u"absent"_s, u"20250309"_s, u"20250311"_s),
            entry(u"라"_s, u"late"_s, u"20250310"_s, u"20250310"_s),
        };
        // Attendance first with its label (a student's later entry wins), then marks by hand.
        const QList<AbsenceNote> expected{{u"나"_s, u"결석"_s}, {u"가"_s, u"질병 결석"_s}, {u"다"_s, u"결석"_s}};
        // 나's field entry comes before the absent span and the later entry supplies the label; 가's
        // sick reason gives its own label; of the hand marks, 다 follows, 가 is already listed and 마
        // is dropped by presentBy.
        QCOMPARE(absenceNotes(h, attendance), expected);
        // A late entry is no absence, so 라 gets an empty label.
        QCOMPARE(absenceLabelOf(h, attendance, u"라"_s), u""_s);
        QVERIFY(!isAbsentFor(h, attendance, u"마"_s));

        // Without a day the attendance makes nobody absent.
        Homework undated{.id = u"u"_s, .absentBy = {u"다"_s}};
        // Without a due day only absentBy counts, so 가 and 나 are not absent despite their entries.
        QCOMPARE(absentStudents(undated, attendance), QStringList{u"다"_s});
    }

    void toggles_data() {
        QTest::addColumn<QStringList>("absentBy");
        QTest::addColumn<QStringList>("presentBy");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("newAbsentBy");
        QTest::addColumn<QStringList>("newPresentBy");
        QTest::newRow("away in attendance: override")
            << QStringList{} << QStringList{} << u"나"_s << QStringList{} << QStringList{u"나"_s};
        QTest::newRow("overridden: absent again")
            << QStringList{} << QStringList{u"나"_s} << u"나"_s << QStringList{} << QStringList{};
        QTest::newRow("mark by hand") << QStringList{} << QStringList{} << u"가"_s << QStringList{u"가"_s}
                                      << QStringList{};
        QTest::newRow("unmark by hand") << QStringList{u"가"_s, u"다"_s} << QStringList{} << u"가"_s
                                        << QStringList{u"다"_s} << QStringList{};
    }
    void toggles() {
        QFETCH(QStringList, absentBy);
        QFETCH(QStringList, presentBy);
        QFETCH(QString, name);
        QFETCH(QStringList, newAbsentBy);
        QFETCH(QStringList, newPresentBy);
        Homework h = dueOn(u"20250310"_s);
        h.absentBy = absentBy;
        h.presentBy = presentBy;
        // Only 나 is absent in attendance: toggling 나 adds or removes a presentBy override and
        // leaves absentBy alone, while toggling 가 adds to or removes from absentBy.
        const QList<AttendanceEntry> attendance{entry(u"나"_s, u"absent"_s, u"20250310"_s, u"20250310"_s)};
        QCOMPARE(toggledAbsence(h, attendance, name), (ToggledAbsence{newAbsentBy, newPresentBy}));
    }

    void makeupLabel() {
        Homework h = dueOn(u"20250310"_s);
        QVERIFY(!makeupDueLabel(h));
        h.makeupDue = u"20250310"_s;
        // The label gives month and day without leading zeros and the weekday of 10 March 2025, a
        // Monday.
        QCOMPARE(makeupDueLabel(h), std::optional<QString>(u"3/10(월)까지"_s));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestHomeworkStatus)
#include "tst_homework_status.moc"
