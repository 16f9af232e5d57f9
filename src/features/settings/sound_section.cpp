/*
 * Edits the stored sound settings: a master switch, volume, the chimes and their files, the
 * warning before class, timed music, spoken announcements and a quiet spell. The whole content is
 * rebuilt from the stored SoundConfig by redraw, and every control writes back through patch,
 * which replaces one field of the config inside the store's update. A change to the config or to
 * what the player is playing queues a redraw, which waits while a slider is held. Chosen files are
 * copied off the screen's thread by keepThen before they are recorded, and the file they replace
 * is dropped. finishBeforeRemoval sets m_closed, after which redraws, picks and finished copies
 * change nothing, and it stops any preview still playing.
 */
#include "features/settings/sound_section.h"

#include "core/data/backup_bundle.h"
#include "core/logic/school_day/bells.h"
#include "core/logic/school_day/music_cues.h"
#include "core/logic/school_day/timeline.h"
#include "core/sound/sound_files.h"
#include "core/sound/sound_player.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/pill.h"
#include "core/theme/round_icon_button.h"
#include "core/theme/scaled_px.h"
#include "core/theme/soft_button.h"
#include "features/common/bottom_message.h"
#include "features/common/file_chooser.h"
#include "features/common/worker_answer.h"
#include "features/settings/settings_tile.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace sound_section_detail {

// kBlockGap separates the blocks of the section; kRowGap is the column's spacing between rows
// inside them.
constexpr int kBlockGap = 14;
constexpr int kRowGap = 10;
constexpr qreal kNotePx = 14.4;
constexpr qreal kToneLabelWidth = 120;
// Tone rows run from kToneLow to kToneHigh, 13 values with 0 in the middle.
constexpr int kToneLow = -6;
constexpr int kToneHigh = 6;
// Opacity of the warning's length row while it cannot be used.
constexpr qreal kDisabledOpacity = 0.45;
// Named in a chime's file row when no file of its own is registered, or when its file cannot be
// found.
const QString kFallback = u"기본 종소리"_s;
const QStringList kSoundFilter = {u"소리 파일 (*.mp3 *.wav *.m4a *.aac *.wma *.flac)"_s};

// Whether the row may say the file is there. A network path is never probed while drawing: on Windows that
// contacts the host with the teacher's credentials and can hold the board up; it shows as not checked.
bool soundFileMissing(const QString& path) {
    // So a network path is reported as not missing: the row shows its name and keeps its play
    // button enabled.
    if (isNetworkPath(path))
        return false;
    return !QFileInfo::exists(path);
}

// The stored volume as the teacher reads it, "130%" for 1.3: a volume louder than the slider's end (kept
// from an older file or set by hand) still says what plays.
QString volumeText(double volume) {
    // Rounding happens before formatting, so 0.456 shows as 46% and 1.3 as 130%; a tiny negative
    // such as -0.001 rounds to -0.0, which the added 0.0 turns into 0.
    return QString::number(std::round(volume * 100) + 0.0, 'f', 0) + u"%"_s; // + 0.0: never "-0%"
}

BoardLabel* noteLabel(const QString& text, QWidget* parent) {
    auto* note = new BoardLabel(text, kNotePx, parent);
    note->setTone(BoardLabel::Tone::mutedInk);
    // Notes wrap to at most three lines.
    note->setMaxLines(3);
    return note;
}

// The small buttons of the rows share this text size and padding; key becomes the object name.
SoftButton* textButton(const QString& key, const QString& text, QWidget* parent) {
    auto* button = new SoftButton(text, parent);
    button->setObjectName(key);
    button->setPixelSize(15.2);
    button->setPadding(14, 6);
    return button;
}

// The 13 cells from −6 to +6: the value in the accent, the middle in muted ink, the rest soft.
class ToneCells final : public QWidget {
public:
    // The value is drawn as given; toneRow clamps it into the range before passing it in.
    ToneCells(int value, QWidget* parent) : QWidget(parent), m_value(value) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // At least 14 pixels a cell, about 22 when the layout gives it the width it asks for.
        setMinimumWidth(13 * 14);
    }
    [[nodiscard]] QSize sizeHint() const override { return {13 * 22, 18}; }
    // A value that is not in −6..6 matches no cell, so no cell is lit.
    [[nodiscard]] QColor cellColor(int value) const {
        const Palette& p = BoardTheme::of(this).palette;
        if (value == m_value)
            return p.accent;
        return value == 0 ? p.mutedInk : p.softAccent;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const qreal gap = 3;
        // Twelve gaps sit between the 13 cells. At the preferred width of 286 each cell is (286 −
        // 36) / 13 ≈ 19.2 pixels, the first starting at x = 0 and the last ending at 286.
        const qreal cell = (width() - gap * 12) / 13;
        for (int v = kToneLow; v <= kToneHigh; ++v) {
            painter.setBrush(cellColor(v));
            painter.drawRoundedRect(QRectF((v - kToneLow) * (cell + gap), 2, cell, height() - 4), 3, 3);
        }
    }

private:
    int m_value;
};

