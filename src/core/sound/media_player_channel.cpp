// The system's audio player, in a module of its own (veltro_audio beside the program): the media
// framework and the libraries under it are loaded when the board first needs a sound, after its
// first frame, instead of before the program's first line runs.
#include "core/sound/audio_channel.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace veltro {
namespace {

class MediaPlayerChannel final : public AudioChannel {
public:
    void open() override { (void)player(); }

    void stop() override {
        if (m_player)
            m_player->stop();
    }

    void setVolume(double volume) override {
        m_volume = static_cast<float>(volume);
        if (m_output)
            m_output->setVolume(m_volume);
    }

    bool play(const QString& path) override {
        QMediaPlayer& media = player();
        media.setLoops(QMediaPlayer::Once);
        media.setSource(QUrl::fromLocalFile(path));
        media.play();
        return media.error() == QMediaPlayer::NoError;
    }

    void setOnEnd(std::function<void()> onEnd) override { m_onEnd = std::move(onEnd); }

private:
    QMediaPlayer& player() {
        if (m_player)
            return *m_player;
        m_output = std::make_unique<QAudioOutput>();
        m_output->setVolume(m_volume);
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_output.get());
        QObject::connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, m_player.get(),
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia && m_onEnd)
                                 m_onEnd();
                         });
        return *m_player;
    }

    // The output goes after the player that plays into it.
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    float m_volume = 1.0F;
    std::function<void()> m_onEnd;
};

} // namespace
} // namespace veltro

extern "C" Q_DECL_EXPORT veltro::AudioChannel* veltroMakeAudioChannel() {
    return new veltro::MediaPlayerChannel;
}
