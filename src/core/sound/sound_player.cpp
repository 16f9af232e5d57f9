/*
 * Sends chimes to one channel and music or the warning sound to another, and speech to a separate
 * voice. A chime plays the custom file when it is usable and a file from ChimeFiles otherwise.
 * ring schedules speech after the chime: by the synthesised chime's known length, or for a custom
 * file by its end callback with a timeout. playMusic schedules fade and stop timers through
 * Timers, and clearMusic cancels them whether the music ends by itself, is stopped or is replaced.
 * Waiters for a chime's end are kept under rising ids, so a timeout can remove exactly its own.
 */
#include "core/sound/sound_player.h"

#include "core/sound/chime.h"
#include "core/sound/sound_folder.h"
#include "core/sound/sound_files.h"

#include <QFileInfo>
#include <cmath>

namespace veltro {
namespace {

// NaN would pass through std::clamp unchanged, so it is mapped to silence.
double clampVolume(double volume) {
    return std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
}

// An empty path counts as no file.
bool usable(const std::optional<QString>& path) {
    return path && !path->isEmpty() && QFileInfo(*path).isFile();
}

} // namespace

SoundPlayer::SoundPlayer(Parts parts, QObject* parent)
    : QObject(parent), m_chimePlayer(std::move(parts.chime)), m_musicPlayer(std::move(parts.music)),
      m_voice(std::move(parts.voice)), m_timers(parts.timers ? *parts.timers : Timers::system()),
      m_chimeFiles(std::move(parts.chimeFolder)) {
    // Each chime end runs every pending waiter and clears them.
    m_chimePlayer->setOnEnd([this] { chimeEnded(); });
    // Music that ends by itself takes its fade and stop timers with it.
    m_musicPlayer->setOnEnd([this] { clearMusic(); });
}

// Cancels pending timers whose callbacks capture this object.
SoundPlayer::~SoundPlayer() {
    for (Timers::Id id : std::as_const(m_fadeTimers))
        m_timers.cancel(id);
    if (m_stopTimer)
        m_timers.cancel(*m_stopTimer);
}

SoundPlayer& SoundPlayer::instance() {
    // Never destroyed: the program ends its process directly, and the audio outputs must not be torn
    // down after the application object.
    static SoundPlayer* player = new SoundPlayer(Parts{
        .chime = AudioChannel::system(),
        .music = AudioChannel::system(),
        .voice = SpeechVoice::forThisSystem(),
        .chimeFolder = &soundFolder,
        .timers = &Timers::system(),
    });
    return *player;
}

void SoundPlayer::warmUp() {
    m_chimeFiles.prepareAll();
    m_chimePlayer->open();
    m_musicPlayer->open();
}

void SoundPlayer::play(ChimeKind kind, const std::optional<QString>& customFile, double volume) {
    // A missing custom file falls back to the synthesised chime; when neither is available,
    // nothing plays.
    const std::optional<QString> file = usable(customFile) ? customFile : m_chimeFiles.fileFor(kind);
    if (!file)
        return;
    // Stopping first makes a new chime start from the beginning even while the previous one still
    // plays.
    m_chimePlayer->stop();
    m_chimePlayer->setVolume(clampVolume(volume));
    (void)m_chimePlayer->play(*file);
}

void SoundPlayer::ring(ChimeKind kind, const QString& text, const std::optional<QString>& customFile, bool speak,
                       SpeechTone tone, double volume) {
    // Speech always starts kSpeechGapMs after the point it is scheduled for.
    const auto say = [this, text, tone, volume] {
        m_timers.start(kSpeechGapMs, [this, text, tone, volume] { this->speak(text, tone, volume); });
    };
    // The chime's length is known here, e.g. 2.1 s for the class chime, so speech starts 2,100 ms
    // plus 200 ms after the ring.
    if (!usable(customFile)) {
        play(kind, customFile, volume);
        if (speak)
            m_timers.start(std::llround(chimeSeconds(kind) * 1000.0), say);
        return;
    }
    if (!speak) {
        play(kind, customFile, volume);
        return;
    }
    // Listen before playing, so a very short file cannot end unnoticed; a file that never reports its
    // end holds the announcement back for a limited time only.
    auto timeout = std::make_shared<std::optional<Timers::Id>>();
    const quint64 waiter = waitForChimeEnd([this, timeout, say] {
        // When the chime ends first, the timeout is cancelled before speaking.
        if (*timeout)
            m_timers.cancel(**timeout);
        say();
    });
    play(kind, customFile, volume);
    *timeout = m_timers.start(kCustomChimeWaitMs, [this, waiter, say] {
        m_chimeEndWaiters.remove(waiter);
        say();
    });
}

void SoundPlayer::speak(const QString& text, SpeechTone tone, double volume) {
    m_voice->speak(text, tone, volume);
}

void SoundPlayer::playMusic(const std::optional<QString>& path, qint64 seconds, double volume) {
    // Stops whatever played before, even when the new file turns out to be unusable.
    stopWarn();
    if (!usable(path) || seconds <= 0)
        return;
    const double v = clampVolume(volume);
    m_musicPlayer->setVolume(v);
    if (!m_musicPlayer->play(*path))
        return;
    m_nowPlaying = NowPlaying{*path, soundFileName(*path)};
    Q_EMIT nowPlayingChanged();

    // For seconds = 10: total 10,000 and fadeFrom 8,500; the six fade steps at 8,714, 8,928,
    // 9,142, 9,357, 9,571 and 9,785 ms set v × 6/7 down to v × 1/7, and the stop follows at
    // 10,000.
    const qint64 total = seconds * 1000;
    // Music shorter than 1.5 s clamps fadeFrom to 0, so the fade spreads over its whole length.
    const qint64 fadeFrom = std::clamp<qint64>(total - kFadeMs, 0, total);
    for (int i = 1; i < kFadeSteps; ++i) {
        const double level = v * (1.0 - static_cast<double>(i) / kFadeSteps);
        m_fadeTimers.append(m_timers.start(fadeFrom + (total - fadeFrom) * i / kFadeSteps,
                                           [this, level] { m_musicPlayer->setVolume(level); }));
    }
    m_stopTimer = m_timers.start(total, [this] {
        // Reset first, so clearMusic does not cancel the timer that is firing right now.
        m_stopTimer.reset();
        stopWarn();
    });
}

void SoundPlayer::stopWarn() {
    clearMusic();
    m_musicPlayer->stop();
}

void SoundPlayer::stopMusic() {
    stopWarn();
}

void SoundPlayer::clearMusic() {
    if (m_stopTimer)
        m_timers.cancel(*m_stopTimer);
    m_stopTimer.reset();
    for (Timers::Id id : std::as_const(m_fadeTimers))
        m_timers.cancel(id);
    m_fadeTimers.clear();
    // The signal is emitted only when something was actually playing.
    if (m_nowPlaying) {
        m_nowPlaying.reset();
        Q_EMIT nowPlayingChanged();
    }
}

quint64 SoundPlayer::waitForChimeEnd(std::function<void()> then) {
    // Ids start at 1 and keep rising, so a removed id is never reused.
    const quint64 id = ++m_lastWaiter;
    m_chimeEndWaiters.insert(id, std::move(then));
    return id;
}

void SoundPlayer::chimeEnded() {
    // The table is emptied before the callbacks run, so the waiters taken here each run once.
    const auto waiters = std::exchange(m_chimeEndWaiters, {});
    for (const auto& then : waiters)
        then();
}

} // namespace veltro
