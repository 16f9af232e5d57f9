#include "features/common/date_picker.h"

#include "core/theme/board_label.h"
#include "features/common/dialog_frame.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QLocale>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace date_picker_detail {

constexpr int timeTextSize = 32;

// Both pickers ask with a help line and two buttons.
template <typename Request> DialogFrameRequest frameOf(const QString& key, const Request& request) {
    return {
        .key = key, .helpText = request.helpText, .cancelText = request.cancelText, .confirmText = request.confirmText};
}

} // namespace date_picker_detail

DatePickerRequest datePickerAround(int year, const QDate& initial, const QString& helpText) {
    return {.initial = initial, .first = QDate(year - 1, 1, 1), .last = QDate(year + 2, 1, 1), .helpText = helpText};
}

QDate clampedDay(const QDate& day, const QDate& first, const QDate& last) {
    if (!day.isValid() || day < first)
        return first;
    return day > last ? last : day;
}

namespace date_picker_detail {

constexpr qreal fieldLabelSize = 16;
constexpr int fieldTextSize = 20;

// The calendar with a labelled field under it in which the day can also be typed; each follows the other.
QWidget* withTypedDay(QCalendarWidget* calendar, const QString& label) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(calendar);
    auto* caption = new BoardLabel(label, fieldLabelSize);
    caption->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(caption);
    auto* edit = new QDateEdit(calendar->selectedDate());
    edit->setObjectName(u"date-picker-field"_s);
    edit->setAccessibleName(label);
    edit->setDisplayFormat(u"yyyy. M. d."_s);
    edit->setDateRange(calendar->minimumDate(), calendar->maximumDate());
    QFont font = edit->font();
    font.setPixelSize(fieldTextSize);
    edit->setFont(font);
    column->addWidget(edit);
    QObject::connect(edit, &QDateEdit::dateChanged, calendar, &QCalendarWidget::setSelectedDate);
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, edit,
                     [edit, calendar] { edit->setDate(calendar->selectedDate()); });
    return holder;
}

} // namespace date_picker_detail

QDialog* openDatePicker(QWidget* opener, const DatePickerRequest& request, std::function<void(const QDate&)> onPicked) {
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(u"date-picker-calendar"_s);
    // Month and weekday names in Korean whatever the computer's language, like the rest of the board;
    // set first, since the grid is worked out from the locale's first weekday.
    calendar->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setDateRange(request.first, request.last);
    calendar->setSelectedDate(clampedDay(request.initial, request.first, request.last));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QWidget* field = request.fieldLabel.isEmpty() ? static_cast<QWidget*>(calendar)
                                                  : date_picker_detail::withTypedDay(calendar, request.fieldLabel);
    QDialog* dialog = openDialogFrame(opener, date_picker_detail::frameOf(u"date-picker"_s, request), field,
                                      [calendar, onPicked = std::move(onPicked)] {
                                          if (onPicked)
                                              onPicked(calendar->selectedDate());
                                      });
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    return dialog;
}

QDialog* openTimePicker(QWidget* opener, const TimePickerRequest& request, std::function<void(QTime)> onChosen) {
    auto* edit = new QTimeEdit(request.initial.isValid() ? request.initial : QTime(9, 0));
    edit->setObjectName(u"time-picker-edit"_s);
    edit->setDisplayFormat(u"HH:mm"_s);
    edit->setWrapping(true);
    QFont font = edit->font();
    font.setPixelSize(date_picker_detail::timeTextSize);
    edit->setFont(font);
    QDialog* dialog = openDialogFrame(opener, date_picker_detail::frameOf(u"time-picker"_s, request), edit,
                                      [edit, onChosen = std::move(onChosen)] {
                                          if (onChosen)
                                              onChosen(edit->time());
                                      });
    edit->setFocus();
    return dialog;
}

} // namespace veltro
