#pragma once

#include "core/model/school_settings.h"
#include "core/store/clock.h"

#include <QAbstractButton>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>

class QLineEdit;
class QScrollArea;
class QVariantAnimation;

namespace veltro {

class BoardLabel;
class FavoriteThumbnails;
class RoundIconButton;
class ToolPill;
class ToolShell;

// Where files and folders are dropped from the file manager; it lights up while a drag hovers over it.
class FavoritesDropZone final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavoritesDropZone)

public:
    static constexpr int kHeight = 118;

    // Gets the dropped files' paths, or without files the targets in the dropped text.
    explicit FavoritesDropZone(std::function<void(const QStringList&)> onDrop, QWidget* parent = nullptr);

    [[nodiscard]] bool isDragging() const { return m_dragging; }
    void setDragging(bool dragging);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::function<void(const QStringList&)> m_onDrop;
    bool m_dragging = false;
    qreal m_lit = 0; // 0 idle … 1 lit, animated between
    QVariantAnimation* m_animation;
};

// One favourite in the panel: its picture or kind, name and path; a tap opens it, the corner buttons
// rename and remove it.
class FavoritePanelTile final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavoritePanelTile)

public:
    static constexpr qreal kRatio = 1.8;

    FavoritePanelTile(const Favorite& favorite, QWidget* parent = nullptr);

    void setFavorite(const Favorite& favorite);
    [[nodiscard]] const Favorite& favorite() const { return m_favorite; }
    // A null image shows the kind's emoji.
    void setThumbnail(const QImage& thumbnail);
    [[nodiscard]] bool showsThumbnail() const { return !m_thumbnail.isNull(); }

Q_SIGNALS:
    void renameRequested();
    void removeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    Favorite m_favorite;
    QImage m_thumbnail;
    BoardLabel* m_name;
    BoardLabel* m_path;
    RoundIconButton* m_rename;
    RoundIconButton* m_remove;
};

// The places of the tiles in rows: a column per 270 px, two to five, each tile 1.8 times as wide as high.
// The grid holds no tiles of its own: the panel puts a tile only on the places in view.
class FavoritesGrid final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavoritesGrid)

public:
    static constexpr int kColumnWidth = 270;
    static constexpr int kGap = 12;

    explicit FavoritesGrid(QWidget* parent = nullptr);

    [[nodiscard]] static int columnsFor(int width);
    [[nodiscard]] int heightFor(int width) const;
    void setCount(qsizetype count);
    // The place of the i-th tile at the grid's width.
    [[nodiscard]] QRect placeOf(qsizetype i) const;
    // The first place and the one after the last whose row meets the band from `top` to `bottom`.
    [[nodiscard]] std::pair<qsizetype, qsizetype> placesWithin(int top, int bottom) const;

Q_SIGNALS:
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] int tileHeight() const;

    qsizetype m_count = 0;
};

// "즐겨찾기 폴더": collects files, folders, pasted pictures and addresses as favourites, and shows them as
// tiles that open, rename and remove them. Every change goes out through the callbacks.
class FavoritesPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavoritesPanel)

public:
    struct Inputs {
        QList<Favorite> favorites;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void(const QStringList&)> onAddPaths;
        std::function<void(const QString& path, const QString& name)> onAddNamed;
        std::function<void(const QString& id, const QString& name)> onRename;
        std::function<void(const QString& id)> onRemove;
        std::function<void()> onClose;
    };

    FavoritesPanel(Callbacks callbacks, const Inputs& inputs, const Clock& clock, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);

    // The ways of adding, as the buttons, keys and the drop zone call them.
    void addTargets(const QStringList& paths, const QString& source);
    void addAddress();
    void paste();
    void pickFiles();
    void pickFolder();
    void open(const Favorite& favorite);
    void rename(const Favorite& favorite);

    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] bool messageIsError() const { return m_messageIsError; }
    [[nodiscard]] bool isPasting() const { return m_pasting; }
    [[nodiscard]] FavoritesDropZone* dropZone() const { return m_dropZone; }
    [[nodiscard]] FavoriteThumbnails* thumbnails() const { return m_thumbnails; }
    [[nodiscard]] FavoritePanelTile* tile(const QString& id) const { return m_tiles.value(id); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void say(const QString& text, bool error = false);
    void setPasting(bool pasting);
    void fitGrid();
    // Makes the tiles of the places in view and lets go of the others: a thousand favourites cost only
    // the few tiles that fit on the screen.
    void placeTilesInView();
    [[nodiscard]] FavoritePanelTile* makeTile(const Favorite& favorite);

    Callbacks m_callbacks;
    Inputs m_inputs;
    const Clock& m_clock;
    ToolShell* m_shell;
    ToolPill* m_pastePill;
    FavoritesDropZone* m_dropZone;
    QLineEdit* m_address;
    QLineEdit* m_title;
    BoardLabel* m_messageLabel;
    BoardLabel* m_empty;
    QScrollArea* m_scroll;
    FavoritesGrid* m_grid;
    FavoriteThumbnails* m_thumbnails;
    QHash<QString, FavoritePanelTile*> m_tiles; // the tiles in view, by the favourite's id
    QString m_message;
    bool m_messageIsError = false;
    bool m_pasting = false;
};

} // namespace veltro
