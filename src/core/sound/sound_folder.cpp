/*
 * Asks privateTempFolder for a folder under the application's temporary directory.
 */
#include "core/sound/sound_folder.h"

#include "core/store/app_paths.h"
#include "platform/private_folder.h"

namespace veltro {

std::optional<QString> soundFolder() {
    return privateTempFolder(AppPaths::tempDir());
}

} // namespace veltro
