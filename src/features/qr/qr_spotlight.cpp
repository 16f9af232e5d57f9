/*
 * Shows one link's code as large as the widget allows, on white, with the link's title and a fixed
 * hint line under it, an optional flow of chips for the starred links, and a close pill in the
 * top-right corner. setInputs stores the link and the starred list and hands the content to the
 * QrPicture. It rebuilds the chips only when needed, then relayout recomputes every geometry.
 * paintEvent draws only the white background, the title and the hint into the rectangles relayout
 * left. The owner learns of actions only through Callbacks: onClose from the pill or a double
 * click, and onSwitch from a chip.
 */
#include "features/qr/qr_spotlight.h"

#include "core/logic/links/qr_links.h"
#include "core/theme/app_theme.h"
#include "core/theme/scaled_px.h"
#include "core/theme/soft_button.h"
#include "features/common/flow_layout.h"
#include "features/qr/qr_picture.h"
#include "features/tools/tool_shell.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Geometry in logical pixels; text sizes at scale 1.
constexpr int margin = 28;
constexpr int titleGap = 16;
constexpr int chipsGap = 16;
constexpr int chipGap = 8;
constexpr qreal titleSize = 56;
constexpr qreal hintSize = 24;
constexpr qreal closeTextSize = 20;
constexpr qreal closePaddingH = 24;
constexpr qreal closePaddingV = 12;
const QColor hintGrey = QColor(0xFF666666);
const QColor closeFill = QColor(0xFFEEEEEE);
constexpr qreal closeInkOpacity = 0.87;

// The light grey "닫기" pill of the white view; the board's soft buttons would take the palette's colour.
SoftButton* closeButton(QWidget* parent) {
    auto* button = new SoftButton(u"닫기"_s, parent);
    button->setPixelSize(closeTextSize);
    button->setPadding(closePaddingH, closePaddingV);
    button->setUnselectedColors(closeFill, QColor::fromRgbF(0, 0, 0, closeInkOpacity));
    return button;
}

} // namespace

// The clock goes to the double-click detector, so its timing follows whatever clock the caller
// supplies. The close pill gets this widget as event filter, so presses on it also count towards a
// double click.
QrSpotlight::QrSpotlight(Callbacks callbacks, QWidget* parent, const Clock& clock)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_doubleClick(clock), m_picture(new QrPicture(this)),
      m_close(closeButton(this)), m_chips(new QWidget(this)), m_chipFlow(new FlowLayout(m_chips, chipGap, chipGap)) {
    m_chipFlow->setCentred(true);
    setObjectName(u"qr-spotlight"_s);
    m_close->setObjectName(u"qr-spotlight-close"_s);
    m_close->installEventFilter(this);
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onClose) {
            m_callbacks.onClose();
        }
    });
    m_chips->hide();
}

void QrSpotlight::setInputs(const Inputs& inputs) {
    // The early return is skipped while the picture is still empty, so the first call runs even
    // when the inputs equal the default-constructed m_inputs.
    if (inputs == m_inputs && !m_picture->content().isEmpty()) {
        return;
    }
    // Compared before m_inputs is overwritten. Which chip is selected depends on the shown link's
    // id, so switching links needs new chips, while a change to the link's content alone does not.
    const bool chipsChanged = inputs.starred != m_inputs.starred || inputs.link.id != m_inputs.link.id;
    m_inputs = inputs;
    m_picture->setContent(inputs.link.content);
    // With fewer than two starred links m_chipButtons stays empty, so this rebuild runs on every
    // call; it then returns early after hiding the chips.
    if (chipsChanged || m_chipButtons.isEmpty()) {
        rebuildChips();
    }
    // Chip visibility changes how much height is left for the picture, so relayout must follow the
    // rebuild.
    relayout();
    update();
}

QString QrSpotlight::shownTitle() const {
    // m_titleRect is set only by relayout. Before the first relayout its width is 0, so any
    // non-empty title comes back as the bare ellipsis.
    return elidedWithEllipsis(qrTitle(m_inputs.link), QFontMetricsF(titleFont()), m_titleRect.width());
}

