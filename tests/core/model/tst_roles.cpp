/*
 * Checks Assignment and RoleTerm as read from and written to JSON. Assignment holds an id, a name,
 * a count, a detail, member names and day numbers; RoleTerm holds an id, a ymd text, a numeric at
 * and a list of name and members entries. Each data row reads stored text, compares the compact
 * written form, then reads that form again and expects an equal record. Wrong kinds fail with a
 * message starting with the path of the bad value: list indices in brackets, nested keys after a
 * dot. copyWithKeepsId checks that only passed fields change.
 */
#include "core/model/roles.h"
#include "record_checks.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestRoles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void assignment_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        // A numeric id is written as text; a missing count becomes 1, and every other key is
        // written even when empty.
        QTest::newRow("numeric id and a name")
            << QByteArray("{'id':7,'name':'칠판 지우기'}")
            << QByteArray("{'id':'7','name':'칠판 지우기','count':1,'detail':'','members':[],'days':[]}");
        // Keys are written as id, name, count, detail, members, days, whatever order they were
        // stored in.
        QTest::newRow("full, keys in order")
            << QByteArray("{'days':[1,3],'members':['가','나'],'detail':'d','count':2,'name':'n','id':'a-1'}")
            << QByteArray("{'id':'a-1','name':'n','count':2,'detail':'d','members':['가','나'],'days':[1,3]}");
        // 2.9 becomes 2 by dropping the fraction, and no range limit follows, unlike a music cue's
        // min.
        QTest::newRow("count cut, not clamped")
            << QByteArray("{'count':2.9}")
            << QByteArray("{'id':'','name':'','count':2,'detail':'','members':[],'days':[]}");
        // Null members and days read as empty lists, while a value that is no list fails in
        // wrongKindsFail.
        QTest::newRow("stored count 0 and 99 kept")
            << QByteArray("{'count':99,'members':null,'days':null}")
            << QByteArray("{'id':'','name':'','count':99,'detail':'','members':[],'days':[]}");
        // Inside days the text '2' and null are dropped silently, 3.0 is kept as 3, and a stored
        // count of 0 stays 0.
        QTest::newRow("days keep numbers only")
            << QByteArray("{'count':0,'days':[1,'2',3.0,null]}")
            << QByteArray("{'id':'','name':'','count':0,'detail':'','members':[],'days':[1,3]}");
        // Members given as numbers are written in their text form.
        QTest::newRow("members in their text form")
            << QByteArray("{'members':[5,'가']}")
            << QByteArray("{'id':'','name':'','count':1,'detail':'','members':['5','가'],'days':[]}");
    }
    void assignment() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        const Assignment role = Assignment::fromJson(test::jsonOf(stored));
        QCOMPARE(test::compact(role.toJson()), test::compact(written));
        QCOMPARE(Assignment::fromJson(role.toJson()), role);
    }

    void roleTerm_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        // Every key is written even for an empty object, with at defaulting to 0.
        QTest::newRow("empty: every key written")
            << QByteArray("{}") << QByteArray("{'id':'','ymd':'','at':0,'entries':[]}");
        // at 12.5 becomes 12, a numeric ymd becomes text, and an empty entry gets an empty name
        // and no members, written name first.
        QTest::newRow("full")
            << QByteArray("{'entries':[{'members':['가',3],'name':'반장'},{}],'at':12.5,'ymd':20250303,'id':'t'}")
            << QByteArray("{'id':'t','ymd':'20250303','at':12,'entries':[{'name':'반장','members':['가','3']},"
                          "{'name':'','members':[]}]}");
    }
    void roleTerm() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        const RoleTerm term = RoleTerm::fromJson(test::jsonOf(stored));
        QCOMPARE(test::compact(term.toJson()), test::compact(written));
        QCOMPARE(RoleTerm::fromJson(term.toJson()), term);
    }

    void wrongKindsFail_data() {
        // term chooses which record the stored text is read as.
        QTest::addColumn<bool>("term");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("path");
        QTest::newRow("count a text") << false << QByteArray("{'count':'2'}") << u"count"_s;
        QTest::newRow("members not a list") << false << QByteArray("{'members':'가'}") << u"members"_s;
        QTest::newRow("days not a list") << false << QByteArray("{'days':{}}") << u"days"_s;
        QTest::newRow("at a text") << true << QByteArray("{'at':'1'}") << u"at"_s;
        QTest::newRow("entries not a list") << true << QByteArray("{'entries':{}}") << u"entries"_s;
        QTest::newRow("entry not an object") << true << QByteArray("{'entries':[{},'반장']}") << u"entries[1]"_s;
        QTest::newRow("entry members not a list")
            << true << QByteArray("{'entries':[{'members':1}]}") << u"entries[0].members"_s;
    }
    void wrongKindsFail() {
        QFETCH(bool, term);
        QFETCH(QByteArray, stored);
        QFETCH(QString, path);
        const Json j = test::jsonOf(stored);
        const QString error = test::formatErrorOf(
            [&] { return term ? RoleTerm::fromJson(j).toJson() : Assignment::fromJson(j).toJson(); });
        QVERIFY2(error.startsWith(path + u':'), qPrintable(error));
    }

    void copyWithKeepsId() {
        const Assignment role{.id = u"r"_s, .name = u"n"_s, .count = 2, .members = {u"가"_s}};
        QCOMPARE(role.copyWith({}), role);
        // Passing an empty members list clears the members, so the expected record has none, while
        // the id stays 'r'.
        QCOMPARE(role.copyWith({.name = u"m"_s, .count = 3, .detail = u"d"_s, .members = QStringList{}, .days = {{5}}}),
                 (Assignment{.id = u"r"_s, .name = u"m"_s, .count = 3, .detail = u"d"_s, .days = {5}}));
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestRoles)
#include "tst_roles.moc"
