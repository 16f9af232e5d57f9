/*
 * Draws a rounded pill whose text is a ticket mark followed by a label for the accepted pass
 * kinds, filled with the soft accent while any accepted id still names an existing kind. A left
 * press opens a checkable menu built from the current inputs. Choosing an entry sends the toggled
 * id list through onChanged; the pill itself changes only when the host hands the new list back
 * through setInputs. Sizing and painting share currentFont and the inset, so the size hint matches
 * what is drawn.
 */
#include "features/homework/pass_type_picker.h"

#include "core/theme/app_theme.h"
#include "core/theme/scaled_px.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Sizes in unscaled pixels: textSize goes through scaledPx in currentFont, while radius,
// entryHeight and inset are used as they stand.
constexpr qreal textSize = 16;
constexpr qreal radius = 12;
constexpr qreal entryHeight = 48;
constexpr QMarginsF inset{12, 6, 12, 6};

} // namespace

PassTypePicker::PassTypePicker(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)) {
    repaintOnThemeChange(this);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(u"아이가 이 숙제에 쓸 수 있는 개인 쿠폰"_s);
}

void PassTypePicker::setInputs(const Inputs& inputs) {
    if (inputs == m_inputs)
        return;
    // Equal inputs return early above, so a host can call this on every refresh without re-layout
    // or repaint.
    m_inputs = inputs;
    updateGeometry();
    update();
}

// Walks passKinds, not selected, so ids of removed kinds are ignored and names come out in kind
// order; e.g. selected {a, removed, b} with kinds a and b names two kinds and gives the count
// label.
QString PassTypePicker::labelOf(const QList<PassKind>& passKinds, const QStringList& selected) {
    QStringList names;
    for (const PassKind& kind : passKinds) {
        if (selected.contains(kind.id))
            names << kind.name;
    }
    if (names.isEmpty())
        return u"쿠폰 사용 없음"_s;
    if (names.size() == 1)
        return names.first();
    return u"쿠폰 "_s + QString::number(names.size()) + u"종"_s;
}

QStringList PassTypePicker::toggled(const QStringList& selected, const QString& id) {
    QStringList result = selected;
    // removeAll drops every copy, so a duplicated id goes in one tap; an absent id is appended at
    // the end.
    if (result.contains(id))
        result.removeAll(id);
    else
        result << id;
    return result;
}

bool PassTypePicker::isActive(const QList<PassKind>& passKinds, const QStringList& selected) {
    return std::any_of(passKinds.cbegin(), passKinds.cend(),
                       [&](const PassKind& kind) { return selected.contains(kind.id); });
}

QString PassTypePicker::text() const {
    return u"🎟 "_s + labelOf(m_inputs.passKinds, m_inputs.selected);
}

QFont PassTypePicker::currentFont() const {
    const BoardTheme theme = BoardTheme::of(this);
    return theme.textFont(scaledPx(textSize, theme));
}

// Width is the advance of the whole text plus the left and right inset, height the font's line
// height plus the top and bottom inset; minimumSizeHint returns the same, so the pill is never
// laid out narrower than its text.
QSize PassTypePicker::sizeHint() const {
    const QFontMetricsF metrics(currentFont());
    return QSizeF(metrics.horizontalAdvance(text()) + inset.left() + inset.right(),
                  metrics.height() + inset.top() + inset.bottom())
        .toSize();
}

void PassTypePicker::paintEvent(QPaintEvent*) {
    const Palette& palette = BoardTheme::of(this).palette;
    // The fill and the text colour use the same test, so a selection holding only removed kinds
    // looks the same as no selection.
    const bool active = isActive(m_inputs.passKinds, m_inputs.selected);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(active ? palette.softAccent : palette.surface);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    painter.setFont(currentFont());
    painter.setPen(active ? palette.ink : palette.mutedInk);
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, text());
}

void PassTypePicker::mousePressEvent(QMouseEvent* event) {
    // The list follows the finger at once; waiting for the release would feel slow on the classroom TV.
    if (event->button() == Qt::LeftButton) {
        openAt(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

QMenu* PassTypePicker::openAt(const QPoint& globalPos) {
    // A fresh menu on each open, deleted when it closes; each action carries its kind id in data
    // and is checked from the inputs as they are at opening.
    auto* menu = new QMenu(this);
    menu->setObjectName(u"pass-type-list"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // entryHeight goes into the style sheet unscaled, as a minimum row height for each kind.
    menu->setStyleSheet(u"QMenu::item { min-height: %1px; }"_s.arg(entryHeight));
    for (const PassKind& kind : std::as_const(m_inputs.passKinds)) {
        QAction* action = menu->addAction(kind.name);
        action->setCheckable(true);
        action->setChecked(m_inputs.selected.contains(kind.id));
        action->setData(kind.id);
    }
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        if (!isVisible() || !m_callbacks.onChanged)
            return; // the answer came after the rule's row went away
        // Toggles against m_inputs.selected as it is when the choice arrives, not as it was when
        // the menu opened, so a newer list from the host is built on.
        m_callbacks.onChanged(toggled(m_inputs.selected, action->data().toString()));
    });
    menu->popup(globalPos);
    return menu;
}

} // namespace veltro
