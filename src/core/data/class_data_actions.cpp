#include "core/data/class_data_actions.h"

#include "core/data/backup_bundle.h"
#include "core/logic/classroom/class_clearing.h"
#include "core/store/app_paths.h"
#include "core/store/atomic_file.h"
#include "core/store/automatic_backups.h"
#include "core/store/config_store.h"
#include "core/store/stored_config.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPromise>
#include <QSet>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

const QString kNoFile = u"그 자리에 파일이 없어요"_s;
const QString kUnreadable = u"읽을 수 없는 파일이에요"_s;
// While config.json could not be read at start, the store writes nothing over it; a restore or a
// clearing would then only seem to succeed.
const QString kSavesHeld =
    u"설정 파일을 읽지 못해 저장을 멈춘 상태라 바꾸지 않았어요. 프로그램을 다시 켠 뒤 해 주세요"_s;

using Restored = QHash<QString, QString>; // favourite id → path of its restored image

QString configFile(const ConfigStore& store) {
    return store.configPath().value_or(AppPaths::dataFile(u"config.json"_s));
}

QString supportFolder(const ConfigStore& store) {
    return QFileInfo(configFile(store)).absolutePath();
}

// Keeps the current document beside config.json before a restore or a clear replaces it.
Result<QString> writeBeforeActionCopy(const ConfigStore& store, QStringView label, const Clock& clock) {
    const QDateTime now = clock.now();
    // Two actions within one second each keep their own copy: the second one's document is the
    // already changed class, and the first copy is the one that undoes it.
    const QString path = freeBeforeActionPath(supportFolder(store), label, now);
    const FileResult written =
        writeFileAtomically(path, encodeStoredConfig(store.config(), now.toMSecsSinceEpoch()), store.fileWriter());
    if (!written)
        return Result<QString>::failure(ConfigStore::saveErrorMessage(written.error()));
    return path;
}

