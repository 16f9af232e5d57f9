/*
 * Builds the form for one behaviour note as a ToolShell around a scrolled column of sections. The
 * entered state lives in plain members (student, kind, day, classmates present, quarrel sides),
 * not in the widgets. Each tap or picker result changes those members and then calls refresh,
 * which rewrites every pill and label from them, so the widgets only ever show that state. save
 * assembles a NoteDraft from the members and the text field and passes it to onSave and then
 * onCancel. An event filter on the text field turns Enter into a save, first committing any
 * syllable the input method is still composing.
 */
#include "features/records/note_composer.h"

#include "core/logic/calendar/time.h"
#include "core/logic/homework/attendance.h"
#include "core/logic/records/behaviour.h"
#include "core/logic/records/student_report.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "core/theme/pill.h"
#include "features/common/date_picker.h"
#include "features/common/rounded_panel.h"
#include "features/records/name_pills.h"
#include "features/tools/tool_shell.h"

#include <QBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace veltro {

namespace note_composer_detail {

// The only kind that shows the side section and keeps quarrel sides at save.
const QString kConflict = u"conflict"_s;
// Kind used when neither an existing note nor a preset names one.
const QString kDefaultKind = u"praise"_s;
constexpr qreal kHeadingPx = 18;
constexpr qreal kHintPx = 14.5;
constexpr int kSectionGap = 18;
constexpr int kHeadingGap = 8;
constexpr int kSideBoxRadius = 14;
constexpr int kSideBoxInset = 12;
constexpr int kTextFieldMaxWidth = 720;

// The harmed side is drawn in calm blue and the other side in warning red; the title and the pills
// of each box use the same colour so they match.
QColor sideColour(NoteSide side) {
    return QColor::fromRgba(side == NoteSide::harmed ? kCalmBlue : kWarningRed);
}

BoardLabel* heading(const QString& text) {
    auto* label = new BoardLabel(text, kHeadingPx);
    label->setMaxLines(2);
    return label;
}

} // namespace note_composer_detail

namespace ncd = note_composer_detail;

