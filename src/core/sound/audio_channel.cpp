#include "core/sound/audio_channel.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QLoggingCategory>

namespace veltro {
namespace {

Q_LOGGING_CATEGORY(lcAudio, "veltro.audio")

using MakeChannel = AudioChannel* (*)();

// The maker of the system's channels from the audio module beside the program, loaded on the first call;
// null when the module is missing or damaged (the board then stays silent). Only the program's own folder
// is looked in.
MakeChannel channelMaker() {
    static const MakeChannel maker = [] () -> MakeChannel {
        QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/veltro_audio"));
        const auto found = reinterpret_cast<MakeChannel>(module.resolve("veltroMakeAudioChannel"));
        if (!found)
            qCWarning(lcAudio) << "no sound: the audio module could not be loaded:" << module.errorString();
        return found;
    }();
    return maker;
}

// Stands for the module's channel until a sound needs it; what was set meanwhile is handed on then.
class ModuleChannel final : public AudioChannel {
public:
    void open() override { (void)channel(); }

    void stop() override {
        if (m_channel)
            m_channel->stop();
    }

    void setVolume(double volume) override {
        m_volume = volume;
        if (m_channel)
            m_channel->setVolume(volume);
    }

    bool play(const QString& path) override {
        AudioChannel* out = channel();
        return out != nullptr && out->play(path);
    }

    void setOnEnd(std::function<void()> onEnd) override {
        m_onEnd = std::move(onEnd);
        if (m_channel)
            m_channel->setOnEnd(m_onEnd);
    }

private:
    // The module's channel, made on first need; null while the module cannot be loaded.
    AudioChannel* channel() {
        if (!m_channel) {
            if (const MakeChannel make = channelMaker()) {
                m_channel.reset(make());
                m_channel->setVolume(m_volume);
                m_channel->setOnEnd(m_onEnd);
            }
        }
        return m_channel.get();
    }

    std::unique_ptr<AudioChannel> m_channel;
    double m_volume = 1.0;
    std::function<void()> m_onEnd;
};

} // namespace

std::unique_ptr<AudioChannel> AudioChannel::system() {
    return std::make_unique<ModuleChannel>();
}

} // namespace veltro
