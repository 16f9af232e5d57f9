/*
 * Builds a two-row form (an optional kind picker and the title, then the date and time pills, a
 * clear-time button, submit and cancel) and routes every edit into the shared draft. The pickers
 * write the chosen day or time into the draft and then call refresh, which rebuilds the pill texts
 * from the draft alone, so the pills always show the draft's state. Submit trims the title,
 * answers an empty one with a bottom message, and otherwise hands the draft to onSubmit. A board
 * theme change restyles the pills, the buttons and the title field.
 */
#include "features/homework/class_event_form.h"

#include "core/logic/calendar/time.h"
#include "core/theme/app_theme.h"
#include "core/theme/round_icon_button.h"
#include "features/common/bottom_message.h"
#include "features/common/date_picker.h"
#include "features/homework/entry_kind_picker.h"
#include "features/homework/homework_chip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Shown at the bottom when submit finds the trimmed title empty; onSubmit is not called then.
const QString kEmptyTitle = u"일정 제목을 입력해 주세요."_s;
constexpr int kPillGap = 8;
constexpr qreal kClearIconPx = 18;
constexpr qreal kButtonEm = 1.125;
// The pills and buttons look like the homework form's, so switching kinds keeps the row's look.
constexpr qreal kPillRadius = 12;
const QMarginsF kPillInset{12, 6, 12, 6};

} // namespace

// An event without a time becomes an empty time text, which refresh shows as the time prompt with
// the clear button hidden.
ClassEventDraft ClassEventDraft::of(const ClassEvent& event) {
    return {event.date, event.text, event.time.value_or(QString())};
}

ClassEventForm::ClassEventForm(std::shared_ptr<ClassEventDraft> draft, const QString& submitLabel, const QString& today,
                               Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_draft(std::move(draft)), m_today(today), m_callbacks(std::move(callbacks)),
      m_date(new HomeworkChip({}, {}, this)), m_time(new HomeworkChip({}, {}, this)),
      m_clearTime(new RoundIconButton(u"close"_s, kClearIconPx, this)), m_title(new QLineEdit(this)),
      m_submit(new HomeworkChip(submitLabel, {}, this)), m_cancel(new HomeworkChip(u"취소"_s, {}, this)) {
    // A null draft gets a fresh empty one, so every later write through m_draft has a target; the
    // caller then holds no pointer to it and sees edits only through draft() or onSubmit.
    if (!m_draft)
        m_draft = std::make_shared<ClassEventDraft>();
    setObjectName(u"class-event-form"_s);
    m_date->setObjectName(u"class-event-date"_s);
    m_time->setObjectName(u"class-event-time"_s);
    m_clearTime->setObjectName(u"class-event-clear-time"_s);
    m_clearTime->setToolTip(u"시각 지우기"_s);
    m_title->setObjectName(u"class-event-title"_s);
    m_title->setPlaceholderText(u"예: 체육복 입고 오기"_s);
    // The field starts from the draft, so a form built again for the same card shows what was
    // typed before.
    m_title->setText(m_draft->text);
    m_submit->setObjectName(u"class-event-submit"_s);
    m_cancel->setObjectName(u"class-event-cancel"_s);

    // Two lines as in the homework form, so switching between the two keeps the title where it was and a
    // narrow card still has room to type: the kind and the title, then the day, the time and the buttons.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kPillGap);
    auto* row = new QHBoxLayout;
    row->setSpacing(kPillGap);
    auto* second = new QHBoxLayout;
    second->setSpacing(kPillGap);
    column->addLayout(row);
    column->addLayout(second);
    // The kind picker exists only when onKind is given; without it the first row holds just the
    // title.
    if (m_callbacks.onKind) {
        m_kind = new EntryKindPicker({.onChanged =
                                          [this](EntryKind kind) {
                                              // Choosing the kind already shown does nothing; any
                                              // other kind passes on the title as it stands,
                                              // untrimmed.
                                              if (kind == EntryKind::event)
                                                  return;
                                              m_callbacks.onKind(kind == EntryKind::submit ? HomeworkKind::submit
                                                                                           : HomeworkKind::homework,
                                                                 m_title->text());
                                          }},
                                     this);
        m_kind->setInputs(
            {.selected = EntryKind::event, .offered = {EntryKind::homework, EntryKind::submit, EntryKind::event}});
        row->addWidget(m_kind);
    }
    row->addWidget(m_title, 1);
    second->addWidget(m_date);
    second->addWidget(m_time);
    second->addWidget(m_clearTime);
    second->addStretch(1);
    second->addWidget(m_submit);
    second->addWidget(m_cancel);

    connect(m_date, &QAbstractButton::clicked, this, [this] { pickDate(); });
    connect(m_time, &QAbstractButton::clicked, this, [this] { pickTime(); });
    connect(m_clearTime, &QAbstractButton::clicked, this, [this] { clearTime(); });
    // The title goes into the draft as it is typed: the card keeps it if this form is taken down unasked.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) { m_draft->text = text; });
    // Enter in the title goes through the same submit as the button, with the same empty check.
    connect(m_title, &QLineEdit::returnPressed, this, [this] { submit(); });
    connect(m_submit, &QAbstractButton::clicked, this, [this] { submit(); });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onCancel)
            m_callbacks.onCancel();
    });
    // Styles and fills the pills once here; later theme changes arrive through event().
    applyTheme();
    refresh();
}

