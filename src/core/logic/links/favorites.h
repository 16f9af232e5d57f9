#pragma once

#include "core/model/school_settings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Rules of the favourites bar: cleaning pasted paths, telling whether two paths name the same file,
// folder or address, adding without duplicates, and the name and icon shown for a favourite.

namespace veltro {

// The path trimmed and, when Explorer copied it in double quotes, without them.
[[nodiscard]] QString normalizePath(const QString& text);
// Whether both name the same thing, ignoring case, doubled or forward separators and trailing ones.
// A blank first path is the same as nothing.
[[nodiscard]] bool isSamePath(const QString& a, const QString& b);
// The favourites followed by a new favourite for each cleaned path not yet among them; `makeId`
// gives each new favourite its id.
[[nodiscard]] QList<Favorite> addFavoritePaths(const QList<Favorite>& favorites, const QStringList& paths,
                                               const std::function<QString()>& makeId);
// The last part of a path or address, trailing separators ignored. Every place that shows or derives
// a file name goes through this one, so "D:/사진/" and "D:/사진" name the same folder.
[[nodiscard]] QString baseName(const QString& path);
// The lower-case extension of the last part, or the empty text.
[[nodiscard]] QString extOf(const QString& path);
// The favourite's own name, else its file name without the extension.
[[nodiscard]] QString favoriteName(const Favorite& favorite);
// The emoji shown for the kind of file the path names.
[[nodiscard]] QString favoriteIcon(const QString& path);

} // namespace veltro
