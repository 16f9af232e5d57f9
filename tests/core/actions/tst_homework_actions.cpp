/*
 * Exercises HomeworkActions, together with PassActions and AttendanceActions, against a
 * ConfigStore. Each store is seeded from a hand-built AppConfig and driven by a FakeClock set to
 * Monday 10 March 2025, 09:00. Each test builds a fresh store through seeded(), calls one or more
 * actions, then reads the item back with item() and checks its lists, its time stamps and the pass
 * ledger. A QSignalSpy on ConfigStore::changed counts updates. A refused or no-op action shows as
 * a count that stays put, and a compound action shows as exactly one change. init() resets the
 * clock before every test because some tests advance it.
 */
#include "core/logic/homework/homework.h"
#include "core/logic/homework/homework_absence.h"
#include "core/logic/homework/passes.h"
#include "core/actions/attendance_actions.h"
#include "core/actions/homework_actions.h"
#include "core/actions/pass_actions.h"
#include "support/fake_clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Monday 10 March 2025, 09:00.
QDateTime monday() {
    return QDateTime(QDate(2025, 3, 10), QTime(9, 0));
}

// Builds epoch milliseconds for a local time in 2025, used to compare stored stamps such as
// createdAt and doneAt. The minute defaults to 0, so msAt(3, 5, 12) is 5 March at 12:00.
qint64 msAt(int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(2025, month, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

// A class of three; 가 holds two homework passes.
AppConfig classOfThree() {
    AppConfig c;
    // Roster entries are full lines. The actions below accept either the full line or the bare
    // name, and they store the bare name, as the doneAt and absentBy checks show.
    c.students = {u"1 가 남"_s, u"2 나 여"_s, u"3 다"_s};
    // Both grants have no type, yet untickingAPassUserRefunds reads them as a homework balance of
    // 2. An untyped grant therefore counts toward the homework kind.
    c.passes = {PassTxn{.id = u"p1"_s, .student = u"가"_s, .delta = 1, .kind = u"grant"_s},
                PassTxn{.id = u"p2"_s, .student = u"가"_s, .delta = 1, .kind = u"grant"_s}};
    // h1 was due on 7 March, three days before the clock's Monday, and starts with no completions,
    // late marks or passes. absenceOfTheLastMissingStudentCountsFromTheDueDay depends on that due
    // day.
    c.homework = {Homework{.id = u"h1"_s, .text = u"일기"_s, .due = u"20250307"_s, .createdAt = msAt(3, 6, 9)}};
    return c;
}

// A missing id yields a default Homework. Assertions on a deleted item then see empty lists and
// unset optionals instead of failing on the lookup.
Homework item(const ConfigStore& store, const QString& id = u"h1"_s) {
    return homeworkById(store.config(), id).value_or(Homework{});
}

} // namespace

class TestHomeworkActions : public QObject {
    Q_OBJECT

    test::FakeClock m_clock{monday()};
    // Owns the current store, so the reference that seeded() returns stays valid until the next
    // seeded() call replaces it.
    std::unique_ptr<ConfigStore> m_store;

    // Replaces any previous store with a new one on the shared clock and loads the config in a
    // single update. A second call inside a test destroys the first store, so a reference from the
    // earlier call must not be used after that.
    ConfigStore& seeded(const AppConfig& config) {
        m_store = std::make_unique<ConfigStore>(nullptr, m_clock);
        m_store->update([&](const AppConfig&) { return config; });
        return *m_store;
    }

private Q_SLOTS:
    // Runs before each test function. Some tests advance the clock, and this reset makes every
    // test start at 09:00 Monday.
    void init() { m_clock.set(monday()); }

    // Taking the deadline mark back ends the make-up work and, with it, what settled the item.
    void clearingLateEndsMakeupWork() {
        AppConfig c = classOfThree();
        c.homework[0].lateBy = {u"나"_s};
        c.homework[0].makeupDue = u"20250312"_s;
        c.homework[0].completedBy = {u"가"_s, u"다"_s};
        ConfigStore& store = seeded(c);
        // Before the change the item counts as settled: 가 and 다 have completed, and 나 is on the
        // late list with a make-up date.
        QVERIFY(
            isSettled(item(store), store.config().students, store.config().studentJoined, store.config().attendance));
        QSignalSpy spy(&store, &ConfigStore::changed);
        // Removing the late marks, the make-up date and the completion stamp happens in one
        // update, so exactly one changed signal fires.
        HomeworkActions::clearHomeworkLate(store, u"h1"_s, m_clock);
        QCOMPARE(spy.count(), 1);
        QVERIFY(item(store).lateBy.isEmpty());
        QVERIFY(!item(store).makeupDue);
        // With 나's late mark gone, 나 is neither done nor late, so the item is no longer settled
        // and completedAt is cleared.
        QVERIFY(
            !isSettled(item(store), store.config().students, store.config().studentJoined, store.config().attendance));
        QVERIFY(!item(store).completedAt);
    }

    // Deleting an item gives back every pass still spent on it, in the one update of the delete: the
    // pass in its lists, and a use that only the ledger still ties to it. A use already refunded and a
    // use on another item stay as they are.
    void removingHomeworkRefundsItsPasses() {
        AppConfig c = classOfThree();
        // k1 is a separate kind usable for homework, so 나's use and refund are checked on the k1
        // balance rather than on the untyped one.
        c.passKinds = {PassKind{.id = u"k1"_s, .name = u"보너스"_s, .uses = {u"homework"_s}}};
        c.passes << PassTxn{.id = u"p3"_s, .student = u"나"_s, .delta = 1, .kind = u"grant"_s, .type = u"k1"_s}
                 << PassTxn{.id = u"p4"_s, .student = u"다"_s, .delta = 1, .kind = u"grant"_s};
        // h2 is a second item, so the test can show that a use on it survives the deletion of h1.
        c.homework << Homework{.id = u"h2"_s, .text = u"독서"_s, .createdAt = msAt(3, 6, 9)};
        ConfigStore& store = seeded(c);
        // Three uses follow: 가 spends an untyped grant, 나 spends from k1, and 다 spends on h2. Each
        // use spends one pass.
        PassActions::toggleHomeworkPass(store, u"h1"_s, u"가"_s, std::nullopt, m_clock);
        PassActions::toggleHomeworkPass(store, u"h1"_s, u"나"_s, u"k1"_s, m_clock);
        PassActions::toggleHomeworkPass(store, u"h2"_s, u"다"_s, std::nullopt, m_clock);
        // 나's pass is still spent on h1 in the ledger although the item no longer lists it.
        store.update([](const AppConfig& cfg) {
            QList<Homework> list = cfg.homework;
            // Drops 나 from passUsedBy only. The ledger's use entry with ref h1 stays open, and the
            // delete must still find it.
            list[0].passUsedBy.removeAll(u"나"_s);
            return cfg.copyWith({.homework = list});
        });
        // After the uses, 가 holds 1 of 2 and 나 holds 0 of the single k1 grant.
        QCOMPARE(balanceOf(store.config().passes, u"가"_s), 1);
        QCOMPARE(balanceOf(store.config().passes, u"나"_s, u"k1"_s), 0);

        QSignalSpy spy(&store, &ConfigStore::changed);
        HomeworkActions::removeHomework(store, u"h1"_s, m_clock);
        // Both refunds and the removal of the item land in a single update.
        QCOMPARE(spy.count(), 1);
        QVERIFY(!homeworkById(store.config(), u"h1"_s));
        // 가 is back to 2, and 나 is back to 1 on k1.
        QCOMPARE(balanceOf(store.config().passes, u"가"_s), 2);
        QCOMPARE(balanceOf(store.config().passes, u"나"_s, u"k1"_s), 1);
        QCOMPARE(balanceOf(store.config().passes, u"다"_s), 0); // spent on h2, which stays
        QVERIFY(!openUseFor(store.config().passes, u"h1"_s, u"가"_s));
        QVERIFY(!openUseFor(store.config().passes, u"h1"_s, u"나"_s));
        // The ledger ends with a refund entry whose ref is the deleted id.
        const PassTxn last = store.config().passes.last();
        QCOMPARE(last.kind, u"refund"_s);
        QCOMPARE(last.ref, u"h1"_s);

        // Deleting an item nobody spent a pass on adds nothing to the ledger.
        const qsizetype entries = store.config().passes.size();
        HomeworkActions::addHomework(store, {.text = u"받아쓰기"_s}, m_clock);
        HomeworkActions::removeHomework(store, store.config().homework.last().id, m_clock);
        QCOMPARE(store.config().passes.size(), entries);
    }

    void addAndUpdate() {
        ConfigStore& store = seeded(AppConfig{});
        QSignalSpy spy(&store, &ConfigStore::changed);
        // Text that is blank after trimming is refused before any update, so no signal fires.
        HomeworkActions::addHomework(store, {.text = u"   "_s}, m_clock);
        QCOMPARE(spy.count(), 0);
        // Surrounding spaces are trimmed, and an empty due string is stored as no due date.
        HomeworkActions::addHomework(store, {.text = u" 받아쓰기 "_s, .due = u""_s}, m_clock);
        QCOMPARE(spy.count(), 1);
        const Homework added = store.config().homework.first();
        QCOMPARE(added.text, u"받아쓰기"_s);
        QVERIFY(!added.due);
        // createdAt comes from the clock passed in, not from the system time.
        QCOMPARE(added.createdAt, m_clock.nowMs());

        // In an update a blank text is ignored and the old text is kept, while the due date is
        // applied. The student list argument is empty here.
        HomeworkActions::updateHomework(store, added.id, {}, {.text = u"  "_s, .due = u"20250312"_s}, m_clock);
        QCOMPARE(item(store, added.id).text, u"받아쓰기"_s);
        QCOMPARE(item(store, added.id).due, std::optional<QString>(u"20250312"_s));
        // An empty due string on update clears the due date, the same rule as on add.
        HomeworkActions::updateHomework(store, added.id, {}, {.due = u""_s}, m_clock);
        QVERIFY(!item(store, added.id).due);
    }

    void excludingTheLastMissingStudentCompletes() {
        AppConfig c = classOfThree();
        c.homework[0].completedBy = {u"가"_s, u"나"_s};
        // 가 and 나 have completed, and 다 and 나 are late, so 다 is the only student missing.
        c.homework[0].lateBy = {u"다"_s, u"나"_s};
        ConfigStore& store = seeded(c);
        // 다 is passed both as a roster line and as a bare name. 다 leaves lateBy, and because
        // everyone left has completed, completedAt is stamped with the current time.
        HomeworkActions::updateHomework(store, u"h1"_s, {u"3 다"_s, u"다"_s}, {}, m_clock);
        const Homework h = item(store);
        // 나 stays on the late list: a late mark is kept for a student who completed afterwards.
        QCOMPARE(h.lateBy, QStringList{u"나"_s});
        QCOMPARE(h.completedBy, (QStringList{u"가"_s, u"나"_s}));
        QCOMPARE(h.completedAt, std::optional(m_clock.nowMs()));
    }

    void finishingByHandWithoutRoster() {
        // The roster is empty, so with no students to tick, toggleHomework sets completedAt
        // directly.
        ConfigStore& store = seeded(AppConfig{}.copyWith({.homework = classOfThree().homework}));
        HomeworkActions::toggleHomework(store, u"h1"_s, m_clock);
        QCOMPARE(item(store).completedAt, std::optional(m_clock.nowMs()));
        // A second toggle clears the stamp again.
        HomeworkActions::toggleHomework(store, u"h1"_s, m_clock);
        QVERIFY(!item(store).completedAt);
    }

    void tickingAgainGivesAFreshTime() {
        ConfigStore& store = seeded(classOfThree());
        // Ticking by roster line stores the time under the bare name.
        HomeworkActions::toggleStudentDone(store, u"h1"_s, u"1 가 남"_s, m_clock);
        QCOMPARE(item(store).doneAt.value(u"가"_s), m_clock.nowMs());
        // Unticking removes the doneAt entry instead of keeping a stale time.
        HomeworkActions::toggleStudentDone(store, u"h1"_s, u"가"_s, m_clock);
        QVERIFY(!item(store).doneAt.contains(u"가"_s));
        m_clock.advanceSeconds(60);
        // After 60 seconds the re-tick records the new clock time, not the first one.
        HomeworkActions::toggleStudentDone(store, u"h1"_s, u"가"_s, m_clock);
        QCOMPARE(item(store).doneAt.value(u"가"_s), m_clock.nowMs());
    }

    // Unticking a student who used a pass must give the pass back, not spend it for nothing.
    void untickingAPassUserRefunds() {
        ConfigStore& store = seeded(classOfThree());
        // Spending the pass ticks 가 as done, and the homework balance drops from 2 to 1.
        PassActions::toggleHomeworkPass(store, u"h1"_s, u"가"_s, std::nullopt, m_clock);
        QCOMPARE(PassActions::passBalance(store, u"가"_s, u"homework"_s), 1);
        QSignalSpy spy(&store, &ConfigStore::changed);
        // Unticking is one update that removes 가 from completedBy and also appends a refund.
        HomeworkActions::toggleStudentDone(store, u"h1"_s, u"1 가 남"_s, m_clock);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(PassActions::passBalance(store, u"가"_s, u"homework"_s), 2);
        const PassTxn refund = store.config().passes.last();
        QCOMPARE(refund.kind, u"refund"_s);
        QCOMPARE(refund.ref, u"h1"_s);
        QVERIFY(!item(store).passUsedBy.contains(u"가"_s));
        QVERIFY(!item(store).completedBy.contains(u"가"_s));
        // Once the use on h1 is matched by a refund, openUseFor finds no open use.
        QVERIFY(!openUseFor(store.config().passes, u"h1"_s, u"가"_s));
    }

    void doneDay() {
        AppConfig c = classOfThree();
        c.homework[0].completedBy = {u"가"_s};
        ConfigStore& store = seeded(c);
        // 나 has not completed, so setting a done day is ignored and no time is stored.
        HomeworkActions::setStudentDoneDay(store, u"h1"_s, u"나"_s, u"20250305"_s, m_clock);
        QVERIFY(item(store).doneAt.isEmpty());
        HomeworkActions::setStudentDoneDay(store, u"h1"_s, u"가"_s, u"20250305"_s, m_clock);
        // A YYYYMMDD day is stored as noon of that day, here 5 March at 12:00.
        QCOMPARE(item(store).doneAt.value(u"가"_s), msAt(3, 5, 12));
        QSignalSpy spy(&store, &ConfigStore::changed);
        // A day string that does not parse is refused without an update.
        HomeworkActions::setStudentDoneDay(store, u"h1"_s, u"가"_s, u"5 March"_s, m_clock);
        QCOMPARE(spy.count(), 0);
    }

    // Each row gives a mark and the completedBy, lateBy and absence that must result for 가. A
    // made-up student is both completed and late, while a missing student is late only.
    void marks_data() {
        QTest::addColumn<HomeworkMark>("mark");
        QTest::addColumn<QStringList>("completedBy");
        QTest::addColumn<QStringList>("lateBy");
        QTest::addColumn<bool>("absent");
        QTest::newRow("done") << HomeworkMark::done << QStringList{u"가"_s} << QStringList{} << false;
        QTest::newRow("made up") << HomeworkMark::madeUp << QStringList{u"가"_s} << QStringList{u"가"_s} << false;
        QTest::newRow("missing") << HomeworkMark::missing << QStringList{} << QStringList{u"가"_s} << false;
        QTest::newRow("absent") << HomeworkMark::absent << QStringList{} << QStringList{} << true;
        QTest::newRow("waiting") << HomeworkMark::waiting << QStringList{} << QStringList{} << false;
    }
    // From a student who used a pass and is marked absent by hand, each mark ends in its own state,
    // with the pass refunded, in one change of the document.
    void marks() {
        QFETCH(HomeworkMark, mark);
        QFETCH(QStringList, completedBy);
        QFETCH(QStringList, lateBy);
        QFETCH(bool, absent);
        AppConfig c = classOfThree();
        // 가 starts out marked absent by hand on the item.
        c.homework[0].absentBy = {u"가"_s};
        ConfigStore& store = seeded(c);
        // Spending a pass also ticks 가 as done, so every row starts from an absent student with a
        // pass spent.
        PassActions::toggleHomeworkPass(store, u"h1"_s, u"가"_s, std::nullopt, m_clock);
        QSignalSpy spy(&store, &ConfigStore::changed);
        // 12 March is the day of the change. Rows that put 가 on the late list expect makeupDue 17
        // March, the same date lateness gets from 10 March.
        HomeworkActions::setStudentMark(store, u"h1"_s, u"1 가 남"_s, mark, u"20250312"_s, m_clock);
        QCOMPARE(spy.count(), 1);
        const Homework h = item(store);
        QCOMPARE(h.completedBy, completedBy);
        QCOMPARE(h.lateBy, lateBy);
        QCOMPARE(h.passUsedBy, QStringList{});
        // isAbsentFor and homeworkMarkOf read the item alone with no attendance, so the mark read
        // back must equal the one that was set.
        QCOMPARE(isAbsentFor(h, {}, u"가"_s), absent);
        QCOMPARE(homeworkMarkOf(h, {}, u"가"_s), mark);
        QCOMPARE(h.makeupDue, lateBy.isEmpty() ? std::nullopt : std::optional<QString>(u"20250317"_s));
        // Whatever the mark, the pass is refunded and 가's homework balance is back to 2.
        QCOMPARE(store.config().passes.last().kind, u"refund"_s);
        QCOMPARE(PassActions::passBalance(store, u"가"_s, u"homework"_s), 2);
    }

    void refusedMarks() {
        ConfigStore& store = seeded(classOfThree());
        QSignalSpy spy(&store, &ConfigStore::changed);
        // The pass mark cannot be set through setStudentMark. It is refused, as are a mark and an
        // absence on an unknown id, and none of the three updates the store.
        HomeworkActions::setStudentMark(store, u"h1"_s, u"가"_s, HomeworkMark::pass, u"20250310"_s, m_clock);
        HomeworkActions::setStudentMark(store, u"none"_s, u"가"_s, HomeworkMark::done, u"20250310"_s, m_clock);
        HomeworkActions::toggleHomeworkAbsent(store, u"none"_s, u"가"_s, m_clock);
        QCOMPARE(spy.count(), 0);
    }

    // A blank name (a blank roster line, a stray tap) names nobody and is never stored.
    void blankNamesAreRefused() {
        ConfigStore& store = seeded(classOfThree());
        const AppConfig before = store.config();
        // A null string and a whitespace-only string are each tried on all five entry points.
        for (const QString& blank : {QString(), u"  "_s}) {
            HomeworkActions::toggleStudentDone(store, u"h1"_s, blank, m_clock);
            HomeworkActions::setStudentMark(store, u"h1"_s, blank, HomeworkMark::missing, u"20250310"_s, m_clock);
            HomeworkActions::toggleStudentLate(store, u"h1"_s, blank, u"20250310"_s, m_clock);
            HomeworkActions::toggleHomeworkAbsent(store, u"h1"_s, blank, m_clock);
            PassActions::toggleHomeworkPass(store, u"h1"_s, blank, std::nullopt, m_clock);
        }
        // The whole config compares equal to the snapshot, so no action wrote anything.
        QVERIFY(store.config() == before);
    }

    void lateness() {
        AppConfig c = classOfThree();
        c.homework[0].completedBy = {u"가"_s};
        ConfigStore& store = seeded(c);
        // The deadline puts every student who has not completed on the late list, in roster order,
        // and sets a make-up date.
        HomeworkActions::markHomeworkLate(store, u"h1"_s, u"20250310"_s, m_clock);
        QCOMPARE(item(store).lateBy, (QStringList{u"나"_s, u"다"_s}));
        QCOMPARE(item(store).makeupDue, std::optional<QString>(u"20250317"_s));
        // Taking 나 off the late list leaves 다 late, so the make-up date stays.
        HomeworkActions::toggleStudentLate(store, u"h1"_s, u"나"_s, u"20250310"_s, m_clock);
        QCOMPARE(item(store).makeupDue, std::optional<QString>(u"20250317"_s));
        // With the late list empty, the make-up date is cleared.
        HomeworkActions::toggleStudentLate(store, u"h1"_s, u"다"_s, u"20250310"_s, m_clock);
        QVERIFY(!item(store).makeupDue);

        // Nobody missing: the deadline sets nothing.
        c.homework[0].completedBy = {u"가"_s, u"나"_s, u"다"_s};
        // Reseeding replaces the first store, which is not touched again.
        ConfigStore& done = seeded(c);
        HomeworkActions::markHomeworkLate(done, u"h1"_s, u"20250310"_s, m_clock);
        QVERIFY(item(done).lateBy.isEmpty());
        QVERIFY(!item(done).makeupDue);
    }

    void absenceOfTheLastMissingStudentCountsFromTheDueDay() {
        AppConfig c = classOfThree();
        c.homework[0].completedBy = {u"가"_s, u"나"_s};
        ConfigStore& store = seeded(c);
        // 다 was the only missing student. Marking 다 absent leaves nobody missing, so the item
        // completes.
        HomeworkActions::toggleHomeworkAbsent(store, u"h1"_s, u"3 다"_s, m_clock);
        QCOMPARE(item(store).absentBy, QStringList{u"다"_s});
        // The stamp is 23:59 on the 7 March due day, not the clock's Monday.
        QCOMPARE(item(store).completedAt, std::optional(msAt(3, 7, 23, 59)));
        // Completed within the due day, the outcome is success.
        QCOMPARE(homeworkOutcome(item(store), store.config().students, {}, QList<AttendanceEntry>{}), HomeworkOutcome::success);
    }

    // A roster edit that completes an item stamps it then; a later absence change must not move that
    // completion back to the due day.
    void rosterCompletionIsNotBackdatedLater() {
        AppConfig c = classOfThree();
        c.homework[0].completedBy = {u"가"_s, u"나"_s};
        ConfigStore& store = seeded(c);
        // The roster loses 다 without completion being re-derived (as an older file or edit may leave it).
        store.update([](const AppConfig& old) { return old.copyWith({.students = QStringList{u"가"_s, u"나"_s}}); });
        // Completion was not re-derived, so the stamp is still unset even though everyone left on
        // the roster has completed.
        QVERIFY(!item(store).completedAt);
        // An attendance change re-derives completion and stamps it with the clock's time, not the
        // due day.
        AttendanceActions::addAttendance(
            store, {.student = u"가"_s, .kind = u"absent"_s, .from = u"20250311"_s, .to = u"20250311"_s}, m_clock);
        QCOMPARE(item(store).completedAt, std::optional(m_clock.nowMs()));
        // Stamped on 10 March, after the 7 March due day, the outcome is fail.
        QCOMPARE(homeworkOutcome(item(store), store.config().students, {}, QList<AttendanceEntry>{}), HomeworkOutcome::fail);

        // The same holds for an absence marked on the item itself.
        ConfigStore& again = seeded(c);
        again.update([](const AppConfig& old) { return old.copyWith({.students = QStringList{u"가"_s, u"나"_s}}); });
        // Toggling 가 absent and back leaves the lists as they were, but it re-derives completion
        // and stamps it with the current time.
        HomeworkActions::toggleHomeworkAbsent(again, u"h1"_s, u"가"_s, m_clock);
        HomeworkActions::toggleHomeworkAbsent(again, u"h1"_s, u"가"_s, m_clock);
        QCOMPARE(item(again).completedAt, std::optional(m_clock.nowMs()));

        // A roster edit that re-derives all items stamps the completion when it happens.
        const QList<Homework> rederived = withCompletionOfAll(c.homework, {u"가"_s, u"나"_s}, {}, {}, 77);
        QCOMPARE(rederived.first().completedAt, std::optional<qint64>(77));
        // With the full roster nobody newly completes, so the item comes back unchanged.
        QVERIFY(withCompletionOfAll(c.homework, c.students, {}, {}, 77).first() == c.homework.first());
    }

    void repeatRules() {
        ConfigStore& store = seeded(AppConfig{});
        // The supplied id and lastYmd are not kept: addHomeworkRepeat gives a new id, drops
        // lastYmd and trims the text.
        HomeworkRepeat rule{.id = u"old"_s,
                            .text = u" 일기 "_s,
                            .passTypes = QStringList{u"k1"_s},
                            .weekdays = {5},
                            .lastYmd = u"20250101"_s};
        HomeworkActions::addHomeworkRepeat(store, rule, m_clock);
        const HomeworkRepeat added = store.config().homeworkRepeats.first();
        QVERIFY(added.id != u"old"_s);
        QCOMPARE(added.text, u"일기"_s);
        QCOMPARE(added.passTypes, std::optional(QStringList{u"k1"_s}));
        QVERIFY(!added.lastYmd);

        QSignalSpy spy(&store, &ConfigStore::changed);
        HomeworkActions::applyHomeworkRepeats(store, u"20250310"_s, m_clock); // Monday: Friday 14 March is due
        // Posting the item and advancing lastYmd happen in one update.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(store.config().homework.size(), 1);
        const Homework posted = store.config().homework.first();
        QCOMPARE(posted.due, std::optional<QString>(u"20250314"_s));
        // The posting carries the rule's id and its pass types.
        QCOMPARE(posted.repeatId, std::optional(added.id));
        QCOMPARE(posted.passTypes, std::optional(QStringList{u"k1"_s}));
        QCOMPARE(store.config().homeworkRepeats.first().lastYmd, std::optional<QString>(u"20250314"_s));

        // The steady state, a tick every second for the rest of the week, changes nothing.
        for (const QString& day : {u"20250310"_s, u"20250311"_s, u"20250313"_s})
            HomeworkActions::applyHomeworkRepeats(store, day, m_clock);
        // lastYmd already marks 14 March, so the later ticks that week post nothing and fire no
        // signal.
        QCOMPARE(spy.count(), 1);

        // A removed posting does not come back.
        HomeworkActions::removeHomework(store, posted.id, m_clock);
        // Deleting the posting does not reset lastYmd, so it is not posted again.
        HomeworkActions::applyHomeworkRepeats(store, u"20250313"_s, m_clock);
        QVERIFY(store.config().homework.isEmpty());

        // A day already posted is skipped, but the rule still moves on.
        HomeworkRepeat moved = store.config().homeworkRepeats.first();
        // Setting lastYmd back to 13 March makes 14 March due again.
        moved.lastYmd = u"20250313"_s;
        HomeworkActions::updateHomeworkRepeat(store, moved.id, moved);
        HomeworkActions::addHomework(store, {.text = u"x"_s}, m_clock);
        // A hand-made item with this repeat id and a due date of 14 March is already present.
        store.update([&](const AppConfig& c) {
            QList<Homework> list = c.homework;
            list[0].repeatId = moved.id;
            list[0].due = u"20250314"_s;
            return c.copyWith({.homework = list});
        });
        // 14 March is already posted, so nothing is added for it. The rule moves on to the next
        // Friday, 21 March, posts that and records it in lastYmd.
        HomeworkActions::applyHomeworkRepeats(store, u"20250314"_s, m_clock);
        QCOMPARE(store.config().homework.size(), 2);
        QCOMPARE(store.config().homework.last().due, std::optional<QString>(u"20250321"_s));
        QCOMPARE(store.config().homeworkRepeats.first().lastYmd, std::optional<QString>(u"20250321"_s));

        // Removing the rule keeps the items it already posted.
        HomeworkActions::removeHomeworkRepeat(store, moved.id);
        QVERIFY(store.config().homeworkRepeats.isEmpty());
        QCOMPARE(store.config().homework.size(), 2);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestHomeworkActions)
#include "tst_homework_actions.moc"