// value is the stored number, which may lie outside the range. The cells show it clamped, each
// end's button is disabled once the value reaches that end, and a tap reports the neighbouring
// value clamped into the range. For example, a stored 9 disables plus, lights +6, and minus
// reports 8 clamped to 6.
QLayout* toneRow(const QString& key, const QString& label, qint64 value, const QString& low, const QString& high,
                 const std::function<void(qint64)>& changed, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* title = unitLabel(label, parent);
    // A fixed label width lines up the cells of the rate and pitch rows.
    title->setFixedWidth(qRound(scaledPx(kToneLabelWidth, BoardTheme::of(parent))));
    row->addWidget(title);
    row->addWidget(noteLabel(low, parent));
    auto* minus = textButton(key + u"-minus"_s, u"−"_s, parent);
    minus->setEnabled(value >= kToneLow + 1);
    QObject::connect(minus, &QAbstractButton::clicked, parent,
                     [changed, value] { changed(std::clamp<qint64>(value - 1, kToneLow, kToneHigh)); });
    row->addWidget(minus);
    auto* cells = new ToneCells(int(std::clamp<qint64>(value, kToneLow, kToneHigh)), parent);
    cells->setObjectName(key + u"-cells"_s);
    row->addWidget(cells, 1);
    auto* plus = textButton(key + u"-plus"_s, u"+"_s, parent);
    plus->setEnabled(value <= kToneHigh - 1);
    QObject::connect(plus, &QAbstractButton::clicked, parent,
                     [changed, value] { changed(std::clamp<qint64>(value + 1, kToneLow, kToneHigh)); });
    row->addWidget(plus);
    row->addWidget(noteLabel(high, parent));
    return row;
}

QComboBox* dropDown(const QString& key, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(key);
    const BoardTheme theme = BoardTheme::of(parent);
    box->setFont(theme.textFont(scaledPx(15.2, theme)));
    // Only the popup list is styled, with the theme's surface and ink.
    box->view()->setStyleSheet(u"background: %1; color: %2;"_s.arg(theme.palette.surface.name(),
                                                                     theme.palette.ink.name()));
    return box;
}

std::optional<ChimeKind> chimeKindNamed(const QString& name) {
    for (ChimeKind kind : {ChimeKind::klass, ChimeKind::breakTime, ChimeKind::lunch, ChimeKind::timer})
        if (chimeKindName(kind) == name)
            return kind;
    return std::nullopt;
}

// The warning's file is its own field, each chime's file is looked up by kind in customChimes, and
// nullopt means no file is registered for that kind.
std::optional<QString> fileOf(const SoundConfig& sound, const QString& kind) {
    if (kind == u"warn"_s)
        return sound.warnFile;
    const QString* path = sound.customChimes.find(kind);
    if (!path)
        return std::nullopt;
    return *path;
}

} // namespace sound_section_detail

using namespace sound_section_detail;

SoundSection::SoundSection(QWidget* parent)
    : SettingsSection(u"sound"_s, u"소리"_s,
                      u"교시가 넘어가는 순간에만 울립니다. 수업 도중에 앱을 켜도 울리지 않아요."_s, parent) {
    // Any stored change, from this section or elsewhere, redraws the section.
    if (ConfigStore* store = services().stores.config)
        connect(store, &ConfigStore::changed, this, &SoundSection::redrawSoon);
    // Play buttons show play or stop by what is playing now, so they redraw when that changes.
    if (SoundPlayer* player = services().sound)
        connect(player, &SoundPlayer::nowPlayingChanged, this, &SoundSection::redrawSoon);
    redraw();
}

SoundConfig SoundSection::sound() const {
    const ConfigStore* store = services().stores.config;
    // Without a config store the section draws the default SoundConfig.
    return store ? store->config().sound : SoundConfig{};
}

// The edit is applied to the config the store holds at update time, not to a copy taken when the
// control was built; without a store the tap does nothing.
void SoundSection::patch(const Edit& edit) {
    if (ConfigStore* store = services().stores.config)
        store->update([&edit](const AppConfig& c) { return c.copyWith({.sound = edit(c.sound)}); });
}

// The drawing follows on the next turn of the event loop: the control that made the change may still be
// inside its own signal, and a slider is never set back while the teacher holds it.
void SoundSection::redrawSoon() {
    // Several changes in one turn queue only one redraw, and none is queued once the section is
    // closed.
    if (m_redrawQueued || m_closed)
        return;
    m_redrawQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_redrawQueued = false;
        redraw();
    }, Qt::QueuedConnection);
}

void SoundSection::redraw() {
    if (m_closed)
        return;
    if (m_content) {
        for (const QSlider* slider : m_content->findChildren<QSlider*>())
            if (slider->isSliderDown())
                return; // drawn again when it is let go
    }
    // The cues of this drawing are kept so finishBeforeRemoval can tell whether one of them is
    // playing.
    const SoundConfig current = sound();
    m_shownCues = current.musicCues;
    // The new content is built before the old one goes, and the old one is deleted only later,
    // because the control whose signal led here lives in it.
    QWidget* content = buildContent(current);
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    // Each drawing is added to the section's body after the old one, which has just been hidden.
    body()->addWidget(content);
}

