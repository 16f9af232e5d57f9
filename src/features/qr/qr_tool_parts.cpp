/*
 * Builds the two pieces the QR tool's page is made of: a row for one remembered link and the band
 * offering a link found on the clipboard. A row forwards its star, rename and remove clicks as its
 * own signals, and turns left-button presses on itself into tap and double-tap signals. Its
 * selected look is a rounded fill whose colour a QVariantAnimation fades, read back in paintEvent.
 * The banner shows one line of text beside a make button and a close button on a soft-accent band.
 */
#include "features/qr/qr_tool_parts.h"

#include "core/logic/links/qr_links.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/icons.h"
#include "core/theme/round_icon_button.h"
#include "core/theme/scaled_px.h"
#include "core/theme/soft_button.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal glyphSize = 20;
constexpr qreal glyphBox = 34;
constexpr int rowPaddingH = 8;
constexpr int rowPaddingV = 8;
constexpr int rowGap = 8;
constexpr qreal rowRadius = 12;
constexpr int rowFadeMs = 200;
constexpr qreal rowTitleSize = 17.6;
constexpr qreal rowContentSize = 13.6;
constexpr qreal bannerTextSize = 15.2;
constexpr qreal bannerRadius = 12;
const QColor starAmber = QColor(0xFFFFC107);

// A small round button of a link row.
RoundIconButton* rowButton(const QString& icon) {
    // The fixed side and size policy keep every row button the same square, so the layout never
    // stretches them.
    auto* button = new RoundIconButton(icon, glyphSize);
    button->setSide(glyphBox);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

QrLinkRow::QrLinkRow(QWidget* parent)
    : QWidget(parent), m_star(rowButton(u"star-outline"_s)), m_title(new BoardLabel(QString(), rowTitleSize)),
      m_content(new BoardLabel(QString(), rowContentSize)) {
    auto* rename = rowButton(u"edit"_s);
    auto* remove = rowButton(u"remove"_s);
    m_star->setObjectName(u"qr-row-star"_s);
    rename->setObjectName(u"qr-row-rename"_s);
    remove->setObjectName(u"qr-row-remove"_s);
    rename->setToolTip(u"이름 바꾸기"_s);
    remove->setToolTip(u"지우기"_s);
    m_content->setTone(BoardLabel::Tone::mutedInk);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_content);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(rowPaddingH, rowPaddingV, rowPaddingH, rowPaddingV);
    row->setSpacing(rowGap);
    row->addWidget(m_star, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    row->addWidget(rename, 0, Qt::AlignVCenter);
    row->addWidget(remove, 0, Qt::AlignVCenter);
    connect(m_star, &QAbstractButton::clicked, this, &QrLinkRow::starToggled);
    connect(rename, &QAbstractButton::clicked, this, &QrLinkRow::renameAsked);
    connect(remove, &QAbstractButton::clicked, this, &QrLinkRow::removeAsked);

    // Both ends start at the unselected fill, so the row rests transparent and paints nothing
    // until it is first selected.
    m_fill.setDuration(rowFadeMs);
    connect(&m_fill, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_fill.setStartValue(fillFor(false));
    m_fill.setEndValue(fillFor(false));
}

void QrLinkRow::setLink(const QrLink& link) {
    // An unchanged link returns early and skips relabelling the title, content and star.
    if (link == m_link) {
        return;
    }
    m_link = link;
    // The object name carries the link's id, so each row's name is distinct for distinct ids.
    setObjectName(u"qr-row-"_s + link.id);
    m_title->setText(qrTitle(link));
    m_content->setText(link.content);
    m_star->setIconName(link.starred ? u"star-filled"_s : u"star-outline"_s);
    // Only a starred link passes a colour; an unstarred one passes none.
    m_star->setIconColor(link.starred ? std::optional<QColor>(starAmber) : std::nullopt);
    m_star->setToolTip(link.starred ? u"★ 떼기"_s : u"★ 붙이기"_s);
}

QColor QrLinkRow::fillFor(bool selected) const {
    const QColor soft = BoardTheme::of(this).palette.softAccent;
    // The unselected fill keeps the accent's red, green and blue with alpha 0, so a fade changes
    // only opacity: halfway through, the fill is the same accent at about half its alpha.
    return selected ? soft : QColor(soft.red(), soft.green(), soft.blue(), 0);
}

void QrLinkRow::setSelected(bool selected) {
    if (selected == m_selected) {
        return;
    }
    m_selected = selected;
    // Starting from the current value lets a selection reversed mid-fade turn back from where it
    // is instead of jumping. Without a current value, the fade starts from the opposite state's
    // fill.
    const QVariant from = m_fill.currentValue().isValid() ? m_fill.currentValue() : QVariant(fillFor(!selected));
    m_fill.stop();
    m_fill.setStartValue(from);
    m_fill.setEndValue(fillFor(selected));
    m_fill.start();
}

void QrLinkRow::paintEvent(QPaintEvent*) {
    const QColor fill = m_fill.currentValue().value<QColor>();
    // A fully transparent fill means the row is at rest and unselected, so nothing is drawn.
    if (fill.alpha() == 0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), rowRadius, rowRadius);
}

void QrLinkRow::mousePressEvent(QMouseEvent* event) {
    // Accepting the press keeps it from going on to the parent.
    event->accept();
}

void QrLinkRow::mouseReleaseEvent(QMouseEvent* event) {
    // The release must land inside the row, so pressing and dragging off the row gives no tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT tapped();
    }
}

// In Qt a double click arrives after a first press and release, so a double click gives tapped,
// then doubleTapped, then tapped again on the second release.
void QrLinkRow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Q_EMIT doubleTapped();
    }
}

bool QrLinkRow::event(QEvent* event) {
    if (isBoardThemeChange(event)) {
        // The resting colours follow the palette; a running fade ends in the new one.
        m_fill.stop();
        // With start and end the same, the fill goes straight to the new palette's resting colour.
        m_fill.setStartValue(fillFor(m_selected));
        m_fill.setEndValue(fillFor(m_selected));
        m_fill.start();
    }
    return QWidget::event(event);
}

QrClipboardBanner::QrClipboardBanner(QWidget* parent)
    : QWidget(parent), m_text(new BoardLabel(QString(), bannerTextSize)) {
    setObjectName(u"qr-clipboard-banner"_s);
    auto* make = new SoftButton(u"QR 만들기"_s);
    make->setPixelSize(bannerTextSize);
    make->setObjectName(u"qr-clipboard-make"_s);
    auto* close = rowButton(u"close"_s);
    close->setObjectName(u"qr-clipboard-close"_s);
    close->setToolTip(u"닫기"_s);
    auto* row = new QHBoxLayout(this);
    // The right margin is smaller than the left because the close button supplies its own round
    // padding.
    row->setContentsMargins(12, 8, 6, 8);
    row->setSpacing(6);
    row->addWidget(m_text, 1);
    row->addWidget(make, 0, Qt::AlignVCenter);
    row->addWidget(close, 0, Qt::AlignVCenter);
    connect(make, &QAbstractButton::clicked, this, &QrClipboardBanner::makeAsked);
    connect(close, &QAbstractButton::clicked, this, &QrClipboardBanner::closeAsked);
}

void QrClipboardBanner::setLinkText(const QString& link) {
    m_text->setText(u"클립보드에 새 링크가 있어요: "_s + link);
}

void QrClipboardBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Unlike a link row, the banner paints its soft-accent fill every time.
    painter.setBrush(BoardTheme::of(this).palette.softAccent);
    painter.drawRoundedRect(QRectF(rect()), bannerRadius, bannerRadius);
}

} // namespace veltro
