#include "features/common/date_picker.h"

#include "core/theme/board_label.h"
#include "features/common/dialog_frame.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QLocale>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace date_picker_detail {

constexpr int timeTextSize = 32;
constexpr qreal rangeTitleSize = 18;
constexpr int rangeGap = 12;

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

QDialog* openDateRangePicker(QWidget* opener, const DateRangeRequest& request,
                             std::function<void(const QDate& from, const QDate& to)> onPicked) {
    auto* both = new QWidget;
    auto* row = new QHBoxLayout(both);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(date_picker_detail::rangeGap);
    const auto calendarOf = [&](const QString& key, const QString& title, const QDate& day) {
        auto* column = new QVBoxLayout;
        column->addWidget(new BoardLabel(title, date_picker_detail::rangeTitleSize));
        auto* calendar = new QCalendarWidget;
        calendar->setObjectName(key);
        calendar->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
        calendar->setFirstDayOfWeek(Qt::Sunday);
        calendar->setDateRange(request.first, request.last);
        calendar->setSelectedDate(clampedDay(day, request.first, request.last));
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        column->addWidget(calendar);
        row->addLayout(column);
        return calendar;
    };
    QCalendarWidget* from = calendarOf(u"date-range-from"_s, u"시작"_s, request.from);
    QCalendarWidget* to = calendarOf(u"date-range-to"_s, u"끝"_s, request.to);
    return openDialogFrame(opener, date_picker_detail::frameOf(u"date-range-picker"_s, request), both,
                           [from, to, onPicked = std::move(onPicked)] {
                               const QDate a = from->selectedDate();
                               const QDate b = to->selectedDate();
                               if (onPicked)
                                   onPicked(std::min(a, b), std::max(a, b));
                           });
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
