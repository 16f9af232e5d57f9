/*
 * Checks the homework, repeat, coupon and pass records through two shared tables. Each row carries
 * a test::RecordKind made by test::recordKind for its type. readAndWrite rewrites the input
 * through that kind and compares it with the dumped expected text. wrongKindsFail expects the
 * failure message to start with the bad key and a colon. homeworkCopies and repeatCopies check
 * copyWith, including clear flags that override a new value given in the same call.
 */
#include "core/model/homework.h"

#include "support/record_json.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// The keys a homework always writes, with their defaults.
QByteArray homework(const char* kind = "homework", const char* due = "") {
    // kind is placed inside quotes. due is spliced in raw after kind, so a caller passes it with
    // its own leading comma and key, and the default adds nothing. The keys after it are the ones
    // a homework always writes.
    return "{'id':'','text':'','kind':'" + QByteArray(kind) + "'" + due +
           ",'excluded':[],'done':false,'completedBy':[],'passUsedBy':[],'lateBy':[],'createdAt':0}";
}

} // namespace

// Homework, repeat rules, coupons and passes.
class TestHomework : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readAndWrite_data() {
        QTest::addColumn<test::RecordKind>("record");
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        // An empty object is written with only the keys every homework has.
        QTest::newRow("empty homework") << test::recordKind<Homework>() << QByteArray("{}") << homework();
        // 'Submit' with a capital is not recognised, so it reads as the default kind.
        QTest::newRow("kind is case-sensitive")
            << test::recordKind<Homework>() << QByteArray("{'kind':'Submit'}") << homework();
        // 'submit' is recognised and written back as kind submit.
        QTest::newRow("submit") << test::recordKind<Homework>() << QByteArray("{'kind':'submit'}")
                                << homework("submit");
        // An empty due, makeupDue or repeatId is dropped from the written form, just as a missing
        // one is.
        QTest::newRow("empty due day") << test::recordKind<Homework>()
                                       << QByteArray("{'due':'','makeupDue':'','repeatId':''}") << homework();
        // A numeric due is written as text, in the place due takes after kind.
        QTest::newRow("due day as a number") << test::recordKind<Homework>() << QByteArray("{'due':20250304}")
                                             << homework("homework", ",'due':'20250304'");
        // doneAt keeps only numeric entries, cut toward zero, so 1.7 becomes 1. The text, null and
        // bool entries are dropped without failing the read.
        QTest::newRow("done times keep numbers only")
            << test::recordKind<Homework>() << QByteArray("{'doneAt':{'가':1.7,'나':'x','다':null,'라':true}}")
            << QByteArray("{'id':'','text':'','kind':'homework','excluded':[],'done':false,'completedBy':[],"
                          "'passUsedBy':[],'doneAt':{'가':1},'lateBy':[],'createdAt':0}");
        // An explicit empty passTypes list is still written, unlike a missing one, so no usable
        // pass stays distinct from no setting at all.
        QTest::newRow("no usable pass") << test::recordKind<Homework>() << QByteArray("{'passTypes':[]}")
                                        << QByteArray("{'id':'','text':'','kind':'homework','excluded':[],"
                                                      "'passTypes':[],'done':false,'completedBy':[],'passUsedBy':[],"
                                                      "'lateBy':[],'createdAt':0}");
        // All keys are written in the fixed order whatever the stored order. The 7 in excluded
        // becomes the text '7', createdAt 1000.5 becomes 1000, and the empty passUsedBy list
        // stays.
        QTest::newRow("full homework")
            << test::recordKind<Homework>()
            << QByteArray("{'repeatId':'r1','createdAt':1000.5,'completedAt':2000,'makeupDue':'20250310',"
                          "'presentBy':['라'],'absentBy':['다'],'lateBy':['나'],'doneAt':{'가':1500},"
                          "'passUsedBy':[],'completedBy':['가'],'done':true,'couponExcluded':true,"
                          "'targetFromAll':false,'passTypes':['homework','seats'],'excluded':['마',7],"
                          "'due':'20250307','kind':'submit','text':'독서록','id':'h1'}")
            << QByteArray("{'id':'h1','text':'독서록','kind':'submit','due':'20250307','excluded':['마','7'],"
                          "'passTypes':['homework','seats'],'targetFromAll':false,'couponExcluded':true,"
                          "'done':true,'completedBy':['가'],'passUsedBy':[],'doneAt':{'가':1500},'lateBy':['나'],"
                          "'absentBy':['다'],'presentBy':['라'],'makeupDue':'20250310','completedAt':2000,"
                          "'createdAt':1000,'repeatId':'r1'}");
        // An empty excluded list and a true targetFromAll are not written back, and weekdays is
        // written as an empty list.
        QTest::newRow("empty repeat") << test::recordKind<HomeworkRepeat>()
                                      << QByteArray("{'excluded':[],'targetFromAll':true}")
                                      << QByteArray("{'id':'','text':'','kind':'homework','weekdays':[]}");
        // leadDays 3.5 becomes 3 and weekday 3.0 becomes 3. Here too an explicit empty passTypes
        // is kept in the written form.
        QTest::newRow("full repeat")
            << test::recordKind<HomeworkRepeat>()
            << QByteArray("{'passTypes':[],'lastYmd':'20250303','until':'20250718','from':'20250303',"
                          "'targetFromAll':false,'excluded':['가'],'leadDays':3.5,'weekdays':[1,3.0],"
                          "'kind':'submit','text':'일기','id':'r1'}")
            << QByteArray("{'id':'r1','text':'일기','kind':'submit','weekdays':[1,3],'leadDays':3,'excluded':['가'],"
                          "'targetFromAll':false,'from':'20250303','until':'20250718','lastYmd':'20250303',"
                          "'passTypes':[]}");
        // target 12.9 is cut to 12, and a numeric reward 5 is written as the text '5'.
        QTest::newRow("goal with a fraction")
            << test::recordKind<CouponGoal>() << QByteArray("{'target':12.9,'reward':5}")
            << QByteArray("{'target':12,'reward':'5'}");
        // A missing target defaults to 10 and a missing reward to an empty text.
        QTest::newRow("empty goal") << test::recordKind<CouponGoal>() << QByteArray("{}")
                                    << QByteArray("{'target':10,'reward':''}");
        // The numeric id becomes '3', and the negative delta is kept.
        QTest::newRow("coupon") << test::recordKind<CouponTxn>()
                                << QByteArray("{'at':9,'reason':'칭찬','delta':-1,'id':3}")
                                << QByteArray("{'id':'3','delta':-1,'reason':'칭찬','at':9}");
        // For a pass kind, an empty uses list is left out of the written form, unlike the homework
        // passTypes case above.
        QTest::newRow("pass kind without uses")
            << test::recordKind<PassKind>() << QByteArray("{'uses':[],'name':'자리권','id':'k'}")
            << QByteArray("{'id':'k','name':'자리권'}");
        QTest::newRow("pass kind with uses") << test::recordKind<PassKind>() << QByteArray("{'uses':['seats','roles']}")
                                             << QByteArray("{'id':'','name':'','uses':['seats','roles']}");
        // A null type counts as missing. kind defaults to 'grant', and delta and at default to 0.
        QTest::newRow("empty pass entry") << test::recordKind<PassTxn>() << QByteArray("{'type':null}")
                                          << QByteArray("{'id':'','student':'','delta':0,'kind':'grant',"
                                                        "'reason':'','at':0}");
        // A type other than homework is written along with ref, after at.
        QTest::newRow("pass of another kind")
            << test::recordKind<PassTxn>()
            << QByteArray("{'ref':'seat:20250304','type':'k1','at':5,'reason':'자리 배치에서 자리 고름',"
                          "'kind':'use','delta':-1,'student':'가','id':'p'}")
            << QByteArray("{'id':'p','student':'가','delta':-1,'kind':'use','reason':'자리 배치에서 자리 고름',"
                          "'at':5,'type':'k1','ref':'seat:20250304'}");
        // A type of 'homework' and an empty ref are both left out, so a missing type stands for
        // the homework pass.
        QTest::newRow("homework pass written without type")
            << test::recordKind<PassTxn>() << QByteArray("{'type':'homework','ref':''}")
            << QByteArray("{'id':'','student':'','delta':0,'kind':'grant','reason':'','at':0}");
    }
    void readAndWrite() {
        QFETCH(test::RecordKind, record);
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(record.rewrite(in), test::dumped(out));
    }

    void wrongKindsFail_data() {
        QTest::addColumn<test::RecordKind>("record");
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QString>("path");
        // A bool field refuses a text, even one that reads as true.
        QTest::newRow("done as a text") << test::recordKind<Homework>() << QByteArray("{'done':'yes'}") << u"done"_s;
        QTest::newRow("names not a list")
            << test::recordKind<Homework>() << QByteArray("{'lateBy':'가'}") << u"lateBy"_s;
        QTest::newRow("done times not an object")
            << test::recordKind<Homework>() << QByteArray("{'doneAt':[1]}") << u"doneAt"_s;
        QTest::newRow("completedAt as a text")
            << test::recordKind<Homework>() << QByteArray("{'completedAt':'1'}") << u"completedAt"_s;
        QTest::newRow("createdAt as true/false")
            << test::recordKind<Homework>() << QByteArray("{'createdAt':true}") << u"createdAt"_s;
        QTest::newRow("pass types not a list")
            << test::recordKind<Homework>() << QByteArray("{'passTypes':'homework'}") << u"passTypes"_s;
        // The number 0 is not taken as false, so the read fails at targetFromAll.
        QTest::newRow("targetFromAll as a number")
            << test::recordKind<Homework>() << QByteArray("{'targetFromAll':0}") << u"targetFromAll"_s;
        QTest::newRow("weekdays as a text")
            << test::recordKind<HomeworkRepeat>() << QByteArray("{'weekdays':'1,2'}") << u"weekdays"_s;
        // The failing item's index appears in the path.
        QTest::newRow("weekday as a text")
            << test::recordKind<HomeworkRepeat>() << QByteArray("{'weekdays':[1,'x']}") << u"weekdays[1]"_s;
        QTest::newRow("lead days as a text")
            << test::recordKind<HomeworkRepeat>() << QByteArray("{'leadDays':'7'}") << u"leadDays"_s;
        QTest::newRow("goal target as a text")
            << test::recordKind<CouponGoal>() << QByteArray("{'target':'10'}") << u"target"_s;
        QTest::newRow("coupon delta as a text")
            << test::recordKind<CouponTxn>() << QByteArray("{'delta':'1'}") << u"delta"_s;
        // uses given as a single text is refused rather than read as a one-item list.
        QTest::newRow("uses not a list") << test::recordKind<PassKind>() << QByteArray("{'uses':'seats'}") << u"uses"_s;
        QTest::newRow("pass delta as a text")
            << test::recordKind<PassTxn>() << QByteArray("{'delta':'1'}") << u"delta"_s;
        QTest::newRow("pass time as a text") << test::recordKind<PassTxn>() << QByteArray("{'at':'0'}") << u"at"_s;
    }
    void wrongKindsFail() {
        QFETCH(test::RecordKind, record);
        QFETCH(QByteArray, in);
        QFETCH(QString, path);
        const QString message = record.failure(in);
        QVERIFY2(message.startsWith(path + u':'), qPrintable(message));
    }

    void homeworkCopies() {
        const Homework item{.id = u"h"_s,
                            .text = u"독서록"_s,
                            .due = u"20250307"_s,
                            .makeupDue = u"20250310"_s,
                            .completedAt = 5,
                            .passTypes = QStringList{}};
        // Both clear flags override the new values passed in the same call, leaving makeupDue and
        // completedAt unset.
        const Homework cleared = item.copyWith(
            {.makeupDue = u"20250311"_s, .completedAt = 9, .clearMakeupDue = true, .clearCompletedAt = true});
        QVERIFY(!cleared.makeupDue);
        QVERIFY(!cleared.completedAt);

        Homework expected = item;
        expected.done = true;
        expected.lateBy = {u"가"_s};
        expected.makeupDue = u"20250311"_s;
        // Only done, lateBy and makeupDue change. id, text, due, completedAt and the explicit
        // empty passTypes must carry over unchanged.
        QCOMPARE(item.copyWith({.done = true, .lateBy = QStringList{u"가"_s}, .makeupDue = u"20250311"_s}), expected);
    }

    void repeatCopies() {
        const HomeworkRepeat rule{.id = u"r"_s, .leadDays = 3, .from = u"20250303"_s, .until = u"20250718"_s};
        // clearUntil overrides the new until, leaving the rule without an end day.
        QVERIFY(!rule.copyWith({.until = u"20250801"_s, .clearUntil = true}).until);
        const HomeworkRepeat changed = rule.copyWith(
            {.text = u"일기"_s, .kind = HomeworkKind::submit, .until = u"20250801"_s, .lastYmd = u"20250305"_s});
        // Fields the copy does not name (id, from and leadDays) keep the rule's values.
        QCOMPARE(changed.id, u"r"_s);
        QCOMPARE(changed.from, u"20250303"_s);
        QCOMPARE(changed.leadDays, 3);
        QCOMPARE(changed.until, u"20250801"_s);
        QCOMPARE(changed.kind, HomeworkKind::submit);
        QCOMPARE(changed.lastYmd, u"20250305"_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestHomework)
#include "tst_homework.moc"
