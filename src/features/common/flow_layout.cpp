/*
 * A QLayout that places its items left to right at their preferred sizes and starts a new row when
 * the next item would go past the available width. arrange does the row breaking for both uses:
 * heightForWidth calls it only to measure, and setGeometry calls it to move the items, so the
 * measured height and the placed rows follow the same rules. Depending on m_centred and m_spread,
 * a row is centred or has its free width put after its first item.
 */
#include "features/common/flow_layout.h"

#include <QWidget>

namespace veltro {

FlowLayout::FlowLayout(QWidget* parent, int horizontalGap, int verticalGap)
    : QLayout(parent), m_horizontalGap(horizontalGap), m_verticalGap(verticalGap) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // takeAt(0) returns null once the list is empty, which ends the loop; the layout owns its
    // items and deletes each one.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size()) {
        return nullptr;
    }
    return m_items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const {
    // A measuring pass: a zero-height rectangle of the given width, with no item moved.
    return arrange(QRect(0, 0, width, 0), false);
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

namespace {

// An item at its preferred width, as tall as it is at that width: a wrapping item's hint may carry the
// height of its narrowest form.
QSize flowItemHint(const QLayoutItem* item) {
    QSize hint = item->sizeHint();
    // Example: a wrapping label whose hint is 200×20 but that needs 40 pixels of height at 200
    // wide is treated as 200×40.
    if (item->hasHeightForWidth())
        hint.setHeight(item->heightForWidth(hint.width()));
    return hint;
}

} // namespace

QSize FlowLayout::sizeHint() const {
    // One row of everything: what the layout would like with room enough.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = flowItemHint(item);
        // The gap goes only between items, never before the first: widths 50, 60 and 70 with a gap
        // of 8 give 196.
        width += hint.width() + (width > 0 ? m_horizontalGap : 0);
        height = std::max(height, hint.height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    // The widest and the tallest minimum of any item, since an item may end up in a row of its
    // own; unlike sizeHint, empty items are not skipped here.
    for (const QLayoutItem* item : m_items) {
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.y();
    qsizetype rowStart = 0;
    while (rowStart < m_items.size()) {
        // Gather one row, then place it centred on its tallest item.
        int x = 0;
        int rowHeight = 0;
        qsizetype rowEnd = rowStart;
        for (; rowEnd < m_items.size(); ++rowEnd) {
            const QLayoutItem* item = m_items.at(rowEnd);
            if (item->isEmpty()) {
                continue;
            }
            const QSize hint = flowItemHint(item);
            const int next = x + (x > 0 ? m_horizontalGap : 0) + hint.width();
            // The x > 0 test keeps at least one item in every row, so an item wider than the area
            // gets a row to itself and the loop always moves forward.
            if (next > area.width() && x > 0) {
                break;
            }
            x = next;
            rowHeight = std::max(rowHeight, hint.height());
        }
        if (apply) {
            // Centring uses x, the row's used width; a row wider than the area starts at the left
            // edge instead of before it.
            int left = m_centred ? area.x() + std::max(0, (area.width() - x) / 2) : area.x();
            bool first = true;
            for (qsizetype i = rowStart; i < rowEnd; ++i) {
                QLayoutItem* item = m_items.at(i);
                if (item->isEmpty()) {
                    continue;
                }
                const QSize hint = flowItemHint(item);
                // Each item is centred vertically in its row: an item 20 tall in a row 30 tall is
                // placed 5 pixels down.
                item->setGeometry(QRect(QPoint(left, y + (rowHeight - hint.height()) / 2), hint));
                left += hint.width() + m_horizontalGap;
                // With spread and no centring, the items after the first are pushed right by the
                // free width, so the last item ends at the area's right edge.
                if (first && m_spread)
                    left += std::max(0, area.width() - x); // the row's free width, after its first item
                first = false;
            }
        }
        y += rowHeight + m_verticalGap;
        rowStart = rowEnd;
    }
    // The gap added after the last row is taken back. Example: rows 30 and 40 tall with a gap of
    // 10 give 80; with no items the loop never runs and only the margins remain.
    const int used = y - area.y() - (m_items.isEmpty() ? 0 : m_verticalGap);
    const QMargins margins = contentsMargins();
    return std::max(0, used) + margins.top() + margins.bottom();
}

} // namespace veltro
