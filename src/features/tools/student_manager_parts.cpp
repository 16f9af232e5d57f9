/*
 * Draws the small shared pieces of the student manager's pages and turns ledger values into the
 * text they show. Box, Chip and PassStep read the board theme while they paint, so a theme change
 * needs only a repaint. chipSize and paintChip are the one definition of a chip, used by Chip and
 * by lists that paint their own rows. PassStep and NameTag keep their action as a std::function
 * and change how they look when it is set or cleared. NameField hands its text to its callback
 * once, on Enter or a tap outside, after the triggering event has finished.
 */
#include "features/tools/student_manager_parts.h"

#include "core/logic/homework/passes.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/icons.h"
#include "core/theme/scaled_px.h"
#include "core/theme/student_colors.h"
#include "features/common/tap_outside.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro::manager {

namespace {

// Chip sizes pass through scaledPx where they are used; the box inset, the box radius and the tag
// radius are used unscaled.
constexpr qreal kPanelTitlePx = 20;
constexpr qreal kBoxRadius = 16;
constexpr int kBoxInset = 12;
constexpr qreal kChipTextPx = 15.2;
// Opacity of the tint behind a chip's text and behind a name tag, measured against the full colour
// of the text.
constexpr qreal kChipTint = 0.15;
constexpr qreal kChipPadH = 10;
constexpr qreal kChipPadV = 3;
// How faint a PassStep's icon is while the step has no action.
constexpr qreal kStepInertOpacity = 0.25;
constexpr qreal kTagNamePx = 17;
constexpr qreal kTagActionPx = 13;
constexpr qreal kTagRadius = 10;

} // namespace

// HomeworkMark::waiting, and any value the switch does not name, ends at the palette's muted ink,
// so only that colour follows the theme while the others stay fixed.
QColor markColor(HomeworkMark mark, const Palette& palette) {
    switch (mark) {
    case HomeworkMark::pass:
        return student_colors::pass;
    case HomeworkMark::madeUp:
        return QColor::fromRgba(kCautionOrange);
    case HomeworkMark::done:
        return QColor::fromRgba(kGoodGreen);
    case HomeworkMark::absent:
        return QColor::fromRgb(0xFF6B7F94);
    case HomeworkMark::missing:
        return QColor::fromRgb(kWarningRed);
    case HomeworkMark::waiting:
        break;
    }
    return palette.mutedInk;
}

// Any kind other than the four known ones comes back unchanged, so an unfamiliar stored kind still
// shows as text.
QString txnKindLabel(const QString& kind) {
    if (kind == u"grant")
        return u"지급"_s;
    if (kind == u"use")
        return u"사용"_s;
    if (kind == u"revoke")
        return u"회수"_s;
    if (kind == u"refund")
        return u"반환"_s;
    return kind;
}

// Only positive amounts get a sign added: 2 gives "+2", -1 gives "-1" from QString::number itself,
// and 0 gives "0".
QString amountText(qint64 delta) {
    return delta > 0 ? u"+"_s + QString::number(delta) : QString::number(delta);
}

// A function-local static, built on the first call and shared by every caller; its order is the
// order the lists of uses follow.
const QList<UseLabel>& useLabels() {
    static const QList<UseLabel> all{{kHomeworkPassId.toString(), u"숙제"_s},
                                     {kRolesUse.toString(), u"1인 1역"_s},
                                     {kSeatsUse.toString(), u"자리 배치"_s}};
    return all;
}

BoardLabel* makePanelTitle(const QString& text, QWidget* parent) {
    auto* title = new BoardLabel(text, kPanelTitlePx, parent);
    title->setTone(BoardLabel::Tone::mutedInk);
    return title;
}

// The column is installed as the widget's layout and owned by it; callers fill it through
// column().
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
    // Without a given colour, the soft accent is read at each paint, so the box follows a theme
    // change; a given colour stays fixed.
    painter.setBrush(m_color.value_or(BoardTheme::of(this).palette.softAccent));
    painter.drawRoundedRect(QRectF(rect()), kBoxRadius, kBoxRadius);
}

