/*
 * Cleans pasted paths, compares paths through a normalised key, and appends favourites without
 * duplicates. It also derives the shown name and icon from the last part of a path. pathKey builds
 * on normalizePath, and baseName feeds extOf, favoriteName and favoriteIcon.
 */
#include "core/logic/links/favorites.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace veltro {
namespace {

// Whitespace, quotes, separator runs and case do not tell two paths apart.
QString pathKey(const QString& path) {
    static const QRegularExpression separators(u"[\\\\/]+"_s);
    QString key = normalizePath(path);
    // For example, "\"D:/사진//\"" becomes "D:/사진//", then "D:\사진\", and after the chop below
    // "d:\사진" in lower case.
    key.replace(separators, u"\\"_s);
    while (key.endsWith(u'\\'))
        key.chop(1);
    return key.toLower();
}

// The position of the dot before an extension, or -1 when the name has none (a leading dot starts
// a hidden file's name, not an extension).
qsizetype extensionDot(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // ".bashrc" has its only dot at 0 and so has no extension. "a.tar.gz" uses the last dot,
    // giving "gz".
    return dot > 0 ? dot : -1;
}

struct IconRow {
    QStringList extensions;
    QString icon;
};

} // namespace

QString normalizePath(const QString& text) {
    const QString trimmed = text.trimmed();
    // Quotes are stripped only when both ends have one. A lone quote character stays, and the
    // inside is trimmed again.
    if (trimmed.size() >= 2 && trimmed.startsWith(u'"') && trimmed.endsWith(u'"'))
        return trimmed.mid(1, trimmed.size() - 2).trimmed();
    return trimmed;
}

bool isSamePath(const QString& a, const QString& b) {
    const QString key = pathKey(a);
    // An empty key on the first path never matches, so two blank paths are not the same.
    return !key.isEmpty() && key == pathKey(b);
}

QList<Favorite> addFavoritePaths(const QList<Favorite>& favorites, const QStringList& paths,
                                 const std::function<QString()>& makeId) {
    QList<Favorite> out = favorites;
    // Each path is checked against out, including favourites just added, so repeats within paths
    // are added once in their first spelling. makeId is called only for a new favourite.
    for (const QString& raw : paths) {
        const QString path = normalizePath(raw);
        if (path.isEmpty())
            continue;
        const bool present =
            std::any_of(out.cbegin(), out.cend(), [&](const Favorite& f) { return isSamePath(f.path, path); });
        if (!present)
            out.append(Favorite{.id = makeId(), .path = path, .name = {}});
    }
    return out;
}

QString baseName(const QString& path) {
    qsizetype end = path.size();
    // "D:/사진/" ends before the slash and gives "사진". A path made only of separators gives empty
    // text.
    while (end > 0 && (path.at(end - 1) == u'\\' || path.at(end - 1) == u'/'))
        --end;
    const QString trimmed = path.left(end);
    // With no separator both searches give -1, so cut + 1 is 0 and the whole text is kept. Mixed
    // separators take the later one.
    const qsizetype cut = std::max(trimmed.lastIndexOf(u'\\'), trimmed.lastIndexOf(u'/'));
    return trimmed.mid(cut + 1);
}

QString extOf(const QString& path) {
    const QString name = baseName(path);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

QString favoriteName(const Favorite& favorite) {
    const QString name = favorite.name.trimmed();
    if (!name.isEmpty())
        return name;
    const QString base = baseName(favorite.path);
    const qsizetype dot = extensionDot(base);
    // "report.final.pdf" gives "report.final", while ".env" is kept whole.
    return dot < 0 ? base : base.left(dot);
}

QString favoriteIcon(const QString& path) {
    static const QList<IconRow> rows = {
        {{u"ppt"_s, u"pptx"_s, u"show"_s, u"key"_s}, u"\U0001F4FD\uFE0F"_s},
        {{u"xls"_s, u"xlsx"_s, u"csv"_s, u"cell"_s}, u"\U0001F4CA"_s},
        {{u"pdf"_s}, u"\U0001F4D5"_s},
        {{u"png"_s, u"jpg"_s, u"jpeg"_s, u"gif"_s, u"bmp"_s, u"webp"_s, u"svg"_s}, u"\U0001F5BC\uFE0F"_s},
        {{u"mp4"_s, u"avi"_s, u"mkv"_s, u"mov"_s, u"wmv"_s}, u"\U0001F3AC"_s},
        {{u"mp3"_s, u"wav"_s, u"m4a"_s, u"ogg"_s}, u"\U0001F3B5"_s},
        {{u"zip"_s, u"7z"_s, u"rar"_s, u"alz"_s}, u"\U0001F5DC\uFE0F"_s},
        {{u"lnk"_s, u"url"_s, u"website"_s}, u"\U0001F517"_s},
    };
    const QString ext = extOf(path);
    // A name without an extension, such as a folder, gets its own icon. Extensions in no row get
    // the final fallback.
    if (ext.isEmpty())
        return u"\U0001F4C1"_s;
    // Rows are checked in order, and the first row listing the extension wins.
    for (const IconRow& row : rows) {
        if (row.extensions.contains(ext))
            return row.icon;
    }
    return u"\U0001F4C4"_s;
}

} // namespace veltro
