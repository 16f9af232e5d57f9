#pragma once

#include "core/logic/classroom/class_clearing.h"
#include "core/model/result.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QDialog;

namespace veltro {

class BoardLabel;
class Pill;
class SettingsTile;

// What saving a backup file answers: the written file's name, nothing when the teacher cancelled the
// choice of a place, or why it failed.
using BackupSaved = Result<std::optional<QString>>;
// Asks where to put a backup (the chooser opens over `asker`) and writes it; `done` runs once it settled,
// unless `asker` has gone by then.
using BackupSaver = std::function<void(QWidget* asker, std::function<void(const BackupSaved&)> done)>;

// The question before a new school year empties the class: what goes, what stays, and a backup first.
// "지우기" (key "clear-class-confirm") can be pressed only once a backup was saved from here or the teacher
// ticked that none is wanted.
class ClearClassDialog final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClearClassDialog)

public:
    static constexpr int kWidth = 460;

    // Opens the dialog over `opener`'s window without blocking; `onConfirmed` runs only on "지우기" while
    // `opener` is still shown.
    static QDialog* open(QWidget* opener, const QList<ResetTally>& tally, BackupSaver saveBackup,
                         std::function<void()> onConfirmed);

    // "명단 25명 · 숙제 3개", or "지울 것이 없어요".
    [[nodiscard]] static QString tallyText(const QList<ResetTally>& tally);

private:
    ClearClassDialog(const QList<ResetTally>& tally, BackupSaver saveBackup);

    void backup();
    void sync();

    BackupSaver m_saveBackup;
    std::optional<QString> m_saved;
    bool m_skip = false;
    bool m_busy = false;
    bool m_failed = false;
    SettingsTile* m_backup;
    BoardLabel* m_failure;
    QAbstractButton* m_skipLine;
    BoardLabel* m_savedLine;
    Pill* m_confirm = nullptr;
};

} // namespace veltro
