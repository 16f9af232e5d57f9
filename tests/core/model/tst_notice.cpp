/*
 * Checks two notice records read from and written to JSON. NoticeStamp pairs a text with a local
 * time parsed from several stored forms, and every stamp must come back in local time. It is
 * written in ISO form with at least milliseconds, and anything unreadable falls back to midnight
 * of 2000-01-01. NoticeRepeat holds an id, a text, weekday numbers and optional from and until day
 * texts. Its tests cover defaults, whole reals as weekdays, wrong kinds failing with the path of
 * the bad value, and copyWith keeping the id and span.
 */
#include "core/model/notice.h"

#include "support/record_json.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestNotice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stampTimes_data() {
        QTest::addColumn<QByteArray>("at");
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<QByteArray>("written");
        // The time a missing, null or unreadable at reads as.
        const QDateTime fallback(QDate(2000, 1, 1), QTime(0, 0));
        const QDateTime morning(QDate(2025, 3, 4), QTime(8, 5));
        QTest::newRow("milliseconds") << QByteArray("'2025-03-04T08:05:00.000'") << morning
                                      << QByteArray("2025-03-04T08:05:00.000");
        // QDateTime holds only milliseconds, so at equals morning plus 123 ms, yet the written
        // form still carries all six fraction digits.
        QTest::newRow("microseconds kept") << QByteArray("'2025-03-04T08:05:00.123456'") << morning.addMSecs(123)
                                           << QByteArray("2025-03-04T08:05:00.123456");
        // Seven microseconds make no difference to at, which equals morning exactly, but they
        // still appear in the written form.
        QTest::newRow("microseconds below a millisecond")
            << QByteArray("'2025-03-04T08:05:00.000007'") << morning << QByteArray("2025-03-04T08:05:00.000007");
        QTest::newRow("no fraction, space separator")
            << QByteArray("'2025-03-04 08:05:00'") << morning << QByteArray("2025-03-04T08:05:00.000");
        // These two rows hold only in a local zone nine hours ahead of UTC: 23:05Z plus 9 h is
        // 08:05 on 2025-03-04, and 00:05+01:00 is 23:05Z the day before, giving the same time.
        QTest::newRow("universal time taken locally")
            << QByteArray("'2025-03-03T23:05:00.000Z'") << morning << QByteArray("2025-03-04T08:05:00.000");
        QTest::newRow("offset taken locally")
            << QByteArray("'2025-03-04T00:05:00+01:00'") << morning << QByteArray("2025-03-04T08:05:00.000");
        QTest::newRow("Korean word") << QByteArray("'어제'") << fallback << QByteArray("2000-01-01T00:00:00.000");
        // February 30 is not a real day, so it gives the fallback rather than rolling over into
        // March.
        QTest::newRow("impossible day") << QByteArray("'2025-02-30T08:00:00'") << fallback
                                        << QByteArray("2000-01-01T00:00:00.000");
        // A number is read as a yyyyMMdd day at local midnight.
        QTest::newRow("basic-form day as a number")
            << QByteArray("20250304") << QDateTime(QDate(2025, 3, 4), QTime(0, 0))
            << QByteArray("2025-03-04T00:00:00.000");
        QTest::newRow("null") << QByteArray("null") << fallback << QByteArray("2000-01-01T00:00:00.000");
    }
    void stampTimes() {
        QFETCH(QByteArray, at);
        QFETCH(QDateTime, local);
        QFETCH(QByteArray, written);
        // The at fragment is spliced as raw JSON into an object that also holds a text.
        const NoticeStamp stamp = NoticeStamp::fromJson(test::jsonOf("{'text':'준비물','at':" + at + "}"));
        QCOMPARE(stamp.at, local);
        // Even the Z and offset inputs must come back as local time.
        QCOMPARE(stamp.at.timeSpec(), Qt::LocalTime);
        const QByteArray expected = "{'at':'" + written + "','text':'준비물'}";
        QCOMPARE(json::dump(stamp.toJson()), test::dumped(expected));
        // Reading the written stamp again must give the same stamp, so the written fraction must
        // carry whatever the stamp compares.
        QCOMPARE(NoticeStamp::fromJson(stamp.toJson()), stamp);
    }

    void missingStamp() {
        // A text stored as 3 becomes '3' and the missing at takes the fallback time.
        QCOMPARE(test::rewritten<NoticeStamp>("{'text':3}"),
                 test::dumped("{'at':'2000-01-01T00:00:00.000','text':'3'}"));
    }

    void repeats_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        // An empty object writes id, text and an empty weekday list, but no from or until.
        QTest::newRow("empty") << QByteArray("{}") << QByteArray("{'id':'','text':'','weekdays':[]}");
        // 4.0 is accepted as weekday 4, and the id 1 is written as text.
        QTest::newRow("whole reals, no span") << QByteArray("{'weekdays':[2,4.0],'text':'우유 가져오기','id':1}")
                                              << QByteArray("{'id':'1','text':'우유 가져오기','weekdays':[2,4]}");
        // from and until are written after weekdays, and only when present.
        QTest::newRow("span") << QByteArray("{'until':'20250718','from':'20250303','weekdays':[1],'id':'n'}")
                              << QByteArray("{'id':'n','text':'','weekdays':[1],'from':'20250303',"
                                            "'until':'20250718'}");
    }
    void repeats() {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(test::rewritten<NoticeRepeat>(in), test::dumped(out));
    }

    void wrongKindsFail_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QString>("path");
        // Paths name list items by index in brackets, so the bad second weekday is weekdays[1].
        QTest::newRow("weekday as a text") << QByteArray("{'weekdays':[2,'x']}") << u"weekdays[1]"_s;
        QTest::newRow("weekdays not a list") << QByteArray("{'weekdays':'2'}") << u"weekdays"_s;
        // from must be text, unlike a stamp's at, which accepts a number.
        QTest::newRow("from as a number") << QByteArray("{'from':20250303}") << u"from"_s;
        QTest::newRow("until as a list") << QByteArray("{'until':[]}") << u"until"_s;
    }
    void wrongKindsFail() {
        QFETCH(QByteArray, in);
        QFETCH(QString, path);
        const QString message = test::readFailure<NoticeRepeat>(in);
        QVERIFY2(message.startsWith(path + u':'), qPrintable(message));
    }

    void repeatCopyKeepsIdAndSpan() {
        const NoticeRepeat repeat{.id = u"n"_s, .text = u"a"_s, .weekdays = {1}, .until = u"20250718"_s};
        // Positional order is id, text, weekdays, from, until; from stays unset, and until and the
        // id come from the source.
        QCOMPARE(repeat.copyWith({.text = u"b"_s, .weekdays = QList<qint64>{2, 3}}),
                 (NoticeRepeat{u"n"_s, u"b"_s, {2, 3}, std::nullopt, u"20250718"_s}));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestNotice)
#include "tst_notice.moc"
