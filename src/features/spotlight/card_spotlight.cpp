/*
 * Implements CardSpotlight, a view that fills itself with the background and places a bordered
 * Frame inside a margin. The frame holds a header (title, chip row, stretch, action row, close
 * button), a body row and an optional footer row. The setters swap the widgets in each row: old
 * chips and actions are deleted later, while an old body or footer is deleted at once. The border
 * width drives both the frame's painting and the layout insets. CardSizeButtons is a
 * minus/value/plus stepper that only asks for a size, and the owner applies it with setSize.
 */
#include "features/spotlight/card_spotlight.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/scaled_px.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Spotlight geometry in logical pixels.
constexpr int outerMargin = 12;
// Each chip is preceded by chipGap and each action followed by actionGap, so the gaps also
// separate the title and the close button.
constexpr int sideInset = 24;
constexpr int headerTop = 20;
constexpr int chipGap = 16;
constexpr int actionGap = 12;
constexpr int bodyGap = 24;
constexpr int footerGap = 12;
constexpr int bottomGap = 24;
constexpr qreal titleSize = 36;
constexpr qreal defaultBorderWidth = 3;

// Size stepper geometry.
constexpr int stepBox = 32;
constexpr qreal stepRadius = 8;
constexpr qreal stepSignSize = 18;
constexpr qreal valueSize = 15.2;
constexpr int valueBox = 52;
constexpr qreal disabledSignOpacity = 0.3;

// Removes everything in a row of the header. The widgets go later: a button's own click may be what
// replaced the row.
void clearRow(QBoxLayout* row) {
    // takeAt(0) until it returns null empties the row, spacers included. Spacers have no widget,
    // so only their item is deleted.
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

// One "−" or "＋" of the size stepper.
class StepButton final : public QAbstractButton {
public:
    StepButton(const QString& sign, QWidget* parent) : QAbstractButton(parent) {
        setText(sign);
        setFixedSize(stepBox, stepBox);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.softAccent);
        painter.drawRoundedRect(QRectF(rect()), stepRadius, stepRadius);
        // Only the sign fades when the button is disabled; its background stays.
        painter.setOpacity(isEnabled() ? 1.0 : disabledSignOpacity);
        painter.setPen(theme.palette.ink);
        painter.setFont(theme.textFont(scaledPx(stepSignSize, theme)));
        painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
    }
};

} // namespace

// The bordered surface inside the spotlight's margin.
class CardSpotlight::Frame final : public QWidget {
public:
    explicit Frame(QWidget* parent) : QWidget(parent) { setObjectName(u"card-spotlight-frame"_s); }

    std::optional<QColor> borderColor;
    qreal borderWidth = defaultBorderWidth;

protected:
    void paintEvent(QPaintEvent*) override {
        const Palette palette = BoardTheme::of(this).palette;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen is centred on the path, so insetting by half the width keeps the stroke inside
        // the widget. For example, width 3 insets by 1.5 and grows the radius to cornerRadius +
        // 1.5. Width 0 draws the surface with no outline.
        const qreal half = borderWidth / 2;
        const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
        const qreal radius = BoardCard::cornerRadius + half;
        painter.setBrush(palette.surface);
        if (borderWidth > 0) {
            painter.setPen(QPen(borderColor.value_or(palette.accent), borderWidth));
        } else {
            painter.setPen(Qt::NoPen);
        }
        painter.drawRoundedRect(box, radius, radius);
    }
};

