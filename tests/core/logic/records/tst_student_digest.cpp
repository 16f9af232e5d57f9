/*
 * Checks the homework digest and history functions against the hand-worked March class from the
 * shared fixture: which mark each student gets on each homework, a student's log with its tally
 * and submit rate, newest-first lists of homework, passes and praise, the history list's filters
 * and summaries, the student-by-homework grid, and month headings and done days. The class is
 * built once per test object and read through hw(i), where indexes 0 to 3 are h1 to h4.
 */
#include "class_records_fixture.h"
#include "core/logic/records/homework_history.h"
#include "core/logic/records/student_digest.h"
#include "core/logic/calendar/time.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Keeps the list's order so the filters' sorting is checked as well.
QStringList idsOf(const QList<HistorySummary>& list) {
    QStringList ids;
    for (const HistorySummary& s : list)
        ids.append(s.homework.id);
    return ids;
}

// Every mark in kHomeworkMarks gets an empty list first and the given lists then replace those, so
// the expected map has the same keys as markedStudents' result, where an unnamed mark must appear
// with no students.
MarkNames names(std::initializer_list<std::pair<HomeworkMark, QStringList>> given) {
    MarkNames map;
    for (const HomeworkMark mark : kHomeworkMarks)
        map.insert(mark, {});
    for (const auto& [mark, list] : given)
        map.insert(mark, list);
    return map;
}

} // namespace

class TestStudentDigest : public QObject {
    Q_OBJECT

    const AppConfig m_class = test::classRecords();

    const Homework& hw(qsizetype i) const { return m_class.homework[i]; }

private Q_SLOTS:
    void studentsByMark() {
        const auto marked = [&](qsizetype i) {
            return markedStudents(hw(i), m_class.attendance, m_class.students, m_class.studentJoined);
        };
        // markedStudents returns a key for every mark in kHomeworkMarks order, even a mark nobody
        // has.
        QCOMPARE(marked(1).keys(), QList<HomeworkMark>(kHomeworkMarks.cbegin(), kHomeworkMarks.cend()));
        // On h2, 다온 is both ticked and in passUsedBy and is listed under pass alone, while 나래's
        // absence covering the due day puts her under absent.
        QCOMPARE(marked(1), names({{HomeworkMark::pass, {u"다온"_s}},
                                   {HomeworkMark::done, {u"가영"_s}},
                                   {HomeworkMark::absent, {u"나래"_s}}}));
        // 다온 joined after h1's day and 가영 is excluded from h4: neither is in any list.
        QCOMPARE(marked(0), names({{HomeworkMark::done, {u"가영"_s}}, {HomeworkMark::missing, {u"나래"_s}}}));
        // 나래 is ticked and in lateBy, so she is made up; on h1 the same lateBy entry without a
        // tick made her missing, and 다온, in neither list, is waiting.
        QCOMPARE(marked(3), names({{HomeworkMark::madeUp, {u"나래"_s}}, {HomeworkMark::waiting, {u"다온"_s}}}));
    }

    void logTallyAndRate() {
        const QList<HomeworkLog> log =
            homeworkLogOf(m_class.homework, m_class.attendance, m_class.students, m_class.studentJoined, u"나래"_s);
        QStringList order;
        for (const HomeworkLog& entry : log)
            order.append(entry.homework.id);
        // Newest due day first and the undated h3 last.
        QCOMPARE(order, (QStringList{u"h4"_s, u"h2"_s, u"h1"_s, u"h3"_s}));
        QCOMPARE(log[0].mark, HomeworkMark::madeUp);
        QCOMPARE(log[1].mark, HomeworkMark::absent);
        // Only the homework whose due day an absence covers gets a label, built from that absence
        // entry.
        QCOMPARE(log[1].absenceLabel, u"질병 결석"_s);
        QCOMPARE(log[2].absenceLabel, QString());
        QCOMPARE(log[1].ymd(), u"20250312"_s);
        QCOMPARE(log[3].ymd(), QString());

        const MarkCounts tally = tallyMarks(log);
        // Counts follow kHomeworkMarks order; 나래 has four different marks once each and none of
        // the other two.
        QCOMPARE(tally.values(), (QList<qint64>{0, 1, 0, 1, 1, 1}));
        // Made-up h4 counts as submitted and missing h1 as not; absent h2 and waiting h3 are left
        // out, giving 1 of 2.
        QCOMPARE(submitRate(log), (SubmitRate{1, 2}));

        const QList<HomeworkLog> gayoung =
            homeworkLogOf(m_class.homework, m_class.attendance, m_class.students, m_class.studentJoined, u"가영"_s);
        QCOMPARE(gayoung.size(), 3); // excluded from h4
        // Two done and a waiting h3, which is not counted, give 2 of 2.
        QCOMPARE(submitRate(gayoung), (SubmitRate{2, 2}));
        QCOMPARE(tallyMarks({}).values(), (QList<qint64>{0, 0, 0, 0, 0, 0}));
    }

