#pragma once

#include "core/logic/classroom/board_layout.h"
#include "core/model/board_card_layout.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace veltro {

class LongPressFilter;
class Timers;

// ---- the grid's geometry: 32 × 16 cells with gaps of 8 and no margin

namespace board_grid {

inline constexpr qreal kGap = 8;
inline constexpr qreal kEditBarHeight = 38;
inline constexpr qreal kHandleThickness = 18;
inline constexpr qreal kHandleTopOffset = 42; // the side handles start below the edit bar
inline constexpr qreal kHandleSideInset = 22; // the top and bottom handles stop short of the corners
inline constexpr qreal kMiddleZone = 48;      // half the width of the top and bottom drag zones
inline constexpr QRgb kFitsColor = 0xFF2E9E5B;

struct CellSize {
    qreal width = 0;
    qreal height = 0;
    [[nodiscard]] qreal columnStep() const { return width + kGap; }
    [[nodiscard]] qreal rowStep() const { return height + kGap; }
    friend bool operator==(const CellSize&, const CellSize&) = default;
};

enum class Edge { none, left, right, top, bottom };

[[nodiscard]] CellSize cellSizeFor(QSizeF area);
[[nodiscard]] QRectF cardRect(const BoardCardLayout& layout, CellSize cell);
// The factor a card's theme is scaled by: never above 1 and never below 0.55.
[[nodiscard]] qreal cardScale(QSizeF slot);
// Which gesture a drag starting at `p` inside a card of `size` makes: an edge, or none for a move.
[[nodiscard]] Edge edgeAt(QPointF p, QSizeF size);
// The whole cells a drag of `distance` pixels covers at `step` pixels per cell (0 without a step).
[[nodiscard]] qint64 cellsFor(qreal distance, qreal step);
// The target column (or row) for a card whose top-left corner is asked at `position`.
[[nodiscard]] qint64 targetCell(qreal position, qreal step, qint64 span, qint64 cells);
// "+2칸" when the card grows by two cells, "-1칸" when it shrinks by one; empty without a change.
[[nodiscard]] QString badgeText(Edge edge, qint64 change);
// The seed of a card's wobble: stable for an id during a run.
[[nodiscard]] uint wobbleSeed(const QString& id);

} // namespace board_grid

// The cards of the board on the 32 × 16 grid, and their layout editor: in edit mode the cards wobble,
// carry an edit bar, can be dragged to other cells, resized by their four edges or a size menu, and
// hidden. The grid never changes the document: it reports gestures and the page decides.
class BoardGrid final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoardGrid)

public:
    struct Item {
        BoardCardLayout layout;
        QString label;
        QWidget* child = nullptr; // the card, kept by the grid's slot while it is an item
        friend bool operator==(const Item&, const Item&) = default;
    };

    struct Callbacks {
        std::function<void(const QString& id, qint64 column, qint64 row)> onMove;
        std::function<void(const QString& id, qint64 widthChange, qint64 heightChange)> onResize;
        std::function<void(const QString& id, qint64 columnChange)> onResizeFromLeft;
        std::function<void(const QString& id, qint64 rowChange)> onResizeFromTop;
        std::function<void(const QString& id)> onHide;
        std::function<void()> onLongPress;
        std::function<void()> onTapEmpty;
    };

    static constexpr int kGlideMs = 180;
    static constexpr int kDragGlideMs = 80;

    // A long press on a card is timed on `timers`.
    BoardGrid(Callbacks callbacks, Timers& timers, QWidget* parent = nullptr);
    ~BoardGrid() override;

    void setItems(const QList<Item>& items);
    // The slot that holds, or will hold, the card with this id; made, hidden, when there is none yet. A card
    // made inside its slot once the slot is placed is measured and styled at the slot's scale from the start.
    [[nodiscard]] QWidget* slotFor(const QString& id);
    void setEditing(bool editing);
    [[nodiscard]] bool editing() const { return m_editing; }
    [[nodiscard]] board_grid::CellSize cellSize() const { return m_cell; }
    // The slot holding the card with this id, or null.
    [[nodiscard]] QWidget* slotOf(const QString& id) const;

    // ---- gestures, as the cards' edit layers report them (public for those layers only)
    void startDrag(const QString& id, QPointF gridPosition);
    void updateDrag(QPointF gridPosition);
    void finishDrag();
    void cancelDrag();
    void previewResize(const QString& id, board_grid::Edge edge, qint64 change);
    void finishResize(const QString& id, board_grid::Edge edge);
    void openSizeMenu(const QString& id, QWidget* anchor);
    void hideCard(const QString& id);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    class Slot;
    class EditLayer;
    class Preview;
    class EmptyArea;

    Slot* ensureSlot(const QString& id);
    void relayout(bool animate);
    void placeSlot(Slot* slot, const QRectF& rect, int ms);
    [[nodiscard]] BoardLayout layouts() const;
    [[nodiscard]] const Item* itemOf(const QString& id) const;
    void updateStacking();

    Callbacks m_callbacks;
    Timers& m_timers;
    QList<Item> m_items;
    QHash<QString, Slot*> m_slots;
    bool m_editing = false;
    bool m_fits = true;
    board_grid::CellSize m_cell;
    QLabel* m_overlapText;
    EmptyArea* m_emptyArea;
    Preview* m_movePreview;
    Preview* m_resizePreview;
    QImage m_outlines;

    struct Drag {
        QString id;
        QPointF grab;
        std::optional<qint64> column;
        std::optional<qint64> row;
        bool fits = false;
    };
    std::optional<Drag> m_drag;
    // Clears the move in progress and gives it back.
    std::optional<Drag> endDrag();
    std::optional<BoardCardPreview> m_resize;
};

} // namespace veltro
