/*
 * Lays items out in wrapping rows, each centred horizontally, with one gap between items and
 * between rows. A single arrange pass serves both height-for-width queries, where it only
 * measures, and setGeometry, where it also places each item at its size hint, vertically centred
 * in its row. The layout owns its items and deletes them when destroyed.
 */
#include "features/qr/qr_flow_layout.h"

#include <QWidget>

namespace veltro {

QrFlowLayout::QrFlowLayout(int gap, QWidget* parent) : QLayout(parent), m_gap(gap) {
    setContentsMargins(0, 0, 0, 0);
}

QrFlowLayout::~QrFlowLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void QrFlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* QrFlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

void QrFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QSize QrFlowLayout::sizeHint() const {
    // One row of everything, the most it would ever ask for.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        width += (width > 0 ? m_gap : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    return {width, height};
}

QSize QrFlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items) {
        size = size.expandedTo(item->minimumSize());
    }
    return size;
}

int QrFlowLayout::arrange(const QRect& rect, bool place) const {
    // Rows are filled greedily, then each is shifted to the middle of the width.
    QList<QList<QLayoutItem*>> rows{{}};
    QList<int> rowWidths{0};
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        const int w = item->sizeHint().width();
        // A new row is never started while the current one is empty, so an item wider than the
        // rect gets a row of its own, and its centring offset is then clamped at zero.
        if (!rows.last().isEmpty() && rowWidths.last() + m_gap + w > rect.width()) {
            rows.append(QList<QLayoutItem*>());
            rowWidths.append(0);
        }
        rowWidths.last() += (rows.last().isEmpty() ? 0 : m_gap) + w;
        rows.last().append(item);
    }
    int y = rect.top();
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (rows[r].isEmpty()) {
            continue;
        }
        int rowHeight = 0;
        for (const QLayoutItem* item : rows[r]) {
            rowHeight = std::max(rowHeight, item->sizeHint().height());
        }
        int x = rect.left() + std::max(0, (rect.width() - rowWidths[r]) / 2);
        for (QLayoutItem* item : rows[r]) {
            const QSize size = item->sizeHint();
            if (place) {
                item->setGeometry(QRect(QPoint(x, y + (rowHeight - size.height()) / 2), size));
            }
            x += size.width() + m_gap;
        }
        y += rowHeight + m_gap;
    }
    // Every row added a trailing gap, which is removed here: two rows 30 high with a gap of 8
    // leave y at top + 76, returned as 68. With no visible items the height is 0.
    return y > rect.top() ? y - m_gap - rect.top() : 0;
}

} // namespace veltro
