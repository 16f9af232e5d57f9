/*
 * Exercises ClassroomActions roster, join-day, absence, presenter, seat and seat-apart edits
 * against a ConfigStore on a fake clock set to 7 April 10:00. Most tests seed a full AppConfig,
 * apply actions and compare stored fields. Roster and join-day edits are checked for how they move
 * per-day numbers and restamp homework completion. Data-driven rows cover the seat column clamp.
 */
#include "core/actions/classroom_actions.h"
#include "core/logic/calendar/time.h"
#include "core/logic/homework/coupons.h"
#include "core/store/config_store.h"
#include "support/fake_clock.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace veltro {

class TestClassroomActions : public QObject {
    Q_OBJECT

    test::FakeClock m_clock{QDateTime(QDate(2025, 4, 7), QTime(10, 0))};

    // Replaces the store's whole config with the given one.
    void seed(ConfigStore& store, const AppConfig& config) {
        store.update([&](const AppConfig&) { return config; });
    }

private Q_SLOTS:
    // Who an item is for follows the roster and the join days, so its completion is stamped by the
    // same edit, at the edit's time: a later unrelated edit cannot move it back to the due day.
    void rosterAndJoinEditsCompleteHomeworkNow() {
        ConfigStore store(nullptr, m_clock);
        AppConfig c;
        c.students = {u"1 가영"_s, u"2 나래"_s, u"3 다온"_s};
        Homework h;
        h.id = u"h1"_s;
        h.due = u"20250404"_s;
        h.completedBy = {u"가영"_s};
        h.createdAt = QDateTime(QDate(2025, 4, 3), QTime(9, 0)).toMSecsSinceEpoch();
        c.homework = {h};
        seed(store, c);

        // 다온 joins after the due day: still 나래 to go.
        ClassroomActions::setStudentJoined(store, u"다온"_s, u"20250407"_s, m_clock);
        // 다온 joined on 7 April, after the 4 April due day, so he is not owed the item. 나래 still
        // is, so it stays incomplete.
        QVERIFY(!store.config().homework.first().completedAt);

        // 나래 leaves: the item is complete from now on.
        m_clock.advanceSeconds(60);
        ClassroomActions::setStudents(store, {u"1 가영"_s, u"3 다온"_s}, u"20250407"_s, m_clock);
        // With 나래 gone, everyone owed has handed it in. The item is stamped at the clock's time
        // after the 60-second step, not at the due day.
        QCOMPARE(store.config().homework.first().completedAt, std::optional<qint64>(m_clock.nowMs()));
    }

    // Today's absences and presenter picks are kept by number; a roster edit moves them with their students,
    // and other days stay as they were.
    void rosterEditMovesTodaysNumbers() {
        ConfigStore store(nullptr, m_clock);
        AppConfig c;
        c.students = {u"1 가영"_s, u"2 나래"_s, u"3 다온"_s, u"4 라희"_s};
        c.absences.insert(u"20250407"_s, {2, 4});
        c.absences.insert(u"20250404"_s, {4});
        c.presenter.pickedByDate.insert(u"20250407"_s, {4, 3});
        seed(store, c);

        // 나래 (2) leaves, 다온 moves 3→2 and 라희 4→3. Today's absences {2, 4} become {3}, and the
        // picks {4, 3} become {3, 2} in their original order. 4 April is left alone.
        ClassroomActions::setStudents(store, {u"1 가영"_s, u"2 다온"_s, u"3 라희"_s}, u"20250407"_s, m_clock);
        QCOMPARE(store.config().absences.value(u"20250407"_s), (QList<qint64>{3}));
        QCOMPARE(store.config().absences.value(u"20250404"_s), (QList<qint64>{4}));
        QCOMPARE(store.config().presenter.pickedByDate.value(u"20250407"_s), (QList<qint64>{3, 2}));

        // A rename in place keeps the number.
        ClassroomActions::setStudents(store, {u"1 가영"_s, u"2 다온"_s, u"3 라희진"_s}, u"20250407"_s, m_clock);
        // Renaming 라희 to 라희진 at the same place keeps number 3.
        QCOMPARE(store.config().absences.value(u"20250407"_s), (QList<qint64>{3}));
    }

