#include "features/events/time_picker.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

QDialog* openTimePicker(QWidget* parent, const TimePickerOptions& options, std::function<void(QTime)> onChosen) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(u"time-picker"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(options.title);

    auto* layout = new QVBoxLayout(dialog);
    auto* title = new QLabel(options.title, dialog);
    title->setTextFormat(Qt::PlainText);
    layout->addWidget(title);

    auto* edit = new QTimeEdit(options.initial.isValid() ? options.initial : QTime(9, 0), dialog);
    edit->setObjectName(u"time-picker-edit"_s);
    edit->setDisplayFormat(u"HH:mm"_s);
    edit->setWrapping(true);
    layout->addWidget(edit);

    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* cancel = buttons->addButton(options.cancelText, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"time-picker-cancel"_s);
    QPushButton* confirm = buttons->addButton(options.confirmText, QDialogButtonBox::AcceptRole);
    confirm->setObjectName(u"time-picker-confirm"_s);
    confirm->setDefault(true);
    layout->addWidget(buttons);

    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    const QPointer<QWidget> opener(parent);
    QObject::connect(dialog, &QDialog::accepted, dialog, [edit, opener, onChosen = std::move(onChosen)] {
        if (opener && onChosen)
            onChosen(edit->time());
    });
    dialog->open();
    edit->setFocus();
    return dialog;
}

} // namespace veltro
