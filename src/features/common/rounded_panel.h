#pragma once

#include <QMargins>
#include <QWidget>

class QLayout;
class QScrollArea;
class QVBoxLayout;

namespace veltro {

// One frame for every inset block of the screens, so they all share a corner radius and the two
// palette fills; content stacks top to bottom inside it.
class RoundedPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoundedPanel)

public:
    enum class Fill { softAccent, surface };

    explicit RoundedPanel(qreal radius, QMargins inset = {}, Fill fill = Fill::softAccent, QWidget* parent = nullptr);

    [[nodiscard]] QVBoxLayout* column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    Fill m_fill;
    QVBoxLayout* m_column;
};

// A frameless, see-through vertical scroll area around `content` (which it resizes to its width and, when it
// answers heightForWidth, to its height at that width), for lists that sit on a panel.
[[nodiscard]] QScrollArea* plainScrollArea(QWidget* content);

// Takes every item but the last `keep` out of `layout`; their widgets are hidden and deleted later, since a
// tap on one of them is often what asked for new ones.
void discardItems(QLayout* layout, int keep = 0);

} // namespace veltro
