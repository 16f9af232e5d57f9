/*
 * Keeps a child strip over the bottom of a scroll area's viewport. The strip is moved whenever the
 * viewport resizes or moves, and whenever the scroll bar's value or range changes. It is painted
 * as a gradient from clear to the colour behind, and shown only while the bar can still scroll
 * down.
 */
#include "features/common/scroll_fade.h"

#include "core/theme/app_theme.h"
#include "core/theme/scaled_px.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

namespace veltro {

namespace {

constexpr qreal kFadeHeight = 36; // about one line of body text, times the scale

} // namespace

ScrollFade::ScrollFade(QAbstractScrollArea* area, std::function<QColor()> behind)
    : QWidget(area), m_viewport(area->viewport()), m_bar(area->verticalScrollBar()), m_behind(std::move(behind)) {
    setObjectName(QStringLiteral("scroll-fade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The filter on the viewport lets `follow` run on its resize and move events.
    m_viewport->installEventFilter(this);
    connect(m_bar, &QScrollBar::valueChanged, this, &ScrollFade::follow);
    connect(m_bar, &QScrollBar::rangeChanged, this, &ScrollFade::follow);
    repaintOnThemeChange(this);
    follow();
}

bool ScrollFade::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        follow();
    return QWidget::eventFilter(watched, event);
}

void ScrollFade::follow() {
    if (!m_viewport || !m_bar)
        return;
    const QRect view = m_viewport->geometry();
    // The strip is capped at a third of the view: a 90 px view gets at most 30 px, whatever the
    // scaled fade height.
    const int height = std::min(view.height() / 3, qRound(scaledPx(kFadeHeight, BoardTheme::of(this))));
    // `bottom() + 1` is the view's exclusive bottom edge, so the strip ends flush with the
    // viewport.
    setGeometry(view.left(), view.bottom() + 1 - height, view.width(), height);
    // When nothing scrolls, value and maximum are both 0, so the strip hides just as it does at
    // the end.
    setVisible(m_bar->value() < m_bar->maximum() && height > 0);
    raise();
}

void ScrollFade::paintEvent(QPaintEvent*) {
    const QColor behind = m_behind ? m_behind() : QColor();
    QColor clear = behind;
    clear.setAlpha(0);
    QLinearGradient fade(0, 0, 0, height());
    fade.setColorAt(0, clear);
    // Full colour is reached at 85% of the strip, so its last few pixels hide the content
    // completely.
    fade.setColorAt(0.85, behind);
    fade.setColorAt(1, behind);
    QPainter(this).fillRect(rect(), fade);
}

} // namespace veltro
