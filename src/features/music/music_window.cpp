/*
 * Shows a floating card at the bottom centre of its parent while the sound player has something
 * playing, with the name and a stop button. follow reacts to the player's now-playing signal: it
 * hides the card when nothing plays, otherwise stores the name, places the card and shows and
 * raises it on first appearance. place sizes the card to its texts, animating the width when the
 * name changes while shown, and sets the geometry inside the parent with room left for the shadow.
 * A parent resize, caught by the event filter that watchParent installs, and a theme change both
 * place it again. Look gathers the theme-scaled fonts and sizes that measuring, placing and
 * painting share.
 */
#include "features/music/music_window.h"

#include "core/sound/sound_player.h"
#include "core/theme/app_theme.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/round_icon_button.h"
#include "core/theme/scaled_px.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

const QString kPlaying = u"음악 나오는 중"_s;
const QString kStopTip = u"음악 멈추기"_s;
const QString kNoteIcon = u"music-note"_s;
const QString kCloseIcon = u"close"_s;

// Sizes at scale 1 that follow the theme's scale.
constexpr qreal kIconSize = 32;
constexpr qreal kTitleSize = 15.2;
constexpr qreal kNameSize = 22.4;
constexpr qreal kStopIconSize = 28.8;
// Fixed pixels.
constexpr int kIconGap = 12;
constexpr int kButtonGap = 16;
constexpr int kBorder = 3;
constexpr int kPadX = 20;
constexpr int kPadY = 14;
constexpr qreal kRadius = 20;
// Room around the card for its shadow, which falls a little downwards.
constexpr int kShadowRoom = 18;
constexpr int kShadowDrop = 5;
constexpr int kShadowLayers = 12;
constexpr int kShadowAlpha = 5; // per layer; the layers add up near the card
constexpr int kAnimationMs = 200;

// Built fresh on each use from the current theme, so every size follows a change of scale; stop is
// the button's diameter, its icon plus padding on both sides.
struct Look {
    explicit Look(const BoardTheme& theme)
        : palette(theme.palette), title(theme.textFont(scaledPx(kTitleSize, theme))),
          name(theme.textFont(scaledPx(kNameSize, theme))), icon(scaledPx(kIconSize, theme)),
          stop(scaledPx(kStopIconSize, theme) + 2 * RoundIconButton::padding) {}
    Palette palette;
    QFont title;
    QFont name;
    qreal icon;
    qreal stop;

    [[nodiscard]] qreal textsHeight() const { return QFontMetricsF(title).height() + QFontMetricsF(name).height(); }
    [[nodiscard]] int cardHeight() const {
        // The tallest of icon, the two text lines and the button, plus padding and border above
        // and below: 34 extra pixels.
        return qCeil(std::max({icon, textsHeight(), stop})) + 2 * (kPadY + kBorder);
    }
    // Everything in the row but the texts.
    [[nodiscard]] int fixedWidth() const { return qCeil(icon + stop) + kIconGap + kButtonGap + 2 * (kPadX + kBorder); }
};

} // namespace

MusicWindow::MusicWindow(QWidget* parent) : MusicWindow(SoundPlayer::instance(), parent) {}

MusicWindow::MusicWindow(SoundPlayer& player, QWidget* parent)
    : QWidget(parent), m_player(player), m_stop(new RoundIconButton(kCloseIcon, kStopIconSize, this)),
      m_widthAnimation(new QVariantAnimation(this)) {
    setObjectName(u"music-window"_s);
    m_stop->setObjectName(u"music-window-stop"_s);
    m_stop->setToolTip(kStopTip.toHtmlEscaped());
    m_stop->setLook(RoundIconButton::Look::soft);
    m_widthAnimation->setDuration(kAnimationMs);
    m_widthAnimation->setEasingCurve(QEasingCurve::OutCubic);
    // Each animation step stores the width and places without animating, so the geometry follows
    // the animation.
    connect(m_widthAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_cardWidth = value.toInt();
        place(false);
    });
    connect(m_stop, &QAbstractButton::clicked, this, [this] { m_player.stopMusic(); });
    connect(&m_player, &SoundPlayer::nowPlayingChanged, this, &MusicWindow::follow);
    // Starts hidden and asks the player once, so a sound that is already playing shows the card at
    // once.
    watchParent();
    hide();
    follow();
}

QRect MusicWindow::cardRect() const {
    return rect().adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom);
}

QString MusicWindow::shownName() const {
    const Look look(BoardTheme::of(this));
    const QRect card = cardRect();
    // Room is the card width less the fixed parts, clamped at zero before eliding.
    const qreal room = card.width() - look.fixedWidth();
    return QFontMetricsF(look.name).elidedText(m_name, Qt::ElideRight, std::max(0.0, room));
}

void MusicWindow::follow() {
    const std::optional<NowPlaying>& playing = m_player.nowPlaying();
    if (!playing) {
        m_widthAnimation->stop();
        hide();
        return;
    }
    // The first appearance sets the width directly; only later name changes animate.
    const bool wasShown = isVisible();
    m_name = playing->name;
    place(wasShown);
    if (!wasShown) {
        show();
        // Over every page, tool and overlay that opened since the board was built.
        raise();
    }
    update();
}

