#pragma once

#include "core/model/app_config.h"
#include "core/store/atomic_file.h"
#include "core/store/clock.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace veltro {

class UsageStatsStore;

// A change to the document. Returning nothing means "no change": no listener hears of it and no save
// is scheduled. Any returned value is taken as new, even one equal to the old document.
using ConfigEdit = std::function<std::optional<AppConfig>(const AppConfig&)>;

// The one owner of the classroom's document, in memory and in config.json. Screens read it and
// change it only through update(); saving follows by itself, coalesced and atomic.
//
// Saving: the document's JSON form and text are made and the file written on a worker thread, and the
// outcome is handled back on the UI thread. At most one write of config.json runs at a
// time; a change during a save causes exactly one more. A failed save keeps a Korean message in saveError() and is
// retried every 3 seconds until one succeeds.
class ConfigStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfigStore)

public:
    static constexpr int kRetryDelayMs = 3000;

    // stats may be null (nothing is counted); the clock stamps saves and names the automatic copies.
    ConfigStore(UsageStatsStore* stats, const Clock& clock, QObject* parent = nullptr);
    // Waits for a write in progress, so the file is never left to a thread that outlives the store.
    ~ConfigStore() override;

    [[nodiscard]] const AppConfig& config() const { return *m_config; }
    [[nodiscard]] std::shared_ptr<const AppConfig> configPtr() const { return m_config; }

    // Where the store's files are written; the disk unless a test hands in a failing device. Set
    // before load(); the writer must outlive the store.
    void setFileWriter(const FileWriter& writer);
    [[nodiscard]] const FileWriter& fileWriter() const { return *m_fileWriter; }

    // Reads config.json, or recovers from a damaged one; called once before the first frame.
    // Notifies once at the end.
    void load();
    // Starts reading and decoding config.json on a worker, before the toolkit and the window are made;
    // the next `load` of that file takes what it read instead of reading it again.
    static void readAhead();

    void update(const ConfigEdit& edit);

    // Writes the current document now, after the save in progress if there is one. The future
    // finishes when the save has settled, also when it failed (then saveError() says why). Every
    // write of config.json goes through here, so two writers never share its temporary file.
    QFuture<void> save();
    // Writes what is not on disk yet: a change since the last write began, or a save that failed. A write in
    // progress that holds the newest document is only waited for; with nothing to write, nothing is written.
    // The future finishes when the saves have settled, as save()'s does.
    QFuture<void> saveUnsaved();
    // Replaces the whole document (a restore, clearing the class) and writes it through save():
    // after any save in progress, with the same temporary file, retries and messages. Notifies.
    QFuture<void> replaceAndSave(AppConfig document);

    // Full path of config.json; nothing before load() resolved it.
    [[nodiscard]] std::optional<QString> configPath() const;
    [[nodiscard]] bool loaded() const { return m_loaded; }
    // Whether load() found no config.json at all, i.e. a fresh installation that needs the setup wizard.
    [[nodiscard]] bool firstRun() const { return m_firstRun; }
    // True when config.json exists but could not be read, or was damaged and could not be kept
    // aside: the program then never writes over it (saves do nothing) and loadWarning() says so.
    [[nodiscard]] bool savesHeld() const { return m_savesHeld; }
    // While saves are held: a line for the warning band that stays after loadWarning() is dismissed.
    [[nodiscard]] std::optional<QString> heldSavesNotice() const;
    // What closing the program must tell the teacher: changes made while saves were held are lost.
    [[nodiscard]] std::optional<QString> closingNotice() const;
    [[nodiscard]] bool isSaving() const { return m_loop != nullptr; }
    // True while a save is running, scheduled or waiting to be retried: with none, nothing will be
    // written until the next change.
    [[nodiscard]] bool hasPendingSave() const {
        return isSaving() || m_saveTimer.isActive() || m_retryTimer.isActive();
    }

    [[nodiscard]] const std::optional<QString>& saveError() const { return m_saveError; }
    [[nodiscard]] const std::optional<QString>& loadWarning() const { return m_loadWarning; }
    [[nodiscard]] const std::optional<QString>& backupWarning() const { return m_backupWarning; }
    [[nodiscard]] const std::optional<QString>& restoreNote() const { return m_restoreNote; }

    void dismissLoadWarning();
    void dismissBackupWarning();
    // The note the settings show after a restore; notifies when it changes.
    void setRestoreNote(std::optional<QString> note);

    // Stops the pending save and the retry without writing; no further notifications.
    void dispose();

    // The Korean message of a failed save.
    [[nodiscard]] static QString saveErrorMessage(const FileFault& fault);

Q_SIGNALS:
    // Emitted once after every change of the document or of the store's messages.
    void changed();

private:
    struct WriteOutcome;
    enum class Recovery { damaged, tooLarge, missing };

    QString resolveFile();
    void notify();
    void scheduleSave();
    // One write of config.json on the writer's thread, and its outcome back on this thread.
    void beginWrite();
    void writeSettled(const WriteOutcome& outcome, qsizetype textSize);
    void finishLoop();
    void saveWentWell();
    void saveWentWrong(const QString& message);
    void afterMainWrite(std::shared_ptr<const Json> written, qint64 estimatedWrites,
                        const std::optional<QString>& backupKey, const FileResult& backup);
    void ensureAutomaticBackupNow();
    void backUpLoadedText(const QString& file, QByteArray text);
    void automaticBackupChecked(const QString& key, const FileResult& made);
    void setBackupWarning(std::optional<QString> text);
    void recoverConfig(const QString& file, Recovery why);
    [[nodiscard]] bool writeRecoveredNow();

    UsageStatsStore* m_stats;
    const Clock& m_clock;
    std::shared_ptr<const AppConfig> m_config;
    QString m_file;
    bool m_loaded = false;
    bool m_firstRun = false;
    bool m_savesHeld = false;
    bool m_changedWhileHeld = false;
    bool m_disposed = false;
    bool m_again = false;
    // The document changed since the last write began: it is not on disk, nor on its way there.
    bool m_unsaved = false;
    std::optional<QString> m_saveError;
    std::optional<QString> m_loadWarning;
    std::optional<QString> m_backupWarning;
    std::optional<QString> m_restoreNote;
    QString m_lastBackupKey;
    // The JSON of the document on disk, for counting what a save changes; with the worker while it writes.
    std::shared_ptr<const Json> m_lastWritten = std::make_shared<const Json>(Json::object());
    const FileWriter* m_fileWriter = &FileWriter::disk();
    std::shared_ptr<QByteArray> m_text = std::make_shared<QByteArray>();
    qsizetype m_textCapacity = 0;
    std::unique_ptr<QPromise<void>> m_loop;
    QTimer m_saveTimer;
    QTimer m_retryTimer;
    QThreadPool m_writer;
};

// The close guard: waits for a complete write after the last change, writing nothing when the file already
// holds it; true when it left no error.
[[nodiscard]] QFuture<bool> saveAllowsClose(ConfigStore& store);

} // namespace veltro
