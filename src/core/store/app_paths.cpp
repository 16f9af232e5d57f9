/*
 * Gives the program's data and temporary folders. Each falls back to the platform's per-user
 * application data location or the system temporary folder unless setDataDir or setTempDir stored
 * an override. An empty override counts as no override.
 */
#include "core/store/app_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace veltro {
namespace {

// The overrides are function-local statics, so they exist before their first use whatever the
// order of static initialisation.
QString& dataOverride() {
    static QString dir;
    return dir;
}

QString& tempOverride() {
    static QString dir;
    return dir;
}

} // namespace

namespace {

QString dataLocation() {
    const QString& dir = dataOverride();
    return dir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : dir;
}

} // namespace

QString AppPaths::dataDir() {
    const QString dir = dataLocation();
    // The folder is created before its path is handed out, so paths from dataFile point into it.
    QDir().mkpath(dir);
    return dir;
}

QString AppPaths::dataDirIfExists() {
    const QString dir = dataLocation();
    return QDir(dir).exists() ? dir : QString();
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
