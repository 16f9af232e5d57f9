#include "core/store/config_store.h"

#include "core/logic/links/favorites.h"
#include "core/store/app_paths.h"
#include "core/store/automatic_backups.h"
#include "core/store/damaged_file.h"
#include "core/store/stored_config.h"
#include "core/store/usage_stats_store.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <array>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

const QString kConfigFileName = u"config.json"_s;

// A config.json that another program holds open (a virus scanner, a sync client) usually frees up
// within a moment; reading is tried again before the file is given up on.
constexpr std::array<int, 3> kReadRetryDelaysMs = {100, 300, 600};

const QString kBackupFailed = u"자동 백업을 만들지 못했어요. 기본 자료는 정상적으로 담겼습니다."_s;
const QString kHeldNote = u" 원본을 덮어쓰지 않도록 이번 실행에서 바꾼 내용은 담지 않습니다."_s;

QString unreadableWarning(const QString& file) {
    return baseName(file) +
           u"을(를) 열지 못해 기본 설정으로 시작했어요. 다른 프로그램이 파일을 붙들고 있지 "
           u"않은지 확인한 뒤 프로그램을 다시 시작해 주세요."_s +
           kHeldNote;
}

FileRead readWithRetries(const QString& file) {
    FileRead read = readFileCapped(file, kMaxStoredConfigBytes);
    for (const int delayMs : kReadRetryDelaysMs) {
        if (read.status != FileRead::Status::unreadable)
            break;
        QThread::msleep(delayMs);
        read = readFileCapped(file, kMaxStoredConfigBytes);
    }
    return read;
}

// The copies a damaged config.json can be restored from, newest first.
QStringList recoveryCandidates(const QString& file) {
    const QDir folder = QFileInfo(file).absoluteDir();
    QStringList candidates = {file + u".tmp"_s, folder.filePath(u"config."_s + kBeforeRestoreLabel + u".json"_s),
                              folder.filePath(u"config."_s + kBeforeClearLabel + u".json"_s)};
    const QStringList beforeAction = {u"config."_s + kBeforeRestoreLabel + u"-*"_s,
                                      u"config."_s + kBeforeClearLabel + u"-*"_s};
    for (const QFileInfo& entry : folder.entryInfoList(beforeAction, QDir::Files | QDir::Hidden))
        candidates.append(entry.absoluteFilePath());
    const QDir automatic(automaticBackupFolder(file));
    for (const QFileInfo& entry : automatic.entryInfoList({u"daily-*.json"_s, u"weekly-*.json"_s}, QDir::Files))
        candidates.append(entry.absoluteFilePath());

    QList<std::pair<QDateTime, QString>> dated;
    for (const QString& path : candidates) {
        const QFileInfo info(path);
        if (info.isFile())
            dated.append({info.lastModified(), path});
    }
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList out;
    for (const auto& [modified, path] : dated)
        out.append(path);
    return out;
}

} // namespace

struct ConfigStore::WriteOutcome {
    std::shared_ptr<Json> json; // the document as written
    FileOutcome write;
    std::optional<QString> backupKey; // set when the automatic copies were checked
    FileOutcome backup;
};

ConfigStore::ConfigStore(UsageStatsStore* stats, const Clock& clock, QObject* parent)
    : QObject(parent), m_stats(stats), m_clock(clock), m_config(std::make_shared<const AppConfig>()) {
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(0);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { save(); });
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setInterval(kRetryDelayMs);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] { save(); });
    m_writer.setMaxThreadCount(1);
}

ConfigStore::~ConfigStore() {
    m_disposed = true;
    m_saveTimer.stop();
    m_retryTimer.stop();
    m_writer.waitForDone();
    if (m_loop)
        finishLoop();
}

QString ConfigStore::resolveFile() {
    if (m_file.isEmpty())
        m_file = AppPaths::dataFile(kConfigFileName);
    return m_file;
}

std::optional<QString> ConfigStore::configPath() const {
    return m_file.isEmpty() ? std::nullopt : std::optional<QString>(m_file);
}

void ConfigStore::notify() {
    if (!m_disposed)
        Q_EMIT changed();
}

