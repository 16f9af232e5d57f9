/*
 * Keeps one WAV file on disk for each chime kind, each guarded by the mutex of its own slot.
 * fileFor and the worker started by prepareAll both reach make with that lock held, so a caller
 * waiting for one kind waits on that kind alone. make reuses a file that already holds the
 * identical bytes, writes it atomically otherwise, and records the path only when this succeeds.
 */
#include "core/sound/chime_files.h"

#include "core/store/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace veltro {
namespace {

// Whether the file at `path` holds exactly `bytes`; reading it back costs far less than writing and
// flushing it again.
bool holdsExactly(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // The size check comes first, so a file of another length is rejected without being read.
    if (!QFileInfo(path).isFile() || file.size() != bytes.size() || !file.open(QIODevice::ReadOnly))
        return false;
    return file.readAll() == bytes;
}

bool usableFile(const std::optional<QString>& path) {
    return path && QFileInfo(*path).isFile();
}

} // namespace

ChimeFiles::ChimeFiles(FolderSource folder) : m_folder(std::move(folder)) {
    // A single thread, so prepared chimes are made one after another in kind order.
    m_worker.setMaxThreadCount(1);
}

ChimeFiles::~ChimeFiles() {
    // Blocks until queued work finishes, since that work uses this object and its slots.
    m_worker.waitForDone();
}

QString ChimeFiles::fileName(ChimeKind kind) {
    return QStringLiteral("veltro_") + chimeKindName(kind) + QStringLiteral(".wav");
}

std::optional<QString> ChimeFiles::fileFor(ChimeKind kind) {
    Slot& slot = slotOf(kind);
    const QMutexLocker lock(&slot.mutex);
    // A remembered path is checked again on disk, so a deleted file is made once more.
    if (usableFile(slot.path))
        return slot.path;
    const std::optional<QString> folder = m_folder();
    if (!folder)
        return std::nullopt;
    return make(slot, kind, *folder);
}

void ChimeFiles::prepareAll() {
    const std::optional<QString> folder = m_folder();
    if (!folder)
        return;
    // The folder is asked before the worker starts and captured by value, so the worker never
    // calls m_folder.
    m_worker.start([this, folder = *folder] {
        for (ChimeKind kind : kAllChimeKinds) {
            Slot& slot = slotOf(kind);
            const QMutexLocker lock(&slot.mutex);
            if (!usableFile(slot.path))
                (void)make(slot, kind, folder);
        }
    });
}

std::optional<QString> ChimeFiles::make(Slot& slot, ChimeKind kind, const QString& folder) {
    const QString path = QDir(folder).filePath(fileName(kind));
    const QByteArray wav = chimeWav(kind);
    // When the write fails, slot.path keeps its previous value.
    if (!holdsExactly(path, wav) && !writeFileAtomically(path, wav))
        return std::nullopt;
    slot.path = path;
    return path;
}

} // namespace veltro
