/*
 * Builds the board's header row, its footer and the save-warning band, which forward every click
 * to their `Callbacks` after checking that the callback is set. `BoardHeader::setInputs` and
 * `BoardFooter::setInputs` skip input equal to the last one, but only after the first call.
 * `fitButtons` divides the header's width between the date, the pills and the weather tile. It
 * runs on each resize, on each applied input, and when weather information appears or disappears.
 * The band shows itself only while it has text.
 */
#include "app/board/board_header.h"

#include "features/weather/weather_card.h"

#include "core/logic/calendar/time.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/round_icon_button.h"
#include "features/common/popup_menu.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <cmath>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Both sizes are in em, multiplied by `BoardTheme::baseEm`: the button's side is 2.6 em and its
// icon 1.4 em.
constexpr qreal kEdgeButtonEm = 2.6;
constexpr qreal kEdgeIconEm = 1.4;

// A round button of the header's right edge and of the save band.
RoundIconButton* edgeButton(const QString& icon, RoundIconButton::Look look, const QString& tip, QWidget* parent) {
    // The size is fixed from `baseEm` when the button is made. The tooltip is HTML-escaped so the
    // tip shows as literal text, while the accessible name keeps the raw words.
    auto* button = new RoundIconButton(icon, kEdgeIconEm * BoardTheme::baseEm, parent);
    button->setSide(kEdgeButtonEm * BoardTheme::baseEm);
    button->setLook(look);
    button->setToolTip(tip.toHtmlEscaped());
    button->setAccessibleName(tip);
    return button;
}

// Paints at twice the size with a device pixel ratio of 2, so the icon is `size` × `size` logical
// pixels but sharp on dense screens. For example, 20 gives a 40 × 40 pixmap. The transparent fill
// leaves only the icon's own strokes.
QIcon tintedIcon(const QString& name, const QColor& color, int size) {
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    paintIcon(p, QRectF(0, 0, size, size), name, color);
    // Painting is finished before the pixmap is handed to `QIcon`.
    p.end();
    return QIcon(pixmap);
}

} // namespace

// ---- PillButton

