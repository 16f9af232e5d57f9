/*
 * Tests RecordsActions on student notes, pairing logs and the lock on the records. Each test gets
 * a fresh ConfigStore on a FakeClock fixed at 2025-04-07 10:00, and a QSignalSpy on changed counts
 * every save. The lock tests pass a small iteration count to the hashing. The stored lock text
 * begins with "pbkdf2-sha256$" followed by that count, and lockMatches checks a code against it.
 * Unlocking also rewrites a stored lock into the current form when it is not in the pbkdf2 form,
 * or when it was made with fewer iterations than requested.
 */
#include "core/logic/records/records_lock.h"
#include "core/store/config_store.h"
#include "core/actions/records_actions.h"
#include "support/fake_clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {
// The iteration count passed to every lock call. It is kept low so hashing stays fast, and it
// appears in the stored prefix as "$3$".
constexpr int kFastIterations = 3;
}

class TestRecordsActions : public QObject {
    Q_OBJECT

    test::FakeClock m_clock{QDateTime(QDate(2025, 4, 7), QTime(10, 0))};

    // Replaces the whole config; the lambda ignores the current value and always returns the given
    // one.
    void seed(ConfigStore& store, const AppConfig& config) {
        store.update([&](const AppConfig&) { return config; });
    }

private Q_SLOTS:
    // A note with an empty student is dropped, and text is trimmed. The note's own student is
    // removed from withStudents, and sides survive only on the "conflict" kind.
    void addNoteTrimsStampsAndKeepsSidesOnlyOnQuarrels() {
        ConfigStore store(nullptr, m_clock);
        QSignalSpy changed(&store, &ConfigStore::changed);
        // With no student there is nothing to save, so changed stays at zero.
        RecordsActions::addNote(
            store, {.student = QString(), .kind = u"praise"_s, .text = u"x"_s, .ymd = u"20250407"_s}, m_clock);
        QCOMPARE(changed.size(), 0);

        // Both notes below get the same sides map; only the conflict note keeps it.
        NoteSides sides;
        sides.insert(u"가영"_s, NoteSide::harmed);
        RecordsActions::addNote(store,
                                {.student = u"가영"_s,
                                 .kind = u"praise"_s,
                                 .text = u"  도움 \n"_s,
                                 .ymd = u"20250407"_s,
                                 .withStudents = {u"가영"_s, u"나래"_s},
                                 .sides = sides},
                                m_clock);
        RecordsActions::addNote(store,
                                {.student = u"가영"_s,
                                 .kind = u"conflict"_s,
                                 .ymd = u"20250407"_s,
                                 .withStudents = {u"나래"_s},
                                 .sides = sides},
                                m_clock);
        QCOMPARE(changed.size(), 2);
        const auto& notes = store.config().notes;
        QCOMPARE(notes.size(), 2);
        QCOMPARE(notes[0].text, u"도움"_s);
        // "가영" is the note's own student, so only "나래" remains of the two names given.
        QCOMPARE(notes[0].withStudents, QStringList{u"나래"_s});
        QVERIFY(notes[0].sides.isEmpty());
        QCOMPARE(notes[0].at, m_clock.nowMs());
        QVERIFY(!notes[0].id.isEmpty() && notes[0].id != notes[1].id);
        QCOMPARE(notes[1].text, QString()); // an empty text is still a note
        QVERIFY(notes[1].sides == sides);
    }

    // updateNote and removeNote act on every note with the id. Both entries with id "1" are
    // replaced and then both are removed, while "2" is untouched.
    void updateAndRemoveNotesById() {
        ConfigStore store(nullptr, m_clock);
        AppConfig c;
        c.notes = {StudentNote{.id = u"1"_s, .text = u"a"_s}, StudentNote{.id = u"2"_s, .text = u"b"_s},
                   StudentNote{.id = u"1"_s, .text = u"c"_s}};
        seed(store, c);
        QSignalSpy changed(&store, &ConfigStore::changed);

        RecordsActions::updateNote(store, u"1"_s, StudentNote{.id = u"1"_s, .text = u" new "_s});
        // Unlike addNote, updateNote stores the text as given, spaces included.
        QCOMPARE(store.config().notes[0].text, u" new "_s);
        QCOMPARE(store.config().notes[1].text, u"b"_s);
        QCOMPARE(store.config().notes[2].text, u" new "_s);

        RecordsActions::removeNote(store, u"1"_s);
        QCOMPARE(store.config().notes.size(), 1);
        RecordsActions::removeNote(store, u"nothing"_s); // an equal list still counts as a change
        QCOMPARE(store.config().notes.size(), 1);
        // Three signals: the update, the real removal, and the removal that matched nothing.
        QCOMPARE(changed.size(), 3);
    }

    // A group pairing with no groups and no seat plan is not logged. A seat pairing keeps its plan
    // with empty groups, and a group pairing keeps no seats.
    void recordPairingNeedsGroupsOrAPlan() {
        ConfigStore store(nullptr, m_clock);
        QSignalSpy changed(&store, &ConfigStore::changed);
        RecordsActions::recordPairing(store, PairingKind::group, u"20250407"_s, {}, std::nullopt, m_clock);
        QCOMPARE(changed.size(), 0);

        const SeatSnapshot plan{.cols = 2, .rows = 1, .places = {SeatPlace{.name = u"가영"_s, .seat = 0}}};
        RecordsActions::recordPairing(store, PairingKind::seat, u"20250407"_s, {}, plan, m_clock);
        RecordsActions::recordPairing(store, PairingKind::group, u"20250408"_s, {{u"가영"_s, u"나래"_s}}, {}, m_clock);
        const auto& logs = store.config().pairings;
        QCOMPARE(logs.size(), 2);
        QVERIFY(logs[0].groups.isEmpty());
        QVERIFY(logs[0].seats == plan);
        QCOMPARE(logs[1].kind, PairingKind::group);
        QVERIFY(!logs[1].seats);

        // Removing the first log by id leaves only the one dated 20250408.
        RecordsActions::removePairing(store, logs[0].id);
        QCOMPARE(store.config().pairings.size(), 1);
        QCOMPARE(store.config().pairings[0].ymd, u"20250408"_s);
    }