Chip::Chip(const QString& text, const QColor& color, QWidget* parent) : QWidget(parent), m_text(text), m_color(color) {
    repaintOnThemeChange(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Equal text returns early. A new text changes the size hint, so the layout is told through
// updateGeometry before the repaint.
void Chip::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

// A colour change only repaints, since the size does not depend on the colour.
void Chip::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

// The width is the text's advance plus the scaled horizontal padding on both sides, and the height
// is the font height plus the vertical padding twice; Chip::sizeHint rounds both up.
QSizeF chipSize(const QString& text, const BoardTheme& theme) {
    const QFontMetricsF metrics(theme.textFont(scaledPx(kChipTextPx, theme)));
    return {metrics.horizontalAdvance(text) + 2 * scaledPx(kChipPadH, theme),
            metrics.height() + 2 * scaledPx(kChipPadV, theme)};
}

void paintChip(QPainter& painter, const QRectF& box, const QString& text, const QColor& color,
               const BoardTheme& theme) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(color, kChipTint));
    // A corner radius of half the height gives round ends however wide the chip is.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(color);
    painter.setFont(theme.textFont(scaledPx(kChipTextPx, theme)));
    painter.drawText(box, Qt::AlignCenter, text);
}

QSize Chip::sizeHint() const {
    const QSizeF size = chipSize(m_text, BoardTheme::of(this));
    return {qCeil(size.width()), qCeil(size.height())};
}

void Chip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintChip(painter, QRectF(rect()), m_text, m_color, BoardTheme::of(this));
}

PassStep::PassStep(const QString& icon, QWidget* parent) : QAbstractButton(parent), m_icon(icon) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // The action is read when the click comes, so setAction may change it at any time; an empty
    // action makes the click do nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

void PassStep::setIconSide(qreal side) {
    // The same size returns early; otherwise the size hint changes through sizeFor, hence the
    // updateGeometry.
    if (qFuzzyCompare(side, m_side))
        return;
    m_side = side;
    updateGeometry();
    update();
}

void PassStep::setTip(const QString& tip) {
    // The tip is escaped so a name with markup characters shows as written; comparing with the
    // current tooltip avoids setting an unchanged tip again.
    const QString escaped = tip.toHtmlEscaped();
    if (escaped != toolTip())
        setToolTip(escaped);
}

void PassStep::setAction(std::function<void()> action) {
    // The cursor follows whether there is an action. The repaint is needed only when that changes,
    // because the icon's ink depends on it.
    const bool had = hasAction();
    m_action = std::move(action);
    setCursor(m_action ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (had != hasAction())
        update();
}

QSize PassStep::sizeHint() const {
    return sizeFor(m_side);
}

QSize PassStep::sizeFor(qreal iconSide) {
    // A sixth of the icon's size on each side.
    const int side = qCeil(iconSide * 4 / 3);
    // An 18 px icon gives 18 × 4 / 3 = 24, a 24 × 24 square.
    return {side, side};
}

void PassStep::paintEvent(QPaintEvent*) {
    const Palette palette = BoardTheme::of(this).palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pressed disc shows only for a step with an action, so an inert step gives no feedback
    // when tapped.
    if (isDown() && m_action) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(palette.mutedInk, 0.15));
        painter.drawEllipse(QRectF(rect()));
    }
    // The icon is centred in whatever size the step was given, which may be larger than its size
    // hint.
    const QColor ink = m_action ? palette.mutedInk : withOpacity(palette.mutedInk, kStepInertOpacity);
    const QRectF box(QPointF((width() - m_side) / 2, (height() - m_side) / 2), QSizeF(m_side, m_side));
    paintIcon(painter, box, m_icon, ink);
}

