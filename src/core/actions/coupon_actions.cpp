/*
 * Records the class coupon count as a list of transactions, where each grant or revoke is its own
 * record with a fresh id, the trimmed reason and the clock's time, so any single record can later
 * be removed by id. Each action is one store update that copies the stored value, changes the copy
 * and writes it back through copyWith; the goal and term setters replace their field whole.
 */
#include "core/actions/coupon_actions.h"

#include "core/store/record_id.h"

namespace veltro::CouponActions {
namespace {

void addCouponTxn(ConfigStore& store, qint64 delta, const QString& reason, const Clock& clock) {
    store.update([&](const AppConfig& c) {
        QList<CouponTxn> list = c.couponTxns;
        // The id and the time both come from the same clock, and the delta is +1 for a grant and
        // -1 for a revoke.
        list.append(CouponTxn{.id = newId(clock), .delta = delta, .reason = reason.trimmed(), .at = clock.nowMs()});
        return c.copyWith({.couponTxns = list});
    });
}

} // namespace

void grantCoupon(ConfigStore& store, const QString& reason, const Clock& clock) {
    addCouponTxn(store, 1, reason, clock);
}

void revokeCoupon(ConfigStore& store, const QString& reason, const Clock& clock) {
    addCouponTxn(store, -1, reason, clock);
}

void removeCouponTxn(ConfigStore& store, const QString& id) {
    store.update([&](const AppConfig& c) {
        QList<CouponTxn> list = c.couponTxns;
        // Removes every record carrying the id; an unknown id leaves the list as it was.
        list.removeIf([&](const CouponTxn& t) { return t.id == id; });
        return c.copyWith({.couponTxns = list});
    });
}

void setCouponGoal(ConfigStore& store, const CouponGoal& goal) {
    store.update([&](const AppConfig& c) { return c.copyWith({.couponGoal = goal}); });
}

void setCouponTerm(ConfigStore& store, const QString& text) {
    store.update([&](const AppConfig& c) { return c.copyWith({.couponTerm = text.trimmed()}); });
}

} // namespace veltro::CouponActions
