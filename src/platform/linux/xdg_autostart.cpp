/*
 * Reads, writes and removes the program's autostart desktop entry in one folder, the only state an
 * entry keeps. write builds the Exec value with execValue, which quotes the path, escapes it as a
 * command argument, doubles each % and then escapes the whole value as a desktop-entry string.
 * read undoes the two layers with programOfExec and returns the program wrapped in double quotes,
 * the same form the Windows entry stores.
 */
#include "platform/linux/xdg_autostart.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace veltro {
namespace {

const QString kFileName = QStringLiteral("veltro.desktop");
const QString kExecKey = QStringLiteral("Exec=");
// read asks for one byte more than this, so that a longer file can be told apart from one of
// exactly this size.
constexpr qint64 kMaxEntryBytes = 64 * 1024;

// Characters that a quoted argument must escape with a backslash.
bool needsArgEscape(QChar c) {
    return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\');
}

// The escapes of every text value in a desktop entry.
QString escapeValue(const QString& text) {
    // Each character is handled on its own, so a backslash is never escaped twice. For example,
    // C:\a becomes C:\\a. Spaces stay as they are.
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

// Reverses escapeValue and also accepts \s for a space. A trailing lone backslash or any other
// escape makes the whole value malformed, so read then reports no entry. For example, a\sb gives
// "a b".
std::optional<QString> unescapeValue(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\')) {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case u'\\':
            out += QLatin1Char('\\');
            break;
        case u'n':
            out += QLatin1Char('\n');
            break;
        case u'r':
            out += QLatin1Char('\r');
            break;
        case u't':
            out += QLatin1Char('\t');
            break;
        case u's':
            out += QLatin1Char(' ');
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

} // namespace

XdgAutostartEntry::XdgAutostartEntry(QString folder) : m_folder(std::move(folder)) {}

QString XdgAutostartEntry::defaultFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart"));
}

QString XdgAutostartEntry::filePath() const {
    return QDir(m_folder).filePath(kFileName);
}

// Traced: /a$b becomes "/a\$b" after quoting, and escapeValue then doubles that backslash, giving
// "/a\\$b". /50%x becomes "/50%%x".
QString XdgAutostartEntry::execValue(const QString& executable) {
    QString quoted = QStringLiteral("\"");
    for (QChar c : executable) {
        if (needsArgEscape(c))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%'); // a lone % would start a field code
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // The argument escape is applied first and the string escape second; programOfExec must strip
    // them in the reverse order.
    return escapeValue(quoted);
}

std::optional<QString> XdgAutostartEntry::programOfExec(const QString& value) {
    const std::optional<QString> unescaped = unescapeValue(value);
    if (!unescaped)
        return std::nullopt;
    const QString& line = *unescaped;
    QString program;
    qsizetype i = 0;
    // In the quoted form a backslash takes the next character literally. Traced: the unescaped
    // "/a\$b" gives /a$b.
    if (line.startsWith(QLatin1Char('"'))) {
        for (i = 1; i < line.size() && line[i] != QLatin1Char('"'); ++i) {
            if (line[i] == QLatin1Char('\\') && i + 1 < line.size())
                ++i;
            program += line[i];
        }
        // The loop reached the end without finding the closing quote.
        if (i == line.size())
            return std::nullopt; // no closing quote
    } else {
        // In the unquoted form the program is the first word, and anything after the first space
        // is ignored.
        for (; i < line.size() && line[i] != QLatin1Char(' '); ++i)
            program += line[i];
    }
    // Undoes the doubled percent signs after quoting is removed, so /50%%x gives /50%x.
    program.replace(QStringLiteral("%%"), QStringLiteral("%"));
    if (program.isEmpty())
        return std::nullopt;
    return program;
}

std::optional<StartupValue> XdgAutostartEntry::read() {
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A file larger than any entry the program writes is not read at all.
    const QByteArray bytes = file.read(kMaxEntryBytes + 1);
    if (bytes.size() > kMaxEntryBytes)
        return std::nullopt;
    std::optional<QString> program;
    // Splitting on \n and trimming each line also drops a \r left by CRLF line ends. Group headers
    // are not checked, so a key counts in any group.
    for (const QString& raw : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // Hidden=true ends the read with nothing, even when an Exec line was already found.
        if (line == QStringLiteral("Hidden=true"))
            return std::nullopt; // switched off by the desktop's own start-up settings
        // A malformed Exec value leaves program empty, so a later Exec line is still tried. The
        // first one that parses wins.
        if (line.startsWith(kExecKey) && !program)
            program = programOfExec(line.mid(kExecKey.size()).trimmed());
    }
    if (!program)
        return std::nullopt;
    return StartupValue{.plainText = true, .command = QLatin1Char('"') + *program + QLatin1Char('"')};
}

bool XdgAutostartEntry::write(const QString& executable) {
    // mkpath also creates any missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(m_folder))
        return false;
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Veltro\n") +
                         kExecKey + execValue(executable) + QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
    // Written beside the entry and renamed over it, so a failed write leaves the old entry whole.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    // The file is committed only when every byte was written. An uncommitted QSaveFile discards
    // its temporary file.
    return file.write(bytes) == bytes.size() && file.commit();
}

bool XdgAutostartEntry::remove() {
    // Also false when there was no entry to remove.
    return QFile::remove(filePath());
}

} // namespace veltro
