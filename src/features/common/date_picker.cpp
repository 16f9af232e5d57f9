/*
 * Builds the board's date, date-range and time dialogs on top of openDialogFrame. Each function
 * creates its field widget and hands it to openDialogFrame with a frame made from the request,
 * plus a callback that reads the field's value only at acceptance. Calendars get a Korean locale
 * and Sunday as the first weekday, are limited to the request's first..last span, and open on a
 * day that clampedDay has moved into that span. The range dialog keeps its own two-tap state in
 * DateRangeField, and the time dialog falls back to 9:00 when no valid time is given.
 */
#include "features/common/date_picker.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "features/common/dialog_frame.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QLocale>
#include <QPointer>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace date_picker_detail {

constexpr int timeTextSize = 32;

// Both pickers ask with a help line and two buttons.
template <typename Request> DialogFrameRequest frameOf(const QString& key, const Request& request) {
    // Works for any request that has helpText, cancelText and confirmText, so the date, range and
    // time requests share it; the key decides the names of the dialog and its buttons.
    return {
        .key = key, .helpText = request.helpText, .cancelText = request.cancelText, .confirmText = request.confirmText};
}

} // namespace date_picker_detail

DatePickerRequest datePickerAround(int year, const QDate& initial, const QString& helpText) {
    // Example: year 2024 gives 1 January 2023 to 1 January 2026, both included, so the last day
    // that can be picked is a New Year's Day.
    return {.initial = initial, .first = QDate(year - 1, 1, 1), .last = QDate(year + 2, 1, 1), .helpText = helpText};
}

DateRangePickerRequest dateRangePickerAround(int year, const QDate& initialFirst, const QDate& initialLast,
                                             const QString& helpText) {
    // Reuses the single-day span so both pickers allow the same days; only its first and last are
    // taken from it.
    const DatePickerRequest around = datePickerAround(year, initialFirst, helpText);
    return {.initialFirst = initialFirst,
            .initialLast = initialLast,
            .first = around.first,
            .last = around.last,
            .helpText = helpText};
}

QDate clampedDay(const QDate& day, const QDate& first, const QDate& last) {
    // Example with first 2023-01-01 and last 2026-01-01: 2020-05-03 and an invalid day both give
    // 2023-01-01, 2030-01-01 gives 2026-01-01, and 2024-03-15 comes back unchanged.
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
    // Starts on the calendar's current selection and copies its range, so the calendar's range and
    // selected day must be set before this is called.
    auto* edit = new QDateEdit(calendar->selectedDate());
    edit->setObjectName(u"date-picker-field"_s);
    edit->setAccessibleName(label);
    edit->setDisplayFormat(u"yyyy. M. d."_s);
    // Same limits as the calendar, so a typed day can never fall outside what the calendar
    // accepts.
    edit->setDateRange(calendar->minimumDate(), calendar->maximumDate());
    QFont font = edit->font();
    font.setPixelSize(fieldTextSize);
    edit->setFont(font);
    column->addWidget(edit);
    // Typing in the field moves the calendar's selection, and a new calendar selection is written
    // back into the field.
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
    // The range is set before the selection, so the clamped day is one the calendar can already
    // show; withTypedDay then copies both.
    calendar->setSelectedDate(clampedDay(request.initial, request.first, request.last));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // With no field label the calendar alone is the dialog's field; otherwise it is wrapped
    // together with the typed-day editor.
    QWidget* field = request.fieldLabel.isEmpty() ? static_cast<QWidget*>(calendar)
                                                  : date_picker_detail::withTypedDay(calendar, request.fieldLabel);
    QDialog* dialog = openDialogFrame(opener, date_picker_detail::frameOf(u"date-picker"_s, request), field,
                                      [calendar, onPicked = std::move(onPicked)] {
                                          if (onPicked)
                                              onPicked(calendar->selectedDate());
                                      });
    // A double click or Enter on a day (activated) accepts the dialog at once, which then runs the
    // same callback as the confirm button.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    return dialog;
}

