/*
 * The settings section for the class data as a whole shows the record counts and where the class
 * file lives, and offers export, restore, uninstall guidance and the new-year clearing. The
 * constructor builds the widgets and ties sync to ConfigStore::changed, so counts and location
 * follow every store change. Each action opens a file chooser or a dialog, hands the real work to
 * store-side functions that return futures, and reports through say. say keeps m_message, m_bad
 * and the line's colour together and ignores results that arrive once the section is hidden.
 * saveBackup is also passed to ClearClassDialog, so a backup made there uses the same chooser and
 * export.
 */
#include "features/settings/data_section.h"

#include "core/data/backup_bundle.h"
#include "core/data/class_data_actions.h"
#include "core/data/open_on_computer.h"
#include "core/logic/classroom/class_clearing.h"
#include "core/logic/links/favorites.h"
#include "core/store/atomic_file.h"
#include "core/store/config_store.h"
#include "core/store/stored_config.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/scaled_px.h"
#include "core/theme/soft_button.h"
#include "features/common/dialog_frame.h"
#include "features/common/file_chooser.h"
#include "features/common/flow_layout.h"
#include "features/settings/settings_tile.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace veltro {

namespace data_section_detail {

constexpr qreal kCountsPx = 20;
constexpr qreal kNotePx = 14.4;
constexpr qreal kLocationPx = 15.2;
constexpr qreal kMessagePx = 16;
constexpr qreal kDialogTextPx = 16;
constexpr int kRowGap = 12;
constexpr int kButtonGap = 10;
constexpr int kDialogTextWidth = 520;

// Shown in the read-only location field when the store has no config path; sync then also disables
// the field and hides the folder button.
const QString kNoLocation = u"아직 담긴 곳이 없어요"_s;

// A chosen file as the restore question first looks at it, on a worker: only a plain file is opened (a pipe
// would never answer the read), and no more of it is read than a configuration may hold.
struct RestoreProbe {
    // True sends summariseThenAsk to a second asynchronous read of the bundle. Otherwise an empty
    // summary means there is nothing to show, and the question is asked without one.
    bool bundle = false;
    std::optional<QString> summary;
};

// Runs on a worker thread. The kind check comes first so that neither isBackupBundle nor
// readFileCapped opens anything but a regular file. Any read status other than ok leaves the
// summary empty rather than failing the restore.
RestoreProbe probeRestoreFile(const QString& path) {
    if (probePath(path).kind != PathKind::file)
        return {};
    if (isBackupBundle(path))
        return {.bundle = true};
    const FileRead read = readFileCapped(path, kMaxBundleConfigBytes);
    if (read.status != FileRead::Status::ok)
        return {};
    return {.summary = backupSummary(read.bytes)};
}

// A text of several lines inside one of the section's dialogs.
BoardLabel* dialogText(const QString& text, QWidget* parent = nullptr) {
    // The fixed width keeps the dialog from growing with a long text, and setMaxLines(12) bounds
    // how many lines it can take.
    auto* label = new BoardLabel(text, kDialogTextPx, parent);
    label->setMaxLines(12);
    label->setFixedWidth(kDialogTextWidth);
    return label;
}

} // namespace data_section_detail

