#pragma once

#include "core/model/board_data.h"
#include "features/meals/meal_rules.h"

#include <QList>
#include <QWidget>

namespace veltro {

// One meal drawn as a school cafeteria tray: side dishes in the upper wells, rice and soup in the bottom
// row, desserts in a strip under the tray. Each well names its kind, shows the dish as large as it fits
// and lists its allergens, in red when the class is allergic to one of them. Taps pass through to the
// screen around it.
class MealTray final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MealTray)

public:
    struct Inputs {
        QList<Dish> dishes;      // menu order
        QList<qint64> allergies; // the class's allergen numbers
        qreal scale = 1.0;       // multiplies every length of the tray
        bool operator==(const Inputs&) const = default;
    };

    explicit MealTray(QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    // Fills of the wells: rice, soup, and side dishes by their place in the row (modulo 3).
    [[nodiscard]] static QColor wellFill(MealKind kind, int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuild();
    void relayout();

    Inputs m_inputs;
    QList<QWidget*> m_pieces;
};

} // namespace veltro