    void joinDayEditCompletesHomeworkNow() {
        ConfigStore store(nullptr, m_clock);
        AppConfig c;
        c.students = {u"1 가영"_s, u"2 다온"_s};
        Homework h;
        h.id = u"h1"_s;
        h.due = u"20250404"_s;
        h.completedBy = {u"가영"_s};
        c.homework = {h};
        seed(store, c);

        // 다온 turns out to have joined after the due day, so the item was only ever 가영's.
        ClassroomActions::setStudentJoined(store, u"다온"_s, u"20250407"_s, m_clock);
        // The seeded item has no completedAt. Once 다온's join day is after the due day, only 가영 is
        // owed it and the item is stamped now.
        QCOMPARE(store.config().homework.first().completedAt, std::optional<qint64>(m_clock.nowMs()));
    }

    // Roster and join-day edits that are taken back must leave every on-time item on time.
    void undoneRosterEditsKeepEarnedCoupons() {
        // 다온 joined 11 March, so he is absent from completedBy only for the 10 March item. Every
        // item is completed at 15:00 on its due day, which gives a count of 3.
        const QStringList roster{u"1 가영"_s, u"2 나래"_s, u"3 다온"_s};
        const auto seeded = [&](ConfigStore& store) {
            AppConfig c;
            c.students = roster;
            c.studentJoined.insert(u"다온"_s, u"20250311"_s);
            for (const QString& due : {u"20250310"_s, u"20250311"_s, u"20250312"_s}) {
                Homework h;
                h.id = due;
                h.due = due;
                h.completedBy = {u"가영"_s, u"나래"_s};
                if (due != u"20250310")
                    h.completedBy.append(u"다온"_s);
                h.completedAt = QDateTime(dateOfYmdDate(due), QTime(15, 0)).toMSecsSinceEpoch();
                c.homework.append(h);
            }
            seed(store, c);
        };
        const auto coupons = [](const ConfigStore& store) {
            const AppConfig& c = store.config();
            return couponCount(c.homework, c.students, c.studentJoined, c.couponTxns, c.attendance);
        };
        // Each named pair of edits runs on a fresh seeded store and must leave the homework list
        // and the coupon count exactly as seeded.
        const QList<std::pair<const char*, std::function<void(ConfigStore&)>>> edits{
            {"rename and back",
             [&](ConfigStore& store) {
                 ClassroomActions::setStudents(store, {u"1 가영"_s, u"2 나린"_s, u"3 다온"_s}, u"20250407"_s, m_clock);
                 ClassroomActions::setStudents(store, roster, u"20250407"_s, m_clock);
             }},
            {"join day cleared and entered again",
             [&](ConfigStore& store) {
                 ClassroomActions::setStudentJoined(store, u"다온"_s, std::nullopt, m_clock);
                 ClassroomActions::setStudentJoined(store, u"다온"_s, u"20250311"_s, m_clock);
             }},
            {"roster cleared and pasted again",
             [&](ConfigStore& store) {
                 ClassroomActions::setStudents(store, {}, u"20250407"_s, m_clock);
                 ClassroomActions::setStudents(store, roster, u"20250407"_s, m_clock);
                 // The join day is entered again after the roster is pasted back.
                 ClassroomActions::setStudentJoined(store, u"다온"_s, u"20250311"_s, m_clock);
             }},
        };
        for (const auto& [name, edit] : edits) {
            ConfigStore store(nullptr, m_clock);
            seeded(store);
            QCOMPARE(coupons(store), qint64(3));
            const QList<Homework> before = store.config().homework;
            edit(store);
            // The edit's name labels a failing check.
            QVERIFY2(store.config().homework == before, name);
            QVERIFY2(coupons(store) == 3, name);
        }

        // A name corrected for good keeps the coupons too, though the records keep the old name.
        ConfigStore store(nullptr, m_clock);
        seeded(store);
        const QList<Homework> before = store.config().homework;
        // 나래 becomes 나린 for good. completedBy still lists 나래, yet the homework is untouched and
        // the count stays 3.
        ClassroomActions::setStudents(store, {u"1 가영"_s, u"2 나린"_s, u"3 다온"_s}, u"20250407"_s, m_clock);
        QCOMPARE(store.config().homework, before);
        QCOMPARE(coupons(store), qint64(3));
    }

