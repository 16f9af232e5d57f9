#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Spoken announcements on Windows go through the script host and the installed speech voices. The
// announcement text may come from outside (the NEIS service, the teacher), so it never becomes part of
// a script: a fixed script reads it from a data file next to itself. Each announcement gets its own
// pair of files, so a second one cannot change the first while its script still runs.

namespace veltro {

// Voice pitch and speed, each −10 … 10 (values beyond are clamped when used).
struct SpeechTone {
    int pitch = -2;
    int rate = -2;
    friend bool operator==(const SpeechTone&, const SpeechTone&) = default;
};

inline constexpr int kSpeechToneLimit = 10;

// The text with collapsed whitespace and a short pause at every comma and after every sentence end,
// in the speech engine's markup. Expects text that is already escaped.
[[nodiscard]] QString withPauses(const QString& text);
// Escapes the characters that would otherwise be read as speech markup.
[[nodiscard]] QString escapeXml(const QString& text);
// The speech markup of an announcement: a short silence, the pitch, and the text with its pauses.
[[nodiscard]] QString speechXml(const QString& text, int pitch);
// Volume 0 … 1 as a whole percentage.
[[nodiscard]] int volumePercent(double volume);

// The script the script host runs for every announcement. It holds no part of the announcement.
[[nodiscard]] QString speechScript();
// What the script reads: the volume percentage, the rate and the speech markup, one a line.
[[nodiscard]] QString speechData(const QString& text, SpeechTone tone, int volumePercent);

// A byte-order mark and the UTF-16 code units of the text, low byte first.
[[nodiscard]] QByteArray utf16LeBytes(const QString& text);

// The two files of one announcement; the data file sits next to the script under the same name.
struct SpeechFiles {
    QString script;
    QString data;
};

// Writes the files of one announcement into `folder` under a name no other announcement uses.
// Nothing for a blank text or when a file cannot be written.
[[nodiscard]] std::optional<SpeechFiles> writeSpeechFiles(const QString& text, const QString& folder, SpeechTone tone,
                                                          double volume);

} // namespace veltro
