/*
 * Tests UsageStatsStore, which keeps per-day counters of local reads and writes plus estimated
 * Firestore reads and writes, keyed by date. Each non-empty record emits changed, and a burst of
 * records is written to usage-stats.json once by a deferred flush that dispose cancels. load keeps
 * the newest 31 days and skips values of the wrong kind. Static estimators count Firestore reads
 * for a document and Firestore writes between two versions of it.
 */
#include "core/store/usage_stats_store.h"
#include "support/fake_clock.h"
#include "support/temp_app_folder.h"
#include "support/test_files.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

Json parsed(const char* text) {
    return Json::parse(text);
}

} // namespace

class TestUsageStatsStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordsAddUpAndFlushOnceAfterABurst() {
        test::TempAppFolder folder;
        test::FakeClock clock(QDateTime(QDate(2025, 3, 3), QTime(9, 0)));
        UsageStatsStore store(clock);
        QSignalSpy changed(&store, &UsageStatsStore::changed);
        // An all-zero record changes nothing and emits no signal.
        store.record({});
        QCOMPARE(changed.count(), 0);

        store.record({.localReads = 1, .estimatedFirestoreReads = 29});
        store.record({.localWrites = 1, .estimatedFirestoreWrites = 2});
        QCOMPARE(changed.count(), 2);
        // The four fields are local reads, local writes, estimated reads and estimated writes,
        // summed from the two records: 1, 1, 29, 2.
        QCOMPARE(store.today(), (DailyUsage{1, 1, 29, 2}));
        const QString file = folder.file(u"usage-stats.json"_s);
        QVERIFY(!QFile::exists(file));
        // The flush is deferred, so the file appears only once QTRY_VERIFY spins the event loop.
        QTRY_VERIFY(QFile::exists(file));

        UsageStatsStore again(clock);
        again.load();
        QCOMPARE(again.today(), (DailyUsage{1, 1, 29, 2}));
        // today follows the clock, so a new day starts from zero.
        clock.advanceDays(1);
        QCOMPARE(again.today(), DailyUsage{});
    }

    void disposeDropsThePendingFlush() {
        test::TempAppFolder folder;
        UsageStatsStore store(Clock::system());
        store.record({.localReads = 1});
        QVERIFY(store.hasPendingFlush());
        store.dispose();
        QVERIFY(!store.hasPendingFlush());
        QVERIFY(!QFile::exists(folder.file(u"usage-stats.json"_s)));
    }

    // The 40 days run from 2025-01-01 to 2025-02-09, and keeping the newest 31 drops the first
    // nine. The list runs newest first even past the clock's own date.
    void loadKeepsTheNewest31DaysAndSkipsOddValues() {
        test::TempAppFolder folder;
        Json file = Json::object();
        for (int i = 0; i < 40; ++i)
            file[QDate(2025, 1, 1).addDays(i).toString(u"yyyy-MM-dd"_s).toStdString()] = {{"localReads", 1}};
        // 2.9 is cut to 2, and the string "3" is skipped, leaving localWrites at 0.
        file["2025-01-20"] = {{"localReads", 2.9}, {"localWrites", "3"}};
        // A number in place of a day object is skipped; otherwise it would be the newest day kept.
        file["2025-03-01"] = 7;
        QVERIFY(test::writeFile(folder.file(u"usage-stats.json"_s), json::dump(file)));

        test::FakeClock clock(QDateTime(QDate(2025, 1, 20), QTime(9, 0)));
        UsageStatsStore store(clock);
        store.load();
        const auto days = store.recentDays();
        QCOMPARE(days.size(), 31);
        QCOMPARE(days.first().first, u"2025-02-09"_s);
        QCOMPARE(days.last().first, u"2025-01-10"_s);
        QCOMPARE(store.today(), (DailyUsage{.localReads = 2}));
    }

    // An unreadable file leaves no history, and the next flush, which returns true on success,
    // replaces it with valid JSON.
    void unreadableFilesAreIgnoredAndRewritten() {
        test::TempAppFolder folder;
        const QString path = folder.file(u"usage-stats.json"_s);
        QVERIFY(test::writeFile(path, "{ not json"));
        UsageStatsStore store(Clock::system());
        store.load();
        QVERIFY(store.recentDays().isEmpty());
        store.record({.localWrites = 1});
        QVERIFY(store.flush());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(json::parse(file.readAll()).ok());
    }

    // A null list or an empty list adds no reads.
    void readEstimateCountsEveryRecord() {
        Json doc = Json::object();
        doc["school"] = Json::object();
        doc["students"] = Json::array();
        for (int i = 0; i < 25; ++i)
            doc["students"].push_back("학생");
        doc["notes"] = parsed("[{\"id\":\"a\"},{\"id\":\"b\"},{\"id\":\"c\"}]");
        doc["homework"] = Json::array();
        doc["passes"] = nullptr;
        // 29 is one more than the 25 students and 3 notes together.
        QCOMPARE(UsageStatsStore::estimateFirestoreReads(doc), 29);
    }

    // Items with an id are matched by id, so adding h3 costs one write and reordering h1 and h2
    // costs one. Items without an id are matched by position, so inserting "z" at the front
    // changes all three places and adds a fourth: 4 writes.
    void writeEstimateCountsChangedDocuments_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<qint64>("writes");
        const QString base =
            u"{\"grade\":3,\"homework\":[{\"id\":\"h1\"},{\"id\":\"h2\"}],\"notes\":[\"a\",\"b\",\"c\"]}"_s;
        QTest::newRow("nothing changed") << base << base << qint64(0);
        QTest::newRow("only the grade") << base << QString(base).replace(u"\"grade\":3"_s, u"\"grade\":4"_s)
                                        << qint64(1);
        QTest::newRow("one homework added")
            << base << QString(base).replace(u"{\"id\":\"h2\"}"_s, u"{\"id\":\"h2\"},{\"id\":\"h3\"}"_s) << qint64(1);
        QTest::newRow("item without id inserted at the front")
            << base << QString(base).replace(u"[\"a\""_s, u"[\"z\",\"a\""_s) << qint64(4);
        QTest::newRow("items with ids reordered")
            << base << QString(base).replace(u"{\"id\":\"h1\"},{\"id\":\"h2\"}"_s, u"{\"id\":\"h2\"},{\"id\":\"h1\"}"_s)
            << qint64(1);
        // Starting from an empty object, the document itself costs 1, plus 2 homework items and 3
        // notes, for 6.
        QTest::newRow("from an empty object") << u"{}"_s << base << qint64(1 + 2 + 3);
        // Member order matters: the same members in another order still cost one write.
        QTest::newRow("members reordered count as a change")
            << u"{\"school\":{\"a\":1,\"b\":2}}"_s << u"{\"school\":{\"b\":2,\"a\":1}}"_s << qint64(1);
    }
    void writeEstimateCountsChangedDocuments() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(qint64, writes);
        QCOMPARE(UsageStatsStore::estimateFirestoreWrites(Json::parse(before.toStdString()),
                                                          Json::parse(after.toStdString())),
                 writes);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestUsageStatsStore)
#include "tst_usage_stats_store.moc"
