#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace veltro::test {

// What a real QR reader (zbarimg, from scripts/setup.sh) reads from a PNG file's bytes; none when it finds
// no code. The reader runs without a shell, on a file in a private folder.
inline std::optional<QString> decodeQrPng(const QByteArray& png) {
    const QString reader = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (reader.isEmpty()) {
        qWarning("zbarimg is missing: run scripts/setup.sh");
        return std::nullopt;
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("code.png"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size()) {
        return std::nullopt;
    }
    file.close();
    QProcess process;
    process.start(reader, {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return std::nullopt;
    }
    QByteArray out = process.readAllStandardOutput();
    if (out.endsWith('\n')) {
        out.chop(1);
    }
    return QString::fromUtf8(out);
}

} // namespace veltro::test
