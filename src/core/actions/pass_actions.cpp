/*
 * Runs the personal pass ledger: each grant, use, refund and revoke appends a PassTxn to `passes`,
 * and balances are read from that ledger per student and kind through balanceOf rather than kept
 * as counts. Homework passes also keep the item's `completedBy` and `passUsedBy` lists in step
 * through withHomeworkPassToggled, which the refund-on-delete path reuses one student at a time.
 * Seat and role coupons first check that the kind lists the matching use. The kind edits treat the
 * built-in homework kind apart, because it lives in the pass term and `passTermUses` rather than
 * in `passKinds`.
 */
#include "core/actions/pass_actions.h"

#include "core/actions/homework_actions.h"
#include "core/logic/classroom/roster.h"
#include "core/logic/homework/passes.h"
#include "core/store/record_id.h"

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

const QString kUseKind = u"use"_s;
const QString kRefundKind = u"refund"_s;

// Takes the list by value, so the caller's list is untouched, and removes every occurrence of the
// name.
QStringList withoutStudent(QStringList names, const QString& name) {
    names.removeAll(name);
    return names;
}

// Builds one ledger row with a fresh id; `ref` ties a use or refund to what it was spent on (a
// homework id, a seat day or a role ref) and is empty for grants and revokes.
PassTxn ledgerEntry(const QString& student, qint64 delta, const QString& kind, const QString& reason, qint64 at,
                    const QString& type, const QString& ref, const Clock& clock) {
    return PassTxn{.id = newId(clock),
                   .student = student,
                   .delta = delta,
                   .kind = kind,
                   .reason = reason,
                   .at = at,
                   .type = type,
                   .ref = ref};
}

// All kinds as allPassKinds assembles them from the pass term, the configured kinds and the term's
// extra uses.
QList<PassKind> passKindsOf(const AppConfig& c) {
    return allPassKinds(c.passTerm, c.passKinds, c.passTermUses);
}

} // namespace

std::optional<AppConfig> withHomeworkPassToggled(const AppConfig& c, const QString& id, const QString& name,
                                                 const std::optional<QString>& kindId, qint64 now, const Clock& clock) {
    const std::optional<Homework> item = homeworkById(c, id);
    if (!item)
        return std::nullopt;
    // Whether the student is already listed on the item decides the direction: listed means a
    // refund, unlisted means a spend.
    const bool used = item->passUsedBy.contains(name);
    QString type = kHomeworkPassId.toString();
    if (used) {
        // A refund goes back to the kind the open use was spent in; without a matching open use it
        // falls back to the homework kind.
        if (const std::optional<PassTxn> use = openUseFor(c.passes, id, name, item->text))
            type = use->type;
    } else {
        // Without an explicit kind, the built-in homework kind is spent.
        type = kindId.value_or(type);
        const QList<PassKind> usable = passKindsForHomework(*item, passKindsOf(c));
        const bool accepted =
            std::any_of(usable.cbegin(), usable.cend(), [&](const PassKind& k) { return k.id == type; });
        // The kind must be usable for this item and the student must hold at least one pass of it;
        // otherwise the update gets nullopt.
        if (!accepted || balanceOf(c.passes, name, type) < 1)
            return std::nullopt;
    }
    QList<PassTxn> ledger = c.passes;
    // A use is -1 with kind "use" and a refund +1 with kind "refund"; the homework text becomes
    // the reason and its id the ref, which is how openUseFor and withHomeworkPassesRefunded find
    // the entry again.
    ledger.append(ledgerEntry(name, used ? 1 : -1, used ? kRefundKind : kUseKind, item->text, now, type, id, clock));
    // The ledger entry is written first, so the item edit below starts from a config that already
    // holds it.
    const AppConfig withEntry = c.copyWith({.passes = ledger});
    return withHomeworkEdited(
        withEntry, id,
        [&](const Homework& h) {
            // A refund also takes the student off `completedBy`, so the item counts as not done
            // again.
            if (used)
                return h.copyWith({.completedBy = withoutStudent(h.completedBy, name),
                                   .passUsedBy = withoutStudent(h.passUsedBy, name)});
            QStringList completed = h.completedBy;
            // A spend marks the item done without listing a student twice; `passUsedBy` gets the
            // name as is, since this branch only runs when the name was not in it.
            if (!completed.contains(name))
                completed.append(name);
            QStringList passUsed = h.passUsedBy;
            passUsed.append(name);
            return h.copyWith({.completedBy = completed, .passUsedBy = passUsed});
        },
        now);
}

