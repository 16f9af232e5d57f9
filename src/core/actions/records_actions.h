#pragma once

#include "core/logic/records/records_lock.h"
#include "core/model/behaviour_records.h"
#include "core/store/clock.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace veltro {

class ConfigStore;

// A new note as the records tool composes it.
struct NoteDraft {
    QString student{};
    QString kind{};
    QString text{};
    QString ymd{};
    QStringList withStudents{};
    NoteSides sides{}; // kept only on quarrels
};

// The edits of the behaviour records: notes, remembered seat plans and group splits, and the lock.
namespace RecordsActions {

// Appends the note (text trimmed, stamped now). Does nothing for a note without a student.
void addNote(ConfigStore& store, const NoteDraft& draft, const Clock& clock);
// Replaces every note with that id by `note` as given.
void updateNote(ConfigStore& store, const QString& id, const StudentNote& note);
void removeNote(ConfigStore& store, const QString& id);

// Remembers a confirmed group split or seat plan. Does nothing without groups and without a plan.
void recordPairing(ConfigStore& store, PairingKind kind, const QString& ymd, const QList<QStringList>& groups,
                   const std::optional<SeatSnapshot>& seats, const Clock& clock);
void removePairing(ConfigStore& store, const QString& id);

// Sets the lock to `newCode` (trimmed), or removes it when that is blank. While a lock is stored,
// `currentCode` must open it: otherwise nothing changes and the answer is false.
[[nodiscard]] bool setRecordsLock(ConfigStore& store, const QString& currentCode, const QString& newCode,
                                  int iterations = kLockIterations);

// The records' gate: true when `code` opens the stored lock (or none is stored). A lock still in the
// old form is rewritten in the current form once its code has been given.
[[nodiscard]] bool unlockRecords(ConfigStore& store, const QString& code, int iterations = kLockIterations);

} // namespace RecordsActions
} // namespace veltro