void ConfigStore::load() {
    const QString file = resolveFile();
    m_firstRun = true;
    const FileRead read = readWithRetries(file);
    switch (read.status) {
    case FileRead::Status::missing:
        break;
    case FileRead::Status::unreadable:
        // Not damage: the file is there but could not be read. Renaming it aside or saving defaults
        // over it would lose the classroom's data, so it is left alone and nothing is written.
        m_firstRun = false;
        m_savesHeld = true;
        m_loadWarning = unreadableWarning(file);
        break;
    case FileRead::Status::tooLarge:
        recoverDamagedConfig(file);
        break;
    case FileRead::Status::ok:
        try {
            m_config = std::make_shared<const AppConfig>(parseStoredConfig(read.bytes));
            if (m_stats)
                m_stats->record({.localReads = 1});
            m_firstRun = false;
        } catch (const std::exception&) {
            recoverDamagedConfig(file);
        }
        break;
    }
    if (!m_savesHeld && QFileInfo::exists(file))
        ensureAutomaticBackupNow();
    m_lastWritten = m_config->toJson();
    if (m_stats)
        m_stats->record({.estimatedFirestoreReads = UsageStatsStore::estimateFirestoreReads(m_lastWritten)});
    m_loaded = true;
    notify();
}

void ConfigStore::recoverDamagedConfig(const QString& file) {
    const std::optional<QString> kept = preserveDamagedFile(file, m_clock.now());
    // A damaged file that could be neither renamed nor copied is the only trace of the data in it:
    // nothing is written over it in this run.
    if (!kept)
        m_savesHeld = true;
    const QString keptName = kept ? baseName(*kept) : u"손상된 원본"_s;
    const QString heldNote = m_savesHeld ? kHeldNote : QString();

    for (const QString& candidate : recoveryCandidates(file)) {
        const FileRead read = readFileCapped(candidate, kMaxStoredConfigBytes);
        if (read.status != FileRead::Status::ok || !whyNotBoardConfig(read.bytes).isEmpty())
            continue;
        const std::shared_ptr<const AppConfig> before = m_config;
        try {
            m_config = std::make_shared<const AppConfig>(parseConfigText(read.bytes));
        } catch (const std::exception&) {
            continue;
        }
        if (m_stats)
            m_stats->record({.localReads = 1});
        if (!m_savesHeld && !writeMainNow()) {
            m_config = before;
            continue;
        }
        m_firstRun = false;
        m_loadWarning = u"설정 파일을 읽지 못해 "_s + keptName + u"을(를) 보관하고, "_s + baseName(candidate) +
                        u"에서 자료를 되살렸습니다."_s + heldNote;
        return;
    }
    m_config = std::make_shared<const AppConfig>();
    m_firstRun = false;
    const QString keptText =
        kept ? baseName(*kept) + u"로 손상 원본을 보관했습니다"_s : u"손상된 원본도 따로 보관하지 못했습니다"_s;
    m_loadWarning = u"설정 파일을 읽지 못했고 되살릴 사본도 없습니다. "_s + keptText +
                    u". 설정의 자료 메뉴에서 백업을 복원해 주세요."_s + heldNote;
}

bool ConfigStore::writeMainNow() {
    Json json = m_config->toJson();
    const QByteArray text = encodeStoredDocument(json, m_clock.nowMs());
    if (writeFileAtomically(resolveFile(), text))
        return false;
    ensureAutomaticBackupNow();
    afterMainWrite(std::move(json), std::nullopt, std::nullopt);
    return true;
}

void ConfigStore::update(const ConfigEdit& edit) {
    std::optional<AppConfig> next = edit(*m_config);
    if (!next)
        return;
    m_config = std::make_shared<const AppConfig>(std::move(*next));
    if (m_disposed)
        return;
    Q_EMIT changed();
    scheduleSave();
}

void ConfigStore::scheduleSave() {
    // Before load has read the file, a save would write over data not yet seen.
    if (m_loaded)
        m_saveTimer.start();
}

QFuture<void> ConfigStore::replaceAndSave(AppConfig document) {
    m_config = std::make_shared<const AppConfig>(std::move(document));
    notify();
    return save();
}

QFuture<void> ConfigStore::save() {
    m_saveTimer.stop();
    if (m_disposed || !m_loaded || m_savesHeld)
        return QtFuture::makeReadyFuture();
    if (m_loop) {
        m_again = true;
        return m_loop->future();
    }
    m_loop = std::make_unique<QPromise<void>>();
    m_loop->start();
    QFuture<void> settled = m_loop->future();
    startPass();
    return settled;
}