// The setup is copied into m_setup, so later changes to the caller's data never reach the open
// form.
NoteComposer::NoteComposer(const Setup& setup, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_setup(setup), m_callbacks(std::move(callbacks)), m_shell(new ToolShell(QString())),
      m_save(new ToolPill(setup.note ? u"다 고쳤어요"_s : u"기록하기"_s)), m_dayPill(new ToolPill(QString())),
      m_todayPill(new ToolPill(u"오늘로"_s)), m_whoHeading(ncd::heading(QString())), m_students(new NamePills(u"composer-student-"_s)),
      m_kinds(new PillChoice), m_text(new QLineEdit), m_withPills(new NamePills(u"composer-with-"_s)),
      m_sideBox(new QWidget), m_harmed(new NamePills(u"composer-side-harmed-"_s)),
      m_caused(new NamePills(u"composer-side-caused-"_s)) {
    setObjectName(u"note-composer"_s);
    const std::optional<StudentNote>& note = setup.note;
    // An existing note wins over the presets. A new note without a preset student starts with an
    // empty name, which keeps save disabled until a pill is tapped.
    m_student = note ? note->student : setup.student.value_or(QString());
    m_kind = note ? note->kind : setup.kind.value_or(ncd::kDefaultKind);
    m_ymd = note ? note->ymd : setup.today;
    m_with = note ? note->withStudents : QStringList();
    m_sides = note ? note->sides : NoteSides();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_shell);
    m_shell->setEmbedded(true);
    m_shell->setTitle(note ? u"기록 고치기"_s : u"기록 남기기"_s);
    m_shell->setCloseLabel(u"그만두기"_s);
    // Closing through the shell only calls onCancel, so nothing is saved.
    connect(m_shell, &ToolShell::closeRequested, this, [this] {
        if (m_callbacks.onCancel)
            m_callbacks.onCancel();
    });
    QList<QWidget*> actions;
    // The delete pill exists only when the caller supplies onDelete.
    if (m_callbacks.onDelete) {
        auto* remove = new ToolPill(u"지우기"_s);
        remove->setObjectName(u"composer-delete"_s);
        connect(remove, &QAbstractButton::clicked, this, [this] {
            // The page closes the form from inside these calls; keep nothing of this object after them.
            const Callbacks callbacks = m_callbacks;
            callbacks.onDelete();
            // onCancel is read from the local copy, not from m_callbacks, because onDelete may
            // already have closed the form.
            if (callbacks.onCancel)
                callbacks.onCancel();
        });
        actions.append(remove);
    }
    m_save->setObjectName(u"composer-save"_s);
    // Shown selected as the main action; whether it is enabled is decided in refresh.
    m_save->setSelected(true);
    connect(m_save, &QAbstractButton::clicked, this, &NoteComposer::save);
    actions.append(m_save);
    m_shell->setActions(actions);

    auto* column = new QWidget;
    auto* body = new QVBoxLayout(column);
    body->setContentsMargins(0, 0, 12, 12);
    body->setSpacing(ncd::kHeadingGap);

    auto* when = new QHBoxLayout;
    when->setSpacing(10);
    when->addWidget(ncd::heading(u"언제"_s));
    m_dayPill->setObjectName(u"composer-day"_s);
    connect(m_dayPill, &QAbstractButton::clicked, this, &NoteComposer::pickDay);
    when->addWidget(m_dayPill);
    m_todayPill->setObjectName(u"composer-today"_s);
    // Resets the day to the setup's today; refresh then hides this pill again, because the day now
    // equals today.
    connect(m_todayPill, &QAbstractButton::clicked, this, [this] {
        m_ymd = m_setup.today;
        refresh();
    });
    when->addWidget(m_todayPill);
    if (note) {
        // For an existing note, this shows the day it was written (taken from note->at), which can
        // differ from the day the note is about (m_ymd).
        auto* written = new BoardLabel(shortDate(ymdOfMillis(note->at)) + u"에 적어 둔 기록"_s, ncd::kHintPx);
        written->setObjectName(u"composer-written"_s);
        written->setTone(BoardLabel::Tone::mutedInk);
        when->addWidget(written);
    }
    when->addStretch(1);
    body->addLayout(when);

    body->addSpacing(ncd::kSectionGap);
    m_whoHeading->setObjectName(u"composer-who"_s);
    body->addWidget(m_whoHeading);
    // A tap replaces the chosen student, so only one student is ever chosen.
    connect(m_students, &NamePills::tapped, this, &NoteComposer::pickStudent);
    body->addWidget(m_students);

    body->addSpacing(ncd::kSectionGap);
    body->addWidget(ncd::heading(u"무슨 일"_s));
    QList<PillChoice::Option> kinds;
    for (const NoteKindInfo& info : noteKinds())
        kinds.append({info.id, info.mark + u' ' + info.label});
    m_kinds->setOptions(kinds, u"composer-kind-"_s);
    // A second loop is needed because pill(id) only exists after setOptions has built the pills.
    for (const NoteKindInfo& info : noteKinds())
        m_kinds->pill(info.id)->setColor(QColor::fromRgba(info.colour));
    // Choosing the conflict kind makes refresh show the side box.
    connect(m_kinds, &PillChoice::picked, this, [this](const QString& kind) {
        m_kind = kind;
        refresh();
    });
    body->addWidget(m_kinds);

    body->addSpacing(ncd::kSectionGap);
    body->addWidget(ncd::heading(u"한 줄 메모 (안 적어도 됩니다)"_s));
    m_text->setObjectName(u"composer-text"_s);
    m_text->setPlaceholderText(u"예) 친구 자리 정리를 도와줌"_s);
    m_text->setMaximumWidth(ncd::kTextFieldMaxWidth);
    // The text field is left out of refresh; it keeps its own text, which is read only in save.
    m_text->setText(note ? note->text : QString());
    m_text->installEventFilter(this);
    body->addWidget(m_text);

    body->addSpacing(ncd::kSectionGap);
    body->addWidget(ncd::heading(u"함께 있던 친구 (안 골라도 됩니다)"_s));
    connect(m_withPills, &NamePills::tapped, this, &NoteComposer::toggleWith);
    body->addWidget(m_withPills);

    auto* sides = new QVBoxLayout(m_sideBox);
    sides->setContentsMargins(0, ncd::kSectionGap, 0, 0);
    sides->setSpacing(ncd::kHeadingGap);
    sides->addWidget(ncd::heading(u"누가 어느 쪽인가요? (안 정해도 됩니다)"_s));
    auto* sideHint = new BoardLabel(u"피해 쪽·가해 쪽 모두 여러 명을 고를 수 있어요. 다시 누르면 표시가 풀리고, "
                                    u"반대쪽을 누르면 그쪽으로 옮겨 갑니다."_s,
                                    ncd::kHintPx);
    sideHint->setTone(BoardLabel::Tone::mutedInk);
    sideHint->setMaxLines(3);
    sides->addWidget(sideHint);
    // Both side boxes are built the same way; the side decides the title, the colour and which
    // NamePills the box holds.
    for (const NoteSide side : {NoteSide::harmed, NoteSide::caused}) {
        auto* box = new RoundedPanel(ncd::kSideBoxRadius,
                                     QMargins(ncd::kSideBoxInset, ncd::kSideBoxInset, ncd::kSideBoxInset, ncd::kSideBoxInset),
                                     RoundedPanel::Fill::surface);
        auto* title = new BoardLabel(noteSideLabel(side) + u" 쪽"_s, ncd::kHeadingPx);
        title->setColor(ncd::sideColour(side));
        box->column()->setSpacing(ncd::kHeadingGap);
        box->column()->addWidget(title);
        NamePills* pills = side == NoteSide::harmed ? m_harmed : m_caused;
        pills->setColor(ncd::sideColour(side));
        // side is captured by value, so each box reports its own side.
        connect(pills, &NamePills::tapped, this, [this, side](const QString& name) { pickSide(name, side); });
        box->column()->addWidget(pills);
        sides->addWidget(box);
    }
    body->addWidget(m_sideBox);
    body->addStretch(1);
    m_shell->setBody(plainScrollArea(column));

    // Fills every name pill set and runs refresh for the first time; the day pill text, the
    // subtitle and the save state are first set here.
    setRoster(setup.roster);
    // The text field gets focus, so typing and Enter work at once.
    m_text->setFocus();
}

