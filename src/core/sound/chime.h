#pragma once

#include "core/logic/school_day/bells.h"

#include <QByteArray>
#include <vector>

// The bell sounds are not shipped as recordings: each one is rendered from a few notes into a
// 16-bit mono WAV file, so the board can ring without any audio asset.

namespace veltro {

inline constexpr int kChimeSampleRate = 44'100;
inline constexpr int kWavHeaderBytes = 44;
// The loudest sample of every chime file, a little below full scale.
inline constexpr double kChimePeak = 32'000.0;

enum class ChimeVoice { bell, sustained };

inline constexpr ChimeKind kAllChimeKinds[] = {ChimeKind::klass, ChimeKind::breakTime, ChimeKind::lunch,
                                               ChimeKind::timer};

// Length of the chime in seconds: its last note's end plus a short tail.
[[nodiscard]] double chimeSeconds(ChimeKind kind);
// The chime before normalisation, one value per sample at 44.1 kHz.
[[nodiscard]] std::vector<double> chimeSamples(ChimeKind kind);
// A complete WAV file of the chime, normalised so its loudest sample is ±32,000.
[[nodiscard]] QByteArray chimeWav(ChimeKind kind);

// The WAV layout for 16-bit mono samples at 44.1 kHz.
[[nodiscard]] QByteArray wavFile(const std::vector<qint16>& samples);

} // namespace veltro
