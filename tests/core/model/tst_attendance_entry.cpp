/*
 * Tests that AttendanceEntry reads stored JSON leniently where a value can be converted, writes
 * its keys in a fixed order, and fails with a path-prefixed FormatError where it cannot. Fixtures
 * use single-quoted JSON through the record_checks helpers, and output is compared as compact
 * text, so key order is part of the check.
 */
#include "core/model/attendance_entry.h"
#include "record_checks.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestAttendanceEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readAndWrite_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        // An empty object gives kind absent, and reason and period are left out when not stored.
        QTest::newRow("empty: an absence with no days")
            << QByteArray("{}")
            << QByteArray("{'id':'','at':0,'student':'','kind':'absent','from':'','to':'','note':''}");
        // Stored keys are shuffled, and the output puts them in the writer's order: id, at,
        // student, kind, from, to, reason, note, period.
        QTest::newRow("full, keys in order")
            << QByteArray("{'period':3,'note':'병원','reason':'sick','to':'20250304','from':'20250303',"
                          "'kind':'late','student':'가','at':1700000000000,'id':'e-1'}")
            << QByteArray("{'id':'e-1','at':1700000000000,'student':'가','kind':'late','from':'20250303',"
                          "'to':'20250304','reason':'sick','note':'병원','period':3}");
        // A null to takes the value of from, so a missing end means a one-day entry.
        QTest::newRow("no to: the first day")
            << QByteArray("{'student':'가','from':'20250303','to':null}")
            << QByteArray("{'id':'','at':0,'student':'가','kind':'absent','from':'20250303','to':'20250303',"
                          "'note':''}");
        QTest::newRow("null reason written without the key")
            << QByteArray("{'kind':'field','reason':null,'period':null}")
            << QByteArray("{'id':'','at':0,'student':'','kind':'field','from':'','to':'','note':''}");
        // The number reason and from become text, 2.0 becomes 2 and at 1.9 is cut to 1; to is
        // filled from from as above.
        QTest::newRow("reason and from in their text form, period cut")
            << QByteArray("{'reason':3,'from':20250303,'period':2.0,'at':1.9}")
            << QByteArray("{'id':'','at':1,'student':'','kind':'absent','from':'20250303','to':'20250303',"
                          "'reason':'3','note':'','period':2}");
    }
    void readAndWrite() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        const AttendanceEntry entry = AttendanceEntry::fromJson(test::jsonOf(stored));
        QCOMPARE(test::compact(entry.toJson()), test::compact(written));
        // Reading what was written must give an equal entry.
        QCOMPARE(AttendanceEntry::fromJson(entry.toJson()), entry);
    }

    void wrongKindsFail_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("path");
        // A text period fails although a number reason is accepted and turned into text.
        QTest::newRow("period a text") << QByteArray("{'period':'2'}") << u"period"_s;
        QTest::newRow("at a text") << QByteArray("{'at':'1'}") << u"at"_s;
    }
    void wrongKindsFail() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, path);
        // formatErrorOf gives an empty text when nothing is thrown, so a passing read fails the
        // startsWith check below.
        const QString error = test::formatErrorOf([&] { return AttendanceEntry::fromJson(test::jsonOf(stored)); });
        QVERIFY2(error.startsWith(path + u':'), qPrintable(error));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestAttendanceEntry)
#include "tst_attendance_entry.moc"