    void newestFirst() {
        // "made" has no due day and is placed by its creation time, 20 May; "none" has neither and
        // goes last.
        const QList<Homework> list{Homework{.id = u"may"_s, .due = u"20250520"_s}, Homework{.id = u"none"_s},
                                   Homework{.id = u"june"_s, .due = u"20250603"_s},
                                   Homework{.id = u"made"_s, .createdAt = test::msAt(2025, 5, 20, 8)},
                                   Homework{.id = u"may-later"_s, .due = u"20250520"_s, .createdAt = 9}};
        QStringList ids;
        for (const Homework& h : recentHomework(list))
            ids.append(h.id);
        // Same day: the later creation time first.
        QCOMPARE(ids, (QStringList{u"june"_s, u"made"_s, u"may-later"_s, u"may"_s, u"none"_s}));

        QStringList passes;
        for (const PassTxn& txn : passLogOf(m_class.passes, u"가영"_s))
            passes.append(txn.id);
        // Newest first by time; 나래's p4 is left out.
        QCOMPARE(passes, (QStringList{u"p2"_s, u"p1"_s, u"p3"_s}));

        QStringList praise;
        for (const StudentNote& note : praiseNotesOf(m_class.notes, u"가영"_s))
            praise.append(note.id);
        // The "help" note counts along with praise, while the scold and the conflict naming 가영 do
        // not; n4, written at 400, precedes n1 at 100 even though its day has only seven digits.
        QCOMPARE(praise, (QStringList{u"n4"_s, u"n1"_s}));
        QVERIFY(praiseNotesOf(m_class.notes, u"다온"_s).isEmpty()); // an "etc" note is not praise
    }

    void historyListFilters_data() {
        QTest::addColumn<HistoryFilter>("filter");
        QTest::addColumn<std::optional<HomeworkKind>>("kind");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("ids");
        const std::optional<HomeworkKind> any;
        QTest::newRow("all") << HistoryFilter::all << any << QString()
                             << QStringList{u"h4"_s, u"h2"_s, u"h1"_s, u"h3"_s};
        // Only h3, which has no due day, is still open.
        QTest::newRow("open") << HistoryFilter::open << any << QString() << QStringList{u"h3"_s};
        // h2 is settled but still owed by 나래, who was away: make-up, not settled.
        QTest::newRow("makeup") << HistoryFilter::makeup << any << QString() << QStringList{u"h2"_s, u"h1"_s};
        QTest::newRow("settled") << HistoryFilter::settled << any << QString() << QStringList{u"h4"_s};
        QTest::newRow("submissions") << HistoryFilter::all << std::optional(HomeworkKind::submit) << QString()
                                     << QStringList{u"h3"_s};
        // Spaces and case are ignored on both sides when matching, so "받아 쓰기" finds "받아쓰기 5쪽" and
        // " LOG" finds "독서 Log".
        QTest::newRow("spaces ignored") << HistoryFilter::all << any << u"받아 쓰기"_s << QStringList{u"h1"_s};
        QTest::newRow("case ignored") << HistoryFilter::all << any << u" LOG"_s << QStringList{u"h3"_s};
    }
    void historyListFilters() {
        QFETCH(HistoryFilter, filter);
        QFETCH(std::optional<HomeworkKind>, kind);
        QFETCH(QString, search);
        QFETCH(QStringList, ids);
        QCOMPARE(idsOf(homeworkHistory(m_class.homework, m_class.students, m_class.studentJoined, m_class.attendance,
                                       filter, kind, search)),
                 ids);
    }