AppConfig withHomeworkPassesRefunded(const AppConfig& c, const QString& id, qint64 now, const Clock& clock) {
    const std::optional<Homework> item = homeworkById(c, id);
    if (!item)
        return c;
    // Students the item lists as having used a pass are refunded the way unticking them would be.
    AppConfig out = c;
    // Each name comes from the item as first read, while `out` advances; every toggle finds the
    // name listed and so refunds it, and a refused toggle leaves `out` unchanged.
    for (const QString& name : item->passUsedBy) {
        if (std::optional<AppConfig> refunded = withHomeworkPassToggled(out, id, name, std::nullopt, now, clock))
            out = *refunded;
    }
    // Uses the item's lists lost track of still point at it by their reference.
    QStringList others;
    // Collects each student with any use row pointing at the item, those just refunded included;
    // openUseFor below picks only the ones it still finds an open use for.
    for (const PassTxn& t : std::as_const(out.passes)) {
        if (t.ref == id && t.kind == kUseKind && !others.contains(t.student))
            others.append(t.student);
    }
    QList<PassTxn> ledger = out.passes;
    for (const QString& name : others) {
        // Each student is checked once because `others` holds every name once, so this loop
        // appends at most one refund per student.
        if (const std::optional<PassTxn> use = openUseFor(ledger, id, name))
            ledger.append(ledgerEntry(name, 1, kRefundKind, item->text, now, use->type, id, clock));
    }
    // When nothing was appended, `out` is returned as it is.
    return ledger == out.passes ? out : out.copyWith({.passes = ledger});
}

namespace PassActions {

qint64 passBalance(const ConfigStore& store, const QString& student, const QString& kindId) {
    // The student may be a raw roster line; studentName reduces it to the name the ledger uses.
    return balanceOf(store.config().passes, studentName(student), kindId);
}

void grantPass(ConfigStore& store, const QString& student, const QString& reason, const QString& kindId,
               const Clock& clock) {
    const QString name = studentName(student);
    // The time is read before the update and captured by reference, so the entry's `at` comes from
    // this call.
    const qint64 now = clock.nowMs();
    store.update([&](const AppConfig& c) {
        QList<PassTxn> ledger = c.passes;
        // Grants carry no ref and pass no check: any kind id is accepted and the balance has no
        // upper bound.
        ledger.append(ledgerEntry(name, 1, u"grant"_s, reason, now, kindId, QString(), clock));
        return c.copyWith({.passes = ledger});
    });
}

void grantPassToAll(ConfigStore& store, const QStringList& students, const QString& reason, const QString& type,
                    const Clock& clock) {
    QStringList names;
    // Roster lines are reduced to names, blanks are dropped and repeats kept once, so two lines
    // naming the same student grant that student one pass.
    for (const QString& line : students) {
        const QString name = studentName(line);
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    // With no names left, the store is not touched at all.
    if (names.isEmpty())
        return;
    const qint64 now = clock.nowMs();
    store.update([&](const AppConfig& c) {
        QList<PassTxn> ledger = c.passes;
        // All grants share one timestamp and land in a single update.
        for (const QString& name : names)
            ledger.append(ledgerEntry(name, 1, u"grant"_s, reason, now, type, QString(), clock));
        return c.copyWith({.passes = ledger});
    });
}

void revokePass(ConfigStore& store, const QString& student, const QString& kindId, const Clock& clock) {
    const QString name = studentName(student);
    const qint64 now = clock.nowMs();
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        // No revoke goes below zero: a student without a pass of the kind leaves the ledger
        // unchanged.
        if (balanceOf(c.passes, name, kindId) <= 0)
            return std::nullopt;
        QList<PassTxn> ledger = c.passes;
        ledger.append(ledgerEntry(name, -1, u"revoke"_s, u"회수"_s, now, kindId, QString(), clock));
        return c.copyWith({.passes = ledger});
    });
}

void toggleHomeworkPass(ConfigStore& store, const QString& id, const QString& student,
                        const std::optional<QString>& kindId, const Clock& clock) {
    const QString name = studentName(student);
    if (name.isEmpty())
        return; // a blank line of the roster is nobody
    const qint64 now = clock.nowMs();
    // A refused toggle answers nullopt, which is handed to the update as it is.
    store.update([&](const AppConfig& c) { return withHomeworkPassToggled(c, id, name, kindId, now, clock); });
}

