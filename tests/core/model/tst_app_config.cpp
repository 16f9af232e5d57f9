/*
 * Tests how AppConfig reads a parsed settings document, writes it back with toJson and derives
 * edited copies with copyWith. Fixtures go through parsed and readOk, which both stop the whole
 * run on failure, so a test body only ever sees valid values. readingRules checks one key's
 * written form per row and then that the written document reads back equal, while the failing
 * cases check that the error text starts with the path of the offending value. longList and
 * longNoticeLog build large fragments so that the reading of long lists and notice logs is
 * covered, including which error is reported when several are present.
 */
#include "core/model/app_config.h"

#include <QDate>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// qFatal ends the whole test run, so a typo in fixture text cannot pass as a reading failure.
Json parsed(const QByteArray& text) {
    auto r = json::parse(text);
    if (!r.ok())
        qFatal("bad test JSON: %s", text.constData());
    return r.value();
}

// A list of `count` plain items under key, with the items at `bad` not objects.
QByteArray longList(const char* key, int count, const QList<int>& bad) {
    // Only the "key":[…] member is built, without braces, so callers wrap it in {} and can join
    // two of them with a comma; longList("notes", 2, {1}) gives "notes":[{"id":"i0"},1].
    QByteArray text = '"' + QByteArray(key) + "\":[";
    for (int i = 0; i < count; ++i) {
        text += i ? "," : "";
        text += bad.contains(i) ? QByteArray("1") : "{\"id\":\"i" + QByteArray::number(i) + "\"}";
    }
    return text + ']';
}

// A notice log of `days` days from 2025-03-01 on, one stamp each; the stamp of day `bad` is no object.
QByteArray longNoticeLog(int days, int bad) {
    QByteArray text = "\"noticeLog\":{";
    for (int i = 0; i < days; ++i) {
        // Each day index becomes a yyyyMMdd key counted from the first day; index 80 gives the
        // 20250520 key that the failing rows expect, and index 99 the last key checked in
        // longNoticeLogReadsWhole.
        text += (i ? ",\"" : "\"") + QDate(2025, 3, 1).addDays(i).toString(u"yyyyMMdd"_s).toLatin1() + "\":[";
        // The bad day holds a number where an object is expected; passing -1 makes no day bad.
        text += i == bad ? QByteArray("1") : QByteArray("{}");
        text += ']';
    }
    return text + '}';
}

// Reading failure aborts with the error text, so tests that need a valid config never check ok()
// themselves.
AppConfig readOk(const QByteArray& text) {
    auto r = AppConfig::read(parsed(text));
    if (!r.ok())
        qFatal("read failed: %s", qPrintable(r.error()));
    return r.value();
}

} // namespace

class TestAppConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty object must give exactly a default-constructed config with no unknown keys kept in
    // raw.
    void emptyObjectIsANewInstallation() {
        const AppConfig c = readOk("{}");
        QCOMPARE(c, AppConfig());
        QVERIFY(c.raw.isEmpty());
        const Json j = c.toJson();
        QCOMPARE(qsizetype(j.size()), qsizetype(42)); // the 50 keys less the eight written only under a condition
        for (const char* key : {"savedTimetable", "timetableDays", "lessonPlans", "passKinds", "passTermUses",
                                "hiddenFocusButtons", "boardLayout", "recordsLock"})
            QVERIFY2(!j.contains(key), key);
        // With no unknown keys, the written document starts with school.
        QCOMPARE(j.begin().key(), std::string("school"));
        // A missing passReasons is written out as the default list, not left out.
        QVERIFY(j["passReasons"] == json::textList(AppConfig::defaultPassReasons()));
    }

    // Keys the reader does not know are kept in raw and written first, in their stored order,
    // before school and the other known keys.
    void unknownKeysTravelFirst() {
        const AppConfig c = readOk("{\"grade\":4,\"futureThing\":[1,{\"a\":null}],\"zeta\":\"z\"}");
        const Json j = c.toJson();
        auto it = j.begin();
        QCOMPARE(it.key(), std::string("futureThing"));
        QVERIFY(*it == parsed("[1,{\"a\":null}]"));
        QCOMPARE((++it).key(), std::string("zeta"));
        QCOMPARE((++it).key(), std::string("school"));
        // Edits carry them along.
        QVERIFY(c.copyWith({.grade = 5}).toJson()["futureThing"] == *j.begin());
    }

    void readingRules_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("key");
        // Two more sentinel values are handled in readingRules: DEFAULT compares with a default
        // config's value, LEN1 only checks the written list holds one item.
        QTest::addColumn<QByteArray>("expected"); // the key's written value; empty = key not written
        // A fractional grade is cut toward zero: 3.7 becomes 3.
        QTest::newRow("grade fraction dropped") << QByteArray("{\"grade\":3.7}") << QByteArray("grade") << QByteArray("3");
        QTest::newRow("classNo number becomes text") << QByteArray("{\"classNo\":2}") << QByteArray("classNo") << QByteArray("\"2\"");
        QTest::newRow("couponTerm number as text") << QByteArray("{\"couponTerm\":7}") << QByteArray("couponTerm") << QByteArray("\"7\"");
        // Repeats are removed and homework is moved to the front: seats, homework, seats becomes
        // homework, seats.
        QTest::newRow("passTermUses deduplicated, homework first")
            << QByteArray("{\"passTermUses\":[\"seats\",\"homework\",\"seats\"]}") << QByteArray("passTermUses")
            << QByteArray("[\"homework\",\"seats\"]");
        // A list holding only homework is not written, matching a default config where the key is
        // absent.
        QTest::newRow("passTermUses only homework not written")
            << QByteArray("{\"passTermUses\":[\"homework\"]}") << QByteArray("passTermUses") << QByteArray();
        QTest::newRow("empty passReasons stays empty") << QByteArray("{\"passReasons\":[]}") << QByteArray("passReasons") << QByteArray("[]");
        // A notice that is only spaces is dropped, but surrounding spaces on a real notice are
        // kept as stored.
        QTest::newRow("blank notice dropped, spaces kept")
            << QByteArray("{\"notices\":{\"20250303\":\"   \",\"20250304\":\" hi \"}}") << QByteArray("notices")
            << QByteArray("{\"20250304\":\" hi \"}");
        QTest::newRow("blank lock is absent") << QByteArray("{\"recordsLock\":\"   \"}") << QByteArray("recordsLock") << QByteArray();
        QTest::newRow("lock kept untrimmed") << QByteArray("{\"recordsLock\":\" 1a2b \"}") << QByteArray("recordsLock") << QByteArray("\" 1a2b \"");
        // The item with empty content and the item that is a number are both dropped, leaving one
        // link.
        QTest::newRow("qr links without content dropped")
            << QByteArray("{\"qrLinks\":[{\"id\":\"a\",\"content\":\"\"},3,{\"id\":\"b\",\"content\":\"x\"}]}")
            << QByteArray("qrLinks") << QByteArray("LEN1");
        // An empty day list is dropped and 2.9 is cut to 2.
        QTest::newRow("empty absences and null role checks dropped")
            << QByteArray("{\"absences\":{\"20250303\":[],\"20250304\":[2.9,5]}}") << QByteArray("absences")
            << QByteArray("{\"20250304\":[2,5]}");
        QTest::newRow("null role checks dropped")
            << QByteArray("{\"roleChecks\":{\"20250303\":null,\"20250304\":[\"r1\",7]}}") << QByteArray("roleChecks")
            << QByteArray("{\"20250304\":[\"r1\",\"7\"]}");
        // Key x and the non-object day are skipped, null becomes an empty text, and a day whose
        // only key is unusable stays as an empty object.
        QTest::newRow("locked days skip what is unusable")
            << QByteArray("{\"timetableDays\":{\"20250303\":{\"1\":\"국어\",\"x\":\"수학\",\"2\":null},\"20250304\":5,\"20250305\":{\"y\":\"a\"}}}")
            << QByteArray("timetableDays") << QByteArray("{\"20250303\":{\"1\":\"국어\",\"2\":\"\"},\"20250305\":{}}");
        QTest::newRow("saved timetable as array is absent")
            << QByteArray("{\"savedTimetable\":[1]}") << QByteArray("savedTimetable") << QByteArray();
        // Stored key order is kept, 3 before 1, and the number 5 is written as text.
        QTest::newRow("saved timetable kept in order")
            << QByteArray("{\"savedTimetable\":{\"2\":{\"3\":\"과학\",\"1\":5}}}") << QByteArray("savedTimetable")
            << QByteArray("{\"2\":{\"3\":\"과학\",\"1\":\"5\"}}");
        QTest::newRow("school as text is the default school")
            << QByteArray("{\"school\":\"abc\"}") << QByteArray("school") << QByteArray("DEFAULT");
        QTest::newRow("schedule as array is the default schedule")
            << QByteArray("{\"schedule\":[]}") << QByteArray("schedule") << QByteArray("DEFAULT");
    }
    void readingRules() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, expected);
        const AppConfig c = readOk(stored);
        const Json j = c.toJson();
        const std::string k = key.toStdString();
        if (expected.isEmpty()) {
            QVERIFY2(!j.contains(k), key.constData());
        } else if (expected == "DEFAULT") {
            QVERIFY(j[k] == AppConfig().toJson()[k]);
        } else if (expected == "LEN1") {
            QCOMPARE(j[k].size(), size_t(1));
        } else {
            // On failure the message shows what was written for the key.
            QVERIFY2(j[k] == parsed(expected), j[k].dump().c_str());
        }
        // What was written reads back to the same document.
        QCOMPARE(AppConfig::fromJson(j), c);
    }

    void wrongKindsFailTheWholeDocument_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("path");
        QTest::newRow("grade as text") << QByteArray("{\"grade\":\"3\"}") << u"grade"_s;
        QTest::newRow("lock as number") << QByteArray("{\"recordsLock\":1234}") << u"recordsLock"_s;
        QTest::newRow("card scale null") << QByteArray("{\"cardScales\":{\"meal\":null}}") << u"cardScales.meal"_s;
        QTest::newRow("saved timetable word key") << QByteArray("{\"savedTimetable\":{\"mon\":{}}}") << u"savedTimetable.mon"_s;
        QTest::newRow("students not a list") << QByteArray("{\"students\":\"a\"}") << u"students"_s;
        QTest::newRow("homework item not an object") << QByteArray("{\"homework\":[1]}") << u"homework[0]"_s;
        QTest::newRow("subject site not an object") << QByteArray("{\"subjectSites\":{\"국어\":1}}") << u"subjectSites.국어"_s;
        QTest::newRow("notices not an object") << QByteArray("{\"notices\":[]}") << u"notices"_s;
        QTest::newRow("absence not a number") << QByteArray("{\"absences\":{\"20250303\":[\"1\"]}}") << u"absences.20250303[0]"_s;
        QTest::newRow("notice log item") << QByteArray("{\"noticeLog\":{\"20250303\":[1]}}") << u"noticeLog.20250303[0]"_s;
        QTest::newRow("presenter picks not a list") << QByteArray("{\"presenter\":{\"pickedByDate\":{\"20250303\":3}}}")
                                                    << u"presenter.pickedByDate.20250303"_s;
        QTest::newRow("presenter pick not a number")
            << QByteArray("{\"presenter\":{\"pickedByDate\":{\"20250303\":[2,\"x\"]}}}")
            << u"presenter.pickedByDate.20250303[1]"_s;
        // Long lists are read in parts at once; the failure named is still the first in the document.
        QTest::newRow("long list, late item") << "{" + longList("homework", 1000, {700}) + "}" << u"homework[700]"_s;
        // Of items 100 and 900, only the earlier is reported.
        QTest::newRow("long list, two bad items")
            << "{" + longList("homework", 1000, {100, 900}) + "}" << u"homework[100]"_s;
        // homework[999] is named although the notes list comes first in the text with a non-object
        // at index 3.
        QTest::newRow("two long lists")
            << "{" + longList("notes", 1000, {3}) + "," + longList("homework", 1000, {999}) + "}" << u"homework[999]"_s;
        // grade is named although the bad homework item stands before it in the text, so text
        // order does not decide which error wins.
        QTest::newRow("field before a long list")
            << "{" + longList("homework", 1000, {5}) + ",\"grade\":\"3\"}" << u"grade"_s;
        // So is a long notice log, among the fields read on this thread before and after it.
        QTest::newRow("long notice log") << "{" + longNoticeLog(100, 80) + "}" << u"noticeLog.20250520[0]"_s;
        // students is named over the notice log item that stands before it in the text.
        QTest::newRow("field before a long notice log")
            << "{" + longNoticeLog(100, 80) + ",\"students\":\"a\"}" << u"students"_s;
        // The notice log error is named over homework[5], which stands before it in the text.
        QTest::newRow("long notice log before a long list")
            << "{" + longList("homework", 1000, {5}) + "," + longNoticeLog(100, 80) + "}" << u"noticeLog.20250520[0]"_s;
    }
    void wrongKindsFailTheWholeDocument() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, path);
        const auto r = AppConfig::read(parsed(stored));
        QVERIFY(!r.ok());
        // Only the path prefix before the colon is checked, not the rest of the message.
        QVERIFY2(r.error().startsWith(path + u':'), qPrintable(r.error()));
    }

    void longNoticeLogReadsWhole() {
        // With -1 no day is bad, so all 100 days must be read, from the first key to the last.
        const AppConfig c = readOk("{" + longNoticeLog(100, -1) + "}");
        QCOMPARE(c.noticeLog.size(), 100);
        QCOMPARE(c.noticeLog.keys().constFirst(), u"20250301"_s);
        QCOMPARE(c.noticeLog.keys().constLast(), u"20250608"_s);
        QCOMPARE(c.noticeLog.value(u"20250520"_s).size(), 1);
    }

    void copyWithKeepsAndClears() {
        // The unknown key x puts something in raw, which the last check needs.
        const AppConfig base = readOk("{\"recordsLock\":\"12345678\",\"grade\":2,\"x\":1}");
        const AppConfig locked = base.copyWith({.recordsLock = u"abc"_s});
        QCOMPARE(locked.recordsLock, std::optional<QString>(u"abc"_s));
        QCOMPARE(locked.grade, 2);
        // clearRecordsLock wins over a lock given in the same edit.
        QVERIFY(!base.copyWith({.recordsLock = u"abc"_s, .clearRecordsLock = true}).recordsLock);
        QCOMPARE(base.copyWith({}), base);
        // copyWith does not apply the reading rules, so seats stays ahead of homework.
        const AppConfig uses = base.copyWith({.passTermUses = QStringList{u"seats"_s, u"homework"_s}});
        QCOMPARE(uses.passTermUses, (QStringList{u"seats"_s, u"homework"_s})); // stored as given
        // raw from the base config carries over to the copy unchanged.
        QCOMPARE(uses.raw, base.raw);
    }

    void copiesShareUnchangedParts() {
        AppConfig c;
        c.students = QStringList(40, u"학생"_s);
        const AppConfig d = c.copyWith({.grade = 6});
        // The copy must point at the same list data, so editing one field does not deep-copy the
        // unchanged 40 students.
        QVERIFY(d.students.constData() == c.students.constData());
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestAppConfig)
#include "tst_app_config.moc"