namespace {

constexpr qreal rangeSpanTextSize = 18;
constexpr int rangeSpanGap = 12;

// The calendar of the range dialog with the chosen span painted on it and written out under it.
class DateRangeField final : public QWidget {
public:
    DateRangeField(const DateRangePickerRequest& request, QWidget* parent = nullptr)
        : QWidget(parent), m_calendar(new QCalendarWidget), m_spanText(new BoardLabel(QString(), rangeSpanTextSize)) {
        m_calendar->setObjectName(u"date-range-picker-calendar"_s);
        m_calendar->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
        m_calendar->setFirstDayOfWeek(Qt::Sunday);
        m_calendar->setDateRange(request.first, request.last);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        m_spanText->setObjectName(u"date-range-picker-span"_s);
        m_spanText->setAlignment(Qt::AlignCenter);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(rangeSpanGap);
        column->addWidget(m_calendar);
        column->addWidget(m_spanText);

        const QDate a = clampedDay(request.initialFirst, request.first, request.last);
        // Example: an initial first of 10 March and a last of 5 March give the span 5 to 10 March;
        // an invalid last shrinks the span to the first day alone.
        const QDate b =
            clampedDay(request.initialLast.isValid() ? request.initialLast : a, request.first, request.last);
        m_firstDay = std::min(a, b);
        m_lastDay = std::max(a, b);
        // Only the first day is selected; the rest of the span is shown by the text formats that
        // showSpan paints.
        m_calendar->setSelectedDate(m_firstDay);
        // Only clicked days change the span.
        QObject::connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate day) { tapped(day); });
        showSpan();
    }

    [[nodiscard]] QDate firstDay() const { return m_firstDay; }
    [[nodiscard]] QDate lastDay() const { return m_lastDay; }

private:
    // Taps alternate: one tap starts a new one-day span and the next closes it, in either
    // direction. Example: 12 March then 8 March gives 8 to 12 March, and a third tap on 20 March
    // starts again with 20 March alone. The first tap after opening always starts a new span, even
    // when the dialog opened on a longer one.
    void tapped(QDate day) {
        if (m_waitingForLast) {
            m_lastDay = std::max(day, m_firstDay);
            m_firstDay = std::min(day, m_firstDay);
        } else {
            m_firstDay = m_lastDay = day;
        }
        m_waitingForLast = !m_waitingForLast;
        showSpan();
    }

    void showSpan() {
        // A null date clears the format of every day, removing the old span before the new one is
        // painted.
        m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
        QTextCharFormat inSpan;
        inSpan.setBackground(BoardTheme::of(this).palette.softAccent);
        // One format per day of the span, both ends included, so the work grows with the span's
        // length.
        for (QDate d = m_firstDay; d <= m_lastDay; d = d.addDays(1))
            m_calendar->setDateTextFormat(d, inSpan);
        const bool sameYear = m_firstDay.year() == m_lastDay.year();
        // Example: 5 to 10 March of one year reads "3월 5일 ~ 3월 10일"; a span across a year end
        // writes the year on both days, and a one-day span shows a single date.
        const QString format = sameYear ? u"M월 d일"_s : u"yyyy년 M월 d일"_s;
        QString text = m_firstDay.toString(format);
        if (m_lastDay != m_firstDay)
            text += u" ~ "_s + m_lastDay.toString(format);
        m_spanText->setText(text);
    }

    QCalendarWidget* m_calendar;
    BoardLabel* m_spanText;
    QDate m_firstDay;
    QDate m_lastDay;
    // False while the next tap starts a span, true while it closes one.
    bool m_waitingForLast = false;
};

} // namespace

QDialog* openDateRangePicker(QWidget* opener, const DateRangePickerRequest& request,
                             std::function<void(const QDate& first, const QDate& last)> onPicked) {
    // The field becomes a child of the dialog, so it is still there when the accepted handler
    // reads its span.
    auto* field = new DateRangeField(request);
    return openDialogFrame(opener, date_picker_detail::frameOf(u"date-range-picker"_s, request), field,
                           [field, onPicked = std::move(onPicked)] {
                               if (onPicked)
                                   onPicked(field->firstDay(), field->lastDay());
                           });
}

QDialog* openTimePicker(QWidget* opener, const TimePickerRequest& request, std::function<void(QTime)> onChosen) {
    // 9:00 is used when the request holds no valid time.
    auto* edit = new QTimeEdit(request.initial.isValid() ? request.initial : QTime(9, 0));
    edit->setObjectName(u"time-picker-edit"_s);
    edit->setDisplayFormat(u"HH:mm"_s);
    // Wrapping lets hours and minutes roll over, for example from 23 up to 00, instead of stopping
    // at the ends.
    edit->setWrapping(true);
    QFont font = edit->font();
    font.setPixelSize(date_picker_detail::timeTextSize);
    edit->setFont(font);
    QDialog* dialog = openDialogFrame(opener, date_picker_detail::frameOf(u"time-picker"_s, request), edit,
                                      [edit, onChosen = std::move(onChosen)] {
                                          if (onChosen)
                                              onChosen(edit->time());
                                      });
    // Focus goes to the editor so the time can be typed straight away.
    edit->setFocus();
    return dialog;
}

} // namespace veltro
