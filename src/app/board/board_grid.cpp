/*
 * Lays the board's cards on a fixed grid of equal cells and, in edit mode, lets the teacher move
 * and resize them by hand. Each card sits in a Slot holding the card widget and an EditLayer. The
 * EditLayer turns presses into a move or a resize of one edge and hands them to the grid
 * (startDrag/updateDrag/finishDrag or previewResize/finishResize). The grid checks the wanted
 * place with the board-layout functions, shows a green or red Preview and, on release, reports
 * only an accepted change through its callbacks. The page then answers with new items through
 * setItems, which places the slots again.
 */
#include "app/board/board_grid.h"

#include "core/logic/classroom/board_layout.h"
#include "core/theme/app_theme.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "features/common/long_press.h"
#include "features/common/popup_menu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <QtMath>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace board_grid {

// Each cell gets an equal share of the area once the gaps between neighbouring cells are taken
// out. For example, four columns with a gap of 16 in a 1000-wide area would give (1000 - 3·16) / 4
// = 238 per cell.
CellSize cellSizeFor(QSizeF area) {
    return {(area.width() - kGap * (kBoardColumns - 1)) / qreal(kBoardColumns),
            (area.height() - kGap * (kBoardRows - 1)) / qreal(kBoardRows)};
}

// A card starts at its column and row times the step per cell. It spans its own cells plus the
// gaps between them, so a card two cells wide is 2·width + 1·gap wide.
QRectF cardRect(const BoardCardLayout& layout, CellSize cell) {
    return {qreal(layout.column) * cell.columnStep(), qreal(layout.row) * cell.rowStep(),
            qreal(layout.width) * cell.width + qreal(layout.width - 1) * kGap,
            qreal(layout.height) * cell.height + qreal(layout.height - 1) * kGap};
}

// Scales a card by the tighter of its two sides against a 360×240 slot, each kept between 0.55 and
// 1. A 270×240 slot gives min(0.75, 1.0) = 0.75. A 100×100 slot gives 0.55, since both ratios fall
// below the floor.
qreal cardScale(QSizeF slot) {
    return std::min(std::clamp(slot.width() / 360.0, 0.55, 1.0), std::clamp(slot.height() / 240.0, 0.55, 1.0));
}

// The side handles cover only the part below kHandleTopOffset, so the edit bar stays a move grip.
// The top and bottom handles cover only a band kMiddleZone either side of the centre.
Edge edgeAt(QPointF p, QSizeF size) {
    const qreal w = size.width();
    const qreal h = size.height();
    const bool middle = p.x() >= w / 2 - kMiddleZone && p.x() <= w / 2 + kMiddleZone;
    // The left and right edges are tested first, so a point in a lower corner counts as a side
    // handle, not the bottom one.
    if (p.y() >= kHandleTopOffset && p.x() <= kHandleThickness)
        return Edge::left;
    if (p.y() >= kHandleTopOffset && p.x() >= w - kHandleThickness)
        return Edge::right;
    if (middle && p.y() <= kHandleThickness)
        return Edge::top;
    if (middle && p.y() >= h - kHandleThickness)
        return Edge::bottom;
    return Edge::none;
}

// Rounds to the nearest whole cell, half away from zero: with a step of 100, a distance of 130
// gives 1, 150 gives 2 and -150 gives -2. A step of zero or less gives 0.
qint64 cellsFor(qreal distance, qreal step) {
    return step > 0 ? qint64(std::lround(distance / step)) : 0;
}

// Keeps a card of `span` cells wholly on the board: the result lies in [0, cells - span], and is 0
// when the card is as wide as the board or wider.
qint64 targetCell(qreal position, qreal step, qint64 span, qint64 cells) {
    return std::clamp<qint64>(cellsFor(position, step), 0, std::max<qint64>(0, cells - span));
}

// For the left and top edges a negative change means growing, since the edge moves outward.
// Dragging the left edge one cell to the left (change -1) reads "+1칸", and dragging the right edge
// two cells inward reads "-2칸". No change or no edge gives an empty text, which draws no badge.
QString badgeText(Edge edge, qint64 change) {
    const qint64 growth = edge == Edge::left || edge == Edge::top ? -change : change;
    if (growth == 0 || edge == Edge::none)
        return {};
    return (growth > 0 ? u"+"_s : QString()) + QString::number(growth) + u"칸"_s;
}

// Turns the card id into a non-negative number below 1000003, so each card's wobble speed and
// starting phase differ from its neighbours'.
uint wobbleSeed(const QString& id) {
    return uint(std::abs(qint64(qHash(id, 0)) % 1000003));
}

} // namespace board_grid

using namespace board_grid;

