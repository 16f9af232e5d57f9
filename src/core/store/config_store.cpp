#include "core/store/config_store.h"

#include "core/logic/links/favorites.h"
#include "core/store/app_paths.h"
#include "core/store/automatic_backups.h"
#include "core/store/damaged_file.h"
#include "core/store/stored_config.h"
#include "core/store/usage_stats_store.h"
#include "platform/large_pages.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <future>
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
const QString kHeldNotice = u"원본을 지키려고 저장을 멈췄어요. 이번 실행에서 바꾼 내용은 담기지 않습니다."_s;
const QString kUnsavedOnClose = u"원본을 지키려고 저장을 멈춘 상태라, 이번 실행에서 바꾼 내용은 저장되지 않았어요."_s;

// The recovery writes the recovered document through its own temporary file: config.json.tmp may be
// the very copy it is reading, and must stay until the recovered document is on disk.
const QString kRecoveryTempSuffix = u".recovery.tmp"_s;

QString unreadableWarning(const QString& file) {
    return baseName(file) +
           u"을(를) 열지 못해 기본 설정으로 시작했어요. 다른 프로그램이 파일을 붙들고 있지 "
           u"않은지 확인한 뒤 프로그램을 다시 시작해 주세요."_s +
           kHeldNote;
}

FileRead readWithRetries(const QString& file) {
    FileRead read = readFileCapped(file, kMaxConfigBytes);
    for (const int delayMs : kReadRetryDelaysMs) {
        if (read.status != FileRead::Status::unreadable)
            break;
        QThread::msleep(delayMs);
        read = readFileCapped(file, kMaxConfigBytes);
    }
    return read;
}

// config.json as read and decoded ahead of `load`, on a worker.
struct ReadAhead {
    QString file;
    FileRead read;
    std::optional<StoredDocument> stored; // none when the text is no document: `load` reads it again to say why
};

std::future<ReadAhead>& readAheadSlot() {
    static std::future<ReadAhead> slot;
    return slot;
}

