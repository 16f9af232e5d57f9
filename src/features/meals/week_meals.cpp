/*
 * Shows the lunches of one five-day school week as side-by-side columns and pages between weeks.
 * setInputs stores the data, picks today's week only on the first call that finds a readable
 * today, and calls refresh; the three pills move the week through showWeek, which also ends in
 * refresh. refresh writes the subtitle, enables a pill only toward a week that holds dishes, and
 * either shows the empty page with an error, loading or no-meal message or fills each DayColumn
 * through setDay. Each DayColumn paints its rounded background, accented for today, over a header,
 * energy line, allergen warning and a DishLines list that wraps each dish name.
 */
#include "features/meals/week_meals.h"

#include "core/logic/calendar/time.h"
#include "core/logic/meals/meal_rules.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/scaled_px.h"
#include "features/meals/meal_text.h"
#include "features/tools/tool_shell.h"

#include <QBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTextLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Monday to Friday: the column loops and has() look at five days from the Monday, so weekend
// entries are never read.
constexpr int schoolDays = 5;
// Paging adds or subtracts seven days, so a Monday always steps to another Monday.
constexpr int weekDays = 7;
constexpr int columnGap = 12;
constexpr int pillGap = 6;
constexpr qreal emptySize = 24;

// A day column, lengths in logical pixels, text sizes at scale 1.
constexpr qreal columnRadius = 18;
constexpr int columnPadding = 14;
constexpr qreal todayBorder = 2;
constexpr qreal weekdaySize = 24;
constexpr int headerGap = 6;
constexpr qreal dateSize = 16;
constexpr qreal kcalSize = 13.6;
constexpr qreal warningSize = 13.6;
constexpr int warningGap = 6;
constexpr int dishesGap = 8;
constexpr qreal noMealSize = 16;
constexpr qreal noMealOpacity = 0.6;
constexpr qreal dishSize = 18;
constexpr qreal dishSpace = 5;
constexpr int warningLines = 3;

// The dish names of a day one under the other, each wrapping in the column's width.
class DishLines final : public QWidget {
public:
    // Ignored width lets the column decide the width however long a name is, and height-for-width
    // lets the scroll area ask how tall the wrapped names are at that width.
    explicit DishLines(QWidget* parent = nullptr) : QWidget(parent) {
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        repaintOnThemeChange(this);
    }
    // Unchanged input returns early; otherwise updateGeometry is needed because the height depends
    // on the dishes.
    void setDishes(const QList<Dish>& dishes, const QList<qint64>& allergies) {
        if (dishes != m_dishes || allergies != m_allergies) {
            m_dishes = dishes;
            m_allergies = allergies;
            updateGeometry();
            update();
        }
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Measuring runs the same pass as painting, only without a painter, so the measured and drawn
    // heights always agree; qCeil rounds the fractional total up.
    [[nodiscard]] int heightForWidth(int width) const override { return qCeil(layOut(width, nullptr)); }
    // The width is clamped to at least 1 so a widget not yet sized still measures against a
    // positive width.
    [[nodiscard]] QSize sizeHint() const override { return {width(), heightForWidth(std::max(1, width()))}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        layOut(width(), &painter);
    }

private:
    // Walks the dishes in order, wrapping each name at the width; top advances by each height plus
    // dishSpace, gap included after the last dish. Two names of height 22 and 44 draw at 0 and 27
    // and return 76; no dishes return 0.
    qreal layOut(int width, QPainter* painter) const {
        const BoardTheme theme = BoardTheme::of(this);
        const QFont font = theme.textFont(scaledPx(dishSize, theme));
        qreal top = 0;
        for (const Dish& dish : m_dishes) {
            QTextLayout layout(dish.name, font);
            const qreal height = layOutWrapped(layout, width);
            if (painter != nullptr) {
                // A dish turns warning red when it carries any allergen from the class list.
                const bool warned = !warnedAllergensOf(dish, m_allergies).isEmpty();
                painter->setPen(warned ? QColor::fromRgba(kWarningRed) : theme.palette.ink);
                layout.draw(painter, QPointF(0, top));
            }
            top += height + dishSpace;
        }
        return top;
    }

    QList<Dish> m_dishes;
    QList<qint64> m_allergies;
};

} // namespace

