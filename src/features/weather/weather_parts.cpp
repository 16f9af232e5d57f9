/*
 * Draws the weather's small pieces: text whose digits sit in cells as wide as the widest digit,
 * emoji in colour-emoji fonts, a turning arc, and a round icon button that shows that arc in place
 * of its icon while busy. tabularWidth and drawTabular walk the text the same way: each run of
 * non-digits is measured whole and each digit gets one fixed cell, so a width measured by the one
 * matches what the other draws when it fits. IconButton owns a hidden BusySpinner; showing the
 * spinner starts its turning and hiding it stops it.
 */
#include "features/weather/weather_parts.h"

#include "core/theme/app_theme.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// One full turn takes this many milliseconds; the arc covers 270 of the 360 degrees, so the gap
// shows the turning, and a hovered button gets the pressed fill at 0.6 opacity.
constexpr int turnMs = 900;
constexpr qreal arcSpanDegrees = 270;
constexpr qreal hoverFill = 0.6;

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The cell width for every digit: if '1' is 5 wide and '0' is 7, every digit takes 7.
qreal widestDigit(const QFontMetricsF& metrics) {
    qreal widest = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d) {
        widest = std::max(widest, metrics.horizontalAdvance(QChar(d)));
    }
    return widest;
}

} // namespace

// Each digit closes the run of non-digits before it, so that run is measured as a whole. For "12°"
// this gives 0 + cell, then cell, then the advance of "°": two cells plus the degree sign.
qreal tabularWidth(const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    const qreal digit = widestDigit(metrics);
    qreal width = 0;
    QString run;
    for (const QChar c : text) {
        if (isDigit(c)) {
            width += metrics.horizontalAdvance(run) + digit;
            run.clear();
        } else {
            run += c;
        }
    }
    return width + metrics.horizontalAdvance(run);
}

qreal drawTabular(QPainter& painter, const QRectF& box, Qt::Alignment horizontal, const QString& text) {
    const QFont font = painter.font();
    const QFontMetricsF metrics(font);
    const qreal full = tabularWidth(font, text);
    // A text that does not fit falls back to plain elided text with ordinary digit widths, and the
    // width returned is that of the cut text.
    if (full > box.width()) {
        // Too long for tabular cells: the cut text is drawn as it comes.
        const QString cut = metrics.elidedText(text, Qt::ElideRight, box.width());
        painter.drawText(box, static_cast<int>(horizontal | Qt::AlignVCenter), cut);
        return metrics.horizontalAdvance(cut);
    }
    qreal x = box.left();
    // Right alignment ends the full tabular width at the box's right edge; centring puts half of
    // it on each side of the middle; anything else starts at the left.
    if (horizontal & Qt::AlignRight) {
        x = box.right() - full;
    } else if (horizontal & Qt::AlignHCenter) {
        x = box.center().x() - full / 2;
    }
    const qreal digit = widestDigit(metrics);
    // Centres the span from ascent to descent on the box's middle: with ascent 12 and descent 4 in
    // a box centred at y = 20, the baseline is at 24.
    const qreal baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    QString run;
    // Draws the pending run at x and moves x past it. It runs before every digit and once at the
    // end, so runs and digits are drawn in their order.
    const auto flush = [&] {
        painter.drawText(QPointF(x, baseline), run);
        x += metrics.horizontalAdvance(run);
        run.clear();
    };
    for (const QChar c : text) {
        if (isDigit(c)) {
            flush();
            const qreal advance = metrics.horizontalAdvance(c);
            // Each digit is centred in its cell: a 5-wide '1' in a 7-wide cell starts 1 in.
            painter.drawText(QPointF(x + (digit - advance) / 2, baseline), QString(c));
            x += digit;
        } else {
            run += c;
        }
    }
    flush();
    return full;
}

QFont emojiFont(qreal pixelSize) {
    QFont font;
    font.setFamilies({u"Noto Color Emoji"_s, u"Segoe UI Emoji"_s, u"Apple Color Emoji"_s});
    // Rounded, and never below 1, so a very small scale still gives a usable font size.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    return font;
}

