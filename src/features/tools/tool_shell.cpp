/*
 * Builds a tool page: a header holding the title (with an optional subtitle and an optional widget
 * on its line), a flowing row of action widgets and a close button, then the body filling the rest
 * of the height. Whenever the width, subtitle, beside-title widget or actions change, fitActions
 * decides whether the actions stay on the header line or drop to their own row under the title.
 * The embedded state switches margins, title size, body gap and whether a background is painted.
 * ToolPill is a rounded button whose colours follow its selected, soft and enabled state and an
 * optional colour, sized from the theme's scaled font.
 */
#include "features/tools/tool_shell.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/scaled_px.h"
#include "core/theme/soft_button.h"
#include "features/common/flow_layout.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Page geometry in logical pixels; text sizes at scale 1.
constexpr int pageMargin = 28;
constexpr int actionsGap = 16;
constexpr int betweenActions = 10;
constexpr int closeGap = 12;
constexpr int bodyGap = 20;
constexpr int embeddedBodyGap = 14;
constexpr qreal titleEm = 2.25;
constexpr qreal embeddedTitleEm = 1.6;
constexpr qreal subtitleEm = 1.0;
constexpr int subtitleLines = 2;

// Pill geometry at scale 1.
constexpr qreal pillLabelSize = 16.8;
constexpr qreal pillIconSize = 18;
constexpr qreal pillIconGap = 6;
constexpr qreal pillPaddingH = 18;
constexpr qreal pillPaddingV = 10;
constexpr qreal pillBorder = 1;
constexpr qreal disabledFillOpacity = 0.3;
constexpr qreal disabledSelectedLabelOpacity = 0.7;
constexpr qreal disabledLabelOpacity = 0.5;
constexpr qreal pressedShade = 0.12;

} // namespace

// The header and title layouts start without a parent and are owned once added to m_layout; the
// close button only re-emits closeRequested, and updateEmbedding runs last so margins, title size
// and body gap match the starting embedding state.
ToolShell::ToolShell(const QString& title, QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_header(new QHBoxLayout), m_titles(new QVBoxLayout),
      m_actions(new QWidget), m_actionRow(new FlowLayout(m_actions, betweenActions, betweenActions)),
      m_closeGap(new QSpacerItem(closeGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum)),
      m_bodyGap(new QSpacerItem(0, bodyGap, QSizePolicy::Minimum, QSizePolicy::Fixed)),
      m_title(new BoardLabel(title, titleEm * BoardTheme::baseEm)), m_subtitle(new BoardLabel),
      m_close(new SoftButton(u"닫기"_s)) {
    repaintOnThemeChange(this);
    setObjectName(u"tool-shell"_s);
    m_title->setObjectName(u"tool-shell-title"_s);
    m_subtitle->setObjectName(u"tool-shell-subtitle"_s);
    m_close->setObjectName(u"tool-shell-close"_s);
    m_subtitle->setPixelSize(subtitleEm * BoardTheme::baseEm);
    m_subtitle->setTone(BoardLabel::Tone::mutedInk);
    m_subtitle->setMaxLines(subtitleLines);
    // The subtitle stays hidden until setSubtitle gets non-empty text.
    m_subtitle->hide();
    connect(m_close, &QAbstractButton::clicked, this, &ToolShell::closeRequested);

    m_titles->setSpacing(0);
    m_titles->addWidget(m_title);
    m_titles->addWidget(m_subtitle);
    m_actions->setObjectName(u"tool-shell-actions"_s);
    m_actionRow->setContentsMargins(0, 0, 0, 0);
    m_actions->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred); // one line beside the title

    m_header->setSpacing(0);
    m_header->addLayout(m_titles, 1);
    m_header->addSpacing(actionsGap);
    // Centred on the header's line as the close button is, whatever the title's height.
    m_header->addWidget(m_actions, 0, Qt::AlignVCenter);
    m_header->addItem(m_closeGap);
    m_header->addWidget(m_close, 0, Qt::AlignVCenter);

    m_layout->setSpacing(0);
    m_layout->addLayout(m_header);
    m_layout->addItem(m_bodyGap);
    updateEmbedding();
}

void ToolShell::setTitle(const QString& title) {
    m_title->setText(title);
}

void ToolShell::setSubtitle(const QString& subtitle) {
    m_subtitle->setText(subtitle);
    // An empty subtitle hides the line, and fitActions re-checks because a visible subtitle that
    // overflows its two lines can force the actions to wrap.
    m_subtitle->setVisible(!subtitle.isEmpty());
    fitActions();
}

