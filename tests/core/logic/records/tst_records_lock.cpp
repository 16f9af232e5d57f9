/*
 * Tests the lock code hashes: an older eight-hex-digit hash over the trimmed code, and a salted
 * PBKDF2-SHA256 stored form that spells out the scheme, the round count, the salt and the key.
 * lockMatches must accept either form, treat an absent or blank stored value as no lock, and turn
 * away stored values it cannot parse or whose round count is zero or far above the program's own;
 * isLegacyLock and isWeakerLock sort stored values by their form and rounds.
 */
#include "core/logic/records/records_lock.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestRecordsLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The hash is written as eight lower-case hex digits, and a code is trimmed before hashing.
    void legacyHashIsFnv1aOverCodeUnits_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("hash");
        // Published FNV-1a test values; a Korean syllable is one step, not three UTF-8 bytes.
        QTest::newRow("empty") << QString() << u"811c9dc5"_s;
        QTest::newRow("a") << u"a"_s << u"e40c292c"_s;
        QTest::newRow("foobar") << u"foobar"_s << u"bf9cf968"_s;
        // Tab, space and newline at both ends are dropped, so the row shares "foobar"'s hash.
        QTest::newRow("trimmed") << u" \tfoobar\n"_s << u"bf9cf968"_s;
        QTest::newRow("one syllable") << u"가"_s << u"0462591f"_s;
    }
    void legacyHashIsFnv1aOverCodeUnits() {
        QFETCH(QString, code);
        QFETCH(QString, hash);
        QCOMPARE(legacyLockHash(code), hash);
    }

    void storedFormIsPbkdf2Sha256() {
        // RFC 7914's PBKDF2-HMAC-SHA-256 vector: "password", "salt", 4096 rounds.
        QCOMPARE(lockHash(u"password"_s, "salt", 4096),
                 u"pbkdf2-sha256$4096$c2FsdA$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o"_s);
        // The code is hashed trimmed, as UTF-8.
        QCOMPARE(lockHash(u"  열려라\n"_s, "0123456789abcdef", 3), lockHash(u"열려라"_s, "0123456789abcdef", 3));
        // The salt changes the result even for the same code and round count.
        QVERIFY(lockHash(u"a"_s, "salt-one", 3) != lockHash(u"a"_s, "salt-two", 3));
    }

    void matching_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("matches");
        // One stored value in the current form is shared by most rows, so each row differs only in
        // the code typed or in one change to that value.
        const QString current = lockHash(u"Abc 12"_s, "0123456789abcdef", 5);
        QTest::newRow("no lock") << std::optional<QString>() << u"anything"_s << true;
        // An empty or blank stored value counts as no lock and opens for any code.
        QTest::newRow("empty lock, empty code") << std::optional(QString()) << QString() << true;
        QTest::newRow("blank lock") << std::optional(u"  "_s) << u"x"_s << true;
        QTest::newRow("right code") << std::optional(current) << u"Abc 12"_s << true;
        QTest::newRow("right code in spaces") << std::optional(current) << u"\n Abc 12 "_s << true;
        QTest::newRow("wrong code") << std::optional(current) << u"Abc 13"_s << false;
        // The entered code is trimmed but its case is kept, so a change of case fails.
        QTest::newRow("case changed") << std::optional(current) << u"abc 12"_s << false;
        QTest::newRow("blank code") << std::optional(current) << u"   "_s << false;
        QTest::newRow("legacy right") << std::optional(u"bf9cf968"_s) << u" foobar "_s << true;
        QTest::newRow("legacy case changed") << std::optional(u"bf9cf968"_s) << u"Foobar"_s << false;
        // Only the lower-case spelling is read as the older hash; an upper-case copy of the right
        // value fails.
        QTest::newRow("legacy upper-case hex") << std::optional(u"BF9CF968"_s) << u"foobar"_s << false;
        QTest::newRow("legacy blank code") << std::optional(u"bf9cf968"_s) << QString() << false;
        QTest::newRow("unknown scheme") << std::optional(QString(current).replace(u"sha256"_s, u"sha1"_s))
                                        << u"Abc 12"_s << false;
        // Corrupting one character of the salt field makes the stored value unreadable, and an
        // unreadable value never matches.
        QTest::newRow("damaged salt") << std::optional(QString(current).replace(u"$MDEy"_s, u"$M*Ey"_s)) << u"Abc 12"_s
                                      << false;
        // Cutting four characters from the key leaves a value that is refused even for the right
        // code.
        QTest::newRow("short hash") << std::optional(current.left(current.size() - 4)) << u"Abc 12"_s << false;
        QTest::newRow("absurd work")
            << std::optional(u"pbkdf2-sha256$2000000000$c2FsdA$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o"_s)
            << u"password"_s << false;
        // A count far above the program's own would hold the board for seconds at every check;
        // such a value, even a right one, is not the program's.
        QTest::newRow("far more work than the program asks")
            << std::optional(lockHash(u"password"_s, "salt", 10 * kLockIterations + 1)) << u"password"_s << false;
        // A round count of zero is refused even though the salt and key are otherwise well formed.
        QTest::newRow("no work") << std::optional(
                                        u"pbkdf2-sha256$0$c2FsdA$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o"_s)
                                 << u"password"_s << false;
    }
    void matching() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, entered);
        QFETCH(bool, matches);
        QCOMPARE(lockMatches(stored, entered), matches);
    }

    // Only the eight lower-case hex digit form counts: not an absent value, not upper case, not
    // the salted form.
    void onlyTheEightDigitFormIsLegacy() {
        QVERIFY(isLegacyLock(u"bf9cf968"_s));
        QVERIFY(!isLegacyLock(std::nullopt));
        QVERIFY(!isLegacyLock(u"BF9CF968"_s));
        QVERIFY(!isLegacyLock(lockHash(u"x"_s, "salt", 2)));
    }

    // The second argument is the round count to compare with: fewer rounds, or the older form, is
    // reported; equal rounds, no lock and text that parses as neither form are not.
    void weakerLocksAreLegacyOrHaveFewerRounds() {
        QVERIFY(isWeakerLock(u"bf9cf968"_s, 5));
        QVERIFY(isWeakerLock(lockHash(u"x"_s, "salt", 4), 5));
        QVERIFY(!isWeakerLock(lockHash(u"x"_s, "salt", 5), 5));
        QVERIFY(!isWeakerLock(std::nullopt, 5));
        QVERIFY(!isWeakerLock(u"damaged"_s, 5));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestRecordsLock)
#include "tst_records_lock.moc"