DataSection::DataSection(QWidget* parent)
    : SettingsSection(u"data"_s, u"자료"_s,
                      u"자료는 설치 폴더와 별도로 보관합니다. 같은 Windows 계정에서는 다른 폴더에 설치해도 같은 자료를 "
                      u"사용합니다."_s,
                      parent) {
    // Its text is filled only by sync.
    m_counts = new BoardLabel(QString(), data_section_detail::kCountsPx, this);
    m_counts->setObjectName(u"data-counts"_s);
    body()->addWidget(m_counts);
    body()->addSpacing(6);
    auto* note =
        new BoardLabel(u"자동 백업: 일간 14개 · 주간 8개 보관  |  수동 백업: 붙여 넣은 사진과 손상 검증표 포함"_s,
                       data_section_detail::kNotePx, this);
    note->setTone(BoardLabel::Tone::mutedInk);
    note->setMaxLines(2);
    body()->addWidget(note);
    body()->addSpacing(data_section_detail::kRowGap);

    auto* where = new QHBoxLayout;
    where->setContentsMargins(0, 0, 0, 0);
    where->setSpacing(data_section_detail::kRowGap);
    m_location = new QLineEdit(this);
    m_location->setObjectName(u"data-location"_s);
    m_location->setReadOnly(true);
    // Read-only but still reachable by click, so the teacher can select and copy the path without
    // the field taking tab focus.
    m_location->setFocusPolicy(Qt::ClickFocus);
    where->addWidget(m_location, 1);
    m_openFolder = new SettingsTile(u"folder"_s, u"담긴 곳 열기"_s, this);
    m_openFolder->setObjectName(u"data-open-folder"_s);
    connect(m_openFolder, &QAbstractButton::clicked, this, [this] {
        // The folder is derived from the store's path at click time rather than cached. With no
        // store or no path the click does nothing, and sync hides the button in that case anyway.
        if (const ConfigStore* store = services().stores.config; store && store->configPath())
            openOnThisComputerLater(QFileInfo(*store->configPath()).absolutePath(), this, {});
    });
    where->addWidget(m_openFolder);
    body()->addLayout(where);
    body()->addSpacing(data_section_detail::kRowGap);

    auto* buttons = new FlowLayout(nullptr, data_section_detail::kButtonGap, data_section_detail::kButtonGap);
    // Binds each button's click to a member function and returns the button, so the clearing
    // button can get its red outline.
    const auto addButton = [&](const QString& key, const QString& text, void (DataSection::*run)()) {
        auto* button = new SoftButton(text, this);
        button->setObjectName(key);
        connect(button, &QAbstractButton::clicked, this, run);
        buttons->addWidget(button);
        return button;
    };
    addButton(u"data-export"_s, u"백업 빼 두기"_s, &DataSection::exportBackup);
    addButton(u"data-restore"_s, u"백업으로 되돌리기"_s, &DataSection::restore);
    addButton(u"data-uninstall"_s, u"프로그램 제거"_s, &DataSection::uninstallGuide);
    addButton(u"data-clear"_s, u"새 학년 준비"_s, &DataSection::clearClass)->setOutline(QColor(kWarningRed));
    body()->addLayout(buttons);

    m_messageLine = new BoardLabel(QString(), data_section_detail::kMessagePx, this);
    m_messageLine->setObjectName(u"data-message"_s);
    m_messageLine->setMaxLines(3);
    m_messageLine->hide();
    body()->addSpacing(data_section_detail::kRowGap);
    body()->addWidget(m_messageLine);

    // Without a store, sync returns at once, and the counts and location stay empty.
    if (ConfigStore* store = services().stores.config)
        connect(store, &ConfigStore::changed, this, &DataSection::sync);
    // restyle runs before sync and reads m_bad, which is still false here, so the message colour
    // starts as the accent.
    restyle();
    sync();
}

QString DataSection::countsText(qsizetype students, qsizetype homework, qsizetype notes, qsizetype favorites) {
    return u"명단 "_s + QString::number(students) + u"명 · 숙제 "_s + QString::number(homework) + u"개 · 기록 "_s +
           QString::number(notes) + u"개 · 즐겨찾기 "_s + QString::number(favorites) + u"개"_s;
}

bool DataSection::event(QEvent* event) {
    if (isBoardThemeChange(event))
        restyle();
    return SettingsSection::event(event);
}

void DataSection::restyle() {
    const BoardTheme theme = BoardTheme::of(this);
    // A transparent stylesheet without a border or padding makes the read-only field read like a
    // label while staying selectable.
    m_location->setFont(theme.textFont(scaledPx(data_section_detail::kLocationPx, theme)));
    m_location->setStyleSheet(
        u"QLineEdit { background: transparent; border: none; padding: 0; color: %1; }"_s.arg(theme.palette.ink.name()));
    // The message colour depends on m_bad, which is why say calls restyle after changing it.
    m_messageLine->setColor(m_bad ? QColor(kWarningRed) : theme.palette.accent);
}

void DataSection::sync() {
    const ConfigStore* store = services().stores.config;
    if (!store)
        return;
    const AppConfig& config = store->config();
    m_counts->setText(
        countsText(config.students.size(), config.homework.size(), config.notes.size(), config.favorites.size()));
    const std::optional<QString> path = store->configPath();
    m_location->setText(path.value_or(data_section_detail::kNoLocation));
    // Puts the cursor at the start, so a path longer than the field shows its beginning rather
    // than its end.
    m_location->setCursorPosition(0);
    m_location->setEnabled(path.has_value());
    m_openFolder->setVisible(path.has_value());
}

