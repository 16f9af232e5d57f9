#include "core/logic/homework/attendance.h"
#include "core/logic/homework/attendance_by_day.h"
#include "core/logic/homework/homework.h"
#include "core/logic/homework/homework_absence.h"
#include "core/logic/homework/homework_progress.h"

#include <QTest>
#include <functional>
#include <thread>
#include <tuple>

using namespace Qt::StringLiterals;

namespace veltro {

// The rules bound for the board answer exactly as the homework rules over the whole document.
class TestHomeworkProgress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void boundRulesMatchTheRules() {
        AppConfig c;
        // An odd line that cleans differently a second time, and an ordinary numbered roster.
        c.students = {u"1 가온"_s, u"2 나래 여"_s, u"가 남 남"_s, u"4. 다솜"_s};
        c.studentJoined.insert(u"다솜"_s, u"20250305"_s);
        AttendanceEntry away;
        away.student = u"나래"_s;
        away.from = u"20250303"_s;
        away.to = u"20250304"_s;
        AttendanceEntry handEdited; // a day not on the calendar, compared as text by the rules
        handEdited.student = u"가온"_s;
        handEdited.from = u"20250228"_s;
        handEdited.to = u"20250230"_s;
        AttendanceEntry longAway; // longer than the days an entry is spread over
        longAway.student = u"다솜"_s;
        longAway.kind = u"field"_s;
        longAway.from = u"20241201"_s;
        longAway.to = u"20250303"_s;
        AttendanceEntry sickFirst; // two entries of one student on one day: the later one's label stands
        sickFirst.student = u"가 남"_s;
        sickFirst.reason = u"sick"_s;
        sickFirst.from = sickFirst.to = u"20250304"_s;
        AttendanceEntry unexcusedLater = sickFirst;
        unexcusedLater.reason = u"unexcused"_s;
        c.attendance = {sickFirst, away, longAway, handEdited, unexcusedLater};
        for (const QString& due : {u"20250228"_s, u"20250229"_s, u"20250303"_s, u"20250304"_s, u"20250306"_s,
                                   u"2025-3-1"_s}) {
            Homework h;
            h.id = due;
            h.due = due;
            h.lateBy = {u"가온"_s, u"가 남"_s};
            h.completedBy = {u"다솜"_s};
            c.homework.append(h);
        }
        // Marked present while away by the attendance, marked absent by hand, and a name off the roster.
        Homework marked = c.homework.at(3);
        marked.id = u"marked"_s;
        marked.presentBy = {u"나래"_s};
        marked.absentBy = {u"가온"_s, u"없는 이름"_s};
        c.homework.append(marked);
        // Nobody marked late: open until all have done it, or until it is finished by hand.
        Homework open = c.homework.at(2);
        open.id = u"open"_s;
        open.lateBy.clear();
        c.homework.append(open);
        open.id = u"finished"_s;
        open.done = true;
        c.homework.append(open);
        const HomeworkProgress bound = homeworkProgressOf(c);
        // The required are the targets not on the absent list.
        for (const Homework& h : std::as_const(c.homework)) {
            const QStringList absent = absentStudents(h, c.attendance);
            QStringList present;
            for (const QString& name : targetStudents(h, c.students, c.studentJoined)) {
                if (!absent.contains(name))
                    present << name;
            }
            QCOMPARE(requiredStudents(h, c.students, c.studentJoined, c.attendance), present);
        }
        const AttendanceByDay byDay(c.attendance);
        for (const Homework& h : c.homework) {
            QCOMPARE(absenceNotes(h, byDay.of(h)), absenceNotes(h, c.attendance));
            QCOMPARE(bound.owingStudents(h), owingStudents(h, c.students, c.studentJoined, c.attendance));
            QCOMPARE(bound.requiredStudents(h), requiredStudents(h, c.students, c.studentJoined, c.attendance));
            QCOMPARE(bound.isComplete(h), isComplete(h, c.students, c.studentJoined, c.attendance));
            QCOMPARE(isPending(h, c.students, c.studentJoined, byDay),
                     !isSettled(h, c.students, c.studentJoined, c.attendance) ||
                         !owingStudents(h, c.students, c.studentJoined, c.attendance).isEmpty());
        }
        const AttendanceByDay index(c.attendance);
        for (const QString& due : {u"20250228"_s, u"20250229"_s, u"20250303"_s, u"20250230"_s, u"2025-3-3"_s}) {
            Homework h;
            h.due = due;
            QCOMPARE(absenceNotes(h, index.of(h)), absenceNotes(h, c.attendance));
        }
        QCOMPARE(absenceNotes(Homework{}, index.of(Homework{})), absenceNotes(Homework{}, c.attendance));
    }

