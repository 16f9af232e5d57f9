#pragma once

#include "core/logic/meals/meal_rules.h"
#include "core/model/board_data.h"

#include <QList>
#include <QWidget>

namespace veltro {

// The big meal view's picture of lunch: the dishes sorted into the compartments children know from
// their own trays (mealKind decides which), each dish's name grown to its compartment and its allergen
// numbers beneath, red where the class must take care. It only shows; taps go to the view under it.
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
