/*
 * Checks ClassEvent's reading and writing with the record_json helpers. Each input is read and
 * rewritten and must equal the expected text, and a createdAt given as text must fail with a
 * message starting with createdAt.
 */
#include "core/model/class_event.h"

#include "support/record_json.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestClassEvent : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void events_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("empty") << QByteArray("{}") << QByteArray("{'id':'','date':'','text':'','createdAt':0}");
        // A numeric id and date are written as text. A time of only spaces is left out of the
        // written form.
        QTest::newRow("blank time") << QByteArray("{'id':17,'date':20250304,'text':'현장학습','time':'   '}")
                                    << QByteArray("{'id':'17','date':'20250304','text':'현장학습','createdAt':0}");
        // The time is trimmed to 09:30, and createdAt drops its fraction.
        QTest::newRow("time trimmed")
            << QByteArray(
                   "{'createdAt':1741046400000.9,'time':' 09:30 ','text':'학부모 상담','date':'20250304','id':'e'}")
            << QByteArray("{'id':'e','date':'20250304','text':'학부모 상담','time':'09:30','createdAt':1741046400000}");
    }
    void events() {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(test::rewritten<ClassEvent>(in), test::dumped(out));
    }

    void wrongKindsFail() { QVERIFY(test::readFailure<ClassEvent>("{'createdAt':'0'}").startsWith(u"createdAt:")); }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestClassEvent)
#include "tst_class_event.moc"