CardSpotlight::CardSpotlight(QWidget* parent)
    : QWidget(parent), m_frame(new Frame(this)), m_frameLayout(new QVBoxLayout(m_frame)), m_header(new QHBoxLayout),
      m_chipRow(new QHBoxLayout), m_actionRow(new QHBoxLayout), m_bodyRow(new QVBoxLayout),
      m_footerRow(new QVBoxLayout), m_title(new BoardLabel(QString(), titleSize)),
      m_close(new SpotlightButton(u"닫기"_s)) {
    repaintOnThemeChange(this);
    setObjectName(u"card-spotlight"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(outerMargin, outerMargin, outerMargin, outerMargin);
    outer->addWidget(m_frame);

    m_title->setObjectName(u"card-spotlight-title"_s);
    m_title->setTone(BoardLabel::Tone::mutedInk);
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_close->setObjectName(u"card-spotlight-close"_s);
    connect(m_close, &QAbstractButton::clicked, this, &CardSpotlight::closeRequested);

    m_header->setContentsMargins(sideInset, headerTop, sideInset, 0);
    m_header->setSpacing(0);
    m_header->addWidget(m_title, 0, Qt::AlignVCenter);
    m_header->addLayout(m_chipRow);
    m_header->addStretch(1);
    m_header->addLayout(m_actionRow);
    m_header->addWidget(m_close, 0, Qt::AlignVCenter);
    // The rows have no spacing of their own; their gaps come only from the explicit spacings added
    // in setChips and setActions.
    for (QBoxLayout* row : {static_cast<QBoxLayout*>(m_chipRow), static_cast<QBoxLayout*>(m_actionRow)}) {
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
    }
    m_bodyRow->setContentsMargins(sideInset, 0, sideInset, 0);
    m_footerRow->setContentsMargins(sideInset, 0, sideInset, 0);

    m_frameLayout->setSpacing(0);
    m_frameLayout->addLayout(m_header);
    // The spacing after m_bodyRow must stay directly after it, because setFooter looks it up by
    // that position to resize it.
    m_frameLayout->addSpacing(bodyGap);
    m_frameLayout->addLayout(m_bodyRow, 1);
    m_frameLayout->addSpacing(bottomGap);
    m_frameLayout->addLayout(m_footerRow);
    updateFrameInsets();
}

void CardSpotlight::setTitle(const QString& title) {
    m_title->setText(title);
}

void CardSpotlight::setChips(const QList<QWidget*>& chips) {
    clearRow(m_chipRow);
    for (QWidget* chip : chips) {
        m_chipRow->addSpacing(chipGap);
        m_chipRow->addWidget(chip, 0, Qt::AlignVCenter);
    }
}

void CardSpotlight::setActions(const QList<QWidget*>& actions) {
    clearRow(m_actionRow);
    for (QWidget* action : actions) {
        m_actionRow->addWidget(action, 0, Qt::AlignVCenter);
        m_actionRow->addSpacing(actionGap);
    }
}

// Passing the current body again returns early, so it is not deleted while still shown. Passing
// nullptr removes the body.
void CardSpotlight::setBody(QWidget* body) {
    if (body == m_body) {
        return;
    }
    delete m_body;
    m_body = body;
    if (body != nullptr) {
        m_bodyRow->addWidget(body);
    }
}

void CardSpotlight::setFooter(QWidget* footer) {
    if (footer == m_footer) {
        return;
    }
    delete m_footer;
    m_footer = footer;
    // With a footer the body keeps 12 below it and the footer ends the frame; without one a gap of 24 does.
    auto* gap = m_frameLayout->itemAt(m_frameLayout->indexOf(m_bodyRow) + 1)->spacerItem();
    gap->changeSize(0, footer != nullptr ? footerGap : bottomGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (footer != nullptr) {
        m_footerRow->addWidget(footer);
    }
    // Invalidating makes the layout apply the resized spacer.
    m_frameLayout->invalidate();
}

void CardSpotlight::setBorderColor(std::optional<QColor> color) {
    m_frame->borderColor = color;
    m_frame->update();
}

void CardSpotlight::setBorderWidth(qreal width) {
    // Negative widths are clamped to 0, which paints no outline and leaves no inset.
    m_frame->borderWidth = std::max<qreal>(0, width);
    updateFrameInsets();
    m_frame->update();
}

void CardSpotlight::updateFrameInsets() {
    // The content stays inside the border, however wide (the chalkboard's is 14).
    const int inset = qCeil(m_frame->borderWidth);
    m_frameLayout->setContentsMargins(inset, inset, inset, inset);
}

void CardSpotlight::setTapToClose(bool tapToClose) {
    m_tapToClose = tapToClose;
}

void CardSpotlight::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), BoardTheme::of(this).palette.background);
}

void CardSpotlight::mousePressEvent(QMouseEvent* event) {
    // The press is accepted only for the left button with tap-to-close on. Otherwise it is
    // ignored, so the event can propagate to the parent.
    m_pressed = m_tapToClose && event->button() == Qt::LeftButton;
    event->setAccepted(m_pressed);
}

void CardSpotlight::mouseReleaseEvent(QMouseEvent* event) {
    // A tap needs a press accepted here and a release inside the widget, so dragging out before
    // releasing cancels it.
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tapped && m_tapToClose) {
        Q_EMIT closeRequested();
    }
}

CardSizeButtons::CardSizeButtons(QWidget* parent)
    : QWidget(parent), m_minus(new StepButton(u"−"_s, this)), m_plus(new StepButton(u"＋"_s, this)),
      m_value(new BoardLabel(QString(), valueSize, this)) {
    m_minus->setObjectName(u"card-size-minus"_s);
    m_plus->setObjectName(u"card-size-plus"_s);
    m_value->setObjectName(u"card-size-value"_s);
    m_value->setTone(BoardLabel::Tone::mutedInk);
    m_value->setAlignment(Qt::AlignCenter);
    m_value->setFixedWidth(valueBox);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_minus);
    row->addWidget(m_value);
    row->addWidget(m_plus);
    // The signal carries the requested size without applying it; the owner must call setSize. The
    // bounds are kept by disabling the buttons, not by clamping here.
    connect(m_minus, &QAbstractButton::clicked, this, [this] { Q_EMIT changed(m_size - step); });
    connect(m_plus, &QAbstractButton::clicked, this, [this] { Q_EMIT changed(m_size + step); });
    // Starting from -1 keeps the equality check in setSize from skipping the first call, so the
    // label and button states get set.
    m_size = -1;
    setSize(smallest);
}

void CardSizeButtons::setSize(int size) {
    if (size == m_size) {
        return;
    }
    m_size = size;
    m_value->setText(QString::number(size) + u"px"_s);
    // At smallest the minus button is disabled, and at largest the plus button is.
    m_minus->setEnabled(size > smallest);
    m_plus->setEnabled(size < largest);
}

} // namespace veltro
