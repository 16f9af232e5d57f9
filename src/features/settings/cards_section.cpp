/*
 * Draws and wires two settings sections made of on/off tiles: the board's cards, split into grid
 * cards and header-and-footer cards, and the focus screen's buttons. SwitchTile paints the shared
 * frame and the mark colour from its on state, and CardTile and FocusButtonChip paint their own
 * content at a fixed size. A tap goes to ClassroomActions against the config store and never flips
 * a tile directly. Each section's sync reruns on the store's changed signal and sets every tile
 * from the hidden lists. With no config store, taps do nothing and tiles stay on.
 */
#include "features/settings/cards_section.h"

#include "core/actions/classroom_actions.h"
#include "core/store/config_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "features/common/bottom_message.h"
#include "features/common/flow_layout.h"

#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// kTileGap, kTileRadius and kChipMarkGap are used as raw pixels; the other sizes go through
// scaledPx with the board theme.
constexpr int kTileGap = 10;
constexpr qreal kTileWidth = 208;
constexpr qreal kTileHeight = 137.6;
constexpr qreal kTileRadius = 16;
constexpr qreal kTilePad = 14;
constexpr qreal kTileIcon = 28;
constexpr qreal kTileLabelPx = 19.2;
constexpr qreal kTileDescriptionPx = 14.4;
constexpr qreal kChipPx = 17.6;
constexpr qreal kChipPadH = 14;
constexpr qreal kChipPadV = 8;
constexpr qreal kChipMarkGap = 8;
constexpr qreal kOffBorderOpacity = 0.3;

QString cardIcon(BoardCardId card) {
    switch (card) {
    case BoardCardId::now:
        return u"clock"_s;
    case BoardCardId::buddy:
        return u"face"_s;
    case BoardCardId::timetable:
        return u"agenda"_s;
    case BoardCardId::notice:
        return u"note-pen"_s;
    case BoardCardId::attendance:
        return u"person-check"_s;
    case BoardCardId::meal:
        return u"fork-knife"_s;
    case BoardCardId::events:
        return u"calendar"_s;
    case BoardCardId::weather:
        return u"sun"_s;
    case BoardCardId::coupons:
        return u"battery-charging"_s;
    case BoardCardId::favorites:
        return u"folder-star"_s;
    }
    // Reached only for a value outside the listed ids, which gives an empty icon name.
    return {};
}