int MusicWindow::naturalCardWidth() const {
    const Look look(BoardTheme::of(this));
    const qreal texts = std::max(QFontMetricsF(look.title).horizontalAdvance(kPlaying),
                                 QFontMetricsF(look.name).horizontalAdvance(m_name));
    // Capped at maxCardWidth, past which shownName cuts the name with an ellipsis.
    return std::min(maxCardWidth, look.fixedWidth() + qCeil(texts));
}

void MusicWindow::place(bool animate) {
    const int target = naturalCardWidth();
    // Animates only on request, when the width differs and the running animation is not already
    // heading to that width, so repeated calls do not restart it. While an animation runs,
    // m_cardWidth is left to it.
    if (animate && target != m_cardWidth && m_widthAnimation->endValue().toInt() != target) {
        // Another name while the card is up: the card grows or shrinks to it instead of jumping.
        m_widthAnimation->stop();
        m_widthAnimation->setStartValue(m_cardWidth);
        m_widthAnimation->setEndValue(target);
        m_widthAnimation->start();
    } else if (m_widthAnimation->state() != QAbstractAnimation::Running) {
        m_cardWidth = target;
    }
    const Look look(BoardTheme::of(this));
    const QSize size(m_cardWidth + 2 * kShadowRoom, look.cardHeight() + 2 * kShadowRoom);
    const QWidget* host = parentWidget();
    const QSize room = host ? host->size() : size;
    // Centred horizontally; the card's bottom stands bottomGap above the parent's bottom, and the
    // widget reaches kShadowRoom past the card on each side. Without a parent the widget's own
    // size is used.
    setGeometry((room.width() - size.width()) / 2, room.height() - bottomGap - look.cardHeight() - kShadowRoom,
                size.width(), size.height());
    m_stop->setGeometry(layoutButton());
}

QRect MusicWindow::layoutButton() const {
    const Look look(BoardTheme::of(this));
    const QRect card = cardRect();
    const int d = qCeil(look.stop);
    // Right-aligned inside border and padding and centred vertically; the +1 offsets
    // QRect::right(), which is left + width - 1.
    return {card.right() - kBorder - kPadX - d + 1, card.center().y() - d / 2, d, d};
}

void MusicWindow::paintEvent(QPaintEvent*) {
    const Look look(BoardTheme::of(this));
    const QRectF card = cardRect();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A raised surface: a soft dark shadow fading out around it, a little lower than the card.
    for (int i = kShadowLayers; i > 0; --i) {
        const qreal grow = i * 1.2;
        p.setBrush(QColor(0, 0, 0, kShadowAlpha));
        p.drawRoundedRect(card.adjusted(-grow, -grow + kShadowDrop, grow, grow + kShadowDrop), kRadius + grow,
                          kRadius + grow);
    }
    p.setBrush(look.palette.accent);
    p.drawRoundedRect(card, kRadius, kRadius);
    p.setBrush(look.palette.surface);
    // The surface inset by kBorder leaves a 3-pixel accent ring; its radius shrinks by the same
    // amount so the corners stay concentric.
    p.drawRoundedRect(card.adjusted(kBorder, kBorder, -kBorder, -kBorder), kRadius - kBorder, kRadius - kBorder);

    const qreal left = card.left() + kBorder + kPadX;
    paintIcon(p, QRectF(left, card.center().y() - look.icon / 2, look.icon, look.icon), kNoteIcon, look.palette.accent);

    const QFontMetricsF title(look.title);
    const QFontMetricsF name(look.name);
    const qreal textLeft = left + look.icon + kIconGap;
    // The two lines are centred together on the card; the name's baseline sits one title height
    // below the title's top.
    const qreal top = card.center().y() - look.textsHeight() / 2;
    p.setFont(look.title);
    p.setPen(look.palette.mutedInk);
    p.drawText(QPointF(textLeft, top + title.ascent()), kPlaying);
    p.setFont(look.name);
    p.setPen(look.palette.ink);
    p.drawText(QPointF(textLeft, top + title.height() + name.ascent()), shownName());
}

bool MusicWindow::event(QEvent* event) {
    // A new parent needs the resize filter moved to it.
    if (event->type() == QEvent::ParentChange)
        watchParent();
    // Sizes may change with the theme, so any running animation stops and the card snaps to its
    // new size.
    if (isBoardThemeChange(event) && m_player.nowPlaying()) {
        m_widthAnimation->stop();
        place(false);
        update();
    }
    return QWidget::event(event);
}

bool MusicWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only a resize of the watched parent matters, and only while something plays; the event is
    // still passed on.
    if (watched == m_watched && event->type() == QEvent::Resize && m_player.nowPlaying())
        place(false);
    return QWidget::eventFilter(watched, event);
}

void MusicWindow::watchParent() {
    // m_watched is a QPointer, so a parent already destroyed reads as null and is skipped.
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = parentWidget();
    if (m_watched)
        m_watched->installEventFilter(this);
}

} // namespace veltro