QString ClassEventForm::dateText() const {
    return m_date->text();
}

QString ClassEventForm::timeText() const {
    return m_time->text();
}

void ClassEventForm::refresh() {
    const QString& date = m_draft->date;
    // A draft day that isDayText accepts is shown through dateLabel; anything else is shown as
    // stored, so an unreadable day stays visible rather than blank.
    m_date->setText(u"📅 "_s + (isDayText(date) ? dateLabel(date) : date));
    m_time->setText(m_draft->time.isEmpty() ? u"🕘 시각 선택"_s : u"🕘 "_s + m_draft->time);
    // The clear button is visible only while there is a time to clear.
    m_clearTime->setVisible(!m_draft->time.isEmpty());
}

void ClassEventForm::submit() {
    // The trimmed title is written back before the check, so onSubmit never sees leading or
    // trailing spaces.
    m_draft->text = m_title->text().trimmed();
    if (m_draft->text.isEmpty()) {
        sayAtBottom(this, kEmptyTitle);
        return;
    }
    if (m_callbacks.onSubmit)
        m_callbacks.onSubmit(*m_draft);
}

std::pair<QDate, QDate> ClassEventForm::dateRangeFor(const QString& ymd, const QString& today) {
    // A stored day the calendar cannot read still opens a picker, around the board's year.
    const QString day = isDayText(ymd) ? ymd : today;
    // When neither the stored day nor today reads as a day, the picker is built around the year
    // 2000.
    const int year = isDayText(day) ? dateOfYmdDate(day).year() : QDate(2000, 1, 1).year();
    const DatePickerRequest around = datePickerAround(year, {}, {});
    return {around.first, around.last};
}

QTime ClassEventForm::startTimeFor(const QString& time) {
    // Needs exactly two colon-separated parts that both parse and form a valid time: "7:05" gives
    // 07:05, "25:00" parses but is invalid and gives 09:00, and "9" or an empty text gives 09:00.
    const QStringList parts = time.split(u':');
    if (parts.size() == 2) {
        bool hourOk = false;
        bool minuteOk = false;
        const int hour = parts[0].toInt(&hourOk);
        const int minute = parts[1].toInt(&minuteOk);
        const QTime start(hour, minute);
        if (hourOk && minuteOk && start.isValid())
            return start;
    }
    return {9, 0};
}

QDialog* ClassEventForm::pickDate() {
    const auto [first, last] = dateRangeFor(m_draft->date, m_today);
    // An unreadable draft day gives an invalid QDate as the initial value, while the range still
    // comes from dateRangeFor.
    const QDate initial = isDayText(m_draft->date) ? dateOfYmdDate(m_draft->date) : QDate();
    return openDatePicker(this, {initial, first, last, u"일정 날짜 고르기"_s}, [this](const QDate& day) {
        m_draft->date = ymdOf(day);
        refresh();
    });
}

QDialog* ClassEventForm::pickTime() {
    return openTimePicker(this, {.initial = startTimeFor(m_draft->time), .helpText = u"일정 시각 고르기"_s},
                          [this](QTime time) {
                              // Stored as padded hour and minute joined by a colon, the shape
                              // startTimeFor reads back.
                              m_draft->time = pad(time.hour()) + u':' + pad(time.minute());
                              refresh();
                          });
}

void ClassEventForm::clearTime() {
    m_draft->time.clear();
    refresh();
}

void ClassEventForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Focus goes to the title only on the first show, so hiding and showing the form again does
    // not pull focus back.
    if (!m_focused) {
        m_focused = true;
        m_title->setFocus();
    }
}

bool ClassEventForm::event(QEvent* event) {
    // The theme is reapplied before the base class handles the event.
    if (isBoardThemeChange(event))
        applyTheme();
    return QWidget::event(event);
}

void ClassEventForm::applyTheme() {
    const BoardTheme theme = BoardTheme::of(this);
    const Palette& palette = theme.palette;
    HomeworkChip::Look pill;
    // Pixel sizes are ems times the board's base em, so the pills and buttons scale together.
    pill.pixelSize = kPillEm * BoardTheme::baseEm;
    pill.radius = kPillRadius;
    pill.inset = kPillInset;
    pill.fill = palette.surface;
    pill.border = palette.softAccent;
    pill.ink = palette.ink;
    m_date->setLook(pill);
    m_time->setLook(pill);
    HomeworkChip::Look submit;
    submit.fill = palette.accent;
    submit.ink = Qt::white;
    submit.pixelSize = kButtonEm * BoardTheme::baseEm;
    submit.inset = {16, 6, 16, 6};
    m_submit->setLook(submit);
    HomeworkChip::Look cancel;
    cancel.ink = palette.mutedInk;
    cancel.pixelSize = kButtonEm * BoardTheme::baseEm;
    cancel.inset = {10, 6, 10, 6};
    m_cancel->setLook(cancel);
    m_title->setFont(theme.textFont(theme.size(kTitleEm)));
    // The radius and padding match kPillRadius and kPillInset, so the title field looks like a
    // pill.
    m_title->setStyleSheet(u"QLineEdit { background: %1; color: %2; border: none; border-radius: 12px;"
                           " padding: 6px 12px; }"_s.arg(palette.softAccent.name(), palette.ink.name()));
}

} // namespace veltro
