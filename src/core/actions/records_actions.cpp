/*
 * Edits the behaviour records kept in the config: student notes, saved pairings and the lock that
 * guards them. Notes and pairings are appended with fresh ids and timestamps, and replaced or
 * removed by id through the record_lists helpers. The lock functions hash new codes with a fresh
 * random salt. They report, through a flag set inside the update, whether the given code opened
 * the stored lock.
 */
#include "core/actions/records_actions.h"

#include "core/store/config_store.h"
#include "core/store/record_id.h"
#include "core/actions/record_lists.h"

#include <QRandomGenerator>
#include <array>

using namespace Qt::StringLiterals;

namespace veltro::RecordsActions {
namespace {

const QString kConflictKind = u"conflict"_s;

// Draws a new salt from the system random generator for every hash that is stored.
QByteArray newLockSalt() {
    std::array<quint32, kLockSaltBytes / sizeof(quint32)> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.data()), kLockSaltBytes);
}

} // namespace

void addNote(ConfigStore& store, const NoteDraft& draft, const Clock& clock) {
    if (draft.student.isEmpty())
        return;
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        // The main student is taken out of the companions, so a note never lists its own student
        // among them.
        QStringList with = draft.withStudents;
        with.removeAll(draft.student);
        StudentNote note{
            .id = newId(clock),
            .student = draft.student,
            .kind = draft.kind,
            .text = draft.text.trimmed(),
            .ymd = draft.ymd,
            .at = clock.nowMs(),
            .withStudents = with,
            .sides = draft.kind == kConflictKind ? draft.sides : NoteSides{},
        };
        return c.copyWith({.notes = appended(c.notes, std::move(note))});
    });
}

void updateNote(ConfigStore& store, const QString& id, const StudentNote& note) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        return c.copyWith({.notes = mappedById(c.notes, id, [&](const StudentNote&) { return note; })});
    });
}

void removeNote(ConfigStore& store, const QString& id) {
    store.update(
        [&](const AppConfig& c) -> std::optional<AppConfig> { return c.copyWith({.notes = withoutId(c.notes, id)}); });
}

void recordPairing(ConfigStore& store, PairingKind kind, const QString& ymd, const QList<QStringList>& groups,
                   const std::optional<SeatSnapshot>& seats, const Clock& clock) {
    // A record needs groups or a seat plan; an empty split without seats is not stored.
    if (groups.isEmpty() && !seats)
        return;
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        PairingLog log{
            .id = newId(clock),
            .kind = kind,
            .ymd = ymd,
            .at = clock.nowMs(),
            .groups = groups,
            .seats = seats,
        };
        return c.copyWith({.pairings = appended(c.pairings, std::move(log))});
    });
}

void removePairing(ConfigStore& store, const QString& id) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        return c.copyWith({.pairings = withoutId(c.pairings, id)});
    });
}

bool setRecordsLock(ConfigStore& store, const QString& currentCode, const QString& newCode, int iterations) {
    const QString code = newCode.trimmed();
    // The hash and its salt are made before the update; a blank new code means the lock is
    // removed.
    const std::optional<QString> stored =
        code.isEmpty() ? std::nullopt : std::optional(lockHash(code, newLockSalt(), iterations));
    bool allowed = false;
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        // The screen asks for the current code too, but a lock must never change without it.
        allowed = lockMatches(c.recordsLock, currentCode);
        if (!allowed)
            return std::nullopt;
        // An empty optional in copyWith leaves a field as it was, so removing the lock needs the
        // separate clearRecordsLock flag.
        return stored ? c.copyWith({.recordsLock = stored}) : c.copyWith({.clearRecordsLock = true});
    });
    // The answer is the flag set inside the update, so it reflects the lock the update saw.
    return allowed;
}

bool unlockRecords(ConfigStore& store, const QString& code, int iterations) {
    bool opened = false;
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        opened = lockMatches(c.recordsLock, code);
        // A correct code rewrites the lock only when isWeakerLock reports the stored form as
        // weaker than `iterations`; otherwise the lock stays and the answer is still true.
        if (!opened || !isWeakerLock(c.recordsLock, iterations))
            return std::nullopt;
        return c.copyWith({.recordsLock = lockHash(code, newLockSalt(), iterations)});
    });
    return opened;
}

} // namespace veltro::RecordsActions
