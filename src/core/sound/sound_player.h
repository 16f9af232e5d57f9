#pragma once

#include "core/logic/school_day/bells.h"
#include "core/sound/audio_channel.h"
#include "core/sound/chime_files.h"
#include "core/sound/speech.h"
#include "core/sound/speech_voice.h"
#include "core/store/timers.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace veltro {

// The music or warning sound that is playing, for the music window and the settings page.
struct NowPlaying {
    QString path;
    QString name; // as the screens show it
    friend bool operator==(const NowPlaying&, const NowPlaying&) = default;
};

// The program's one sound player. Chimes and music have separate outputs, so a bell never cuts off
// music and music never cuts off a bell; music and the warning before class share one and replace each
// other. It only plays what it is asked to: whether to sound at all is the callers' decision. Nothing
// it does reports a failure; the class simply hears nothing.
class SoundPlayer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SoundPlayer)

public:
    struct Parts {
        std::unique_ptr<AudioChannel> chime;
        std::unique_ptr<AudioChannel> music;
        std::unique_ptr<SpeechVoice> voice;
        FolderSource chimeFolder;
        Timers* timers = nullptr;
    };

    // Music fades out over its last 1.5 seconds in six steps; the stop is the seventh.
    static constexpr qint64 kFadeMs = 1'500;
    static constexpr int kFadeSteps = 7;
    // How long an announcement waits for the end of the teacher's own chime file at the most.
    static constexpr qint64 kCustomChimeWaitMs = 20'000;
    static constexpr qint64 kSpeechGapMs = 200;

    explicit SoundPlayer(Parts parts, QObject* parent = nullptr);
    ~SoundPlayer() override;

    // The player of the whole run, made on first use and kept until the process ends.
    [[nodiscard]] static SoundPlayer& instance();

    // Makes every chime file on a worker and opens the audio outputs, so the first bell does not wait
    // for them. Called once the board is on screen.
    void warmUp();
    // Rings a chime: the teacher's own file when it exists, else the synthesised one.
    void play(ChimeKind kind, const std::optional<QString>& customFile, double volume);
    // Rings a chime and, when `speak` is on, reads `text` aloud once the chime is over.
    void ring(ChimeKind kind, const QString& text, const std::optional<QString>& customFile, bool speak,
              SpeechTone tone, double volume);
    void speak(const QString& text, SpeechTone tone, double volume);
    // Plays music or the warning sound for `seconds`, fading out at the end. Whatever played before
    // stops first, even when the new file cannot be played.
    void playMusic(const std::optional<QString>& path, qint64 seconds, double volume);
    void stopWarn();
    void stopMusic();

    [[nodiscard]] const std::optional<NowPlaying>& nowPlaying() const { return m_nowPlaying; }
    // The chime files of this run.
    [[nodiscard]] ChimeFiles& chimeFiles() { return m_chimeFiles; }

Q_SIGNALS:
    void nowPlayingChanged();

private:
    void clearMusic();
    void chimeEnded();
    quint64 waitForChimeEnd(std::function<void()> then);

    std::unique_ptr<AudioChannel> m_chimePlayer;
    std::unique_ptr<AudioChannel> m_musicPlayer;
    std::unique_ptr<SpeechVoice> m_voice;
    Timers& m_timers;
    ChimeFiles m_chimeFiles;
    std::optional<Timers::Id> m_stopTimer;
    QList<Timers::Id> m_fadeTimers;
    std::optional<NowPlaying> m_nowPlaying;
    QHash<quint64, std::function<void()>> m_chimeEndWaiters;
    quint64 m_lastWaiter = 0;
};

} // namespace veltro
