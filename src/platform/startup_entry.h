#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace veltro {

// The stored start-at-login entry: whether it is a plain text value and the program path it names.
struct StartupValue {
    bool plainText = true; // a value of another kind (an expandable text, a number) does not count
    QString command;       // as stored, the path usually in double quotes
    friend bool operator==(const StartupValue&, const StartupValue&) = default;
};

// The entry that starts the board when the teacher logs in: a value in the current user's Run key on
// Windows, an XDG autostart entry on Linux.
class StartupEntry {
public:
    virtual ~StartupEntry() = default;

    // The entry, or nothing when there is none or it cannot be read.
    [[nodiscard]] virtual std::optional<StartupValue> read() = 0;
    // Makes the entry start `executable`. True when it was stored.
    [[nodiscard]] virtual bool write(const QString& executable) = 0;
    // True when an entry was there and is gone.
    [[nodiscard]] virtual bool remove() = 0;
    // Where the installer puts the program, or nothing when this system has no such place.
    [[nodiscard]] virtual std::optional<QString> installedExecutable() const = 0;

    [[nodiscard]] static std::unique_ptr<StartupEntry> forThisSystem();
};

// Where the installer puts the program, given the LOCALAPPDATA folder; nothing when that is unset.
[[nodiscard]] std::optional<QString> installedExePath(const QString& localAppData);

} // namespace veltro
