/*
 * Builds the list of pass kinds, filters it by use or by homework item, and sums the transaction
 * ledger into balances. Role screens call rolePassLedger once to get per-kind balances and open
 * role uses, then roleCouponOptions for each role. openUseFor and rolePassLedger both walk the
 * ledger in order, so a refund cancels whatever use of the same reference came before it.
 */
#include "core/logic/homework/passes.h"

#include "core/logic/calendar/time.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace veltro {

QList<PassKind> allPassKinds(const QString& passTerm, const QList<PassKind>& stored, const QStringList& extraUses) {
    const QString term = passTerm.trimmed();
    // The built-in kind's uses always start with "homework", and extras are added without repeats.
    // For example, extraUses ["seats","homework","seats"] gives ["homework","seats"].
    QStringList uses{kHomeworkPassId.toString()};
    for (const QString& use : extraUses) {
        if (!uses.contains(use))
            uses.append(use);
    }
    // The built-in kind is always first. A blank or whitespace-only term falls back to the default
    // term.
    QList<PassKind> out{PassKind{
        .id = kHomeworkPassId.toString(), .name = term.isEmpty() ? kDefaultPassTerm.toString() : term, .uses = uses}};
    for (const PassKind& kind : stored) {
        // A stored entry with the built-in id is dropped, so the built-in kind appears once and
        // takes its name from passTerm.
        if (kind.id != kHomeworkPassId)
            out.append(kind);
    }
    return out;
}

QList<PassKind> kindsFor(const QString& use, const QList<PassKind>& kinds) {
    QList<PassKind> out;
    for (const PassKind& kind : kinds) {
        if (kind.uses.contains(use))
            out.append(kind);
    }
    return out;
}

QList<PassKind> passKindsForHomework(const Homework& homework, const QList<PassKind>& kinds) {
    // An item's own list, even an empty one, overrides the kind-based default. The result follows
    // the order of kinds, and ids not among kinds are ignored.
    if (homework.passTypes) {
        QList<PassKind> out;
        for (const PassKind& kind : kinds) {
            if (homework.passTypes->contains(kind.id))
                out.append(kind);
        }
        return out;
    }
    if (homework.kind == HomeworkKind::homework)
        return kindsFor(kHomeworkPassId.toString(), kinds);
    return {};
}

QString passKindName(const QString& id, const QList<PassKind>& kinds) {
    for (const PassKind& kind : kinds) {
        if (kind.id == id)
            return kind.name;
    }
    // The fallback when no kind has the id, as for ledger entries of a kind no longer listed.
    return u"지운 쿠폰"_s;
}

qint64 balanceOf(const QList<PassTxn>& ledger, const QString& student, const QString& kindId) {
    // The sum of the deltas for that student and kind; no matching entries give 0.
    qint64 sum = 0;
    for (const PassTxn& t : ledger) {
        if (t.student == student && t.type == kindId)
            sum += t.delta;
    }
    return sum;
}

OrderedMap<QString, qint64> passBalances(const QList<PassTxn>& ledger, const QString& kindId) {
    OrderedMap<QString, qint64> out;
    for (const PassTxn& t : ledger) {
        if (t.type == kindId)
            out.insert(t.student, out.value(t.student) + t.delta);
    }
    return out;
}

RolePassLedger rolePassLedger(const QList<PassTxn>& ledger, const QList<PassKind>& kinds) {
    RolePassLedger out{kinds, {}, {}};
    QHash<QString, qsizetype> kindIndex;
    // Maps each id to its position so every transaction finds its balance map in one lookup. The
    // balances list gets one empty map per kind so the positions line up.
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        kindIndex.insert(kinds[i].id, i);
        out.balances.append(OrderedMap<QString, qint64>());
    }
    for (const PassTxn& t : ledger) {
        // Transactions of kinds not in the list add to no balance, but can still count as role
        // uses below.
        if (const auto k = kindIndex.constFind(t.type); k != kindIndex.cend())
            out.balances[*k].insert(t.student, out.balances[*k].value(t.student) + t.delta);
        // For each "role:" reference this keeps the latest use and removes it on a refund, so a
        // use after a refund reopens it. Entries of any other kind text are ignored.
        if (!t.ref.startsWith(u"role:"_s))
            continue;
        if (t.kind == u"use"_s)
            out.openUses.insert(t.ref, t);
        else if (t.kind == u"refund"_s)
            out.openUses.remove(t.ref);
    }
    return out;
}

QList<RoleCouponOption> roleCouponOptions(const Assignment& role, const RolePassLedger& passes) {
    QList<RoleCouponOption> out;
    for (const QString& student : role.members) {
        for (qsizetype i = 0; i < passes.kinds.size(); ++i) {
            // A member with no entries reads 0. A member holding 2 of kind X and 0 of Y gives one
            // option {X, 2, member}.
            if (const qint64 left = passes.balances[i].value(student); left >= 1)
                out.append({passes.kinds[i], left, student});
        }
    }
    return out;
}

QList<RoleCouponOption> roleCouponOptions(const Assignment& role, const QList<PassTxn>& ledger,
                                          const QList<PassKind>& kinds) {
    // Walks the whole ledger on every call.
    return roleCouponOptions(role, rolePassLedger(ledger, kinds));
}

std::optional<PassTxn> openUseFor(const QList<PassTxn>& ledger, const QString& ref,
                                  const std::optional<QString>& student, const std::optional<QString>& legacyReason) {
    std::optional<PassTxn> open;
    for (const PassTxn& t : ledger) {
        // When a student is given, other students' entries are skipped entirely.
        if (student && t.student != *student)
            continue;
        const bool sameRef = t.ref == ref;
        // A legacy match is an entry with no reference, the given reason and the built-in kind.
        const bool legacy = t.ref.isEmpty() && legacyReason && t.reason == *legacyReason && t.type == kHomeworkPassId;
        if (!sameRef && !legacy)
            continue;
        // Each use replaces the candidate and each refund clears it. So use, refund, use returns
        // the second use, while use, use, refund returns nothing.
        if (t.kind == u"use"_s)
            open = t;
        else if (t.kind == u"refund"_s)
            open.reset();
    }
    return open;
}

QString roleCouponRef(const QString& roleId, const QString& dayKey) {
    // roleCouponRef("r1", "k") gives "role:r1:k". This prefix is what rolePassLedger filters on.
    return u"role:"_s + roleId + u':' + dayKey;
}

QString txnTime(qint64 ms) {
    // Converted to local time. Month and day are not padded; hour and minute go through pad.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms);
    return QString::number(at.date().month()) + u'/' + QString::number(at.date().day()) + u' ' + pad(at.time().hour()) +
           u':' + pad(at.time().minute());
}

} // namespace veltro
