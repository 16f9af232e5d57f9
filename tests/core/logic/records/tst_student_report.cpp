/*
 * Checks the per-student report built from the shared class fixture: the day ranges a record span
 * covers, attendance tallies over school days, the assembled month, whole and empty reports,
 * partners drawn from notes, and seat history from pairing logs. Each test object loads one
 * AppConfig into m_class. Most tests pass that config to buildStudentReport through sourcesOf with
 * a fixed today. Days are eight-character year-month-day texts, and the unbounded range is written
 * as all zeros to all nines.
 */
#include "class_records_fixture.h"
#include "core/logic/homework/attendance.h"
#include "core/logic/records/student_report.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Collects the id of each record in list order, so one comparison checks both which records were
// kept and how they were ordered.
template <class R> QStringList idsOf(const QList<R>& list) {
    QStringList ids;
    for (const R& r : list)
        ids.append(r.id);
    return ids;
}

// Flattens the values in the map's own key order, so comparing the list checks each count by its
// position.
QList<qint64> valuesOf(const OrderedMap<QString, qint64>& map) {
    QList<qint64> values;
    for (const auto& [key, value] : map)
        values.append(value);
    return values;
}

// Copies the config fields one by one into ReportSources and adds the today that spans are
// measured from; studentJoined feeds the joined field.
ReportSources sourcesOf(const AppConfig& c, const QString& today) {
    return ReportSources{.attendance = c.attendance,
                         .homework = c.homework,
                         .joined = c.studentJoined,
                         .notes = c.notes,
                         .pairings = c.pairings,
                         .passes = c.passes,
                         .roleTerms = c.roleTerms,
                         .roles = c.roles,
                         .students = c.students,
                         .today = today};
}

} // namespace

// Qt Test runs each private slot as a case; a slot ending in _data fills the rows that the slot of
// the same name reads with QFETCH.
class TestStudentReport : public QObject {
    Q_OBJECT

    const AppConfig m_class = test::classRecords();

private Q_SLOTS:
    // Terms split the year at 1 September and 1 March. A January today falls in the term from
    // 20240901 to the end of February, and the 2023 autumn row shows that term ending on 29
    // February in a leap year. A month span runs from its first day to its last.
    void spanRanges_data() {
        QTest::addColumn<RecordSpan>("span");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("winter term") << RecordSpan::term << u"20250115"_s << u"20240901"_s << u"20250228"_s;
        QTest::newRow("autumn term, leap February")
            << RecordSpan::term << u"20231120"_s << u"20230901"_s << u"20240229"_s;
        QTest::newRow("spring term") << RecordSpan::term << u"20240310"_s << u"20240301"_s << u"20240831"_s;
        QTest::newRow("leap month") << RecordSpan::month << u"20240205"_s << u"20240201"_s << u"20240229"_s;
        QTest::newRow("December") << RecordSpan::month << u"20241231"_s << u"20241201"_s << u"20241231"_s;
        // Without a today a month cannot be placed, so the span widens to the open range, the same
        // range the all span gives.
        QTest::newRow("no today") << RecordSpan::month << QString() << u"00000000"_s << u"99999999"_s;
        QTest::newRow("all") << RecordSpan::all << u"20250115"_s << u"00000000"_s << u"99999999"_s;
    }
    void spanRanges() {
        QFETCH(RecordSpan, span);
        QFETCH(QString, today);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(spanRange(span, today), (DayRange{from, to}));
    }

    void spanTests() {
        const DayRange all = spanRange(RecordSpan::all, QString());
        QVERIFY(inSpan(u"20250101"_s, all));
        QVERIFY(!inSpan(u"2025031"_s, all)); // seven characters are never a day
        // spanTouches is true when the from-to pair overlaps the range on any day: 28 February to
        // 3 March reaches into March, while a pair ending on 28 February does not.
        QVERIFY(spanTouches(u"20250228"_s, u"20250303"_s, DayRange{u"20250301"_s, u"20250331"_s}));
        QVERIFY(!spanTouches(u"20250201"_s, u"20250228"_s, DayRange{u"20250301"_s, u"20250331"_s}));
        // A late-evening instant must still give its own day, here 5 March at 23:00.
        QCOMPARE(ymdOfMillis(test::msAt(2025, 3, 5, 23)), u"20250305"_s);
    }

