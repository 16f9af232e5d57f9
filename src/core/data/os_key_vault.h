#pragma once

#include "core/store/key_vault.h"

namespace veltro {

// The user's NEIS key in the operating system's credential store (Windows Credential Manager, the
// Secret Service on Linux, the Keychain on macOS). Answers come from the event loop.
class OsKeyVault final : public KeyVault {
public:
    void readKey(ReadDone done) override;
    void writeKey(const QString& key, WriteDone done) override;
};

} // namespace veltro
