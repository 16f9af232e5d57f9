/*
 * Tests TimetableActions on the timetable days a user has locked, kept as a date-keyed map of
 * period subjects in the config. Locking merges the given days into the map in date order and
 * drops old days relative to the given today, while unlocking removes one day. Both actions emit
 * changed only when the map actually changes. The FakeClock is fixed at 2025-05-15 08:30.
 */
#include "core/actions/timetable_actions.h"
#include "support/fake_clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// One day's subjects: period 1 is the given subject and period 2 is always "수학".
PeriodSubjects day(const QString& first) {
    return PeriodSubjects{{1, first}, {2, u"수학"_s}};
}

} // namespace

// Locking and unlocking timetable days.
class TestTimetableActions : public QObject {
    Q_OBJECT

private:
    test::FakeClock m_clock{QDateTime(QDate(2025, 5, 15), QTime(8, 30))};

    void seed(ConfigStore& store, const AppConfig& config) {
        store.update([&](const AppConfig&) { return config; });
    }

private Q_SLOTS:
    // Locking with today 20250515 drops 20250319 but keeps 20250320 and 20250401, and adds the new
    // day in key order.
    void lockingPrunesOldDays() {
        ConfigStore store(nullptr, m_clock);
        const LockedDays old{{u"20250319"_s, day(u"a"_s)}, {u"20250320"_s, day(u"b"_s)}, {u"20250401"_s, day(u"c"_s)}};
        seed(store, AppConfig{}.copyWith({.timetableDays = old}));
        QSignalSpy changed(&store, &ConfigStore::changed);

        TimetableActions::lockTimetableDays(store, {{u"20250515"_s, day(u"국어"_s)}}, u"20250515"_s);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(store.config().timetableDays.keys(), (QList<QString>{u"20250320"_s, u"20250401"_s, u"20250515"_s}));

        // Locking a day again replaces its subjects in its place.
        TimetableActions::lockTimetableDays(store, {{u"20250320"_s, day(u"과학"_s)}, {u"20250516"_s, day(u"음악"_s)}},
                                            u"20250515"_s);
        QCOMPARE(store.config().timetableDays.keys(),
                 (QList<QString>{u"20250320"_s, u"20250401"_s, u"20250515"_s, u"20250516"_s}));
        // The relocked day keeps its place in the keys but now holds the new subjects.
        QCOMPARE(store.config().timetableDays.value(u"20250320"_s), day(u"과학"_s));

        // An empty map adds nothing and prunes nothing more, so no signal is emitted.
        TimetableActions::lockTimetableDays(store, {}, u"20250515"_s);
        QCOMPARE(changed.size(), 2);
    }

    void unlocking() {
        ConfigStore store(nullptr, m_clock);
        seed(store, AppConfig{}.copyWith({.timetableDays = LockedDays{{u"20250515"_s, day(u"국어"_s)}}}));
        QSignalSpy changed(&store, &ConfigStore::changed);

        // A day that is not locked changes nothing.
        TimetableActions::unlockTimetableDay(store, u"20250516"_s);
        QCOMPARE(changed.size(), 0);
        TimetableActions::unlockTimetableDay(store, u"20250515"_s);
        QCOMPARE(changed.size(), 1);
        QVERIFY(store.config().timetableDays.isEmpty());
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestTimetableActions)
#include "tst_timetable_actions.moc"
