#include "features/common/date_picker.h"

#include "core/theme/board_label.h"
#include "core/theme/soft_button.h"
#include "features/common/pill.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal helpTextSize = 18;
constexpr qreal buttonTextSize = 18;
constexpr int margin = 20;
constexpr int gap = 12;

} // namespace

DatePickerRequest datePickerAround(int year, const QDate& initial, const QString& helpText) {
    return {.initial = initial, .first = QDate(year - 1, 1, 1), .last = QDate(year + 2, 1, 1), .helpText = helpText};
}

QDate clampedDay(const QDate& day, const QDate& first, const QDate& last) {
    if (!day.isValid() || day < first)
        return first;
    return day > last ? last : day;
}

QDialog* openDatePicker(QWidget* opener, const DatePickerRequest& request, std::function<void(const QDate&)> onPicked) {
    auto* dialog = new QDialog(opener->window());
    dialog->setObjectName(u"date-picker"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(request.helpText);

    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(gap);
    auto* help = new BoardLabel(request.helpText, helpTextSize);
    help->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(help);

    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(u"date-picker-calendar"_s);
    // Month and weekday names in Korean whatever the computer's language, like the rest of the board;
    // set first, since the grid is worked out from the locale's first weekday.
    calendar->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setDateRange(request.first, request.last);
    calendar->setSelectedDate(clampedDay(request.initial, request.first, request.last));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    column->addWidget(calendar);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new SoftButton(request.cancelText);
    cancel->setObjectName(u"date-picker-cancel"_s);
    cancel->setPixelSize(buttonTextSize);
    auto* confirm = new Pill(request.confirmText);
    confirm->setObjectName(u"date-picker-confirm"_s);
    confirm->setPixelSize(buttonTextSize);
    confirm->setSelected(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);

    QObject::connect(cancel, &QAbstractButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QAbstractButton::clicked, dialog, &QDialog::accept);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    // The answer can come long after the tap: the form that asked may have gone or be hidden by then.
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [opener = QPointer<QWidget>(opener), calendar, onPicked = std::move(onPicked)] {
                         if (opener && opener->isVisible() && onPicked)
                             onPicked(calendar->selectedDate());
                     });
    dialog->open();
    return dialog;
}

} // namespace veltro
