#include "features/common/field_start.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <memory>

namespace veltro {

namespace {

class FieldStarts final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every event of the program passes here: the few that matter are picked before anything is asked.
        const QEvent::Type type = event->type();
        if (type != QEvent::Polish && type != QEvent::FocusIn && type != QEvent::FocusOut)
            return false;
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field || qobject_cast<QAbstractSpinBox*>(field->parent()) || qobject_cast<QComboBox*>(field->parent()))
            return false;
        switch (type) {
        case QEvent::Polish:
            follow(field);
            field->setCursorPosition(0);
            break;
        case QEvent::FocusIn:
            // Handed the keyboard by the program (a dialog opening on its field), the teacher goes on typing
            // after the text, as the field would have it without this rule.
            if (const auto reason = static_cast<QFocusEvent*>(event)->reason();
                (reason == Qt::OtherFocusReason || reason == Qt::ActiveWindowFocusReason) &&
                !field->hasSelectedText() && field->cursorPosition() == 0)
                field->end(false);
            break;
        case QEvent::FocusOut:
            // A menu or another window taking the keyboard for a moment leaves the cursor where it is.
            if (const auto reason = static_cast<QFocusEvent*>(event)->reason();
                reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                field->setCursorPosition(0);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A text the program sets moves the cursor to the end; a typed one is the teacher's and stays as typed.
    // Qt tells a typed change by its textEdited, always given just before the textChanged of the same change.
    static void follow(QLineEdit* field) {
        auto typed = std::make_shared<bool>(false);
        QObject::connect(field, &QLineEdit::textEdited, field, [typed] { *typed = true; });
        QObject::connect(field, &QLineEdit::textChanged, field, [field, typed] {
            if (!std::exchange(*typed, false) && !field->hasFocus())
                field->setCursorPosition(0);
        });
    }
};

} // namespace

void keepFieldStartsShown() {
    static QPointer<FieldStarts> starts;
    if (starts || !qApp)
        return;
    starts = new FieldStarts(qApp);
    qApp->installEventFilter(starts);
}

} // namespace veltro
