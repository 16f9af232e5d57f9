#include "features/common/date_picker.h"

#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/soft_button.h"
#include "core/theme/pill.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal helpTextSize = 18;
constexpr qreal buttonTextSize = 18;
constexpr int margin = 20;
constexpr int gap = 12;
constexpr int timeTextSize = 32;

} // namespace

DatePickerRequest datePickerAround(int year, const QDate& initial, const QString& helpText) {
    return {.initial = initial, .first = QDate(year - 1, 1, 1), .last = QDate(year + 2, 1, 1), .helpText = helpText};
}

DateRangePickerRequest dateRangePickerAround(int year, const QDate& initialFirst, const QDate& initialLast,
                                             const QString& helpText) {
    const DatePickerRequest around = datePickerAround(year, initialFirst, helpText);
    return {.initialFirst = initialFirst,
            .initialLast = initialLast,
            .first = around.first,
            .last = around.last,
            .helpText = helpText};
}

QDate clampedDay(const QDate& day, const QDate& first, const QDate& last) {
    if (!day.isValid() || day < first)
        return first;
    return day > last ? last : day;
}

namespace {

// The frame both pickers share: help line, the field, "cancel" and "confirm". `onAccepted` runs only while
// the opener still exists and is shown, since the answer can come long after the tap and the form that
// asked may have gone or be hidden by then.
QDialog* openChoiceDialog(QWidget* opener, const QString& key, const QString& helpText, const QString& cancelText,
                          const QString& confirmText, QWidget* field, std::function<void()> onAccepted) {
    auto* dialog = new QDialog(opener->window());
    dialog->setObjectName(key);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(helpText);

    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(gap);
    auto* help = new BoardLabel(helpText, helpTextSize);
    help->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(help);
    column->addWidget(field);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new SoftButton(cancelText);
    cancel->setObjectName(key + u"-cancel"_s);
    cancel->setPixelSize(buttonTextSize);
    auto* confirm = new Pill(confirmText);
    confirm->setObjectName(key + u"-confirm"_s);
    confirm->setPixelSize(buttonTextSize);
    confirm->setSelected(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);

    QObject::connect(cancel, &QAbstractButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QAbstractButton::clicked, dialog, &QDialog::accept);
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [opener = QPointer<QWidget>(opener), onAccepted = std::move(onAccepted)] {
                         if (opener && opener->isVisible() && onAccepted)
                             onAccepted();
                     });
    dialog->open();
    return dialog;
}

} // namespace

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
    QDialog* dialog = openChoiceDialog(opener, u"date-picker"_s, request.helpText, request.cancelText,
                                       request.confirmText, calendar, [calendar, onPicked = std::move(onPicked)] {
                                           if (onPicked)
                                               onPicked(calendar->selectedDate());
                                       });
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    return dialog;
}

namespace {

// The calendar of the range dialog with the chosen span painted on it and written out under it.
class DateRangeField final : public QWidget {
public:
    DateRangeField(const DateRangePickerRequest& request, QWidget* parent = nullptr)
        : QWidget(parent), m_calendar(new QCalendarWidget), m_spanText(new BoardLabel(QString(), helpTextSize)) {
        m_calendar->setObjectName(u"date-range-picker-calendar"_s);
        m_calendar->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
        m_calendar->setFirstDayOfWeek(Qt::Sunday);
        m_calendar->setDateRange(request.first, request.last);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        m_spanText->setObjectName(u"date-range-picker-span"_s);
        m_spanText->setAlignment(Qt::AlignCenter);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(gap);
        column->addWidget(m_calendar);
        column->addWidget(m_spanText);

        const QDate a = clampedDay(request.initialFirst, request.first, request.last);
        const QDate b =
            clampedDay(request.initialLast.isValid() ? request.initialLast : a, request.first, request.last);
        m_firstDay = std::min(a, b);
        m_lastDay = std::max(a, b);
        m_calendar->setSelectedDate(m_firstDay);
        QObject::connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate day) { tapped(day); });
        showSpan();
    }

    [[nodiscard]] QDate firstDay() const { return m_firstDay; }
    [[nodiscard]] QDate lastDay() const { return m_lastDay; }

private:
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
        m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
        QTextCharFormat inSpan;
        inSpan.setBackground(BoardTheme::of(this).palette.softAccent);
        for (QDate d = m_firstDay; d <= m_lastDay; d = d.addDays(1))
            m_calendar->setDateTextFormat(d, inSpan);
        const bool sameYear = m_firstDay.year() == m_lastDay.year();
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
    bool m_waitingForLast = false;
};

} // namespace

QDialog* openDateRangePicker(QWidget* opener, const DateRangePickerRequest& request,
                             std::function<void(const QDate& first, const QDate& last)> onPicked) {
    auto* field = new DateRangeField(request);
    return openChoiceDialog(opener, u"date-range-picker"_s, request.helpText, request.cancelText, request.confirmText,
                            field, [field, onPicked = std::move(onPicked)] {
                                if (onPicked)
                                    onPicked(field->firstDay(), field->lastDay());
                            });
}

QDialog* openTimePicker(QWidget* opener, const TimePickerRequest& request, std::function<void(QTime)> onChosen) {
    auto* edit = new QTimeEdit(request.initial.isValid() ? request.initial : QTime(9, 0));
    edit->setObjectName(u"time-picker-edit"_s);
    edit->setDisplayFormat(u"HH:mm"_s);
    edit->setWrapping(true);
    QFont font = edit->font();
    font.setPixelSize(timeTextSize);
    edit->setFont(font);
    QDialog* dialog = openChoiceDialog(opener, u"time-picker"_s, request.helpText, request.cancelText,
                                       request.confirmText, edit, [edit, onChosen = std::move(onChosen)] {
                                           if (onChosen)
                                               onChosen(edit->time());
                                       });
    edit->setFocus();
    return dialog;
}

} // namespace veltro
