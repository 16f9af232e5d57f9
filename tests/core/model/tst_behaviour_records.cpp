/*
 * Tests the stored forms of StudentNote and PairingLog: what reading fills in or drops, the key
 * order written back, and the paths FormatError names for values of the wrong kind. Each read case
 * is compared as compact text and then read again from its own output, which must give an equal
 * record. The last test checks that StudentNote::copyWith changes only the fields it is given.
 */
#include "core/model/behaviour_records.h"
#include "record_checks.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestBehaviourRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void note_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        // An empty sides object is not written, while withStudents is written even when empty.
        QTest::newRow("empty: an etc note, no sides")
            << QByteArray("{'sides':{}}")
            << QByteArray("{'id':'','student':'','kind':'etc','text':'','ymd':'','at':0,'withStudents':[]}");
        // sides keeps its stored key order, 나 before 가, rather than being sorted.
        QTest::newRow("full, keys in order")
            << QByteArray("{'sides':{'나':'caused','가':'harmed'},'withStudents':['나'],'at':5,'ymd':'20250303',"
                          "'text':'t','kind':'conflict','student':'가','id':'n-1'}")
            << QByteArray("{'id':'n-1','student':'가','kind':'conflict','text':'t','ymd':'20250303','at':5,"
                          "'withStudents':['나'],'sides':{'나':'caused','가':'harmed'}}");
        // A number kind is kept as its text, and at 1.9 is cut to 1.
        QTest::newRow("numeric kind, fractional at")
            << QByteArray("{'kind':7,'at':1.9}")
            << QByteArray("{'id':'','student':'','kind':'7','text':'','ymd':'','at':1,'withStudents':[]}");
        // Only the exact lowercase words are kept: HARMED and the number 1 are dropped.
        QTest::newRow("side other than harmed or caused dropped")
            << QByteArray("{'sides':{'가':'harmed','나':'HARMED','다':1}}")
            << QByteArray("{'id':'','student':'','kind':'etc','text':'','ymd':'','at':0,'withStudents':[],"
                          "'sides':{'가':'harmed'}}");
    }
    void note() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        const StudentNote note = StudentNote::fromJson(test::jsonOf(stored));
        QCOMPARE(test::compact(note.toJson()), test::compact(written));
        QCOMPARE(StudentNote::fromJson(note.toJson()), note);
    }

    void pairing_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        // A log without kind is a seat log, and with no seats object no seats key is written.
        QTest::newRow("empty: a seat log without a plan")
            << QByteArray("{}") << QByteArray("{'id':'','kind':'seat','ymd':'','at':0,'groups':[]}");
        // Members stored as numbers become text, and an empty group is kept.
        QTest::newRow("group log") << QByteArray("{'groups':[['가',2],[]],'kind':'group','id':'p'}")
                                   << QByteArray("{'id':'p','kind':'group','ymd':'','at':0,'groups':[['가','2'],[]]}");
        // The kind is matched case-sensitively, so anything but group reads as seat.
        QTest::newRow("GROUP in capitals is a seat log")
            << QByteArray("{'kind':'GROUP'}") << QByteArray("{'id':'','kind':'seat','ymd':'','at':0,'groups':[]}");
        // A seats value that is not an object counts as no plan.
        QTest::newRow("seats as text: no plan")
            << QByteArray("{'seats':'x'}") << QByteArray("{'id':'','kind':'seat','ymd':'','at':0,'groups':[]}");
        // The plan is written cols, rows, blocked, places, each place seat before name; 3.0
        // becomes 3, a missing name becomes an empty text and blocked keeps its stored order.
        QTest::newRow("seat log with its plan")
            << QByteArray("{'seats':{'places':[{'name':'가','seat':3.0},{'seat':0}],'blocked':[5,1],'rows':2,'cols':4},"
                          "'groups':[['가','나']],'at':9,'ymd':'20250303','kind':'seat','id':'p'}")
            << QByteArray("{'id':'p','kind':'seat','ymd':'20250303','at':9,'groups':[['가','나']],'seats':{'cols':4,"
                          "'rows':2,'blocked':[5,1],'places':[{'seat':3,'name':'가'},{'seat':0,'name':''}]}}");
        // Once a plan exists, each of its four keys is written with a zero or empty default.
        QTest::newRow("empty plan writes all its keys")
            << QByteArray("{'seats':{}}")
            << QByteArray("{'id':'','kind':'seat','ymd':'','at':0,'groups':[],'seats':{'cols':0,'rows':0,"
                          "'blocked':[],'places':[]}}");
    }
    void pairing() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        const PairingLog log = PairingLog::fromJson(test::jsonOf(stored));
        QCOMPARE(test::compact(log.toJson()), test::compact(written));
        QCOMPARE(PairingLog::fromJson(log.toJson()), log);
    }

    void wrongKindsFail_data() {
        // pairing picks which record type reads the fixture.
        QTest::addColumn<bool>("pairing");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("path");
        QTest::newRow("note at a text") << false << QByteArray("{'at':'1'}") << u"at"_s;
        QTest::newRow("sides an array") << false << QByteArray("{'sides':['가']}") << u"sides"_s;
        QTest::newRow("withStudents not a list") << false << QByteArray("{'withStudents':'가'}") << u"withStudents"_s;
        QTest::newRow("groups not a list") << true << QByteArray("{'groups':'가'}") << u"groups"_s;
        QTest::newRow("a group not a list") << true << QByteArray("{'groups':[[],'가']}") << u"groups[1]"_s;
        // A seat is required in each place: absent and null both fail at the same path.
        QTest::newRow("place without seat")
            << true << QByteArray("{'seats':{'places':[{'name':'가'}]}}") << u"seats.places[0].seat"_s;
        QTest::newRow("place with null seat")
            << true << QByteArray("{'seats':{'places':[{'seat':null}]}}") << u"seats.places[0].seat"_s;
        QTest::newRow("place not an object") << true << QByteArray("{'seats':{'places':[3]}}") << u"seats.places[0]"_s;
        QTest::newRow("blocked seat a text")
            << true << QByteArray("{'seats':{'blocked':['1']}}") << u"seats.blocked[0]"_s;
        QTest::newRow("rows a text") << true << QByteArray("{'seats':{'rows':'2'}}") << u"seats.rows"_s;
    }
    void wrongKindsFail() {
        QFETCH(bool, pairing);
        QFETCH(QByteArray, stored);
        QFETCH(QString, path);
        const Json j = test::jsonOf(stored);
        const QString error = test::formatErrorOf(
            [&] { return pairing ? PairingLog::fromJson(j).toJson() : StudentNote::fromJson(j).toJson(); });
        QVERIFY2(error.startsWith(path + u':'), qPrintable(error));
    }

    void noteCopyKeepsIdAndTime() {
        const StudentNote note{.id = u"n"_s, .student = u"가"_s, .text = u"t"_s, .at = 7};
        const NoteSides sides{{u"가"_s, NoteSide::caused}};
        // An empty edit gives back an equal note.
        QCOMPARE(note.copyWith({}), note);
        // Every editable field changes, but id and at stay as they were.
        QCOMPARE(note.copyWith({.student = u"나"_s,
                                .kind = u"conflict"_s,
                                .text = u"u"_s,
                                .ymd = u"20250303"_s,
                                .withStudents = QStringList{u"가"_s},
                                .sides = sides}),
                 (StudentNote{.id = u"n"_s,
                              .student = u"나"_s,
                              .kind = u"conflict"_s,
                              .text = u"u"_s,
                              .ymd = u"20250303"_s,
                              .at = 7,
                              .withStudents = {u"가"_s},
                              .sides = sides}));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestBehaviourRecords)
#include "tst_behaviour_records.moc"
