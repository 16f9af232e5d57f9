#pragma once

#include "core/model/homework.h"
#include "core/model/ordered_map.h"
#include "core/model/roles.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Personal passes: which kinds exist (the built-in homework pass plus the teacher's), where each can
// be spent, balances summed from the ledger, and which earlier use a refund undoes.

namespace veltro {

inline constexpr QStringView kHomeworkPassId = u"homework"; // the built-in kind, and the "homework" use
inline constexpr QStringView kDefaultPassTerm = u"숙제 면제권";
inline constexpr QStringView kSeatsUse = u"seats";
inline constexpr QStringView kRolesUse = u"roles";

// The built-in kind (named by the pass term, usable on homework and the extra uses) and then the
// teacher's kinds.
[[nodiscard]] QList<PassKind> allPassKinds(const QString& passTerm, const QList<PassKind>& stored,
                                           const QStringList& extraUses);
// The kinds that can be spent on the use ("homework", "seats", "roles").
[[nodiscard]] QList<PassKind> kindsFor(const QString& use, const QList<PassKind>& kinds);
// The kinds an item accepts: its own list when it has one, else homework passes for a homework and
// none for a submission.
[[nodiscard]] QList<PassKind> passKindsForHomework(const Homework& homework, const QList<PassKind>& kinds);
// The kind's name, "지운 쿠폰" for a kind that was removed.
[[nodiscard]] QString passKindName(const QString& id, const QList<PassKind>& kinds);

[[nodiscard]] qint64 balanceOf(const QList<PassTxn>& ledger, const QString& student,
                               const QString& kindId = kHomeworkPassId.toString());
// Every student's balance of the kind, students in order of first entry.
[[nodiscard]] OrderedMap<QString, qint64> passBalances(const QList<PassTxn>& ledger, const QString& kindId);

// The latest use of the reference that no later refund undid. Old uses written without a reference
// are matched by their reason when legacyReason is given.
[[nodiscard]] std::optional<PassTxn> openUseFor(const QList<PassTxn>& ledger, const QString& ref,
                                                const std::optional<QString>& student = std::nullopt,
                                                const std::optional<QString>& legacyReason = std::nullopt);

// "role:<role id>:<day key>", tying a role-duty pass use to that day's role check.
[[nodiscard]] QString roleCouponRef(const QString& roleId, const QString& dayKey);
// One pass a member of a role could spend to be let off the role today.
struct RoleCouponOption {
    PassKind kind{};
    qint64 left = 0; // the member's balance of the kind
    QString student{};
    friend bool operator==(const RoleCouponOption&, const RoleCouponOption&) = default;
};
// What the role screens read from the ledger, from one walk over it however many roles and days they show:
// each kind's balances and the role pass uses that no refund took back.
struct RolePassLedger {
    QList<PassKind> kinds;
    QList<OrderedMap<QString, qint64>> balances; // one map per kind, in the kinds' order
    QHash<QString, PassTxn> openUses;            // "role:…" reference → its open use (as openUseFor finds it)
};
[[nodiscard]] RolePassLedger rolePassLedger(const QList<PassTxn>& ledger, const QList<PassKind>& kinds);
// For each member in member order and each kind in the given order, the kinds the member holds at least
// one pass of.
[[nodiscard]] QList<RoleCouponOption> roleCouponOptions(const Assignment& role, const RolePassLedger& passes);
[[nodiscard]] QList<RoleCouponOption> roleCouponOptions(const Assignment& role, const QList<PassTxn>& ledger,
                                                        const QList<PassKind>& kinds);

// "3/5 09:07" in local time.
[[nodiscard]] QString txnTime(qint64 ms);

} // namespace veltro
