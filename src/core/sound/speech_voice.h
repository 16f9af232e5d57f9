#pragma once

#include "core/sound/speech.h"
#include "platform/private_folder.h"
#include "platform/process_starter.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace veltro {

// Reads an announcement aloud with the system's voices, without waiting for the speech to end.
// Failures are quiet: the class simply hears nothing.
class SpeechVoice {
public:
    virtual ~SpeechVoice() = default;
    virtual void speak(const QString& text, SpeechTone tone, double volume) = 0;

    // The Windows script host on Windows, espeak-ng elsewhere.
    [[nodiscard]] static std::unique_ptr<SpeechVoice> forThisSystem();
};

// Writes the announcement's own script and data files and starts the Windows script host on them.
class ScriptHostVoice final : public SpeechVoice {
public:
    ScriptHostVoice(FolderSource folder, ProcessStarter start);
    void speak(const QString& text, SpeechTone tone, double volume) override;

    // The script host's arguments for a script: batch mode keeps every window away.
    [[nodiscard]] static QStringList arguments(const QString& script);

private:
    FolderSource m_folder;
    ProcessStarter m_start;
};

// The Linux stand-in: espeak-ng with its Korean voice, the text passed as one argument after "--" so
// that no text can be read as an option. The text is spoken plain, without markup.
class EspeakVoice final : public SpeechVoice {
public:
    explicit EspeakVoice(ProcessStarter start);
    void speak(const QString& text, SpeechTone tone, double volume) override;

    [[nodiscard]] static QStringList arguments(const QString& text, SpeechTone tone, double volume);

private:
    ProcessStarter m_start;
};

} // namespace veltro