namespace {

// The meal card's id, used to keep that one card out of slot scaling.
const QString kMealId = u"meal"_s;

// A white icon on the edit bar that takes clicks.
class BarButton final : public QAbstractButton {
public:
    // The button is as tall as the edit bar and 34 wide, so it fits side by side with the other
    // bar buttons.
    BarButton(QString icon, qreal iconSize, const QString& tip, QWidget* parent)
        : QAbstractButton(parent), m_icon(std::move(icon)), m_iconSize(iconSize) {
        // The tip is escaped so Qt shows it as plain text, not rich text.
        setToolTip(tip.toHtmlEscaped());
        setCursor(Qt::PointingHandCursor);
        setFixedSize(34, int(kEditBarHeight));
    }

protected:
    // A faint white disc shows hover, and a stronger one shows a press. The icon is centred in the
    // button at its own size.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isDown() || underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(withOpacity(Qt::white, isDown() ? 0.3 : 0.16));
            p.drawEllipse(QRectF(rect()).center(), 15, 15);
        }
        const QRectF box(QPointF(0, 0), QSizeF(m_iconSize, m_iconSize));
        paintIcon(p, box.translated(QRectF(rect()).center() - box.center()), m_icon, Qt::white);
    }

private:
    QString m_icon;
    qreal m_iconSize;
};

// Marks where a part of the edit layer is, for the mouse cursor and for tests; it takes no input.
QWidget* marker(const QString& name, QWidget* parent) {
    // Its place is set by the EditLayer's resizeEvent. Being transparent to the mouse, presses on
    // it fall through to the layer, which works out the edge from the press position itself.
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

// The corner radius is half the height, so the ends are fully round.
void paintPill(QPainter& p, const QRectF& r, const QColor& fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

} // namespace

// The green or red rectangle where a dragged or resized card would go.
class BoardGrid::Preview final : public QWidget {
public:
    Preview(const QString& name, QWidget* parent) : QWidget(parent) {
        setObjectName(name);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    // Raised after showing so it sits above the slot being dragged or resized.
    void show(const QRectF& rect, qint64 width, qint64 height, bool fits) {
        setGeometry(rect.toAlignedRect());
        m_width = width;
        m_height = height;
        m_fits = fits;
        update();
        QWidget::show();
        raise();
    }
    [[nodiscard]] bool fits() const { return m_fits; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor color = QColor::fromRgba(m_fits ? kFitsColor : kWarningRed);
        p.setPen(QPen(color, 3));
        p.setBrush(withOpacity(color, 0.16));
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 16, 16);

        QFont font = BoardTheme::of(this).textFont(15);
        font.setBold(true);
        const QString text = u"가로 "_s + QString::number(m_width) + u" × 세로 "_s + QString::number(m_height);
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text);
        // Room for the pill: 14 left padding, an 18 icon, a 6 gap, the text and 16 right padding,
        // at a fixed height of 34.
        const QSizeF pill(14 + 18 + 6 + textWidth + 16, 34);
        // The pill shrinks to fit the preview less 8 pixels each way but never grows past its own
        // size.
        const qreal scale = std::min({1.0, (width() - 8) / pill.width(), (height() - 8) / pill.height()});
        // A preview 8 pixels or less across leaves no room for the pill, so only the frame is
        // drawn.
        if (scale <= 0)
            return;
        p.translate(QRectF(rect()).center());
        p.scale(scale, scale);
        const QRectF box(QPointF(-pill.width() / 2, -pill.height() / 2), pill);
        paintPill(p, box, color);
        paintIcon(p, QRectF(box.left() + 14, -9, 18, 18), m_fits ? u"check-circle"_s : u"block"_s, Qt::white);
        p.setPen(Qt::white);
        p.setFont(font);
        p.drawText(QRectF(box.left() + 14 + 18 + 6, box.top(), textWidth + 2, box.height()), Qt::AlignVCenter, text);
    }

private:
    qint64 m_width = 0;
    qint64 m_height = 0;
    bool m_fits = true;
};

