/*
 * Speaks announcements by starting a separate process and never waiting for it to end.
 * SpeechVoice::forThisSystem picks the voice when the program is built. On Windows,
 * ScriptHostVoice asks its folder source for a folder, has writeSpeechFiles put a script and a
 * data file there, and starts the script host in batch mode on that script. Elsewhere, EspeakVoice
 * turns the tone and volume into espeak-ng options and passes the collapsed text as the last
 * argument. Blank text, a missing folder, unwritten files or a failed start all end the call
 * without a sound or an error.
 */
#include "core/sound/speech_voice.h"

#include "core/sound/sound_folder.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace veltro {
namespace {

const QString kScriptHost = QStringLiteral("wscript.exe");
const QString kEspeak = QStringLiteral("espeak-ng");

// espeak-ng's own middle values; the tone's −10 … 10 spreads around them like the Windows voices.
constexpr int kEspeakMiddlePitch = 50;
constexpr int kEspeakPitchStep = 4;
constexpr double kEspeakMiddleWordsPerMinute = 175.0;
// Rate 5 gives 175 × 3^(5/10) ≈ 303.1, which rounds to 303 words per minute; rate −10 gives 175 /
// 3 ≈ 58. Pitch −10 gives 50 − 40 = 10, and pitch 10 gives 90.
constexpr double kRateFactorAtLimit = 3.0; // a rate of ±10 is three times faster or slower

} // namespace

std::unique_ptr<SpeechVoice> SpeechVoice::forThisSystem() {
#ifdef Q_OS_WIN
    return std::make_unique<ScriptHostVoice>(&soundFolder, detachedProcessStarter());
#else
    return std::make_unique<EspeakVoice>(detachedProcessStarter());
#endif
}

ScriptHostVoice::ScriptHostVoice(FolderSource folder, ProcessStarter start)
    : m_folder(std::move(folder)), m_start(std::move(start)) {}

QStringList ScriptHostVoice::arguments(const QString& script) {
    return {script, QStringLiteral("//B"), QStringLiteral("//Nologo")};
}

void ScriptHostVoice::speak(const QString& text, SpeechTone tone, double volume) {
    if (text.trimmed().isEmpty())
        return;
    const std::optional<QString> folder = m_folder();
    if (!folder)
        return;
    const std::optional<SpeechFiles> files = writeSpeechFiles(text, *folder, tone, volume);
    if (!files)
        return;
    // Only a start that failed means nothing will read the files, so only then are both removed.
    // Once the host has started, the files are left where they are.
    if (!m_start(kScriptHost, arguments(files->script))) {
        QFile::remove(files->script);
        QFile::remove(files->data);
    }
}

EspeakVoice::EspeakVoice(ProcessStarter start) : m_start(std::move(start)) {}

QStringList EspeakVoice::arguments(const QString& text, SpeechTone tone, double volume) {
    // The Unicode option makes the pattern also match non-ASCII whitespace, so line breaks and
    // wide spaces each become one plain space before the trim.
    static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    const int pitch = std::clamp(tone.pitch, -kSpeechToneLimit, kSpeechToneLimit);
    const int rate = std::clamp(tone.rate, -kSpeechToneLimit, kSpeechToneLimit);
    const auto wordsPerMinute = static_cast<int>(
        std::lround(kEspeakMiddleWordsPerMinute * std::pow(kRateFactorAtLimit, rate / double(kSpeechToneLimit))));
    return {QStringLiteral("-v"), QStringLiteral("ko"),
            QStringLiteral("-a"), QString::number(volumePercent(volume)),
            QStringLiteral("-s"), QString::number(wordsPerMinute),
            QStringLiteral("-p"), QString::number(kEspeakMiddlePitch + pitch * kEspeakPitchStep),
            QStringLiteral("--"), QString(text).replace(spaces, QStringLiteral(" ")).trimmed()};
}

void EspeakVoice::speak(const QString& text, SpeechTone tone, double volume) {
    if (text.trimmed().isEmpty())
        return;
    (void)m_start(kEspeak, arguments(text, tone, volume));
}

} // namespace veltro
