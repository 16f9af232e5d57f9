/*
 * Reads the printed answer of a Run-key query, compares program paths and decides what the login
 * entry should hold; StartupEntry does the reading and writing.
 */
#include "core/system/startup.h"

#include <QFileInfo>

namespace veltro {
namespace {

const QString kValueName = QStringLiteral("Veltro");
const QString kTextType = QStringLiteral("REG_SZ");

QString withoutQuotes(QString text) {
    return text.remove(QLatin1Char('"'));
}

} // namespace

// Both checks look at the whole text, not one line; the name is matched with case, the type
// without.
bool startupIsOn(const QString& output) {
    return output.contains(kValueName) && output.toUpper().contains(kTextType);
}

QString startupPathOf(const QString& output) {
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        if (!line.contains(kValueName))
            continue;
        // The path is the rest of that line after the type, e.g. `Veltro  REG_SZ  "C:\App\v.exe"`
        // gives C:\App\v.exe.
        const qsizetype at = line.toUpper().indexOf(kTextType);
        if (at < 0)
            continue;
        return withoutQuotes(line.mid(at + kTextType.size()).trimmed());
    }
    return {};
}

bool samePath(const QString& a, const QString& b) {
    const auto normal = [](const QString& path) {
        return withoutQuotes(path).replace(QLatin1Char('/'), QLatin1Char('\\')).trimmed().toLower();
    };
    return normal(a) == normal(b);
}

bool startupNeedsFix(const QString& stored, const QString& installed) {
    // An empty stored path never needs a fix.
    return !stored.isEmpty() && !samePath(stored, installed);
}

QString startupTarget(const std::optional<QString>& installed, const QString& running) {
    // The installed path is used only when it is an existing file.
    if (installed && QFileInfo(*installed).isFile())
        return *installed;
    return QFileInfo(running).absoluteFilePath();
}

QString storedProgram(const StartupValue& value) {
    return withoutQuotes(value.command).trimmed();
}

bool isStartupEnabled(StartupEntry& entry) {
    const std::optional<StartupValue> value = entry.read();
    return value && value->plainText;
}

bool setStartupEnabled(StartupEntry& entry, bool on, const QString& running) {
    if (on)
        return entry.write(startupTarget(entry.installedExecutable(), running));
    return entry.remove();
}

void repairStartup(StartupEntry& entry) {
    const std::optional<QString> installed = entry.installedExecutable();
    // With no installed file there is nothing to point the entry at.
    if (!installed || !QFileInfo(*installed).isFile())
        return;
    const std::optional<StartupValue> value = entry.read();
    if (!value || !value->plainText)
        return;
    if (startupNeedsFix(storedProgram(*value), *installed))
        (void)entry.write(*installed);
}

} // namespace veltro