QWidget* SoundSection::buildContent(const SoundConfig& sound) {
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kRowGap);

    auto* master = new SettingsTile(sound.enabled ? u"speaker"_s : u"block"_s,
                                    u"소리 "_s + (sound.enabled ? u"켜짐"_s : u"꺼짐"_s), content);
    master->setObjectName(u"sound-master"_s);
    master->setOn(sound.enabled);
    connect(master, &QAbstractButton::clicked, this,
            [this] { patch([](const SoundConfig& s) { return s.copyWith({.enabled = !s.enabled}); }); });
    auto* masterRow = new QHBoxLayout;
    masterRow->addWidget(master);
    masterRow->addStretch(1);
    column->addLayout(masterRow);
    // With sound off, only the master switch is shown.
    if (!sound.enabled)
        return content;

    auto* volumeRow = new QHBoxLayout;
    volumeRow->setSpacing(12);
    volumeRow->addWidget(unitLabel(u"음량"_s, content));
    auto* volume = new QSlider(Qt::Horizontal, content);
    volume->setObjectName(u"sound-volume"_s);
    volume->setRange(0, 100);
    // The slider covers 0 to 100 percent, so a stored 1.3 puts it at its end while the text beside
    // it still says 130%; moving it then writes at most 1.0.
    volume->setValue(qRound(std::clamp(sound.volume, 0.0, 1.0) * 100));
    volumeRow->addWidget(volume, 1);
    auto* percent = unitLabel(volumeText(sound.volume), content);
    percent->setObjectName(u"sound-volume-text"_s);
    volumeRow->addWidget(percent);
    // Each step of a drag is stored at once, and the redraw that causes waits for the release,
    // when sliderReleased queues one more.
    connect(volume, &QSlider::valueChanged, this, [this, percent](int value) {
        percent->setText(volumeText(value / 100.0));
        patch([value](const SoundConfig& s) { return s.copyWith({.volume = value / 100.0}); });
    });
    connect(volume, &QSlider::sliderReleased, this, &SoundSection::redrawSoon);
    column->addLayout(volumeRow);

    addChimeBlocks(content, sound);
    addWarnBlock(content, sound);
    addCueList(content, sound);
    addSpeech(content, sound);
    addQuiet(content, sound);
    return content;
}

namespace sound_section_detail {

// A switch tile with its preview button beside it. Without `tap` the tile does not take presses.
QLayout* soundToggle(const QString& key, const QString& label, const QString& icon, bool on,
                     const std::function<void()>& tap, const std::function<void()>& preview,
                     const QString& previewText, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* tile = new SettingsTile(icon, label, parent);
    tile->setObjectName(key);
    tile->setOn(on);
    if (tap)
        QObject::connect(tile, &QAbstractButton::clicked, parent, tap);
    else
        tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(tile);
    auto* button = textButton(key + u"-preview"_s, previewText, parent);
    // With no preview the button is shown but disabled.
    button->setEnabled(bool(preview));
    if (preview)
        QObject::connect(button, &QAbstractButton::clicked, parent, preview);
    row->addWidget(button);
    row->addStretch(1);
    return row;
}

} // namespace sound_section_detail

QWidget* SoundSection::fileRow(QWidget* parent, const SoundConfig& sound, const QString& kind) {
    const std::optional<QString> path = fileOf(sound, kind);
    // A chime always has the default bell to fall back on; the warning has none, so without a file
    // it plays nothing.
    const std::optional<QString> fallback = kind == u"warn"_s ? std::nullopt : std::optional(kFallback);
    // The kind gives each row its keys, for example warn-file and warn-pick for the warning and
    // chime- plus the kind's name for a chime.
    const QString key = kind == u"warn"_s ? u"warn"_s : u"chime-"_s + kind;
    auto* row = new QWidget(parent);
    row->setObjectName(key + u"-file"_s);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 0, 0, 0);
    line->setSpacing(8);
    const BoardTheme theme = BoardTheme::of(parent);
    // Only a registered file can be missing; a row with no file is never marked in the warning
    // colour.
    const bool missing = path && soundFileMissing(*path);
    // With no file the row names the fallback, or says none is registered. With a missing file it
    // says the fallback will ring, or asks for the file again. Otherwise it shows the file's name.
    QString text;
    if (!path)
        text = fallback.value_or(u"등록한 파일 없음"_s);
    else if (missing)
        text = fallback ? u"파일을 찾을 수 없어 "_s + *fallback + u"로 울려요"_s
                        : u"파일을 찾을 수 없어요 — 다시 등록해 주세요"_s;
    else
        text = soundFileName(*path);
    auto* icon = new RoundIconButton(missing ? u"warning"_s : u"music-note"_s, 16, row);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(icon);
    auto* name = new BoardLabel(text, kNotePx, row);
    name->setObjectName(key + u"-name"_s);
    name->setTone(path ? BoardLabel::Tone::ink : BoardLabel::Tone::mutedInk);
    if (missing)
        name->setColor(QColor(kWarningRed));
    // An ignored horizontal size lets a long file name shrink instead of widening the row past the
    // section.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(name, 1);
    auto* pickButton = textButton(key + u"-pick"_s, path ? u"바꾸기"_s : u"파일 등록"_s, row);
    connect(pickButton, &QAbstractButton::clicked, this, [this, kind] {
        // The chosen file is copied first; only the copy is recorded, by keepChosen.
        pick(u"choose-sound-file"_s, [this, kind](const QString& chosen) { keepChosen(kind, chosen); });
    });
    line->addWidget(pickButton);
    // Removing is offered only while a file is registered; for a chime it returns to the default
    // bell.
    if (path) {
        auto* remove = textButton(key + u"-remove"_s, fallback ? u"원래 소리로"_s : u"지우기"_s, row);
        remove->setUnselectedTone(Pill::Tone::mutedInk);
        connect(remove, &QAbstractButton::clicked, this, [this, kind] { unregister(kind); });
        line->addWidget(remove);
    }
    return row;
}

