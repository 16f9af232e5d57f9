/*
 * Shows a floating message strip at the bottom of its parent. A plain text hides itself after
 * shownMs through the shared timers; a text with an action button and a close button stays until
 * it is dismissed. Each showing first cancels any pending timer, then centres the bar above the
 * bottom gap and raises it. A filter on the parent places the bar again on every resize while it
 * is visible.
 */
#include "features/qr/qr_message_bar.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/soft_button.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr int bottomGap = 24;
constexpr int sideGap = 24;
constexpr int widest = 720;
constexpr int paddingH = 20;
constexpr int paddingV = 12;
constexpr qreal radius = 12;
constexpr qreal textSize = 16;

} // namespace

QrMessageBar::QrMessageBar(QWidget* parent, Timers& timers)
    : QWidget(parent), m_timers(timers), m_label(new BoardLabel(QString(), textSize)),
      m_action(new SoftButton(QString())), m_close(new SoftButton(u"✕"_s)) {
    setObjectName(u"qr-message"_s);
    m_label->setObjectName(u"qr-message-text"_s);
    m_label->setMaxLines(2);
    m_action->setObjectName(u"qr-message-action"_s);
    m_close->setObjectName(u"qr-message-close"_s);
    m_close->setToolTip(u"닫기"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(paddingH, paddingV, paddingV, paddingV);
    row->setSpacing(12);
    row->addWidget(m_label, 1);
    row->addWidget(m_action);
    row->addWidget(m_close);
    connect(m_action, &QAbstractButton::clicked, this, [this] {
        // The action runs once; the message goes first so the action may show a message of its own.
        auto action = std::move(m_onAction);
        dismiss();
        if (action) {
            action();
        }
    });
    connect(m_close, &QAbstractButton::clicked, this, &QrMessageBar::dismiss);
    parent->installEventFilter(this);
    hide();
}

QrMessageBar::~QrMessageBar() {
    cancelTimer();
}

void QrMessageBar::say(const QString& text) {
    showText(text);
    m_onAction = nullptr;
    m_action->hide();
    m_close->hide();
    // The callback resets the handle before dismissing, so cancelTimer does not cancel a timer
    // that has already fired.
    m_timer = m_timers.start(shownMs, [this] {
        m_timer.reset();
        dismiss();
    });
}

void QrMessageBar::sayWithAction(const QString& text, const QString& actionLabel, std::function<void()> action) {
    showText(text);
    m_onAction = std::move(action);
    m_action->setText(actionLabel);
    m_action->show();
    m_close->show();
}

void QrMessageBar::dismiss() {
    cancelTimer();
    m_onAction = nullptr;
    m_label->setText(QString());
    hide();
}

QString QrMessageBar::text() const {
    return isHidden() ? QString() : m_label->text();
}

void QrMessageBar::showText(const QString& text) {
    cancelTimer();
    m_label->setText(text);
    show();
    place();
    raise();
}

void QrMessageBar::cancelTimer() {
    if (m_timer) {
        m_timers.cancel(*m_timer);
        m_timer.reset();
    }
}

void QrMessageBar::place() {
    const QWidget* host = parentWidget();
    // As wide as the message needs, so it hides as little of the page as it can.
    const int width = std::min({widest, host->width() - 2 * sideGap, layout()->sizeHint().width()});
    // Taking the height at the chosen width lets a narrower bar grow taller when its text wraps.
    const int height = layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : sizeHint().height();
    setGeometry((host->width() - width) / 2, host->height() - bottomGap - height, width, height);
}

void QrMessageBar::paintEvent(QPaintEvent*) {
    const Palette palette = BoardTheme::of(this).palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.accent, 2));
    painter.setBrush(palette.surface);
    // The inset of one pixel keeps the two-pixel border, which is centred on the path, inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
}

bool QrMessageBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize && !isHidden()) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace veltro
