/*
 * Implements a drawer that slides in from the right over a dimmed host, plus its title row. A
 * single QVariantAnimation running from 0 to 1 drives the drawer: each value change re-places the
 * panel through placePanel and repaints the scrim and shadow. closeDrawer runs the same animation
 * backward from its current time, so `closed` follows only the end of a slide-out. The drawer
 * follows its host's size through an event filter. The Panel child accepts its own presses, so
 * only presses on the dimmed area reach SideDrawer's press and release handlers. SideDrawerHeader
 * lays out an optional leading widget with its gap, the stretching title, and a close button that
 * emits closeRequested.
 */
#include "features/tools/side_drawer.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/soft_button.h"

#include <QBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Used by panelWidthFor with panelMin and panelMax. For example, a 1000 px drawer gives 400,
// raised to 480; 1600 gives 640; 2400 gives 960, cut to 760.
constexpr qreal panelShare = 0.4;
constexpr int panelMin = 480;
constexpr int panelMax = 760;
// The radius of the panel's two left corners, and also how far the shadow gradient reaches past
// the panel's left edge.
constexpr qreal panelRadius = 24;
// The shadow starts this far left of the panel. shadowOpacity is its darkest alpha when fully
// shown, scaled down by slide().
constexpr qreal shadowWidth = 18;
constexpr qreal shadowOpacity = 0.14;

// Space between the leading widget and the title, and between the title and the close button.
constexpr int headerGap = 10;
constexpr qreal headerTitleSize = 28;
constexpr qreal headerCloseSize = 17.6;

} // namespace

// The drawer's surface: rounded on the left, and it keeps taps on it from reaching the scrim.
class SideDrawer::Panel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The outline starts at the top right, runs left to the start of the corner, turns a quarter
    // circle (90° to 180°) into the left edge, goes down, turns 180° to 270° at the bottom left,
    // and closes along the bottom. The right corners stay square.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        QPainterPath path;
        path.moveTo(box.topRight());
        path.lineTo(box.left() + panelRadius, box.top());
        path.arcTo(QRectF(box.left(), box.top(), 2 * panelRadius, 2 * panelRadius), 90, 90);
        path.lineTo(box.left(), box.bottom() - panelRadius);
        path.arcTo(QRectF(box.left(), box.bottom() - 2 * panelRadius, 2 * panelRadius, 2 * panelRadius), 180, 90);
        path.lineTo(box.bottomRight());
        path.closeSubpath();
        painter.fillPath(path, BoardTheme::of(this).palette.surface);
    }
    // Accepting the press keeps it from propagating to SideDrawer, so m_scrimPressed is set only
    // by presses outside the panel, and a tap inside the panel never closes the drawer.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

// Without a host the drawer gets no geometry and no resize tracking. With one, it covers the
// host's whole rect and watches it for resizes.
SideDrawer::SideDrawer(const QString& panelKey, QWidget* host)
    : QWidget(host), m_slide(new QVariantAnimation(this)), m_panel(new Panel(this)),
      m_panelLayout(new QVBoxLayout(m_panel)) {
    setObjectName(u"side-drawer"_s);
    m_panel->setObjectName(panelKey);
    m_panelLayout->setContentsMargins(0, 0, 0, 0);
    m_panelLayout->setSpacing(0);
    if (host != nullptr) {
        setGeometry(host->rect());
        host->installEventFilter(this);
    }

    m_slide->setStartValue(0.0);
    m_slide->setEndValue(1.0);
    m_slide->setDuration(slideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    // Both placePanel and paintEvent read slide(), so every animation step must re-place the panel
    // and repaint the scrim.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this] {
        placePanel();
        update();
    });
    // `finished` also fires at the end of the slide-in; m_closing is what limits `closed` to the
    // slide-out.
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        // An owner that has already taken the drawer away is not told again.
        if (m_closing && parentWidget() != nullptr) {
            Q_EMIT closed();
        }
    });
    // Places the panel once before the animation delivers its first value.
    placePanel();
    m_slide->start();
}

// Passing the current content again must not delete it. A null pointer deletes the old content and
// leaves the panel empty.
void SideDrawer::setContent(QWidget* content) {
    if (content == m_content) {
        return;
    }
    delete m_content;
    m_content = content;
    if (content != nullptr) {
        m_panelLayout->addWidget(content);
    }
}

QWidget* SideDrawer::panel() const {
    return m_panel;
}

bool SideDrawer::isSliding() const {
    return m_slide->state() == QAbstractAnimation::Running;
}

qreal SideDrawer::slide() const {
    return m_slide->currentValue().toReal();
}

// Rounds first and then clamps, so the result is always within 480 to 760, whatever the screen
// width.
int SideDrawer::panelWidthFor(int screenWidth) {
    return std::clamp(qRound(screenWidth * panelShare), panelMin, panelMax);
}