// Only the pill names change; m_student, m_with and m_sides keep whatever they hold, even names
// that are no longer on the roster.
void NoteComposer::setRoster(const QStringList& roster) {
    m_setup.roster = roster;
    m_students->setNames(roster);
    m_harmed->setNames(roster);
    m_caused->setNames(roster);
    refresh();
}

void NoteComposer::refresh() {
    // Whether a student is chosen drives the subtitle, the save button and the heading's warning
    // colour.
    const bool chosen = !m_student.isEmpty();
    m_shell->setSubtitle(chosen ? u"누구 → 무슨 일 → 한 줄. 엔터를 치면 그대로 담깁니다"_s
                                : u"먼저 누구 이야기인지 골라 주세요"_s);
    m_save->setEnabled(chosen);
    m_dayPill->setText(u"📅 "_s + shortDate(m_ymd));
    m_dayPill->updateGeometry();
    // The "오늘로" pill only appears once the chosen day differs from today.
    m_todayPill->setVisible(m_ymd != m_setup.today);
    m_whoHeading->setText(chosen ? u"누구"_s : u"누구 — 아직 안 골랐어요"_s);
    m_whoHeading->setColor(chosen ? std::nullopt : std::optional(QColor::fromRgba(kWarningRed)));

    QHash<QString, QString> marks;
    QSet<QString> harmed;
    QSet<QString> caused;
    // Each name that has a side gets that side's mark as a suffix on its student pill. The names
    // are also split into one set per side for the two boxes.
    for (const auto& [name, side] : m_sides) {
        marks.insert(name, noteSideMark(side));
        (side == NoteSide::harmed ? harmed : caused).insert(name);
    }
    m_students->setSuffixes(marks);
    m_students->setSelected(chosen ? QSet<QString>{m_student} : QSet<QString>());
    m_kinds->setSelected(m_kind);

    // The with-list offers everyone except the chosen student: roster A, B, C with student B shows
    // A and C. m_with may still hold B; save drops B.
    QStringList others = m_setup.roster;
    others.removeAll(m_student);
    m_withPills->setNames(others);
    m_withPills->setSelected(QSet<QString>(m_with.begin(), m_with.end()));
    m_harmed->setSelected(harmed);
    m_caused->setSelected(caused);
    // Sides are kept in m_sides when the kind changes, so switching back to conflict restores
    // them; save discards them for other kinds.
    m_sideBox->setVisible(m_kind == ncd::kConflict);
}

