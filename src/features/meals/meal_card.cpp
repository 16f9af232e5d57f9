/*
 * Lays out and paints the lunch card. MealDishes places each dish name in one or two columns at
 * the font size the FitToCard fitting settles on, asking measureFit for candidate sizes and
 * receiving the chosen one through setFitFontSize. Names with warned allergens get a red pill
 * after them. MealCard builds the header, allergen band, empty-state label and dish list inside a
 * tappable area, and forwards button clicks to its callbacks. applySize rescales everything on
 * resize, and refresh rebuilds the contents from Inputs. Measuring, size hints, painting and
 * tooltips all call the same layOut, so they agree for a given font size and width.
 */
#include "features/meals/meal_card.h"

#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"

#include "core/logic/meals/meal_rules.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "features/meals/meal_controls.h"
#include "features/meals/meal_text.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The warning red's fill opacity, for the allergen band and for the dish pills.
constexpr qreal bandOpacity = 0.12;
constexpr qreal pillOpacity = 0.12;

// Card scale and compact form.
constexpr qreal baseWidth = 460;
// scaleFor divides the card's size by these base sizes and clamps each ratio to [smallestScale,
// 1].
constexpr qreal baseHeight = 320;
constexpr qreal smallestScale = 0.62;
// isCompact switches the card to its compact form as soon as either side drops below these.
constexpr qreal compactWidth = 390;
constexpr qreal compactHeight = 250;
constexpr qreal cardMargin = 20;

// Text and icon sizes at scale 1, in logical pixels.
constexpr qreal titleSize = 24;
constexpr qreal arrowSize = 24;
constexpr qreal todaySize = 15.2;
constexpr qreal kcalSize = 16;
constexpr qreal weekTextSize = 15.2;
constexpr qreal weekIconSize = 17.6;
constexpr qreal bandIconSize = 18;
constexpr qreal bandTextSize = 16;
constexpr qreal emptySize = 20;

// Fixed gaps in logical pixels.
constexpr int headerGap = 4;
constexpr int kcalGap = 6;
constexpr int sectionGap = 8;
constexpr qreal bandPadH = 10;
constexpr qreal bandPadV = 5;
constexpr qreal bandIconGap = 6;
constexpr qreal bandRadius = 10;

// Fitting of the dish list: start, smallest and largest size.
constexpr int fitStart = 45;
constexpr int fitMin = 20;
constexpr int compactFitStart = 28;
constexpr int compactFitMin = 12;
constexpr int fitMax = 90;

// The dish list, in multiples of the font size.
constexpr qreal singleColumnBelow = 340;
constexpr qreal columnGap = 0.4;
constexpr qreal rowSpace = 0.18;
constexpr qreal pillTextShare = 0.6;
constexpr qreal pillGap = 0.25;
constexpr qreal pillPadH = 0.35;
constexpr qreal pillPadV = 0.1;

// Lays a dish name out at `width`; returns its height, widest line, last line's width and top.
struct NameShape {
    qreal height = 0;
    qreal widest = 0;
    qreal lastWidth = 0;
    qreal lastTop = 0;
    qreal lastHeight = 0;
};

// height is the bottom of the last line, so an empty name or zero lines leaves every field at 0.
NameShape shapeOf(const QString& name, const QFont& font, qreal width) {
    QTextLayout layout(name, font);
    (void)layOutWrapped(layout, width);
    NameShape shape;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        shape.widest = std::max(shape.widest, line.naturalTextWidth());
        shape.lastWidth = line.naturalTextWidth();
        shape.lastTop = line.y();
        shape.lastHeight = line.height();
        shape.height = line.y() + line.height();
    }
    return shape;
}

} // namespace

// ---- MealDishes ----

MealDishes::MealDishes(QWidget* parent) : FitContent(parent) {
    setObjectName(u"meal-dish-list"_s);
}

// An unchanged list returns early and avoids a relayout; the fitting is only told to rerun when
// mealFitToken changes.
void MealDishes::setDishes(const QList<Dish>& dishes, const QList<qint64>& allergies) {
    if (dishes == m_dishes && allergies == m_allergies) {
        return;
    }
    m_dishes = dishes;
    m_allergies = allergies;
    updateGeometry();
    update();
    const quint64 token = mealFitToken(MealInfo{.dishes = dishes}, allergies);
    if (token != m_token) {
        m_token = token;
        Q_EMIT fitKeyChanged();
    }
}

