/*
 * Builds the footer's favourites row from three widgets. FavoriteChip is a painted button used for
 * the add chips. FavoritesStrip paints every favourite chip itself, measures their widths whenever
 * the list or theme changes, and turns wheel, drag and tap into a clamped sideways offset or a
 * call to its tap callback. FavoritesBar shows either the empty-state chip or the strip with a "＋"
 * chip, and opens a tapped favourite through openOnThisComputerLater. Any answer from that opening
 * appears in a label until a Timers entry clears it after kMessageMs. All three take their height
 * from chipHeight, so they line up.
 */
#include "features/favorites/favorites_bar.h"

#include "core/data/open_on_computer.h"
#include "core/logic/links/favorites.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace favorites_bar_detail {

// The two chip paddings are given at scale 1 and pass through scaledPx wherever they are used.
constexpr qreal kChipPadH = 12;
constexpr qreal kChipPadV = 5;
constexpr qreal kIconGap = 6;
constexpr qreal kBarMessagePx = 15.2;
constexpr int kMessageGap = 8;

QFont chipFont(const BoardTheme& theme) {
    return theme.textFont(scaledPx(FavoriteChip::kTextPx, theme));
}

// The height is the font's line height plus twice the scaled vertical padding, rounded up. For
// example, a 19.5 px line with 5 px padding gives ceil(29.5) = 30.
qreal chipHeight(const BoardTheme& theme) {
    return std::ceil(QFontMetricsF(chipFont(theme)).height() + 2 * scaledPx(kChipPadV, theme));
}

} // namespace favorites_bar_detail

using namespace favorites_bar_detail;

// ---- a chip

FavoriteChip::FavoriteChip(const QString& icon, const QString& text, bool outlined, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_outlined(outlined) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repaintOnThemeChange(this);
}

QSize FavoriteChip::sizeHint() const {
    const BoardTheme theme = BoardTheme::of(this);
    const QFontMetricsF metrics(chipFont(theme));
    qreal width = metrics.horizontalAdvance(text()) + 2 * scaledPx(kChipPadH, theme);
    // With an icon, a square as tall as the text line, plus the gap, is added ahead of the text.
    if (!m_icon.isEmpty())
        width += metrics.height() + kIconGap;
    return {qCeil(width), qCeil(chipHeight(theme))};
}

void FavoriteChip::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The one-pixel inset keeps the 1.5 px outline from being cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = box.height() / 2;
    // An outlined chip draws only a border, which turns accent with a soft fill while pressed. A
    // filled chip uses the surface colour, which turns soft accent while pressed.
    if (m_outlined) {
        painter.setPen(QPen(isDown() ? theme.palette.accent : theme.palette.mutedInk, 1.5));
        painter.setBrush(isDown() ? theme.palette.softAccent : QColor(Qt::transparent));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? theme.palette.softAccent : theme.palette.surface);
    }
    painter.drawRoundedRect(box, radius, radius);
    const QFont font = chipFont(theme);
    const QFontMetricsF metrics(font);
    qreal x = scaledPx(kChipPadH, theme);
    if (!m_icon.isEmpty()) {
        const qreal side = metrics.height();
        paintIcon(painter, QRectF(x, (height() - side) / 2, side, side), m_icon, theme.palette.ink);
        x += side + kIconGap;
    }
    painter.setFont(font);
    painter.setPen(theme.palette.ink);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

// ---- the strip

FavoritesStrip::FavoritesStrip(std::function<void(const Favorite&)> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setObjectName(u"favorites-scroll"_s);
    setCursor(Qt::PointingHandCursor);
    // As wide as its chips, never wider; narrower, it scrolls.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    repaintOnThemeChange(this);
}

QString FavoritesStrip::chipText(int index) const {
    const QString& path = m_favorites.at(index).path;
    // The same string is both measured and painted, so the stored widths match what is drawn.
    return favoriteIcon(path) + u' ' + favoriteName(m_favorites.at(index));
}

void FavoritesStrip::measure() {
    const BoardTheme theme = BoardTheme::of(this);
    const QFontMetricsF metrics(chipFont(theme));
    m_widths.clear();
    m_contentWidth = 0;
    for (int i = 0; i < m_favorites.size(); ++i) {
        // Each width is rounded up, and the content width adds kChipGap only between chips. For
        // example, widths 80 and 100 give 188.
        const qreal width = std::ceil(metrics.horizontalAdvance(chipText(i)) + 2 * scaledPx(kChipPadH, theme));
        m_widths.append(width);
        m_contentWidth += width + (i > 0 ? kChipGap : 0);
    }
}