// One school day of the week: weekday and date, energy, allergen warning and the dishes.
class WeekMeals::DayColumn final : public QWidget {
public:
    // The labels are created without a parent and are parented when the layout takes them. Ignored
    // width lets the row's equal stretch split the space among the five columns.
    explicit DayColumn(QWidget* parent = nullptr)
        : QWidget(parent), m_weekday(new BoardLabel), m_date(new BoardLabel), m_kcal(new BoardLabel),
          m_warning(new BoardLabel), m_noMeal(new BoardLabel(u"급식 없음"_s, noMealSize)), m_scroll(new QScrollArea),
          m_dishes(new DishLines) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_weekday->setPixelSize(weekdaySize);
        m_date->setPixelSize(dateSize);
        m_date->setTone(BoardLabel::Tone::mutedInk);
        m_kcal->setPixelSize(kcalSize);
        m_kcal->setTone(BoardLabel::Tone::mutedInk);
        m_warning->setPixelSize(warningSize);
        m_warning->setColor(QColor::fromRgba(kWarningRed));
        m_warning->setMaxLines(warningLines);
        m_noMeal->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_scroll->setFrameShape(QFrame::NoFrame);
        // The resizable scroll area with no horizontal bar keeps DishLines at the viewport's
        // width, so names wrap instead of scrolling sideways; the transparent viewport lets the
        // column's rounded background show through.
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setWidget(m_dishes);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_dishes->setAutoFillBackground(false);

        auto* header = new QHBoxLayout;
        header->setSpacing(headerGap);
        // Both header labels sit on the bottom, and the date takes the extra width so the weekday
        // keeps its natural size.
        header->addWidget(m_weekday, 0, Qt::AlignBottom);
        header->addWidget(m_date, 1, Qt::AlignBottom);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(columnPadding, columnPadding, columnPadding, columnPadding);
        column->setSpacing(0);
        column->addLayout(header);
        column->addWidget(m_kcal);
        // The spacer is kept as a pointer so setDay can shrink it to zero when there is no
        // warning, which a plain addSpacing would not allow.
        m_warningGap = new QSpacerItem(0, warningGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
        column->addItem(m_warningGap);
        column->addWidget(m_warning);
        column->addSpacing(dishesGap);
        column->addWidget(m_noMeal);
        column->addWidget(m_scroll, 1);
        column->addStretch(0);
    }

    void setDay(const QString& day, const std::optional<MealInfo>& lunch, const QList<qint64>& allergies, bool today) {
        setObjectName(u"week-meals-day-"_s + day);
        m_today = today;
        // Unreadable day text leaves the weekday blank and shows the raw text as the date;
        // readable text shows month and day joined by a slash, without zero padding.
        m_weekday->setText(isDayText(day) ? weekdayLetter(weekdayOfYmd(day)) : QString());
        const QDate date = isDayText(day) ? dateOfYmdDate(day) : QDate();
        m_date->setText(date.isValid() ? QString::number(date.month()) + u'/' + QString::number(date.day()) : day);
        const QString kcal = lunch ? lunch->kcal : QString();
        m_kcal->setText(kcal);
        m_kcal->setVisible(!kcal.isEmpty());
        const QList<qint64> warned = warnedAllergens(lunch, allergies);
        m_warning->setText(warned.isEmpty() ? QString() : allergenWarning(warned));
        m_warning->setVisible(!warned.isEmpty());
        // A spacer's new size does not relayout by itself, which is why layout()->invalidate()
        // follows.
        m_warningGap->changeSize(0, warned.isEmpty() ? 0 : warningGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
        // A day counts as having a meal only when a lunch exists and lists dishes; otherwise the
        // no-meal label replaces the scroll area.
        const bool dishes = lunch && !lunch->dishes.isEmpty();
        m_dishes->setDishes(dishes ? lunch->dishes : QList<Dish>(), allergies);
        m_noMeal->setVisible(!dishes);
        m_scroll->setVisible(dishes);
        layout()->invalidate();
        // The weekday colour depends on m_today, which has just been set.
        recolour();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Palette& palette = BoardTheme::of(this).palette;
        if (m_today) {
            painter.setPen(QPen(palette.accent, todayBorder));
            painter.setBrush(palette.softAccent);
            // The accent border is inset by half its pen width so the stroke stays inside the
            // widget: with a width of 2 the rectangle shrinks by 1 on every side.
            const qreal half = todayBorder / 2;
            painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), columnRadius, columnRadius);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette.surface);
            painter.drawRoundedRect(QRectF(rect()), columnRadius, columnRadius);
        }
    }
    bool event(QEvent* event) override {
        // Colours set explicitly on the labels are recomputed on a theme change; every event still
        // reaches QWidget.
        if (isBoardThemeChange(event)) {
            recolour();
        }
        return QWidget::event(event);
    }

