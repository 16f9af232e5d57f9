#pragma once

#include <QLayout>
#include <QList>

namespace veltro {

// Buttons in rows that wrap, each row centred, as the QR preview's pills and the QR view's chips are.
class QrFlowLayout final : public QLayout {
public:
    explicit QrFlowLayout(int gap, QWidget* parent = nullptr);
    ~QrFlowLayout() override;
    Q_DISABLE_COPY_MOVE(QrFlowLayout)

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override { return int(m_items.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& rect) override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;

private:
    int arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> m_items;
    int m_gap;
};

} // namespace veltro