void SoundSection::addChimeBlocks(QWidget* content, const SoundConfig& sound) {
    // One chime row: its kind, label and icon, whether it is on, and the edit that flips that
    // switch.
    struct Block {
        ChimeKind kind;
        QString label;
        QString icon;
        std::optional<bool> on; // none: always on, not tappable
        std::function<SoundConfig(const SoundConfig&)> flip;
    };
    const QList<Block> blocks = {
        {ChimeKind::klass, u"수업 시작할 때"_s, u"school"_s, sound.chimeOnPeriodStart,
         [](const SoundConfig& s) { return s.copyWith({.chimeOnPeriodStart = !s.chimeOnPeriodStart}); }},
        {ChimeKind::breakTime, u"쉬는 시간이 될 때"_s, u"games"_s, sound.chimeOnBreakStart,
         [](const SoundConfig& s) { return s.copyWith({.chimeOnBreakStart = !s.chimeOnBreakStart}); }},
        {ChimeKind::lunch, u"점심 시간이 될 때"_s, u"fork-knife"_s, sound.chimeOnLunch,
         [](const SoundConfig& s) { return s.copyWith({.chimeOnLunch = !s.chimeOnLunch}); }},
        {ChimeKind::timer, u"타이머가 끝날 때"_s, u"clock"_s, std::nullopt, {}},
    };
    auto* column = static_cast<QVBoxLayout*>(content->layout());
    for (const Block& block : blocks) {
        const QString kind = chimeKindName(block.kind);
        std::function<void()> tap;
        if (block.flip)
            tap = [this, flip = block.flip] { patch(flip); };
        // The preview reads the config when tapped, so it plays the file and volume stored now
        // rather than those at build time.
        const auto preview = [this, chime = block.kind, kind] {
            const SoundConfig now = this->sound();
            if (SoundPlayer* player = services().sound)
                player->play(chime, fileOf(now, kind), now.volume);
        };
        // The extra spacing widens the gap before each chime block beyond the plain row gap.
        column->addSpacing(kBlockGap - kRowGap);
        column->addLayout(soundToggle(u"chime-"_s + kind, block.label, block.icon, block.on.value_or(true), tap,
                                      preview, u"들어보기"_s, content));
        column->addWidget(fileRow(content, sound, kind));
    }
}

void SoundSection::addWarnBlock(QWidget* content, const SoundConfig& sound) {
    auto* column = static_cast<QVBoxLayout*>(content->layout());
    const bool hasFile = sound.warnFile.has_value();
    // Without a warning file, tap and preview stay empty. The tile is then inert and drawn off
    // even if warnOn is stored, and the preview button is disabled.
    std::function<void()> tap;
    std::function<void()> preview;
    if (hasFile) {
        tap = [this] { patch([](const SoundConfig& s) { return s.copyWith({.warnOn = !s.warnOn}); }); };
        preview = [this] { previewWarn(); };
    }
    column->addSpacing(kBlockGap);
    // While the preview plays, its button offers to stop it; previewWarn ends a running preview
    // when tapped again.
    column->addLayout(soundToggle(u"warn-toggle"_s, u"쉬는 시간 끝나기 전"_s, u"clock"_s, sound.warnOn && hasFile,
                                  tap, preview, m_warnPreviewing ? u"멈추기"_s : u"들어보기"_s, content));
    // The preview button of the warning carries its own key.
    if (auto* button = content->findChild<QWidget*>(u"warn-toggle-preview"_s))
        button->setObjectName(u"warn-preview"_s);
    column->addWidget(fileRow(content, sound, u"warn"_s));

    auto* lengthBox = new QWidget(content);
    auto* lengthRow = new QHBoxLayout(lengthBox);
    lengthRow->setContentsMargins(0, 0, 0, 0);
    lengthRow->setSpacing(12);
    lengthRow->addWidget(unitLabel(u"길이"_s, lengthBox));
    // The stored length is clamped into the slider's range for both the slider and the text beside
    // it.
    const int seconds = int(std::clamp(sound.warnSec, SoundConfig::kMinWarnSec, SoundConfig::kMaxWarnSec));
    auto* length = new QSlider(Qt::Horizontal, lengthBox);
    length->setObjectName(u"warn-length"_s);
    length->setRange(int(SoundConfig::kMinWarnSec), int(SoundConfig::kMaxWarnSec));
    length->setValue(seconds);
    length->setTickPosition(QSlider::TicksBelow);
    length->setTickInterval(1);
    lengthRow->addWidget(length, 1);
    auto* lengthText = unitLabel(QString::number(seconds) + u"초"_s, lengthBox);
    lengthText->setObjectName(u"warn-length-text"_s);
    lengthRow->addWidget(lengthText);
    // Only with a file does the slider store anything; without one it is disabled and the whole
    // row is faded.
    if (hasFile) {
        connect(length, &QSlider::valueChanged, this, [this, lengthText](int value) {
            lengthText->setText(QString::number(value) + u"초"_s);
            patch([value](const SoundConfig& s) { return s.copyWith({.warnSec = value}); });
        });
        connect(length, &QSlider::sliderReleased, this, &SoundSection::redrawSoon);
    } else {
        length->setEnabled(false);
        auto* faded = new QGraphicsOpacityEffect(lengthBox);
        faded->setOpacity(kDisabledOpacity);
        lengthBox->setGraphicsEffect(faded);
    }
    column->addWidget(lengthBox);
    auto* note = noteLabel(hasFile ? u"쉬는 시간이 끝나기 "_s + QString::number(sound.warnSec) +
                                          u"초 전부터 틀어서 수업 종이 치는 순간에 끝납니다. 점심 시간에는 울리지 않아요."_s
                                    : u"소리 파일을 등록해야 켤 수 있어요. 쉬는 시간이 끝나기 정한 초 전부터 틀어서, "
                                      u"수업 종이 치는 순간에 끝납니다."_s,
                           content);
    note->setObjectName(u"warn-note"_s);
    column->addWidget(note);
}

