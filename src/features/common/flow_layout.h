#pragma once

#include <QLayout>
#include <QList>

namespace veltro {

// Lays its items out left to right and starts a new row when the next one does not fit, each row's items
// centred on the row's height. Qt Widgets has no such layout.
class FlowLayout final : public QLayout {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlowLayout)

public:
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalGap = 6, int verticalGap = 6);
    ~FlowLayout() override;

    // Rows centred in the width instead of starting at the left edge.
    void setCentred(bool centred) { m_centred = centred; }
    // Each row's first item at the left edge and the others at the right edge, the free width between them:
    // a row of buttons spread apart.
    void setSpread(bool spread) { m_spread = spread; }

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override { return static_cast<int>(m_items.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_horizontalGap;
    int m_verticalGap;
    bool m_centred = false;
    bool m_spread = false;
};

} // namespace veltro