void SideDrawer::closeDrawer() {
    // Repeated close requests, including the release that follows a press on the now
    // mouse-transparent panel, end here.
    if (m_closing) {
        return;
    }
    m_closing = true;
    // From now on the panel's controls only pass under the teacher's finger: a press anywhere on the drawer
    // lands on the drawer itself, which does nothing with it while it slides out.
    m_panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Read before stopping and restored after starting, because a backward start begins at the
    // animation's end. For example, closing 100 ms into the 220 ms slide-in slides out over those
    // 100 ms.
    const int elapsed = m_slide->currentTime();
    m_slide->stop();
    m_slide->setDirection(QAbstractAnimation::Backward);
    // Sliding out from wherever the slide-in had got to.
    m_slide->start();
    m_slide->setCurrentTime(elapsed);
}

void SideDrawer::placePanel() {
    // x = width − panelWidth + round(hidden × panelWidth). At 1600 px wide (a 640 px panel), slide
    // 0 puts the panel at 1600, off the right edge; slide 0.5 puts it at 1280; slide 1 puts it at
    // 960.
    const int panelWidth = panelWidthFor(width());
    const qreal hidden = 1.0 - slide();
    m_panel->setGeometry(width() - panelWidth + qRound(hidden * panelWidth), 0, panelWidth, height());
}

void SideDrawer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal shown = slide();
    // The scrim darkens with the slide, up to scrimOpacity when the drawer is fully shown.
    painter.fillRect(rect(), withOpacity(Qt::black, scrimOpacity * shown));
    // A soft shadow left of the panel so it reads as raised above the board.
    const qreal left = m_panel->x();
    // The gradient runs from transparent, shadowWidth left of the panel, to its darkest at
    // panelRadius inside it, where the rounded corners leave the panel's rectangle unpainted.
    QLinearGradient shadow(left - shadowWidth, 0, left + panelRadius, 0);
    shadow.setColorAt(0, withOpacity(Qt::black, 0));
    shadow.setColorAt(1, withOpacity(Qt::black, shadowOpacity * shown));
    painter.fillRect(QRectF(left - shadowWidth, 0, shadowWidth + panelRadius, height()), shadow);
}

void SideDrawer::mousePressEvent(QMouseEvent* event) {
    // Only a left-button press arms the close; any other button disarms it.
    m_scrimPressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SideDrawer::mouseReleaseEvent(QMouseEvent* event) {
    // Closes only when an armed press is released inside the drawer, so a press dragged off the
    // drawer closes nothing.
    if (m_scrimPressed && rect().contains(event->position().toPoint())) {
        closeDrawer();
    }
    m_scrimPressed = false;
    event->accept();
}

void SideDrawer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The panel width depends on the drawer's width, so a resize must place the panel again.
    placePanel();
}

bool SideDrawer::eventFilter(QObject* watched, QEvent* event) {
    // Keeps the drawer covering the host whenever the host is resized. The event is then passed on
    // unchanged.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

// The title takes stretch factor 1, which pushes the close button to the right end. A click on the
// button is forwarded as closeRequested.
SideDrawerHeader::SideDrawerHeader(const QString& title, QWidget* parent)
    : QWidget(parent), m_row(new QHBoxLayout(this)), m_title(new BoardLabel(title, headerTitleSize)),
      m_close(new SoftButton(u"닫기"_s)) {
    setObjectName(u"side-drawer-header"_s);
    m_title->setObjectName(u"side-drawer-title"_s);
    m_close->setObjectName(u"side-drawer-close"_s);
    m_close->setPixelSize(headerCloseSize);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addWidget(m_title, 1);
    m_row->addSpacing(headerGap);
    m_row->addWidget(m_close, 0, Qt::AlignVCenter);
    connect(m_close, &QAbstractButton::clicked, this, &SideDrawerHeader::closeRequested);
}

void SideDrawerHeader::setTitle(const QString& title) {
    m_title->setText(title);
}

void SideDrawerHeader::setLeading(QWidget* leading) {
    // Passing the current leading widget again is a no-op, so it is not deleted.
    if (leading == m_leading) {
        return;
    }
    // Order matters: deleting the old widget removes its item, which moves its trailing gap from
    // index 1 to index 0, where takeAt removes it.
    if (m_leading != nullptr) {
        delete m_leading;        // takes its place in the row with it
        delete m_row->takeAt(0); // the gap that followed it
    }
    m_leading = leading;
    if (leading != nullptr) {
        // The new widget goes first, with its own gap at index 1, ahead of the title.
        m_row->insertWidget(0, leading, 0, Qt::AlignVCenter);
        m_row->insertSpacing(1, headerGap);
    }
}

void SideDrawerHeader::setTitleColor(std::optional<QColor> color) {
    m_title->setColor(color);
}

} // namespace veltro