PillButton::PillButton(const QString& icon, const QString& label, Look look, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_label(label), m_look(look) {
    repaintOnThemeChange(this);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
}

// Only a repaint is needed, because `sizeHint` depends on the label and compact mode, never on the
// icon name.
void PillButton::setIcon(const QString& icon) {
    if (icon != m_icon) {
        m_icon = icon;
        update();
    }
}

// The label sets the labelled width, so the layout must ask for the size again.
void PillButton::setLabel(const QString& label) {
    if (label == m_label)
        return;
    m_label = label;
    setAccessibleName(label);
    updateGeometry();
    update();
}

void PillButton::setCompact(bool compact) {
    if (compact == m_compact)
        return;
    m_compact = compact;
    // Compact pills draw only the icon, so the label moves into the escaped tooltip. It is cleared
    // again when the label is shown.
    setToolTip(compact ? m_label.toHtmlEscaped() : QString());
    updateGeometry();
    update();
}

// The height feeds both `sizeHint` and `compactWidth`.
void PillButton::setHeight(int height) {
    m_height = height;
    updateGeometry();
}

QSize PillButton::sizeHint() const {
    return {m_compact ? compactWidth() : labelledWidth(), m_height};
}

// A compact pill is never narrower than it is tall. It holds a 1.25 em icon with `kPadding` on
// each side.
int PillButton::compactWidth() const {
    return std::max(m_height, int(std::ceil(2 * kPadding + BoardTheme::of(this).size(1.25))));
}

// Adds, from left to right, padding, the 1.25 em icon, the gap, the label at 1.05 em, padding and
// 2 more pixels.
int PillButton::labelledWidth() const {
    const BoardTheme theme = BoardTheme::of(this);
    const qreal text = QFontMetricsF(theme.textFont(theme.size(1.05))).horizontalAdvance(m_label);
    return int(std::ceil(kPadding + theme.size(1.25) + kGap + text + kPadding + 2));
}

void PillButton::paintEvent(QPaintEvent* /*event*/) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by a pixel so that half of the 2-pixel outline, which lies outside the path, stays
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = theme.palette.softAccent;
    QColor ink = theme.palette.ink;
    QPen border(Qt::NoPen);
    // A soft look keeps `softAccent` with no border. A filled look uses the accent with white ink.
    // An outlined look uses the surface with a 2-pixel accent border.
    if (m_look == Look::filled) {
        fill = theme.palette.accent;
        ink = Qt::white;
    } else if (m_look == Look::outlined) {
        fill = theme.palette.surface;
        border = QPen(theme.palette.accent, 2);
    }
    // A press mixes in 12 % of the ink and a hover 5 %. The press is checked first, so it wins
    // while the pointer is also over the button.
    if (isDown())
        fill = mixed(fill, theme.palette.ink, 0.12);
    else if (underMouse())
        fill = mixed(fill, theme.palette.ink, 0.05);
    p.setPen(border);
    p.setBrush(fill);
    // A radius of half the height rounds the ends fully.
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const qreal icon = theme.size(1.25);
    if (m_compact) {
        paintIcon(p, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon), m_icon, ink);
        return;
    }
    paintIcon(p, QRectF(kPadding, (height() - icon) / 2, icon, icon), m_icon, ink);
    p.setPen(ink);
    p.setFont(theme.textFont(theme.size(1.05)));
    // The text starts after the same padding, icon and gap that `labelledWidth` counts, so the
    // label fits the hinted width.
    const qreal textLeft = kPadding + icon + kGap;
    p.drawText(QRectF(textLeft, 0, width() - textLeft, height()), Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

// ---- the header

// The long date and, under it, the school and class.
class BoardHeader::DateBlock final : public QWidget {
public:
    explicit DateBlock(QWidget* parent) : QWidget(parent) {
        setObjectName(u"header-date"_s);
        repaintOnThemeChange(this);
    }

    // Equal text costs neither a relayout nor a repaint.
    void set(const QString& date, const QString& classLine) {
        if (date == m_date && classLine == m_classLine)
            return;
        m_date = date;
        m_classLine = classLine;
        updateGeometry();
        update();
    }

    // The width is the wider of the date at 2.25 em and the class line at 1.25 em, plus 4. The
    // height is both lines with 4 pixels between them.
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFontMetricsF big(theme.textFont(theme.size(2.25)));
        const QFontMetricsF small(theme.textFont(theme.size(1.25)));
        const qreal w = std::max(big.horizontalAdvance(m_date), small.horizontalAdvance(m_classLine));
        return {int(std::ceil(w)) + 4, int(std::ceil(big.height() + 4 + small.height()))};
    }
    // A zero minimum width lets the row squeeze the block below its hint, and `paintEvent` then
    // shrinks the date. The height stays whole so the class line is never cut.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    // The narrowest width that shows the date whole: at two thirds of its size.
    [[nodiscard]] int wholeWidth() const {
        const BoardTheme theme = BoardTheme::of(this);
        const qreal date = QFontMetricsF(theme.textFont(theme.size(1.5))).horizontalAdvance(m_date);
        const qreal line = QFontMetricsF(theme.textFont(theme.size(1.25))).horizontalAdvance(m_classLine);
        return int(std::ceil(std::max(date, line))) + 4;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter p(this);
        QFont bigFont = theme.textFont(theme.size(2.25));
        const QFont smallFont = theme.textFont(theme.size(1.25));
        // On a narrow board the date gets smaller rather than cut, down to two thirds of its size.
        const qreal wanted = QFontMetricsF(bigFont).horizontalAdvance(m_date);
        // The `wanted > 0` check keeps an empty date from dividing by zero.
        if (wanted > width() && wanted > 0) {
            // Fonts take whole pixel sizes whose widths do not scale exactly: step down until it fits.
            qreal px = std::floor(theme.size(2.25) * width() / wanted);
            for (; px > theme.size(1.5); px -= 1) {
                bigFont = theme.textFont(px);
                if (QFontMetricsF(bigFont).horizontalAdvance(m_date) <= width())
                    break;
            }
            // If nothing fitted, px has reached the two-thirds size or passed it, and the `max`
            // clamps it there. Any remaining excess is elided below.
            bigFont = theme.textFont(std::max(theme.size(1.5), px));
        }
        const QFontMetricsF big(bigFont);
        p.setFont(bigFont);
        p.setPen(theme.palette.ink);
        p.drawText(QRectF(0, 0, width(), big.height()), Qt::AlignLeft | Qt::AlignTop,
                   big.elidedText(m_date, Qt::ElideRight, width()));
        p.setFont(smallFont);
        p.setPen(theme.palette.mutedInk);
        // The class line is placed under a full-size date line, not under the shrunk one, so it
        // does not move as the date shrinks and it matches `sizeHint`.
        const qreal classTop = QFontMetricsF(theme.textFont(theme.size(2.25))).height() + 4;
        p.drawText(QRectF(0, classTop, width(), height()), Qt::AlignLeft | Qt::AlignTop,
                   QFontMetricsF(smallFont).elidedText(m_classLine, Qt::ElideRight, width()));
    }

private:
    QString m_date;
    QString m_classLine;
};