private:
    // Colours that depend on the palette and on whether the day is today.
    void recolour() {
        const Palette& palette = BoardTheme::of(this).palette;
        m_weekday->setColor(m_today ? palette.accent : palette.ink);
        m_noMeal->setColor(withOpacity(palette.mutedInk, noMealOpacity));
        update();
    }

    BoardLabel* m_weekday;
    BoardLabel* m_date;
    BoardLabel* m_kcal;
    BoardLabel* m_warning;
    BoardLabel* m_noMeal;
    QScrollArea* m_scroll;
    DishLines* m_dishes;
    QSpacerItem* m_warningGap = nullptr;
    bool m_today = false;
};

// Parts are created without a parent and are reparented when they enter the shell and the layouts.
WeekMeals::WeekMeals(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_shell(new ToolShell(u"주간 급식"_s)),
      m_prev(new ToolPill(u"◀ 지난주"_s)), m_thisWeek(new ToolPill(u"이번 주"_s)), m_next(new ToolPill(u"다음 주 ▶"_s)),
      m_empty(new BoardLabel) {
    setObjectName(u"week-meals"_s);
    m_prev->setObjectName(u"week-meals-prev"_s);
    m_thisWeek->setObjectName(u"week-meals-this"_s);
    m_next->setObjectName(u"week-meals-next"_s);
    m_empty->setObjectName(u"week-meals-empty"_s);
    m_shell->setClosable(true);
    m_shell->setCloseLabel(u"닫기"_s);
    // Closing is forwarded only when an onClose callback was given.
    connect(m_shell, &ToolShell::closeRequested, this, [this] {
        if (m_callbacks.onClose) {
            m_callbacks.onClose();
        }
    });
    connect(m_prev, &QAbstractButton::clicked, this, [this] { showWeek(shiftYmd(m_week, -weekDays)); });
    connect(m_thisWeek, &QAbstractButton::clicked, this, [this] { showWeek(todayMonday()); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { showWeek(shiftYmd(m_week, weekDays)); });
    // The actions row spaces its buttons itself; the pills stand 6 apart inside one holder.
    auto* pills = new QWidget;
    auto* pillRow = new QHBoxLayout(pills);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(pillGap);
    pillRow->addWidget(m_prev);
    pillRow->addWidget(m_thisWeek);
    pillRow->addWidget(m_next);
    m_shell->setActions({pills});

    m_empty->setPixelSize(emptySize);
    m_empty->setTone(BoardLabel::Tone::mutedInk);
    m_empty->setMaxLines(3);
    m_empty->setAlignment(Qt::AlignCenter);
    auto* days = new QWidget;
    auto* dayRow = new QHBoxLayout(days);
    dayRow->setContentsMargins(0, 0, 0, 0);
    dayRow->setSpacing(columnGap);
    // Every column gets stretch 1, so the five share the row equally, 12 apart.
    for (auto& day : m_days) {
        day = new DayColumn;
        dayRow->addWidget(day, 1);
    }
    auto* body = new QWidget;
    // Page 0 is the empty message and page 1 the day row; refresh chooses them by these indexes,
    // so the order of addWidget matters.
    m_body = new QStackedLayout(body);
    auto* emptyPage = new QWidget;
    auto* emptyColumn = new QVBoxLayout(emptyPage);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(m_empty);
    emptyColumn->addStretch(1);
    m_body->addWidget(emptyPage);
    m_body->addWidget(days);
    m_shell->setBody(body);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_shell);
}

void WeekMeals::setInputs(const Inputs& inputs) {
    // Equal inputs are skipped only once a week is set. m_week is never reset here, so new data
    // keeps the week the user paged to.
    if (inputs == m_inputs && !m_week.isEmpty()) {
        return;
    }
    m_inputs = inputs;
    if (m_week.isEmpty()) {
        m_week = todayMonday(); // each opening starts at today's week
    }
    refresh();
}

QString WeekMeals::todayMonday() const {
    // Empty when today's text is unreadable, which leaves m_week empty and makes every later
    // setInputs refresh again.
    return isDayText(m_inputs.todayYmd) ? weekRangeOf(m_inputs.todayYmd).from : QString();
}

std::optional<MealInfo> WeekMeals::lunchOn(const QString& day) const {
    return lunchOf(m_inputs.mealsByDate.value(day));
}

// Days missing from the map read as empty lists; a week counts only if some meal on one of its
// five school days has dishes.
bool WeekMeals::has(const QString& monday) const {
    if (!isDayText(monday)) {
        return false;
    }
    for (int i = 0; i < schoolDays; ++i) {
        const QList<MealInfo> meals = m_inputs.mealsByDate.value(shiftYmd(monday, i));
        if (std::any_of(meals.begin(), meals.end(), [](const MealInfo& m) { return !m.dishes.isEmpty(); })) {
            return true;
        }
    }
    return false;
}

// The day texts are compared as strings, and anything but equality counts as before or after, so a
// week three back still maps to -1 and gets the previous-week label.
int WeekMeals::offset() const {
    const QString current = todayMonday();
    return m_week == current ? 0 : (m_week < current ? -1 : 1);
}

void WeekMeals::showWeek(const QString& monday) {
    // The same week is ignored, so pressing this week while already there does no work.
    if (monday != m_week) {
        m_week = monday;
        refresh();
    }
}

void WeekMeals::refresh() {
    const bool readable = isDayText(m_week);
    const bool shown = has(m_week);
    static const std::array<QString, 3> labels{u"지난주"_s, u"이번 주"_s, u"다음 주"_s};
    // offset()+1 maps -1, 0 and 1 to indexes 0, 1 and 2 of labels.
    QString subtitle = labels[static_cast<size_t>(offset() + 1)];
    if (readable) {
        // The range runs from the Monday to the day four days later, the Friday.
        subtitle += u" · "_s + dateLabel(m_week) + u" ~ "_s + dateLabel(shiftYmd(m_week, schoolDays - 1));
    }
    if (!shown) {
        subtitle += u" · 받아 온 급식이 없어요"_s;
    }
    m_shell->setSubtitle(subtitle);
    // A pill is enabled only when the neighbouring week has dishes, so paging never moves into an
    // empty week.
    m_prev->setEnabled(readable && has(shiftYmd(m_week, -weekDays)));
    m_next->setEnabled(readable && has(shiftYmd(m_week, weekDays)));
    m_thisWeek->setSelected(offset() == 0);

    if (!shown) {
        // Error wins over loading, and loading over the plain no-meal message. Returning here
        // leaves the columns holding their previous days while hidden.
        m_empty->setText(m_inputs.error     ? *m_inputs.error
                         : m_inputs.loading ? u"급식을 받아 오는 중이에요."_s
                                            : u"이 주에는 받아 온 급식이 없어요."_s);
        m_body->setCurrentIndex(0);
        return;
    }
    for (int i = 0; i < schoolDays; ++i) {
        const QString day = shiftYmd(m_week, i);
        // Only the column whose day equals todayYmd is drawn as today.
        m_days[static_cast<size_t>(i)]->setDay(day, lunchOn(day), m_inputs.allergies, day == m_inputs.todayYmd);
    }
    m_body->setCurrentIndex(1);
}

} // namespace veltro