// The grid behind the cards in edit mode: a tap here ends editing.
class BoardGrid::EmptyArea final : public QWidget {
public:
    EmptyArea(std::function<void()> onTap, QWidget* parent) : QWidget(parent), m_onTap(std::move(onTap)) {
        setObjectName(u"board-empty-area"_s);
    }

protected:
    // The press is accepted so it goes no further up to the grid. The tap callback checks editing
    // itself.
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        if (m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// The edit decoration of one card: border, edit bar, four resize handles with their badges, and the
// gestures that start on it. It wobbles while the card is not being moved or resized.
class BoardGrid::EditLayer final : public QWidget {
public:
    // The size and hide buttons are made after the markers, so they stack above them and take
    // their clicks first.
    EditLayer(BoardGrid* grid, QString id, QWidget* parent)
        : QWidget(parent), m_grid(grid), m_id(std::move(id)), m_seed(wobbleSeed(m_id)) {
        setObjectName(u"edit-wobble-"_s + m_id);
        setMouseTracking(true);
        m_moveHandle = marker(u"move-handle-"_s + m_id, this);
        m_left = marker(u"resize-handle-left-"_s + m_id, this);
        m_right = marker(u"resize-handle-"_s + m_id, this);
        m_top = marker(u"resize-handle-top-"_s + m_id, this);
        m_bottom = marker(u"resize-handle-bottom-"_s + m_id, this);
        m_sizeButton = new BarButton(u"resize"_s, 19, u"크기 바꾸기"_s, this);
        m_sizeButton->setObjectName(u"size-menu-"_s + m_id);
        m_hideButton = new BarButton(u"close"_s, 20, u"알림판에서 숨기기"_s, this);
        m_hideButton->setObjectName(u"hide-card-"_s + m_id);
        connect(m_sizeButton, &QAbstractButton::clicked, this, [this] { m_grid->openSizeMenu(m_id, m_sizeButton); });
        connect(m_hideButton, &QAbstractButton::clicked, this, [this] { m_grid->hideCard(m_id); });

        // The wobble runs 0 → 1 → 0 with Qt's default linear curve and loops without end.
        // paintEvent maps the value to a small swing either way.
        m_wobble.setStartValue(0.0);
        m_wobble.setKeyValueAt(0.5, 1.0);
        m_wobble.setEndValue(0.0);
        // Half a cycle lasts 210 to 264 ms, taken from the seed. Seed 1037 gives half = 210 + 1037
        // % 55 = 257 and a cycle of 514 ms.
        const int half = 210 + int(m_seed % 55);
        m_wobble.setDuration(2 * half);
        m_wobble.setLoopCount(-1);
        connect(&m_wobble, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_value = v.toReal();
            update();
        });
        // The starting phase is a share of half a cycle taken from the seed. Seed 1037 starts 37%
        // into 257 ms, at 95 ms.
        m_phaseMs = int(qreal(m_seed % 100) / 100.0 * half);
    }

    void setLabel(const QString& label) {
        if (label != m_label) {
            m_label = label;
            update();
        }
    }

    // A hidden layer never starts: hideEvent stops it, and the page switches it on again through
    // Slot::setEditing.
    void setWobbling(bool on) {
        if (on && isVisible()) {
            if (m_wobble.state() != QAbstractAnimation::Running) {
                m_wobble.start();
                // The time is set after start() because starting resets the animation to its
                // beginning.
                m_wobble.setCurrentTime(m_phaseMs);
            }
        } else {
            // Still at the middle: no rotation, no shift. It resumes from there when switched on again.
            m_wobble.stop();
            // A quarter of the cycle is where the linear 0 → 1 → 0 curve passes 0.5, the value
            // held here, so resuming picks up without a jump.
            m_phaseMs = m_wobble.duration() / 4;
            m_value = 0.5;
            update();
        }
    }
    [[nodiscard]] qreal wobbleValue() const { return m_value; }
    // Half the animation, that is one swing from one side to the other.
    [[nodiscard]] int wobblePeriodMs() const { return m_wobble.duration() / 2; }

protected:
    // Runs again on every resize of the slot, so the handles, buttons and move grip always follow
    // the card's size.
    void resizeEvent(QResizeEvent*) override {
        const int w = width();
        const int h = height();
        const int t = int(kHandleThickness);
        // The side handles run from below the edit bar to the bottom. The top and bottom ones are
        // inset by kHandleSideInset from both sides.
        m_left->setGeometry(0, int(kHandleTopOffset), t, h - int(kHandleTopOffset));
        m_right->setGeometry(w - t, int(kHandleTopOffset), t, h - int(kHandleTopOffset));
        m_top->setGeometry(int(kHandleSideInset), 0, w - 2 * int(kHandleSideInset), t);
        m_bottom->setGeometry(int(kHandleSideInset), h - t, w - 2 * int(kHandleSideInset), t);
        m_hideButton->move(w - m_hideButton->width() - 4, 0);
        m_sizeButton->move(m_hideButton->x() - m_sizeButton->width(), 0);
        // The move grip is the edit bar left of the size button. It is never negative when the
        // card is narrower than the buttons.
        m_moveHandle->setGeometry(0, 0, std::max(0, m_sizeButton->x()), int(kEditBarHeight));
    }

    void hideEvent(QHideEvent*) override { m_wobble.stop(); }

    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        const QColor accent = theme.palette.accent;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The wobble value 0..1 becomes a swing of -1..1. The card shifts up to a quarter pixel
        // and turns up to 0.0045 rad about its centre. At 0.5 it stands still.
        const qreal swing = 2 * m_value - 1;
        const QPointF centre = QRectF(rect()).center();
        p.translate(centre.x() + 0.25 * swing, centre.y());
        p.rotate(qRadiansToDegrees(swing * 0.0045));
        p.translate(-centre);

        const QRectF frame = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        p.setPen(QPen(accent, 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame, 20, 20);

        // A rounded rectangle 20 taller than the bar, clipped to the bar's height, leaves round
        // top corners and a square bottom edge.
        QPainterPath bar;
        bar.addRoundedRect(QRectF(0, 0, width(), kEditBarHeight + 20), 20, 20);
        QPainterPath cut;
        cut.addRect(QRectF(0, 0, width(), kEditBarHeight));
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(accent, 0.94));
        p.drawPath(bar.intersected(cut));

        paintIcon(p, QRectF(8, (kEditBarHeight - 20) / 2, 20, 20), u"drag"_s, Qt::white);
        p.setPen(Qt::white);
        const QFont font = theme.textFont(15);
        p.setFont(font);
        const qreal textLeft = 8 + 20 + 4;
        // The label gets the space between the drag icon and the size button, less 4, and is cut
        // with an ellipsis when longer.
        const qreal textWidth = std::max(0.0, qreal(m_sizeButton->x()) - textLeft - 4);
        p.drawText(QRectF(textLeft, 0, textWidth, kEditBarHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, textWidth));

        // Each handle is drawn as a short accent bar with a 2-pixel white halo, centred on its
        // marker. The vertical ones are upright.
        for (QWidget* handle : {m_left, m_right, m_top, m_bottom}) {
            const bool vertical = handle == m_left || handle == m_right;
            const QSizeF size = vertical ? QSizeF(5, 48) : QSizeF(48, 5);
            QRectF bar2(QPointF(0, 0), size);
            bar2.moveCenter(QRectF(handle->geometry()).center());
            const QRectF halo = bar2.adjusted(-2, -2, 2, 2);
            paintPill(p, halo, Qt::white);
            paintPill(p, bar2, accent);
        }

        // The badge sits inside the card next to the handle being dragged, showing the change in
        // cells while a resize is under way.
        const QString badge = badgeText(m_edge, m_change);
        if (!badge.isEmpty()) {
            const QFont badgeFont = theme.textFont(12);
            p.setFont(badgeFont);
            const qreal w = QFontMetricsF(badgeFont).horizontalAdvance(badge) + 14;
            const qreal h = 22;
            QRectF box;
            switch (m_edge) {
            case Edge::left:
                box = QRectF(m_left->x() + 12, m_left->y() + 4, w, h);
                break;
            case Edge::right:
                box = QRectF(m_right->geometry().right() + 1 - 12 - w, m_right->y() + 4, w, h);
                break;
            case Edge::top:
                box = QRectF(m_top->x() + 4, m_top->y() + 14, w, h);
                break;
            case Edge::bottom:
                box = QRectF(m_bottom->x() + 4, m_bottom->geometry().bottom() + 1 - 14 - h, w, h);
                break;
            case Edge::none:
                break;
            }
            paintPill(p, box, accent);
            p.setPen(Qt::white);
            p.drawText(box, Qt::AlignCenter, badge);
        }
    }

