#pragma once

#include "core/model/school_settings.h"
#include "features/settings/settings_section.h"

#include <QHash>

class QLineEdit;

namespace veltro {

class BoardLabel;
class FavoriteSettingsTile;
class FlowLayout;

// "즐겨찾기 파일": the favourites of the board's bottom line, added from the file chooser or a typed
// path, renamed in place, moved within the list and taken off it.
class FavoritesSection final : public SettingsSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavoritesSection)

public:
    explicit FavoritesSection(QWidget* parent);

private:
    void sync();
    void pick();
    void addTyped();

    QWidget* m_tilesBox;
    FlowLayout* m_tiles;
    BoardLabel* m_empty;
    // Kept by the favourite's id, so a name being typed keeps its caret and composition.
    QHash<QString, FavoriteSettingsTile*> m_byId;
    QLineEdit* m_path;
};

} // namespace veltro
