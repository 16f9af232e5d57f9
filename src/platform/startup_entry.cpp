/*
 * Chooses the start-at-login entry for the build's system. On Windows it is a Run-key value, read,
 * written and deleted through the registry helpers. Elsewhere it is an XDG autostart entry in the
 * default folder. Also builds the installer's program path from LOCALAPPDATA.
 */
#include "platform/startup_entry.h"

#ifdef Q_OS_WIN
#include "platform/win/run_key.h"

#include <QFileInfo>
#else
#include "platform/linux/xdg_autostart.h"
#endif

namespace veltro {

#ifdef Q_OS_WIN
namespace {

const wchar_t* const kValueName = L"Veltro";

class RunKeyEntry final : public StartupEntry {
public:
    std::optional<StartupValue> read() override {
        DWORD type = 0;
        std::wstring text;
        if (platform::win::readRunValue(kValueName, type, text) != ERROR_SUCCESS)
            return std::nullopt;
        // REG_EXPAND_SZ and non-text types are marked as not plain. For non-text types the text is
        // empty.
        return StartupValue{.plainText = type == REG_SZ, .command = QString::fromStdWString(text)};
    }

    bool write(const QString& executable) override {
        // The quotes keep a path containing spaces from being split when Windows runs the command.
        const QString quoted = QLatin1Char('"') + executable + QLatin1Char('"');
        return platform::win::writeRunValue(kValueName, quoted.toStdWString()) == ERROR_SUCCESS;
    }

    bool remove() override { return platform::win::deleteRunValue(kValueName) == ERROR_SUCCESS; }

    std::optional<QString> installedExecutable() const override {
        return installedExePath(qEnvironmentVariable("LOCALAPPDATA"));
    }
};

} // namespace
#endif

std::optional<QString> installedExePath(const QString& localAppData) {
    if (localAppData.isEmpty())
        return std::nullopt;
    // For example, a LOCALAPPDATA of C:\L gives C:\L\Programs\Veltro\veltro.exe.
    return localAppData + QStringLiteral("\\Programs\\Veltro\\veltro.exe");
}

std::unique_ptr<StartupEntry> StartupEntry::forThisSystem() {
#ifdef Q_OS_WIN
    return std::make_unique<RunKeyEntry>();
#else
    return std::make_unique<XdgAutostartEntry>(XdgAutostartEntry::defaultFolder());
#endif
}

} // namespace veltro
