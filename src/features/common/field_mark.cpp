#include "features/common/field_mark.h"

#include "core/theme/icons.h"
#include "core/theme/round_icon_button.h"
#include "core/theme/touch.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QLineEdit>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace veltro {

void addFieldMark(QLineEdit* field, const QString& icon) {
    const QAction* mark = field->addAction(QIcon(iconPath(icon)), QLineEdit::LeadingPosition);
    // Qt shows the action as a small tool button; a finger aiming at the field must not be caught by it.
    for (QObject* shown : mark->associatedObjects())
        if (auto* button = qobject_cast<QWidget*>(shown); button && button != field)
            button->setAttribute(Qt::WA_TransparentForMouseEvents);
}

namespace {

constexpr qreal kClearIconPx = 12;
constexpr qreal kClearPadding = 6;
constexpr int kClearGap = 4; // between the button and the field's right end

// Keeps the clear button at the field's right end, vertically centred, with the text stopping before it.
class ClearPlacer final : public QObject {
public:
    ClearPlacer(QLineEdit* field, RoundIconButton* button) : QObject(button), m_field(field), m_button(button) {
        field->installEventFilter(this);
    }

    void place() {
        const int side = std::max(m_button->side(), kLeastTouch);
        m_button->setFixedSize(side, side);
        m_button->move(m_field->width() - side - kClearGap, (m_field->height() - side) / 2);
        m_field->setTextMargins(0, 0, side + kClearGap, 0);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_field && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            place();
        return false;
    }

private:
    QLineEdit* m_field;
    RoundIconButton* m_button;
};

} // namespace

void addFieldClear(QLineEdit* field, const QString& key) {
    auto* button = new RoundIconButton(u"close"_s, kClearIconPx, field);
    button->setObjectName(key);
    button->setToolTip(u"지우기"_s);
    button->setPadding(kClearPadding);
    button->setFocusPolicy(Qt::NoFocus); // the keyboard stays in the field
    button->setCursor(Qt::PointingHandCursor);
    auto* placer = new ClearPlacer(field, button);
    placer->place();
    button->setVisible(!field->text().isEmpty());
    QObject::connect(button, &QAbstractButton::clicked, field, &QLineEdit::clear);
    QObject::connect(field, &QLineEdit::textChanged, button,
                     [button](const QString& text) { button->setVisible(!text.isEmpty()); });
}

} // namespace veltro