    // Only the left button starts a gesture. The press is only recorded; what it does waits for
    // the pointer to move.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        m_pressPos = event->position();
        m_pressGlobal = event->globalPosition();
        m_pressed = true;
        m_panning = false;
        event->accept();
    }

    // With no button held, moving only changes the cursor to show what a press there would do.
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!m_pressed) {
            updateCursor(event->position());
            return;
        }
        const QPointF global = event->globalPosition();
        if (!m_panning) {
            // Movement is measured on screen, so until it passes the platform's drag distance a
            // press is still a tap, and a tap does nothing here.
            if ((global - m_pressGlobal).manhattanLength() < QApplication::startDragDistance())
                return;
            m_panning = true;
            // The edge comes from where the press started, not from where the pointer is now, so
            // moving off a handle keeps resizing.
            m_edge = edgeAt(m_pressPos, size());
            m_change = 0;
            if (m_edge == Edge::none)
                m_grid->startDrag(m_id, m_grid->mapFromGlobal(m_pressGlobal));
        }
        if (m_edge == Edge::none) {
            m_grid->updateDrag(m_grid->mapFromGlobal(global));
            return;
        }
        const bool vertical = m_edge == Edge::top || m_edge == Edge::bottom;
        // The distance is taken along the edge's own axis, from the press in screen coordinates.
        const qreal distance = vertical ? global.y() - m_pressGlobal.y() : global.x() - m_pressGlobal.x();
        const CellSize cell = m_grid->cellSize();
        const qint64 change = cellsFor(distance, vertical ? cell.rowStep() : cell.columnStep());
        // The grid is asked for a new preview only when the change in whole cells differs, not on
        // every pixel.
        if (change != m_change) {
            m_change = change;
            update();
            m_grid->previewResize(m_id, m_edge, change);
        }
    }

    // A release that never passed the drag distance only resets the layer. A drag or resize is
    // finished with the grid.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !m_pressed)
            return;
        if (m_panning) {
            if (m_edge == Edge::none)
                m_grid->finishDrag();
            else
                m_grid->finishResize(m_id, m_edge);
        }
        reset();
    }