// The lines of `text` within `width`, at most `maxLines`, the last cut with an ellipsis.
QStringList cardTileLines(const QString& text, const QFont& font, qreal width, int maxLines) {
    QTextLayout layout(text, font);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Once the list is one short of the cap, the current line takes all the remaining text,
        // elided to the width, and layout stops. With maxLines 2, the first line wraps normally
        // and the second holds the rest. With maxLines 1, the whole text is elided on the first
        // pass.
        if (lines.size() == maxLines - 1) {
            lines << QFontMetricsF(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        // Trimmed so the space at a wrap point does not start or end a drawn line.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// One card: its icon and mark on top, then its name and what it shows.
class CardTile final : public SwitchTile {
public:
    CardTile(const BoardCardInfo& info, QWidget* parent) : SwitchTile(parent), m_info(info) {
        setObjectName(u"card-tile-"_s + info.id);
        setText(info.label);
        // Fixed policy makes the flow layout use sizeHint as is, so every card tile has the same
        // scaled size.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        // The 208 × 137.6 design size is scaled by the theme and rounded to whole pixels.
        return {qRound(scaledPx(kTileWidth, theme)), qRound(scaledPx(kTileHeight, theme))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintFrame(painter);
        const qreal pad = scaledPx(kTilePad, theme);
        const qreal icon = scaledPx(kTileIcon, theme);
        const QColor mark = markColor();
        // The card icon and the on/off mark share the mark colour, so both turn accent together
        // when the tile is on.
        paintIcon(painter, QRectF(pad, pad, icon, icon), cardIcon(m_info.card), mark);
        paintIcon(painter, QRectF(width() - pad - icon, pad, icon, icon), isOn() ? u"check-circle"_s : u"circle"_s,
                  mark);
        const qreal textWidth = width() - 2 * pad;
        const QFont labelFont = theme.textFont(scaledPx(kTileLabelPx, theme));
        const QFontMetricsF label(labelFont);
        // Text starts 8 scaled pixels below the icon row. drawText takes a baseline, hence the
        // added ascent.
        qreal y = pad + icon + scaledPx(qreal(8), theme);
        painter.setFont(labelFont);
        painter.setPen(isOn() ? theme.palette.ink : theme.palette.mutedInk);
        // The name is kept to one line and elided to the space between the pads.
        painter.drawText(QPointF(pad, y + label.ascent()), label.elidedText(m_info.label, Qt::ElideRight, textWidth));
        // The 2 px gap between name and description is not scaled.
        y += label.height() + 2;
        const QFont aboutFont = theme.textFont(scaledPx(kTileDescriptionPx, theme));
        const QFontMetricsF about(aboutFont);
        painter.setFont(aboutFont);
        painter.setPen(theme.palette.mutedInk);
        // The description gets at most two lines, each advanced by the font's line spacing.
        for (const QString& line : cardTileLines(m_info.description, aboutFont, textWidth, 2)) {
            painter.drawText(QPointF(pad, y + about.ascent()), line);
            y += about.lineSpacing();
        }
    }

private:
    BoardCardInfo m_info;
};

// One focus-screen button: the mark, then its emoji and name.
class FocusButtonChip final : public SwitchTile {
public:
    FocusButtonChip(const FocusButtonInfo& info, QWidget* parent) : SwitchTile(parent) {
        setObjectName(u"focus-button-"_s + info.id);
        setText(info.text());
        // Escaped so the tooltip shows the description as plain text even if it holds markup
        // characters.
        setToolTip(info.description.toHtmlEscaped());
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFontMetricsF metrics(theme.textFont(scaledPx(kChipPx, theme)));
        // Width is a pad on each side, a square mark slot as tall as one text line, the unscaled
        // gap and the text's advance. Height is one line plus the vertical pad above and below.
        const qreal width = 2 * scaledPx(kChipPadH, theme) + metrics.height() + kChipMarkGap +
                            metrics.horizontalAdvance(text());
        return {qCeil(width), qCeil(metrics.height() + 2 * scaledPx(kChipPadV, theme))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintFrame(painter);
        const QFont font = theme.textFont(scaledPx(kChipPx, theme));
        const QFontMetricsF metrics(font);
        // The mark is drawn at 0.9 of the line height inside a slot of full line height. For a 24
        // px line, that is a 21.6 px mark, centred vertically.
        const qreal side = metrics.height() * 0.9;
        const qreal x = scaledPx(kChipPadH, theme);
        paintIcon(painter, QRectF(x, (height() - side) / 2, side, side), isOn() ? u"check-circle"_s : u"circle"_s,
                  markColor());
        painter.setFont(font);
        painter.setPen(isOn() ? theme.palette.ink : theme.palette.mutedInk);
        painter.drawText(QPointF(x + side + kChipMarkGap, (height() - metrics.height()) / 2 + metrics.ascent()),
                         text());
    }
};

} // namespace

// ---- the switch tile

SwitchTile::SwitchTile(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    repaintOnThemeChange(this);
}

void SwitchTile::setOn(bool on) {
    // Repaints only on a real change. sync calls setOn on every tile after each store change, so
    // tiles whose state is unchanged are not redrawn.
    if (on != m_on) {
        m_on = on;
        update();
    }
}

QColor SwitchTile::markColor() const {
    const Palette& p = BoardTheme::of(this).palette;
    return m_on ? p.accent : p.mutedInk;
}

void SwitchTile::paintFrame(QPainter& painter) const {
    const Palette& p = BoardTheme::of(this).palette;
    // The border is 2 px when on and 1 px when off. It is inset by half its width so the stroke
    // stays inside the widget rect.
    const qreal border = m_on ? 2 : 1;
    const QColor fill = m_on ? p.softAccent : p.surface;
    painter.setPen(QPen(m_on ? p.accent : withOpacity(p.mutedInk, kOffBorderOpacity), border));
    // While pressed, the fill is mixed 8% toward the ink colour.
    painter.setBrush(isDown() ? mixed(fill, p.ink, 0.08) : fill);
    const qreal inset = border / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // The radius is capped at half the height, so short chips come out pill-shaped and tall tiles
    // use the 16 px corner.
    const qreal radius = std::min(kTileRadius, box.height() / 2);
    painter.drawRoundedRect(box, radius, radius);
}

// ---- cards

CardsSection::CardsSection(QWidget* parent)
    : SettingsSection(u"cards"_s, u"보여 줄 카드"_s,
                      u"눌러서 끄고 켭니다. 안 쓰는 카드를 끄면 남은 카드가 그 자리를 나눠 써요. 기본은 모두 켜짐입니다."_s,
                      parent) {
    auto* grid = new QWidget(this);
    auto* gridFlow = new FlowLayout(grid, kTileGap, kTileGap);
    auto* frame = new QWidget(this);
    auto* frameFlow = new FlowLayout(frame, kTileGap, kTileGap);
    for (const BoardCardInfo& info : boardCards()) {
        // The tile's parent and its flow layout are chosen by the same onGrid flag, so grid cards
        // sit above the header-and-footer group.
        auto* tile = new CardTile(info, info.onGrid ? grid : frame);
        (info.onGrid ? gridFlow : frameFlow)->addWidget(tile);
        m_tiles.insert(info.card, tile);
        connect(tile, &QAbstractButton::clicked, this, [this, info] {
            ConfigStore* store = services().stores.config;
            if (!store)
                return;
            // Reads the stored state rather than the tile's drawn state, so the action matches the
            // config even if a sync is pending.
            const bool shown = cardShown(store->config().hiddenCards, info.card);
            // Only showing a grid card can fail, when there is no free place, and then a message
            // appears at the bottom of the board. Hiding any card and showing a header or footer
            // card are plain toggles.
            if (info.onGrid && !shown) {
                if (!ClassroomActions::setBoardCardShown(*store, info.card, true))
                    sayAtBottom(this, noRoomFor(info.label));
            } else {
                ClassroomActions::toggleCardShown(*store, info.card);
            }
        });
    }
    body()->addWidget(grid);
    body()->addSpacing(16);
    body()->addWidget(fieldLabel(u"머리말과 아래 줄"_s, this));
    body()->addSpacing(8);
    body()->addWidget(frame);
    if (ConfigStore* store = services().stores.config)
        connect(store, &ConfigStore::changed, this, &CardsSection::sync);
    sync();
}

QString CardsSection::noRoomFor(const QString& label) {
    // The card's label is set in 「」 inside a fixed Korean sentence.
    return u"「"_s + label + u"」 카드를 놓을 빈 자리가 없어요. 알림판의 「배치」에서 다른 카드를 줄이거나 숨겨 주세요."_s;
}

void CardsSection::sync() {
    const ConfigStore* store = services().stores.config;
    if (!store)
        return;
    // Each tile is on exactly when its card is absent from the stored hidden list.
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        it.value()->setOn(cardShown(store->config().hiddenCards, it.key()));
}

// ---- focus buttons

FocusButtonsSection::FocusButtonsSection(QWidget* parent)
    : SettingsSection(u"focusButtons"_s, u"시계 화면 단추"_s,
                      u"시계 화면 아래 줄에 띄울 단추를 고릅니다. 눌러서 끄고 켜요. 켜 두어도 쓸 것이 없으면(예: 남은 "
                      u"숙제가 없을 때) 단추가 안 뜹니다."_s,
                      parent) {
    auto* chips = new QWidget(this);
    auto* flow = new FlowLayout(chips, kTileGap, kTileGap);
    for (const FocusButtonInfo& info : focusButtons()) {
        auto* chip = new FocusButtonChip(info, chips);
        flow->addWidget(chip);
        m_chips.insert(info.button, chip);
        // Only the button id is captured, since the toggle needs nothing else from the info.
        connect(chip, &QAbstractButton::clicked, this, [this, button = info.button] {
            if (ConfigStore* store = services().stores.config)
                ClassroomActions::toggleFocusButton(*store, button);
        });
    }
    body()->addWidget(chips);
    if (ConfigStore* store = services().stores.config)
        connect(store, &ConfigStore::changed, this, &FocusButtonsSection::sync);
    sync();
}

void FocusButtonsSection::sync() {
    const ConfigStore* store = services().stores.config;
    if (!store)
        return;
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it)
        it.value()->setOn(cardShown(store->config().hiddenFocusButtons, it.key()));
}

} // namespace veltro
