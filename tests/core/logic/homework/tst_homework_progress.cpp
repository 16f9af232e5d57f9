#include "core/logic/homework/attendance_by_day.h"
#include "core/logic/homework/homework.h"
#include "core/logic/homework/homework_absence.h"
#include "core/logic/homework/homework_progress.h"

#include <QTest>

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
        // The same student away for a whole term under another reason, listed first: a later entry of a
        // student wins, so the index must hand the entries over in the list's order.
        AttendanceEntry term;
        term.student = u"나래"_s;
        term.from = u"20250102"_s;
        term.to = u"20250620"_s;
        term.reason = u"excused"_s;
        c.attendance = {term, away, handEdited};
        for (const QString& due : {u"20250228"_s, u"20250229"_s, u"20250303"_s, u"20250304"_s, u"20250306"_s}) {
            Homework h;
            h.id = due;
            h.due = due;
            h.lateBy = {u"가온"_s, u"가 남"_s};
            h.completedBy = {u"다솜"_s};
            c.homework.append(h);
        }
        const HomeworkProgress bound = homeworkProgressOf(c);
        for (const Homework& h : c.homework) {
            QCOMPARE(bound.owingStudents(h), owingStudents(h, c.students, c.studentJoined, c.attendance));
            QCOMPARE(bound.requiredStudents(h), requiredStudents(h, c.students, c.studentJoined, c.attendance));
            QCOMPARE(bound.isComplete(h), isComplete(h, c.students, c.studentJoined, c.attendance));
        }
        const AttendanceByDay index(c.attendance);
        for (const QString& due : {u"20250228"_s, u"20250229"_s, u"20250303"_s, u"20250230"_s, u"2025-3-3"_s}) {
            Homework h;
            h.due = due;
            QCOMPARE(absenceNotes(h, index.of(h)), absenceNotes(h, c.attendance));
        }
        QCOMPARE(absenceNotes(Homework{}, index.of(Homework{})), absenceNotes(Homework{}, c.attendance));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestHomeworkProgress)
#include "tst_homework_progress.moc"