void MealDishes::setFitFontSize(int fontSize) {
    if (fontSize != m_fontSize) {
        m_fontSize = fontSize;
        updateGeometry();
        update();
    }
}

// Returns empty rows and zero height for no dishes or no width. Example: 5 dishes at width 400
// give leftCount 3 and two columns, while at width 300 all 5 stay in one column.
MealDishes::Layout MealDishes::layOut(int fontSize, qreal width) const {
    Layout result;
    const qsizetype n = m_dishes.size();
    if (n == 0 || width <= 0) {
        return result;
    }
    const BoardTheme theme = BoardTheme::of(this);
    const qreal f = fontSize;
    const QFont nameFont = theme.textFont(fontSize);
    const QFont pillFont = mealFont(theme, pillTextShare * f);
    const QFontMetricsF pillMetrics(pillFont);
    // (n + 1) / 2 puts an odd dish in the left column.
    const qsizetype leftCount = width < singleColumnBelow ? n : (n + 1) / 2;
    const bool twoColumns = leftCount < n;
    const qreal gap = columnGap * f;
    // The floor of 1 keeps the width ratio below from dividing by zero when the gap eats the whole
    // width.
    const qreal columnWidth = twoColumns ? std::max(1.0, (width - gap) / 2) : width;

    qreal columnTop[2] = {0, 0};
    for (qsizetype i = 0; i < n; ++i) {
        const Dish& dish = m_dishes[i];
        const int column = i < leftCount ? 0 : 1;
        const qreal left = column == 0 ? 0 : columnWidth + gap;
        const qreal top = columnTop[column];
        const NameShape shape = shapeOf(dish.name, nameFont, columnWidth);
        // The name box starts at the full column width and is narrowed only if its pill forces a
        // rewrap.
        Row row{static_cast<int>(i), column, QRectF(left, top, columnWidth, shape.height), std::nullopt, {}, {}};
        qreal height = shape.height;
        // Names wrap where they must; only what still sticks out of the column counts as too wide.
        qreal widest = shape.widest;
        const QList<qint64> warned = warnedAllergensOf(dish, m_allergies);
        if (!warned.isEmpty()) {
            QStringList names;
            for (const qint64 a : warned) {
                names.append(allergenName(a));
            }
            row.pillText = names.join(u"·"_s);
            row.pillHint = names.join(u", "_s);
            // Pill padding scales with the pill's text size, pillTextShare * f. At f = 40 the pill
            // text is 24, so each side gets 8.4.
            const qreal pillWidth = pillMetrics.horizontalAdvance(row.pillText) + 2 * pillPadH * pillTextShare * f;
            const qreal pillHeight = pillMetrics.height() + 2 * pillPadV * pillTextShare * f;
            // The pill always stands after its own name, never on a line of its own where it would read as
            // the next dish's. When the two do not fit on a line, the width counts as too narrow (the fitting
            // shrinks the text first) and, at the size finally chosen, the name wraps short of the pill.
            const qreal gapWidth = pillGap * f;
            qreal besideName = shape.lastWidth + gapWidth;
            NameShape placed = shape;
            if (besideName + pillWidth > columnWidth) {
                widest = std::max(widest, besideName + pillWidth);
                const qreal nameRoom = columnWidth - gapWidth - pillWidth;
                if (nameRoom >= f) {
                    placed = shapeOf(dish.name, nameFont, nameRoom);
                    row.name.setWidth(nameRoom);
                    row.name.setHeight(placed.height);
                    besideName = placed.lastWidth + gapWidth;
                } else {
                    // besideName of 0 marks this case for the branch below.
                    besideName = 0; // a pill as wide as the column: under its name
                }
            }
            if (besideName > 0) {
                row.pill = QRectF(left + besideName, top + placed.lastTop + (placed.lastHeight - pillHeight) / 2,
                                  pillWidth, pillHeight);
                // A pill taller than the last line can reach below the name, so the row takes
                // whichever bottom is lower.
                height = std::max(placed.height, placed.lastTop + (placed.lastHeight + pillHeight) / 2);
                widest = std::max(widest, besideName + pillWidth);
            } else {
                row.pill = QRectF(left, top + height, pillWidth, pillHeight);
                height += pillHeight;
                widest = std::max(widest, pillWidth);
            }
        }
        // The largest overflow across all rows; anything above 1 means some row still sticks out.
        result.widthRatio = std::max(result.widthRatio, widest / columnWidth);
        // Row spacing follows every row, the last included, so the reported height carries one
        // trailing gap.
        columnTop[column] = top + height + rowSpace * f;
        result.rows.append(row);
    }
    result.height = std::max(columnTop[0], columnTop[1]);
    return result;
}