    void attendanceCountsSchoolDaysInTheRange() {
        // 가영's field trip runs from Friday 14 March to Tuesday 18 March.
        const AttendanceTally march =
            attendanceTallyOf(m_class.attendance, u"가영"_s, spanRange(RecordSpan::month, u"20250320"_s));
        // Tallies count school days: the trip from Friday 14 to Tuesday 18 March gives 3, for the
        // 14th, 17th and 18th, with the weekend skipped. byKind keeps its four known kinds in a
        // fixed order even when some are zero.
        QCOMPARE(march.byKind.keys(), (QList<QString>{u"field"_s, u"absent"_s, u"late"_s, u"early"_s}));
        QCOMPARE(march.byKind.value(u"field"_s), 3);
        // days sums every kind, while awayDays leaves out kinds that do not keep the student out
        // of class.
        QCOMPARE(march.days(), 3);
        QCOMPARE(march.awayDays(), 3);
        QCOMPARE(idsOf(march.entries), QStringList{u"a2"_s});

        // Cutting the range at Monday 17 March drops the 18th and leaves the Friday and the
        // Monday.
        const AttendanceTally toMonday =
            attendanceTallyOf(m_class.attendance, u"가영"_s, {u"20250301"_s, u"20250317"_s});
        QCOMPARE(toMonday.byKind.value(u"field"_s), 2);

        const AttendanceTally ever =
            attendanceTallyOf(m_class.attendance, u"가영"_s, spanRange(RecordSpan::all, QString()));
        // a3 is missing from the March tally, so only the all span picks it up.
        QCOMPARE(idsOf(ever.entries), (QStringList{u"a2"_s, u"a3"_s}));
        QCOMPARE(ever.days(), 4);
        QCOMPARE(ever.awayDays(), 3); // a late arrival is not away

        // A kind outside the known four is appended after them instead of being dropped, and its
        // single day still counts.
        AttendanceEntry odd{.student = u"가영"_s, .kind = u"trip"_s, .from = u"20250303"_s, .to = u"20250303"_s};
        const AttendanceTally withOdd = attendanceTallyOf({odd}, u"가영"_s, spanRange(RecordSpan::all, QString()));
        QCOMPARE(withOdd.byKind.keys().last(), u"trip"_s);
        QCOMPARE(withOdd.days(), 1);

        // An end damaged to "99999999" counts a school year's days at most.
        AttendanceEntry endless{.student = u"가영"_s, .kind = u"sick"_s, .from = u"20250303"_s, .to = u"99999999"_s};
        const AttendanceTally withEndless =
            attendanceTallyOf({endless}, u"가영"_s, spanRange(RecordSpan::all, QString()));
        // The expected cap is the school-day count from the entry's start through 20260406.
        QCOMPARE(withEndless.days(), qint64(schoolDaysOfSpan(u"20250303"_s, u"20260406"_s).size()));
    }

