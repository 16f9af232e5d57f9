#pragma once

#include "core/theme/scaled_px.h"

#include <QLayout>
#include <QList>
#include <QMargins>
#include <QtMath>

namespace veltro {

// Lays out a row of the week events card: the date cell, then the lead pieces (kind, make-up) and the
// title on one line, with the trailing pieces (students, pills, buttons) at its end while the card is wide
// enough, and on further lines under the title when it is not. The title keeps a few characters at least;
// when even that does not fit beside the lead pieces it takes a line of its own.
class HomeworkRowLayout final : public QLayout {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeworkRowLayout)

public:
    enum class Role { date, lead, title, trail };

    static constexpr int gap = 8;

    explicit HomeworkRowLayout(QWidget* parent = nullptr);
    ~HomeworkRowLayout() override;

    void addWidgetAs(QWidget* widget, Role role);
    // The width the first lead piece takes at least while the title still fits whole beside it, so the
    // titles of the card's rows start at one edge.
    void setLeadColumn(int width);
    // The lead column and the row's margins, given at the full size, at the theme's scale.
    void placeColumns(int leadColumn, const QMargins& inset, qreal scale) {
        setLeadColumn(scaledPx(leadColumn, scale));
        setContentsMargins(scaledPx(inset, scale));
    }
    void addItem(QLayoutItem* item) override; // a trailing piece
    [[nodiscard]] int count() const override { return static_cast<int>(m_items.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;

private:
    struct Entry {
        QLayoutItem* item;
        Role role;
    };
    // Places the items in `rect` when `apply` is set; returns the height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<Entry> m_items;
    int m_leadColumn = 0;
};

} // namespace veltro
