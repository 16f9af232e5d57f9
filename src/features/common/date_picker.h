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
    // With a label, a field under the calendar where the day can also be typed, labelled so.
    QString fieldLabel;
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

// What a date-range dialog asks: the span it opens on, the days it allows (both ends included) and its texts.
struct DateRangePickerRequest {
    QDate initialFirst;
    QDate initialLast;
    QDate first;
    QDate last;
    QString helpText;
    QString cancelText = QStringLiteral("그만두기");
    QString confirmText = QStringLiteral("고르기");
};

// The span of datePickerAround, opening on initialFirst..initialLast.
[[nodiscard]] DateRangePickerRequest dateRangePickerAround(int year, const QDate& initialFirst,
                                                           const QDate& initialLast, const QString& helpText);

// Opens a dialog on the same frame for a span of days: the first tap on the calendar picks the first day, the
// next one the last day (in either order), a third starts again. The span reaches `onPicked` as first and
// last day, under the same rule as a picked day; cancelling calls nothing. Keys "date-range-picker",
// "date-range-picker-calendar", "date-range-picker-span", "date-range-picker-cancel" and
// "date-range-picker-confirm".
QDialog* openDateRangePicker(QWidget* opener, const DateRangePickerRequest& request,
                             std::function<void(const QDate& first, const QDate& last)> onPicked);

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
