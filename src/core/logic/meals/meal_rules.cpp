/*
 * Turns a day's fetched meals into what the meal screens show: it picks the lunch, gathers the
 * allergens to warn about, builds titles and per-dish labels, sorts dish names into kinds by
 * pattern, and lays out the cafeteria tray. mealKind feeds both shownDishName and layOutTray.
 * layOutTray groups dishes into side rows, rice-and-soup rows and a dessert strip, then sizes
 * every well from the box and the scale k. mealFitToken folds the allergy list and every dish's
 * name and allergens into one number, so a caller can compare tokens to tell when the dish list
 * must be fitted again.
 */
#include "core/logic/meals/meal_rules.h"

#include "core/logic/calendar/time.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Tray geometry at scale 1.
constexpr qreal trayGapMax = 16;
// The outer gap is the smaller of trayGapMax * k and this share of the box height; at H = 400 and
// k = 1 that is min(16, 10) = 10.
constexpr qreal trayGapShare = 0.025;
// Gaps between rows and wells inside the tray are this share of the outer gap, e.g. 0.7 * 10 = 7.
constexpr qreal rowGapShare = 0.7;
constexpr qreal trayInsetMax = 14;
// The inset is min(14 * k, 0.022 * H), so at H = 400 it is 8.8.
constexpr qreal trayInsetShare = 0.022;
constexpr qreal trayRadius = 34;
constexpr qreal trayBorder = 2;
constexpr qreal trayShadow = 5;
// The dessert strip takes this share of the height when there are wells above it, and the whole
// height when every dish is a dessert.
constexpr qreal dessertStripShare = 0.19;
// At this box width or wider, side dishes go three to a row instead of two.
constexpr qreal wideTray = 460;
constexpr int mainsPerRow = 2;
// Only side names at least this many characters long, with no space, are broken in two.
constexpr int longSideName = 8;
// A break word found before this index, or not found at all, gives way to a break in the middle.
constexpr int earliestBreak = 2;

// FNV-1a over everything the dish list's look depends on.
class TokenHash {
public:
    // Feeds the eight bytes least significant first, so the token does not depend on the host's
    // byte order.
    void add(quint64 value) {
        for (int i = 0; i < 8; ++i) {
            addByte(static_cast<quint8>(value >> (8 * i)));
        }
    }
    // The length goes in first, so "ab" followed by "c" hashes differently from "a" followed by
    // "bc". Each UTF-16 unit is fed as its low byte and then its high byte.
    void add(const QString& text) {
        add(static_cast<quint64>(text.size()));
        for (const QChar c : text) {
            addByte(static_cast<quint8>(c.unicode() & 0xFF));
            addByte(static_cast<quint8>(c.unicode() >> 8));
        }
    }
    [[nodiscard]] quint64 value() const { return m_value; }

private:
    // This is FNV-1a's step: xor the byte, then multiply by the 64-bit FNV prime. Swapping the two
    // operations would give FNV-1 and different tokens.
    void addByte(quint8 byte) {
        m_value ^= byte;
        m_value *= 0x100000001B3ULL;
    }
    // This is the 64-bit FNV offset basis.
    quint64 m_value = 0xCBF29CE484222325ULL;
};

// Lays `count` boxes side by side over `rect` with `gap` between them.
QList<QRectF> splitAcross(const QRectF& rect, int count, qreal gap) {
    QList<QRectF> boxes;
    // Each box gets the width left after the gaps, divided evenly and clamped at zero; 300 wide, 3
    // boxes and gap 10 give (300 - 20) / 3 ≈ 93.3.
    const qreal width = std::max(0.0, (rect.width() - gap * (count - 1)) / count);
    for (int i = 0; i < count; ++i) {
        boxes.append(QRectF(rect.left() + i * (width + gap), rect.top(), width, rect.height()));
    }
    return boxes;
}

} // namespace

std::optional<MealInfo> lunchOf(const QList<MealInfo>& meals) {
    if (meals.isEmpty()) {
        return std::nullopt;
    }
    // The first meal whose type contains 중식 wins, and otherwise the first meal.
    const auto lunch =
        std::find_if(meals.begin(), meals.end(), [](const MealInfo& m) { return m.type.contains(u"중식"_s); });
    return lunch != meals.end() ? *lunch : meals.front();
}

QList<qint64> warnedAllergensOf(const Dish& dish, const QList<qint64>& allergies) {
    QList<qint64> warned;
    // The dish's own order is kept, and a number listed twice on the dish is warned once.
    for (const qint64 a : dish.allergens) {
        if (allergies.contains(a) && !warned.contains(a)) {
            warned.append(a);
        }
    }
    return warned;
}