void SoundSection::addCueList(QWidget* content, const SoundConfig& sound) {
    auto* column = static_cast<QVBoxLayout*>(content->layout());
    const BoardTheme theme = BoardTheme::of(this);
    column->addSpacing(kBlockGap);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto* icon = new RoundIconButton(u"music-note"_s, 18, content);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    heading->addWidget(icon);
    heading->addWidget(unitLabel(u"정한 때에 음악 틀기"_s, content));
    heading->addStretch(1);
    auto* add = new SettingsTile(u"plus"_s, u"음악 더하기"_s, content);
    add->setObjectName(u"cue-add"_s);
    add->setOn(true);
    connect(add, &QAbstractButton::clicked, this,
            [this] { pick(u"choose-music-file"_s, [this](const QString& chosen) { addCueWith(chosen); }); });
    heading->addWidget(add);
    column->addLayout(heading);

    // The choices come from the timeline of the stored schedule, or of an empty schedule when
    // there is no store; every cue's block list is filled from them.
    const QList<CueChoice> choices = cueBlocks(buildTimeline(services().stores.config
                                                                 ? services().stores.config->config().schedule
                                                                 : ScheduleConfig{}));
    for (const MusicCue& cue : sound.musicCues) {
        const QString key = u"cue-"_s + cue.id;
        auto* box = new QWidget(content);
        box->setObjectName(key);
        box->setAttribute(Qt::WA_StyledBackground);
        // The selector names this box alone, so its children keep their own backgrounds.
        box->setStyleSheet(u"QWidget#%1 { background: %2; border-radius: 12px; }"_s.arg(
            key, theme.palette.softAccent.name()));
        // The file and its buttons above, when to play it below: one line of all of them is wider than the
        // section on a small board.
        auto* lines = new QVBoxLayout(box);
        lines->setContentsMargins(10, 6, 10, 6);
        lines->setSpacing(6);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* when = new QHBoxLayout;
        when->setSpacing(8);
        lines->addLayout(row);
        lines->addLayout(when);
        const bool missing = soundFileMissing(cue.file);
        // Playing is judged by comparing the cue's path with the player's current path, so two
        // cues with the same file both show stop.
        const bool playing = cuePlaying(cue.file);
        auto* play = new RoundIconButton(playing ? u"stop"_s : u"play"_s, 18, box);
        play->setObjectName(key + u"-play"_s);
        play->setLook(RoundIconButton::Look::soft);
        play->setToolTip(playing ? u"멈추기"_s : u"들어보기 (30초)"_s);
        // A cue whose file cannot be found cannot be previewed.
        play->setEnabled(!missing);
        // playing is captured at build time, which stays right because a change in what plays
        // redraws the section.
        connect(play, &QAbstractButton::clicked, this, [this, file = cue.file, playing] {
            SoundPlayer* player = services().sound;
            if (!player)
                return;
            if (playing)
                player->stopWarn();
            else
                player->playMusic(file, kCuePreviewSec, this->sound().volume);
        });
        row->addWidget(play);
        auto* folder = new RoundIconButton(u"folder"_s, 18, box);
        folder->setObjectName(key + u"-file"_s);
        folder->setToolTip(u"다른 음악으로 바꾸기"_s);
        connect(folder, &QAbstractButton::clicked, this, [this, id = cue.id] {
            pick(u"choose-music-file"_s, [this, id](const QString& chosen) { changeCueFileWith(id, chosen); });
        });
        row->addWidget(folder);
        auto* name = new BoardLabel(missing ? u"파일을 찾을 수 없어요 — 다시 골라 주세요"_s : soundFileName(cue.file),
                                    kNotePx, box);
        name->setObjectName(key + u"-name"_s);
        if (missing)
            name->setColor(QColor(kWarningRed));
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(name, 1);

        auto* blockBox = dropDown(key + u"-block"_s, box);
        // A cue whose block is not among the choices finds no index, so the box shows this
        // placeholder instead of a wrong block.
        blockBox->setPlaceholderText(u"시정에 없는 때"_s);
        for (const CueChoice& choice : choices)
            blockBox->addItem(choice.label, choice.key);
        blockBox->setCurrentIndex(blockBox->findData(cue.block));
        // activated fires only on the teacher's pick, never when the index is set here; an item
        // without a key changes nothing.
        connect(blockBox, &QComboBox::activated, this, [this, blockBox, cue](int index) {
            const QString block = blockBox->itemData(index).toString();
            if (index >= 0 && !block.isEmpty())
                changeCue(cue.copyWith({.block = block}));
        });
        when->addWidget(blockBox);
        auto* direction = dropDown(key + u"-direction"_s, box);
        direction->addItem(u"끝나기"_s, true);
        direction->addItem(u"시작하고"_s, false);
        direction->setCurrentIndex(cue.atEnd ? 0 : 1);
        connect(direction, &QComboBox::activated, this, [this, direction, cue](int index) {
            if (index >= 0)
                changeCue(cue.copyWith({.atEnd = direction->itemData(index).toBool()}));
        });
        when->addWidget(direction);
        auto* minutes = dropDown(key + u"-minutes"_s, box);
        // 0 gets its own label, and every other minute reads as before or after the block by the
        // cue's direction at build time, so the labels change when the direction is changed and
        // the section redraws.
        for (qint64 m = MusicCue::kMinMinutes; m <= MusicCue::kMaxMinutes; ++m)
            minutes->addItem(m == 0 ? u"바로"_s : QString::number(m) + (cue.atEnd ? u"분 전"_s : u"분 뒤"_s), m);
        // A stored minute outside kMinMinutes..kMaxMinutes finds no item and leaves the box blank.
        minutes->setCurrentIndex(minutes->findData(cue.min));
        connect(minutes, &QComboBox::activated, this, [this, minutes, cue](int index) {
            if (index >= 0)
                changeCue(cue.copyWith({.min = minutes->itemData(index).toLongLong()}));
        });
        when->addWidget(minutes);
        when->addStretch(1);
        auto* onSwitch = new Pill(cue.on ? u"켜짐"_s : u"꺼짐"_s, box);
        onSwitch->setObjectName(key + u"-switch"_s);
        onSwitch->setSelected(cue.on);
        onSwitch->setToolTip(cue.on ? u"켜져 있어요 — 누르면 꺼요"_s : u"꺼져 있어요 — 누르면 켜요"_s);
        // Each control writes a copy of the cue as it was drawn with one field changed, and
        // changeCue matches it by id.
        connect(onSwitch, &QAbstractButton::clicked, this, [this, cue] { changeCue(cue.copyWith({.on = !cue.on})); });
        row->addWidget(onSwitch);
        auto* remove = new RoundIconButton(u"remove"_s, 18, box);
        remove->setObjectName(key + u"-remove"_s);
        remove->setToolTip(u"이 음악 지우기"_s);
        connect(remove, &QAbstractButton::clicked, this, [this, cue] { removeCue(cue); });
        row->addWidget(remove);
        column->addWidget(box);
    }
    // The note gives an example of a timing while the list is empty, and explains playing and
    // stopping once there are cues.
    auto* note = noteLabel(sound.musicCues.isEmpty()
                               ? u"「점심 시간 끝나기 1분 전」처럼 때를 골라 음악을 걸어 두세요. 그 시간이 끝나는 순간 "
                                 u"저절로 멈춰요."_s
                               : u"고른 때에 하루 한 번 틀고, 그 시간이 끝나는 순간 멈춰요. 나오는 동안 알림판 아래 음악 "
                                 u"창의 X로 바로 멈출 수 있어요."_s,
                           content);
    note->setObjectName(u"cue-note"_s);
    column->addWidget(note);
}

