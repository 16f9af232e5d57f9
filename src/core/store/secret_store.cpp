/*
 * Decides which NEIS key the program uses and keeps the teacher's own key in a KeyVault. load runs
 * at start: a non-empty key from the installation's settings file wins outright. Otherwise a plain
 * key file is read and moved into the vault, and only when there is no such file is the vault
 * itself asked. Vault calls answer through callbacks, each guarded by a QPointer so that a store
 * destroyed meanwhile ignores the reply. Every load path ends in the changed signal, and a failed
 * read leaves a Korean warning in m_loadWarning until dismissLoadWarning clears it.
 */
#include "core/store/secret_store.h"

#include "core/logic/links/favorites.h"
#include "core/model/json.h"
#include "core/store/app_paths.h"
#include "core/store/atomic_file.h"
#include "core/store/damaged_file.h"
#include "core/store/key_vault.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

Q_LOGGING_CATEGORY(lcSecret, "veltro.secret")

const QString kKeyFileName = u"secret.json"_s;
constexpr char kKeyMember[] = "neisKey";
constexpr qint64 kMaxKeyFileBytes = 64 * 1024;
const QString kSettingsFileName = u"veltro.ini"_s;
const QString kDeliveredKeySetting = u"neis/key"_s;

// Builds the warning shown after a failed load: given a path, it names the kept copy by its base
// name; without one, it says that nothing could be kept.
QString damagedWarning(const std::optional<QString>& kept) {
    if (kept)
        return u"NEIS 키 파일을 읽지 못해 "_s + baseName(*kept) + u"로 보관했습니다. 설정에서 키를 다시 넣어 주세요."_s;
    return u"NEIS 키 파일을 읽지 못했고 따로 보관하지도 못했습니다. 설정에서 키를 다시 확인해 주세요."_s;
}

// The key of a read secret.json, or nothing when the text is not a key file.
std::optional<QString> keyOfFile(const QByteArray& bytes) {
    // A parse failure, a non-object, a missing member or a non-string member all give nothing, and
    // readKeyFile treats each of them as damage.
    const Result<Json> parsed = json::parse(bytes);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const auto member = parsed->find(kKeyMember);
    if (member == parsed->end() || !member->is_string())
        return std::nullopt;
    return qstr(member->get<std::string>());
}

} // namespace

SecretStore::SecretStore(KeyVault& vault, DeliveredKey delivered, const Clock& clock, QObject* parent)
    : QObject(parent), m_vault(vault), m_readDelivered(std::move(delivered)), m_clock(clock) {}

SecretStore::~SecretStore() = default;

QString SecretStore::installationNeisKey() {
    // Looks beside the executable, not in the data folder, so the key arrives with the installed
    // files.
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(kSettingsFileName);
    if (!QFile::exists(file))
        return {};
    const QSettings settings(file, QSettings::IniFormat);
    // Trimmed, so a value of only spaces counts as no delivered key and the user's key is used
    // instead.
    return settings.value(kDeliveredKeySetting).toString().trimmed();
}

const QString& SecretStore::deliveredKey() const {
    // The reader runs at most once; its result is cached in the mutable m_delivered, so later
    // const calls read the cache. The result is empty when there is no reader.
    if (!m_delivered)
        m_delivered = m_readDelivered ? m_readDelivered() : QString();
    return *m_delivered;
}

QString SecretStore::neisKey() const {
    // A non-empty delivered key always wins over the user's key, even one set later through
    // setUserKey.
    return hasBundledKey() ? deliveredKey() : m_userKey;
}

bool SecretStore::hasBundledKey() const {
    return !deliveredKey().isEmpty();
}

const QString& SecretStore::keyFile() {
    if (m_keyFile.isEmpty())
        m_keyFile = AppPaths::dataFile(kKeyFileName);
    return m_keyFile;
}

void SecretStore::load(const std::function<void()>& done) {
    // Each branch below ends in this lambda, so changed is emitted once per load before done runs.
    // The exception is a store destroyed before the vault answers.
    const auto finish = [this, done] {
        Q_EMIT changed();
        if (done)
            done();
    };
    // With a delivered key nothing is read: neither the key file nor the vault is touched.
    if (hasBundledKey()) {
        finish();
        return;
    }
    // A plain key file takes precedence over the vault, and its key is written into the vault.
    if (const std::optional<QString> fromFile = readKeyFile()) {
        moveIntoVault(*fromFile, finish);
        return;
    }
    QPointer<SecretStore> self(this);
    m_vault.readKey([self, finish](const Result<std::optional<QString>>& read) {
        if (!self)
            return;
        if (read) {
            // A vault with no stored key gives an empty user key and no warning.
            self->m_userKey = read.value().value_or(QString());
        } else {
            // Unreachable is not the same as never stored: the teacher is told, as for an unreadable file.
            qCWarning(lcSecret) << "could not read the key from the credential store:" << read.error();
            self->m_loadWarning = damagedWarning(std::nullopt);
        }
        finish();
    });
}

std::optional<QString> SecretStore::readKeyFile() {
    const QString& file = keyFile();
    // Reads at most kMaxKeyFileBytes; a missing file is the normal case and sets no warning.
    const FileRead read = readFileCapped(file, kMaxKeyFileBytes);
    if (read.status == FileRead::Status::missing)
        return std::nullopt;
    if (read.status == FileRead::Status::ok) {
        if (auto key = keyOfFile(read.bytes))
            return key;
    }
    // Unreadable, too large, not JSON or not a key file: kept aside so that a new key cannot replace it.
    m_loadWarning = damagedWarning(preserveDamagedFile(file, m_clock.now()));
    return std::nullopt;
}

void SecretStore::moveIntoVault(const QString& key, const std::function<void()>& finish) {
    // The key is used at once, before the vault answers, so this run has it even when the write
    // fails.
    m_userKey = key;
    QPointer<SecretStore> self(this);
    m_vault.writeKey(key, [self, finish](const Result<void>& written) {
        if (!self)
            return;
        // Only a confirmed copy lets the plain file go; otherwise the key would be lost.
        if (written)
            self->removeKeyFile();
        else
            qCWarning(lcSecret) << "kept secret.json: the credential store refused the key:" << written.error();
        finish();
    });
}

void SecretStore::removeKeyFile() {
    const QString& file = keyFile();
    // A missing file is not an error; only the failed removal of an existing file is logged.
    if (QFile::exists(file) && !QFile::remove(file))
        qCWarning(lcSecret) << "could not remove" << file;
}

void SecretStore::dismissLoadWarning() {
    // With no warning there is no change, so no signal is emitted.
    if (!m_loadWarning)
        return;
    m_loadWarning.reset();
    Q_EMIT changed();
}

void SecretStore::setUserKey(const QString& text, const std::function<void(const Result<void>&)>& done) {
    // Surrounding whitespace is dropped before storing, so a pasted key with a trailing newline is
    // kept without it.
    const QString key = text.trimmed();
    QPointer<SecretStore> self(this);
    m_vault.writeKey(key, [self, key, done](const Result<void>& written) {
        if (!self)
            return;
        // Set whether or not the write succeeded: the key always serves this run, and done tells
        // the caller when it will not survive a restart.
        self->m_userKey = key;
        // A plain key file left from before would take over again at the next start.
        if (written)
            self->removeKeyFile();
        Q_EMIT self->changed();
        if (done)
            done(written ? Result<void>()
                         : Result<void>::failure(u"NEIS 키를 안전하게 저장하지 못했습니다. 이번 실행에서만 쓰고, "
                                                 u"다음에 켤 때 다시 넣어 주세요."_s));
    });
}

} // namespace veltro