QList<qint64> warnedAllergens(const std::optional<MealInfo>& meal, const QList<qint64>& allergies) {
    QList<qint64> warned;
    if (!meal) {
        return warned;
    }
    // The union over all dishes, deduplicated here and then sorted ascending, so the order does
    // not depend on which dish lists an allergen first.
    for (const Dish& dish : meal->dishes) {
        for (const qint64 a : warnedAllergensOf(dish, allergies)) {
            if (!warned.contains(a)) {
                warned.append(a);
            }
        }
    }
    std::sort(warned.begin(), warned.end());
    return warned;
}

QString allergenWarning(const QList<qint64>& allergens) {
    QStringList names;
    for (const qint64 a : allergens) {
        // Names follow the order of the given list; callers pass the sorted list from
        // warnedAllergens.
        names.append(allergenName(a));
    }
    return u"조심 · "_s + names.join(u", "_s);
}

QString mealTitle(const QString& shownYmd, const QString& todayYmd) {
    // Checked before the day text is validated, so equal texts always give the today title, even
    // when they are unreadable.
    if (shownYmd == todayYmd) {
        return u"오늘의 급식"_s;
    }
    if (!isDayText(shownYmd)) {
        return shownYmd + u" 급식"_s; // a day the calendar cannot read is named as it came
    }
    // Tomorrow and yesterday are only looked for when todayYmd is itself a readable day.
    if (isDayText(todayYmd)) {
        if (shownYmd == shiftYmd(todayYmd, 1)) {
            return u"내일 급식"_s;
        }
        if (shownYmd == shiftYmd(todayYmd, -1)) {
            return u"어제 급식"_s;
        }
    }
    return dateLabel(shownYmd) + u" 급식"_s;
}

quint64 mealFitToken(const std::optional<MealInfo>& meal, const QList<qint64>& allergies) {
    TokenHash hash;
    // The counts written before each list keep list boundaries unambiguous, so moving an allergen
    // from the class list into a dish changes the token.
    hash.add(static_cast<quint64>(allergies.size()));
    for (const qint64 a : allergies) {
        hash.add(static_cast<quint64>(a));
    }
    // A missing meal and a meal with no dishes give the same token. The meal's type is not hashed.
    const QList<Dish> dishes = meal ? meal->dishes : QList<Dish>();
    hash.add(static_cast<quint64>(dishes.size()));
    for (const Dish& dish : dishes) {
        hash.add(dish.name);
        hash.add(static_cast<quint64>(dish.allergens.size()));
        for (const qint64 a : dish.allergens) {
            hash.add(static_cast<quint64>(a));
        }
    }
    return hash.value();
}

MealKind mealKind(const QString& name) {
    // Parenthesised parts and all whitespace are stripped before matching, so a note such as "(5)"
    // after a name cannot hide a trailing 밥 or 국.
    static const QRegularExpression noise(u"\\([^)]*\\)|\\s"_s);
    static const QRegularExpression rice(u"밥$|덮밥|볶음밥|비빔밥"_s);
    static const QRegularExpression soup(u"국$|탕$|찌개|라멘|우동|국수|짬뽕|스프|수프"_s);
    static const QRegularExpression dessert(
        u"우유|요구르트|요거트|주스|쥬스|음료|양쯔간루|쿠키|케이크|푸딩|젤리|아이스크림|샤인머스캣|바나나|사과|귤|수박|포도|키위|멜론|딸기|배$"_s);
    QString core = name;
    core.remove(noise);
    // Checks run rice, then soup, then dessert, and the first match decides; 국밥 ends in 밥, so it
    // is rice.
    if (core.contains(rice)) {
        return MealKind::rice;
    }
    if (core.contains(soup)) {
        return MealKind::soup;
    }
    if (core.contains(dessert)) {
        return MealKind::dessert;
    }
    // Every name that matches no pattern is a side dish.
    return MealKind::side;
}

