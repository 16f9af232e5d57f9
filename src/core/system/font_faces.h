#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

// Family names and Hangul coverage of the faces in a TrueType or OpenType font file or collection,
// read for the settings page's font list. Font files are untrusted: damaged ones give no faces.

namespace veltro {

// The names of one face of a font file.
struct FontFace {
    QStringList otherNames{}; // further family names, without repeats and without `family`
    QString family{};
    QString koreanName{}; // the name a Korean system shows for it; falls back to `family`
    bool hasHangul = false;
    friend bool operator==(const FontFace&, const FontFace&) = default;
};

// A failed read of a font file, thrown by range readers.
class FontReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads up to `count` bytes starting at `position` (a short answer means the file ended there);
// a failed read throws FontReadError, a std::exception.
using FontRangeReader = std::function<QByteArray(qint64 position, qint64 count)>;

// The faces of the file of `size` bytes, in file order; nothing when the file is not a font that can
// be read or anything in it is out of range. Reads only the headers and the "name" and "OS/2" tables.
[[nodiscard]] QList<FontFace> readFontFaces(const FontRangeReader& read, qint64 size);
// The same for a file on disk; nothing when it cannot be opened.
[[nodiscard]] QList<FontFace> readFontFileFaces(const QString& path);

} // namespace veltro