// Built once. Its order is the menu's order, and each entry gives a label, an icon name and the
// overlay to open.
const QList<BoardHeader::ToolEntry>& BoardHeader::toolMenuEntries() {
    static const QList<ToolEntry> entries{
        {u"자리 배치"_s, u"grid"_s, Overlay::seats},
        {u"모둠"_s, u"diversity"_s, Overlay::groups},
        {u"발표"_s, u"campaign"_s, Overlay::presenter},
        {u"역할"_s, u"badge"_s, Overlay::roles},
        {u"동아리"_s, u"games"_s, Overlay::clubs},
        {u"즐겨찾기"_s, u"folder"_s, Overlay::favorites},
        {u"QR"_s, u"qr"_s, Overlay::qr},
    };
    return entries;
}

// The coupon and weather tiles get callbacks that forward to the header's own, each checked before
// it is called.
BoardHeader::BoardHeader(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_date(new DateBlock(this)),
      m_students(new PillButton(u"groups"_s, u"학생 관리"_s, PillButton::Look::soft, this)),
      m_tools(new PillButton(u"school"_s, u"학습 도구"_s, PillButton::Look::soft, this)),
      m_layout(new PillButton(u"dashboard"_s, u"배치"_s, PillButton::Look::soft, this)),
      m_settings(new PillButton(u"settings"_s, u"설정"_s, PillButton::Look::soft, this)),
      m_coupons(new CouponBattery({.onOpen =
                                       [this] {
                                           if (m_callbacks.onOpen)
                                               m_callbacks.onOpen(Overlay::coupons);
                                       }},
                                  this)),
      m_weather(new WeatherCard({.onRefresh =
                                     [this] {
                                         if (m_callbacks.onRefreshWeather)
                                             m_callbacks.onRefreshWeather();
                                     }},
                                this)),
      m_quit(edgeButton(u"power"_s, RoundIconButton::Look::warning, u"알림판 끄기"_s, this)),
      m_minimize(edgeButton(u"screen"_s, RoundIconButton::Look::ringed, u"알림판 내리기"_s, this)) {
    setObjectName(u"board-header"_s);
    m_students->setObjectName(u"students-button"_s);
    m_tools->setObjectName(u"tools-button"_s);
    m_tools->setToolTip(u"학습 도구 열기"_s);
    m_layout->setObjectName(u"layout-button"_s);
    m_settings->setObjectName(u"settings-button"_s);
    m_quit->setObjectName(u"quit-button"_s);
    m_minimize->setObjectName(u"minimize-button"_s);

    // The date, with stretch 1, takes any width left over. The other widgets sit top-aligned, and
    // quit and minimize are stacked in one column at the right end.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // With fixed policies the tiles neither stretch nor shrink with the row. The weather tile
    // narrows only through the maximum width that `fitButtons` sets.
    m_coupons->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_weather->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_date, 1, Qt::AlignTop);
    for (QWidget* w : std::initializer_list<QWidget*>{m_students, m_tools, m_layout, m_settings, m_coupons, m_weather})
        row->addWidget(w, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_quit);
    column->addWidget(m_minimize);
    row->addLayout(column);
    row->setAlignment(column, Qt::AlignTop);

    // Skips callbacks that are not set.
    const auto call = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    connect(m_students, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onOpen)
            m_callbacks.onOpen(Overlay::students);
    });
    // The tools pill opens a menu instead of calling back directly.
    connect(m_tools, &QAbstractButton::clicked, this, &BoardHeader::openToolsMenu);
    connect(m_layout, &QAbstractButton::clicked, this, [this, call] { call(m_callbacks.onToggleEditing); });
    connect(m_settings, &QAbstractButton::clicked, this, [this, call] { call(m_callbacks.onSettings); });
    connect(m_quit, &QAbstractButton::clicked, this, [this, call] { call(m_callbacks.onQuit); });
    connect(m_minimize, &QAbstractButton::clicked, this, [this, call] { call(m_callbacks.onMinimize); });
}