    // The day index hands out exactly the entries a walk over the list finds covering the day, in the
    // list's order, whatever the day texts look like.
    void dayIndexMatchesAWalk() {
        const auto make = [](const QString& student, const QString& from, const QString& to) {
            AttendanceEntry e;
            e.id = student + from + to;
            e.student = student;
            e.from = from;
            e.to = to;
            return e;
        };
        const QList<AttendanceEntry> list = {
            make(u"가온"_s, u"20250303"_s, u"20250305"_s),
            make(u"나래"_s, u"20250228"_s, u"20250230"_s), // not on the calendar: compared as text
            make(u"가온"_s, u"20250304"_s, u"20250304"_s), // the same student again, after the text one
            make(u"다솜"_s, u"20250101"_s, u"20250601"_s), // longer than any spreading
            make(u"라온"_s, u"20250306"_s, u"20250303"_s), // backwards: covers nothing
            make(u"마루"_s, u"20250304"_s, QString()),
            make(u"바다"_s, u"2025034"_s, u"20250310"_s),
        };
        // The whole list, and the entries that all spread over their days (the days' lists kept ahead).
        const QList<AttendanceEntry> spread{list.at(0), list.at(2), list.at(4)};
        for (const QList<AttendanceEntry>& entries : {list, spread}) {
            const AttendanceByDay index(entries);
            for (const QString& day : {u"20250228"_s, u"20250229"_s, u"20250230"_s, u"20250303"_s, u"20250304"_s,
                                       u"20250305"_s, u"20250306"_s, u"20250401"_s, u"2025034"_s, QString()}) {
                QList<AttendanceEntry> walked;
                for (const AttendanceEntry& e : entries)
                    if (covers(e, day))
                        walked << e;
                QCOMPARE(index.on(day), walked);
            }
            Homework none; // no due day and no creation time
            QVERIFY(index.of(none).isEmpty());
        }
    }

    // Answers asked through the index again after each change of the attendance are those a thread that never
    // answered before gives: a change on the item's day (an entry added, edited in place, taken out) reaches
    // them, and one on another day leaves them as they were.
    void answersThroughTheIndexFollowTheDay() {
        const QStringList roster{u"1 가"_s, u"2 나"_s, u"3 다"_s};
        const Homework h{.id = u"h"_s, .due = u"20250310"_s, .completedBy = {u"가"_s, u"나"_s}};
        const auto away = [](const QString& student, const QString& day) {
            AttendanceEntry e;
            e.id = student + day;
            e.student = student;
            e.from = e.to = day;
            return e;
        };
        QList<AttendanceEntry> list;
        const QList<std::function<void()>> changes = {
            [&] { list.append(away(u"다"_s, u"20250310"_s)); },
            [&] { list.append(away(u"가"_s, u"20250311"_s)); },
            [&] { list[0].student = u"나"_s; },
            [&] { list.removeFirst(); },
            [&] { list << away(u"다"_s, u"20250310"_s) << away(u"나"_s, u"20250310"_s); },
            [&] { list.removeLast(); },
        };
        for (qsizetype step = 0; step <= changes.size(); ++step) {
            const AttendanceByDay index(list);
            const auto answers = [&](const auto& attendance) {
                return std::tuple(isComplete(h, roster, {}, attendance), isSettled(h, roster, {}, attendance),
                                  requiredStudents(h, roster, {}, attendance), owingStudents(h, roster, {}, attendance),
                                  homeworkOutcome(h, roster, {}, attendance));
            };
            decltype(answers(list)) fresh;
            std::thread([&] { fresh = answers(list); }).join();
            QVERIFY2(answers(index) == fresh, QByteArray::number(step).constData());
            if (step < changes.size())
                changes[step]();
        }
    }

    // The kept index serves the same list again, and never a list changed since, in place or in a copy.
    void keptIndexFollowsTheList() {
        AttendanceEntry e;
        e.student = u"가온"_s;
        e.from = e.to = u"20250303"_s;
        QList<AttendanceEntry> list{e};
        const auto first = AttendanceByDay::kept(list);
        QCOMPARE(AttendanceByDay::kept(list), first);
        QCOMPARE(AttendanceByDay::kept(QList<AttendanceEntry>(list)), first); // a copy shares the entries
        list[0].student = u"나래"_s;                                          // edited where it stands
        QCOMPARE(AttendanceByDay::kept(list)->on(u"20250303"_s).constFirst().student, u"나래"_s);
        list.append(e);
        QCOMPARE(AttendanceByDay::kept(list)->on(u"20250303"_s).size(), 2);
        QCOMPARE(first->on(u"20250303"_s).constFirst().student, u"가온"_s); // a holder keeps what it asked about
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestHomeworkProgress)
#include "tst_homework_progress.moc"
