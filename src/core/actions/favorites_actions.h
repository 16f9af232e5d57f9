#pragma once

#include "core/store/clock.h"
#include "core/store/config_store.h"

#include <QString>
#include <QStringList>

namespace veltro::FavoritesActions {

// Adds every cleaned path that is not a favourite yet.
void addFavorites(ConfigStore& store, const QStringList& paths, const Clock& clock);
// Adds the path like addFavorites and gives it the trimmed name unless it already has one.
void addFavoriteNamed(ConfigStore& store, const QString& path, const QString& name, const Clock& clock);
// The empty name brings back the file's own name.
void renameFavorite(ConfigStore& store, const QString& id, const QString& name);
// Moves the favourite by offset places; nothing happens when it would leave the list.
void moveFavorite(ConfigStore& store, const QString& id, qint64 offset);
void removeFavorite(ConfigStore& store, const QString& id);

} // namespace veltro::FavoritesActions