void ConfigStore::startPass() {
    m_again = false;
    const QString file = resolveFile();
    const QDateTime now = m_clock.now();
    // The document's JSON form is built here; the worker turns it into text and writes it. Only
    // plain values cross to the worker, and the outcome comes back as an event on this thread.
    auto json = std::make_shared<Json>(m_config->toJson());
    const QString key = automaticBackupKey(now);
    const bool checkBackups = key != m_lastBackupKey;
    m_writer.start([this, file, json, now, key, checkBackups] {
        WriteOutcome outcome;
        outcome.json = json;
        outcome.write = writeFileAtomically(file, encodeStoredDocument(*json, now.toMSecsSinceEpoch()));
        if (!outcome.write && checkBackups) {
            outcome.backupKey = key;
            outcome.backup = maintainAutomaticBackups(file, now);
        }
        QMetaObject::invokeMethod(
            this, [this, outcome] { passFinished(outcome); }, Qt::QueuedConnection);
    });
}

void ConfigStore::passFinished(const WriteOutcome& outcome) {
    if (outcome.write) {
        saveWentWrong(*outcome.write);
        finishLoop();
        return;
    }
    afterMainWrite(std::move(*outcome.json), outcome.backupKey, outcome.backup);
    if (m_again && !m_disposed) {
        startPass();
        return;
    }
    saveWentWell();
    finishLoop();
}

void ConfigStore::finishLoop() {
    const std::unique_ptr<QPromise<void>> loop = std::move(m_loop);
    m_again = false;
    loop->finish();
}

void ConfigStore::afterMainWrite(Json json, const std::optional<QString>& backupKey, const FileOutcome& backupFault) {
    if (backupKey) {
        if (backupFault) {
            setBackupWarning(kBackupFailed);
        } else {
            m_lastBackupKey = *backupKey;
            setBackupWarning(std::nullopt);
        }
    }
    if (m_stats) {
        m_stats->record({.localWrites = 1,
                         .estimatedFirestoreWrites = UsageStatsStore::estimateFirestoreWrites(m_lastWritten, json)});
    }
    m_lastWritten = std::move(json);
}

void ConfigStore::ensureAutomaticBackupNow() {
    const QDateTime now = m_clock.now();
    const QString key = automaticBackupKey(now);
    if (key == m_lastBackupKey)
        return;
    if (maintainAutomaticBackups(resolveFile(), now)) {
        setBackupWarning(kBackupFailed);
        return;
    }
    m_lastBackupKey = key;
    setBackupWarning(std::nullopt);
}

void ConfigStore::saveWentWell() {
    m_retryTimer.stop();
    if (m_saveError) {
        m_saveError.reset();
        notify();
    }
}

void ConfigStore::saveWentWrong(const FileFault& fault) {
    m_saveError = saveErrorMessage(fault);
    notify();
    if (!m_disposed)
        m_retryTimer.start();
}

QString ConfigStore::saveErrorMessage(const FileFault& fault) {
    switch (fault.problem()) {
    case FileProblem::pathNotFound:
        return u"설정을 담을 폴더를 찾지 못했어요"_s;
    case FileProblem::accessDenied:
        return u"설정 파일에 쓸 권한이 없어 담지 못했어요"_s;
    case FileProblem::inUse:
        return u"다른 프로그램이 설정 파일을 붙들고 있어 담지 못했어요. 백신이나 클라우드 동기화가 잡고 있는 경우가 "
               u"많습니다"_s;
    case FileProblem::diskFull:
        return u"디스크가 가득 차 담지 못했어요"_s;
    case FileProblem::other:
        break;
    }
    return u"자료를 담지 못했어요"_s;
}

void ConfigStore::setBackupWarning(std::optional<QString> text) {
    if (text == m_backupWarning)
        return;
    m_backupWarning = std::move(text);
    if (m_loaded)
        notify();
}

void ConfigStore::dismissLoadWarning() {
    if (!m_loadWarning)
        return;
    m_loadWarning.reset();
    notify();
}

void ConfigStore::dismissBackupWarning() {
    setBackupWarning(std::nullopt);
}

void ConfigStore::setRestoreNote(std::optional<QString> note) {
    if (note == m_restoreNote)
        return;
    m_restoreNote = std::move(note);
    notify();
}

void ConfigStore::dispose() {
    m_saveTimer.stop();
    m_retryTimer.stop();
    m_disposed = true;
}

QFuture<bool> saveAllowsClose(ConfigStore& store) {
    return store.save().then(&store, [&store] { return !store.saveError().has_value(); });
}

} // namespace veltro
