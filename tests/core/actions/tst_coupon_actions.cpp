/*
 * Exercises CouponActions: coupon transactions that are granted, revoked and removed, plus the
 * coupon term and goal, on a fake clock set to 10 March 09:00.
 */
#include "core/actions/coupon_actions.h"
#include "support/fake_clock.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace veltro {

class TestCouponActions : public QObject {
    Q_OBJECT

    test::FakeClock m_clock{QDateTime(QDate(2025, 3, 10), QTime(9, 0))};

private Q_SLOTS:
    void coupons() {
        ConfigStore store(nullptr, m_clock);
        // The reason is trimmed, and the two identical revokes are stored as separate entries,
        // giving 3 in all.
        CouponActions::grantCoupon(store, u" 선생님이 줌 "_s, m_clock);
        CouponActions::revokeCoupon(store, u"선생님이 뺌"_s, m_clock);
        CouponActions::revokeCoupon(store, u"선생님이 뺌"_s, m_clock);
        const QList<CouponTxn> entries = store.config().couponTxns;
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.first().reason, u"선생님이 줌"_s);
        QCOMPARE(entries.first().at, m_clock.nowMs());
        CouponActions::removeCouponTxn(store, entries.first().id);
        QCOMPARE(store.config().couponTxns.size(), 2);
        // A blank term is trimmed to an empty string.
        CouponActions::setCouponTerm(store, u"  "_s);
        QCOMPARE(store.config().couponTerm, u""_s);
        CouponActions::setCouponGoal(store, {.target = 30, .reward = u"영화"_s});
        QCOMPARE(store.config().couponGoal.target, 30);
    }
};

} // namespace veltro

QTEST_GUILESS_MAIN(veltro::TestCouponActions)
#include "tst_coupon_actions.moc"