// Recomputed on each call at the current fit size and width; nothing is cached.
QList<MealDishes::Row> MealDishes::rows() const {
    return layOut(m_fontSize, width()).rows;
}

FitMeasure MealDishes::measureFit(int fontSize, int width) const {
    const Layout layout = layOut(fontSize, width);
    // The small tolerance keeps floating-point rounding from marking an exact fit as too wide.
    return {layout.height, layout.widthRatio, layout.widthRatio > 1.0 + 1e-3};
}

QSize MealDishes::sizeHint() const {
    const int w = std::max(1, width());
    return {w, heightForWidth(w)};
}

// Uses the current fit size, not a candidate size, so the hint follows whatever the fitting last
// chose.
int MealDishes::heightForWidth(int width) const {
    return qCeil(layOut(m_fontSize, width).height);
}

void MealDishes::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const BoardTheme theme = BoardTheme::of(this);
    const QFont nameFont = theme.textFont(m_fontSize);
    const QFont pillFont = mealFont(theme, pillTextShare * m_fontSize);
    const QColor red = QColor::fromRgba(kWarningRed);
    // Each name is wrapped again at row.name.width(), which is the narrowed width when a pill
    // forced a rewrap, so the painted lines match the measured ones.
    for (const Row& row : layOut(m_fontSize, width()).rows) {
        QTextLayout text(m_dishes[row.dish].name, nameFont);
        (void)layOutWrapped(text, row.name.width());
        // A warned dish's whole name is drawn in red, not only its pill.
        painter.setPen(row.pill ? red : theme.palette.ink);
        text.draw(&painter, row.name.topLeft());
        if (row.pill) {
            const qreal radius = row.pill->height() / 2;
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(red, pillOpacity));
            painter.drawRoundedRect(*row.pill, radius, radius);
            painter.setPen(red);
            painter.setFont(pillFont);
            painter.drawText(*row.pill, Qt::AlignCenter, row.pillText);
        }
    }
}

bool MealDishes::event(QEvent* event) {
    // Shows the comma-joined allergen names for the pill under the cursor. Otherwise it hides any
    // tooltip, and returning true keeps FitContent from handling the event.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (const Row& row : rows()) {
            if (row.pill && row.pill->contains(help->pos())) {
                QToolTip::showText(help->globalPos(), row.pillHint.toHtmlEscaped(), this);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Fonts come from the board theme, so a theme change alters every measurement.
    if (isBoardThemeChange(event)) {
        updateGeometry();
        update();
    }
    return FitContent::event(event);
}

// ---- MealCard ----

// The card's inside: a tap anywhere not taken by a button opens the spotlight.
class MealCard::TapArea final : public QWidget {
public:
    explicit TapArea(std::function<void()> onTap, QWidget* parent = nullptr)
        : QWidget(parent), m_onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Only a left press is remembered; accepting keeps the press from going further up.
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release outside the area cancels the tap, so dragging off the card opens nothing.
        const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        m_pressed = false;
        if (tap && m_onTap) {
            m_onTap();
        }
    }

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

// The red band that names the class's allergens in today's lunch.
class MealCard::AllergenBand final : public QWidget {
public:
    explicit AllergenBand(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(u"meal-allergen-band"_s);
        // The ignored horizontal policy lets long allergen text not widen the card; paintEvent
        // elides it instead.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        repaintOnThemeChange(this);
    }
    void setText(const QString& text) {
        if (text != m_text) {
            m_text = text;
            setAccessibleName(text);
            update();
        }
    }
    [[nodiscard]] QString text() const { return m_text; }
    void setCardScale(qreal scale) {
        if (!qFuzzyCompare(scale, m_scale)) {
            m_scale = scale;
            updateGeometry();
            update();
        }
    }
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const qreal line = QFontMetricsF(mealFont(theme, scaledPx(bandTextSize, theme) * m_scale)).height();
        const qreal icon = scaledPx(bandIconSize, theme) * m_scale;
        // The height is the taller of the text line and the icon, plus bandPadV above and below;
        // that padding does not scale with the card.
        return {0, qCeil(std::max(line, icon) + 2 * bandPadV)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const BoardTheme theme = BoardTheme::of(this);
        const QColor red = QColor::fromRgba(kWarningRed);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(red, bandOpacity));
        painter.drawRoundedRect(QRectF(rect()), bandRadius, bandRadius);
        const qreal icon = scaledPx(bandIconSize, theme) * m_scale;
        paintIcon(painter, QRectF(bandPadH, (height() - icon) / 2, icon, icon), u"warning"_s, red);
        const QFont font = mealFont(theme, scaledPx(bandTextSize, theme) * m_scale);
        // The text gets what is left of the width after the padding on both sides, the icon and
        // the gap.
        const QRectF textBox(bandPadH + icon + bandIconGap, 0, width() - 2 * bandPadH - icon - bandIconGap, height());
        painter.setFont(font);
        painter.setPen(red);
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(font).elidedText(m_text, Qt::ElideRight, textBox.width()));
    }

