#pragma once

#include "core/model/board_data.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

// What the meal screens decide from the fetched meals before anything is drawn: which meal is lunch, which
// allergens to warn about, how to title a day, what kind of dish a name is and where each dish sits on the
// cafeteria tray. Plain functions, so every rule runs in a test without a window.

namespace veltro {

// The lunch of a day: the first meal named 중식, else the first meal, else none.
[[nodiscard]] std::optional<MealInfo> lunchOf(const QList<MealInfo>& meals);

// The class's allergens found in any dish of the meal, each once, ascending.
[[nodiscard]] QList<qint64> warnedAllergens(const std::optional<MealInfo>& meal, const QList<qint64>& allergies);

// The allergens of one dish that the class is allergic to, in the dish's order.
[[nodiscard]] QList<qint64> warnedAllergensOf(const Dish& dish, const QList<qint64>& allergies);

// "조심 · " and the names of the allergens joined by ", ".
[[nodiscard]] QString allergenWarning(const QList<qint64>& allergens);

// "오늘의 급식", "내일 급식", "어제 급식", or the short date label and " 급식".
[[nodiscard]] QString mealTitle(const QString& shownYmd, const QString& todayYmd);

// Changes whenever the allergy list or any dish's name or allergens change; the dish list's fitting
// starts over when it does.
[[nodiscard]] quint64 mealFitToken(const std::optional<MealInfo>& meal, const QList<qint64>& allergies);

enum class MealKind { rice, soup, side, dessert };

// The kind of a dish, read from its name.
[[nodiscard]] MealKind mealKind(const QString& name);
// "밥", "국 · 면", "반찬", "후식".
[[nodiscard]] QString mealKindLabel(MealKind kind);

// The allergen line under a dish on the tray: the class's allergens by name after "포함 · ", else all the
// dish's allergen numbers after "알레르기 ", else nothing.
[[nodiscard]] QString dishAllergenLine(const Dish& dish, const QList<qint64>& allergies);

// The name as a tray well shows it: long side dishes without spaces get a line break so they can be
// set larger on two lines.
[[nodiscard]] QString shownDishName(const Dish& dish, MealKind kind);

// Where one dish stands on the tray.
struct TrayPlace {
    int dish = 0; // index in the meal's dish list
    MealKind kind = MealKind::side;
    int position = 0; // 0-based place in its row (sides are coloured by it)
    QRectF rect;
};

struct TrayLayout {
    std::optional<QRectF> body; // the tray itself, none when every dish is a dessert
    qreal shadowOffset = 0;
    qreal radius = 0;
    qreal borderWidth = 0;
    QList<QList<TrayPlace>> rows; // wells, top row first
    QList<TrayPlace> desserts;
};

// The tray for `dishes` in a box of `box` at scale `k`: rows of side wells, then rice and soup, then the
// dessert strip under the tray.
[[nodiscard]] TrayLayout layOutTray(const QList<Dish>& dishes, QSizeF box, qreal k);

} // namespace veltro