public:
    // Public so BoardGrid::setEditing can drop a gesture that is half done when editing is
    // switched.
    void reset() {
        m_pressed = false;
        m_panning = false;
        m_edge = Edge::none;
        m_change = 0;
        update();
    }

private:
    void updateCursor(QPointF p) {
        switch (edgeAt(p, size())) {
        case Edge::left:
        case Edge::right:
            setCursor(Qt::SizeHorCursor);
            break;
        case Edge::top:
        case Edge::bottom:
            setCursor(Qt::SizeVerCursor);
            break;
        case Edge::none:
            setCursor(Qt::SizeAllCursor);
            break;
        }
    }

    BoardGrid* m_grid;
    QString m_id;
    uint m_seed;
    QString m_label;
    QWidget* m_moveHandle;
    QWidget* m_left;
    QWidget* m_right;
    QWidget* m_top;
    QWidget* m_bottom;
    BarButton* m_sizeButton;
    BarButton* m_hideButton;
    QVariantAnimation m_wobble;
    int m_phaseMs = 0;
    qreal m_value = 0.5;
    QPointF m_pressPos;
    QPointF m_pressGlobal;
    bool m_pressed = false;
    bool m_panning = false;
    Edge m_edge = Edge::none;
    qint64 m_change = 0;
};

// One card's place on the grid: the card itself, its edit layer above it, and its glide.
class BoardGrid::Slot final : public QWidget {
public:
    // The glide animates the slot's geometry and the fade animates its opacity effect. Both belong
    // to the slot.
    Slot(BoardGrid* grid, const QString& id, QWidget* parent)
        : QWidget(parent), m_id(id), m_layer(new EditLayer(grid, id, this)), m_glide(this, "geometry"),
          m_opacity(new QGraphicsOpacityEffect(this)), m_fade(m_opacity, "opacity") {
        setObjectName(u"grid-slot-"_s + id);
        m_glide.setEasingCurve(QEasingCurve::OutCubic);
        m_fade.setDuration(80);
        m_opacity->setOpacity(1.0);
        // The opacity effect stays off until the first setActive, so a card that is never dragged
        // is painted without it.
        m_opacity->setEnabled(false);
        setGraphicsEffect(m_opacity);
        m_layer->hide();
        // A long press opens editing only from outside edit mode. setEditing also turns the filter
        // off while editing.
        m_longPress = new LongPressFilter(
            this,
            [grid](QPoint) {
                if (!grid->editing() && grid->m_callbacks.onLongPress)
                    grid->m_callbacks.onLongPress();
            },
            grid->m_timers);
    }

    // The child is kept through a QPointer, so a card deleted elsewhere leaves the slot empty, not
    // dangling. The edit layer is raised so it stays above the new card.
    void setChild(QWidget* child) {
        if (m_child == child)
            return;
        m_child = child;
        if (child) {
            if (child->parentWidget() != this)
                child->setParent(this);
            child->setGeometry(rect());
            child->show();
            m_layer->raise();
        }
    }
    [[nodiscard]] QWidget* child() const { return m_child; }
    [[nodiscard]] EditLayer* layer() const { return m_layer; }
    [[nodiscard]] QPropertyAnimation& glide() { return m_glide; }
    // The rectangle the slot was last placed at, or none before its first placement. placeSlot
    // compares with it to skip repeats.
    std::optional<QRect> target;

    // While editing, the card's own widgets take no mouse input and the edit layer is shown above
    // them. It wobbles unless this card is being dragged or resized.
    void setEditing(bool editing) {
        m_longPress->setEnabled(!editing);
        if (m_child)
            m_child->setAttribute(Qt::WA_TransparentForMouseEvents, editing);
        m_layer->setVisible(editing);
        m_layer->raise();
        m_layer->setWobbling(editing && !m_active);
    }

    // An active slot is the one being dragged or resized: it fades to 82% opacity and stops
    // wobbling.
    void setActive(bool active) {
        if (m_active == active)
            return;
        m_active = active;
        m_opacity->setEnabled(true);
        m_fade.stop();
        // The fade starts from the current opacity, so turning back in the middle of a fade does
        // not jump.
        m_fade.setStartValue(m_opacity->opacity());
        m_fade.setEndValue(active ? 0.82 : 1.0);
        m_fade.start();
        m_layer->setWobbling(m_layer->isVisible() && !active);
    }
    [[nodiscard]] bool active() const { return m_active; }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (m_child)
            m_child->setGeometry(rect());
        m_layer->setGeometry(rect());
    }

private:
    QString m_id;
    QPointer<QWidget> m_child;
    EditLayer* m_layer;
    QPropertyAnimation m_glide;
    QGraphicsOpacityEffect* m_opacity;
    QPropertyAnimation m_fade;
    LongPressFilter* m_longPress = nullptr;
    bool m_active = false;
};