EmojiIcon::EmojiIcon(const QString& emoji, qreal pixelSize, QWidget* parent)
    : QWidget(parent), m_emoji(emoji), m_pixelSize(pixelSize) {
    repaintOnThemeChange(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The theme's scale is applied here, so the size hint and the painting always use the same font.
QFont EmojiIcon::currentFont() const {
    return emojiFont(scaledPx(m_pixelSize, BoardTheme::of(this)));
}

QSize EmojiIcon::sizeHint() const {
    const QFontMetricsF metrics(currentFont());
    return {qCeil(metrics.horizontalAdvance(m_emoji)), qCeil(metrics.height())};
}

void EmojiIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(currentFont());
    painter.drawText(QRectF(rect()), Qt::AlignCenter, m_emoji);
}

BusySpinner::BusySpinner(QWidget* parent) : QWidget(parent), m_turn(new QVariantAnimation(this)) {
    setFixedSize(side, side);
    // Taps pass through the spinner to the button it sits in.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(turnMs);
    // A loop count of -1 turns until stopped. Each new angle repaints; showEvent starts the
    // animation and hideEvent stops it.
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = strokeWidth / 2;
    // Inset by half the stroke so the pen's outer edge stays inside the widget.
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPen pen(BoardTheme::of(this).palette.mutedInk, strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // drawArc counts in sixteenths of a degree, with positive angles counter-clockwise, so
    // negating the rising value turns the arc clockwise.
    const qreal start = -m_turn->currentValue().toReal();
    painter.drawArc(ring, qRound(start * 16), qRound(arcSpanDegrees * 16));
}

void BusySpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_turn->start();
}

void BusySpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_turn->stop();
}

IconButton::IconButton(const QString& iconName, const QString& tip, QWidget* parent)
    : QAbstractButton(parent), m_iconName(iconName), m_spinner(new BusySpinner(this)) {
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    // The tooltip is escaped because a tooltip may be read as rich text; the accessible name keeps
    // the plain tip.
    setToolTip(tip.toHtmlEscaped());
    setAccessibleName(tip);
    setAttribute(Qt::WA_Hover);
    m_spinner->hide();
}

void IconButton::setBusy(bool busy) {
    // A repeated value changes nothing. While busy the button is disabled, and the spinner shows
    // in place of the icon.
    if (busy == m_busy) {
        return;
    }
    m_busy = busy;
    setEnabled(!busy);
    m_spinner->setVisible(busy);
    update();
}

void IconButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    // Keeps the spinner centred: (40 − 18) / 2 = 11 from each edge.
    m_spinner->move((width() - BusySpinner::side) / 2, (height() - BusySpinner::side) / 2);
}

bool IconButton::event(QEvent* event) {
    // Qt's disabled buttons swallow taps; this one lets them through to what it sits on, so a tap on the
    // spinning refresh button still opens the weather tile.
    if (!isEnabled()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return QWidget::event(event);
        default:
            break;
        }
    }
    return QAbstractButton::event(event);
}

void IconButton::paintEvent(QPaintEvent*) {
    const Palette palette = BoardTheme::of(this).palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The circle is drawn only while enabled: full soft accent while pressed, faded while merely
    // hovered.
    if (isEnabled() && (isDown() || underMouse())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? palette.softAccent : withOpacity(palette.softAccent, hoverFill));
        painter.drawEllipse(QRectF(rect()));
    }
    // While busy, no icon is drawn; the child spinner paints over this spot.
    if (m_busy) {
        return;
    }
    // The 22-pixel icon is centred, 9 in from each edge of a 40-pixel button.
    const QRectF iconBox((width() - iconSide) / 2.0, (height() - iconSide) / 2.0, iconSide, iconSide);
    paintIcon(painter, iconBox, m_iconName, palette.mutedInk);
}

} // namespace veltro
