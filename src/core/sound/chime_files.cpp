#include "core/sound/chime_files.h"

#include "core/sound/chime.h"
#include "core/store/atomic_file.h"

#include <QDir>
#include <QFileInfo>

namespace veltro {

ChimeFiles::ChimeFiles(FolderSource folder) : m_folder(std::move(folder)) {}

QString ChimeFiles::fileName(ChimeKind kind) {
    return QStringLiteral("veltro_") + chimeKindName(kind) + QStringLiteral(".wav");
}

std::optional<QString> ChimeFiles::fileFor(ChimeKind kind) {
    const auto known = m_paths.constFind(kind);
    if (known != m_paths.constEnd() && QFileInfo(*known).isFile())
        return *known;
    const std::optional<QString> folder = m_folder();
    if (!folder)
        return std::nullopt;
    const QString path = QDir(*folder).filePath(fileName(kind));
    if (!writeFileAtomically(path, chimeWav(kind)))
        return std::nullopt;
    m_paths.insert(kind, path);
    return path;
}

} // namespace veltro