// The white chip under a name tag that runs its action.
class NameTagAction final : public QAbstractButton {
public:
    // The fixed size policy keeps the chip at its sizeHint: the text's advance plus 16 scaled
    // pixels wide, and the font height plus 6 high.
    NameTagAction(const QString& text, QWidget* parent) : QAbstractButton(parent) {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override {
        const BoardTheme theme = BoardTheme::of(this);
        const QFontMetricsF metrics(theme.textFont(scaledPx(kTagActionPx, theme)));
        return {qCeil(metrics.horizontalAdvance(text()) + scaledPx(16, theme)), qCeil(metrics.height() + 6)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const BoardTheme theme = BoardTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by half the 1.5-pixel pen so the whole outline is drawn inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        painter.setPen(QPen(student_colors::pass, 1.5));
        painter.setBrush(isDown() ? student_colors::passSoft : QColor(Qt::white));
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.setPen(student_colors::pass);
        painter.setFont(theme.textFont(scaledPx(kTagActionPx, theme)));
        painter.drawText(box, Qt::AlignCenter, text());
    }
};

NameTag::NameTag(const QString& name, const QColor& color, const QString& actionText, std::function<void()> action,
                 const QString& actionKey, QWidget* parent)
    : QWidget(parent), m_color(color) {
    setObjectName(u"hw-tag-"_s + name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 6, 10, 6);
    column->setSpacing(4);
    column->addWidget(new BoardLabel(name, kTagNamePx), 0, Qt::AlignHCenter);
    // The chip is made through setAction, so construction and later changes share one path.
    setAction(actionText, std::move(action), actionKey);
}

void NameTag::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void NameTag::setAction(const QString& text, std::function<void()> action, const QString& key) {
    // The action is replaced even when the chip stays, so the existing chip's connection runs the
    // new action on its next tap.
    m_action = std::move(action);
    if (m_action && !text.isEmpty()) {
        // The chip and its connection are made once; later calls change only its text and object
        // name.
        if (!m_chip) {
            m_chip = new NameTagAction(text, this);
            // A copy runs: the action may well replace this tag's action while it runs.
            connect(m_chip, &QAbstractButton::clicked, this, [this] {
                if (const std::function<void()> run = m_action)
                    run();
            });
            // The cast relies on the constructor having set a QVBoxLayout on this tag.
            static_cast<QVBoxLayout*>(layout())->addWidget(m_chip, 0, Qt::AlignHCenter);
        }
        m_chip->setText(text);
        m_chip->setObjectName(key);
    } else if (m_chip) {
        // The chip may be what was just tapped: it goes after the tap.
        m_chip->hide();
        // The key is cleared at once so the departing chip no longer carries it while it waits for
        // deletion.
        m_chip->setObjectName(QString());
        m_chip->deleteLater();
        m_chip = nullptr;
    }
}

void NameTag::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(m_color, kChipTint));
    painter.drawRoundedRect(QRectF(rect()), kTagRadius, kTagRadius);
}

NameField::NameField(const QString& text, std::function<void(const QString&)> onSubmit, QWidget* parent)
    : QLineEdit(text, parent), m_onSubmit(std::move(onSubmit)) {
    // Enter and a tap outside both go to submit, which lets only the first one through.
    connect(this, &QLineEdit::returnPressed, this, &NameField::submit);
    // Any press elsewhere submits, also one on a button that takes the focus first.
    auto* outside = new TapOutsideWatcher(this, [this] { submit(); });
    outside->setInside({this});
    outside->setActive(true);
}

void NameField::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    // The field takes the focus on every show, so it can be typed into at once without a tap.
    setFocus(Qt::OtherFocusReason);
}

// The text is read when the posted call runs, not when submit is called. The call is dropped if
// the field is destroyed first, because the field is the timer's context object.
void NameField::submit() {
    if (m_done)
        return;
    // Set before the posted call, so a second Enter or tap while the call waits does nothing; the
    // field never submits again.
    m_done = true;
    // The answer may take this field away; it goes after the event that submitted it.
    QTimer::singleShot(0, this, [this] { m_onSubmit(text()); });
}

} // namespace veltro::manager
