#pragma once

#include "core/model/result.h"
#include "core/store/clock.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace veltro {

class KeyVault;

// Which NEIS key the clients get: one shipped in veltro.ini wins, otherwise the teacher's own from the
// system's credential store. A secret.json lying around in plain text (older versions, or edited by
// hand) is migrated into the credential store; the file goes only after the store confirms the write.
class SecretStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecretStore)

public:
    // Reads the delivered key; called once, at its first use.
    using DeliveredKey = std::function<QString()>;

    SecretStore(KeyVault& vault, DeliveredKey delivered, const Clock& clock, QObject* parent = nullptr);
    ~SecretStore() override;

    [[nodiscard]] QString neisKey() const;
    [[nodiscard]] bool hasBundledKey() const;
    [[nodiscard]] QString userKey() const { return m_userKey; }
    [[nodiscard]] std::optional<QString> loadWarning() const { return m_loadWarning; }

    // Reads the user's key; `done` runs after the store has notified.
    void load(const std::function<void()>& done = {});
    void dismissLoadWarning();
    // Keeps the teacher's key (trimmed; empty removes it) in the credential store and uses it from
    // now on. When the credential store refuses, the key serves this run only and `done` says so.
    void setUserKey(const QString& text, const std::function<void(const Result<void>&)>& done = {});

    // The key delivered with the installation: "neis/key" of veltro.ini beside the executable; empty
    // when there is none.
    [[nodiscard]] static QString installationNeisKey();

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] const QString& deliveredKey() const;
    [[nodiscard]] const QString& keyFile();
    // The key of secret.json; nothing when there is no file, or when it is damaged (then kept aside
    // and the warning set).
    [[nodiscard]] std::optional<QString> readKeyFile();
    void moveIntoVault(const QString& key, const std::function<void()>& finish);
    void removeKeyFile();

    KeyVault& m_vault;
    DeliveredKey m_readDelivered;
    mutable std::optional<QString> m_delivered;
    const Clock& m_clock;
    QString m_keyFile;
    QString m_userKey;
    std::optional<QString> m_loadWarning;
};

} // namespace veltro
