#pragma once

#include "core/model/result.h"

#include <QString>
#include <functional>
#include <optional>

namespace veltro {

// Where the user's NEIS key is kept out of plain files: the operating system's credential store in
// the program, a map in tests. Answers may come later, from the event loop; callers must not rely on
// either.
class KeyVault {
public:
    virtual ~KeyVault() = default;

    // The stored key, nothing when none is stored, or why it could not be read.
    using ReadDone = std::function<void(const Result<std::optional<QString>>&)>;
    using WriteDone = std::function<void(const Result<void>&)>;

    virtual void readKey(ReadDone done) = 0;
    // Stores the key; an empty key removes the stored one.
    virtual void writeKey(const QString& key, WriteDone done) = 0;
};

} // namespace veltro
