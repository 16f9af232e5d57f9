/*
 * Tests the note and seating record helpers against small classes built inline: how note kinds
 * fall back and are counted, whose notes a student sees, the class overview and its agreement with
 * per-student figures, monthly tallies, when two seats count as a desk pair or as near, partner
 * lists, and how a past group or seat log is restored against today's roster. The three helpers
 * fill StudentNote and PairingLog positionally, so their argument order follows those types' field
 * order.
 */
#include "core/logic/records/behaviour.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The id is "n" followed by the time, so two notes written at the same moment share an id; the
// fourth field always takes the same text and the sides map stays empty.
StudentNote note(const QString& student, const QString& kind, const QString& ymd, qint64 at,
                 const QStringList& with = {}) {
    return StudentNote{u"n%1"_s.arg(at), student, kind, u"메모"_s, ymd, at, with, {}};
}

// The day serves as both id and date, the time is 0, there are no desk groups, and the snapshot
// always has two rows with its third field left empty.
PairingLog seatLog(const QString& ymd, qint64 cols, const QList<SeatPlace>& places) {
    return PairingLog{ymd, PairingKind::seat, ymd, 0, {}, SeatSnapshot{cols, 2, {}, places}};
}

// The id is the day itself, so two group logs on one day carry the same id; std::nullopt means the
// log has no seat plan.
PairingLog groupLog(const QString& ymd, qint64 at, const QList<QStringList>& groups) {
    return PairingLog{ymd, PairingKind::group, ymd, at, groups, std::nullopt};
}

} // namespace