void SoundSection::addSpeech(QWidget* content, const SoundConfig& sound) {
    auto* column = static_cast<QVBoxLayout*>(content->layout());
    column->addSpacing(kBlockGap);
    // Speech and its preview use the same toggle row as the chimes, with its preview button
    // renamed below.
    const auto tap = [this] { patch([](const SoundConfig& s) { return s.copyWith({.speak = !s.speak}); }); };
    const auto preview = [this] {
        const SoundConfig now = this->sound();
        if (SoundPlayer* player = services().sound)
            player->speak(u"3교시, 국어 시작합니다"_s, {.pitch = int(now.speakPitch), .rate = int(now.speakRate)},
                          now.volume);
    };
    column->addLayout(soundToggle(u"speak-toggle"_s, u"말로도 알려 주기"_s, u"campaign"_s, sound.speak, tap, preview,
                                  u"들어보기"_s, content));
    if (auto* button = content->findChild<QWidget*>(u"speak-toggle-preview"_s))
        button->setObjectName(u"speak-preview"_s);
    // With speech off, the rate and pitch rows are left out.
    if (!sound.speak)
        return;
    column->addLayout(toneRow(u"speak-rate"_s, u"말 빠르기"_s, sound.speakRate, u"느리게"_s, u"빠르게"_s,
                              [this](qint64 v) { patch([v](const SoundConfig& s) { return s.copyWith({.speakRate = v}); }); },
                              content));
    column->addLayout(toneRow(u"speak-pitch"_s, u"목소리 높낮이"_s, sound.speakPitch, u"낮게"_s, u"높게"_s,
                              [this](qint64 v) { patch([v](const SoundConfig& s) { return s.copyWith({.speakPitch = v}); }); },
                              content));
    column->addWidget(noteLabel(u"바꾼 뒤 「들어보기」로 확인하세요. 느리고 조금 낮게 두면 교실 뒤까지 부드럽게 닿습니다."_s,
                                content));
}

