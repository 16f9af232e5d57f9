#pragma once

#include <QString>
#include <QTemporaryDir>

namespace veltro::test {

// Points the program's data and temporary folders at a fresh private folder for the lifetime of
// the object, and back to nothing afterwards.
class TempAppFolder final {
public:
    TempAppFolder();
    ~TempAppFolder();
    TempAppFolder(const TempAppFolder&) = delete;
    TempAppFolder& operator=(const TempAppFolder&) = delete;

    [[nodiscard]] QString path() const { return m_dir.path(); }
    [[nodiscard]] QString dataDir() const;
    [[nodiscard]] QString tempDir() const;
    [[nodiscard]] QString file(const QString& name) const; // in the data folder

private:
    QTemporaryDir m_dir;
};

} // namespace veltro::test