    void lockChangesOnlyWithTheCurrentCode() {
        ConfigStore store(nullptr, m_clock);
        QSignalSpy changed(&store, &ConfigStore::changed);

        // A first lock needs no code; the code is stored trimmed and never in the clear.
        QVERIFY(RecordsActions::setRecordsLock(store, QString(), u"  1234 "_s, kFastIterations));
        const std::optional<QString> first = store.config().recordsLock;
        // The stored text starts with the scheme and the iteration count 3, and the code itself
        // does not appear in it.
        QVERIFY(first && first->startsWith(u"pbkdf2-sha256$3$"_s));
        QVERIFY(!first->contains(u"1234"_s));
        QVERIFY(lockMatches(first, u"1234"_s));

        // Neither changing nor clearing works without the current code.
        QVERIFY(!RecordsActions::setRecordsLock(store, u"4321"_s, u"9999"_s, kFastIterations));
        // An empty current code with an empty new code on a locked store is refused, so the lock
        // cannot be cleared without the code.
        QVERIFY(!RecordsActions::setRecordsLock(store, QString(), QString(), kFastIterations));
        QVERIFY(store.config().recordsLock == first);
        // Only the first, successful call has saved anything.
        QCOMPARE(changed.size(), 1);

        QVERIFY(RecordsActions::setRecordsLock(store, u"1234"_s, u"비밀"_s, kFastIterations));
        QVERIFY(lockMatches(store.config().recordsLock, u"비밀"_s));
        QVERIFY(!lockMatches(store.config().recordsLock, u"1234"_s));

        // A code of spaces only clears the lock.
        QVERIFY(RecordsActions::setRecordsLock(store, u"비밀"_s, u"   "_s, kFastIterations));
        QVERIFY(!store.config().recordsLock);
        // Three saves: the first lock, the change of code, and the clearing.
        QCOMPARE(changed.size(), 3);
    }

    // The stored lock here is not in the pbkdf2 form. A wrong or differently cased code is refused
    // and nothing is saved. The right code, trimmed, opens the records and rewrites the lock once
    // into the pbkdf2 form.
    void legacyLockIsReplacedAtTheFirstOpening() {
        ConfigStore store(nullptr, m_clock);
        AppConfig c;
        c.recordsLock = u"bf9cf968"_s; // "foobar", as older versions stored it
        seed(store, c);
        QSignalSpy changed(&store, &ConfigStore::changed);

        QVERIFY(!RecordsActions::unlockRecords(store, u"FOOBAR"_s, kFastIterations));
        // A wrong current code also blocks clearing, and the stored value is left byte for byte.
        QVERIFY(!RecordsActions::setRecordsLock(store, u"wrong"_s, QString(), kFastIterations));
        QCOMPARE(store.config().recordsLock, u"bf9cf968"_s);
        QCOMPARE(changed.size(), 0);

        // The leading space is trimmed before matching, so this opens the lock and saves the
        // rewritten form.
        QVERIFY(RecordsActions::unlockRecords(store, u" foobar"_s, kFastIterations));
        QCOMPARE(changed.size(), 1);
        const std::optional<QString> upgraded = store.config().recordsLock;
        QVERIFY(upgraded && upgraded->startsWith(u"pbkdf2-sha256$"_s));
        QVERIFY(lockMatches(upgraded, u"foobar"_s));
        QVERIFY(!lockMatches(upgraded, u"Foobar"_s));

        // Once upgraded, opening again changes nothing.
        QVERIFY(RecordsActions::unlockRecords(store, u"foobar"_s, kFastIterations));
        QCOMPARE(changed.size(), 1);
        QVERIFY(store.config().recordsLock == upgraded);
    }

    // A lock stored with fewer rounds than the program now uses is strengthened at an opening.
    void weakerLockIsStrengthenedAtAnOpening() {
        ConfigStore store(nullptr, m_clock);
        AppConfig c;
        // Builds the stored lock directly with a fixed salt text and three iterations.
        c.recordsLock = lockHash(u"1234"_s, "0123456789abcdef", kFastIterations);
        seed(store, c);
        // Asking for four iterations makes the opening rehash the code, so the stored prefix
        // becomes "$4$".
        QVERIFY(RecordsActions::unlockRecords(store, u"1234"_s, kFastIterations + 1));
        const std::optional<QString> stronger = store.config().recordsLock;
        QVERIFY(stronger && stronger->startsWith(u"pbkdf2-sha256$4$"_s));
        QVERIFY(lockMatches(stronger, u"1234"_s));
        // With the lock already at four iterations, a second opening leaves the stored value
        // unchanged.
        QVERIFY(RecordsActions::unlockRecords(store, u"1234"_s, kFastIterations + 1));
        QVERIFY(store.config().recordsLock == stronger);
    }

    // With no lock stored, any code opens the records and nothing is saved.
    void withoutALockTheGateOpensAndNothingIsSaved() {
        ConfigStore store(nullptr, m_clock);
        QSignalSpy changed(&store, &ConfigStore::changed);
        QVERIFY(RecordsActions::unlockRecords(store, u"whatever"_s, kFastIterations));
        QCOMPARE(changed.size(), 0);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestRecordsActions)
#include "tst_records_actions.moc"
