#pragma once

#include "core/model/app_config.h"
#include "core/store/clock.h"
#include "core/store/config_store.h"

#include <QString>

// The class coupon counter: the whole class earns coupons together towards a goal the teacher sets.

namespace veltro::CouponActions {

void grantCoupon(ConfigStore& store, const QString& reason, const Clock& clock);
void revokeCoupon(ConfigStore& store, const QString& reason, const Clock& clock);
void removeCouponTxn(ConfigStore& store, const QString& id);
void setCouponGoal(ConfigStore& store, const CouponGoal& goal);
void setCouponTerm(ConfigStore& store, const QString& text);

} // namespace veltro::CouponActions
