#pragma once

#include "core/model/app_config.h"
#include "core/store/clock.h"
#include "core/store/config_store.h"

#include <QString>
#include <QStringList>
#include <optional>

// Personal passes: a ledger of grants, uses and refunds per student and pass kind, spent on homework,
// on choosing a seat or on a day off a class role. A `student` may be a raw roster line.

namespace veltro {

// A pass spent on the item by the student, or the one already spent there refunded, with the item's
// lists and completion following; none when there is no item or no usable pass to spend.
[[nodiscard]] std::optional<AppConfig> withHomeworkPassToggled(const AppConfig& config, const QString& id,
                                                               const QString& name,
                                                               const std::optional<QString>& kindId, qint64 nowMs,
                                                               const Clock& clock);

// Every pass still spent on the item given back, one refund per open use of it, before the item goes:
// a deleted homework must not keep students' passes. The item's own lists are left as they are.
[[nodiscard]] AppConfig withHomeworkPassesRefunded(const AppConfig& config, const QString& id, qint64 nowMs,
                                                   const Clock& clock);

namespace PassActions {

[[nodiscard]] qint64 passBalance(const ConfigStore& store, const QString& student, const QString& kindId);
void grantPass(ConfigStore& store, const QString& student, const QString& reason, const QString& kindId,
               const Clock& clock);
// One pass to each distinct student of the list.
void grantPassToAll(ConfigStore& store, const QStringList& students, const QString& reason, const QString& type,
                    const Clock& clock);
// Takes one pass back when the student has one.
void revokePass(ConfigStore& store, const QString& student, const QString& kindId, const Clock& clock);
// Spends a pass on the item for the student, or refunds the pass the student spent on it.
void toggleHomeworkPass(ConfigStore& store, const QString& id, const QString& student,
                        const std::optional<QString>& kindId, const Clock& clock);
void useSeatCoupon(ConfigStore& store, const QString& student, const QString& kindId, const QString& day,
                   const Clock& clock);
// Lets the student off the role for the day and ticks the role.
void useRoleCoupon(ConfigStore& store, const QString& dayKey, const QString& roleId, const QString& student,
                   const QString& kindId, const Clock& clock);

// ---- pass kinds and words

void setPassTerm(ConfigStore& store, const QString& text);
void addPassKind(ConfigStore& store, const QString& name, const QStringList& uses, const Clock& clock);
void updatePassKind(ConfigStore& store, const QString& id, const std::optional<QString>& name = std::nullopt,
                    const std::optional<QStringList>& uses = std::nullopt);
// Only a kind without ledger entries can go.
void removePassKind(ConfigStore& store, const QString& id);

} // namespace PassActions
} // namespace veltro