void DataSection::say(const QString& text, bool bad) {
    // A result that comes after the teacher left the section is dropped.
    if (!isVisible())
        return;
    // message() and messageIsBad() report only what was shown. A call made while the section is
    // hidden leaves both at their previous values, and empty text hides the line.
    m_message = text;
    m_bad = bad;
    m_messageLine->setText(text);
    m_messageLine->setVisible(!text.isEmpty());
    restyle();
}

// done hears one of three things: a failure when there is no store, an empty optional when the
// teacher cancels the chooser, or the file's name or the export error once writing ends.
void DataSection::saveBackup(QWidget* asker, std::function<void(const BackupSaved&)> done) {
    ConfigStore* store = services().stores.config;
    const Clock* clock = services().clock;
    if (!store) {
        done(BackupSaved::failure(u"담지 못했어요"_s));
        return;
    }
    chooseFiles(
        asker,
        {.kind = FileChoice::Kind::save,
         .purpose = u"data-export-file"_s,
         .title = u"백업 빼 두기"_s,
         .proposedName = backupFileName(*clock)},
        [store, clock, asker = QPointer<QWidget>(asker), done](const QStringList& paths) {
            // A save chooser answers with one path, and only the first one is used.
            const QString path = paths.constFirst();
            // The bundle is written to the end even when the asker has gone meanwhile.
            QFuture<Result<void>> written = exportTo(*store, path, *clock);
            // Once the asker is gone, done is never called, so neither this section nor the
            // clearing dialog gets a callback after being destroyed.
            if (!asker)
                return;
            // Tying the continuation to the asker runs it on that object's thread and drops it if
            // the asker is destroyed before writing ends. The base name is worked out now, so only
            // the name is reported.
            written.then(asker.data(), [done, name = baseName(path)](const Result<void>& outcome) {
                done(outcome ? BackupSaved(std::optional<QString>(name)) : BackupSaved::failure(outcome.error()));
            });
        },
        [done] { done(BackupSaved(std::optional<QString>())); });
}

void DataSection::exportBackup() {
    saveBackup(this, [this](const BackupSaved& saved) {
        // A failure shows a fixed text rather than outcome.error(). A cancelled chooser (an empty
        // optional) matches neither branch and says nothing.
        if (!saved)
            say(u"담지 못했어요"_s, true);
        else if (*saved)
            say(**saved + u"에 담았습니다"_s);
    });
}

void DataSection::restore() {
    chooseFiles(this,
                {.kind = FileChoice::Kind::openFile,
                 .purpose = u"data-restore-file"_s,
                 .title = u"백업으로 되돌리기"_s,
                 .nameFilters = {u"Veltro 백업 (*.vtbackup *.json)"_s}},
                [this](const QStringList& paths) { summariseThenAsk(paths.constFirst()); });
}

void DataSection::summariseThenAsk(const QString& path) {
    // The probe runs off the GUI thread, and its continuation returns to this section. A bundle
    // needs one more asynchronous step for its summary text. Either way the chain ends in a single
    // askRestore, unless the section is destroyed first.
    QtConcurrent::run(data_section_detail::probeRestoreFile, path)
        .then(this, [this, path](const data_section_detail::RestoreProbe& probe) {
            if (!probe.bundle)
                return askRestore(path, probe.summary);
            backupBundleSummary(path)
                .then([](const std::optional<QByteArray>& text) {
                    // A bundle with no readable summary text still reaches the question, just
                    // without a summary.
                    return text ? backupSummary(*text) : std::optional<QString>();
                })
                .then(this, [this, path](const std::optional<QString>& summary) { askRestore(path, summary); });
        });
}