    void rosterCarriesJoinDaysAndJoinDaysCanBeEdited() {
        ConfigStore store(nullptr, m_clock);
        AppConfig c;
        c.students = {u"1 가영"_s, u"2 나래"_s};
        c.studentJoined.insert(u"나래"_s, u"20250310"_s);
        seed(store, c);

        // 나래 is renamed in place and keeps her day.
        ClassroomActions::setStudents(store, {u"1 가영"_s, u"2 나린"_s}, u"20250407"_s, m_clock);
        // The rename at the same place carries 나래's join day to the key 나린 and drops the old key.
        QCOMPARE(store.config().students, (QStringList{u"1 가영"_s, u"2 나린"_s}));
        QCOMPARE(store.config().studentJoined.value(u"나린"_s), u"20250310"_s);
        QVERIFY(!store.config().studentJoined.find(u"나래"_s));

        // A decorated entry such as "1 가영 여" is keyed by the clean name 가영.
        ClassroomActions::setStudentJoined(store, u"1 가영 여"_s, u"20250401"_s, m_clock);
        QCOMPARE(store.config().studentJoined.value(u"가영"_s), u"20250401"_s);
        // An empty string clears a join day just as nullopt does.
        ClassroomActions::setStudentJoined(store, u"가영"_s, QString(), m_clock);
        QVERIFY(!store.config().studentJoined.find(u"가영"_s));
        ClassroomActions::setStudentJoined(store, u"나린"_s, std::nullopt, m_clock);
        QVERIFY(store.config().studentJoined.isEmpty());
    }

    void absencesStaySortedAndEmptyDaysGo() {
        ConfigStore store(nullptr, m_clock);
        AppConfig c;
        c.absences.insert(u"20250407"_s, {3, 12});
        seed(store, c);
        // 7 is inserted between 3 and 12 to keep the day's list sorted.
        ClassroomActions::toggleAbsent(store, u"20250407"_s, 7);
        QCOMPARE(store.config().absences.value(u"20250407"_s), (QList<qint64>{3, 7, 12}));

        ClassroomActions::toggleAbsent(store, u"20250408"_s, 5);
        ClassroomActions::toggleAbsent(store, u"20250408"_s, 5);
        // Toggling a number on and off again removes the now-empty day key altogether.
        QVERIFY(!store.config().absences.find(u"20250408"_s));
        QCOMPARE(store.config().absences.keys(), QList<QString>{u"20250407"_s});
    }

    void presenterPicksKeepRepeatsAndTheRange() {
        ConfigStore store(nullptr, m_clock);
        AppConfig c;
        c.presenter = PresenterState{.from = 3, .to = 20};
        seed(store, c);
        // The same number picked twice is kept twice, and the from/to range is not touched.
        ClassroomActions::recordPresenterPick(store, u"20250407"_s, 4);
        ClassroomActions::recordPresenterPick(store, u"20250407"_s, 4);
        ClassroomActions::recordPresenterPick(store, u"20250408"_s, 9);
        QCOMPARE(store.config().presenter.pickedByDate.value(u"20250407"_s), (QList<qint64>{4, 4}));
        QCOMPARE(store.config().presenter.from, 3);
        QCOMPARE(store.config().presenter.to, 20);

        const PresenterPicks before = store.config().presenter.pickedByDate;
        // Resetting a day with no picks changes nothing; resetting 7 April removes only that key.
        ClassroomActions::resetPresenterPicks(store, u"20250409"_s);
        QVERIFY(store.config().presenter.pickedByDate == before);
        ClassroomActions::resetPresenterPicks(store, u"20250407"_s);
        QCOMPARE(store.config().presenter.pickedByDate.keys(), QList<QString>{u"20250408"_s});
    }

