#include "features/common/field_mark.h"

#include "core/theme/icons.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QWidget>

namespace veltro {

void addFieldMark(QLineEdit* field, const QString& icon) {
    const QAction* mark = field->addAction(QIcon(iconPath(icon)), QLineEdit::LeadingPosition);
    // Qt shows the action as a small tool button; a finger aiming at the field must not be caught by it.
    for (QObject* shown : mark->associatedObjects())
        if (auto* button = qobject_cast<QWidget*>(shown); button && button != field)
            button->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace veltro
