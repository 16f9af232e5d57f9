#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace veltro {

// One output of the platform's audio player: plays one local file at a time, once, and tells when a
// file reached its end. Tests use a fake, so nothing here needs a sound card.
class AudioChannel {
public:
    virtual ~AudioChannel() = default;
    // Gets the output ready ahead of the first sound. Playing opens it too when this was never called.
    virtual void open() {}
    virtual void stop() = 0;
    virtual void setVolume(double volume) = 0; // 0 … 1
    // Plays the file from its start, once. False when playing could not even start.
    virtual bool play(const QString& path) = 0;
    // Called each time a file has played to its end (not when it was stopped).
    virtual void setOnEnd(std::function<void()> onEnd) = 0;

    // The channel of the system's audio output. Opening the output is left to open() or the first sound,
    // so making the channel costs the start of the program nothing.
    [[nodiscard]] static std::unique_ptr<AudioChannel> system();
};

} // namespace veltro
