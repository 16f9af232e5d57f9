#pragma once

#include "core/logic/meals/meal_rules.h"
#include "core/model/board_data.h"

#include <QList>
#include <QWidget>

namespace veltro {

// The meal spotlight's drawing of lunch as a tray: mealKind puts each dish in its well, the name is fitted
// to the well with the allergen numbers below it (warning red for the class's allergies). It only draws;
// taps pass through to the spotlight.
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

private:
    void rebuild();
    void relayout();

    Inputs m_inputs;
    QList<QWidget*> m_pieces;
};

} // namespace veltro
