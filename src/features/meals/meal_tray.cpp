/*
 * Draws a tray and places one child widget per dish on it. setInputs rebuilds the children only
 * when the dish list changes, and places them again on every change. layOutTray, run both in
 * relayout and in paintEvent, supplies the tray body and a rectangle and position for each dish.
 * Each child, a well or a dessert card, recomputes its text boxes and fitted sizes in refit when
 * its size, scale, position, allergies or theme change. It paints its fill, kind label, name and
 * allergen line, using the warning red for the name and allergens when any of the dish's allergens
 * is listed.
 */
#include "features/meals/meal_tray.h"

#include "core/theme/app_theme.h"
#include "core/theme/colors.h"
#include "features/meals/meal_icons.h"
#include "features/meals/meal_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <array>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Colours of the tray, the same in every palette: it is a picture of a real tray.
constexpr QRgb trayFill = 0xFFF2C579;
constexpr QRgb trayBorder = 0xFFDCA75C;
constexpr QRgb trayShadow = 0xFFC99148;
constexpr QRgb riceFill = 0xFFFFF9EA;
constexpr QRgb soupFill = 0xFFFFEBC4;
constexpr std::array<QRgb, 3> sideFills{0xFFE7EFCE, 0xFFFFE3CF, 0xFFF8DACF};
constexpr QRgb dessertFill = 0xFFFFEBC4;
constexpr QRgb labelInk = 0xFF88623B;
constexpr QRgb nameInk = 0xFF604326;
constexpr QRgb allergenInk = 0xFF79543D;

// Well geometry at scale 1.
constexpr qreal wellRadius = 25;
// The well's side inset is the smaller of 12 × scale and 6 % of its width, so a 150-pixel well at
// scale 1 gets 9 pixels.
constexpr qreal wellInsetMax = 12;
constexpr qreal wellInsetShare = 0.06;
constexpr qreal wellInsetTopShare = 0.065;
// The three stacked bands of a well divide its inner height 16 : 64 : 20, so an inner height of
// 200 pixels gives 32, 128 and 40.
constexpr qreal kindBand = 16;
constexpr qreal nameBand = 64;
constexpr qreal allergenBand = 20;
constexpr qreal wellIcon = 19;
constexpr qreal iconGap = 6;
constexpr qreal kindLabelSize = 16;
constexpr qreal wellNameMax = 42;
constexpr qreal allergenMax = 16;

// Dessert card geometry at scale 1.
constexpr qreal dessertRadius = 22;
// Side insets are a share of the card width, while the top and bottom insets are a share of its
// height.
constexpr qreal dessertInsetShare = 0.025;
constexpr qreal dessertInsetTopShare = 0.1;
constexpr qreal dessertLabelMax = 90;
// The label column is the smaller of 90 × scale and 20 % of the card width, so a 300-pixel card at
// scale 1 gets 60.
constexpr qreal dessertLabelShare = 0.2;
constexpr qreal dessertIcon = 22;
constexpr qreal dessertLabelGap = 10;
constexpr qreal dessertNameBand = 65;
// The name and the allergen line split the height of the text column 65 : 35.
constexpr qreal dessertAllergenBand = 35;
constexpr qreal dessertNameMax = 36;

// A dish is drawn in the warning colour when warnedAllergensOf finds any of its allergens among
// `allergies`.
bool isWarned(const Dish& dish, const QList<qint64>& allergies) {
    return !warnedAllergensOf(dish, allergies).isEmpty();
}

// A fitted text of a well: the text, its box and the size it fits at.
struct FittedText {
    QString text;
    QRectF box;
    qreal size = 0;
    Qt::Alignment alignment = Qt::AlignCenter;

    void fit(const BoardTheme& theme, qreal maxSize) {
        // An empty text or box gets size 0, which paint treats as drawing nothing. This also skips
        // the bisection, which would otherwise return its smallest trial size.
        size = text.isEmpty() || box.isEmpty() ? 0 : fitMealTextSize(text, theme, maxSize, box.size());
    }
    void paint(QPainter& painter, const BoardTheme& theme, QRgb color) const {
        if (size > 0) {
            drawMealText(painter, text, mealFont(theme, size), QColor::fromRgba(color), box, alignment);
        }
    }
};

