/*
 * Tests how ScheduleConfig is read from JSON and written back, and the display text of a
 * TimeBlock. The default config must write as a six-period day with one lunch special. Table rows
 * read an input, write it again and compare the result with the expected output, which shows which
 * values are normalized and which are kept as given. Failing rows only check that the message
 * begins with the JSON path of the bad field.
 */
#include "core/model/schedule.h"

#include "support/record_json.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestSchedule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultIsTheStandardDay() {
        const QByteArray expected = "{'periods':["
                                    "{'no':1,'start':'09:00','end':'09:40'},{'no':2,'start':'09:50','end':'10:30'},"
                                    "{'no':3,'start':'10:40','end':'11:20'},{'no':4,'start':'11:30','end':'12:10'},"
                                    "{'no':5,'start':'13:00','end':'13:40'},{'no':6,'start':'13:50','end':'14:30'}],"
                                    "'specials':[{'kind':'lunch','label':'점심 시간','start':'12:10','end':'13:00'}]}";
        // The writer puts periods before specials, and within each item the keys go no, start, end
        // or kind, label, start, end, whatever order the input used.
        QCOMPARE(json::dump(ScheduleConfig{}.toJson()), test::dumped(expected));
        // The document falls back to the default only for a missing schedule, never for missing lists.
        QCOMPARE(json::readRecord<ScheduleConfig>(test::jsonOf("{}"), "schedule"), ScheduleConfig{});
    }

    // Rows show that a missing or null list becomes an empty array and that the output keys follow
    // field order, not input order.
    void readAndWrite_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("no lists") << QByteArray("{}") << QByteArray("{'periods':[],'specials':[]}");
        QTest::newRow("null lists") << QByteArray("{'specials':null,'periods':null}")
                                    << QByteArray("{'periods':[],'specials':[]}");
        // The 2.9 is written back as 2, so a fractional period number is cut toward zero rather
        // than rounded, which would give 3.
        QTest::newRow("fraction of a period number")
            << QByteArray("{'periods':[{'end':'09:40','start':'09:00','no':2.9}]}")
            << QByteArray("{'periods':[{'no':2,'start':'09:00','end':'09:40'}],'specials':[]}");
        // Periods are neither sorted by number nor checked as times: 3 stays before 1, and '9:0'
        // and 'x' pass through unchanged.
        QTest::newRow("stored order and unchecked times")
            << QByteArray("{'periods':[{'no':3,'start':'10:40','end':'11:20'},{'no':1,'start':'9:0','end':'x'}]}")
            << QByteArray("{'periods':[{'no':3,'start':'10:40','end':'11:20'},{'no':1,'start':'9:0','end':'x'}],"
                          "'specials':[]}");
        QTest::newRow("other special kind")
            << QByteArray("{'specials':[{'end':'10:50','start':'10:30','label':'중간 놀이','kind':'recess'}]}")
            << QByteArray("{'periods':[],'specials':[{'kind':'recess','label':'중간 놀이','start':'10:30',"
                          "'end':'10:50'}]}");
    }
    void readAndWrite() {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(test::rewritten<ScheduleConfig>(in), test::dumped(out));
    }

    // A path names the list, the item index in brackets, then the field after a dot.
    void missingOrWrongFieldsFail_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QString>("path");
        QTest::newRow("period without end")
            << QByteArray("{'periods':[{'no':1,'start':'09:00'}]}") << u"periods[0].end"_s;
        QTest::newRow("period end null") << QByteArray("{'periods':[{'no':1,'start':'09:00','end':null}]}")
                                         << u"periods[0].end"_s;
        // A text '1' is rejected rather than converted, and the reported field is no, not the
        // unchecked start and end.
        QTest::newRow("period number as a text")
            << QByteArray("{'periods':[{'no':'1','start':'a','end':'b'}]}") << u"periods[0].no"_s;
        QTest::newRow("period without number")
            << QByteArray("{'periods':[{'start':'a','end':'b'}]}") << u"periods[0].no"_s;
        QTest::newRow("start as a number")
            << QByteArray("{'periods':[{'no':1,'start':900,'end':'b'}]}") << u"periods[0].start"_s;
        QTest::newRow("special without label")
            << QByteArray("{'specials':[{'kind':'lunch','start':'12:10','end':'13:00'}]}") << u"specials[0].label"_s;
        QTest::newRow("item not an object") << QByteArray("{'periods':[3]}") << u"periods[0]"_s;
        QTest::newRow("list not an array") << QByteArray("{'specials':{}}") << u"specials"_s;
    }
    void missingOrWrongFieldsFail() {
        QFETCH(QByteArray, in);
        QFETCH(QString, path);
        const QString failure = test::readFailure<ScheduleConfig>(in);
        // The colon after the path keeps a row expecting 'periods[0]' from matching a message
        // about 'periods[0].no'.
        QVERIFY2(failure.startsWith(path + u':'), qPrintable(failure));
    }

    void blockText() {
        // Start and end are minutes since midnight: 540 is 9×60, which gives 09:00, and 580 gives
        // 09:40.
        const TimeBlock first{u"class"_s, u"1교시"_s, 1, 540, 580};
        QCOMPARE(first.text(), u"1교시(09:00~09:40)"_s);
        // Without a number the text is still the label followed by the times, here 730 as 12:10
        // and 780 as 13:00.
        const TimeBlock lunch{u"lunch"_s, u"점심 시간"_s, std::nullopt, 730, 780};
        QCOMPARE(lunch.text(), u"점심 시간(12:10~13:00)"_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestSchedule)
#include "tst_schedule.moc"
