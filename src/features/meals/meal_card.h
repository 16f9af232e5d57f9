#pragma once

#include "core/model/board_data.h"
#include "features/scale/fit_to_card.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;

namespace veltro {

class BoardCard;
class BoardLabel;
class MealFlatButton;
class TodayPill;

// The lunch's dishes in one or two columns at the font size the card's fitting chose. Dishes with a class
// allergen are red and carry a pill naming those allergens.
class MealDishes final : public FitContent {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MealDishes)

public:
    explicit MealDishes(QWidget* parent = nullptr);

    void setDishes(const QList<Dish>& dishes, const QList<qint64>& allergies);
    [[nodiscard]] const QList<Dish>& dishes() const { return m_dishes; }

    void setFitFontSize(int fontSize) override;
    [[nodiscard]] int fitFontSize() const { return m_fontSize; }
    [[nodiscard]] FitMeasure measureFit(int fontSize, int width) const override;

    // Where each dish's name stands at the current size and width (for the pictures and the tests).
    struct Row {
        int dish = 0;
        int column = 0;
        QRectF name;
        std::optional<QRectF> pill;
        QString pillText; // warned allergen names joined by "·"
        QString pillHint; // the same names joined by ", "
    };
    [[nodiscard]] QList<Row> rows() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Layout {
        QList<Row> rows;
        qreal height = 0;
        qreal widthRatio = 0;
    };
    [[nodiscard]] Layout layOut(int fontSize, qreal width) const;

    QList<Dish> m_dishes;
    QList<qint64> m_allergies;
    quint64 m_token = 0;
    int m_fontSize = 20;
};

// The board card of one school day's lunch: day title with arrows to the neighbouring meal days, a way
// back to today and into the week, a red band naming the class's allergens in the meal, and the dishes
// set as large as the card allows. The board decides which day is shown; the card keeps no state.
class MealCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MealCard)

public:
    struct Inputs {
        QList<MealInfo> meals;   // all meals of the shown day
        QList<qint64> allergies; // the class's allergen numbers
        QString shownYmd;
        QString todayYmd;
        bool hasPrev = false;         // an earlier day with meals exists
        bool hasNext = false;         // a later day with meals exists
        bool loading = false;         // a fetch is running
        std::optional<QString> error; // a failed fetch's message
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void()> onPrev;
        std::function<void()> onNext;
        std::function<void()> onToday;
        std::function<void()> onWeek;
        std::function<void()> onOpen;
    };

    explicit MealCard(Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    // The card's scale and compact form for its own size.
    [[nodiscard]] static qreal scaleFor(QSizeF size);
    [[nodiscard]] static bool isCompact(QSizeF size);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class TapArea;
    class AllergenBand;

    void refresh();
    void applySize();

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_firstInputs = true;
    qreal m_scale = 1.0;
    bool m_compact = false;
    BoardCard* m_card;
    TapArea* m_area;
    MealFlatButton* m_prev;
    MealFlatButton* m_title;
    MealFlatButton* m_next;
    TodayPill* m_today;
    BoardLabel* m_kcal;
    MealFlatButton* m_week;
    AllergenBand* m_band;
    BoardLabel* m_empty;
    FitToCard* m_fit;
    MealDishes* m_dishes;
    QHBoxLayout* m_header;
};

} // namespace veltro
