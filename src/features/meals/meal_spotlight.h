#pragma once

#include "core/model/board_data.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace veltro {

class BoardLabel;
class CardSpotlight;

// The shown day's lunch over the whole board, big enough to read from the back row: the school and date,
// a playful heading, the energy, the allergen warning and the meal on a cafeteria tray. Without a lunch
// it is the common spotlight frame with a short text. A tap anywhere closes it.
class MealSpotlight final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MealSpotlight)

public:
    struct Inputs {
        QList<MealInfo> meals;
        QList<qint64> allergies;
        QString shownYmd;
        QString todayYmd;
        bool loading = false;
        std::optional<QString> error;
        QString schoolName;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void()> onClose;
    };

    explicit MealSpotlight(Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    // "2024. 03. 15. 금요일"; a day text the calendar cannot read comes back unchanged.
    [[nodiscard]] static QString headerDate(const QString& ymd);
    // "612.3 kcal" → "612.3".
    [[nodiscard]] static QString energyNumber(const QString& kcal);

private:
    class TrayScreen;

    void close();

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_firstInputs = true;
    CardSpotlight* m_frame = nullptr;
    BoardLabel* m_emptyText = nullptr;
    TrayScreen* m_tray = nullptr;
};

} // namespace veltro
