/*
 * Builds the attendance tool: a shell with a print action, a left column with month navigation and
 * the calendar, and a right scrolling column with the form, the month's entries and its totals.
 * What the teacher is choosing lives in m_draft. Each handler changes m_draft or m_month and then
 * calls refresh, which pushes inputs, span and draft to the calendar, form, list and totals.
 * Writes leave only through the callbacks. School events are requested by a queued needEvents
 * after the first show or a month change, then read back through eventsOfMonth on each refresh.
 */
#include "features/attendance/attendance_detail.h"

#include "core/logic/calendar/time.h"
#include "core/logic/classroom/roster.h"
#include "core/logic/homework/attendance.h"
#include "core/print/month_sheet.h"
#include "features/attendance/attendance_calendar.h"
#include "features/attendance/attendance_month_list.h"
#include "features/common/bottom_message.h"
#include "features/common/date_picker.h"
#include "features/common/rounded_panel.h"
#include "features/tools/tool_shell.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace attendance_detail_detail {

const QString kSubtitle = u"결석·체험학습은 미리 적어 둘 수 있어요. 달력에서 날짜를 누르면 그날로, 누른 채로 밀면 그 "
                          u"사이 날들이 함께 잡힙니다"_s;
constexpr int kColumnGap = 20;
constexpr int kNavGap = 6;
constexpr int kCalendarGap = 12;
constexpr int kListGap = 20;
constexpr int kLeftShare = 3;
constexpr int kRightShare = 2;
// A press that moves further than this is a drag, not a tap beside the controls.
constexpr qreal kTapSlop = 10;

// Hands back the column's layout through the reference. The Ignored horizontal policy makes the
// row's 3:2 stretch alone decide the width, whatever the contents' size hints are.
QWidget* columnWidget(QVBoxLayout*& layout) {
    auto* column = new QWidget;
    column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return column;
}

} // namespace attendance_detail_detail

using namespace attendance_detail_detail;

// Works on a month count so the year carries: "202501" with -1 gives index 2025*12+0-1 = 24299,
// year 2024, m = 24299-24288+1 = 12, so "202412". The negative branch floors the division: index
// -1 gives year -1 and month 12. The year is not zero-padded.
QString AttendanceDetail::shiftMonth(const QString& month, int delta) {
    const int index = month.left(4).toInt() * 12 + month.mid(4, 2).toInt() - 1 + delta;
    const int year = index >= 0 ? index / 12 : (index - 11) / 12;
    const int m = index - year * 12 + 1;
    return QString::number(year) + u"%1"_s.arg(m, 2, 10, QLatin1Char('0'));
}

// toInt drops the leading zero, so "202503" becomes "2025년 3월".
QString AttendanceDetail::monthLabel(const QString& month) {
    return month.left(4) + u"년 "_s + QString::number(month.mid(4, 2).toInt()) + u"월"_s;
}

// The clock is held by reference, so it must outlive this widget.
AttendanceDetail::AttendanceDetail(Callbacks callbacks, const Inputs& inputs, QWidget* parent, const Clock& clock)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_inputs(inputs), m_clock(clock) {
    setObjectName(u"attendance-detail"_s);
    // Opens on today's month with today alone picked and an empty form.
    m_month = inputs.today.left(6);
    m_draft.from = inputs.today;
    m_draft.to = inputs.today;

    auto* shell = new ToolShell(u"출결"_s);
    shell->setSubtitle(kSubtitle);
    auto* printPill = new ToolPill(u"🖨 이 달 인쇄"_s);
    printPill->setObjectName(u"attendance-print"_s);
    connect(printPill, &QAbstractButton::clicked, this, &AttendanceDetail::print);
    shell->setActions({printPill});
    connect(shell, &ToolShell::closeRequested, this, [this] {
        if (m_callbacks.onClose)
            m_callbacks.onClose();
    });

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kColumnGap);
    // Same stretch on both columns' Ignored width gives the left column 3/5 and the right 2/5 of
    // the row after the gap.
    row->addWidget(buildLeft(), kLeftShare);
    row->addWidget(buildRight(), kRightShare);
    shell->setBody(body);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(shell);
    // Fills the month pill, calendar, form and list before the first show.
    refresh();
}

QWidget* AttendanceDetail::buildLeft() {
    QVBoxLayout* column = nullptr;
    QWidget* left = columnWidget(column);
    auto* nav = new QHBoxLayout;
    nav->setSpacing(kNavGap);
    auto* previous = new ToolPill(u"◀ 지난달"_s);
    previous->setObjectName(u"attendance-previous-month"_s);
    m_monthPill = new ToolPill(QString());
    m_monthPill->setObjectName(u"attendance-month"_s);
    m_monthPill->setSelected(true);
    auto* next = new ToolPill(u"다음 달 ▶"_s);
    next->setObjectName(u"attendance-next-month"_s);
    nav->addStretch(1);
    nav->addWidget(previous);
    nav->addWidget(m_monthPill);
    nav->addWidget(next);
    nav->addStretch(1);
    column->addLayout(nav);
    column->addSpacing(kCalendarGap);
    // Both buttons step from the current m_month, so repeated taps move one month each.
    connect(previous, &QAbstractButton::clicked, this, [this] { showMonth(shiftMonth(m_month, -1)); });
    connect(next, &QAbstractButton::clicked, this, [this] { showMonth(shiftMonth(m_month, 1)); });

    // The calendar reports a tapped or dragged span to setSpan and a month change to showMonth.
    m_calendar =
        new AttendanceCalendar({.onSpan = [this](const QString& from, const QString& to) { setSpan(from, to); },
                                .onMonth = [this](const QString& month) { showMonth(month); }});
    column->addWidget(m_calendar, 1);
    return left;
}

