#pragma once

#include "core/logic/homework/attendance.h"
#include "core/logic/classroom/roster.h"
#include "core/model/homework.h"

#include <QList>
#include <QStringList>

// The class coupon count: one coupon for every dated item the class completed on time, plus the
// teacher's manual entries. Never stored; summed whenever it is shown.

namespace veltro {

// The items that earned a coupon, in list order. The completion stamp outlives later roster edits, so
// an item finished on time keeps its coupon when a student's name is corrected afterwards.
[[nodiscard]] QList<Homework> earnedCoupons(const QList<Homework>& homework, const QStringList& students,
                                            const JoinDays& joined, const QList<AttendanceEntry>& attendance);
[[nodiscard]] qint64 manualCoupons(const QList<CouponTxn>& entries);
// Earned plus manual, never below 0.
[[nodiscard]] qint64 couponCount(const QList<Homework>& homework, const QStringList& students, const JoinDays& joined,
                                 const QList<CouponTxn>& entries, const QList<AttendanceEntry>& attendance);
// The battery colour for a percentage of the goal.
[[nodiscard]] Argb couponColor(double percent);

} // namespace veltro
