#pragma once

#include "core/store/key_vault.h"

#include <QTimer>

namespace veltro::test {

// A credential store in memory that answers at once (or, as the system's does, through the event loop),
// and can be told to refuse.
class MemoryKeyVault final : public KeyVault {
public:
    std::optional<QString> stored;
    bool failReads = false;
    bool failWrites = false;
    bool readsAnswerLater = false;
    int reads = 0;
    int writes = 0;

    void readKey(ReadDone done) override {
        ++reads;
        if (readsAnswerLater)
            QTimer::singleShot(0, [this, done = std::move(done)] { answer(done); });
        else
            answer(done);
    }

    void writeKey(const QString& key, WriteDone done) override {
        ++writes;
        if (failWrites) {
            done(Result<void>::failure(QStringLiteral("refused")));
            return;
        }
        stored = key.isEmpty() ? std::nullopt : std::optional(key);
        done(Result<void>());
    }

private:
    void answer(const ReadDone& done) const {
        if (failReads)
            done(Result<std::optional<QString>>::failure(QStringLiteral("locked")));
        else
            done(stored);
    }
};

} // namespace veltro::test