    void historySummaryFigures() {
        const auto summary = [&](qsizetype i) {
            return summarizeHomework(hw(i), m_class.students, m_class.studentJoined, m_class.attendance);
        };
        const HistorySummary h2 = summary(1);
        QCOMPARE(h2.total(), 2); // three targets less the absent one
        QCOMPARE(h2.done(), 2);  // done and pass
        QVERIFY(h2.settled);
        QCOMPARE(h2.outcome, std::optional(HomeworkOutcome::success));
        // A student away on the due day is left out of the total but still listed as owing the
        // work.
        QCOMPARE(h2.owing, QStringList{u"나래"_s});

        const HistorySummary h1 = summary(0);
        // 다온 joined after h1's due day and is no target, so h1 has two targets and one done, and
        // no outcome is set.
        QCOMPARE(h1.total(), 2);
        QCOMPARE(h1.done(), 1);
        QVERIFY(!h1.outcome);
        const HistorySummary h3 = summary(2);
        // With no due day, every student is counted and the homework stays unsettled.
        QCOMPARE(h3.total(), 3);
        QCOMPARE(h3.done(), 0);
        QVERIFY(!h3.settled);
    }

    void historyGridRows() {
        // Rows go in roster order, and each row has one mark per homework in stored order, h1 to
        // h4, not newest first.
        const QList<HistoryGridRow> grid =
            historyGrid(m_class.homework, m_class.students, m_class.studentJoined, m_class.attendance);
        using M = HomeworkMark;
        const std::optional<M> none;
        QCOMPARE(grid.size(), 3); // the blank roster line makes no row
        QCOMPARE(grid[0].name, u"가영"_s);
        // An empty entry means the student was no target: 가영 is excluded from h4, 다온 had not
        // joined for h1.
        QCOMPARE(grid[0].marks, (QList<std::optional<M>>{M::done, M::done, M::waiting, none}));
        QCOMPARE(grid[1].marks, (QList<std::optional<M>>{M::missing, M::absent, M::waiting, M::madeUp}));
        QCOMPARE(grid[2].marks, (QList<std::optional<M>>{none, M::pass, M::waiting, M::waiting}));
        QCOMPARE(grid[1].missing(), 1);
        QCOMPARE(grid[1].rate(), (SubmitRate{1, 2}));
        QCOMPARE(grid[2].rate(), (SubmitRate{1, 1}));

        const HistoryGridRow mixed{.name = u"x"_s, .marks = {M::done, M::missing, none, M::waiting, M::pass}};
        QCOMPARE(mixed.missing(), 1);
        // Done and pass count as submitted and missing as not, while the empty and waiting entries
        // are skipped: 2 of 3.
        QCOMPARE(mixed.rate(), (SubmitRate{2, 3}));
    }

    void monthHeadingsAndDoneDays() {
        QCOMPARE(historyMonthOf(hw(0)), u"2025년 3월"_s);
        QCOMPARE(historyMonthOf(hw(3)), u"2025년 4월"_s);
        QCOMPARE(historyMonthOf(hw(2)), u"날짜 없음"_s);
        // The heading comes from the due day's year and month; a due day with no date, or one with
        // only seven digits, gets the no-date heading.
        QCOMPARE(historyMonthOf(Homework{.due = u"2025031"_s}), u"날짜 없음"_s);

        // The day comes from doneAt, a 3/5 15:00 time giving 20250305; the last field is false for
        // 가영, done on her due day, and true for 나래 on h4, done a day after 4/2.
        QCOMPARE(doneDayOf(hw(0), u"가영"_s), (std::optional(DoneDay{u"20250305"_s, dateLabel(u"20250305"_s), false})));
        QCOMPARE(doneDayOf(hw(3), u"나래"_s), (std::optional(DoneDay{u"20250403"_s, dateLabel(u"20250403"_s), true})));
        QVERIFY(!doneDayOf(hw(0), u"나래"_s)); // a time left in doneAt without a tick
        QVERIFY(!doneDayOf(hw(1), u"다온"_s)); // ticked without a recorded time
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestStudentDigest)
#include "tst_student_digest.moc"