BoardGrid::BoardGrid(Callbacks callbacks, Timers& timers, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_timers(timers),
      m_overlapText(new QLabel(u"카드가 판에서 겹치고 있어요."_s, this)),
      m_emptyArea(new EmptyArea(
          [this] {
              // A tap behind the cards counts only while editing.
              if (m_editing && m_callbacks.onTapEmpty)
                  m_callbacks.onTapEmpty();
          },
          this)),
      m_movePreview(new Preview(u"move-preview"_s, this)), m_resizePreview(new Preview(u"resize-preview"_s, this)) {
    setObjectName(u"board-grid"_s);
    m_overlapText->setObjectName(u"board-overlap"_s);
    m_overlapText->setTextFormat(Qt::PlainText);
    m_overlapText->setAlignment(Qt::AlignCenter);
    m_overlapText->hide();
    m_emptyArea->hide();
}

BoardGrid::~BoardGrid() = default;

// Gives null for an id with no slot.
QWidget* BoardGrid::slotOf(const QString& id) const {
    return m_slots.value(id);
}

const BoardGrid::Item* BoardGrid::itemOf(const QString& id) const {
    for (const Item& item : m_items) {
        if (item.layout.id == id)
            return &item;
    }
    return nullptr;
}

BoardLayout BoardGrid::layouts() const {
    BoardLayout out;
    for (const Item& item : m_items)
        out.append(item.layout);
    return out;
}

// A list equal to the current one changes nothing. Slots whose ids are gone are hidden and kept,
// so a card that comes back reuses its slot.
void BoardGrid::setItems(const QList<Item>& items) {
    if (items == m_items)
        return;
    m_items = items;
    QSet<QString> ids;
    for (const Item& item : m_items) {
        ids.insert(item.layout.id);
        ensureSlot(item.layout.id);
    }
    for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
        if (!ids.contains(it.key()))
            it.value()->hide();
    }
    // Slots are placed, and scaled, before their cards join them: a card styled once at its slot's
    // scale instead of again, with everything in it, when the slot's scale changes under it.
    relayout(true);
    for (const Item& item : m_items) {
        Slot* slot = m_slots.value(item.layout.id);
        slot->setChild(item.child);
        slot->layer()->setLabel(item.label);
    }
}

QWidget* BoardGrid::slotFor(const QString& id) {
    return ensureSlot(id);
}

BoardGrid::Slot* BoardGrid::ensureSlot(const QString& id) {
    // The reference into the hash adds an empty entry for a new id, which is filled at once below.
    Slot*& slot = m_slots[id];
    if (!slot) {
        // Shown once it is placed as an item.
        slot = new Slot(this, id, this);
        // A new slot takes the grid's current editing state straight away.
        slot->hide();
        slot->setEditing(m_editing);
    }
    return slot;
}

// Leaving edit mode drops any drag or resize in progress without reporting it. Either way, every
// slot's gesture and fade are reset.
void BoardGrid::setEditing(bool editing) {
    if (m_editing == editing)
        return;
    m_editing = editing;
    if (!editing) {
        cancelDrag();
        m_resize.reset();
        m_resizePreview->hide();
    }
    for (Slot* slot : std::as_const(m_slots)) {
        slot->layer()->reset();
        slot->setActive(false);
        slot->setEditing(editing);
    }
    // The empty area is shown only while editing and kept below all slots, so it gets only taps
    // that miss every card.
    m_emptyArea->setVisible(editing);
    m_emptyArea->lower();
    update();
}

void BoardGrid::resizeEvent(QResizeEvent*) {
    m_overlapText->setGeometry(rect());
    m_emptyArea->setGeometry(rect());
    // A resize places the slots at once, without gliding.
    relayout(false);
}

bool BoardGrid::event(QEvent* event) {
    if (isBoardThemeChange(event)) {
        // Emptying the cached outlines makes paintEvent draw them again in the new accent colour.
        // The overlap text takes the new ink and size.
        m_outlines = {};
        QPalette palette = m_overlapText->palette();
        const BoardTheme theme = BoardTheme::of(this);
        palette.setColor(QPalette::WindowText, theme.palette.mutedInk);
        m_overlapText->setPalette(palette);
        m_overlapText->setFont(theme.textFont(theme.size(1.5)));
        update();
    }
    return QWidget::event(event);
}

void BoardGrid::placeSlot(Slot* slot, const QRectF& rect, int ms) {
    const QRect target = rect.toAlignedRect();
    // Placing at the same aligned rectangle again does nothing, so repeated relayouts neither
    // restart glides nor scale the card again.
    if (slot->target == target)
        return;
    const bool first = !slot->target.has_value();
    slot->target = target;
    // Every card but the meal card scales its text and spacing down with its slot; the meal card
    // sizes its text itself.
    const bool meal = slotOf(kMealId) == slot;
    BoardTheme::placeScaled(slot, meal ? 1.0 : cardScale(rect.size()));
    QPropertyAnimation& glide = slot->glide();
    glide.stop();
    // A slot's first placement, a zero duration or a hidden grid moves the slot at once. Otherwise
    // it glides from where it is now, even in the middle of an earlier glide.
    if (first || ms <= 0 || !isVisible()) {
        slot->setGeometry(target);
        return;
    }
    glide.setDuration(ms);
    glide.setStartValue(slot->geometry());
    glide.setEndValue(target);
    glide.start();
}

