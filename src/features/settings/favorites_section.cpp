/*
 * A settings section that shows the favourites as tiles in a flow layout, where each tile edits
 * its own favourite directly through FavoritesActions on the ConfigStore. Every edit goes store,
 * then ConfigStore::changed, then sync. sync re-lays the tiles in stored order but reuses them by
 * id, so a tile whose name is being typed survives the change its own keystroke causes. New
 * favourites come from a multi-file chooser or the typed path field, and both call addFavorites.
 */
#include "features/settings/favorites_section.h"

#include "core/actions/favorites_actions.h"
#include "core/data/open_on_computer.h"
#include "core/logic/links/favorites.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "core/theme/soft_button.h"
#include "features/common/file_chooser.h"
#include "features/common/flow_layout.h"
#include "features/settings/settings_tile.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr int kFavoriteGap = 10;
constexpr int kFavoriteBlockGap = 14;
constexpr qreal kFavoriteTileWidth = 200;
// The tile's width and height and the action side are in unscaled px; each sizeHint passes them
// through scaledPx so they follow the theme's scale.
constexpr qreal kFavoriteTileHeight = 179.2;
constexpr qreal kFavoriteIconPx = 28.8;
constexpr qreal kFavoritePathPx = 12;
constexpr qreal kFavoriteActionSide = 30.4;

// A small icon action of a favourite; disabled, it is faded and does nothing.
class FavoriteAction final : public QAbstractButton {
public:
    FavoriteAction(const QString& icon, const QString& label, QWidget* parent) : QAbstractButton(parent), m_icon(icon) {
        // The label is escaped so that a tooltip shown as rich text still shows it literally.
        setToolTip(label.toHtmlEscaped());
        setCursor(Qt::PointingHandCursor);
        repaintOnThemeChange(this);
    }
    [[nodiscard]] QSize sizeHint() const override {
        // A square whose side follows the theme's scale.
        const int side = qRound(scaledPx(kFavoriteActionSide, BoardTheme::of(this)));
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Only the pressed state draws a background; hover and rest show the bare icon.
        if (isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme.palette.softAccent);
            painter.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        // The icon takes 65% of the width and is centred. For example, a 30 px button gives a 19.5
        // px box inset 5.25 px on each side.
        const qreal side = width() * 0.65;
        const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
        paintIcon(painter, box, m_icon,
                  isEnabled() ? theme.palette.ink : withOpacity(theme.palette.mutedInk, 0.3));
    }

private:
    QString m_icon;
};

} // namespace

// One favourite: its kind, a name field, the full path and the four actions.
class FavoriteSettingsTile final : public QWidget {
public:
    FavoriteSettingsTile(const Favorite& favorite, ConfigStore& store, QWidget* parent)
        : QWidget(parent), m_id(favorite.id), m_path(favorite.path) {
        setObjectName(u"favorite-"_s + m_id);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 6);
        column->setSpacing(4);
        m_icon = new BoardLabel(favoriteIcon(m_path), kFavoriteIconPx, this);
        column->addWidget(m_icon);
        m_name = new QLineEdit(favorite.name, this);
        m_name->setObjectName(u"favorite-"_s + m_id + u"-name"_s);
        // The base name of the path is shown while the name is empty.
        m_name->setPlaceholderText(baseName(m_path));
        column->addWidget(m_name);
        m_where = new BoardLabel(m_path, kFavoritePathPx, this);
        m_where->setTone(BoardLabel::Tone::mutedInk);
        m_where->setMaxLines(2);
        // The path line shows at most two lines, so the full path is also given as an escaped
        // tooltip.
        m_where->setToolTip(m_path.toHtmlEscaped());
        column->addWidget(m_where, 1, Qt::AlignTop);
        auto* actions = new QHBoxLayout;
        actions->setSpacing(2);
        m_back = new FavoriteAction(u"chevron-left"_s, u"앞으로"_s, this);
        m_back->setObjectName(u"favorite-"_s + m_id + u"-back"_s);
        m_forward = new FavoriteAction(u"chevron-right"_s, u"뒤로"_s, this);
        m_forward->setObjectName(u"favorite-"_s + m_id + u"-forward"_s);
        auto* open = new FavoriteAction(u"open-new"_s, u"열어 보기"_s, this);
        open->setObjectName(u"favorite-"_s + m_id + u"-open"_s);
        auto* remove = new FavoriteAction(u"close"_s, u"빼기"_s, this);
        remove->setObjectName(u"favorite-"_s + m_id + u"-remove"_s);
        actions->addWidget(m_back);
        actions->addWidget(m_forward);
        actions->addStretch(1);
        actions->addWidget(open);
        actions->addWidget(remove);
        column->addLayout(actions);

