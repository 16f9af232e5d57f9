/*
 * An event filter on one line edit remembers the input method's current preedit text and, when
 * Return or Enter is pressed while that text is non-empty, first sends the field a commit event
 * carrying it. The filter never consumes an event, so the field still handles the Enter itself,
 * now with the syllable in its text. Losing focus drops the remembered text.
 */
#include "features/common/compose_on_enter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace veltro {

namespace {

class CompositionOnEnter final : public QObject {
public:
    // Parented to the field, so the filter is deleted together with it.
    explicit CompositionOnEnter(QLineEdit* field) : QObject(field), m_field(field) { field->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_field)
            return false;
        if (event->type() == QEvent::InputMethod) {
            // Each input method event replaces the stored text, so once the syllable is committed
            // normally its empty preedit leaves nothing for Enter to commit.
            m_composing = static_cast<QInputMethodEvent*>(event)->preeditString();
        } else if (event->type() == QEvent::FocusOut) {
            m_composing.clear();
        } else if (event->type() == QEvent::KeyPress && !m_composing.isEmpty()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                QInputMethodEvent commit;
                commit.setCommitString(m_composing);
                m_composing.clear();
                // The commit event also passes through this filter as an InputMethod event, and
                // its empty preedit keeps the stored text empty.
                QCoreApplication::sendEvent(m_field, &commit);
                // The input method must not commit the same syllable a second time.
                QGuiApplication::inputMethod()->reset();
            }
        }
        return false;
    }

private:
    QLineEdit* m_field;
    QString m_composing;
};

} // namespace

void commitCompositionOnEnter(QLineEdit* field) {
    new CompositionOnEnter(field);
}

} // namespace veltro
