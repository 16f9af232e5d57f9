/*
 * Edits the role and club lists, which share the Assignment record and differ only in the config
 * field they live in; editList picks the field by kind and runs one store update. Places are
 * clamped to between 1 and 40 when an entry is added and when its count is updated. Joining an
 * entry takes the student out of every other entry of the same kind. Role terms save the current
 * role members, and role checks tick roles per day, refunding a role coupon's pass when its tick
 * is removed.
 */
#include "core/actions/roles_actions.h"

#include "core/logic/homework/passes.h"
#include "core/logic/classroom/roster.h"
#include "core/store/config_store.h"
#include "core/store/record_id.h"
#include "core/actions/record_lists.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

constexpr qint64 kMinPlaces = 1;
constexpr qint64 kMaxPlaces = 40;

// Roles for AssignKind::roles; any other value gives the clubs.
const QList<Assignment>& listOf(const AppConfig& c, AssignKind kind) {
    return kind == AssignKind::roles ? c.roles : c.clubs;
}

AppConfig withList(const AppConfig& c, AssignKind kind, const QList<Assignment>& list) {
    return kind == AssignKind::roles ? c.copyWith({.roles = list}) : c.copyWith({.clubs = list});
}

// One update of the list of a kind; `edit` answers nothing when there is nothing to change.
void editList(ConfigStore& store, AssignKind kind,
              const std::function<std::optional<QList<Assignment>>(const QList<Assignment>&)>& edit) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        // `edit` receives the list of the config the update holds, not one read earlier.
        const auto list = edit(listOf(c, kind));
        if (!list)
            return std::nullopt;
        return withList(c, kind, *list);
    });
}

// For example, 0 becomes 1 and 50 becomes 40.
qint64 clampPlaces(qint64 count) {
    return std::clamp(count, kMinPlaces, kMaxPlaces);
}

} // namespace

QString assignKindText(AssignKind kind) {
    // Only the roles value gives the roles text; every other value gives the clubs text.
    return kind == AssignKind::roles ? u"AssignKind.roles"_s : u"AssignKind.clubs"_s;
}

namespace RolesActions {

QList<Assignment> assignments(const ConfigStore& store, AssignKind kind) {
    return listOf(store.config(), kind);
}

void setAssignments(ConfigStore& store, AssignKind kind, const QList<Assignment>& list) {
    // The list replaces the stored one as given, without clamping or id checks.
    editList(store, kind, [&](const QList<Assignment>&) { return list; });
}

void addAssignment(ConfigStore& store, AssignKind kind, const QString& name, qint64 count, const QString& detail,
                   const Clock& clock) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    editList(store, kind, [&](const QList<Assignment>& list) {
        return appended(
            list,
            Assignment{.id = newId(clock), .name = trimmed, .count = clampPlaces(count), .detail = detail.trimmed()});
    });
}

void updateAssignment(ConfigStore& store, AssignKind kind, const QString& id, const AssignmentUpdate& update) {
    editList(store, kind, [&](const QList<Assignment>& list) {
        return mappedById(list, id, [&](const Assignment& entry) {
            // Each field of the update is passed on as given; only a given count is clamped, for
            // example 0 to 1, and an empty count passes through as empty.
            return entry.copyWith({
                .name = update.name,
                .count = update.count ? std::optional(clampPlaces(*update.count)) : std::nullopt,
                .detail = update.detail,
                .days = update.days,
            });
        });
    });
}

void removeAssignment(ConfigStore& store, AssignKind kind, const QString& id) {
    editList(store, kind, [&](const QList<Assignment>& list) { return withoutId(list, id); });
}

void toggleAssignmentMember(ConfigStore& store, AssignKind kind, const QString& id, const QString& student) {
    const QString name = studentName(student);
    editList(store, kind, [&](const QList<Assignment>& list) -> std::optional<QList<Assignment>> {
        const auto chosen =
            std::find_if(list.cbegin(), list.cend(), [&](const Assignment& entry) { return entry.id == id; });
        if (chosen == list.cend())
            return std::nullopt;
        // The chosen entry's index lets the loop below tell it apart from the others.
        const qsizetype at = chosen - list.cbegin();
        const bool leaving = chosen->members.contains(name);
        // A student belongs to only one club (or one role) at a time, so joining here drops the old one.
        QList<Assignment> out = list;
        for (qsizetype i = 0; i < out.size(); ++i) {
            // Leaving touches only the chosen entry, while joining visits every entry. For
            // example, joining club B while in club A removes the name from A and appends it to B,
            // and a member of B who toggles B simply leaves B.
            if (i != at && leaving)
                continue;
            QStringList members = out[i].members;
            // The name is removed before it is appended, so it never appears twice in the joined
            // entry.
            members.removeAll(name);
            if (i == at && !leaving)
                members.append(name);
            out[i] = out[i].copyWith({.members = members});
        }
        return out;
    });
}

void confirmRoleTerm(ConfigStore& store, const QString& ymd, const Clock& clock) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        QList<RoleTermEntry> entries;
        // Only roles with members enter the term, in list order; when no role has members, no term
        // is saved.
        for (const Assignment& role : c.roles)
            if (!role.members.isEmpty())
                entries.append(RoleTermEntry{.name = role.name, .members = role.members});
        if (entries.isEmpty())
            return std::nullopt;
        RoleTerm term{.id = newId(clock), .ymd = ymd, .at = clock.nowMs(), .entries = entries};
        return c.copyWith({.roleTerms = appended(c.roleTerms, std::move(term))});
    });
}

void removeRoleTerm(ConfigStore& store, const QString& id) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        return c.copyWith({.roleTerms = withoutId(c.roleTerms, id)});
    });
}

void toggleRoleCheck(ConfigStore& store, const QString& ymd, const QString& roleId, const Clock& clock) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        auto checks = c.roleChecks;
        QStringList day = checks.value(ymd);
        // removeOne reports whether the role was ticked: a present tick is removed, otherwise one
        // is added.
        const bool unmarked = day.removeOne(roleId);
        if (!unmarked)
            day.append(roleId);
        // A day left with no ticks is dropped from the map rather than kept as an empty list.
        if (day.isEmpty())
            checks.remove(ymd);
        else
            checks.insert(ymd, day);

        std::optional<QList<PassTxn>> passes;
        const QString ref = roleCouponRef(roleId, ymd);
        // Only removing a tick looks for an open use under the role-day ref that useRoleCoupon
        // writes; a use that is found gets a +1 refund with the same student, reason and kind.
        if (const std::optional<PassTxn> use = unmarked ? openUseFor(c.passes, ref) : std::nullopt) {
            passes = appended(c.passes, PassTxn{.id = newId(clock),
                                                .student = use->student,
                                                .delta = 1,
                                                .kind = u"refund"_s,
                                                .reason = use->reason,
                                                .at = clock.nowMs(),
                                                .type = use->type,
                                                .ref = ref});
        }
        // With no refund, `passes` stays empty and copyWith leaves the ledger as it was.
        return c.copyWith({.passes = passes, .roleChecks = checks});
    });
}

} // namespace RolesActions
} // namespace veltro
