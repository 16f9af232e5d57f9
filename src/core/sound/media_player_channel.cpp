// The system's audio player, in a module of its own (veltro_audio beside the program): the media
// framework and the libraries under it are loaded when the board first needs a sound, after its
// first frame, instead of before the program's first line runs. The program makes a channel only
// when it opens or plays it, so the output is opened here at once.
#include "core/sound/audio_channel.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace veltro {
namespace {

class MediaPlayerChannel final : public AudioChannel {
public:
    MediaPlayerChannel() {
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia && m_onEnd)
                                 m_onEnd();
                         });
    }

    void stop() override { m_player.stop(); }
    void setVolume(double volume) override { m_output.setVolume(static_cast<float>(volume)); }

    bool play(const QString& path) override {
        m_player.setLoops(QMediaPlayer::Once);
        m_player.setSource(QUrl::fromLocalFile(path));
        m_player.play();
        return m_player.error() == QMediaPlayer::NoError;
    }

    void setOnEnd(std::function<void()> onEnd) override { m_onEnd = std::move(onEnd); }

private:
    QMediaPlayer m_player;
    QAudioOutput m_output;
    std::function<void()> m_onEnd;
};

} // namespace
} // namespace veltro

extern "C" Q_DECL_EXPORT veltro::AudioChannel* veltroMakeAudioChannel() {
    return new veltro::MediaPlayerChannel;
}