// The kind's icon and label side by side, shrunk as one to fit `band`, never enlarged.
void paintKindLabel(QPainter& painter, const BoardTheme& theme, MealKind kind, const QRectF& band, qreal iconSize,
                    qreal k, Qt::Alignment alignment) {
    const QString label = mealKindLabel(kind);
    const QFont font = mealFont(theme, kindLabelSize * k);
    const QFontMetricsF metrics(font);
    const qreal gap = iconGap * k;
    // The natural width of the icon, the gap and the label together, before any shrinking.
    const qreal width = iconSize + gap + metrics.horizontalAdvance(label);
    const qreal height = std::max(iconSize, mealLineHeight * kindLabelSize * k);
    if (width <= 0 || band.width() <= 0 || band.height() <= 0) {
        return;
    }
    // One factor for the icon, gap and label keeps their proportions. A 200-pixel row in a
    // 100-pixel band is drawn at half size, and a roomy band leaves the factor at 1.
    const qreal factor = std::min({1.0, band.width() / width, band.height() / height});
    painter.save();
    // Only two placements exist: any alignment without AlignLeft is centred.
    const qreal left = alignment.testFlag(Qt::AlignLeft) ? band.left() : band.center().x() - width * factor / 2;
    painter.translate(left, band.center().y() - height * factor / 2);
    painter.scale(factor, factor);
    paintMealIcon(painter, kind, QRectF(0, (height - iconSize) / 2, iconSize, iconSize));
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(labelInk));
    painter.drawText(QRectF(iconSize + gap, 0, width, height), Qt::AlignLeft | Qt::AlignVCenter, label);
    painter.restore();
}

// A piece of the tray that shows one dish.
class DishPiece : public QWidget {
public:
    DishPiece(const Dish& dish, MealKind kind, QWidget* parent) : QWidget(parent), m_dish(dish), m_kind(kind) {
        setAttribute(Qt::WA_TransparentForMouseEvents); // taps belong to the screen around the tray
    }
    void setLook(const QList<qint64>& allergies, int position, qreal scale) {
        // relayout calls this for every piece each time, so an unchanged look returns without
        // refitting.
        if (allergies == m_allergies && position == m_position && qFuzzyCompare(scale, m_scale)) {
            return;
        }
        m_allergies = allergies;
        m_position = position;
        m_scale = scale;
        refit();
    }

protected:
    // Subclasses set m_kindBox, m_name and m_allergenLine from the current size and scale, then
    // call update.
    virtual void refit() = 0;

    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // Every text box depends on the widget's size, so each resize refits.
        refit();
    }
    bool event(QEvent* event) override {
        if (isBoardThemeChange(event)) {
            refit();
        }
        return QWidget::event(event);
    }
    // The piece's fill, the corner radius and the kind icon's size at scale 1.
    struct Look {
        QColor fill;
        qreal radius = 0;
        qreal icon = 0;
    };
    [[nodiscard]] virtual Look look() const = 0;

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const Look style = look();
        painter.setBrush(style.fill);
        // The scaled corner radius is capped at half the shorter side, so a thin piece gets round
        // ends instead of overlapping corners.
        const qreal radius = std::min({style.radius * m_scale, width() / 2.0, height() / 2.0});
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        const BoardTheme theme = BoardTheme::of(this);
        paintKindLabel(painter, theme, m_kind, m_kindBox, style.icon * m_scale, m_scale, Qt::AlignCenter);
        // The dish is warned when any of its allergens is in the list, which turns both the name
        // and the allergen line red.
        const bool red = isWarned(m_dish, m_allergies);
        m_name.paint(painter, theme, red ? kWarningRed : nameInk);
        m_allergenLine.paint(painter, theme, red ? kWarningRed : allergenInk);
    }

    Dish m_dish;
    MealKind m_kind;
    QList<qint64> m_allergies;
    int m_position = 0;
    qreal m_scale = 1.0;
    QRectF m_kindBox; // the kind's icon and label
    FittedText m_name;
    FittedText m_allergenLine;
};