    // Columns are clamped to 1..12: 0 and -4 store 1, 20 stores 12.
    void seatLayoutClampsAndKeepsBlockedSeats_data() {
        QTest::addColumn<qint64>("cols");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("zero") << qint64(0) << qint64(1);
        QTest::newRow("negative") << qint64(-4) << qint64(1);
        QTest::newRow("eight") << qint64(8) << qint64(8);
        QTest::newRow("twenty") << qint64(20) << qint64(12);
    }
    void seatLayoutClampsAndKeepsBlockedSeats() {
        QFETCH(qint64, cols);
        QFETCH(qint64, stored);
        ConfigStore store(nullptr, m_clock);
        AppConfig c;
        c.seatLayout = SeatLayout{.cols = 6, .blocked = {40}};
        seed(store, c);
        ClassroomActions::setSeatLayout(store, cols);
        QCOMPARE(store.config().seatLayout.cols, stored);
        QCOMPARE(store.config().seatLayout.blocked, QList<qint64>{40}); // even outside the new grid
        // An explicit blocked list is stored as given, unsorted.
        ClassroomActions::setSeatLayout(store, cols, QList<qint64>{5, 2});
        QCOMPARE(store.config().seatLayout.blocked, (QList<qint64>{5, 2}));
    }

    void blockedSeatsAndAllergiesToggleSorted() {
        ConfigStore store(nullptr, m_clock);
        AppConfig c;
        c.seatLayout = SeatLayout{.cols = 5, .blocked = {9, 2}};
        c.allergies = {1, 13};
        seed(store, c);
        // Toggling inserts the seat in sorted order (2, 4, 9) without touching cols, and toggling
        // an existing seat removes it.
        ClassroomActions::toggleBlockedSeat(store, 4);
        QCOMPARE(store.config().seatLayout.cols, 5);
        QCOMPARE(store.config().seatLayout.blocked, (QList<qint64>{2, 4, 9}));
        ClassroomActions::toggleBlockedSeat(store, 9);
        QCOMPARE(store.config().seatLayout.blocked, (QList<qint64>{2, 4}));

        // Allergies toggle the same way, kept sorted.
        ClassroomActions::toggleAllergy(store, 5);
        QCOMPARE(store.config().allergies, (QList<qint64>{1, 5, 13}));
        ClassroomActions::toggleAllergy(store, 5);
        QCOMPARE(store.config().allergies, (QList<qint64>{1, 13}));
    }

    void apartRulesUseCleanNamesAndNoDuplicates() {
        ConfigStore store(nullptr, m_clock);
        QSignalSpy changed(&store, &ConfigStore::changed);
        // "3 가영 여" and "12. 나래 남" are stored as 가영 and 나래, and the rule is stamped with the
        // clock's time.
        ClassroomActions::addSeatApart(store, u"3 가영 여"_s, u"12. 나래 남"_s, ApartHow::near, m_clock);
        QCOMPARE(changed.size(), 1);
        const SeatApart rule = store.config().seatApart.value(0);
        QCOMPARE(rule.a, u"가영"_s);
        QCOMPARE(rule.b, u"나래"_s);
        QCOMPARE(rule.how, ApartHow::near);
        QCOMPARE(rule.at, m_clock.nowMs());

        ClassroomActions::addSeatApart(store, u"나래"_s, u"가영"_s, ApartHow::far, m_clock);   // the reverse
        ClassroomActions::addSeatApart(store, u"가영"_s, u"1 가영"_s, ApartHow::far, m_clock); // himself
        ClassroomActions::addSeatApart(store, u"가영"_s, u"  "_s, ApartHow::far, m_clock);
        // The reversed pair, a pair of one student and a blank name are all refused, so still one
        // signal.
        QCOMPARE(changed.size(), 1);

        // Unknown ids leave the rules unchanged.
        ClassroomActions::setSeatApartHow(store, u"nothing"_s, ApartHow::far);
        ClassroomActions::removeSeatApart(store, u"nothing"_s);
        QVERIFY(store.config().seatApart == QList<SeatApart>{rule});
        // Changing how keeps the rule's original at.
        ClassroomActions::setSeatApartHow(store, rule.id, ApartHow::far);
        QCOMPARE(store.config().seatApart.value(0).how, ApartHow::far);
        QCOMPARE(store.config().seatApart.value(0).at, rule.at);
        ClassroomActions::removeSeatApart(store, rule.id);
        QVERIFY(store.config().seatApart.isEmpty());
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestClassroomActions)
#include "tst_classroom_actions.moc"
