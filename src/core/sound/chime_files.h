#pragma once

#include "core/logic/school_day/bells.h"
#include "platform/private_folder.h"

#include <QMap>
#include <QString>
#include <optional>

namespace veltro {

// The chime files of this run. Each chime is rendered and written once, and again only when its file
// has disappeared, so a bell never waits for the synthesis.
class ChimeFiles final {
public:
    explicit ChimeFiles(FolderSource folder);

    // The path of a WAV file of the chime that exists now; nothing when it cannot be written.
    [[nodiscard]] std::optional<QString> fileFor(ChimeKind kind);

    // "veltro_" and the kind's name.
    [[nodiscard]] static QString fileName(ChimeKind kind);

private:
    FolderSource m_folder;
    QMap<ChimeKind, QString> m_paths;
};

} // namespace veltro
