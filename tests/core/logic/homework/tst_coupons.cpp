/*
 * Qt Test cases for homework coupons and passes: which homework earns a coupon, the coupon count
 * after manual entries, and the color for a percentage. They also cover pass kinds and which of
 * them apply to a homework item, balances from a ledger of pass transactions, finding a use not
 * yet refunded, and the pass choices for a role's members. Local helpers build whole-class
 * completions at a local time, ledger transactions and id lists. Every case compares free-function
 * results with worked values.
 */
#include "core/logic/homework/coupons.h"
#include "core/logic/homework/passes.h"

#include <QDateTime>
#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Local time in 2025 as milliseconds since the epoch, the form completedAt and txnTime take.
qint64 msAt(int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(2025, month, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

const QStringList kRoster{u"1 가"_s, u"2 나"_s};

// Completed by the whole class at the given time.
Homework finished(const QString& id, std::optional<QString> due, std::optional<qint64> completedAt) {
    return Homework{.id = id, .due = std::move(due), .completedBy = {u"가"_s, u"나"_s}, .completedAt = completedAt};
}

// A ledger transaction whose id joins student, kind and ref. The type defaults to homework, the
// kind id that allPassKinds puts first in kinds.
PassTxn txn(const QString& student, qint64 delta, const QString& kind, const QString& ref = {},
            const QString& type = u"homework"_s, const QString& reason = {}) {
    return PassTxn{.id = student + kind + ref,
                   .student = student,
                   .delta = delta,
                   .kind = kind,
                   .reason = reason,
                   .type = type,
                   .ref = ref};
}

QStringList idsOf(const QList<PassKind>& kinds) {
    QStringList out;
    for (const PassKind& k : kinds)
        out.append(k.id);
    return out;
}

} // namespace

class TestCoupons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void earned() {
        Homework excluded = finished(u"x"_s, u"20250310"_s, msAt(3, 10, 9));
        excluded.couponExcluded = true;
        Homework late = finished(u"l"_s, u"20250310"_s, msAt(3, 10, 9));
        late.lateBy = {u"나"_s};
        // Marked done by hand with nobody in completedBy, and stamped the day before the due day.
        Homework byHand{.id = u"d"_s, .due = u"20250310"_s, .done = true, .completedAt = msAt(3, 9, 9)};
        const QList<Homework> list{
            finished(u"a"_s, u"20250310"_s, msAt(3, 10, 23, 59)), // last minute of the due day
            finished(u"b"_s, u"20250310"_s, msAt(3, 11, 0, 1)),   // a day late
            finished(u"c"_s, std::nullopt, msAt(3, 10, 9)),       // no due day
            finished(u"e"_s, u"20250310"_s, std::nullopt),        // not stamped yet
            excluded,
            late,
            byHand,
        };
        QStringList ids;
        // Only a and d earn a coupon. a finishes at 23:59 on the due day, while b, a minute after
        // midnight, is late. c has no due day, e has no completion time, x is excluded and l has 나
        // marked late. The results keep the list's order.
        for (const Homework& h : earnedCoupons(list, kRoster, {}, {}))
            ids.append(h.id);
        QCOMPARE(ids, (QStringList{u"a"_s, u"d"_s}));
    }

    // The class finished these before 나's name was corrected to 나린: completedBy still holds 나, so
    // none is complete for the roster as it stands. Each keeps what it had earned, and earns nothing new.
    void earnedBeforeANameWasCorrected() {
        const QStringList corrected{u"1 가"_s, u"2 나린"_s};
        Homework lateMarked = finished(u"l"_s, u"20250310"_s, msAt(3, 10, 9));
        lateMarked.lateBy = {u"나"_s};
        const QList<Homework> list{
            finished(u"a"_s, u"20250310"_s, msAt(3, 10, 9)),  // on time
            finished(u"b"_s, u"20250310"_s, msAt(3, 11, 9)),  // a day late
            finished(u"e"_s, u"20250310"_s, std::nullopt),    // never stamped
            lateMarked,
        };
        QStringList ids;
        for (const Homework& h : earnedCoupons(list, corrected, {}, {}))
            ids.append(h.id);
        // b, e and l earned nothing under the old roster either, so only a is kept, and the count
        // agrees with the list.
        QCOMPARE(ids, QStringList{u"a"_s});
        QCOMPARE(couponCount(list, corrected, {}, {}, {}), qint64(1));
    }

    void count_data() {
        QTest::addColumn<QList<qint64>>("manual");
        QTest::addColumn<qint64>("count");
        // Three on-time items give a base of 3. Adding 2 and -1 makes 4, while -5 would make -2,
        // which is held at 0.
        QTest::newRow("no entries") << QList<qint64>{} << qint64(3);
        QTest::newRow("plus and minus") << QList<qint64>{2, -1} << qint64(4);
        QTest::newRow("never below zero") << QList<qint64>{-5} << qint64(0);
    }
    void count() {
        QFETCH(QList<qint64>, manual);
        QFETCH(qint64, count);
        QList<CouponTxn> entries;
        for (qint64 d : manual)
            entries.append(CouponTxn{.id = u"c"_s, .delta = d});
        // The third item is stamped at 20:00 on its due day and the second a day early, so all
        // three count as on time.
        const QList<Homework> threeOnTime{finished(u"1"_s, u"20250310"_s, msAt(3, 10, 9)),
                                          finished(u"2"_s, u"20250311"_s, msAt(3, 10, 9)),
                                          finished(u"3"_s, u"20250312"_s, msAt(3, 12, 20))};
        QCOMPARE(couponCount(threeOnTime, kRoster, {}, entries, {}), count);
    }

    void color_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<Argb>("color");
        QTest::newRow("0") << 0.0 << Argb(0xFFD64545);
        // A percentage of exactly 25 still belongs to the lowest band, while 25.5 moves to the
        // next.
        QTest::newRow("25") << 25.0 << Argb(0xFFD64545);
        QTest::newRow("25.5") << 25.5 << Argb(0xFFE08A2E);
        QTest::newRow("75") << 75.0 << Argb(0xFF7CB342);
        QTest::newRow("100") << 100.0 << Argb(0xFF3B9E5B);
        // 100 and anything above it share one value.
        QTest::newRow("150") << 150.0 << Argb(0xFF3B9E5B);
    }
    void color() {
        QFETCH(double, percent);
        QFETCH(Argb, color);
        QCOMPARE(couponColor(percent), color);
    }

    void kinds() {
        const QList<PassKind> stored{{u"homework"_s, u"가짜"_s, {}},
                                     {u"k1"_s, u"자리권"_s, {u"seats"_s}},
                                     {u"k2"_s, u"숙제권2"_s, {u"homework"_s, u"roles"_s}}};
        // The stored row with id homework adds no second entry and its name is not used. With a
        // blank first argument, the homework kind takes the built-in name, and the uses given
        // (roles twice, homework once) come out once each with homework first.
        const QList<PassKind> all = allPassKinds(u"  "_s, stored, {u"roles"_s, u"homework"_s, u"roles"_s});
        QCOMPARE(idsOf(all), (QStringList{u"homework"_s, u"k1"_s, u"k2"_s}));
        QCOMPARE(all.first().name, u"숙제 면제권"_s);
        QCOMPARE(all.first().uses, (QStringList{u"homework"_s, u"roles"_s}));
        // Only kinds whose uses include roles are returned.
        QCOMPARE(idsOf(kindsFor(u"roles"_s, all)), (QStringList{u"homework"_s, u"k2"_s}));
        QCOMPARE(passKindName(u"k1"_s, all), u"자리권"_s);
        // An id missing from the list gets a fixed fallback name.
        QCOMPARE(passKindName(u"gone"_s, all), u"지운 쿠폰"_s);

        Homework item{.id = u"h"_s};
        // An item left as constructed is offered every kind usable for homework.
        QCOMPARE(idsOf(passKindsForHomework(item, all)), (QStringList{u"homework"_s, u"k2"_s}));
        item.kind = HomeworkKind::submit;
        // A submit item with no pass types is offered none.
        QCOMPARE(idsOf(passKindsForHomework(item, all)), QStringList{});
        item.passTypes = QStringList{u"k1"_s};
        // Pass types set on the item select those kinds, even though k1's uses lack homework.
        QCOMPARE(idsOf(passKindsForHomework(item, all)), QStringList{u"k1"_s});
        item.kind = HomeworkKind::homework;
        item.passTypes = QStringList{};
        // An explicitly empty pass-type list offers nothing, unlike the untouched item checked
        // first.
        QCOMPARE(idsOf(passKindsForHomework(item, all)), QStringList{});
    }

    void balances() {
        const QList<PassTxn> ledger{txn(u"가"_s, 1, u"grant"_s), txn(u"나"_s, 1, u"grant"_s, {}, u"k1"_s),
                                    txn(u"가"_s, 1, u"grant"_s), txn(u"가"_s, -1, u"use"_s, u"h1"_s),
                                    txn(u"나"_s, 1, u"grant"_s)};
        // 가 holds 1 + 1 - 1 = 1. 나's grant is typed k1, so it counts only when k1 is asked for.
        QCOMPARE(balanceOf(ledger, u"가"_s), 1);
        QCOMPARE(balanceOf(ledger, u"나"_s, u"k1"_s), 1);
        QCOMPARE(balanceOf(ledger, u"1 가"_s), 0); // names are compared as given
        const OrderedMap<QString, qint64> all = passBalances(ledger, u"homework"_s);
        // Balances for the homework type skip 나's k1 grant, leaving 나 with one pass.
        QCOMPARE(all.keys(), (QStringList{u"가"_s, u"나"_s}));
        QCOMPARE(all.value(u"나"_s), 1);
    }

    void openUse() {
        const PassTxn useA = txn(u"가"_s, -1, u"use"_s, u"h1"_s, u"homework"_s, u"a"_s);
        const PassTxn useB = txn(u"가"_s, -1, u"use"_s, u"h1"_s, u"k2"_s, u"b"_s);
        const PassTxn refund = txn(u"가"_s, 1, u"refund"_s, u"h1"_s);
        const PassTxn other = txn(u"나"_s, -1, u"use"_s, u"h1"_s);
        // The refund follows use a, so the later use b is open. With the refund last, no use is
        // open.
        QCOMPARE(openUseFor({useA, refund, useB}, u"h1"_s, u"가"_s)->reason, u"b"_s);
        QVERIFY(!openUseFor({useA, useB, refund}, u"h1"_s, u"가"_s));
        // A use by another student is found only when no student is given.
        QVERIFY(!openUseFor({other}, u"h1"_s, u"가"_s));
        QVERIFY(openUseFor({other}, u"h1"_s)); // any student
        // An old use written without a reference is found by the homework's text.
        const PassTxn legacy = txn(u"가"_s, -1, u"use"_s, {}, u"homework"_s, u"일기"_s);
        QVERIFY(!openUseFor({legacy}, u"h1"_s, u"가"_s));
        // Without a ref, the use is matched by its reason against the homework text given last.
        QCOMPARE(openUseFor({legacy}, u"h1"_s, u"가"_s, u"일기"_s), std::optional(legacy));
    }

    // Members in member order, each with every kind they hold a pass of, in the kinds' order.
    void roleCouponChoices() {
        const QList<PassKind> kinds{{u"homework"_s, u"숙제 면제권"_s, {u"homework"_s, u"roles"_s}},
                                    {u"k1"_s, u"청소 면제권"_s, {u"roles"_s}}};
        const QList<PassTxn> ledger{txn(u"나"_s, 1, u"grant"_s, {}, u"k1"_s), txn(u"가"_s, 1, u"grant"_s),
                                    txn(u"나"_s, 1, u"grant"_s), txn(u"나"_s, 1, u"grant"_s),
                                    txn(u"다"_s, 1, u"grant"_s), txn(u"다"_s, -1, u"use"_s, u"h1"_s)};
        const Assignment role{.id = u"r"_s, .name = u"칠판"_s, .members = {u"나"_s, u"다"_s, u"가"_s}};
        const QList<RoleCouponOption> options = roleCouponOptions(role, ledger, kinds);
        // 나 holds 2 homework passes and 1 k1 pass, 다's grant is already used so 다 is skipped, and
        // 가 holds 1.
        QCOMPARE(options, (QList<RoleCouponOption>{{kinds[0], 2, u"나"_s}, {kinds[1], 1, u"나"_s},
                                                   {kinds[0], 1, u"가"_s}}));
        // Having no kinds, or no members, gives no options.
        QVERIFY(roleCouponOptions(role, ledger, {}).isEmpty());
        QVERIFY(roleCouponOptions(Assignment{}, ledger, kinds).isEmpty());
    }

    void texts() {
        QCOMPARE(roleCouponRef(u"r1"_s, u"20250310"_s), u"role:r1:20250310"_s);
        // Month and day are unpadded, while hour and minute are padded to two digits.
        QCOMPARE(txnTime(msAt(3, 5, 9, 7)), u"3/5 09:07"_s);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestCoupons)
#include "tst_coupons.moc"