class DishWell final : public DishPiece {
public:
    using DishPiece::DishPiece;

protected:
    void refit() override {
        const qreal k = m_scale;
        const qreal w = width();
        const qreal h = height();
        const qreal insetX = std::min(wellInsetMax * k, wellInsetShare * w);
        const QRectF inner = QRectF(rect()).adjusted(insetX, wellInsetTopShare * h, -insetX, -wellInsetTopShare * h);
        // Each band share becomes pixels through one unit: inner height ÷ 100.
        const qreal unit = inner.height() / (kindBand + nameBand + allergenBand);
        m_kindBox = QRectF(inner.left(), inner.top(), inner.width(), kindBand * unit);
        const BoardTheme theme = BoardTheme::of(this);
        // The allergen line's box starts at the bottom of the name box, so the name must be set
        // before it.
        m_name = {shownDishName(m_dish, m_kind),
                  QRectF(inner.left(), m_kindBox.bottom(), inner.width(), nameBand * unit), 0, Qt::AlignCenter};
        m_name.fit(theme, wellNameMax * k);
        m_allergenLine = {dishAllergenLine(m_dish, m_allergies),
                          QRectF(inner.left(), m_name.box.bottom(), inner.width(), allergenBand * unit), 0,
                          Qt::AlignTop | Qt::AlignHCenter};
        m_allergenLine.fit(theme, allergenMax * k);
        update();
    }

    // The fill depends on both kind and tray position, so neighbouring side dishes can take
    // different fills.
    [[nodiscard]] Look look() const override { return {MealTray::wellFill(m_kind, m_position), wellRadius, wellIcon}; }
};

class DessertCard final : public DishPiece {
public:
    DessertCard(const Dish& dish, QWidget* parent) : DishPiece(dish, MealKind::dessert, parent) {
        // The object name carries the dish name, so each dessert card is named after its dish.
        setObjectName(u"dessert-"_s + dish.name);
    }

protected:
    void refit() override {
        const qreal k = m_scale;
        const qreal w = width();
        const qreal h = height();
        const QRectF inner = QRectF(rect()).adjusted(dessertInsetShare * w, dessertInsetTopShare * h,
                                                     -dessertInsetShare * w, -dessertInsetTopShare * h);
        // The kind label takes a column spanning the whole inner height on the left. The name and
        // allergen lines share the space to its right after a 10 × scale gap.
        m_kindBox =
            QRectF(inner.left(), inner.top(), std::min(dessertLabelMax * k, dessertLabelShare * w), inner.height());
        const qreal left = m_kindBox.right() + dessertLabelGap * k;
        // Held at zero width when the label column and the gap use up the card.
        const QRectF rest(left, inner.top(), std::max(0.0, inner.right() - left), inner.height());
        const qreal unit = rest.height() / (dessertNameBand + dessertAllergenBand);
        const BoardTheme theme = BoardTheme::of(this);
        m_name = {m_dish.name, QRectF(rest.left(), rest.top(), rest.width(), dessertNameBand * unit), 0,
                  Qt::AlignCenter};
        m_name.fit(theme, dessertNameMax * k);
        m_allergenLine = {dishAllergenLine(m_dish, m_allergies),
                          QRectF(rest.left(), m_name.box.bottom(), rest.width(), dessertAllergenBand * unit), 0,
                          Qt::AlignCenter};
        m_allergenLine.fit(theme, allergenMax * k);
        update();
    }

    [[nodiscard]] Look look() const override { return {QColor::fromRgba(dessertFill), dessertRadius, dessertIcon}; }
};

} // namespace