private:
    QString m_text;
    qreal m_scale = 1.0;
};

MealCard::MealCard(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_card(new BoardCard), m_area(new TapArea([this] {
          if (m_callbacks.onOpen) {
              m_callbacks.onOpen();
          }
      })),
      m_prev(new MealFlatButton(MealFlatButton::Look::icon)), m_title(new MealFlatButton(MealFlatButton::Look::text)),
      m_next(new MealFlatButton(MealFlatButton::Look::icon)), m_today(new TodayPill), m_kcal(new BoardLabel),
      m_week(new MealFlatButton(MealFlatButton::Look::softPill)), m_band(new AllergenBand), m_empty(new BoardLabel),
      m_fit(new FitToCard), m_dishes(new MealDishes), m_header(new QHBoxLayout) {
    setObjectName(u"meal-card"_s);
    m_prev->setObjectName(u"meal-prev"_s);
    m_title->setObjectName(u"meal-title"_s);
    m_next->setObjectName(u"meal-next"_s);
    m_today->setObjectName(u"meal-today"_s);
    m_kcal->setObjectName(u"meal-kcal"_s);
    m_week->setObjectName(u"meal-week"_s);
    m_empty->setObjectName(u"meal-empty"_s);
    m_fit->setObjectName(u"meal-dishes"_s);

    m_prev->setIconName(u"chevron-left"_s);
    m_prev->setToolTip(u"앞 급식"_s);
    m_next->setIconName(u"chevron-right"_s);
    m_next->setToolTip(u"다음 급식"_s);
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_week->setText(u"주간"_s);
    m_week->setToolTip(u"한 주 급식 한 판에 보기"_s);
    m_kcal->setTone(BoardLabel::Tone::mutedInk);
    m_empty->setTone(BoardLabel::Tone::mutedInk);
    m_empty->setPixelSize(emptySize);
    m_empty->setMaxLines(2);
    m_empty->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_fit->setContent(m_dishes);

    // Each returned lambda holds a reference to a member of m_callbacks and checks it at click
    // time. Connecting with this as context ends the connections when the card is destroyed.
    const auto call = [](const std::function<void()>& f) {
        return [&f] {
            if (f) {
                f();
            }
        };
    };
    connect(m_prev, &QAbstractButton::clicked, this, call(m_callbacks.onPrev));
    connect(m_next, &QAbstractButton::clicked, this, call(m_callbacks.onNext));
    // The title and the week button both open the week view.
    connect(m_title, &QAbstractButton::clicked, this, call(m_callbacks.onWeek));
    connect(m_week, &QAbstractButton::clicked, this, call(m_callbacks.onWeek));
    connect(m_today, &QAbstractButton::clicked, this, call(m_callbacks.onToday));

    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->setSpacing(headerGap);
    m_header->addWidget(m_prev);
    m_header->addWidget(m_title, 0);
    m_header->addWidget(m_next);
    m_header->addWidget(m_today);
    // The stretch pushes the energy label and the week button to the right edge.
    m_header->addStretch(1);
    auto* trailing = new QHBoxLayout; // the energy stands 6 from the week button
    trailing->setSpacing(kcalGap);
    trailing->addWidget(m_kcal);
    trailing->addWidget(m_week);
    m_header->addLayout(trailing);

    auto* column = new QVBoxLayout(m_area);
    column->setSpacing(sectionGap);
    column->addLayout(m_header);
    column->addWidget(m_band);
    // The empty label and the dish list share the stretch; refresh shows only one of them at a
    // time.
    column->addWidget(m_empty, 1);
    column->addWidget(m_fit, 1);

    // The card adds no padding because applySize sets scaled margins on the area's layout.
    m_card->setPadding(QMargins());
    m_card->setContent(m_area);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    // applySize runs first so m_compact is set before refresh decides whether the energy label
    // shows.
    applySize();
    refresh();
}

// Example: 345 x 400 gives min(0.75, 1) = 0.75; 200 x 100 clamps both ratios to 0.62.
qreal MealCard::scaleFor(QSizeF size) {
    return std::min(std::clamp(size.width() / baseWidth, smallestScale, 1.0),
                    std::clamp(size.height() / baseHeight, smallestScale, 1.0));
}

bool MealCard::isCompact(QSizeF size) {
    return size.width() < compactWidth || size.height() < compactHeight;
}

void MealCard::setInputs(const Inputs& inputs) {
    // m_firstInputs lets the first call refresh even when inputs equal the default-constructed
    // m_inputs.
    if (inputs == m_inputs && !m_firstInputs) {
        return;
    }
    m_firstInputs = false;
    m_inputs = inputs;
    refresh();
}

void MealCard::refresh() {
    // Without a lunch, the card shows the empty label instead of dishes.
    const std::optional<MealInfo> lunch = lunchOf(m_inputs.meals);
    m_prev->setAvailable(m_inputs.hasPrev);
    m_next->setAvailable(m_inputs.hasNext);
    m_title->setText(mealTitle(m_inputs.shownYmd, m_inputs.todayYmd));
    m_title->updateGeometry();
    // The today pill appears only while another day is shown.
    m_today->setVisible(m_inputs.shownYmd != m_inputs.todayYmd);
    const QString kcal = lunch ? lunch->kcal : QString();
    m_kcal->setText(kcal);
    m_kcal->setVisible(!m_compact && !kcal.isEmpty());

    const QList<qint64> warned = warnedAllergens(lunch, m_inputs.allergies);
    m_band->setText(warned.isEmpty() ? QString() : allergenWarning(warned));
    m_band->setVisible(!warned.isEmpty());

    if (lunch) {
        m_dishes->setDishes(lunch->dishes, m_inputs.allergies);
        m_empty->hide();
        m_fit->show();
    } else {
        // Clearing the dishes keeps stale names and pills out of the fitting while the list is
        // hidden.
        m_dishes->setDishes({}, m_inputs.allergies);
        // Loading wins over everything; when not loading, a missing error means a day without
        // lunch.
        m_empty->setText(m_inputs.loading  ? u"급식을 받아오는 중이에요"_s
                         : !m_inputs.error ? u"급식이 없는 날이에요"_s
                                           : u"급식을 받지 못했어요"_s);
        m_fit->hide();
        m_empty->show();
    }
}

void MealCard::applySize() {
    m_scale = scaleFor(size());
    m_compact = isCompact(size());
    // Example: at scale 0.75 the margin is 15 on every side.
    const int margin = qRound(cardMargin * m_scale);
    m_area->layout()->setContentsMargins(margin, margin, margin, margin);
    m_prev->setPixelSize(arrowSize * m_scale);
    m_next->setPixelSize(arrowSize * m_scale);
    m_title->setPixelSize(titleSize * m_scale);
    m_today->setPixelSize(todaySize * m_scale);
    m_kcal->setPixelSize(kcalSize * m_scale);
    m_band->setCardScale(m_scale);
    if (m_compact) {
        m_week->setLook(MealFlatButton::Look::icon);
        m_week->setIconName(u"calendar-week"_s);
        m_week->setPixelSize(weekIconSize * m_scale);
        // The compact form swaps the text pill for a calendar icon and fits from smaller sizes.
        m_fit->setRange(compactFitStart, compactFitMin, fitMax);
    } else {
        m_week->setLook(MealFlatButton::Look::softPill);
        m_week->setPixelSize(weekTextSize * m_scale);
        m_fit->setRange(fitStart, fitMin, fitMax);
    }
    // Repeated here because a resize runs applySize but not refresh, and entering compact form
    // must hide the energy label.
    m_kcal->setVisible(!m_compact && !m_kcal->text().isEmpty());
}

void MealCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applySize();
}

} // namespace veltro