class TestBehaviour : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty or unknown kind reads as "etc" in noteKind, but countByKind still counts a note
    // under its own unknown kind: one "odd" note gives the five fixed kinds at zero, then "odd" at
    // 1, and "etc" stays 0.
    void kinds() {
        QCOMPARE(noteKind(QString()).id, u"etc"_s);
        QCOMPARE(noteKind(u"7"_s).id, u"etc"_s);
        QCOMPARE(noteKind(u"scold"_s).mark, u"📢"_s);
        const KindCounts counts = countByKind({note(u"가"_s, u"odd"_s, u"20250301"_s, 1)});
        QCOMPARE(counts.keys(), (QStringList{u"praise"_s, u"help"_s, u"conflict"_s, u"scold"_s, u"etc"_s, u"odd"_s}));
        QCOMPARE(counts.value(u"odd"_s), 1);
        QCOMPARE(counts.value(u"etc"_s), 0);
    }

    void notesAndSummary() {
        const QList<StudentNote> notes{note(u"가"_s, u"conflict"_s, u"20250301"_s, 5, {u"나"_s, u"다"_s}),
                                       note(u"나"_s, u"praise"_s, u"20250302"_s, 9),
                                       note(u"다"_s, u"etc"_s, u"20250303"_s, 1)};
        // 나 wrote one note and is named in the conflict note's partner list, so both reach 나;
        // newest is judged by the time field, 9 before 5.
        const auto ofB = notesOf(notes, u"나"_s);
        QCOMPARE(ofB.size(), 2);
        QCOMPARE(ofB.first().at, 9); // newest written first
        const QList<PairingLog> logs{groupLog(u"20250301"_s, 0, {{u"가"_s, u"나"_s}, {u"다"_s}})};
        const auto summary = classSummary({u"가"_s, u"나"_s, u"다"_s}, notes, logs);
        QCOMPARE(summary.at(1).bad, 1); // the quarrel counts for everyone in it
        QCOMPARE(summary.at(1).good, 1);
        QCOMPARE(summary.at(2).bad, 1);
        QCOMPARE(summary.at(2).good + summary.at(2).bad, 1); // etc is neither
        // One group log holding {가, 나} and {다}: 가 met one partner, and 다, alone in its group, met
        // none.
        QCOMPARE(summary.at(0).partnersMet, 1);
        QCOMPARE(summary.at(2).partnersMet, 0);
    }

    // The class overview's line for a student holds the same figures as that student's own notes and
    // partners: kinds of no row in the order they were written, names listed twice or beside the note's own
    // student, classmates no longer on the roster, empty seats and a seat log without a plan.
    void summaryAgreesWithEachStudent() {
        // Two notes share the time 5 and so the id "n5"; the "later" note names 가 twice and 나
        // beside its own writer 나, and the conflict note names 떠난, who is not on the roster.
        const QList<StudentNote> notes{
            note(u"가"_s, u"odd"_s, u"20250301"_s, 3),
            note(u"나"_s, u"later"_s, u"20250302"_s, 7, {u"가"_s, u"가"_s, u"나"_s}),
            note(u"다"_s, u"conflict"_s, u"20250303"_s, 5, {u"떠난"_s, u"나"_s}),
            note(u"가"_s, u"praise"_s, u"20250304"_s, 5),
            note(u"라"_s, QString(), u"20250305"_s, 1),
        };
        // A seat-kind log with no snapshot, made by switching the kind of a group log.
        PairingLog noPlan = groupLog(u"20250303"_s, 2, {{u"라"_s, u"다"_s}});
        noPlan.kind = PairingKind::seat;
        // The first plan holds an empty name at place 2 and 떠난 at place 5; with four columns, 다 at
        // place 4 sits in the second row under 나.
        const QList<PairingLog> logs{
            seatLog(u"20250301"_s, 4, {{u"가"_s, 0}, {u"나"_s, 1}, {QString(), 2}, {u"떠난"_s, 5}}),
            seatLog(u"20250302"_s, 4, {{u"나"_s, 0}, {u"가"_s, 1}, {u"다"_s, 4}}),
            groupLog(u"20250304"_s, 1, {{u"가"_s, u"라"_s, QString()}, {u"다"_s}}),
            noPlan,
        };
        // 가 appears twice and 마 has no notes or logs; the summary keeps one line per roster entry,
        // duplicates included, so its size equals the roster's.
        const QStringList roster{u"가"_s, u"나"_s, u"다"_s, u"라"_s, u"마"_s, u"가"_s};
        const QList<StudentSummary> summary = classSummary(roster, notes, logs);
        QCOMPARE(summary.size(), roster.size());
        for (qsizetype i = 0; i < roster.size(); ++i) {
            const QString& name = roster[i];
            QCOMPARE(summary[i].name, name);
            QCOMPARE(summary[i].byKind, countByKind(notesOf(notes, name)));
            const QList<PartnerEntry> partners = partnersOf(logs, name);
            QCOMPARE(summary[i].partnersMet, partners.size());
        }
        // 가 has the "odd" note and, through 나's partner list, the "later" one; these two kinds
        // follow the five fixed ones, with "later" before "odd".
        QCOMPARE(summary[0].byKind.keys().mid(5), (QStringList{u"later"_s, u"odd"_s}));
        QCOMPARE(summary[0].partnersMet, 5); // 나, 다, 떠난, 라 and the empty place in the group
    }

    // Six months ending with the month of the given day, oldest first, crossing the year boundary:
    // 20250215 gives 202409 through 202502.
    void months() {
        QCOMPARE(recentMonths(u"20250215"_s),
                 (QStringList{u"202409"_s, u"202410"_s, u"202411"_s, u"202412"_s, u"202501"_s, u"202502"_s}));
        const QList<StudentNote> notes{note(u"가"_s, u"help"_s, u"20250201"_s, 1),
                                       note(u"가"_s, u"help"_s, u"20250228"_s, 2),
                                       note(u"가"_s, u"help"_s, u"2025"_s, 3)};
        // Notes fall into a month by the first six characters of their day; the note dated "2025"
        // matches neither month, so February totals 2 and January 0.
        const auto monthly = monthlyByKind(notes, {u"202501"_s, u"202502"_s});
        QCOMPARE(monthly.at(0).total, 0);
        QCOMPARE(monthly.at(1).total, 2);
        QCOMPARE(monthly.at(1).byKind.value(u"help"_s), 2);
    }

    // Seats are numbered row by row in a six-column room, starting at 0: 0 and 1 share a desk, 1
    // and 2 sit side by side at different desks, 7 is diagonal to 0 and 12 is two rows behind it;
    // a desk partner also counts as near.
    void meetings_data() {
        QTest::addColumn<qint64>("other");
        QTest::addColumn<bool>("partner");
        QTest::addColumn<bool>("near");
        QTest::newRow("same desk") << qint64(1) << true << true;
        QTest::newRow("next desk") << qint64(2) << false << true;
        QTest::newRow("diagonal") << qint64(7) << false << true;
        QTest::newRow("two rows back") << qint64(12) << false << false;
    }
    void meetings() {
        QFETCH(qint64, other);
        QFETCH(bool, partner);
        QFETCH(bool, near);
        // Seats 1 and 2 are neighbours at different desks; the other rows start from seat 0.
        const qint64 from = other == 2 ? 1 : 0;
        const PairingLog log = seatLog(u"20250301"_s, 6, {{u"가"_s, from}, {u"나"_s, other}});
        // One entry per pair of seated students that meets in the given way.
        QCOMPARE(seatMeetings(log, MetHow::partner).size(), partner ? 1 : 0);
        QCOMPARE(seatMeetings(log, MetHow::near).size(), near ? 1 : 0);
    }

    void partners() {
        // The two names are put in order before joining, so either argument order gives the same
        // key.
        QCOMPARE(pairKey(u"나"_s, u"가"_s), u"가|나"_s);
        // A room stored with no columns is read with one: everybody sits alone in a row.
        const PairingLog narrow = seatLog(u"20250301"_s, 0, {{u"가"_s, 0}, {u"나"_s, 2}});
        QVERIFY(seatMeetings(narrow, MetHow::partner).isEmpty());
        const QList<PairingLog> logs{seatLog(u"20250301"_s, 6, {{u"가"_s, 0}, {u"나"_s, 1}, {u"다"_s, 7}}),
                                     groupLog(u"20250302"_s, 0, {{u"가"_s, u"다"_s}})};
        // The default way counts 다's diagonal seat as well as the group log, so 다 reaches 2; 나
        // shares a desk once, and 라 is on the roster but never met, so it comes last with 0. 가 is
        // left out of its own list, and entries are sorted by count, highest first.
        QCOMPARE(partnersOf(logs, u"가"_s, {u"가"_s, u"나"_s, u"다"_s, u"라"_s}),
                 (QList<PartnerEntry>{{2, u"다"_s}, {1, u"나"_s}, {0, u"라"_s}}));
        QCOMPARE(partnersOf(logs, u"가"_s, {}, MetHow::partner), (QList<PartnerEntry>{{1, u"나"_s}}));
        QCOMPARE(partnersOf(logs, u"가"_s, {}, MetHow::group), (QList<PartnerEntry>{{1, u"다"_s}}));
        // With no way given, desk and group meetings are counted together: 가 and 다 met twice.
        QCOMPARE(togetherCounts(logs, std::nullopt).value(u"가|다"_s), 2);
    }

    // Five group logs at times 0 to 4, each with 떠난 alone in a group, then an empty log at time 9
    // on the same day as the fifth.
    void pastLogs() {
        QList<PairingLog> logs;
        for (int i = 0; i < 5; ++i)
            logs.append(groupLog(u"2025030%1"_s.arg(i + 1), i, {{u"가"_s, u"나"_s}, {u"떠난"_s}}));
        logs.append(groupLog(u"20250305"_s, 9, {}));
        QCOMPARE(groupLogs(logs, 20).size(), 6);
        QCOMPARE(groupLogs(logs).size(), 6);
        // A limit keeps the newest logs by time, so a limit of 2 gives times 9 then 4; a limit
        // above the count, or none, returns all six.
        QCOMPARE(groupLogs(logs, 2).at(0).at, 9);
        QCOMPARE(groupLogs(logs, 2).at(1).at, 4);
        QCOMPARE(seatLogs(logs).size(), 0);
        // Names no longer on the roster are dropped along with groups left empty, and newcomers
        // such as 새 are not placed.
        QCOMPARE(restoreGroups(logs.first(), {u"가"_s, u"나"_s, u"새"_s}), (QList<QStringList>{{u"가"_s, u"나"_s}}));
        QCOMPARE(notInGroups(logs.first(), {u"가"_s, u"새"_s}), QStringList{u"새"_s});
        // Counts everyone in the log, including 떠난, who has left the roster.
        QCOMPARE(peopleIn(logs.first()), 3);
        const PairingLog seats = seatLog(u"20250301"_s, 6, {{u"가"_s, 4}, {u"떠난"_s, 5}});
        // The result maps place number to name and keeps only students still on the roster, so
        // 떠난's place 5 is gone.
        const auto restored = restoreSeats(seats, {u"가"_s, u"새"_s});
        QCOMPARE(restored.size(), 1);
        QCOMPARE(restored.value(4), u"가"_s);
        QCOMPARE(notInSeats(seats, {u"가"_s, u"새"_s}), QStringList{u"새"_s});
        // A log without a seat plan seats nobody, so every name passed in is reported as unseated.
        QCOMPARE(notInSeats(logs.first(), {u"가"_s}), QStringList{u"가"_s});
    }
};

} // namespace veltro

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(veltro::TestBehaviour)
#include "tst_behaviour.moc"
