/*
 * Exercises AttendanceActions against a ConfigStore driven by a fake clock set to 11 March 10:00,
 * checking both the stored attendance entries and their effect on homework completion. Each test
 * calls seeded() to rebuild the store with three students and two homework items due 10 March. It
 * then runs add, update or remove actions and reads the result back through store.config().
 * first() reads the seeded h1 item and is only meaningful after seeded() has run.
 */
#include "core/logic/homework/homework.h"
#include "core/actions/attendance_actions.h"
#include "support/fake_clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Local-time epoch milliseconds for a day in 2025, e.g. msAt(3, 10, 23, 59) is 10 March at 23:59.
qint64 msAt(int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(2025, month, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

} // namespace

class TestAttendanceActions : public QObject {
    Q_OBJECT

    // Tuesday 11 March; the homework was due yesterday and 다 has not handed it in.
    test::FakeClock m_clock{QDateTime(QDate(2025, 3, 11), QTime(10, 0))};
    // Owned here and replaced on every seeded() call, so no test sees another test's edits.
    std::unique_ptr<ConfigStore> m_store;

    // h1 is missing 다 and stays incomplete unless a test passes completedAt. h2 was completed by
    // all three at 09:00 on the due day. The returned reference is valid until the next seeded()
    // call.
    ConfigStore& seeded(std::optional<qint64> completedAt = std::nullopt) {
        AppConfig c;
        c.students = {u"1 가"_s, u"2 나"_s, u"3 다"_s};
        c.homework = {Homework{.id = u"h1"_s, .due = u"20250310"_s, .completedBy = {u"가"_s, u"나"_s}},
                      Homework{.id = u"h2"_s,
                               .due = u"20250310"_s,
                               .completedBy = {u"가"_s, u"나"_s, u"다"_s},
                               .completedAt = msAt(3, 10, 9)}};
        c.homework[0].completedAt = completedAt;
        m_store = std::make_unique<ConfigStore>(nullptr, m_clock);
        // The updater ignores the current config and stores c whole.
        m_store->update([&](const AppConfig&) { return c; });
        return *m_store;
    }

    const Homework& first() const { return m_store->config().homework.first(); }

private Q_SLOTS:
    // An absence covering the due day excuses 다. h1's completion is stamped at 23:59 of that due
    // day, not at the clock's 11 March 10:00.
    void absenceCompletesFromTheDueDayAndRemovalUndoes() {
        ConfigStore& store = seeded();
        AttendanceActions::addAttendance(
            store, {.student = u"3 다"_s, .kind = u"absent"_s, .from = u"20250310"_s, .to = u"20250310"_s}, m_clock);
        QCOMPARE(first().completedAt, std::optional(msAt(3, 10, 23, 59)));
        QCOMPARE(homeworkOutcome(first(), store.config().students, {}, store.config().attendance),
                 HomeworkOutcome::success);
        // An item complete before keeps its first completion time.
        QCOMPARE(store.config().homework.last().completedAt, std::optional(msAt(3, 10, 9)));

        // Removing the only entry by its id also withdraws the completion that entry produced.
        AttendanceActions::removeAttendance(store, store.config().attendance.first().id, m_clock);
        QVERIFY(store.config().attendance.isEmpty());
        QVERIFY(!first().completedAt);
    }

    // A late arrival on the due day, even given as a bare name, does not excuse the missing
    // homework.
    void lateArrivalCompletesNothing() {
        ConfigStore& store = seeded();
        AttendanceActions::addAttendance(
            store, {.student = u"다"_s, .kind = u"late"_s, .from = u"20250310"_s, .to = u"20250310"_s, .period = 2},
            m_clock);
        QVERIFY(!first().completedAt);
    }

    void entryFields() {
        ConfigStore& store = seeded();
        // The first two calls are refused: one has an empty start day and the other a blank
        // student, so no changed signal fires.
        QSignalSpy spy(&store, &ConfigStore::changed);
        AttendanceActions::addAttendance(store, {.student = u"다"_s, .kind = u"absent"_s, .from = u""_s}, m_clock);
        AttendanceActions::addAttendance(store, {.student = u"  "_s, .kind = u"absent"_s, .from = u"20250310"_s},
                                         m_clock);
        QCOMPARE(spy.count(), 0);

        // Reversed days 14→12 are stored as 12→14, the whitespace note is trimmed to empty, and "1
        // 가" is stored as "가".
        AttendanceActions::addAttendance(
            store,
            {.student = u"1 가"_s, .kind = u"field"_s, .from = u"20250314"_s, .to = u"20250312"_s, .note = u"   "_s},
            m_clock);
        AttendanceActions::addAttendance(
            store, {.student = u"나"_s, .kind = u"absent"_s, .from = u"20250313"_s, .reason = u"sick"_s}, m_clock);
        // attendance.first() is this field entry and last() is the later absence, so entries are
        // appended in the order added.
        const AttendanceEntry added = store.config().attendance.first();
        QCOMPARE(added.student, u"가"_s);
        QCOMPARE(added.from, u"20250312"_s);
        QCOMPARE(added.to, u"20250314"_s);
        QCOMPARE(added.note, u""_s);
        QCOMPARE(added.at, m_clock.nowMs());
        QCOMPARE(store.config().attendance.last().to, u"20250313"_s); // no last day: one day

        // The clock moves ten minutes so that a rewritten timestamp would show; the update must
        // keep the original id and at.
        m_clock.advanceSeconds(600);
        AttendanceActions::updateAttendance(store, added.id,
                                            {.student = u"가"_s,
                                             .kind = u"absent"_s,
                                             .from = u"20250317"_s,
                                             .to = u"20250317"_s,
                                             .reason = u"etc"_s,
                                             .note = u" 가족 여행 "_s},
                                            m_clock);
        const AttendanceEntry changed = store.config().attendance.first();
        QCOMPARE(changed.id, added.id);
        QCOMPARE(changed.at, added.at);
        QCOMPARE(changed.kind, u"absent"_s);
        QCOMPARE(changed.reason, std::optional<QString>(u"etc"_s));
        QCOMPARE(changed.note, u"가족 여행"_s);
        // The update replaced the entry in place rather than appending a third one.
        QCOMPARE(store.config().attendance.size(), 2);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestAttendanceActions)
#include "tst_attendance_actions.moc"
