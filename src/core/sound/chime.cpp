/*
 * Renders each chime kind from a fixed note list into samples and then into a 16-bit mono WAV
 * file. notesOf picks the note table and voiceOf the envelope shape. chimeSamples adds three
 * partials per note, each shaped by envelope, into a buffer sized by chimeSeconds. chimeWav scales
 * that buffer so its largest magnitude becomes kChimePeak, rounds it to 16-bit values and passes
 * them to wavFile, which puts the 44-byte RIFF header in front. Nothing here depends on outside
 * state, so a kind yields the same bytes on each call, and a stored file can be compared with them
 * byte for byte.
 */
#include "core/sound/chime.h"

#include <QtEndian>
#include <cmath>
#include <numbers>
#include <span>

namespace veltro {
namespace {

// One note of a chime. Its samples begin at round(at × 44,100) and last round(dur × 44,100)
// samples.
struct Note {
    double at;   // seconds from the start of the chime
    double dur;  // seconds
    double freq; // Hz
};

// One overtone added to every note: its amplitude before normalisation and its frequency as a
// multiple of the note's.
struct Partial {
    double level;
    double ratio; // of the note's frequency
};

// Notes in a table may overlap in time, and their samples are summed.
constexpr Note kKlassNotes[] = {{0.0, 1.0, 659.25}, {0.45, 1.6, 523.25}};
constexpr Note kBreakNotes[] = {{0.0, 0.8, 523.25}, {0.32, 1.2, 659.25}};
constexpr Note kLunchNotes[] = {{0.0, 0.6, 523.25}, {0.26, 0.6, 659.25}, {0.52, 1.6, 783.99}};
// Eight overlapping two-note chords: the low voice first, then the high voice.
constexpr Note kTimerNotes[] = {
    {0.0, 1.3, 146.83}, {1.2, 1.3, 220.0},  {2.4, 1.3, 246.94}, {3.6, 1.3, 185.0},
    {4.8, 1.3, 196.0},  {6.0, 1.3, 146.83}, {7.2, 1.3, 196.0},  {8.4, 1.5, 220.0},
    {0.0, 1.3, 739.99}, {1.2, 1.3, 659.25}, {2.4, 1.3, 587.33}, {3.6, 1.3, 554.37},
    {4.8, 1.3, 493.88}, {6.0, 1.3, 440.0},  {7.2, 1.3, 493.88}, {8.4, 1.5, 554.37},
};

// The third partial sits slightly sharp of the third harmonic, which keeps the bell from sounding hollow.
constexpr Partial kPartials[] = {{0.55, 1.0}, {0.16, 2.0}, {0.06, 3.01}};

// Silence after the last note ends, 2,205 samples at 44.1 kHz.
constexpr double kTailSeconds = 0.05;
// Bell notes rise linearly over their first 15 ms before they decay.
constexpr double kBellAttack = 0.015;
// The amplitude every bell partial has decayed to at its note's end, whatever its starting level.
constexpr double kBellFloor = 0.0001;
// A sustained note rises linearly over 60 ms and falls linearly over its last 0.35 s.
constexpr double kSustainAttack = 0.06;
constexpr double kSustainRelease = 0.35;

// An enum value outside the four cases yields an empty span, and with it a silent chime made of
// the tail alone.
std::span<const Note> notesOf(ChimeKind kind) {
    switch (kind) {
    case ChimeKind::klass:
        return kKlassNotes;
    case ChimeKind::breakTime:
        return kBreakNotes;
    case ChimeKind::lunch:
        return kLunchNotes;
    case ChimeKind::timer:
        return kTimerNotes;
    }
    return {};
}

// Only the timer chime uses the sustained voice; every other kind rings as a bell.
ChimeVoice voiceOf(ChimeKind kind) {
    return kind == ChimeKind::timer ? ChimeVoice::sustained : ChimeVoice::bell;
}

// Amplitude of one partial t seconds into a note of length dur. For example, a sustained note with
// dur 1.3 at t 1.0 is in its release: (0.3 / 0.35) × level ≈ 0.857 × level.
double envelope(ChimeVoice voice, double level, double t, double dur) {
    if (voice == ChimeVoice::sustained) {
        if (t < kSustainAttack)
            return level * t / kSustainAttack;
        if (dur - t >= kSustainRelease)
            return level;
        // The clamp keeps the factor within 0 … 1.
        return level * std::clamp((dur - t) / kSustainRelease, 0.0, 1.0);
    }
    // Bell example: level 0.55, dur 1.0, t 0.5 gives 0.55 × exp(ln(0.0001 / 0.55) × 0.485 / 0.985)
    // ≈ 0.0079.
    if (t < kBellAttack)
        return level * t / kBellAttack;
    // Decays so that every partial reaches the same small absolute amplitude at the note's end.
    return level * std::exp(std::log(kBellFloor / level) / (dur - kBellAttack) * (t - kBellAttack));
}

// Appends the two bytes of the value, low byte first, as the WAV layout needs.
void putLe16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

// Appends the four bytes of the value, low byte first.
void putLe32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

double chimeSeconds(ChimeKind kind) {
    double end = 0.0;
    for (const Note& note : notesOf(kind))
        end = std::max(end, note.at + note.dur);
    return end + kTailSeconds;
}

std::vector<double> chimeSamples(ChimeKind kind) {
    // Rounds up, so the buffer covers the whole duration including the tail.
    const auto n = static_cast<std::size_t>(std::ceil(chimeSeconds(kind) * kChimeSampleRate));
    std::vector<double> samples(n, 0.0);
    const ChimeVoice voice = voiceOf(kind);
    for (const Note& note : notesOf(kind)) {
        // Start and length are both rounded to the nearest sample.
        const auto start = static_cast<std::size_t>(std::round(note.at * kChimeSampleRate));
        const auto count = static_cast<std::size_t>(std::round(note.dur * kChimeSampleRate));
        for (const Partial& partial : kPartials) {
            const double omega = 2.0 * std::numbers::pi * note.freq * partial.ratio;
            // The second bound stops a note that would run past the buffer.
            for (std::size_t j = 0; j < count && start + j < n; ++j) {
                const double t = static_cast<double>(j) / kChimeSampleRate;
                // The phase comes from the sample index within the note, so every partial starts
                // at zero phase on the note's first sample.
                samples[start + j] += std::sin(omega / kChimeSampleRate * static_cast<double>(j)) *
                                      envelope(voice, partial.level, t, note.dur);
            }
        }
    }
    return samples;
}

QByteArray chimeWav(ChimeKind kind) {
    const std::vector<double> samples = chimeSamples(kind);
    double peak = 0.0;
    for (double s : samples)
        peak = std::max(peak, std::abs(s));
    // A buffer that is all zeros gets gain 0 and so avoids a division by zero.
    const double gain = peak > 0.0 ? kChimePeak / peak : 0.0;
    std::vector<qint16> pcm;
    pcm.reserve(samples.size());
    for (double s : samples)
        pcm.push_back(static_cast<qint16>(std::clamp(std::round(s * gain), -32'768.0, 32'767.0)));
    return wavFile(pcm);
}

// The 44-byte header is the RIFF tag and size, "WAVE", a 16-byte fmt block and the data tag and
// size. For example, 100 samples give 200 data bytes and a RIFF size of 236.
QByteArray wavFile(const std::vector<qint16>& samples) {
    constexpr quint16 kPcmFormat = 1;
    constexpr quint16 kChannels = 1;
    constexpr quint16 kBitsPerSample = 16;
    constexpr quint16 kBlockAlign = kChannels * kBitsPerSample / 8;
    constexpr quint32 kFormatBlockBytes = 16;
    const auto dataBytes = static_cast<quint32>(samples.size() * kBlockAlign);

    QByteArray out;
    out.reserve(kWavHeaderBytes + static_cast<qsizetype>(dataBytes));
    out.append("RIFF");
    // The RIFF size counts everything after its own 8 bytes: the remaining 36 header bytes plus
    // the data.
    putLe32(out, dataBytes + 36);
    out.append("WAVE");
    out.append("fmt ");
    putLe32(out, kFormatBlockBytes);
    putLe16(out, kPcmFormat);
    putLe16(out, kChannels);
    putLe32(out, kChimeSampleRate);
    // Byte rate: 44,100 × 2 = 88,200 bytes per second.
    putLe32(out, kChimeSampleRate * kBlockAlign);
    putLe16(out, kBlockAlign);
    putLe16(out, kBitsPerSample);
    out.append("data");
    putLe32(out, dataBytes);
    for (qint16 s : samples)
        putLe16(out, static_cast<quint16>(s));
    return out;
}

} // namespace veltro