// Works out the cell size and whether the layout fits on each call, then places every item's slot.
void BoardGrid::relayout(bool animate) {
    m_cell = cellSizeFor(size());
    m_fits = boardLayoutFits(layouts());
    // A layout whose cards overlap shows none of them, only the overlap text.
    m_overlapText->setVisible(!m_fits);
    for (const Item& item : m_items) {
        Slot* slot = m_slots.value(item.layout.id);
        slot->setVisible(m_fits);
        const bool dragged = m_drag && m_drag->id == item.layout.id;
        BoardCardLayout at = item.layout;
        // The dragged card is placed at its drag target, once updateDrag has set one, with the
        // quicker drag glide. The others go to their stored places.
        if (dragged && m_drag->column) {
            at.column = *m_drag->column;
            at.row = *m_drag->row;
        }
        placeSlot(slot, cardRect(at, m_cell), animate ? (dragged ? kDragGlideMs : kGlideMs) : 0);
    }
    updateStacking();
    update();
}

// From the bottom up: the empty area, the slots in item order, the dragged slot, then any preview
// that is shown.
void BoardGrid::updateStacking() {
    m_emptyArea->lower();
    for (const Item& item : m_items)
        m_slots.value(item.layout.id)->raise();
    if (m_drag) {
        if (Slot* slot = m_slots.value(m_drag->id))
            slot->raise();
    }
    if (m_movePreview->isVisible())
        m_movePreview->raise();
    if (m_resizePreview->isVisible())
        m_resizePreview->raise();
}

