#pragma once

#include "core/sound/chime.h"
#include "platform/private_folder.h"

#include <QMutex>
#include <QString>
#include <QThreadPool>
#include <array>
#include <optional>

namespace veltro {

// The chime files of this run. Each chime is rendered once, and again only when its file has
// disappeared; a file left by an earlier run that already holds the same sound is used as it is. The
// chimes can be made ahead on a worker, so a bell never waits for the synthesis of the others.
class ChimeFiles final {
public:
    explicit ChimeFiles(FolderSource folder);
    // Waits for the chimes being made ahead.
    ~ChimeFiles();
    ChimeFiles(const ChimeFiles&) = delete;
    ChimeFiles& operator=(const ChimeFiles&) = delete;

    // Where a bell finds its chime on disk, made again if the file went missing; nothing when the folder
    // takes no file. A bell that comes while the worker makes its chime waits for that chime alone.
    [[nodiscard]] std::optional<QString> fileFor(ChimeKind kind);
    // Makes every chime's file on a worker, in the order of the kinds, and returns at once.
    void prepareAll();

    // "veltro_" and the kind's name.
    [[nodiscard]] static QString fileName(ChimeKind kind);

private:
    struct Slot {
        QMutex mutex; // held while the chime is made
        std::optional<QString> path;
    };

    // With the slot's mutex held.
    static std::optional<QString> make(Slot& slot, ChimeKind kind, const QString& folder);
    [[nodiscard]] Slot& slotOf(ChimeKind kind) { return m_slots.at(static_cast<std::size_t>(kind)); }

    // Asked on the program's own thread only.
    FolderSource m_folder;
    std::array<Slot, std::size(kAllChimeKinds)> m_slots;
    // Last, so it is taken down, waiting for its work, before the slots that work fills.
    QThreadPool m_worker;
};

} // namespace veltro
