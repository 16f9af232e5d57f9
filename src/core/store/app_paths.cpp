#include "core/store/app_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace veltro {
namespace {

QString& dataOverride() {
    static QString dir;
    return dir;
}

QString& tempOverride() {
    static QString dir;
    return dir;
}

} // namespace

QString AppPaths::dataDir() {
    QString dir = dataOverride();
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return dir;
}

QString AppPaths::tempDir() {
    const QString& dir = tempOverride();
    return dir.isEmpty() ? QDir::tempPath() : dir;
}

QString AppPaths::dataFile(const QString& name) {
    return QDir(dataDir()).filePath(name);
}

void AppPaths::setDataDir(const QString& dir) {
    dataOverride() = dir;
}

void AppPaths::setTempDir(const QString& dir) {
    tempOverride() = dir;
}

} // namespace veltro