MealTray::MealTray(QWidget* parent) : QWidget(parent) {
    repaintOnThemeChange(this);
    setObjectName(u"meal-tray"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QColor MealTray::wellFill(MealKind kind, int position) {
    switch (kind) {
    case MealKind::rice:
        return QColor::fromRgba(riceFill);
    case MealKind::soup:
        return QColor::fromRgba(soupFill);
    case MealKind::dessert:
        return QColor::fromRgba(dessertFill);
    case MealKind::side:
        break;
    }
    // Side dishes cycle through three fills by position: positions 0, 1, 2 and 3 use fills 0, 1, 2
    // and 0.
    return QColor::fromRgba(sideFills[static_cast<size_t>(position) % sideFills.size()]);
}

void MealTray::setInputs(const Inputs& inputs) {
    // Identical inputs return early, so repeated relayouts from the screen cost nothing here.
    if (inputs == m_inputs) {
        return;
    }
    // Only a changed dish list replaces the children. A new scale or allergy list keeps them and
    // only restyles and moves them in relayout.
    const bool newDishes = inputs.dishes != m_inputs.dishes;
    m_inputs = inputs;
    if (newDishes) {
        rebuild();
    }
    relayout();
}

void MealTray::rebuild() {
    // Deletes the previous pieces before making new ones, so exactly one piece exists per current
    // dish.
    qDeleteAll(m_pieces);
    m_pieces.clear();
    for (const Dish& dish : std::as_const(m_inputs.dishes)) {
        // The kind comes from the dish name alone, and dessert decides between a card and a well.
        const MealKind kind = mealKind(dish.name);
        // The cast gives both branches one type. Every piece is a DishPiece, which relayout's
        // static_cast relies on.
        QWidget* piece = kind == MealKind::dessert ? static_cast<QWidget*>(new DessertCard(dish, this))
                                                   : new DishWell(dish, kind, this);
        // Children created after their parent is already visible stay hidden until shown
        // explicitly.
        piece->show();
        m_pieces.append(piece);
    }
}

void MealTray::relayout() {
    const TrayLayout tray = layOutTray(m_inputs.dishes, size(), m_inputs.scale);
    const auto place = [this](const TrayPlace& p) {
        // p.dish indexes m_pieces, which rebuild fills in dish order. value() gives null for an
        // index out of range, and such places are skipped.
        auto* piece = static_cast<DishPiece*>(m_pieces.value(p.dish));
        if (piece == nullptr) {
            return;
        }
        // The look is set before the geometry. A look change refits at the current size, and the
        // following resize refits again only when the size actually changes.
        piece->setLook(m_inputs.allergies, p.position, m_inputs.scale);
        piece->setGeometry(p.rect.toAlignedRect());
    };
    for (const auto& row : tray.rows) {
        for (const TrayPlace& p : row) {
            place(p);
        }
    }
    for (const TrayPlace& p : tray.desserts) {
        place(p);
    }
    update();
}

void MealTray::paintEvent(QPaintEvent*) {
    const TrayLayout tray = layOutTray(m_inputs.dishes, size(), m_inputs.scale);
    // Nothing is drawn when layOutTray returns no body.
    if (!tray.body) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = *tray.body;
    // The radius from the layout is capped at half the shorter side of the body.
    const qreal radius = std::min({tray.radius, body.width() / 2, body.height() / 2});
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(trayShadow));
    // The shadow is the body moved down by shadowOffset and drawn first, so the body drawn over it
    // leaves only the shifted part showing.
    painter.drawRoundedRect(body.translated(0, tray.shadowOffset), radius, radius);
    painter.setBrush(QColor::fromRgba(trayFill));
    painter.setPen(QPen(QColor::fromRgba(trayBorder), tray.borderWidth));
    // The border pen straddles the outline, so the rectangle is inset by half the pen width to
    // keep the whole stroke inside the body: a 4-pixel border insets it by 2.
    const qreal half = tray.borderWidth / 2;
    painter.drawRoundedRect(body.adjusted(half, half, -half, -half), radius, radius);
}

void MealTray::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

} // namespace veltro
