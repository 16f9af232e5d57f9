/*
 * Runs a floating message bar over a host widget, centred near the host's bottom, following the
 * host's resizes through an event filter and painted as a rounded surface with an accent border.
 * show fills in the text and the optional action, then either starts a timer on the shared Timers
 * that will dismiss the bar or, when persisting, shows the close button instead. The close button,
 * the action button and the timer all end in dismiss, which cancels any pending timer and drops
 * the stored action before hiding. sayAtBottom reuses a bar found on an ancestor or makes one on
 * the window.
 */
#include "features/common/bottom_message.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/soft_button.h"
#include "features/common/screen_services.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <utility>

using namespace Qt::StringLiterals;

namespace veltro {

BottomMessage::BottomMessage(QWidget* host, Timers& timers)
    : QWidget(host), m_host(host), m_text(new BoardLabel(QString(), 18, this)),
      m_action(new SoftButton(QString(), this)), m_close(new SoftButton(u"닫기"_s, this)), m_timers(timers) {
    repaintOnThemeChange(this);
    setObjectName(u"bottom-message"_s);
    m_action->setObjectName(u"bottom-message-action"_s);
    m_close->setObjectName(u"bottom-message-close"_s);
    m_text->setObjectName(u"bottom-message-text"_s);
    // Two lines at most keep the sizeHint height that place uses small, however long the text.
    m_text->setMaxLines(2);
    m_action->setPixelSize(16);
    m_close->setPixelSize(16);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(m_text, 1);
    row->addWidget(m_action);
    row->addWidget(m_close);
    connect(m_close, &QAbstractButton::clicked, this, &BottomMessage::dismiss);
    connect(m_action, &QAbstractButton::clicked, this, [this] {
        // The action runs once; the message goes first so the action may show a message of its own.
        const std::function<void()> run = std::exchange(m_run, {});
        dismiss();
        if (run)
            run();
    });
    // Watching the host's events lets place run again on each resize while the bar shows.
    host->installEventFilter(this);
    // The bar stays hidden until the first show, so text() reports empty until then.
    hide();
}

BottomMessage::~BottomMessage() {
    // A pending timer's callback captures this, so it is cancelled before the widget goes away.
    cancelTimer();
}

QString BottomMessage::text() const {
    return isHidden() ? QString() : m_text->text();
}

void BottomMessage::show(const QString& text, int durationMs) {
    show(text, Action{}, durationMs, false);
}

void BottomMessage::show(const QString& text, Action action, int durationMs, bool persist) {
    m_text->setText(text);
    // The previous message's action is replaced here, so an undo that was never pressed is dropped
    // when another message arrives.
    m_run = std::move(action.run);
    m_action->setText(action.label);
    m_action->setVisible(!action.label.isEmpty());
    m_close->setVisible(persist);
    // Cancelling first keeps a replaced message's timer from hiding the new message early.
    cancelTimer();
    if (!persist) {
        m_timer = m_timers.start(durationMs, [this] {
            // The timer has already fired, so its id is forgotten before dismiss would try to
            // cancel it.
            m_timer.reset();
            dismiss();
        });
    }
    // Placing before showing puts the first frame in the right spot.
    place();
    QWidget::show();
    // Brings the bar above any siblings added to the host since it was made.
    raise();
}

void BottomMessage::dismiss() {
    cancelTimer();
    // Dropping the action means a dismissed message's undo can no longer run.
    m_run = {};
    hide();
}

void BottomMessage::cancelTimer() {
    if (m_timer)
        m_timers.cancel(*std::exchange(m_timer, std::nullopt));
}

void BottomMessage::place() {
    // A 1000-wide host gives a width of 760, a 600-wide host 560: 20 pixels of margin on each side
    // until the 760 cap.
    const int width = std::min(m_host->width() - 40, 760);
    // At least 56 high, then centred horizontally and set 24 pixels above the host's bottom edge.
    const int height = std::max(sizeHint().height(), 56);
    setGeometry((m_host->width() - width) / 2, m_host->height() - height - 24, width, height);
}

bool BottomMessage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host && event->type() == QEvent::Resize && isVisible())
        place();
    // The event is never swallowed, so the host still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void BottomMessage::paintEvent(QPaintEvent* /*event*/) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme.palette.surface);
    // The fill is inset by half a pixel and the 2-pixel border by one pixel, so the stroke is not
    // cut off at the widget's edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.setPen(QPen(theme.palette.accent, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
}

void sayAtBottom(QWidget* from, const QString& text) {
    if (!from)
        return;
    // One message at a time on a screen: reuse the bar of the nearest ancestor that has one.
    for (QWidget* w = from->parentWidget(); w; w = w->parentWidget()) {
        // Only direct children count, so a bar nested deeper inside some other widget is not
        // picked.
        if (auto* bar = w->findChild<BottomMessage*>(QString(), Qt::FindDirectChildrenOnly)) {
            bar->show(text);
            return;
        }
    }
    (new BottomMessage(from->window(), *ScreenServices::of(from).timers))->show(text);
}

} // namespace veltro