        // The handlers keep a pointer to the store, so the store has to outlive the tile.
        ConfigStore* s = &store;
        // Each keystroke is stored as typed, untrimmed.
        connect(m_name, &QLineEdit::textEdited, this,
                [s, id = m_id](const QString& text) { FavoritesActions::renameFavorite(*s, id, text); });
        // Moves go one place toward the front (-1) or the back (+1) of the stored list; setEnds
        // disables each direction where the move has nowhere to go.
        connect(m_back, &QAbstractButton::clicked, this, [s, id = m_id] { FavoritesActions::moveFavorite(*s, id, -1); });
        connect(m_forward, &QAbstractButton::clicked, this,
                [s, id = m_id] { FavoritesActions::moveFavorite(*s, id, 1); });
        connect(remove, &QAbstractButton::clicked, this, [s, id = m_id] { FavoritesActions::removeFavorite(*s, id); });
        // The stored path is opened, and any answer is ignored.
        connect(open, &QAbstractButton::clicked, this, [this] { openOnThisComputerLater(m_path, this, {}); });
        repaintOnThemeChange(this);
    }

    // A single favourite is both first and last, so both of its move buttons are disabled.
    void setEnds(bool first, bool last) {
        m_back->setEnabled(!first);
        m_forward->setEnabled(!last);
    }

    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        return {qRound(scaledPx(kFavoriteTileWidth, theme)), qRound(scaledPx(kFavoriteTileHeight, theme))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme.palette.softAccent, 2));
        painter.setBrush(Qt::NoBrush);
        // The 2 px pen is inset by 1 px, so the stroke's outer half stays inside the widget rather
        // than being clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    }

private:
    QString m_id;
    QString m_path;
    BoardLabel* m_icon;
    QLineEdit* m_name;
    BoardLabel* m_where;
    FavoriteAction* m_back;
    FavoriteAction* m_forward;
};

FavoritesSection::FavoritesSection(QWidget* parent)
    : SettingsSection(u"favorites"_s, u"즐겨찾기 파일"_s,
                      u"알림판 아래 줄에 걸립니다. 수업 때 바탕 화면을 뒤지지 않고 한 번에 열어요."_s, parent) {
    auto* pickRow = new QHBoxLayout;
    pickRow->setSpacing(12);
    auto* pickButton = new SettingsTile(u"folder"_s, u"파일 고르기"_s, this);
    pickButton->setObjectName(u"favorite-pick"_s);
    pickButton->setOn(true);
    connect(pickButton, &QAbstractButton::clicked, this, &FavoritesSection::pick);
    pickRow->addWidget(pickButton);
    auto* note = new BoardLabel(
        u"여러 개를 한 번에 골라도 됩니다. 폴더를 걸고 싶으면 아래 칸에 자리를 붙여 넣으세요."_s, 15.2, this);
    note->setTone(BoardLabel::Tone::mutedInk);
    note->setMaxLines(2);
    pickRow->addWidget(note, 1);
    body()->addLayout(pickRow);
    body()->addSpacing(kFavoriteBlockGap);

    // Exactly one of this label and the tiles box is visible, as sync decides from whether the
    // list is empty.
    m_empty = new BoardLabel(u"아직 걸어 둔 파일이 없어요."_s, 16, this);
    m_empty->setTone(BoardLabel::Tone::mutedInk);
    body()->addWidget(m_empty);
    m_tilesBox = new QWidget(this);
    m_tiles = new FlowLayout(m_tilesBox, kFavoriteGap, kFavoriteGap);
    body()->addWidget(m_tilesBox);
    body()->addSpacing(kFavoriteBlockGap);

    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(10);
    m_path = new QLineEdit(this);
    m_path->setObjectName(u"favorite-path"_s);
    m_path->setPlaceholderText(u"주소나 파일을 넣어 주세요"_s);
    pathRow->addWidget(m_path, 1);
    auto* save = new SoftButton(u"저장"_s, this);
    save->setObjectName(u"favorite-path-save"_s);
    pathRow->addWidget(save);
    body()->addLayout(pathRow);
    connect(m_path, &QLineEdit::returnPressed, this, &FavoritesSection::addTyped);
    connect(save, &QAbstractButton::clicked, this, &FavoritesSection::addTyped);

    if (ConfigStore* store = services().stores.config)
        connect(store, &ConfigStore::changed, this, &FavoritesSection::sync);
    // Without a store, sync returns at once, and neither the empty label nor the tiles box changes
    // visibility.
    sync();
}

