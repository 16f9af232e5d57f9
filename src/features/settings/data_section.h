#pragma once

#include "features/settings/clear_class_dialog.h"
#include "features/settings/settings_section.h"

#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

namespace veltro {

class BoardLabel;
class SettingsTile;
class SoftButton;

// Everything that treats the class file as one piece lives here, so a teacher finds backups, restores and
// the new-year clearing in one place. The store does the work and keeps the file safe; this section only
// picks files, asks before anything is replaced, and says in one line how it went.
class DataSection final : public SettingsSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataSection)

public:
    // Where the program may have left its uninstaller.
    static constexpr QStringView kUninstallerName = u"unins000.exe";

    explicit DataSection(QWidget* parent);

    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] bool messageIsBad() const { return m_bad; }

    // "명단 25명 · 숙제 3개 · 기록 40개 · 즐겨찾기 6개".
    [[nodiscard]] static QString countsText(qsizetype students, qsizetype homework, qsizetype notes,
                                            qsizetype favorites);

    // Asks for a place and writes a backup there (the chooser opens over `asker`).
    void saveBackup(QWidget* asker, std::function<void(const BackupSaved&)> done);

    void exportBackup();
    void restore();
    void uninstallGuide();
    void clearClass();

protected:
    bool event(QEvent* event) override;

private:
    void sync();
    void restyle();
    void say(const QString& text, bool bad = false);
    // The chosen file's summary, then the question, then the restore itself.
    void summariseThenAsk(const QString& path);
    void askRestore(const QString& path, const std::optional<QString>& summary);

    BoardLabel* m_counts;
    QLineEdit* m_location;
    SettingsTile* m_openFolder;
    BoardLabel* m_messageLine;
    QString m_message;
    bool m_bad = false;
};

} // namespace veltro
