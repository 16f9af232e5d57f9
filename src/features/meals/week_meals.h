#pragma once

#include "core/model/board_data.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QStackedLayout;

namespace veltro {

class BoardLabel;
class ToolPill;
class ToolShell;

// The lunches of one school week, Monday to Friday side by side, paging between the weeks that have meals.
// The shown week is the screen's own; it starts at today's week each time the screen opens.
class WeekMeals final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WeekMeals)

public:
    struct Inputs {
        MealsByDate mealsByDate; // every cached day
        QList<qint64> allergies;
        QString todayYmd;
        bool loading = false;
        std::optional<QString> error;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void()> onClose;
    };

    explicit WeekMeals(Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    // The Monday of the week shown.
    [[nodiscard]] QString shownWeek() const { return m_week; }

private:
    class DayColumn;

    [[nodiscard]] std::optional<MealInfo> lunchOn(const QString& day) const;
    [[nodiscard]] bool has(const QString& monday) const;
    [[nodiscard]] int offset() const;
    [[nodiscard]] QString todayMonday() const;
    void showWeek(const QString& monday);
    void refresh();

    Callbacks m_callbacks;
    Inputs m_inputs;
    QString m_week;
    ToolShell* m_shell;
    ToolPill* m_prev;
    ToolPill* m_thisWeek;
    ToolPill* m_next;
    QStackedLayout* m_body;
    BoardLabel* m_empty;
    std::array<DayColumn*, 5> m_days{};
};

} // namespace veltro