namespace {

// The kind with the id among all kinds when it can be spent on the use; none otherwise.
std::optional<PassKind> spendableKind(const AppConfig& c, const QString& kindId, QStringView use) {
    // The first kind with the id decides: a match that lacks the use gives none without searching
    // further.
    for (const PassKind& kind : passKindsOf(c)) {
        if (kind.id == kindId)
            return kind.uses.contains(use) ? std::optional(kind) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

void useSeatCoupon(ConfigStore& store, const QString& student, const QString& kindId, const QString& day,
                   const Clock& clock) {
    const QString name = studentName(student);
    const qint64 now = clock.nowMs();
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        // The kind's uses and the balance are both checked against the config the update receives.
        if (!spendableKind(c, kindId, kSeatsUse) || balanceOf(c.passes, name, kindId) <= 0)
            return std::nullopt;
        QList<PassTxn> ledger = c.passes;
        ledger.append(
            ledgerEntry(name, -1, kUseKind, u"자리 배치에서 자리 고름"_s, now, kindId, u"seat:"_s + day, clock));
        return c.copyWith({.passes = ledger});
    });
}

void useRoleCoupon(ConfigStore& store, const QString& dayKey, const QString& roleId, const QString& student,
                   const QString& kindId, const Clock& clock) {
    const QString name = studentName(student);
    const qint64 now = clock.nowMs();
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        // An unknown role id ends the update without a change.
        const auto role =
            std::find_if(c.roles.cbegin(), c.roles.cend(), [&](const Assignment& r) { return r.id == roleId; });
        if (role == c.roles.cend())
            return std::nullopt;
        QStringList checked = c.roleChecks.value(dayKey);
        if (checked.contains(roleId))
            return std::nullopt; // already ticked for the day
        if (!spendableKind(c, kindId, kRolesUse) || balanceOf(c.passes, name, kindId) <= 0)
            return std::nullopt;
        // The role tick and the spent pass go into the same new config, so neither is stored
        // without the other.
        checked.append(roleId);
        OrderedMap<QString, QStringList> checks = c.roleChecks;
        checks.insert(dayKey, checked);
        QList<PassTxn> ledger = c.passes;
        ledger.append(ledgerEntry(name, -1, kUseKind, u"1인 1역 「"_s + role->name + u"」"_s, now, kindId,
                                  roleCouponRef(roleId, dayKey), clock));
        return c.copyWith({.passes = ledger, .roleChecks = checks});
    });
}

void setPassTerm(ConfigStore& store, const QString& text) {
    const QString term = text.trimmed();
    store.update([&](const AppConfig& c) {
        // A blank or whitespace-only term brings back kDefaultPassTerm.
        return c.copyWith({.passTerm = term.isEmpty() ? kDefaultPassTerm.toString() : term});
    });
}

void addPassKind(ConfigStore& store, const QString& name, const QStringList& uses, const Clock& clock) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        // A new kind may share neither the pass term's name nor any configured kind's name; both
        // comparisons are exact.
        if (trimmed == c.passTerm.trimmed())
            return std::nullopt;
        const bool taken =
            std::any_of(c.passKinds.cbegin(), c.passKinds.cend(), [&](const PassKind& k) { return k.name == trimmed; });
        if (taken)
            return std::nullopt;
        QList<PassKind> kinds = c.passKinds;
        // The uses are stored as given, without removing repeats.
        kinds.append(PassKind{.id = newId(clock), .name = trimmed, .uses = uses});
        return c.copyWith({.passKinds = kinds});
    });
}

void updatePassKind(ConfigStore& store, const QString& id, const std::optional<QString>& name,
                    const std::optional<QStringList>& uses) {
    // A given name is trimmed; a name that trims to empty cancels the whole edit, uses included.
    const std::optional<QString> trimmed = name ? std::optional(name->trimmed()) : std::nullopt;
    if (trimmed && trimmed->isEmpty())
        return;
    // An edit of the built-in kind with neither a name nor uses never reaches the store.
    if (!trimmed && !uses && id == kHomeworkPassId)
        return;
    store.update([&](const AppConfig& c) {
        if (id == kHomeworkPassId) {
            // The built-in kind lives in the pass term and its extra uses; both change in one edit.
            AppConfig next = c;
            if (trimmed)
                next = next.copyWith({.passTerm = *trimmed});
            if (uses) {
                // The built-in kind's uses always begin with the homework pass id, followed by the
                // given uses without repeats; for example ["seats", "seats"] is stored as
                // [homework id, "seats"].
                QStringList all{kHomeworkPassId.toString()};
                for (const QString& use : *uses) {
                    if (!all.contains(use))
                        all.append(use);
                }
                next = next.copyWith({.passTermUses = all});
            }
            return next;
        }
        QList<PassKind> kinds = c.passKinds;
        // Every kind with the id gets the edit; an unknown id leaves the list unchanged.
        for (PassKind& kind : kinds) {
            if (kind.id != id)
                continue;
            if (trimmed)
                kind.name = *trimmed;
            if (uses)
                kind.uses = *uses;
        }
        return c.copyWith({.passKinds = kinds});
    });
}

void removePassKind(ConfigStore& store, const QString& id) {
    // The built-in kind can never be removed.
    if (id == kHomeworkPassId)
        return;
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        // Any ledger row of the kind, even a grant later revoked, keeps the kind.
        const bool used =
            std::any_of(c.passes.cbegin(), c.passes.cend(), [&](const PassTxn& t) { return t.type == id; });
        if (used)
            return std::nullopt; // a kind with history stays
        QList<PassKind> kinds = c.passKinds;
        kinds.removeIf([&](const PassKind& k) { return k.id == id; });
        return c.copyWith({.passKinds = kinds});
    });
}

} // namespace PassActions
} // namespace veltro