    void monthReport() {
        // Today 15 March with the month span gives the March range. Lists put later records first,
        // as the whole report shows with the February p3 placed after the March p1 and p2.
        const StudentReport r = buildStudentReport(sourcesOf(m_class, u"20250315"_s), RecordSpan::month, u"가영"_s);
        QCOMPARE(r.range, (DayRange{u"20250301"_s, u"20250331"_s}));
        QCOMPARE(idsOf(r.notes), (QStringList{u"n2"_s, u"n1"_s}));
        // The keys are praise, help, conflict, scold and etc, so the 1s are one praise note and
        // one conflict note, which goodCount and badCount report as one each.
        QCOMPARE(valuesOf(r.countsByKind), (QList<qint64>{1, 0, 1, 0, 0}));
        QCOMPARE(r.goodCount, 1);
        QCOMPARE(r.badCount, 1);
        QStringList logIds;
        for (const HomeworkLog& entry : r.homeworkLog)
            logIds.append(entry.homework.id);
        QCOMPARE(logIds, (QStringList{u"h2"_s, u"h1"_s})); // the undated h3 only counts for all
        // Both counts stay 2 in the whole report as well, so the undated h3 adds nothing to the
        // submit rate.
        QCOMPARE(r.submitted, (SubmitRate{2, 2}));
        QCOMPARE(r.markTally.value(HomeworkMark::done), 2);
        QCOMPARE(r.attendance.days(), 3);
        QCOMPARE(r.passBalance, 1);                                 // homework passes: +2 −1
        QCOMPARE(idsOf(r.passes), (QStringList{u"p2"_s, u"p1"_s})); // p3 is from February
        QCOMPARE(r.coupons, 1);                                     // h2, completed on time
        // Only the role dated 3 March falls in the range; roles holds the current role names
        // separately from the dated past ones.
        QCOMPARE(r.pastRoles, (QList<PastRole>{{u"칠판"_s, u"20250303"_s}}));
        QCOMPARE(r.roles, (QStringList{u"우유"_s, u"화분"_s}));
        QCOMPARE(idsOf(r.pairingLogs), (QStringList{u"l2"_s, u"l1"_s}));
        // The whole report has five pairing logs and still gives 2, so a partner met in several
        // logs is not counted again.
        QCOMPARE(r.partnersMet, 2);
    }

    void wholeReport() {
        // The all span keeps the same today but drops both bounds, so February records and the
        // undated homework join in.
        const StudentReport r = buildStudentReport(sourcesOf(m_class, u"20250315"_s), RecordSpan::all, u"가영"_s);
        QCOMPARE(idsOf(r.notes), (QStringList{u"n2"_s, u"n3"_s, u"n1"_s})); // n4's day has seven characters
        QCOMPARE(r.goodCount, 1);
        QCOMPARE(r.badCount, 2);
        QCOMPARE(r.homeworkLog.size(), 3);
        // The third log entry, the undated h3, supplies the one waiting mark.
        QCOMPARE(r.markTally.value(HomeworkMark::waiting), 1);
        QCOMPARE(r.submitted, (SubmitRate{2, 2}));
        QCOMPARE(r.attendance.days(), 4);
        QCOMPARE(idsOf(r.passes), (QStringList{u"p2"_s, u"p1"_s, u"p3"_s}));
        QCOMPARE(r.passBalance, 1);
        QCOMPARE(r.pastRoles, (QList<PastRole>{{u"우유"_s, u"20250901"_s}, {u"칠판"_s, u"20250303"_s}}));
        // l3 and l4 appear here although the seat history leaves them out, so this list is not
        // limited to logs that seat the student.
        QCOMPARE(idsOf(r.pairingLogs), (QStringList{u"l2"_s, u"l1"_s, u"l5"_s, u"l4"_s, u"l3"_s}));
        QCOMPARE(r.partnersMet, 2);
    }

    void emptyReport() {
        // A student with no records in the fixture still gets every count key, each at zero,
        // instead of empty maps.
        const StudentReport r = buildStudentReport(sourcesOf(m_class, u"20250315"_s), RecordSpan::term, u"마루"_s);
        QCOMPARE(r.countsByKind.keys(), (QList<QString>{u"praise"_s, u"help"_s, u"conflict"_s, u"scold"_s, u"etc"_s}));
        QCOMPARE(valuesOf(r.countsByKind), (QList<qint64>{0, 0, 0, 0, 0}));
        // markTally's plain values() show six marks, all starting at zero.
        QCOMPARE(r.markTally.values(), (QList<qint64>{0, 0, 0, 0, 0, 0}));
        QCOMPARE(valuesOf(r.attendance.byKind), (QList<qint64>{0, 0, 0, 0}));
        QVERIFY(r.notes.isEmpty() && r.homeworkLog.isEmpty() && r.passes.isEmpty() && r.roles.isEmpty());
        QCOMPARE(r.submitted, (SubmitRate{0, 0}));
        // One sum checks every scalar at once; a negative passBalance could cancel another nonzero
        // count, but each count is zero here.
        QCOMPARE(r.goodCount + r.badCount + r.passBalance + r.coupons + r.partnersMet, 0);
    }