void DataSection::askRestore(const QString& path, const std::optional<QString>& summary) {
    // Like say, the question is skipped when the teacher has left the section while the file was
    // being probed.
    if (!isVisible())
        return;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* name = data_section_detail::dialogText(baseName(path));
    name->setObjectName(u"restore-file"_s);
    column->addWidget(name);
    auto* about = data_section_detail::dialogText(summary.value_or(QString()));
    about->setObjectName(u"restore-summary"_s);
    about->setTone(BoardLabel::Tone::mutedInk);
    // Without a summary, the label stays hidden, and only the file name and the warning are shown.
    about->setVisible(summary.has_value());
    column->addWidget(about);
    auto* warning = data_section_detail::dialogText(
        u"지금 들어 있는 명단·숙제·기록이 이 파일 내용으로 바뀝니다.\n직전 것은 곁에 한 장 남겨 "
        u"두니 되찾을 수 있어요."_s);
    warning->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(warning);
    openDialogFrame(
        this,
        {.key = u"restore"_s,
         .helpText = u"이 백업으로 되돌릴까요?"_s,
         .cancelText = u"그만두기"_s,
         .confirmText = u"되돌리기"_s},
        content, [this, path] {
            // The store is looked up again when the teacher confirms, not when the dialog opens.
            ConfigStore* store = services().stores.config;
            if (!store)
                return;
            restoreFrom(*store, path, *services().clock).then(this, [this, store](const Result<QString>& outcome) {
                if (!outcome) {
                    // An empty error text falls back to the generic message.
                    say(outcome.error().isEmpty() ? u"되돌리지 못했어요"_s : outcome.error(), true);
                    return;
                }
                // On success, the outcome is the path of the copy kept of the data that was
                // replaced; only its base name is shown. For example, a kept copy of "before.json"
                // gives "되돌렸습니다. 직전 것은 before.json로 남겨 두었어요", followed by " · " and the store's
                // restore note when that note is non-empty.
                QString text = u"되돌렸습니다. 직전 것은 "_s + baseName(*outcome) + u"로 남겨 두었어요"_s;
                if (const std::optional<QString>& note = store->restoreNote(); note && !note->isEmpty())
                    text += u" · "_s + *note;
                say(text);
            });
        });
}

void DataSection::uninstallGuide() {
    const QString folder = QCoreApplication::applicationDirPath();
    // Whether the uninstaller sits next to the running program decides both the guide text and the
    // confirm label; when it is missing, the label is empty.
    const bool found = QFileInfo::exists(QDir(folder).filePath(kUninstallerName.toString()));
    const QString text =
        found ? u"설치 폴더에서 「Veltro 제거」 또는 unins000.exe를 실행하세요. 먼저 열려 있는 알림판을 모두 "
                u"종료하세요.\n\n프로그램을 지워도 학급 자료는 지우지 않습니다. 다시 깔면 그대로 이어서 씁니다."_s
              : u"현재 실행 폴더에는 제거 프로그램이 없습니다. ZIP·개발용 실행판은 설치 등록이 없어 제거 프로그램이 "
                u"생성되지 않습니다.\n\nSetup.exe로 설치한 판은 Windows 설정 → 앱 → Veltro에서 제거하세요. ZIP판은 "
                u"알림판을 종료한 뒤 압축을 푼 프로그램 폴더를 직접 정리할 수 있습니다. AppData의 학급 자료는 "
                u"별도로 남습니다."_s;
    auto* guide = data_section_detail::dialogText(text);
    guide->setObjectName(u"uninstall-text"_s);
    // Only the folder is opened; the uninstaller itself is the teacher's to start.
    openDialogFrame(this,
                    {.key = u"uninstall"_s,
                     .helpText = u"프로그램 제거"_s,
                     .cancelText = u"닫기"_s,
                     .confirmText = found ? u"설치 폴더 열기"_s : QString()},
                    guide, [this, folder] {
                        openOnThisComputerLater(folder, this, [this](const QString& answer) {
                            // Only a non-empty answer from opening the folder is reported, and it
                            // is shown as a failure.
                            if (!answer.isEmpty())
                                say(answer, true);
                        });
                    });
}

void DataSection::clearClass() {
    ConfigStore* store = services().stores.config;
    if (!store)
        return;
    // The tally is taken from the config at the moment the dialog opens. The dialog's backup goes
    // through this section's saveBackup with the dialog as asker.
    ClearClassDialog::open(
        this, resetTally(store->config()),
        [this](QWidget* asker, std::function<void(const BackupSaved&)> done) { saveBackup(asker, std::move(done)); },
        [this, store] {
            // Qualified with the namespace, because inside this member an unqualified clearClass
            // would name DataSection::clearClass itself. On success, the outcome is the path of
            // the copy kept before clearing.
            veltro::clearClass(*store, *services().clock).then(this, [this](const Result<QString>& outcome) {
                if (outcome)
                    say(u"지웠습니다. 직전 것은 "_s + baseName(*outcome) + u"로 남겨 두었어요"_s);
                else
                    say(u"지우지 못했어요"_s, true);
            });
        });
}

} // namespace veltro