QWidget* BoardHeader::layoutButton() const {
    return m_layout;
}

void BoardHeader::openToolsMenu() {
    // The menu is rebuilt on each click and deletes itself when it closes, taking its actions and
    // their connections with it. Icons are tinted with the current theme's ink at 20 px.
    auto* menu = new QMenu(this);
    menu->setObjectName(u"tools-menu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const BoardTheme theme = BoardTheme::of(this);
    for (const ToolEntry& entry : toolMenuEntries()) {
        QAction* action = menu->addAction(tintedIcon(entry.icon, theme.palette.ink, 20), entry.label);
        const Overlay overlay = entry.overlay;
        connect(action, &QAction::triggered, this, [this, overlay] {
            if (m_callbacks.onOpen)
                m_callbacks.onOpen(overlay);
        });
    }
    popupBelow(menu, m_tools);
}

// Every width change reruns the fitting.
void BoardHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitButtons();
}

// The date matters most, then the buttons' words, then the weather's width: on a narrow board the weather
// tile first gives up width (its columns share whatever it has), down to two fifths of it; only when that
// is not enough do the pills keep just their icons. When even then the date would be cut, the tile drops
// its middle columns and keeps the sky and today's range, and on a board too narrow for that it stands aside.
void BoardHeader::fitButtons() {
    const QList<PillButton*> pills{m_students, m_tools, m_layout, m_settings};
    const bool wantWeather = m_inputs.showWeather;
    int others = 0;
    int count = 0;
    // The weather tile is counted by whether it is wanted, not by whether it is visible, because
    // this method hides it itself. The minimize button shares the quit button's column, so only
    // quit is counted.
    for (QWidget* w : std::initializer_list<QWidget*>{m_coupons, m_weather, m_quit}) {
        if (w == m_weather ? wantWeather : !w->isHidden()) {
            others += w->sizeHint().width();
            ++count;
        }
    }
    int labelled = 0;
    int iconsOnly = 0;
    for (PillButton* pill : pills) {
        labelled += pill->labelledWidth();
        iconsOnly += pill->compactWidth();
    }
    // One 8-pixel gap is counted for each counted widget and each pill, matching the row's
    // spacing.
    const int spacing = 8 * (count + int(pills.size()));
    const int weather = wantWeather ? m_weather->sizeHint().width() : 0;
    // Example: a weather hint of 250 gives a least width of 100.
    const int weatherLeast = weather * 2 / 5;
    // The width left for the weather tile beside the date, the other tiles and the pills.
    const auto weatherRoom = [&](int pillsWidth) {
        // The weather's own width is taken out of `others`, so the result is the room that is free
        // for the tile.
        return width() - (others - weather) - pillsWidth - spacing - m_date->wholeWidth();
    };
    // Labels are dropped only when, even with the labels shown, the weather tile would get less
    // than two fifths of its hint.
    const bool compact = weatherRoom(labelled) < weatherLeast;
    for (PillButton* pill : pills)
        pill->setCompact(compact);
    const int room = weatherRoom(compact ? iconsOnly : labelled);
    // With compact pills, the floor may fall further, to the tile's `leastWidth`, whichever is
    // lower.
    const int floor = compact ? std::min(weatherLeast, m_weather->leastWidth()) : weatherLeast;
    // With a hint of 250: room 180 caps the tile at 180, and room 300 lifts the cap. Room 80
    // against a floor of 100 caps it at 100, but the next line hides it.
    m_weather->setMaximumWidth(room < weather ? std::max(floor, room) : QWIDGETSIZE_MAX);
    m_weather->setVisible(wantWeather && room >= floor);
}

void BoardHeader::setInputs(const Inputs& inputs) {
    // `m_placed` makes the first call apply even when the inputs equal the defaults.
    if (m_placed && inputs == m_inputs)
        return;
    m_placed = true;
    m_inputs = inputs;
    m_date->set(inputs.dateText, inputs.classLine);
    // While editing, the layout pill reads as a done button with a check icon.
    m_layout->setLabel(inputs.editing ? u"완료"_s : u"배치"_s);
    m_layout->setIcon(inputs.editing ? u"check"_s : u"dashboard"_s);
    m_coupons->setVisible(inputs.showCoupons);
    m_coupons->setInputs({inputs.couponCount, inputs.couponGoal, inputs.couponTerm});
    // The label and the coupon tile's visibility both change widths, so the row is refitted.
    fitButtons();
}