void BoardGrid::paintEvent(QPaintEvent*) {
    if (!m_editing || m_cell.width <= 0 || m_cell.height <= 0)
        return;
    // The cell outlines change only with the cell size or the colour, so they are drawn once.
    const QColor accent = BoardTheme::of(this).palette.accent;
    // The cache is rebuilt only when the grid's size differs from the image's. An emptied image
    // has no size, so clearing it on a theme change forces a redraw.
    if (m_outlines.size() != size()) {
        m_outlines = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        m_outlines.fill(Qt::transparent);
        QPainter p(&m_outlines);
        p.setPen(QPen(withOpacity(accent, 0.16), 1));
        for (qint64 r = 0; r < kBoardRows; ++r) {
            for (qint64 c = 0; c < kBoardColumns; ++c)
                p.drawRect(
                    QRectF(qreal(c) * m_cell.columnStep(), qreal(r) * m_cell.rowStep(), m_cell.width, m_cell.height)
                        .adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    QPainter p(this);
    p.drawImage(0, 0, m_outlines);
}

// The grab is the press point's offset from the card's top-left, so the same point of the card
// stays under the pointer. The target cell is unset until updateDrag runs, which it does at once.
void BoardGrid::startDrag(const QString& id, QPointF gridPosition) {
    const Item* item = itemOf(id);
    if (!item)
        return;
    m_drag = Drag{id, gridPosition - cardRect(item->layout, m_cell).topLeft(), std::nullopt, std::nullopt, false};
    if (Slot* slot = m_slots.value(id))
        slot->setActive(true);
    updateStacking();
    updateDrag(gridPosition);
}

// Does nothing without a drag or with a grid or cells of no size.
void BoardGrid::updateDrag(QPointF gridPosition) {
    if (!m_drag || width() <= 0 || height() <= 0 || m_cell.width <= 0 || m_cell.height <= 0)
        return;
    const Item* item = itemOf(m_drag->id);
    if (!item)
        return;
    // The card's top-left follows the pointer and snaps to the nearest cell on the board. With a
    // step of 200, a corner at x = 330 rounds to column 2, unless the card's width pushes the
    // limit lower.
    const QPointF corner = gridPosition - m_drag->grab;
    const qint64 column = targetCell(corner.x(), m_cell.columnStep(), item->layout.width, kBoardColumns);
    const qint64 row = targetCell(corner.y(), m_cell.rowStep(), item->layout.height, kBoardRows);
    m_drag->column = column;
    m_drag->row = row;
    // The card and its preview move to the target even when it does not fit. The preview then
    // turns red, and a release that does not fit is left to onMove.
    m_drag->fits = moveBoardCard(layouts(), m_drag->id, column, row).has_value();
    BoardCardLayout at = item->layout;
    at.column = column;
    at.row = row;
    const QRectF rect = cardRect(at, m_cell);
    placeSlot(m_slots.value(m_drag->id), rect, kDragGlideMs);
    m_movePreview->show(rect, at.width, at.height, m_drag->fits);
    updateStacking();
}

// Clearing m_drag first lets relayout send the card back to its stored place. The dragged slot's
// state is returned to finishDrag.
std::optional<BoardGrid::Drag> BoardGrid::endDrag() {
    std::optional<Drag> drag = std::exchange(m_drag, std::nullopt);
    m_movePreview->hide();
    if (!drag)
        return std::nullopt;
    if (Slot* slot = m_slots.value(drag->id))
        slot->setActive(false);
    // The card glides back to its stored place; the page moves it on when the action accepts.
    relayout(true);
    return drag;
}

// onMove is called only once the drag has a target cell.
void BoardGrid::finishDrag() {
    const std::optional<Drag> drag = endDrag();
    if (drag && drag->column && m_callbacks.onMove)
        m_callbacks.onMove(drag->id, *drag->column, *drag->row);
}

void BoardGrid::cancelDrag() {
    endDrag();
}

void BoardGrid::previewResize(const QString& id, Edge edge, qint64 change) {
    Slot* slot = m_slots.value(id);
    // A change of zero cells clears the resize preview and the slot's active state.
    if (change == 0) {
        m_resize.reset();
        m_resizePreview->hide();
        if (slot)
            slot->setActive(false);
        return;
    }
    BoardEdgeDeltas deltas;
    switch (edge) {
    case Edge::left:
        deltas.left = change;
        break;
    case Edge::right:
        deltas.right = change;
        break;
    case Edge::top:
        deltas.top = change;
        break;
    case Edge::bottom:
        deltas.bottom = change;
        break;
    case Edge::none:
        return;
    }
    const std::optional<BoardCardPreview> preview = previewBoardCardResize(layouts(), id, deltas);
    // When the layout functions give no preview, the last preview and its rectangle stay as they
    // were.
    if (!preview)
        return;
    m_resize = preview;
    if (slot)
        slot->setActive(true);
    m_resizePreview->show(cardRect(preview->card, m_cell), preview->card.width, preview->card.height, preview->fits);
}

// The preview is taken and cleared before any callback. A change that does not fit, or one for a
// card no longer in the items, reports nothing.
void BoardGrid::finishResize(const QString& id, Edge edge) {
    const std::optional<BoardCardPreview> preview = std::exchange(m_resize, std::nullopt);
    m_resizePreview->hide();
    if (Slot* slot = m_slots.value(id))
        slot->setActive(false);
    const Item* item = itemOf(id);
    if (!preview || !preview->fits || !item)
        return;
    const BoardCardLayout& was = item->layout;
    const BoardCardLayout& to = preview->card;
    const QString cardId = id; // the callbacks may replace the items
    switch (edge) {
    // A left or top change is reported as how far that edge's column or row moved. If the preview
    // moved the card from column 2 to column 1, onResizeFromLeft gets -1. A right or bottom change
    // is reported as the change in width or height.
    case Edge::left:
        if (to.column != was.column && m_callbacks.onResizeFromLeft)
            m_callbacks.onResizeFromLeft(cardId, to.column - was.column);
        break;
    case Edge::right:
        if (to.width != was.width && m_callbacks.onResize)
            m_callbacks.onResize(cardId, to.width - was.width, 0);
        break;
    case Edge::top:
        if (to.row != was.row && m_callbacks.onResizeFromTop)
            m_callbacks.onResizeFromTop(cardId, to.row - was.row);
        break;
    case Edge::bottom:
        if (to.height != was.height && m_callbacks.onResize)
            m_callbacks.onResize(cardId, 0, to.height - was.height);
        break;
    case Edge::none:
        break;
    }
}

// Fixed steps of one or two cells. Whether a step fits is left to onResize, the same callback as
// the right and bottom handles use.
void BoardGrid::openSizeMenu(const QString& id, QWidget* anchor) {
    struct Entry {
        QString label;
        qint64 width;
        qint64 height;
    };
    static const QList<Entry> entries{
        {u"가로 1칸 늘리기"_s, 1, 0},  {u"가로 1칸 줄이기"_s, -1, 0}, {u"세로 1칸 늘리기"_s, 0, 1},
        {u"세로 1칸 줄이기"_s, 0, -1}, {u"가로 2칸 늘리기"_s, 2, 0},  {u"세로 2칸 늘리기"_s, 0, 2},
    };
    auto* menu = new QMenu(this);
    menu->setObjectName(u"size-menu"_s);
    // The menu deletes itself once closed, so each call makes a fresh one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const Entry& entry : entries) {
        menu->addAction(entry.label, this, [this, id, entry] {
            if (m_callbacks.onResize)
                m_callbacks.onResize(id, entry.width, entry.height);
        });
    }
    popupBelow(menu, anchor);
}

// The grid hides nothing itself: the card leaves only when the page sends items without it.
void BoardGrid::hideCard(const QString& id) {
    if (m_callbacks.onHide)
        m_callbacks.onHide(id);
}

} // namespace veltro