QWidget* AttendanceDetail::buildRight() {
    QVBoxLayout* column = nullptr;
    QWidget* right = columnWidget(column);
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);

    // The kind, reason and period handlers store into the draft and refresh so the form redraws
    // from the draft rather than keeping its own copy.
    m_form = new AttendanceForm({
        .onPick = [this](const QString& name) { pick(name); },
        .onKind =
            [this](const QString& kind) {
                m_draft.kind = kind;
                refresh();
            },
        .onReason =
            [this](const QString& reason) {
                m_draft.reason = reason;
                refresh();
            },
        .onPeriod =
            [this](qint64 period) {
                m_draft.period = period;
                refresh();
            },
        .onStop = [this] { stopEditing(); },
        .onPickRange = [this] { pickRange(); },
        .onAdd = [this] { add(); },
    });
    list->addWidget(m_form);
    list->addSpacing(kListGap);
    // Removal only forwards the id; the list changes when setInputs later brings the new
    // attendance.
    m_list = new AttendanceMonthList({.onEdit = [this](const AttendanceEntry& entry) { startEditing(entry); },
                                      .onRemove =
                                          [this](const QString& id) {
                                              if (m_callbacks.onRemove)
                                                  m_callbacks.onRemove(id);
                                          }});
    list->addWidget(m_list);
    m_totals = new AttendanceMonthTotals;
    list->addWidget(m_totals);
    list->addStretch(1);
    column->addWidget(plainScrollArea(content), 1);
    return right;
}

void AttendanceDetail::setInputs(const Inputs& inputs) {
    m_inputs = inputs;
    // The entry being corrected was removed (from the list or elsewhere): what the teacher chose stays
    // in the form, ready to be written anew, since there is nothing left to correct.
    if (m_draft.editingId) {
        // Compared by id only; a changed entry with the same id keeps the editing state.
        const bool gone = std::none_of(inputs.attendance.begin(), inputs.attendance.end(),
                                       [&](const AttendanceEntry& e) { return e.id == *m_draft.editingId; });
        if (gone)
            m_draft.editingId.reset();
    }
    refresh();
}

// The days monthGrid returns can belong to more than one month; each distinct yyyyMM prefix is
// asked once, so a neighbouring month's holidays show on its days.
void AttendanceDetail::refresh() {
    QList<SchoolEvent> events;
    if (m_callbacks.eventsOfMonth) {
        QStringList months;
        for (const QString& day : monthGrid(m_month)) {
            if (!months.contains(day.left(6)))
                months << day.left(6);
        }
        for (const QString& month : std::as_const(months))
            events += m_callbacks.eventsOfMonth(month);
    }
    // Text and geometry are only touched when the label differs, so the pill's width is recomputed
    // on a real month change.
    if (const QString label = monthLabel(m_month); label != m_monthPill->text()) {
        m_monthPill->setText(label);
        m_monthPill->updateGeometry();
    }
    m_calendar->setInputs({m_month, m_inputs.attendance, events, m_inputs.classEvents, m_inputs.today});
    m_calendar->setSpan(m_draft.from, m_draft.to);
    // Roster, today and period count are copied into the draft on every refresh, so the form
    // always sees the latest inputs.
    m_draft.roster = namesOf(m_inputs.students);
    m_draft.today = m_inputs.today;
    m_draft.periodCount = m_inputs.periodCount;
    m_form->setDraft(m_draft);
    m_list->setInputs(m_inputs.attendance, m_month, m_draft.editingId);
    m_totals->setInputs(m_inputs.attendance, m_month, m_draft.roster);
}

// Only the first show asks for events; later months are asked by showMonth.
void AttendanceDetail::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_asked) {
        m_asked = true;
        // Queued so needEvents runs after the show completes, when isVisible is already true.
        QMetaObject::invokeMethod(this, &AttendanceDetail::needEvents, Qt::QueuedConnection);
    }
}

void AttendanceDetail::showMonth(const QString& month) {
    m_month = month;
    refresh();
    // Asked after the frame, so turning the month never waits for the school data.
    QMetaObject::invokeMethod(this, &AttendanceDetail::needEvents, Qt::QueuedConnection);
}

// Hidden or without a callback it asks nothing. Otherwise it asks three months, e.g. for "202501":
// "202412", "202501", "202502".
void AttendanceDetail::needEvents() {
    if (!isVisible() || !m_callbacks.onNeedEvents)
        return;
    m_callbacks.onNeedEvents(shiftMonth(m_month, -1));
    m_callbacks.onNeedEvents(m_month);
    m_callbacks.onNeedEvents(shiftMonth(m_month, 1));
}