// A plain stored config chosen for a restore: read whole only when it is no larger than a bundle's
// configuration may be.
Result<BackupBundleContents> readPlainConfig(const QString& path) {
    FileRead read = readFileCapped(path, kMaxBundleConfigBytes);
    switch (read.status) {
    case FileRead::Status::ok:
        break;
    case FileRead::Status::missing:
        return Result<BackupBundleContents>::failure(kNoFile);
    case FileRead::Status::tooLarge:
        return Result<BackupBundleContents>::failure(kBundleConfigTooLarge.toString());
    case FileRead::Status::unreadable:
        return Result<BackupBundleContents>::failure(kUnreadable);
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    (void)decoder.decode(read.bytes);
    if (decoder.hasError())
        return Result<BackupBundleContents>::failure(kUnreadable);
    return BackupBundleContents{std::move(read.bytes), {}};
}

// Writes the pasted images of favourites the restored document still has, each under a new name made
// only from the cleaned file name, so nothing from the bundle decides where a file goes.
Result<Restored> restoreAttachments(const QList<BackupAttachment>& attachments, const QString& folder,
                                    const QSet<QString>& favoriteIds, qint64 microseconds, const FileWriter& writer) {
    if (!QDir().mkpath(folder))
        return Result<Restored>::failure(ConfigStore::saveErrorMessage(FileFault{}));
    Restored restored;
    for (qsizetype i = 0; i < attachments.size(); ++i) {
        const BackupAttachment& attachment = attachments[i];
        if (!favoriteIds.contains(attachment.favoriteId))
            continue;
        const QString name = u"복원-"_s + QString::number(microseconds) + u'-' + QString::number(i) + u'-' +
                             cleanBundleName(attachment.fileName);
        const QString path = QDir::toNativeSeparators(QDir(folder).filePath(name));
        if (const FileResult written = writeFileAtomically(path, attachment.bytes, writer); !written)
            return Result<Restored>::failure(ConfigStore::saveErrorMessage(written.error()));
        restored.insert(attachment.favoriteId, path);
    }
    return restored;
}

QString restoreNote(const AppConfig& document, qsizetype restoredImages) {
    qsizetype missing = 0;
    qsizetype unchecked = 0;
    for (const Favorite& favorite : document.favorites) {
        if (isWebAddress(favorite.path))
            continue;
        if (isNetworkPath(favorite.path))
            ++unchecked;
        else if (!QFileInfo::exists(favorite.path))
            ++missing;
    }
    QStringList parts;
    if (restoredImages > 0)
        parts.append(u"붙여 넣은 사진 "_s + QString::number(restoredImages) + u"개 복원"_s);
    if (missing > 0)
        parts.append(u"찾지 못한 외부 즐겨찾기 "_s + QString::number(missing) + u"개"_s);
    if (unchecked > 0)
        parts.append(u"확인하지 않은 네트워크 즐겨찾기 "_s + QString::number(unchecked) + u"개"_s);
    return parts.join(u" · "_s);
}

// The steps of one restore, each run on the UI thread between the workers' parts.
class Restore final : public std::enable_shared_from_this<Restore> {
public:
    Restore(ConfigStore& store, const Clock& clock) : m_store(store), m_clock(clock) { m_promise.start(); }

    QFuture<Result<QString>> future() { return m_promise.future(); }

    void fail(const QString& message) { finish(Result<QString>::failure(message)); }

    void start(const QString& path) {
        switch (probePath(path).kind) {
        case PathKind::missing:
            return fail(kNoFile);
        case PathKind::other: // a folder, a pipe, a device: opening it could block or mislead
        case PathKind::unknown:
            return fail(kUnreadable);
        case PathKind::file:
            break;
        }
        QFuture<Result<BackupBundleContents>> read =
            isBackupBundle(path) ? readBackupBundle(path) : QtConcurrent::run([path] { return readPlainConfig(path); });
        read.then(&m_store, [self = shared_from_this()](const Result<BackupBundleContents>& contents) {
            self->readDone(contents);
        });
    }

private:
    void readDone(const Result<BackupBundleContents>& contents) {
        if (!contents)
            return fail(contents.error());
        try {
            // The same check as the restore dialog's summary: a text refused here is not summarised there.
            m_document = parseStoredConfig(contents->configText);
        } catch (const FormatError& error) {
            return fail(error.message());
        } catch (const std::exception&) {
            return fail(kUnreadable);
        }
        const Result<QString> copy = writeBeforeActionCopy(m_store, kBeforeRestoreLabel, m_clock);
        if (!copy)
            return fail(copy.error());
        m_copyPath = copy.value();
        if (contents->attachments.isEmpty())
            return attachmentsDone(Restored());

        QSet<QString> ids;
        for (const Favorite& favorite : m_document.favorites)
            ids.insert(favorite.id);
        const QString folder = pastedImagesFolder(supportFolder(m_store));
        const qint64 microseconds = m_clock.nowMs() * 1000;
        const FileWriter* writer = &m_store.fileWriter();
        QtConcurrent::run([attachments = contents->attachments, folder, ids, microseconds, writer] {
            return restoreAttachments(attachments, folder, ids, microseconds, *writer);
        }).then(&m_store, [self = shared_from_this()](const Result<Restored>& restored) {
            if (!restored)
                return self->fail(restored.error());
            self->attachmentsDone(*restored);
        });
    }

    void attachmentsDone(const Restored& restored) {
        if (!restored.isEmpty()) {
            QList<Favorite> favorites = m_document.favorites;
            for (Favorite& favorite : favorites) {
                if (const auto it = restored.constFind(favorite.id); it != restored.constEnd())
                    favorite = Favorite{favorite.id, *it, favorite.name};
            }
            m_document = m_document.copyWith({.favorites = favorites});
        }
        m_restoredImages = restored.size();
        m_store.replaceAndSave(m_document).then(&m_store, [self = shared_from_this()] { self->saved(); });
    }

    void saved() {
        // The restored document stays in memory and the store retries the save; the teacher still
        // hears that config.json was not written.
        if (const std::optional<QString>& error = m_store.saveError())
            return fail(*error);
        m_store.setRestoreNote(restoreNote(m_store.config(), m_restoredImages));
        finish(m_copyPath);
    }

    void finish(const Result<QString>& outcome) {
        m_promise.addResult(outcome);
        m_promise.finish();
    }

    ConfigStore& m_store;
    const Clock& m_clock;
    QPromise<Result<QString>> m_promise;
    AppConfig m_document;
    QString m_copyPath;
    qsizetype m_restoredImages = 0;
};

} // namespace

QFuture<Result<void>> exportTo(ConfigStore& store, const QString& path, const Clock& clock) {
    const QDateTime now = clock.now();
    return writeBackupBundle(store.config(), encodeStoredConfig(store.config(), now.toMSecsSinceEpoch()), path,
                             supportFolder(store), now);
}

QFuture<Result<QString>> restoreFrom(ConfigStore& store, const QString& path, const Clock& clock) {
    if (store.savesHeld())
        return QtFuture::makeReadyFuture(Result<QString>::failure(kSavesHeld));
    const auto restore = std::make_shared<Restore>(store, clock);
    QFuture<Result<QString>> outcome = restore->future();
    restore->start(path);
    return outcome;
}

QFuture<Result<QString>> clearClass(ConfigStore& store, const Clock& clock) {
    if (store.savesHeld())
        return QtFuture::makeReadyFuture(Result<QString>::failure(kSavesHeld));
    const Result<QString> copy = writeBeforeActionCopy(store, kBeforeClearLabel, clock);
    if (!copy)
        return QtFuture::makeReadyFuture(copy);
    // A failed save does not undo the clearing: the store holds the error for the warning band and
    // retries until config.json is written.
    return store.replaceAndSave(clearClassData(store.config())).then(&store, [path = copy.value()] {
        return Result<QString>(path);
    });
}

} // namespace veltro