void QrSpotlight::rebuildChips() {
    // The old chips go later: a click on one of them is what asks for the new ones.
    for (ToolPill* chip : std::as_const(m_chipButtons)) {
        m_chipFlow->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    m_chipButtons.clear();
    // With zero or one starred link no chips are built and the chip area stays hidden.
    const bool show = m_inputs.starred.size() > 1;
    m_chips->setVisible(show);
    if (!show) {
        return;
    }
    for (const QrLink& link : m_inputs.starred) {
        auto* chip = new ToolPill(qrTitle(link), m_chips);
        chip->setObjectName(u"qr-spotlight-chip-"_s + link.id);
        chip->setSelected(link.id == m_inputs.link.id);
        chip->installEventFilter(this);
        // The link is captured by value, so a chip still passes its own link to onSwitch after
        // m_inputs has been replaced.
        connect(chip, &QAbstractButton::clicked, this, [this, link] {
            if (m_callbacks.onSwitch) {
                m_callbacks.onSwitch(link);
            }
        });
        m_chipFlow->addWidget(chip);
        m_chipButtons.append(chip);
        chip->show();
    }
}

QFont QrSpotlight::titleFont() const {
    const BoardTheme theme = BoardTheme::of(this);
    // The board's fonts come in one weight: a faked bold would run the letters together.
    return theme.textFont(scaledPx(titleSize, theme));
}

QFont QrSpotlight::hintFont() const {
    const BoardTheme theme = BoardTheme::of(this);
    return theme.textFont(scaledPx(hintSize, theme));
}

void QrSpotlight::relayout() {
    const QRect content = rect().adjusted(margin, margin, -margin, -margin);
    const qreal titleHeight = QFontMetricsF(titleFont()).height();
    const qreal hintHeight = QFontMetricsF(hintFont()).height();
    // isVisibleTo(this) gives the answer relative to this widget, so it is right even while the
    // spotlight itself is hidden. heightForWidth gives the height of the wrapped chip rows.
    const int chipsHeight = m_chips->isVisibleTo(this) ? m_chipFlow->heightForWidth(content.width()) : 0;
    // The picture gets whatever height is left. For example, with a 700-pixel content height, no
    // chips, and title and hint fonts measuring 75 and 32 pixels, below is 16 + 75 + 32 = 123 and
    // the picture is 577 high.
    const qreal below = titleGap + titleHeight + hintHeight + (chipsHeight > 0 ? chipsGap + chipsHeight : 0);
    const int pictureHeight = std::max(0, int(content.height() - below));
    m_picture->setGeometry(content.left(), content.top(), content.width(), pictureHeight);
    qreal y = content.top() + pictureHeight + titleGap;
    m_titleRect = QRectF(content.left(), y, content.width(), titleHeight);
    y += titleHeight;
    m_hintRect = QRectF(content.left(), y, content.width(), hintHeight);
    y += hintHeight;
    if (chipsHeight > 0) {
        m_chips->setGeometry(content.left(), int(y + chipsGap), content.width(), chipsHeight);
    }
    const QSize closeSize = m_close->sizeHint();
    // QRect::right() is left + width − 1, hence the + 1. The pill overlaps the picture's
    // top-right, so raise keeps it above the picture, which was created first.
    m_close->setGeometry(content.right() + 1 - closeSize.width(), content.top(), closeSize.width(), closeSize.height());
    m_close->raise();
}

void QrSpotlight::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(titleFont());
    painter.setPen(Qt::black);
    painter.drawText(m_titleRect, Qt::AlignCenter, shownTitle());
    painter.setFont(hintFont());
    painter.setPen(hintGrey);
    painter.drawText(m_hintRect, Qt::AlignCenter, u"휴대폰 카메라로 찍어 보세요"_s);
}

void QrSpotlight::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void QrSpotlight::mousePressEvent(QMouseEvent* event) {
    pressed(*event);
    event->accept();
}

bool QrSpotlight::eventFilter(QObject* watched, QEvent* event) {
    // The buttons take their presses for themselves; they still count towards a double click.
    if (event->type() == QEvent::MouseButtonPress) {
        // The filter returns the base class's answer, so the button still receives the press and
        // clicks as usual.
        pressed(*static_cast<QMouseEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

void QrSpotlight::pressed(const QMouseEvent& event) {
    // onClose runs when the detector reports that this press completes a double click.
    if (m_doubleClick.press(event) && m_callbacks.onClose) {
        m_callbacks.onClose();
    }
}

bool QrSpotlight::event(QEvent* event) {
    // The title and hint sizes go through scaledPx with the theme, so their heights, and with them
    // the layout, change on a theme change.
    if (isBoardThemeChange(event)) {
        relayout();
        update();
    }
    return QWidget::event(event);
}

} // namespace veltro
