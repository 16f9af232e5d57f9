/*
 * Shows today's notice on the board as a card with a title row and an edit mark. Below it sits
 * either an invitation text, when the notice is blank, or the notice rendered by NoticeMarkdown
 * inside FitToCard with a set fit range. setInputs toggles between these two bodies. A left click
 * on the title row, or anywhere on a blank card, calls onEdit; a click on a card with text calls
 * onOpen.
 */
#include "features/notices/notice_card.h"

#include "core/logic/notices/notice_planning.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "features/common/notice_markdown.h"
#include "features/scale/fit_to_card.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr int titleGap = 6;
constexpr int bodyGap = 12;
constexpr qreal titleSize = 24;
constexpr qreal editMarkSize = 18;
constexpr qreal invitationSize = 24;
constexpr int invitationLines = 6;

} // namespace

NoticeCard::NoticeCard(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_title(new QWidget), m_invitation(new BoardLabel),
      m_fit(new FitToCard), m_notice(new NoticeMarkdown) {
    setObjectName(u"notice-card"_s);
    auto* card = new BoardCard(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_title->setObjectName(u"notice-card-title"_s);
    auto* titleRow = new QHBoxLayout(m_title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(titleGap);
    auto* title = new BoardLabel(u"알림장"_s, titleSize);
    title->setTone(BoardLabel::Tone::mutedInk);
    auto* editMark = new BoardLabel(u"✎"_s, editMarkSize);
    editMark->setObjectName(u"notice-card-edit"_s);
    titleRow->addWidget(title);
    titleRow->addWidget(editMark, 0, Qt::AlignVCenter);
    titleRow->addStretch();
    column->addWidget(m_title, 0, Qt::AlignLeft);
    column->addSpacing(bodyGap);

    m_invitation->setObjectName(u"notice-card-invitation"_s);
    m_invitation->setText(u"눌러서 오늘 알림장을 적어 주세요."_s);
    m_invitation->setPixelSize(invitationSize);
    m_invitation->setTone(BoardLabel::Tone::mutedInk);
    m_invitation->setMaxLines(invitationLines);
    m_invitation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(m_invitation, 1);

    m_fit->setObjectName(u"notice-card-body"_s);
    m_fit->setRange(fitStart, fitMin, fitMax);
    // The markdown view lives inside the fit box, which stays hidden until there is text to show.
    m_fit->setContent(m_notice);
    m_fit->hide();
    column->addWidget(m_fit, 1);

    card->setContent(content);
    // Kept so that event() can recolour the edit mark when the theme changes.
    m_editMark = editMark;
}

void NoticeCard::setInputs(const Inputs& inputs) {
    if (inputs == m_inputs) {
        return;
    }
    m_inputs = inputs;
    // A card counts as blank when the first line of plain text is empty. The markdown view is
    // cleared in that case, so no stale text remains behind the invitation.
    m_blank = plainFirstLine(inputs.text).isEmpty();
    m_notice->setText(m_blank ? QString() : inputs.text);
    m_invitation->setVisible(m_blank);
    m_fit->setVisible(!m_blank);
}

bool NoticeCard::event(QEvent* event) {
    if (isBoardThemeChange(event)) {
        // The edit mark takes the theme's accent colour, and it is reapplied on each board theme
        // change.
        m_editMark->setColor(BoardTheme::of(this).palette.accent);
    }
    return QWidget::event(event);
}

void NoticeCard::mousePressEvent(QMouseEvent* event) {
    // Only a left press is accepted, so only that button's release reaches this card.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void NoticeCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        return;
    }
    const QPoint at = event->position().toPoint();
    // The click point is mapped into the title's own coordinates before the title's rect is
    // tested.
    const bool onTitle = m_title->rect().contains(m_title->mapFrom(this, at));
    // The title always means edit, and so does a blank card. Only a click on a card with text
    // opens it.
    const std::function<void()>& callback = onTitle || m_blank ? m_callbacks.onEdit : m_callbacks.onOpen;
    if (callback) {
        callback();
    }
}

} // namespace veltro