void NoteComposer::pickStudent(const QString& name) {
    m_student = name;
    refresh();
}

// removeOne returns false when the name is absent, so one tap adds the name and a second tap
// removes it.
void NoteComposer::toggleWith(const QString& name) {
    if (!m_with.removeOne(name))
        m_with.append(name);
    refresh();
}

// Tapping the same side again clears the mark; tapping the other side moves the name there,
// because insert replaces the old side. Example: A is harmed, a tap on A under caused leaves A
// caused.
void NoteComposer::pickSide(const QString& name, NoteSide side) {
    const NoteSide* marked = m_sides.find(name);
    if (marked && *marked == side)
        m_sides.remove(name);
    else
        m_sides.insert(name, side);
    // Anyone given a side, except the chosen student, is also added to the with-list so that save
    // keeps the side. Clearing the mark leaves the name in the with-list.
    if (name != m_student && !m_with.contains(name))
        m_with.append(name);
    refresh();
}

// The allowed range runs from 1 January of the previous year to 1 January of the next year. It is
// then widened to include the shown day.
void NoteComposer::pickDay() {
    const QDate today = dateOfYmdDate(m_setup.today);
    QDate first(today.year() - 1, 1, 1);
    QDate last(today.year() + 1, 1, 1);
    // An old note keeps its day: the calendar widens to it rather than moving it.
    const QDate shown = isDayText(m_ymd) ? dateOfYmdDate(m_ymd) : today;
    first = std::min(first, shown);
    last = std::max(last, shown);
    DatePickerRequest request{.initial = shown, .first = first, .last = last, .helpText = u"언제 있었던 일인가요"_s};
    // The picker can answer after the form has closed; the QPointer turns that answer into a
    // no-op.
    openDatePicker(this, request, [self = QPointer(this)](const QDate& day) {
        if (self) {
            self->m_ymd = ymdOf(day);
            self->refresh();
        }
    });
}

// Does nothing without a student. The student is removed from the with-list, which the with pills
// can leave behind after the student changes.
void NoteComposer::save() {
    if (m_student.isEmpty())
        return;
    QStringList with = m_with;
    with.removeAll(m_student);
    NoteSides sides;
    // Sides are kept only for a conflict, and only for the student or names still in the
    // with-list. Example: A marked caused and then untoggled from the with-list loses that side.
    if (m_kind == ncd::kConflict) {
        for (const auto& [name, side] : m_sides) {
            if (name == m_student || with.contains(name))
                sides.insert(name, side);
        }
    }
    const NoteDraft draft{.student = m_student,
                          .kind = m_kind,
                          .text = m_text->text(),
                          .ymd = m_ymd,
                          .withStudents = with,
                          .sides = sides};
    // The callbacks are copied, since onSave or onCancel may destroy this form while they run.
    const Callbacks callbacks = m_callbacks;
    if (callbacks.onSave)
        callbacks.onSave(draft);
    if (callbacks.onCancel)
        callbacks.onCancel();
}

// Only m_text is watched. Input method events keep m_preedit current, and Enter or Return is
// consumed after saving, so the line edit never sees it.
bool NoteComposer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text) {
        if (event->type() == QEvent::InputMethod) {
            const auto* input = static_cast<QInputMethodEvent*>(event);
            // Each input method event replaces the stored preedit, including with an empty string
            // once the input method commits.
            m_preedit = input->preeditString();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // A syllable still being composed belongs to the text: commit it before saving.
                if (!m_preedit.isEmpty()) {
                    // A synthetic commit event puts the pending syllable into m_text, so save
                    // reads it with the rest of the text.
                    QInputMethodEvent commit;
                    commit.setCommitString(m_preedit);
                    m_preedit.clear();
                    QCoreApplication::sendEvent(m_text, &commit);
                }
                save();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace veltro