    // Partners come from the students listed with each note and are counted from both sides. The
    // fixture's one shared bad note appears for each of the two students, but harmed is set only
    // on the side of the student the note is about.
    void partnersInNotes() {
        QCOMPARE(notePartnersOf(m_class.notes, u"가영"_s),
                 (QList<NotePartner>{{.name = u"나래"_s, .together = 1, .badTogether = 1, .harmed = 1, .caused = 0}}));
        QCOMPARE(notePartnersOf(m_class.notes, u"나래"_s),
                 (QList<NotePartner>{{.name = u"가영"_s, .together = 1, .badTogether = 1}}));

        // The first note lists its own student among the partners, and the second has an empty
        // name; both are skipped, which leaves two partners.
        const QList<StudentNote> more{
            StudentNote{.student = u"가"_s, .kind = u"praise"_s, .withStudents = {u"다"_s, u"나"_s, u"가"_s}},
            StudentNote{.student = u"나"_s, .kind = u"scold"_s, .withStudents = {u"가"_s, u""_s}},
        };
        const QList<NotePartner> order = notePartnersOf(more, u"가"_s);
        QCOMPARE(order.size(), 2);
        QCOMPARE(order[0].name, u"나"_s); // one quarrel comes first
        // together is 2 because this partner is listed on the praise note and also wrote the scold
        // note that lists the student.
        QCOMPARE(order[0].together, 2);
        QCOMPARE(order[1].name, u"다"_s);
    }

    void seatsAndGroupsRemembered() {
        const QList<SeatMemory> history = seatHistoryOf(m_class.pairings, u"가영"_s);
        QStringList logs;
        for (const SeatMemory& m : history)
            logs.append(m.log.id);
        // l3 has no 가영; in l4's plan she had no place, whatever its desk pairs say.
        QCOMPARE(logs, (QStringList{u"l2"_s, u"l1"_s, u"l5"_s}));
        // The first memory has seat index 0, a desk partner and two neighbours but no group mates.
        // The second has group mates and neither a seat nor a partner.
        QCOMPARE(history[0].seat, std::optional<qint64>(0));
        QCOMPARE(history[0].partner, std::optional(u"다온"_s));
        QCOMPARE(history[0].neighbours, (QStringList{u"다온"_s, u"나래"_s}));
        QVERIFY(history[0].mates.isEmpty());
        QCOMPARE(history[1].mates, QStringList{u"나래"_s});
        QVERIFY(!history[1].seat && !history[1].partner);
        // In l5 the desk partner is also the only neighbour.
        QCOMPARE(history[2].partner, std::optional(u"나래"_s));
        QCOMPARE(history[2].neighbours, QStringList{u"나래"_s});

        // Across the aisle (columns 1 and 2) is a neighbour but not a desk partner.
        const PairingLog wide{.ymd = u"20250401"_s,
                              .seats = SeatSnapshot{.cols = 4,
                                                    .rows = 1,
                                                    .places = {SeatPlace{u"가영"_s, 1}, SeatPlace{u"나래"_s, 2},
                                                               SeatPlace{u"다온"_s, 3}}}};
        // With four columns, desks pair as 0 and 1, and 2 and 3. The student at index 1 has nobody
        // at 0, so there is no partner. Index 2 is next to her and counts as a neighbour, while
        // index 3 is not adjacent and is left out.
        const QList<SeatMemory> aisle = seatHistoryOf({wide}, u"가영"_s);
        QCOMPARE(aisle.size(), 1);
        QCOMPARE(aisle[0].neighbours, QStringList{u"나래"_s});
        QVERIFY(!aisle[0].partner);
    }
};

} // namespace veltro

// QTEST_GUILESS_MAIN supplies a main that runs every slot without a GUI application; the moc
// include compiles the Q_OBJECT metadata for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(veltro::TestStudentReport)
#include "tst_student_report.moc"
