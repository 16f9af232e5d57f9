#include "features/common/date_picker.h"

#include "features/common/dialog_frame.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QLocale>
#include <QTimeEdit>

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
    QDialog* dialog = openDialogFrame(opener, date_picker_detail::frameOf(u"date-picker"_s, request), calendar,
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