void ToolShell::setClosable(bool closable) {
    m_close->setVisible(closable);
    // The gap before the close button shrinks to zero so a hidden button leaves no space; a
    // spacer's new size only takes effect after the layout is invalidated.
    m_closeGap->changeSize(closable ? closeGap : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_layout->invalidate();
}

void ToolShell::setCloseLabel(const QString& label) {
    m_close->setText(label);
    m_close->updateGeometry();
}

void ToolShell::setEmbedded(bool embedded) {
    // Only a real change re-applies sizes, so repeated calls cost nothing.
    if (embedded != m_embedded) {
        m_embedded = embedded;
        updateEmbedding();
    }
}

void ToolShell::updateEmbedding() {
    // Embedded means no margin, a 1.6 em title and a 14 px body gap; standalone means 28 px
    // margins, a 2.25 em title and a 20 px gap.
    const int margin = m_embedded ? 0 : pageMargin;
    m_layout->setContentsMargins(margin, margin, margin, margin);
    m_title->setPixelSize((m_embedded ? embeddedTitleEm : titleEm) * BoardTheme::baseEm);
    m_bodyGap->changeSize(0, m_embedded ? embeddedBodyGap : bodyGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_layout->invalidate();
    update();
}

void ToolShell::setBesideTitle(QWidget* widget) {
    // May be called only once, with a non-null widget; the title is moved into a horizontal line
    // with the widget, and the trailing stretch keeps both at the left.
    Q_ASSERT(!m_besideTitle && widget);
    m_besideTitle = widget;
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    m_titles->removeWidget(m_title);
    line->addWidget(m_title);
    line->addSpacing(actionsGap);
    line->addWidget(widget, 0, Qt::AlignVCenter);
    line->addStretch(1);
    m_titles->insertLayout(0, line);
    fitActions();
}

void ToolShell::setActions(const QList<QWidget*>& actions) {
    // The old buttons go later: a click on one of them may be what asked for the new ones.
    while (QLayoutItem* item = m_actionRow->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (QWidget* action : actions) {
        m_actionRow->addWidget(action);
    }
    fitActions();
}

void ToolShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitActions();
}

// On a narrow board a long title, or a subtitle longer than its lines, would be squeezed by the buttons
// beside it; the buttons then move to a row of their own under the title.
void ToolShell::fitActions() {
    const QMargins margins = m_layout->contentsMargins();
    // Room left for the title is the width minus margins, actions and close button with their
    // gaps: at 800 px wide with 28 px margins, 200 px of actions and an 80 px close button, 800 −
    // 56 − (216 + 92) = 436, so a 500 px title wraps the actions.
    int beside = m_actions->sizeHint().width() + actionsGap;
    if (!m_close->isHidden())
        beside += m_close->sizeHint().width() + closeGap;
    const int titleRoom = width() - margins.left() - margins.right() - beside;
    const bool subtitleCut = !m_subtitle->isHidden() && !subtitleFits(titleRoom);
    int titleWidth = m_title->sizeHint().width();
    if (m_besideTitle)
        titleWidth += actionsGap + m_besideTitle->sizeHint().width();
    // With no actions there is never a second row; an unchanged decision returns early so the
    // layouts are not rebuilt on every resize.
    const bool wrap = m_actionRow->count() > 0 && (titleRoom < titleWidth || subtitleCut);
    if (wrap == m_wrapped)
        return;
    m_wrapped = wrap;
    if (wrap) {
        // Under the title the buttons take the page's width and wrap onto more lines when they need to.
        m_header->removeWidget(m_actions);
        // This 10 px spacing is added just before the actions, so once the actions widget is
        // removed it is the last item of m_titles, which the unwrap branch deletes.
        m_titles->addSpacing(10);
        m_actions->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        m_titles->addWidget(m_actions);
    } else {
        m_actions->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        m_titles->removeWidget(m_actions);
        delete m_titles->takeAt(m_titles->count() - 1); // the spacing above the row
        // Index 2 is after the titles layout (0) and the actionsGap spacing (1), ahead of the
        // close gap and close button.
        m_header->insertWidget(2, m_actions, 0, Qt::AlignVCenter); // after the title and its gap
    }
}

// Whether the subtitle shows whole in its lines at this width.
bool ToolShell::subtitleFits(int width) const {
    // No room at all counts as not fitting, so a visible subtitle then wraps the actions.
    if (width <= 0)
        return false;
    const BoardTheme theme = BoardTheme::of(this);
    const QFontMetricsF metrics(theme.textFont(scaledPx(subtitleEm * BoardTheme::baseEm, theme)));
    // The tall bounding box leaves height unconstrained, so the result is how tall the wrapped
    // text really is; the extra pixel in the comparison absorbs rounding.
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap | Qt::TextWrapAnywhere,
                                               m_subtitle->text());
    return needed.height() <= metrics.lineSpacing() * subtitleLines + 1;
}

void ToolShell::setBody(QWidget* body) {
    // Setting the same body again does nothing; otherwise the old body is deleted, and null just
    // leaves no body. Stretch 1 lets the body take the remaining height.
    if (body == m_body) {
        return;
    }
    delete m_body;
    m_body = body;
    if (body != nullptr) {
        m_layout->addWidget(body, 1);
    }
}

void ToolShell::paintEvent(QPaintEvent*) {
    // An embedded shell paints nothing, letting its parent's background show through.
    if (!m_embedded) {
        QPainter painter(this);
        painter.fillRect(rect(), BoardTheme::of(this).palette.background);
    }
}

ToolPill::ToolPill(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    repaintOnThemeChange(this);
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // A fixed policy makes sizeHint the pill's exact size.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToolPill::setSelected(bool selected) {
    if (selected != m_selected) {
        m_selected = selected;
        update();
    }
}

void ToolPill::setSoft(bool soft) {
    if (soft != m_soft) {
        m_soft = soft;
        update();
    }
}

void ToolPill::setColor(std::optional<QColor> color) {
    m_color = color;
    update();
}

QColor ToolPill::fillColor() const {
    const Palette palette = BoardTheme::of(this).palette;
    // Unselected pills use soft accent or surface whatever their enabled state; selected pills use
    // the given colour or the accent, dropped to 30% opacity when disabled.
    if (!m_selected) {
        return m_soft ? palette.softAccent : palette.surface;
    }
    const QColor fill = m_color.value_or(palette.accent);
    return isEnabled() ? fill : withOpacity(fill, disabledFillOpacity);
}

QColor ToolPill::labelColor() const {
    const Palette palette = BoardTheme::of(this).palette;
    if (m_selected) {
        // White on a selected fill (70% when disabled); otherwise ink, or muted ink at 50% when
        // disabled.
        return isEnabled() ? QColor(Qt::white) : withOpacity(Qt::white, disabledSelectedLabelOpacity);
    }
    return isEnabled() ? palette.ink : withOpacity(palette.mutedInk, disabledLabelOpacity);
}

QSize ToolPill::sizeHint() const {
    const BoardTheme theme = BoardTheme::of(this);
    const QFontMetricsF metrics(theme.textFont(scaledPx(pillLabelSize, theme)));
    qreal width = metrics.horizontalAdvance(text());
    if (!icon().isNull()) {
        width += scaledPx(pillIconSize + pillIconGap, theme);
    }
    const qreal height = std::max(metrics.height(), scaledPx(pillIconSize, theme));
    // At scale 1, a 60 px label with an icon is 60 + 24 + 2 × 18 = 120 wide, and the height is the
    // larger of the font height and 18, plus 20.
    return {qCeil(width + 2 * scaledPx(pillPaddingH, theme)), qCeil(height + 2 * scaledPx(pillPaddingV, theme))};
}

void ToolPill::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by half the border keeps the 1 px stroke inside the widget; a radius of half the
    // height makes the ends fully round.
    const QRectF box = QRectF(rect()).adjusted(pillBorder / 2, pillBorder / 2, -pillBorder / 2, -pillBorder / 2);
    const qreal radius = box.height() / 2;
    QColor fill = fillColor();
    if (isDown()) {
        // Pressed pills darken 12% toward ink.
        fill = mixed(fill, theme.palette.ink, pressedShade);
    }
    painter.setBrush(fill);
    // An unselected white pill is outlined so it still shows on a white card or drawer.
    painter.setPen(m_selected || m_soft ? QPen(Qt::NoPen) : QPen(theme.palette.softAccent, pillBorder));
    painter.drawRoundedRect(box, radius, radius);

    const QColor ink = labelColor();
    const QFont font = theme.textFont(scaledPx(pillLabelSize, theme));
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text());
    const qreal iconSize = scaledPx(pillIconSize, theme);
    const qreal contentWidth = textWidth + (icon().isNull() ? 0 : iconSize + scaledPx(pillIconGap, theme));
    // Icon and label together are centred horizontally.
    qreal x = (width() - contentWidth) / 2;
    if (!icon().isNull()) {
        // Icons take the label's colour, like glyphs.
        const int side = qCeil(iconSize);
        // The pixmap is taken at the device pixel ratio for sharpness; SourceIn keeps the icon's
        // alpha but replaces its colour, and the inner scope ends the tint painter before the
        // pixmap is drawn.
        QPixmap tinted = icon().pixmap(QSize(side, side), devicePixelRatioF());
        {
            QPainter tint(&tinted);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(tinted.rect(), ink);
        }
        painter.drawPixmap(QRectF(x, (height() - iconSize) / 2, iconSize, iconSize), tinted, QRectF(tinted.rect()));
        x += iconSize + scaledPx(pillIconGap, theme);
    }
    painter.setFont(font);
    painter.setPen(ink);
    // One pixel of slack on the text box keeps fractional advances from clipping the last glyph.
    painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace veltro