void FavoritesStrip::setFavorites(const QList<Favorite>& favorites) {
    // An unchanged list skips remeasuring, relayout and repaint.
    if (favorites == m_favorites)
        return;
    m_favorites = favorites;
    measure();
    // The old offset is clamped again because a shorter list may have lowered maxOffset.
    setOffset(m_offset);
    updateGeometry();
    update();
}

qreal FavoritesStrip::maxOffset() const {
    // This is zero whenever every chip fits, so the strip cannot scroll in that case.
    return std::max<qreal>(0, m_contentWidth - width());
}

void FavoritesStrip::setOffset(qreal offset) {
    const qreal clamped = std::clamp<qreal>(offset, 0, maxOffset());
    // Adding 1 to both sides keeps the fuzzy comparison meaningful when either value is zero.
    if (qFuzzyCompare(clamped + 1, m_offset + 1))
        return;
    m_offset = clamped;
    update();
}

QRectF FavoritesStrip::chipRect(int index) const {
    // Starts at minus the offset and adds each earlier width and gap. An index past the end gets
    // width 0 from value().
    qreal x = -m_offset;
    for (int i = 0; i < index; ++i)
        x += m_widths.at(i) + kChipGap;
    return {x, 0, m_widths.value(index), qreal(height())};
}

int FavoritesStrip::chipAt(const QPointF& point) const {
    // Gaps belong to no chip, so a point between two chips yields -1.
    for (int i = 0; i < m_favorites.size(); ++i) {
        if (chipRect(i).contains(point))
            return i;
    }
    return -1;
}

QSize FavoritesStrip::sizeHint() const {
    return {qCeil(m_contentWidth), qCeil(chipHeight(BoardTheme::of(this)))};
}

QSize FavoritesStrip::minimumSizeHint() const {
    // A minimum width of zero lets the layout squeeze the strip to nothing; what does not fit is
    // reached by scrolling.
    return {0, qCeil(chipHeight(BoardTheme::of(this)))};
}

bool FavoritesStrip::event(QEvent* event) {
    if (isBoardThemeChange(event)) {
        // A new font gives new widths, and the offset is clamped to the new maxOffset.
        measure();
        setOffset(m_offset);
    } else if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = chipAt(help->pos());
        // The path is HTML-escaped so the tooltip shows it as literal text, not as rich text.
        // Returning true keeps the base tooltip handling out.
        if (index >= 0)
            QToolTip::showText(help->globalPos(), m_favorites.at(index).path.toHtmlEscaped(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void FavoritesStrip::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(chipFont(theme));
    const qreal padH = scaledPx(kChipPadH, theme);
    for (int i = 0; i < m_favorites.size(); ++i) {
        const QRectF box = chipRect(i);
        // Chips lie left to right, so chips fully off the left edge are skipped and drawing stops
        // at the first chip past the right edge.
        if (box.right() < 0)
            continue;
        if (box.left() > width())
            break;
        // The half-pixel inset keeps the antialiased edge inside the widget.
        const QRectF shape = box.adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.surface);
        painter.drawRoundedRect(shape, shape.height() / 2, shape.height() / 2);
        painter.setPen(theme.palette.ink);
        painter.drawText(box.adjusted(padH, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, chipText(i));
    }
}

void FavoritesStrip::wheelEvent(QWheelEvent* event) {
    // With nothing to scroll, the event is ignored so that a parent can take the wheel.
    if (m_widths.isEmpty() || width() <= 0) {
        event->ignore();
        return;
    }
    // A trackpad says pixels; a wheel says eighths of a degree, 120 a notch. Turning down moves along.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    qreal amount = 0;
    // The vertical component wins over the horizontal one. For example, one notch down is angle
    // -120, giving an amount of -60 and an offset 60 further along.
    if (!pixels.isNull())
        amount = pixels.y() != 0 ? pixels.y() : pixels.x();
    else
        amount = (angle.y() != 0 ? angle.y() : angle.x()) / 120.0 * kWheelNotchPx;
    setOffset(m_offset - amount);
    event->accept();
}

void FavoritesStrip::mousePressEvent(QMouseEvent* event) {
    // Other buttons are ignored so they propagate to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressAt = event->position();
    // The offset at press is kept so that a drag moves relative to where it started rather than
    // step by step.
    m_pressOffset = m_offset;
}

void FavoritesStrip::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed)
        return;
    const qreal moved = event->position().x() - m_pressAt.x();
    // Motion under the platform drag distance still counts as a tap. Once passed, the gesture
    // stays a drag until release, and moving right lowers the offset so the chips follow the
    // pointer.
    if (!m_dragging && std::abs(moved) >= QApplication::startDragDistance())
        m_dragging = true;
    if (m_dragging)
        setOffset(m_pressOffset - moved);
}

void FavoritesStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    // A release that ends a drag never taps a chip.
    if (m_dragging) {
        m_dragging = false;
        return;
    }
    // The chip is looked up under the release point, not under the press point.
    const int index = chipAt(event->position());
    if (index >= 0 && m_onTap)
        m_onTap(m_favorites.at(index));
}

void FavoritesStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A wider strip lowers maxOffset, so the offset is clamped again.
    setOffset(m_offset);
}

// ---- the bar

FavoritesBar::FavoritesBar(Callbacks callbacks, Timers& timers, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_timers(timers),
      m_empty(new FavoriteChip(u"star-outline"_s, u"즐겨찾기 걸기"_s, false, this)),
      m_strip(new FavoritesStrip([this](const Favorite& favorite) { open(favorite); }, this)),
      m_add(new FavoriteChip({}, u"＋"_s, true, this)), m_messageLabel(new BoardLabel(QString(), kBarMessagePx, this)) {
    setObjectName(u"favorites-bar"_s);
    m_empty->setObjectName(u"favorites-empty-add"_s);
    m_empty->setToolTip(u"자주 쓰는 수업 자료와 주소를 걸어 둡니다"_s);
    m_add->setObjectName(u"favorites-add-more"_s);
    m_add->setToolTip(u"즐겨찾기 더 걸기"_s);
    m_messageLabel->setObjectName(u"favorites-bar-message"_s);
    m_messageLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_messageLabel->setMinimumWidth(0);
    const auto openPanel = [this] {
        if (m_callbacks.onOpenPanel)
            m_callbacks.onOpenPanel();
    };
    connect(m_empty, &QAbstractButton::clicked, this, openPanel);
    connect(m_add, &QAbstractButton::clicked, this, openPanel);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Only one of two sets is ever shown: the empty chip, or the strip with its "＋" chip.
    // setInputs chooses which.
    row->addWidget(m_empty, 0, Qt::AlignVCenter);
    row->addWidget(m_strip, 0, Qt::AlignVCenter);
    row->addSpacing(FavoritesStrip::kChipGap);
    row->addWidget(m_add, 0, Qt::AlignVCenter);
    row->addSpacing(kMessageGap);
    row->addWidget(m_messageLabel, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_strip->hide();
    m_add->hide();
    m_messageLabel->hide();
    repaintOnThemeChange(this);
}

FavoritesBar::~FavoritesBar() {
    // Cancelling the pending clear keeps the timer from calling setMessage on a destroyed bar.
    if (m_messageTimer)
        m_timers.cancel(*m_messageTimer);
}

void FavoritesBar::setInputs(const Inputs& inputs) {
    // m_placed forces the first call to apply even when its inputs equal the default empty ones.
    if (m_placed && inputs == m_inputs)
        return;
    m_placed = true;
    m_inputs = inputs;
    const bool empty = inputs.favorites.isEmpty();
    m_empty->setVisible(empty);
    m_strip->setVisible(!empty);
    m_add->setVisible(!empty);
    m_strip->setFavorites(inputs.favorites);
}

QSize FavoritesBar::sizeHint() const {
    return {0, qCeil(chipHeight(BoardTheme::of(this)))};
}

void FavoritesBar::open(const Favorite& favorite) {
    openOnThisComputerLater(favorite.path, this, [this, name = favoriteName(favorite)](const QString& answer) {
        // An empty answer clears the message; any other answer is prefixed with the favourite's
        // name, captured at tap time.
        setMessage(answer.isEmpty() ? QString() : name + u" — "_s + answer);
    });
}

void FavoritesBar::setMessage(const QString& message) {
    // Any running timer is cancelled first, so each new message gets a full kMessageMs and an
    // older timer cannot clear it early.
    if (m_messageTimer) {
        m_timers.cancel(*m_messageTimer);
        m_messageTimer.reset();
    }
    m_message = message;
    m_messageLabel->setText(message);
    // The accent colour is taken from the theme in effect when the message is set.
    m_messageLabel->setColor(BoardTheme::of(this).palette.accent);
    m_messageLabel->setVisible(!message.isEmpty());
    if (message.isEmpty())
        return;
    m_messageTimer = m_timers.start(kMessageMs, [this] {
        // The id is dropped before the nested setMessage so that call does not try to cancel the
        // timer that is firing now.
        m_messageTimer.reset();
        setMessage({});
    });
}

} // namespace veltro
