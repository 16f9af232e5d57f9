/*
 * Tests NoticeActions: a day's notice text with its log of stamped versions, the clamped font
 * size, and repeat rules. kDay is 3 March 2025, and at() builds times on that day, both for the
 * FakeClock and for the explicit stamps passed to setNotice. Log entries are compared against
 * those times, and the changed spy counts saves.
 */
#include "core/actions/notice_actions.h"
#include "support/fake_clock.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

const QString kDay = u"20250303"_s;

QDateTime at(int hour, int minute, int second) {
    return QDateTime(QDate(2025, 3, 3), QTime(hour, minute, second));
}

} // namespace

class TestNoticeActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savesStampOnlyRealChanges() {
        test::FakeClock clock(at(8, 0, 0));
        ConfigStore store(nullptr, clock);
        QSignalSpy changed(&store, &ConfigStore::changed);

        // With no stamp given, the clock's 08:00 is used.
        NoticeActions::setNotice(store, kDay, u" 가 "_s, {}, clock); // stored untrimmed, stamped now
        QCOMPARE(store.config().notices.value(kDay), u" 가 "_s);
        // The 08:00:20 text does not survive in the log, and the 08:00:50 save ends up as the
        // second entry.
        NoticeActions::setNotice(store, kDay, u"가나"_s, at(8, 0, 20), clock);
        NoticeActions::setNotice(store, kDay, u"가나다"_s, at(8, 0, 50), clock);
        QList<NoticeStamp> log = store.config().noticeLog.value(kDay);
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(0).at, at(8, 0, 0));
        QCOMPARE(log.at(0).text, u" 가 "_s);
        QCOMPARE(log.at(1).at, at(8, 0, 50));
        QCOMPARE(log.at(1).text, u"가나다"_s);

        NoticeActions::setNotice(store, kDay, u"가나다"_s, at(8, 1, 30), clock);
        QCOMPARE(store.config().noticeLog.value(kDay).size(), 2); // the same text again
        // A different text at 08:02 adds a third entry.
        NoticeActions::setNotice(store, kDay, u"라"_s, at(8, 2, 0), clock);
        QCOMPARE(store.config().noticeLog.value(kDay).size(), 3);

        // A text of only spaces and newlines erases the notice, and the erasure is logged as an
        // entry with empty text.
        NoticeActions::setNotice(store, kDay, u"  \n \n"_s, at(9, 0, 0), clock);
        QVERIFY(!store.config().notices.contains(kDay));
        log = store.config().noticeLog.value(kDay);
        QCOMPARE(log.size(), 4);
        QCOMPARE(log.last().text, QString());
        QCOMPARE(changed.count(), 6); // every save builds a new document, even an unchanged one

        NoticeActions::setNotice(store, u"20250304"_s, u" "_s, {}, clock); // nothing there to erase
        // No notice existed that day, so the blank save creates no log entry.
        QVERIFY(!store.config().noticeLog.contains(u"20250304"_s));
    }

    // The rows show the stored size held within 20 to 90, with a value inside that range kept as
    // given.
    void fontSizeIsClamped_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("too large") << qint64(100) << qint64(90);
        QTest::newRow("too small") << qint64(5) << qint64(20);
        QTest::newRow("within") << qint64(33) << qint64(33);
    }
    void fontSizeIsClamped() {
        QFETCH(qint64, size);
        QFETCH(qint64, stored);
        ConfigStore store(nullptr, Clock::system());
        NoticeActions::setNoticeFontSize(store, size);
        QCOMPARE(store.config().noticeFontSize, stored);
    }

    void repeatsGetNewIdsAndAreReplacedAndRemovedById() {
        test::FakeClock clock;
        ConfigStore store(nullptr, clock);
        // The given id is not kept. Each add assigns a fresh id, so adding the same record twice
        // yields two distinct rules.
        const NoticeRepeat given{.id = u"ignored"_s, .text = u"우유"_s, .weekdays = {1, 3}, .from = u"20250303"_s};
        NoticeActions::addNoticeRepeat(store, given, clock);
        NoticeActions::addNoticeRepeat(store, given, clock);
        QList<NoticeRepeat> repeats = store.config().noticeRepeats;
        QCOMPARE(repeats.size(), 2);
        QVERIFY(repeats.at(0).id != repeats.at(1).id);
        QVERIFY(repeats.at(0).id != u"ignored"_s);
        QCOMPARE(repeats.at(0).text, given.text);
        QCOMPARE(repeats.at(0).weekdays, given.weekdays);
        QCOMPARE(repeats.at(0).from, given.from);

        const QString first = repeats.at(0).id;
        const NoticeRepeat changed{.id = u"own"_s, .text = u"실내화"_s, .weekdays = {5}};
        // The record at the matching id is replaced by the given record, including its own id, so
        // the rule is afterwards found as own.
        NoticeActions::updateNoticeRepeat(store, first, changed);
        // An unknown id changes nothing.
        NoticeActions::updateNoticeRepeat(store, u"unknown"_s, given);
        repeats = store.config().noticeRepeats;
        QCOMPARE(repeats.at(0), changed); // in place, with the given record's own id
        QCOMPARE(repeats.size(), 2);

        // Removal goes by the rule's current id and leaves the other rule in place.
        NoticeActions::removeNoticeRepeat(store, u"own"_s);
        QCOMPARE(store.config().noticeRepeats.size(), 1);
        QVERIFY(store.config().noticeRepeats.at(0).id != u"own"_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestNoticeActions)
#include "tst_notice_actions.moc"