// No refresh here, so a drag does not rebuild the list and totals on every day it crosses.
void AttendanceDetail::setSpan(const QString& from, const QString& to) {
    m_draft.from = from;
    m_draft.to = to;
    // A drag calls this for every day it crosses: only the selection and the span's text change.
    m_calendar->setSpan(from, to);
    m_form->setDraft(m_draft);
}

// Only a span of several days is reset to today; a single day other than today stays picked.
void AttendanceDetail::cancelSpan() {
    if (m_draft.from != m_draft.to)
        setSpan(m_inputs.today, m_inputs.today);
}

// While editing, an entry belongs to one student, so a pick replaces. Otherwise it toggles, and
// append keeps picking order for onAdd.
void AttendanceDetail::pick(const QString& name) {
    if (m_draft.editingId) {
        m_draft.picked = {name};
    } else if (m_draft.picked.contains(name)) {
        m_draft.picked.removeAll(name);
    } else {
        m_draft.picked.append(name);
    }
    refresh();
}

// With nobody picked nothing is written.
void AttendanceDetail::add() {
    if (m_draft.picked.isEmpty())
        return;
    Input values;
    values.kind = m_draft.kind;
    values.from = m_draft.from;
    values.to = m_draft.to;
    // Reason is set only for kinds that need one and period only for kinds that are not away;
    // otherwise they keep Input's defaults.
    if (needsReason(m_draft.kind))
        values.reason = m_draft.reason;
    if (!attendanceKind(m_draft.kind).away)
        values.period = m_draft.period;
    values.note = m_form->note();

    // An edit updates the one picked student, then stopEditing clears the form and resets the span
    // to today.
    if (const std::optional<QString> id = m_draft.editingId) {
        values.student = m_draft.picked.first();
        if (m_callbacks.onUpdate)
            m_callbacks.onUpdate(*id, values);
        stopEditing();
        return;
    }
    // The same span, kind and reason usually fit the next students too: only who and the note go.
    QList<Input> entries;
    // One Input per picked name, in picking order, differing only in student.
    for (const QString& name : std::as_const(m_draft.picked)) {
        values.student = name;
        entries.append(values);
    }
    if (m_callbacks.onAdd)
        m_callbacks.onAdd(entries);
    // Kind, span, reason and period stay for the next students; who and the note are cleared.
    m_draft.picked.clear();
    m_form->setNote(QString());
    refresh();
}

void AttendanceDetail::startEditing(const AttendanceEntry& entry) {
    m_draft.editingId = entry.id;
    m_draft.picked = {entry.student};
    m_draft.kind = entry.kind;
    m_draft.from = entry.from;
    // An empty `to` means a one-day entry, so the span becomes from..from.
    m_draft.to = entry.to.isEmpty() ? entry.from : entry.to;
    // Missing reason and period fall back to "sick" and period 1 so the form shows a valid choice
    // if the kind is switched.
    m_draft.reason = entry.reason.value_or(u"sick"_s);
    m_draft.period = entry.period.value_or(1);
    m_form->setNote(entry.note);
    refresh();
}

void AttendanceDetail::stopEditing() {
    m_draft.editingId.reset();
    m_draft.picked.clear();
    m_form->setNote(QString());
    m_draft.from = m_inputs.today;
    m_draft.to = m_inputs.today;
    refresh();
}

void AttendanceDetail::pickRange() {
    // Both ends are yyyyMMdd texts; the picker is centred on today's year.
    const QDate first = QDate::fromString(m_draft.from, u"yyyyMMdd"_s);
    const QDate last = QDate::fromString(m_draft.to, u"yyyyMMdd"_s);
    const int year = m_inputs.today.left(4).toInt();
    openDateRangePicker(this, dateRangePickerAround(year, first, last, u"며칠부터 며칠까지인가요?"_s),
                        [self = QPointer<AttendanceDetail>(this)](const QDate& from, const QDate& to) {
                            if (self)
                                self->setSpan(ymdOf(from), ymdOf(to));
                        });
}

void AttendanceDetail::print() {
    // Only a failure is reported, at the bottom of the tool; success says nothing here.
    const Result<QString> printed =
        printMonth(m_inputs.attendance, m_month, namesOf(m_inputs.students), m_inputs.classLabel, m_clock);
    if (!printed)
        sayAtBottom(this, printed.error());
}

void AttendanceDetail::mousePressEvent(QMouseEvent* event) {
    // Only presses that no control inside took arrive here.
    m_pressAt = event->position();
    // Accepted so the matching release comes back to this widget.
    event->accept();
}

void AttendanceDetail::mouseReleaseEvent(QMouseEvent* event) {
    // A press and release within the slop is a tap on empty space: moving 6 right and 3 down is 9
    // and still cancels the span. The press is cleared on every release, so a release without a
    // recorded press does nothing.
    if (m_pressAt && (event->position() - *m_pressAt).manhattanLength() <= kTapSlop)
        cancelSpan();
    m_pressAt.reset();
}

} // namespace veltro
