#include "features/tools/student_manager_parts.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "features/common/tap_outside.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace veltro::manager {

namespace {

constexpr qreal kPanelTitlePx = 20;
constexpr qreal kBoxRadius = 16;
constexpr int kBoxInset = 12;
constexpr qreal kChipTextPx = 15.2;
constexpr qreal kChipTint = 0.15;
constexpr qreal kChipPadH = 10;
constexpr qreal kChipPadV = 3;
constexpr qreal kStepInertOpacity = 0.25;

} // namespace

BoardLabel* makePanelTitle(const QString& text, QWidget* parent) {
    auto* title = new BoardLabel(text, kPanelTitlePx, parent);
    title->setTone(BoardLabel::Tone::mutedInk);
    return title;
}

Box::Box(std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), m_color(std::move(color)), m_column(new QVBoxLayout(this)) {
    repaintOnThemeChange(this);
    m_column->setContentsMargins(kBoxInset, kBoxInset, kBoxInset, kBoxInset);
    m_column->setSpacing(8);
}

void Box::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color.value_or(BoardTheme::of(this).palette.softAccent));
    painter.drawRoundedRect(QRectF(rect()), kBoxRadius, kBoxRadius);
}

Chip::Chip(const QString& text, const QColor& color, QWidget* parent) : QWidget(parent), m_text(text), m_color(color) {
    repaintOnThemeChange(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Chip::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void Chip::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QSize Chip::sizeHint() const {
    const BoardTheme theme = BoardTheme::of(this);
    const QFontMetricsF metrics(theme.textFont(scaledPx(kChipTextPx, theme)));
    return {qCeil(metrics.horizontalAdvance(m_text) + 2 * scaledPx(kChipPadH, theme)),
            qCeil(metrics.height() + 2 * scaledPx(kChipPadV, theme))};
}

void Chip::paintEvent(QPaintEvent*) {
    const BoardTheme theme = BoardTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(m_color, kChipTint));
    const QRectF box(rect());
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(m_color);
    painter.setFont(theme.textFont(scaledPx(kChipTextPx, theme)));
    painter.drawText(box, Qt::AlignCenter, m_text);
}

PassStep::PassStep(const QString& icon, QWidget* parent) : QAbstractButton(parent), m_icon(icon) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

void PassStep::setIconSide(qreal side) {
    if (qFuzzyCompare(side, m_side))
        return;
    m_side = side;
    updateGeometry();
    update();
}

void PassStep::setTip(const QString& tip) {
    const QString escaped = tip.toHtmlEscaped();
    if (escaped != toolTip())
        setToolTip(escaped);
}

void PassStep::setAction(std::function<void()> action) {
    const bool had = hasAction();
    m_action = std::move(action);
    setCursor(m_action ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (had != hasAction())
        update();
}

QSize PassStep::sizeHint() const {
    // A sixth of the icon's size on each side.
    const int side = qCeil(m_side * 4 / 3);
    return {side, side};
}

void PassStep::paintEvent(QPaintEvent*) {
    const Palette palette = BoardTheme::of(this).palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown() && m_action) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(palette.mutedInk, 0.15));
        painter.drawEllipse(QRectF(rect()));
    }
    const QColor ink = m_action ? palette.mutedInk : withOpacity(palette.mutedInk, kStepInertOpacity);
    const QRectF box(QPointF((width() - m_side) / 2, (height() - m_side) / 2), QSizeF(m_side, m_side));
    paintIcon(painter, box, m_icon, ink);
}

NameField::NameField(const QString& text, std::function<void(const QString&)> onSubmit, QWidget* parent)
    : QLineEdit(text, parent), m_onSubmit(std::move(onSubmit)) {
    connect(this, &QLineEdit::returnPressed, this, &NameField::submit);
    // Any press elsewhere submits, also one on a button that takes the focus first.
    auto* outside = new TapOutsideWatcher(this, [this] { submit(); });
    outside->setInside({this});
    outside->setActive(true);
}

void NameField::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void NameField::submit() {
    if (m_done)
        return;
    m_done = true;
    // The answer may take this field away; it goes after the event that submitted it.
    QTimer::singleShot(0, this, [this] { m_onSubmit(text()); });
}

} // namespace veltro::manager
