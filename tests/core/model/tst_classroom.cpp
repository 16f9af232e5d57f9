/*
 * Checks three classroom records: SeatLayout, SeatApart and PresenterState. Each row is read from
 * stored JSON, written in a fixed key order with defaults filled in, and read back to an equal
 * value. wrongKindsFail picks the record by a number in its row and expects the error path to name
 * the bad value, down to a map key or a list index. presenterCopyKeepsRange checks that copyWith
 * keeps the fields it is not given.
 */
#include "core/model/classroom.h"
#include "record_checks.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestClassroom : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void seatLayout_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        // An empty object gives 6 columns and no blocked seats.
        QTest::newRow("empty object") << QByteArray("{}") << QByteArray("{'cols':6,'blocked':[]}");
        // cols 5.9 is cut to 5 and the blocked 2.9 to 2. The 7 and the -1 are kept as given, in
        // their stored order, with no clamping or sorting.
        QTest::newRow("fraction cut, unclamped, order kept")
            << QByteArray("{'blocked':[7,2.9,-1],'cols':5.9}") << QByteArray("{'cols':5,'blocked':[7,2,-1]}");
        QTest::newRow("stored value beyond the edit's range kept")
            << QByteArray("{'cols':40,'blocked':null}") << QByteArray("{'cols':40,'blocked':[]}");
    }
    void seatLayout() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        const SeatLayout layout = SeatLayout::fromJson(test::jsonOf(stored));
        QCOMPARE(test::compact(layout.toJson()), test::compact(written));
        QCOMPARE(SeatLayout::fromJson(layout.toJson()), layout);
    }

    void seatApart_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("full") << QByteArray("{'at':1700000000000,'how':'near','b':'나','a':'가','id':'x-1'}")
                              << QByteArray("{'id':'x-1','a':'가','b':'나','how':'near','at':1700000000000}");
        // The relation may be stored under axis. It is read into how and written back only as how,
        // with a missing at written as 0.
        QTest::newRow("older axis key, written back as how")
            << QByteArray("{'id':'r','a':'가','b':'나','axis':'near'}")
            << QByteArray("{'id':'r','a':'가','b':'나','how':'near','at':0}");
        // When both keys are present, how is used and axis is ignored.
        QTest::newRow("how wins over axis")
            << QByteArray("{'how':'far','axis':'near'}") << QByteArray("{'id':'','a':'','b':'','how':'far','at':0}");
        // A null how counts as missing, so axis is read instead.
        QTest::newRow("null how falls back to axis")
            << QByteArray("{'how':null,'axis':'near'}") << QByteArray("{'id':'','a':'','b':'','how':'near','at':0}");
        // how is matched exactly: 'NEAR' is not 'near', so it falls to the default 'far'.
        QTest::newRow("comparison is exact")
            << QByteArray("{'how':'NEAR'}") << QByteArray("{'id':'','a':'','b':'','how':'far','at':0}");
        // The id 17 is written as '17', a missing b becomes an empty text, a missing how becomes
        // 'far', and at 3.7 is cut to 3.
        QTest::newRow("numeric id, no b, no how") << QByteArray("{'id':17,'a':'가','at':3.7}")
                                                  << QByteArray("{'id':'17','a':'가','b':'','how':'far','at':3}");
    }
    void seatApart() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        const SeatApart rule = SeatApart::fromJson(test::jsonOf(stored));
        QCOMPARE(test::compact(rule.toJson()), test::compact(written));
        QCOMPARE(SeatApart::fromJson(rule.toJson()), rule);
    }

    void presenter_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        // from defaults to 1, to defaults to 0, and the picks default to an empty object.
        QTest::newRow("empty object") << QByteArray("{}") << QByteArray("{'from':1,'to':0,'pickedByDate':{}}");
        // 1.0 is written as 1 and to 12.5 as 12. A null day is kept as an empty list rather than
        // dropped. The days keep their stored order rather than being sorted.
        QTest::newRow("picks cut to integers, null day kept empty, order kept")
            << QByteArray("{'pickedByDate':{'20250305':[3,1.0],'20250301':null,'20250303':[]},'to':12.5,'from':2}")
            << QByteArray("{'from':2,'to':12,'pickedByDate':{'20250305':[3,1],'20250301':[],'20250303':[]}}");
    }
    void presenter() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        const PresenterState state = PresenterState::fromJson(test::jsonOf(stored));
        QCOMPARE(test::compact(state.toJson()), test::compact(written));
        QCOMPARE(PresenterState::fromJson(state.toJson()), state);
    }

    void wrongKindsFail_data() {
        // 0 selects SeatLayout, 1 selects SeatApart and any other number selects PresenterState,
        // as the switch in wrongKindsFail reads it.
        QTest::addColumn<int>("record");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("path");
        QTest::newRow("cols a text") << 0 << QByteArray("{'cols':'6'}") << u"cols"_s;
        QTest::newRow("blocked holding a text") << 0 << QByteArray("{'blocked':[1,'2']}") << u"blocked[1]"_s;
        QTest::newRow("blocked not a list") << 0 << QByteArray("{'blocked':3}") << u"blocked"_s;
        QTest::newRow("at a text") << 1 << QByteArray("{'at':'5'}") << u"at"_s;
        QTest::newRow("from a text") << 2 << QByteArray("{'from':'1'}") << u"from"_s;
        QTest::newRow("picks not an object") << 2 << QByteArray("{'pickedByDate':[]}") << u"pickedByDate"_s;
        // A map key follows a dot in the path, and a list index follows in brackets after it.
        QTest::newRow("a day not a list")
            << 2 << QByteArray("{'pickedByDate':{'20250301':3}}") << u"pickedByDate.20250301"_s;
        QTest::newRow("a pick a text") << 2 << QByteArray("{'pickedByDate':{'20250301':[1,'2']}}")
                                       << u"pickedByDate.20250301[1]"_s;
    }
    void wrongKindsFail() {
        QFETCH(int, record);
        QFETCH(QByteArray, stored);
        QFETCH(QString, path);
        const Json j = test::jsonOf(stored);
        const QString error = test::formatErrorOf([&] {
            // Every branch ends in toJson so that all the lambda's returns share the Json type,
            // although each fromJson gives a different record.
            switch (record) {
            case 0:
                return SeatLayout::fromJson(j).toJson();
            case 1:
                return SeatApart::fromJson(j).toJson();
            default:
                return PresenterState::fromJson(j).toJson();
            }
        });
        QVERIFY2(error.startsWith(path + u':'), qPrintable(error));
    }

    void presenterCopyKeepsRange() {
        const PresenterState state{.from = 3, .to = 9, .pickedByDate = {{u"20250301"_s, {1}}}};
        const PresenterPicks picks{{u"20250302"_s, {4, 2}}};
        // Only pickedByDate is given, so from and to stay at 3 and 9. The picks are replaced whole
        // rather than merged, so the first day's pick is gone.
        QCOMPARE(state.copyWith({.pickedByDate = picks}), (PresenterState{.from = 3, .to = 9, .pickedByDate = picks}));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestClassroom)
#include "tst_classroom.moc"
