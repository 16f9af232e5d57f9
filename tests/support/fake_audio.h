#pragma once

#include "core/sound/audio_channel.h"

#include <QFile>
#include <QStringList>

namespace veltro::test {

// An audio output that plays nothing and remembers what it was told, one line a call:
// "stop", "volume 0.6", "play /path".
class FakeAudioChannel final : public AudioChannel {
public:
    void stop() override { calls.append(QStringLiteral("stop")); }
    void setVolume(double volume) override {
        lastVolume = volume;
        calls.append(QStringLiteral("volume %1").arg(volume));
    }
    bool play(const QString& path) override {
        calls.append(QStringLiteral("play ") + path);
        return playWorks;
    }
    void setOnEnd(std::function<void()> onEnd) override { m_onEnd = std::move(onEnd); }

    // The file played to its end.
    void finish() {
        if (m_onEnd)
            m_onEnd();
    }

    [[nodiscard]] QStringList plays() const { return calls.filter(QStringLiteral("play ")); }

    QStringList calls;
    double lastVolume = -1.0;
    bool playWorks = true;

private:
    std::function<void()> m_onEnd;
};

} // namespace veltro::test
