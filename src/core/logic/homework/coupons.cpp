#include "core/logic/homework/coupons.h"

#include "core/logic/homework/homework.h"

#include <array>
#include <utility>

namespace veltro {

QList<Homework> earnedCoupons(const QList<Homework>& homework, const QStringList& students, const JoinDays& joined,
                              const QList<AttendanceEntry>& attendance) {
    QList<Homework> out;
    for (const Homework& h : homework) {
        if (!h.couponExcluded && h.due && h.completedAt &&
            homeworkOutcome(h, students, joined, attendance) == HomeworkOutcome::success)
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