void FavoritesSection::sync() {
    ConfigStore* store = services().stores.config;
    if (!store)
        return;
    const QList<Favorite>& favorites = store->config().favorites;
    m_empty->setVisible(favorites.isEmpty());
    m_tilesBox->setVisible(!favorites.isEmpty());
    // Tiles of favourites that went are dropped; the others stay as they are, in the stored order.
    QSet<QString> kept;
    for (const Favorite& favorite : favorites)
        kept.insert(favorite.id);
    // Taking the layout items out deletes only the items, not the tiles. Re-adding them below in
    // stored order is how a move shows up.
    while (m_tiles->count() > 0)
        delete m_tiles->takeAt(0);
    for (auto it = m_byId.begin(); it != m_byId.end();) {
        if (kept.contains(it.key())) {
            ++it;
        } else {
            // Hiding removes the tile from view at once, while deleteLater keeps the object alive
            // until control returns to the event loop, in case sync was reached from one of that
            // tile's own handlers, such as its remove click.
            it.value()->hide();
            it.value()->deleteLater();
            it = m_byId.erase(it);
        }
    }
    for (qsizetype i = 0; i < favorites.size(); ++i) {
        const Favorite& favorite = favorites.at(i);
        // QHash::value answers nullptr for an id that has no tile yet.
        FavoriteSettingsTile* tile = m_byId.value(favorite.id);
        if (!tile) {
            tile = new FavoriteSettingsTile(favorite, *store, m_tilesBox);
            m_byId.insert(favorite.id, tile);
            // A tile created after its parent is shown stays hidden unless shown explicitly.
            tile->show();
        }
        // The ends are found by comparing ids. With ids a, b and c, a gets (true, false), b
        // (false, false) and c (false, true).
        tile->setEnds(favorite.id == favorites.first().id, favorite.id == favorites.last().id);
        m_tiles->addWidget(tile);
    }
    // Asks the surrounding layout to recompute the box's size after tiles were added, removed or
    // reordered.
    m_tilesBox->updateGeometry();
}

void FavoritesSection::pick() {
    chooseFiles(this,
                {.kind = FileChoice::Kind::openFiles,
                 .purpose = u"choose-favorites"_s,
                 .title = u"파일 고르기"_s,
                 .nameFilters = {u"수업 자료 (*)"_s},
                 .proposedName = {},
                 .acceptLabel = {}},
                [this](const QStringList& paths) {
                    if (ConfigStore* store = services().stores.config)
                        FavoritesActions::addFavorites(*store, paths, *services().clock);
                });
}

void FavoritesSection::addTyped() {
    const QString path = normalizePath(m_path->text());
    // Blank input returns early and leaves the field as it is. Otherwise the field is cleared even
    // when there is no store.
    if (path.isEmpty())
        return;
    if (ConfigStore* store = services().stores.config)
        FavoritesActions::addFavorites(*store, {path}, *services().clock);
    m_path->clear();
}

} // namespace veltro
