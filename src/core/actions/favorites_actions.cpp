/*
 * Edits the favourites list held in the app config, each action inside one store update that
 * copies the list, changes the copy and returns it, or returns none to leave the document as it
 * is. Adding goes through addFavoritePaths with a callable that draws new ids from the clock;
 * naming, renaming, moving and removing then find entries by id, or by path for a freshly named
 * add.
 */
#include "core/actions/favorites_actions.h"

#include "core/logic/links/favorites.h"
#include "core/store/record_id.h"

namespace veltro::FavoritesActions {
namespace {

// The id maker is handed over as a callable, so each entry addFavoritePaths creates can draw its
// own id from the clock.
QList<Favorite> withPaths(const QList<Favorite>& favorites, const QStringList& paths, const Clock& clock) {
    return addFavoritePaths(favorites, paths, [&] { return newId(clock); });
}

} // namespace

void addFavorites(ConfigStore& store, const QStringList& paths, const Clock& clock) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        return c.copyWith({.favorites = withPaths(c.favorites, paths, clock)});
    });
}

void addFavoriteNamed(ConfigStore& store, const QString& path, const QString& name, const Clock& clock) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        QList<Favorite> favorites = withPaths(c.favorites, {path}, clock);
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty()) {
            for (Favorite& f : favorites) {
                // Matched with isSamePath rather than ==, so the raw path still finds the entry
                // addFavoritePaths stored; only an entry with no name yet is named, so an existing
                // favourite keeps its own.
                if (f.name.isEmpty() && isSamePath(f.path, path))
                    f.name = trimmed;
            }
        }
        return c.copyWith({.favorites = favorites});
    });
}

void renameFavorite(ConfigStore& store, const QString& id, const QString& name) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        QList<Favorite> favorites = c.favorites;
        for (Favorite& f : favorites) {
            if (f.id == id)
                f.name = name;
        }
        return c.copyWith({.favorites = favorites});
    });
}

void moveFavorite(ConfigStore& store, const QString& id, qint64 offset) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        const auto& list = c.favorites;
        const auto found = std::find_if(list.cbegin(), list.cend(), [&](const Favorite& f) { return f.id == id; });
        if (found == list.cend())
            return std::nullopt;
        const qsizetype from = found - list.cbegin();
        // Compared without forming index + offset, so no offset can wrap around.
        if (offset < -from || offset > list.size() - 1 - from)
            return std::nullopt;
        QList<Favorite> favorites = list;
        // QList::move puts the item at index from + offset; with four favourites and the item at
        // index 1, offset 2 moves it to the end and offset -1 to the front.
        favorites.move(from, from + offset);
        return c.copyWith({.favorites = favorites});
    });
}

void removeFavorite(ConfigStore& store, const QString& id) {
    store.update([&](const AppConfig& c) -> std::optional<AppConfig> {
        QList<Favorite> favorites = c.favorites;
        favorites.removeIf([&](const Favorite& f) { return f.id == id; });
        return c.copyWith({.favorites = favorites});
    });
}

} // namespace veltro::FavoritesActions
