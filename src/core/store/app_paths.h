#pragma once

#include <QString>

namespace veltro {

// Where the program keeps its files: the per-user application-support folder (config.json, the
// automatic copies, usage statistics, the key) and the temporary folder (printed sheets, chimes).
// Tests point both at a private temporary folder before anything reads them.
class AppPaths final {
public:
    // The data folder, created with its parents when missing.
    [[nodiscard]] static QString dataDir();
    // The data folder when it exists, else an empty text; creates nothing.
    [[nodiscard]] static QString dataDirIfExists();
    [[nodiscard]] static QString tempDir();
    // Path of a file in the data folder.
    [[nodiscard]] static QString dataFile(const QString& name);

    static void setDataDir(const QString& dir);
    static void setTempDir(const QString& dir);
};

} // namespace veltro