void SoundSection::addQuiet(QWidget* content, const SoundConfig& sound) {
    auto* column = static_cast<QVBoxLayout*>(content->layout());
    column->addSpacing(kBlockGap);
    // Fewer than one minute left counts as not quiet, so the tile offers to start a quiet spell.
    const qint64 left = quietMinutesLeft(sound.quietUntil, services().clock->nowMs());
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* quiet = new SettingsTile(left < 1 ? u"block"_s : u"speaker"_s,
                                   left < 1 ? u"10분간 조용히"_s : u"지금 다시 켜기"_s, content);
    quiet->setObjectName(u"quiet-button"_s);
    quiet->setOn(left >= 1);
    if (left < 1) {
        connect(quiet, &QAbstractButton::clicked, this, [this] {
            // The spell ends kQuietMs after the clock's time of the tap.
            const qint64 until = services().clock->nowMs() + kQuietMs;
            patch([until](const SoundConfig& s) { return s.copyWith({.quietUntil = until}); });
        });
        row->addWidget(quiet);
        auto* note = noteLabel(u"발표나 시험 볼 때 쓰세요"_s, content);
        note->setObjectName(u"quiet-text"_s);
        row->addWidget(note);
    } else {
        auto* text = unitLabel(QString::number(left) + u"분 동안 조용히 있는 중"_s, content);
        text->setObjectName(u"quiet-text"_s);
        row->addWidget(text);
        connect(quiet, &QAbstractButton::clicked, this,
                [this] { patch([](const SoundConfig& s) { return s.copyWith({.clearQuiet = true}); }); });
        row->addWidget(quiet);
    }
    row->addStretch(1);
    column->addLayout(row);
}

// ---- files

void SoundSection::pick(const QString& purpose, std::function<void(const QString&)> then) {
    // The chooser's answer is ignored once the section is closed; otherwise the first chosen path
    // goes on to then.
    chooseFiles(this,
                {.kind = FileChoice::Kind::openFile,
                 .purpose = purpose,
                 .title = u"소리 파일 고르기"_s,
                 .nameFilters = kSoundFilter,
                 .proposedName = {},
                 .acceptLabel = {}},
                [this, then = std::move(then)](const QStringList& paths) {
                    if (!m_closed)
                        then(paths.first());
                });
}

// Copies the chosen file into the sounds folder off the screen's thread, so a large file never holds the
// board's clock up; `then` gets the copy once it is whole and the section is still shown.
void SoundSection::keepThen(const QString& path, const QString& tag, std::function<void(const QString&)> then) {
    const QPointer<SoundSection> self(this);
    // A failure may come after the section is gone, so the message checks both the guarded pointer
    // and m_closed.
    const auto failed = [self] {
        if (self && !self->m_closed)
            sayAtBottom(self, kKeepSoundFailed);
    };
    // A path that is not a regular file fails at once, without starting a copy.
    if (!QFileInfo(path).isFile()) {
        failed();
        return;
    }
    // m_copies counts copies still running; every answer, good or failed, takes one off.
    ++m_copies;
    const Clock* clock = services().clock;
    // The clock is captured as a pointer and used on the worker thread.
    auto keeping = QtConcurrent::run([path, tag, clock] { return keepSoundFile(path, tag, *clock); });
    whenWorkerAnswers(std::move(keeping), this, [this, failed, then = std::move(then)](const Result<QString>& kept) {
        --m_copies;
        if (!kept) {
            failed();
            return;
        }
        // A copy that finishes after the section closed is not recorded.
        if (!m_closed)
            then(*kept);
    });
}

void SoundSection::keepChosen(const QString& kind, const QString& path) {
    keepThen(path, kind, [this, kind](const QString& kept) {
        // The old path is read before the patch, so the file it names can be dropped once the new
        // one is stored.
        const std::optional<QString> old = fileOf(sound(), kind);
        patch([&kind, &kept](const SoundConfig& s) {
            // Choosing a warning file also turns the warning on.
            if (kind == u"warn"_s)
                return s.copyWith({.warnFile = kept, .warnOn = true});
            OrderedMap<QString, QString> chimes = s.customChimes;
            chimes.insert(kind, kept);
            return s.copyWith({.customChimes = chimes});
        });
        // Choosing the file already registered stores the same path and drops nothing.
        if (old != kept)
            dropSoundFile(old);
    });
}

void SoundSection::unregister(const QString& kind) {
    const std::optional<QString> old = fileOf(sound(), kind);
    if (kind == u"warn"_s) {
        // A running warning preview is stopped before its file is unregistered.
        stopWarnPreview();
        patch([](const SoundConfig& s) { return s.copyWith({.warnOn = false, .clearWarnFile = true}); });
    } else {
        patch([&kind](const SoundConfig& s) {
            OrderedMap<QString, QString> chimes = s.customChimes;
            chimes.remove(kind);
            return s.copyWith({.customChimes = chimes});
        });
    }
    dropSoundFile(old);
}

