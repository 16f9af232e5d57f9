#pragma once

#include "platform/startup_entry.h"

namespace veltro {

// A desktop entry in the user's autostart folder, which Linux desktops run at login. The program's
// path is quoted and escaped as desktop entries require, so any path starts the program it names.
class XdgAutostartEntry final : public StartupEntry {
public:
    // `folder` is the autostart folder, usually "autostart" in the user's configuration folder.
    explicit XdgAutostartEntry(QString folder);

    [[nodiscard]] std::optional<StartupValue> read() override;
    [[nodiscard]] bool write(const QString& executable) override;
    [[nodiscard]] bool remove() override;
    [[nodiscard]] std::optional<QString> installedExecutable() const override { return std::nullopt; }

    [[nodiscard]] QString filePath() const;
    [[nodiscard]] static QString defaultFolder();

    // The Exec line's value that runs `executable` with no arguments, and its reverse: the program
    // of an Exec value (nothing when the value is malformed).
    [[nodiscard]] static QString execValue(const QString& executable);
    [[nodiscard]] static std::optional<QString> programOfExec(const QString& value);

private:
    QString m_folder;
};

} // namespace veltro