void BoardHeader::setWeather(const WeatherCard::Inputs& weather) {
    // True on either change: when the information arrives or when it goes away.
    const bool arrived = weather.info.has_value() != m_weather->inputs().info.has_value();
    m_weather->setInputs(weather);
    if (arrived)
        fitButtons(); // the tile's least width is another with weather than with its load button
}

// ---- the footer

BoardFooter::BoardFooter(Callbacks callbacks, Timers& timers, QWidget* parent)
    : QWidget(parent), m_bar(new FavoritesBar({.onOpenPanel = std::move(callbacks.onOpenFavorites)}, timers, this)),
      m_gap(new QWidget(this)) {
    setObjectName(u"board-footer"_s);
    auto* version = new BoardLabel(kVersionLine, 0.9 * BoardTheme::baseEm, this);
    version->setObjectName(u"version-line"_s);
    version->setTone(BoardLabel::Tone::mutedInk);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The bar and the gap both stretch and only one is shown, so the version line stays at the
    // right end when the favorites are hidden.
    row->addWidget(m_bar, 1);
    row->addWidget(m_gap, 1);
    row->addSpacing(16);
    row->addWidget(version, 0, Qt::AlignVCenter);
    // The gap stays hidden until `setInputs` decides which of the two to show.
    m_gap->hide();
}

void BoardFooter::setInputs(const Inputs& inputs) {
    // As in the header, the first call always applies.
    if (m_placed && inputs == m_inputs)
        return;
    m_placed = true;
    m_inputs = inputs;
    m_bar->setVisible(inputs.showFavorites);
    m_gap->setVisible(!inputs.showFavorites);
    m_bar->setInputs({inputs.favorites});
}

// ---- the save-warning band

SaveBand::SaveBand(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_text(new BoardLabel(QString(), 1.05 * BoardTheme::baseEm, this)),
      m_close(edgeButton(u"close"_s, RoundIconButton::Look::bare, u"확인"_s, this)) {
    setObjectName(u"save-band"_s);
    m_text->setObjectName(u"save-band-text"_s);
    m_text->setMaxLines(12);
    m_close->setObjectName(u"save-band-close"_s);
    auto* row = new QHBoxLayout(this);
    // The left margin leaves room for the warning icon painted at x = 12: 12 + 1.6 em + 12.
    row->setContentsMargins(int(BoardTheme::baseEm * 1.6) + 24, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(m_text, 1);
    row->addWidget(m_close, 0, Qt::AlignTop);
    // The callbacks move into the lambda, so the band keeps no other copy.
    connect(m_close, &QAbstractButton::clicked, this, [cb = std::move(callbacks)] {
        if (cb.onDismiss)
            cb.onDismiss();
    });
    // Hidden until `setInputs` brings text.
    hide();
}

void SaveBand::setInputs(const Inputs& inputs) {
    // Equal inputs leave the text, the close button and the visibility alone.
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    m_text->setText(inputs.text);
    m_close->setVisible(inputs.closable);
    // The band shows only while it has text. The close button shows only when the input allows
    // closing.
    setVisible(!inputs.text.isEmpty());
}

bool SaveBand::event(QEvent* event) {
    // The constructor used `baseEm`, so on a theme change the left margin is recomputed from the
    // new theme's icon size.
    if (isBoardThemeChange(event)) {
        const BoardTheme theme = BoardTheme::of(this);
        if (auto* row = qobject_cast<QHBoxLayout*>(layout()))
            row->setContentsMargins(int(theme.size(1.6)) + 24, 8, 8, 8);
        update();
    }
    return QWidget::event(event);
}

void SaveBand::paintEvent(QPaintEvent* /*event*/) {
    const BoardTheme theme = BoardTheme::of(this);
    const QColor red = QColor::fromRgba(kWarningRed);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(withOpacity(red, 0.6), 1));
    p.setBrush(withOpacity(red, 0.1));
    // The half-pixel inset puts the 1-pixel border on pixel centres. It is drawn in red at 60 %
    // over a 10 % red fill.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const qreal icon = theme.size(1.6);
    // The icon's top of 8 matches the layout's top margin, so it lines up with the first line of
    // text.
    paintIcon(p, QRectF(12, 8, icon, icon), u"warning"_s, red);
}

} // namespace veltro