// What was read ahead, when it was of this file.
std::optional<ReadAhead> takeReadAhead(const QString& file) {
    std::future<ReadAhead>& slot = readAheadSlot();
    if (!slot.valid())
        return std::nullopt;
    ReadAhead taken = slot.get();
    if (taken.file != file)
        return std::nullopt;
    return taken;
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

// Whether a copy holds a whole document this program can read.
bool readsWhole(const QString& path) {
    const FileRead read = readFileCapped(path, kMaxConfigBytes);
    if (read.status != FileRead::Status::ok)
        return false;
    try {
        (void)readStoredDocument(read.bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Signs that this folder held a classroom before: a config.json kept aside as damaged, or any copy
// the recovery knows. A start that finds no config.json but such traces was interrupted (or the file
// was lost) and recovers instead of starting empty. A temporary file counts only when it is whole:
// the very first save may have been cut off before it was complete.
bool hasEarlierData(const QString& file) {
    const QFileInfo info(file);
    const QString damaged = info.completeBaseName() + u".손상-*"_s;
    if (!info.absoluteDir().entryList({damaged}, QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        return true;
    const QString temporary = file + u".tmp"_s;
    const QStringList candidates = recoveryCandidates(file);
    return std::any_of(candidates.cbegin(), candidates.cend(), [&](const QString& candidate) {
        return QFileInfo(candidate).absoluteFilePath() != QFileInfo(temporary).absoluteFilePath() ||
               readsWhole(candidate);
    });
}

QString tooLargeText() {
    return QString::number(kMaxConfigBytes / (1024 * 1024)) + u"MB"_s;
}

QString tooLargeToSave() {
    return u"자료가 "_s + tooLargeText() + u"를 넘어 담지 못했어요. 필요 없는 기록이나 그림을 지워 주세요"_s;
}

} // namespace

struct ConfigStore::WriteOutcome {
    // The document as it stands on disk now: the one just written, or after a failure the one before.
    std::shared_ptr<const Json> written;
    qint64 estimatedWrites = 0; // the changed documents, counted against the one written before
    FileResult write;
    std::optional<QString> backupKey; // set when the automatic copies were checked
    FileResult backup;
    bool tooLarge = false; // the document's text passed the bound and was not written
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
    // The writer keeps its one thread between saves: edits come minutes apart all day, and a thread started
    // anew for each save would take up a heap of the allocator again.
    m_writer.setExpiryTimeout(-1);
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

void ConfigStore::setFileWriter(const FileWriter& writer) {
    m_fileWriter = &writer;
}

void ConfigStore::readAhead() {
    // The reading hands its pieces to the shared pool; the pool is made here, on the program's own thread,
    // so it belongs to the thread that outlives it and the application takes it down at the end.
    (void)QThreadPool::globalInstance();
    readAheadSlot() = std::async(std::launch::async, [file = AppPaths::dataFile(kConfigFileName)] {
        platform::largePagesOnThisThread();
        ReadAhead ahead{file, readWithRetries(file), std::nullopt};
        if (ahead.read.status == FileRead::Status::ok) {
            try {
                ahead.stored = readStoredDocument(ahead.read.bytes);
            } catch (const std::exception&) {
            }
        }
        return ahead;
    });
}

void ConfigStore::load() {
    const QString file = resolveFile();
    m_firstRun = true;
    std::optional<ReadAhead> ahead = takeReadAhead(file);
    FileRead read = ahead ? std::move(ahead->read) : readWithRetries(file);
    bool haveJson = false;
    switch (read.status) {
    case FileRead::Status::missing:
        if (hasEarlierData(file))
            recoverConfig(file, Recovery::missing);
        break;
    case FileRead::Status::unreadable:
        // Not damage: the file is there but could not be read. Renaming it aside or saving defaults
        // over it would lose the classroom's data, so it is left alone and nothing is written.
        m_firstRun = false;
        m_savesHeld = true;
        m_loadWarning = unreadableWarning(file);
        break;
    case FileRead::Status::tooLarge:
        // Loading it would give a document that can never be saved again.
        recoverConfig(file, Recovery::tooLarge);
        break;
    case FileRead::Status::ok:
        try {
            StoredDocument stored =
                ahead && ahead->stored ? std::move(*ahead->stored) : readStoredDocument(read.bytes);
            m_config = std::make_shared<const AppConfig>(std::move(stored.config));
            // The file came from this program's writer, so its JSON stands for the document's own.
            m_lastWritten = std::make_shared<const Json>(std::move(stored.json));
            haveJson = true;
            if (m_stats)
                m_stats->record({.localReads = 1});
            m_firstRun = false;
        } catch (const std::exception&) {
            recoverConfig(file, Recovery::damaged);
        }
        break;
    }
    if (!haveJson)
        m_lastWritten = std::make_shared<const Json>(m_config->toJson());
    if (!m_savesHeld) {
        if (haveJson) {
            m_textCapacity = read.bytes.size();
            backUpLoadedText(file, std::move(read.bytes));
        } else if (QFileInfo::exists(file)) {
            ensureAutomaticBackupNow();
        }
    }
    if (m_stats)
        m_stats->record({.estimatedFirestoreReads = UsageStatsStore::estimateFirestoreReads(*m_lastWritten)});
    m_loaded = true;
    notify();
}

void ConfigStore::backUpLoadedText(const QString& file, QByteArray text) {
    const QDateTime now = m_clock.now();
    const QString key = automaticBackupKey(now);
    if (key == m_lastBackupKey)
        return;
    // The copies are made from the bytes just read, on the writer's thread, so the first frame does
    // not wait for them; a save queued after this runs after it and cannot change what they hold.
    m_writer.start([this, file, now, key, text = std::move(text), writer = m_fileWriter] {
        const FileResult made = maintainAutomaticBackups(file, now, *writer, text);
        QMetaObject::invokeMethod(
            this, [this, key, made] { automaticBackupChecked(key, made); }, Qt::QueuedConnection);
    });
}

void ConfigStore::automaticBackupChecked(const QString& key, const FileResult& made) {
    if (!made) {
        setBackupWarning(kBackupFailed);
        return;
    }
    m_lastBackupKey = key;
    setBackupWarning(std::nullopt);
}

void ConfigStore::recoverConfig(const QString& file, Recovery why) {
    std::optional<QString> kept;
    if (why != Recovery::missing) {
        kept = preserveDamagedFile(file, m_clock.now());
        // A damaged file that could be neither renamed nor copied is the only trace of the data in
        // it: nothing is written over it in this run.
        if (!kept)
            m_savesHeld = true;
    }
    const QString keptName = kept ? baseName(*kept) : u"손상된 원본"_s;
    const QString heldNote = m_savesHeld ? kHeldNote : QString();
    QString opening = u"설정 파일이 없어 "_s;
    if (why == Recovery::damaged)
        opening = u"설정 파일을 읽지 못해 "_s + keptName + u"을(를) 보관하고, "_s;
    else if (why == Recovery::tooLarge)
        opening = u"설정 파일이 "_s + tooLargeText() + u"를 넘어 열지 않고 "_s + keptName + u"(으)로 보관한 뒤, "_s;

    // The newest good copy that could not be written back (a full disk): shown, but not saved over.
    std::optional<std::pair<QString, std::shared_ptr<const AppConfig>>> unwritten;
    for (const QString& candidate : recoveryCandidates(file)) {
        const FileRead read = readFileCapped(candidate, kMaxConfigBytes);
        if (read.status != FileRead::Status::ok)
            continue;
        std::shared_ptr<const AppConfig> recovered;
        try {
            recovered = std::make_shared<const AppConfig>(readStoredDocument(read.bytes).config);
        } catch (const std::exception&) {
            continue;
        }
        if (m_stats)
            m_stats->record({.localReads = 1});
        const std::shared_ptr<const AppConfig> before = m_config;
        m_config = recovered;
        if (!m_savesHeld && !writeRecoveredNow()) {
            m_config = before;
            if (!unwritten)
                unwritten = {candidate, recovered};
            continue;
        }
        m_firstRun = false;
        m_loadWarning = opening + baseName(candidate) + u"에서 자료를 되살렸습니다."_s + heldNote;
        return;
    }
    m_firstRun = false;
    if (unwritten) {
        // Saving now would replace a good copy's data with whatever this run holds; the copy is shown
        // and nothing is written until the program starts again with room on the disk.
        m_config = unwritten->second;
        m_savesHeld = true;
        m_loadWarning = (why == Recovery::missing ? u"설정 파일이 없어요. "_s : u"설정 파일을 읽지 못했어요. "_s) +
                        baseName(unwritten->first) +
                        u"에 사본이 있지만 디스크에 쓰지 못해 되살리지 못했습니다. 디스크 공간을 확인한 뒤 "
                        u"프로그램을 다시 시작해 주세요."_s +
                        kHeldNote;
        return;
    }
    m_config = std::make_shared<const AppConfig>();
    if (why == Recovery::missing) {
        m_loadWarning = u"설정 파일이 없고 되살릴 사본도 없습니다. 설정의 자료 메뉴에서 백업을 복원해 주세요."_s;
        return;
    }
    const QString keptText =
        kept ? baseName(*kept) + (why == Recovery::tooLarge ? u"로 원본을 보관했습니다"_s : u"로 손상 원본을 보관했습니다"_s)
             : u"손상된 원본도 따로 보관하지 못했습니다"_s;
    const QString lead = why == Recovery::tooLarge
                             ? u"설정 파일이 "_s + tooLargeText() + u"를 넘어 열지 않았고 되살릴 사본도 없습니다. "_s
                             : u"설정 파일을 읽지 못했고 되살릴 사본도 없습니다. "_s;
    m_loadWarning = lead + keptText + u". 설정의 자료 메뉴에서 백업을 복원해 주세요."_s + heldNote;
}

bool ConfigStore::writeRecoveredNow() {
    auto json = std::make_shared<Json>(m_config->toJson());
    const QString file = resolveFile();
    const QByteArray text = encodeStoredDocument(*json, m_clock.nowMs());
    if (!writeFileAtomicallyVia(file, file + kRecoveryTempSuffix, text, *m_fileWriter))
        return false;
    ensureAutomaticBackupNow();
    const qint64 estimated = UsageStatsStore::estimateFirestoreWrites(*m_lastWritten, *json);
    afterMainWrite(std::move(json), estimated, std::nullopt, {});
    return true;
}

void ConfigStore::update(const ConfigEdit& edit) {
    std::optional<AppConfig> next = edit(*m_config);
    if (!next)
        return;
    m_config = std::make_shared<const AppConfig>(std::move(*next));
    m_unsaved = true;
    if (m_savesHeld)
        m_changedWhileHeld = true;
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
    m_unsaved = true;
    if (m_savesHeld)
        m_changedWhileHeld = true;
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
    beginWrite();
    return settled;
}

QFuture<void> ConfigStore::saveUnsaved() {
    if (m_loop) {
        m_saveTimer.stop();
        m_again = m_again || m_unsaved;
        return m_loop->future();
    }
    if (m_unsaved || m_saveError)
        return save();
    return QtFuture::makeReadyFuture();
}

void ConfigStore::beginWrite() {
    m_again = false;
    m_unsaved = false;
    const QString file = resolveFile();
    const QDateTime now = m_clock.now();
    const QString key = automaticBackupKey(now);
    const bool checkBackups = key != m_lastBackupKey;
    // One text buffer serves every save: no write runs beside another, and keeping its capacity
    // spares the allocator and the system a few megabytes of fresh pages each time.
    std::shared_ptr<QByteArray> text = m_text;
    text->reserve(m_textCapacity + m_textCapacity / 8);
    // Everything that grows with the class's data happens on the worker: the document's JSON form,
    // its text, the write, the count of changed documents and freeing the JSON written before. The
    // document is an immutable value, so the worker reads the one of this moment while the board
    // goes on editing; the JSON written before travels there and back, so this thread never frees it.
    m_writer.start([this, file, config = m_config, previous = std::move(m_lastWritten), now, key, checkBackups, text,
                    countWrites = m_stats != nullptr, writer = m_fileWriter]() mutable {
        auto json = std::make_shared<Json>(config->toJson());
        config.reset();
        WriteOutcome outcome;
        encodeStoredDocumentInto(*json, now.toMSecsSinceEpoch(), *text);
        outcome.tooLarge = text->size() > kMaxConfigBytes;
        if (outcome.tooLarge)
            outcome.write = FileResult::failure(FileFault{0, u"document too large: "_s + file});
        else
            outcome.write = writeFileAtomically(file, *text, *writer);
        if (outcome.write) {
            if (countWrites && previous)
                outcome.estimatedWrites = UsageStatsStore::estimateFirestoreWrites(*previous, *json);
            previous.reset();
            outcome.written = std::move(json);
            if (checkBackups) {
                outcome.backupKey = key;
                outcome.backup = maintainAutomaticBackups(file, now, *writer);
            }
        } else {
            outcome.written = std::move(previous);
        }
        QMetaObject::invokeMethod(
            this, [this, outcome = std::move(outcome), size = text->size()] { writeSettled(outcome, size); },
            Qt::QueuedConnection);
    });
}

void ConfigStore::writeSettled(const WriteOutcome& outcome, qsizetype textSize) {
    m_textCapacity = std::max(m_textCapacity, textSize);
    if (!outcome.write) {
        m_lastWritten = outcome.written;
        saveWentWrong(outcome.tooLarge ? tooLargeToSave() : saveErrorMessage(outcome.write.error()));
        finishLoop();
        return;
    }
    afterMainWrite(outcome.written, outcome.estimatedWrites, outcome.backupKey, outcome.backup);
    if (m_again && !m_disposed) {
        beginWrite();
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

void ConfigStore::afterMainWrite(std::shared_ptr<const Json> written, qint64 estimatedWrites,
                                 const std::optional<QString>& backupKey, const FileResult& backup) {
    if (backupKey)
        automaticBackupChecked(*backupKey, backup);
    if (m_stats)
        m_stats->record({.localWrites = 1, .estimatedFirestoreWrites = estimatedWrites});
    m_lastWritten = std::move(written);
}

void ConfigStore::ensureAutomaticBackupNow() {
    const QDateTime now = m_clock.now();
    const QString key = automaticBackupKey(now);
    if (key == m_lastBackupKey)
        return;
    automaticBackupChecked(key, maintainAutomaticBackups(resolveFile(), now, *m_fileWriter));
}

void ConfigStore::saveWentWell() {
    m_retryTimer.stop();
    if (m_saveError) {
        m_saveError.reset();
        notify();
    }
}

void ConfigStore::saveWentWrong(const QString& message) {
    m_saveError = message;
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

std::optional<QString> ConfigStore::heldSavesNotice() const {
    return m_savesHeld ? std::optional<QString>(kHeldNotice) : std::nullopt;
}

std::optional<QString> ConfigStore::closingNotice() const {
    return m_savesHeld && m_changedWhileHeld ? std::optional<QString>(kUnsavedOnClose) : std::nullopt;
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
    return store.saveUnsaved().then(&store, [&store] { return !store.saveError().has_value(); });
}

} // namespace veltro
