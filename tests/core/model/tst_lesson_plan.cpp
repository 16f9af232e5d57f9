/*
 * Checks how lesson plans, keyed first by day and then by period number, are read from stored
 * JSON, written back and copied. Each readAndWrite row passes stored text through
 * lessonPlansFromJson and lessonPlansToJson and compares the compact written form. It then reads
 * that output again and expects equal plans, so writing must be a fixed point of reading.
 * wrongKindsFail expects a value of the wrong kind inside a plan to raise an error whose message
 * starts with its dotted path. copyWith checks field replacement and the clearing of current.
 */
#include "core/model/lesson_plan.h"
#include "record_checks.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestLessonPlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Stored plans read and written back: what survives the read, and in which form.
    void readAndWrite_data() {
        // stored is the text handed to test::jsonOf; written is what the plans must write out,
        // with both sides passed through test::compact before comparing.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        // Keys are written as subject, goal, activities, current, whatever order they were stored
        // in.
        QTest::newRow("full plan, keys in order")
            << QByteArray("{'20250303':{'2':{'current':1,'activities':['a','b'],'goal':'g','subject':'국어'}}}")
            << QByteArray("{'20250303':{'2':{'subject':'국어','goal':'g','activities':['a','b'],'current':1}}}");
        // An empty subject, an empty activity list and a null current are all left out, so only
        // the goal is written.
        QTest::newRow("minimal plan writes only its goal")
            << QByteArray("{'20250303':{'1':{'goal':'g','subject':'','activities':[],'current':null}}}")
            << QByteArray("{'20250303':{'1':{'goal':'g'}}}");
        // A subject alone does not keep a plan, and a goal of only spaces counts as empty, so day
        // 20250303 loses its one plan and disappears entirely.
        QTest::newRow("plan with only a subject dropped, its day too")
            << QByteArray("{'20250303':{'1':{'subject':'국어'}},'20250304':{'1':{'subject':'수학','goal':'  '},"
                          "'2':{'activities':['x']}}}")
            << QByteArray("{'20250304':{'2':{'activities':['x']}}}");
        // A period key that does not read as a number is skipped without an error, while its
        // neighbours are kept.
        QTest::newRow("inner key that is no number skipped")
            << QByteArray("{'20250303':{'one':{'goal':'w'},'1':{'goal':'a'},'2':{'goal':'b'}}}")
            << QByteArray("{'20250303':{'1':{'goal':'a'},'2':{'goal':'b'}}}");
        // The blank test looks at trimmed text, but kept activities are written untrimmed, and the
        // number 5 becomes the text '5'.
        QTest::newRow("blank activity dropped, number kept as text, spaces kept")
            << QByteArray("{'20250303':{'1':{'activities':['   ',5,' 노래 ']}}}")
            << QByteArray("{'20250303':{'1':{'activities':['5',' 노래 ']}}}");
        // A real with no fraction is accepted as a whole current, though a current stored as text
        // fails in wrongKindsFail.
        QTest::newRow("current 2.0 reads as 2") << QByteArray("{'20250303':{'1':{'goal':'g','current':2.0}}}")
                                                << QByteArray("{'20250303':{'1':{'goal':'g','current':2}}}");
        QTest::newRow("goal and subject in their text form")
            << QByteArray("{'20250303':{'1':{'goal':7,'subject':true}}}")
            << QByteArray("{'20250303':{'1':{'subject':'true','goal':'7'}}}");
        // Order is kept as stored, not sorted: day 20250310 stays before 20250301 and period 5
        // before 1.
        QTest::newRow("days and periods keep their stored order")
            << QByteArray("{'20250310':{'5':{'goal':'a'},'1':{'goal':'b'}},'20250301':{'3':{'goal':'c'}}}")
            << QByteArray("{'20250310':{'5':{'goal':'a'},'1':{'goal':'b'}},'20250301':{'3':{'goal':'c'}}}");
        // A day whose value is a list or text, and a period whose value is text, are skipped
        // rather than failing.
        QTest::newRow("values that are no objects skipped")
            << QByteArray("{'20250303':[1],'20250304':'x','20250305':{'1':'plan','2':{'goal':'g'}}}")
            << QByteArray("{'20250305':{'2':{'goal':'g'}}}");
        // A top-level list reads as no plans and writes as an empty object, without an error.
        QTest::newRow("not an object gives no plans") << QByteArray("[{'1':{'goal':'g'}}]") << QByteArray("{}");
    }
    void readAndWrite() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        const LessonPlans plans = lessonPlansFromJson(test::jsonOf(stored));
        const Json out = lessonPlansToJson(plans);
        QCOMPARE(test::compact(out), test::compact(written));
        // Reading the written form must give equal plans, so the writer may drop only what the
        // reader would drop or default anyway.
        QCOMPARE(lessonPlansFromJson(out), plans);
    }

    void wrongKindsFail_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("path");
        // Unlike skipped keys and values, a wrong kind inside a plan fails the whole read.
        QTest::newRow("activities not a list")
            << QByteArray("{'20250303':{'1':{'activities':'a'}}}") << u"20250303.1.activities"_s;
        QTest::newRow("current a text") << QByteArray("{'20250303':{'1':{'goal':'g','current':'2'}}}")
                                        << u"20250303.1.current"_s;
    }
    void wrongKindsFail() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, path);
        const QString error = test::formatErrorOf([&] { return lessonPlansFromJson(test::jsonOf(stored)); });
        QVERIFY2(error.startsWith(path + u':'), qPrintable(error));
    }

    void copyWith() {
        const LessonPlan plan{.subject = u"국어"_s, .goal = u"g"_s, .activities = {u"a"_s}, .current = 1};
        // With both current 3 and clearCurrent given, the copy has no current, so clearing wins.
        QCOMPARE(plan.copyWith({.current = 3, .clearCurrent = true}).current, std::nullopt);
        QCOMPARE(plan.copyWith({}), plan);
        // Only subject and current change; goal and activities carry over from the source plan.
        const LessonPlan moved = plan.copyWith({.subject = u"수학"_s, .current = 2});
        QCOMPARE(moved, (LessonPlan{.subject = u"수학"_s, .goal = u"g"_s, .activities = {u"a"_s}, .current = 2}));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestLessonPlan)
#include "tst_lesson_plan.moc"