// ---- warning preview

void SoundSection::previewWarn() {
    // Tapping again while the preview plays stops it.
    if (m_warnPreviewing) {
        stopWarnPreview();
        return;
    }
    const SoundConfig current = sound();
    if (!current.warnFile)
        return;
    m_warnPreviewing = true;
    if (SoundPlayer* player = services().sound)
        player->playMusic(current.warnFile, current.warnSec, current.volume);
    // A timer left from an earlier preview is cancelled before a new one starts.
    if (m_warnTimer)
        services().timers->cancel(*m_warnTimer);
    // The timer ends the preview state when the clip should be over: warnSec 10 gives 10000 ms,
    // after which the button offers to play again.
    m_warnTimer = services().timers->start(current.warnSec * 1000, [this] {
        m_warnTimer.reset();
        m_warnPreviewing = false;
        redrawSoon();
    });
    redrawSoon();
}

// Cancels the end timer, stops the player and redraws, so the button offers to play again at once.
void SoundSection::stopWarnPreview() {
    if (m_warnTimer)
        services().timers->cancel(*m_warnTimer);
    m_warnTimer.reset();
    if (SoundPlayer* player = services().sound)
        player->stopWarn();
    m_warnPreviewing = false;
    redrawSoon();
}

// ---- music cues

bool SoundSection::cuePlaying(const QString& file) const {
    const SoundPlayer* player = services().sound;
    return player && player->nowPlaying() && player->nowPlaying()->path == file;
}

void SoundSection::addCueWith(const QString& path) {
    keepThen(path, u"music"_s, [this](const QString& kept) {
        // The new cue goes to the block keyed lunch if the schedule has one, else to the first
        // block that is not a class, else to the first choice; with no choices at all it keeps
        // lunch.
        const QList<CueChoice> choices = cueBlocks(buildTimeline(services().stores.config->config().schedule));
        QString block = u"lunch"_s;
        const auto lunch = std::ranges::find_if(choices, [](const CueChoice& c) { return c.key == u"lunch"_s; });
        const auto other = std::ranges::find_if(choices, [](const CueChoice& c) { return c.block.kind != u"class"_s; });
        if (lunch != choices.end())
            block = lunch->key;
        else if (other != choices.end())
            block = other->key;
        else if (!choices.isEmpty())
            block = choices.first().key;
        // The id is the clock's milliseconds times 1000; a new cue plays 1 minute before its block
        // ends and starts on.
        const MusicCue cue{.id = QString::number(services().clock->now().toMSecsSinceEpoch() * 1000),
                           .block = block,
                           .file = kept,
                           .atEnd = true,
                           .min = 1,
                           .on = true};
        patch([&cue](const SoundConfig& s) {
            QList<MusicCue> cues = s.musicCues;
            cues.append(cue);
            return s.copyWith({.musicCues = cues});
        });
    });
}

// Only the cue with the same id is replaced; if none matches, the list is stored unchanged.
void SoundSection::changeCue(const MusicCue& cue) {
    patch([&cue](const SoundConfig& s) {
        QList<MusicCue> cues = s.musicCues;
        for (MusicCue& c : cues)
            if (c.id == cue.id)
                c = cue;
        return s.copyWith({.musicCues = cues});
    });
}

// If the cue was removed while the file was copying, the copy is dropped and nothing is stored.
void SoundSection::changeCueFileWith(const QString& cueId, const QString& path) {
    keepThen(path, u"music"_s, [this, cueId](const QString& kept) {
        const QList<MusicCue> cues = sound().musicCues;
        const auto it = std::ranges::find_if(cues, [&cueId](const MusicCue& c) { return c.id == cueId; });
        if (it == cues.end()) {
            dropSoundFile(kept);
            return;
        }
        // The player is stopped before the file is swapped.
        if (SoundPlayer* player = services().sound)
            player->stopWarn();
        const QString old = it->file;
        changeCue(it->copyWith({.file = kept}));
        if (old != kept)
            dropSoundFile(old);
    });
}

void SoundSection::removeCue(const MusicCue& cue) {
    // A cue playing now is stopped before it is removed, then its file is dropped.
    if (cuePlaying(cue.file))
        services().sound->stopWarn();
    patch([&cue](const SoundConfig& s) {
        QList<MusicCue> cues = s.musicCues;
        cues.removeIf([&cue](const MusicCue& c) { return c.id == cue.id; });
        return s.copyWith({.musicCues = cues});
    });
    dropSoundFile(cue.file);
}

void SoundSection::finishBeforeRemoval() {
    // Running twice does nothing; the first run closes the section for good.
    if (m_closed)
        return;
    m_closed = true;
    if (m_warnTimer)
        services().timers->cancel(*m_warnTimer);
    m_warnTimer.reset();
    SoundPlayer* player = services().sound;
    if (!player)
        return;
    // m_shownCues holds the cues of the last drawing, the ones whose buttons the teacher could
    // have started.
    const bool cuePlays = std::ranges::any_of(m_shownCues, [this](const MusicCue& c) { return cuePlaying(c.file); });
    // The player is stopped only when this section started something: its warning preview or one
    // of its cues.
    if (m_warnPreviewing || cuePlays)
        player->stopWarn();
    m_warnPreviewing = false;
}

} // namespace veltro
