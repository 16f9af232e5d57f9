/*
 * Creates data and tmp folders inside a private temporary folder and points AppPaths at them for
 * the object's life. The destructor clears both paths before the member temporary folder itself is
 * removed.
 */
#include "support/temp_app_folder.h"

#include "core/store/app_paths.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace veltro::test {

TempAppFolder::TempAppFolder() {
    QDir(m_dir.path()).mkpath(u"data"_s);
    QDir(m_dir.path()).mkpath(u"tmp"_s);
    AppPaths::setDataDir(dataDir());
    AppPaths::setTempDir(tempDir());
}

TempAppFolder::~TempAppFolder() {
    AppPaths::setDataDir({});
    AppPaths::setTempDir({});
}

QString TempAppFolder::dataDir() const {
    return QDir(m_dir.path()).filePath(u"data"_s);
}

QString TempAppFolder::tempDir() const {
    return QDir(m_dir.path()).filePath(u"tmp"_s);
}

QString TempAppFolder::file(const QString& name) const {
    return QDir(dataDir()).filePath(name);
}

} // namespace veltro::test
