/*
 * Builds the two files of one spoken announcement: a fixed VBScript and a UTF-16 data file that
 * holds the volume, the rate and the speech markup. The text is escaped, its whitespace collapsed
 * and pauses inserted at commas and sentence ends; a leading silence and a pitch tag go before it,
 * and speechData puts the clamped volume and rate lines ahead of that. writeSpeechFiles names each
 * pair with a fresh UUID, writes the data before the script, and removes the data again when the
 * script cannot be written.
 */
#include "core/sound/speech.h"

#include "core/store/atomic_file.h"

#include <QDir>
#include <QRegularExpression>
#include <QUuid>
#include <cmath>

namespace veltro {
namespace {

constexpr int kLeadingSilenceMs = 300;
constexpr int kPauseMs = 260;
const QString kCrLf = QStringLiteral("\r\n");

// Keeps a tone within −10 … 10; for example, 15 becomes 10 and −12 becomes −10.
int clampTone(int value) {
    return std::clamp(value, -kSpeechToneLimit, kSpeechToneLimit);
}

// The data file lies next to the script, with ".txt" in place of ".vbs". The script removes both
// once it has read them, so announcements leave nothing behind. Errors end it quietly: no window
// may ever pop up on the classroom display.
const char* const kScriptLines[] = {
    "On Error Resume Next",
    "Set fso = CreateObject(\"Scripting.FileSystemObject\")",
    "dataPath = Left(WScript.ScriptFullName, Len(WScript.ScriptFullName) - 4) & \".txt\"",
    "Set f = fso.OpenTextFile(dataPath, 1, False, -1)",
    "volume = CInt(f.ReadLine)",
    "rate = CInt(f.ReadLine)",
    "markup = f.ReadAll",
    "f.Close",
    "fso.DeleteFile dataPath, True",
    "fso.DeleteFile WScript.ScriptFullName, True",
    "Set v = CreateObject(\"SAPI.SpVoice\")",
    "Set ko = v.GetVoices(\"Language=412\")",
    "If Not ko Is Nothing Then",
    "  If ko.Count > 0 Then Set v.Voice = ko.Item(0)",
    "End If",
    "v.Volume = volume",
    "v.Rate = rate",
    "v.Speak markup, 8",
};

} // namespace

// For example, "Lunch, then   class.  Go" becomes "Lunch<silence msec='260'/>then class.<silence
// msec='260'/>Go": commas are dropped, sentence marks are kept.
QString withPauses(const QString& text) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression breaks(QStringLiteral("\\s*[,\\x{060C}\\x{00B7}]\\s*|(?<=[.!?])\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    // Blank or whitespace-only text gives an empty string.
    const QString collapsed = QString(text).replace(spaces, QStringLiteral(" ")).trimmed();
    if (collapsed.isEmpty())
        return {};
    QStringList pieces;
    for (const QString& piece : collapsed.split(breaks)) {
        const QString trimmed = piece.trimmed();
        // Empty pieces are dropped, so consecutive commas give a single pause.
        if (!trimmed.isEmpty())
            pieces.append(trimmed);
    }
    return pieces.join(QStringLiteral("<silence msec='%1'/>").arg(kPauseMs));
}

QString escapeXml(const QString& text) {
    QString out = text;
    // '&' is replaced first, so the entities added for '<' and '>' are not escaped a second time.
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

QString speechXml(const QString& text, int pitch) {
    // The text is escaped before withPauses runs, so the silence tags it inserts stay markup.
    return QStringLiteral("<silence msec='%1'/><pitch middle='%2'/>").arg(kLeadingSilenceMs).arg(clampTone(pitch)) +
           withPauses(escapeXml(text));
}

int volumePercent(double volume) {
    // For example, 0.456 becomes 46; values outside 0 … 1 are clamped first.
    return static_cast<int>(std::round(std::clamp(volume, 0.0, 1.0) * 100.0));
}

QString speechScript() {
    QString script;
    for (const char* line : kScriptLines)
        script += QString::fromUtf8(line) + kCrLf;
    return script;
}

QString speechData(const QString& text, SpeechTone tone, int percent) {
    // The percentage is clamped again, since any int can be passed in.
    return QString::number(std::clamp(percent, 0, 100)) + kCrLf + QString::number(clampTone(tone.rate)) + kCrLf +
           speechXml(text, tone.pitch);
}

QByteArray utf16LeBytes(const QString& text) {
    QByteArray out;
    out.reserve(2 + 2 * text.size());
    const auto put = [&out](char16_t unit) {
        out.append(static_cast<char>(unit & 0xFF));
        out.append(static_cast<char>(unit >> 8));
    };
    // The byte-order mark comes first, then each code unit; a surrogate pair goes out as its two
    // units.
    put(u'\xFEFF');
    for (QChar c : text)
        put(c.unicode());
    return out;
}

std::optional<SpeechFiles> writeSpeechFiles(const QString& text, const QString& folder, SpeechTone tone,
                                            double volume) {
    // Blank text writes nothing.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // The Id128 form is 32 hex digits with no braces or hyphens, so it is usable in a file name.
    const QString stem = QDir(folder).filePath(QStringLiteral("say-") + QUuid::createUuid().toString(QUuid::Id128));
    SpeechFiles files{stem + QStringLiteral(".vbs"), stem + QStringLiteral(".txt")};
    // The data goes first: a script that exists always finds its text.
    if (!writeFileAtomically(files.data, utf16LeBytes(speechData(text, tone, volumePercent(volume)))))
        return std::nullopt;
    if (!writeFileAtomically(files.script, utf16LeBytes(speechScript()))) {
        // Removes the data file written just before, so a failed pair leaves nothing behind.
        QFile::remove(files.data);
        return std::nullopt;
    }
    return files;
}

} // namespace veltro
