#include "features/common/date_picker.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

QDate clampedDay(QDate initial, QDate first, QDate last) {
    if (last < first)
        last = first;
    if (!initial.isValid() || initial < first)
        return first;
    return initial > last ? last : initial;
}

QDialog* openDatePicker(QWidget* parent, const DatePickerOptions& options, std::function<void(QDate)> onChosen) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(u"date-picker"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(options.title);

    auto* layout = new QVBoxLayout(dialog);
    auto* title = new QLabel(options.title, dialog);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(u"date-picker-title"_s);
    layout->addWidget(title);

    auto* calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(u"date-picker-calendar"_s);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const QDate last = options.last < options.first ? options.first : options.last;
    calendar->setDateRange(options.first, last);
    calendar->setSelectedDate(clampedDay(options.initial, options.first, last));
    layout->addWidget(calendar);

    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* cancel = buttons->addButton(options.cancelText, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"date-picker-cancel"_s);
    QPushButton* confirm = buttons->addButton(options.confirmText, QDialogButtonBox::AcceptRole);
    confirm->setObjectName(u"date-picker-confirm"_s);
    confirm->setDefault(true);
    layout->addWidget(buttons);

    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    // A double tap on a day chooses it, as teachers expect from a calendar.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    const QPointer<QWidget> opener(parent);
    QObject::connect(dialog, &QDialog::accepted, dialog, [calendar, opener, onChosen = std::move(onChosen)] {
        if (opener && onChosen)
            onChosen(calendar->selectedDate());
    });
    dialog->open();
    return dialog;
}

} // namespace veltro
