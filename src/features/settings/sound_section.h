#pragma once

#include "core/model/school_settings.h"
#include "core/store/timers.h"
#include "features/settings/settings_section.h"

#include <functional>
#include <optional>

class QSlider;

namespace veltro {

// "소리": the master switch and volume, the four chimes with the teacher's own files, the warning music
// before class, the timed music cues, spoken announcements and ten quiet minutes. The section is drawn
// again from the class document after every change; every edit is one update of `sound`.
class SoundSection final : public SettingsSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SoundSection)

public:
    static constexpr qint64 kQuietMs = 600'000;
    static constexpr qint64 kCuePreviewSec = 30;

    explicit SoundSection(QWidget* parent);

    // Stops the warning preview and a cue of the shown list that plays; other music plays on.
    void finishBeforeRemoval() override;

    // What the chooser hands over once a file was picked: `kind` is a chime kind's name or "warn".
    void keepChosen(const QString& kind, const QString& path);
    // A new cue with the file at `path`; a cue's file replaced by the one at `path`.
    void addCueWith(const QString& path);
    void changeCueFileWith(const QString& cueId, const QString& path);
    // A copy runs off the screen's thread.
    [[nodiscard]] bool busy() const { return m_copies > 0; }
    [[nodiscard]] bool warnPreviewing() const { return m_warnPreviewing; }

private:
    using Edit = std::function<SoundConfig(const SoundConfig&)>;

    [[nodiscard]] SoundConfig sound() const;
    void patch(const Edit& edit);
    void redrawSoon();
    void redraw();
    void pick(const QString& purpose, std::function<void(const QString&)> then);
    void keepThen(const QString& path, const QString& tag, std::function<void(const QString&)> then);
    void unregister(const QString& kind);
    void previewWarn();
    void stopWarnPreview();
    void changeCue(const MusicCue& cue);
    void removeCue(const MusicCue& cue);
    [[nodiscard]] bool cuePlaying(const QString& file) const;

    QWidget* buildContent(const SoundConfig& sound);
    void addChimeBlocks(QWidget* content, const SoundConfig& sound);
    void addWarnBlock(QWidget* content, const SoundConfig& sound);
    void addCueList(QWidget* content, const SoundConfig& sound);
    void addSpeech(QWidget* content, const SoundConfig& sound);
    void addQuiet(QWidget* content, const SoundConfig& sound);
    QWidget* fileRow(QWidget* parent, const SoundConfig& sound, const QString& kind);

    QWidget* m_content = nullptr;
    bool m_redrawQueued = false;
    bool m_warnPreviewing = false;
    bool m_closed = false;
    QList<MusicCue> m_shownCues;
    std::optional<Timers::Id> m_warnTimer;
    int m_copies = 0;
};

} // namespace veltro
