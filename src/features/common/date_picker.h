#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>

class QDialog;
class QWidget;

namespace veltro {

// What a date-picker dialog asks: the day it opens on, the days it allows (both ends included) and its texts.
struct DatePickerRequest {
    QDate initial;
    QDate first;
    QDate last;
    QString helpText;
    QString cancelText = QStringLiteral("그만두기");
    QString confirmText = QStringLiteral("고르기");
};

// 1 January of the year before `year` to 1 January two years after it: the span the board's forms offer.
[[nodiscard]] DatePickerRequest datePickerAround(int year, const QDate& initial, const QString& helpText);

// `day` moved into first..last; an invalid day becomes `first`. Old records can hold days far outside a
// picker's span, and the calendar must still open on a day it can show.
[[nodiscard]] QDate clampedDay(const QDate& day, const QDate& first, const QDate& last);

// Opens a date-picker dialog over the opener's window without blocking. The chosen day reaches `onPicked`
// only while `opener` still exists and is shown; cancelling calls nothing. The dialog deletes itself when
// closed. Its controls carry the keys "date-picker", "date-picker-calendar", "date-picker-cancel" and
// "date-picker-confirm".
QDialog* openDatePicker(QWidget* opener, const DatePickerRequest& request, std::function<void(const QDate&)> onPicked);

// What a date-range picker asks: the period it opens on, the days it allows and its texts.
struct DateRangeRequest {
    QDate from;
    QDate to;
    QDate first;
    QDate last;
    QString helpText;
    QString cancelText = QStringLiteral("그만두기");
    QString confirmText = QStringLiteral("고르기");
};

// A dialog of two calendars, the first and the last day of a period, under the same rules as the date
// picker; the two days reach `onPicked` in order, whichever was picked on which calendar. Keys
// "date-range-picker", "date-range-from", "date-range-to", "date-range-picker-cancel" and
// "date-range-picker-confirm".
QDialog* openDateRangePicker(QWidget* opener, const DateRangeRequest& request,
                             std::function<void(const QDate& from, const QDate& to)> onPicked);

// What a time-of-day picker asks: the time it opens on (9:00 when none) and its texts.
struct TimePickerRequest {
    QTime initial;
    QString helpText;
    QString cancelText = QStringLiteral("그만두기");
    QString confirmText = QStringLiteral("고르기");
};

// The same dialog for hours and minutes; keys "time-picker", "time-picker-edit", "time-picker-cancel" and
// "time-picker-confirm". The chosen time reaches `onChosen` under the same rule as a picked day.
QDialog* openTimePicker(QWidget* opener, const TimePickerRequest& request, std::function<void(QTime)> onChosen);

} // namespace veltro
