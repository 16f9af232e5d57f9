#include "core/logic/homework/coupons.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/attendance_by_day.h"
#include "core/logic/homework/homework.h"

#include <QDateTime>
#include <array>
#include <utility>

namespace veltro {

namespace coupons_detail {

bool earnedOnTime(const Homework& h, const QStringList& students, const JoinDays& joined,
                  const AttendanceByDay& attendance) {
    if (h.couponExcluded || !h.due || !h.completedAt)
        return false;
    if (const auto outcome = homeworkOutcome(h, students, joined, attendance))
        return *outcome == HomeworkOutcome::success;
    // Stamped, yet not complete for the roster as it stands: a roster, join-day or attendance edit came
    // after the class finished it (a student's name corrected, most often, whose old name is the one in
    // completedBy). Edits of the item itself clear the stamp, so it still stands for the class's completion
    // and keeps the coupon earned then. It never earns one the item had not: any late mark refuses it.
    return h.lateBy.isEmpty() && ymdOf(QDateTime::fromMSecsSinceEpoch(*h.completedAt)) <= *h.due;
}

} // namespace coupons_detail

QList<Homework> earnedCoupons(const QList<Homework>& homework, const QStringList& students, const JoinDays& joined,
                              const QList<AttendanceEntry>& attendance) {
    const auto byDay = AttendanceByDay::kept(attendance);
    QList<Homework> out;
    for (const Homework& h : homework) {
        if (coupons_detail::earnedOnTime(h, students, joined, *byDay))
            out.append(h);
    }
    return out;
}

qint64 manualCoupons(const QList<CouponTxn>& entries) {
    qint64 sum = 0;
    for (const CouponTxn& e : entries)
        sum += e.delta;
    return sum;
}

qint64 couponCount(const QList<Homework>& homework, const QStringList& students, const JoinDays& joined,
                   const QList<CouponTxn>& entries, const QList<AttendanceEntry>& attendance) {
    const qint64 sum = earnedCoupons(homework, students, joined, attendance).size() + manualCoupons(entries);
    return sum < 0 ? 0 : sum;
}

Argb couponColor(double percent) {
    static constexpr std::array<std::pair<double, Argb>, 4> steps{{
        {25, 0xFFD64545},
        {50, 0xFFE08A2E},
        {75, 0xFF7CB342},
        {100, 0xFF3B9E5B},
    }};
    for (const auto& [limit, color] : steps) {
        if (percent <= limit)
            return color;
    }
    return steps.back().second;
}

} // namespace veltro