QString mealKindLabel(MealKind kind) {
    switch (kind) {
    case MealKind::rice:
        return u"밥"_s;
    case MealKind::soup:
        return u"국 · 면"_s;
    case MealKind::side:
        return u"반찬"_s;
    case MealKind::dessert:
        return u"후식"_s;
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

QString dishAllergenLine(const Dish& dish, const QList<qint64>& allergies) {
    const QList<qint64> warned = warnedAllergensOf(dish, allergies);
    QStringList parts;
    // With allergies [5] and a dish listing [1, 5], the line is "포함 · " and the name of 5. With no
    // allergies it is "알레르기 1 · 5".
    if (!warned.isEmpty()) {
        for (const qint64 a : warned) {
            parts.append(allergenName(a));
        }
        return u"포함 · "_s + parts.join(u" · "_s);
    }
    if (dish.allergens.isEmpty()) {
        return {};
    }
    for (const qint64 a : dish.allergens) {
        parts.append(QString::number(a));
    }
    return u"알레르기 "_s + parts.join(u" · "_s);
}

QString shownDishName(const Dish& dish, MealKind kind) {
    const QString& name = dish.name;
    // Rice, soup and dessert names, short names and names that already have a space are shown
    // unchanged.
    if (kind != MealKind::side || name.size() < longSideName || name.contains(u' ')) {
        return name;
    }
    qsizetype at = -1;
    // The break goes before the earliest of these words found in the name.
    for (const QString& word : {u"로스트"_s, u"부추"_s, u"야채"_s, u"채소"_s}) {
        const qsizetype found = name.indexOf(word);
        if (found >= 0 && (at < 0 || found < at)) {
            at = found;
        }
    }
    // Covers a word not found (-1) or found at index 0 or 1; a 9-character name then breaks at (9
    // + 1) / 2 = 5.
    if (at < earliestBreak) {
        at = (name.size() + 1) / 2;
    }
    return name.left(at) + u'\n' + name.mid(at);
}

TrayLayout layOutTray(const QList<Dish>& dishes, QSizeF box, qreal k) {
    QList<TrayPlace> sides, mains, desserts;
    for (int i = 0; i < dishes.size(); ++i) {
        const MealKind kind = mealKind(dishes[i].name);
        // The position and rect stay empty until the dish's row is laid out below.
        TrayPlace place{i, kind, 0, {}};
        (kind == MealKind::side ? sides : kind == MealKind::dessert ? desserts : mains).append(place);
    }
    const qreal W = box.width();
    const qreal H = box.height();
    const int sidesPerRow = W >= wideTray ? 3 : 2;
    TrayLayout tray;
    // Sides are chunked before mains, so no row mixes the two; five sides in a box narrower than
    // 460 give rows of 2, 2 and 1.
    const auto addRows = [&tray](const QList<TrayPlace>& places, int perRow) {
        for (qsizetype i = 0; i < places.size(); i += perRow) {
            tray.rows.append(places.mid(i, perRow));
        }
    };
    addRows(sides, sidesPerRow);
    addRows(mains, mainsPerRow);

    const qreal gap = std::min(trayGapMax * k, trayGapShare * H);
    const qreal stripHeight = desserts.isEmpty() ? 0 : (tray.rows.isEmpty() ? H : dessertStripShare * H);
    // With no rows, body stays empty and the shadow, radius and border stay 0, so only the dessert
    // strip is drawn.
    if (!tray.rows.isEmpty()) {
        tray.shadowOffset = trayShadow * k;
        tray.radius = trayRadius * k;
        tray.borderWidth = trayBorder * k;
        // With H = 400, k = 1 and desserts, below = 10 + 76 = 86, so the body is 400 - 86 - 5 =
        // 309 high.
        const qreal below = desserts.isEmpty() ? 0 : gap + stripHeight;
        // The shadow stays inside the box, so nothing of the tray is cut at the bottom edge.
        const QRectF body(0, 0, W, std::max(0.0, H - below - tray.shadowOffset));
        tray.body = body;
        const qreal inset = std::min(trayInsetMax * k, trayInsetShare * H);
        const QRectF inner = body.adjusted(inset, inset, -inset, -inset);
        const qreal innerGap = rowGapShare * gap;
        // All rows share the inner height equally after the gaps between them; an inner height of
        // 291.4 with 3 rows and gap 7 gives (291.4 - 14) / 3 ≈ 92.5 each.
        const QList<QRectF> rowRects = [&] {
            QList<QRectF> rects;
            const auto count = tray.rows.size();
            const qreal height = std::max(0.0, (inner.height() - innerGap * (count - 1)) / count);
            for (qsizetype r = 0; r < count; ++r) {
                rects.append(QRectF(inner.left(), inner.top() + r * (height + innerGap), inner.width(), height));
            }
            return rects;
        }();
        for (qsizetype r = 0; r < tray.rows.size(); ++r) {
            QList<TrayPlace>& row = tray.rows[r];
            // Wells in a row use the smaller inner gap, while dessert cards use the outer gap.
            const QList<QRectF> wells = splitAcross(rowRects[r], static_cast<int>(row.size()), innerGap);
            for (qsizetype i = 0; i < row.size(); ++i) {
                row[i].position = static_cast<int>(i);
                row[i].rect = wells[i];
            }
        }
    }
    if (!desserts.isEmpty()) {
        // The strip sits flush with the bottom of the box and spans its full width, below the
        // tray's shadow and the gap.
        const QRectF strip(0, H - stripHeight, W, stripHeight);
        const QList<QRectF> cards = splitAcross(strip, static_cast<int>(desserts.size()), gap);
        for (qsizetype i = 0; i < desserts.size(); ++i) {
            desserts[i].position = static_cast<int>(i);
            desserts[i].rect = cards[i];
        }
        tray.desserts = desserts;
    }
    return tray;
}

} // namespace veltro
