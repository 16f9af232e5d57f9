/*
 * Shows a class's list of assignments (roles or clubs) and turns every tap into a call on its
 * Callbacks; it never changes the list itself. The host pushes state through setInputs, which
 * skips equal inputs and otherwise runs refresh: the summary line, the state of the bulk pills,
 * the unassigned note, then refreshRows and refreshHistory. Rows are AssignmentRow widgets kept in
 * m_rowById across refreshes. At most one row is open, tracked by m_openId, which refresh drops
 * when its assignment is gone. The add box keeps its own count in m_nextCount, and the past-terms
 * panel is rebuilt from nothing each time it is shown.
 */
#include "features/roles/assignment_editor.h"

#include "core/logic/calendar/time.h"
#include "core/logic/classroom/random_source.h"
#include "core/logic/classroom/roster.h"
#include "core/print/class_sheets.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/pill.h"
#include "features/common/flow_layout.h"
#include "features/common/rounded_panel.h"
#include "features/common/screen_services.h"
#include "features/tools/tool_shell.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace veltro {

namespace assignment_editor_detail {

// Point sizes given to BoardLabel for the summary, for the note and empty hint, and for the
// history lines; historyNameWidth fixes the name column of the history so the role lists line up.
constexpr qreal summarySize = 20;
constexpr qreal noteSize = 16;
constexpr qreal historySize = 16;
constexpr int historyNameWidth = 90;
// Pixel spacing between pills, rows and the add box; the outer column uses it plus 4.
constexpr int gap = 10;


} // namespace assignment_editor_detail

using namespace assignment_editor_detail;

// Builds the whole column once: summary with print pill, the wrapping bulk pills, the unassigned
// note, the row list, the add box, the history toggle and panel, and the empty hint, all inside a
// plain scroll area. Widgets made here without a parent get one when added to the layouts. The
// closing refresh makes the first paint match the default Inputs.
AssignmentEditor::AssignmentEditor(const EditorLabels& labels, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_labels(labels), m_callbacks(std::move(callbacks)), m_summary(new BoardLabel({}, summarySize)),
      m_print(new ToolPill(u"A4로 인쇄 · PDF 저장"_s)), m_bulk(new QWidget), m_autoAssign(new ToolPill(u"빈자리 자동 배정"_s)),
      m_record(new ToolPill(u"이번 배정 기록하기"_s)), m_clear(new ToolPill(u"배정 지우기"_s)),
      m_note(new BoardLabel({}, noteSize)), m_rows(new QVBoxLayout), m_name(new InlineField({}, labels.nameHint, {})),
      m_count(new CountBox([this](qint64 count) {
          // The CountBox only reports a clamped value and does not change its own display, so the
          // editor stores it as the count for the next added assignment and echoes it back.
          m_nextCount = count;
          m_count->setValue(count);
      })),
      m_pastButton(new ToolPill({})), m_past(new QWidget), m_empty(new BoardLabel({}, noteSize)) {
    setObjectName(u"assignment-editor"_s);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(gap + 4);

    auto* summary = new QHBoxLayout;
    m_summary->setObjectName(u"assignment-summary"_s);
    m_summary->setTone(BoardLabel::Tone::mutedInk);
    m_summary->setMaxLines(2);
    summary->addWidget(m_summary, 1);
    m_print->setObjectName(u"assignment-print"_s);
    m_print->setSelected(true);
    summary->addWidget(m_print);
    column->addLayout(summary);

    auto* bulk = new FlowLayout(m_bulk, gap, gap);
    bulk->setContentsMargins(0, 0, 0, 0);
    m_autoAssign->setObjectName(u"assignment-auto"_s);
    m_record->setObjectName(u"assignment-record"_s);
    m_clear->setObjectName(u"assignment-clear"_s);
    m_note->setObjectName(u"assignment-note"_s);
    m_note->setMaxLines(3);
    for (QWidget* w : std::initializer_list<QWidget*>{m_autoAssign, m_record, m_clear})
        bulk->addWidget(w);
    column->addWidget(m_bulk);
    // The names of those still without one wrap under the buttons, never cut off.
    column->addWidget(m_note);

    m_rows->setSpacing(gap);
    column->addLayout(m_rows);

    auto* add = new QHBoxLayout;
    add->setSpacing(gap);
    m_name->setObjectName(u"assignment-add-name"_s);
    add->addWidget(m_name, 1);
    m_count->setObjectName(u"assignment-add-count"_s);
    // Syncs the box's stored value with m_nextCount; the box's steps start from its stored value,
    // so without this the first tap would not start from 1.
    m_count->setValue(m_nextCount);
    add->addWidget(m_count);
    auto* put = new ToolPill(u"넣기"_s);
    put->setObjectName(u"assignment-add"_s);
    put->setSelected(true);
    add->addWidget(put);
    column->addLayout(add);

    m_pastButton->setObjectName(u"assignment-history"_s);
    column->addWidget(m_pastButton, 0, Qt::AlignLeft);
    m_past->setObjectName(u"assignment-past"_s);
    // The layout is owned by m_past and reached later only through m_past->layout(), which
    // refreshHistory empties with discardItems on every call.
    new QVBoxLayout(m_past);
    m_past->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_past);
    m_empty->setObjectName(u"assignment-empty"_s);
    m_empty->setTone(BoardLabel::Tone::mutedInk);
    m_empty->setMaxLines(3);
    // Shown only while the list is empty; the noun comes from the labels, so one hint serves both
    // the role and the club editor.
    m_empty->setText(m_labels.noun +
                     u"을 넣으면 A4 한 장짜리 표로 뽑을 수 있어요. 인쇄 창에서 \"PDF로 저장\"을 고르면 PDF가 됩니다."_s);
    column->addWidget(m_empty);
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(plainScrollArea(content));

    connect(m_print, &QAbstractButton::clicked, this, &AssignmentEditor::print);
    // Hands the current list, the roster lines and the shared random source to autoAssign and
    // passes its result to the host; refresh enables this pill only when there are assignments and
    // unassigned students.
    connect(m_autoAssign, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.setAssignments)
            m_callbacks.setAssignments(autoAssign(m_inputs.assignments, m_inputs.students, sharedRandom()));
    });
    connect(m_record, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.confirmRoleTerm)
            m_callbacks.confirmRoleTerm();
    });
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        // Clearing keeps every assignment with its name, count and other fields, empties only its
        // members, then replaces the whole list in one setAssignments call.
        QList<Assignment> cleared = m_inputs.assignments;
        for (Assignment& a : cleared)
            a = a.copyWith({.members = QStringList{}});
        if (m_callbacks.setAssignments)
            m_callbacks.setAssignments(cleared);
    });
    // Enter in the name field and the add pill both go through submit, which ignores a blank name.
    connect(m_name, &QLineEdit::returnPressed, this, &AssignmentEditor::submit);
    connect(put, &QAbstractButton::clicked, this, &AssignmentEditor::submit);
    // Opening or closing the history rebuilds only the history panel, not the rows.
    connect(m_pastButton, &QAbstractButton::clicked, this, [this] {
        m_showPast = !m_showPast;
        refreshHistory();
    });
    refresh();
}

// Skipping equal inputs avoids rebuilding the history panel and pushing inputs into every row on
// each host update.
void AssignmentEditor::setInputs(const Inputs& inputs) {
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    refresh();
}

QString AssignmentEditor::summaryText() const {
    return m_summary->text();
}

QString AssignmentEditor::noteText() const {
    // isVisibleTo(this) checks visibility relative to the editor, so the note reads as empty when
    // refresh hid it, even before the editor itself is on screen.
    return m_note->isVisibleTo(this) ? m_note->text() : QString();
}

void AssignmentEditor::refresh() {
    const QList<Assignment>& list = m_inputs.assignments;
    const QStringList names = namesOf(m_inputs.students);
    const QStringList free = unassignedStudents(m_inputs.students, list);
    // True when at least one assignment has a member; it gates both the record and clear pills,
    // since with no members there is nothing to record or clear.
    const bool somebody = std::any_of(list.cbegin(), list.cend(), [](const Assignment& a) { return !a.members.isEmpty(); });
    // For example 3 assignments, totalSlots of 4 and 25 roster names give the noun followed by 3,
    // 4 and 25 in that order.
    m_summary->setText(m_labels.noun + u' ' + QString::number(list.size()) + u"개 · 정원 "_s +
                       QString::number(totalSlots(list)) + u"명 / 명단 "_s + QString::number(names.size()) + u'명');
    m_print->setEnabled(!list.isEmpty());
    // With no roster names none of the bulk actions apply, so the whole flow of pills is hidden.
    m_bulk->setVisible(!names.isEmpty());
    // The note needs a roster and either someone unassigned or at least one assignment; with a
    // roster, no assignments and nobody free it stays hidden.
    const bool noteShown = !names.isEmpty() && (!free.isEmpty() || !list.isEmpty());
    m_autoAssign->setEnabled(!list.isEmpty() && !free.isEmpty());
    // The record pill needs both the confirm callback and a roleTerms value; without either it is
    // hidden rather than disabled.
    m_record->setVisible(bool(m_callbacks.confirmRoleTerm) && m_inputs.roleTerms.has_value());
    m_record->setText(m_inputs.alreadyRecorded ? u"기록해 뒀어요"_s : u"이번 배정 기록하기"_s);
    // Once recorded, the pill shows its done text and stays disabled until the host sends
    // alreadyRecorded as false again.
    m_record->setEnabled(somebody && !m_inputs.alreadyRecorded);
    m_clear->setEnabled(somebody);
    // With free students the note gives their count and comma-joined names, e.g. two free show 2
    // and both names; otherwise it shows a done sentence in the accent colour.
    // setColor(std::nullopt) undoes that accent so the muted tone shows again.
    if (!free.isEmpty()) {
        m_note->setText(u"아직 안 맡은 아이 "_s + QString::number(free.size()) + u"명 — "_s + free.join(u", "_s));
        m_note->setColor(std::nullopt);
        m_note->setTone(BoardLabel::Tone::mutedInk);
    } else {
        m_note->setText(u"모두 하나씩 맡았어요"_s);
        m_note->setColor(BoardTheme::of(this).palette.accent);
    }
    m_note->setVisible(noteShown);
    m_empty->setVisible(list.isEmpty());
    // Drops an open id whose assignment was removed, so no row is marked open and a later tap on
    // free space does not act on an id that is gone.
    if (m_openId && std::none_of(list.cbegin(), list.cend(), [&](const Assignment& a) { return a.id == *m_openId; }))
        m_openId.reset();
    refreshRows();
    refreshHistory();
}

void AssignmentEditor::refreshRows() {
    const QList<Assignment>& list = m_inputs.assignments;
    // held and past are computed once here and shared by every row, which uses them to mark its
    // member chips.
    const OrderedMap<QString, QStringList> held = assignmentMap(list);
    const OrderedMap<QString, QList<PastRole>> past =
        m_inputs.roleTerms ? pastRolesByStudent(*m_inputs.roleTerms) : OrderedMap<QString, QList<PastRole>>();
    const QStringList names = namesOf(m_inputs.students);
    // Rows are kept by id, so an open row keeps what is typed in it while the list changes.
    QHash<QString, AssignmentRow*> kept = m_rowById;
    // m_rowById is rebuilt in list order below; whatever is still in kept afterwards belongs to
    // removed assignments.
    m_rowById.clear();
    // Deleting a QLayoutItem that wraps a widget frees only the item, so the kept rows survive and
    // are re-added in the new order.
    while (QLayoutItem* item = m_rows->takeAt(0))
        delete item;
    for (const Assignment& a : list) {
        AssignmentRow* row = kept.take(a.id);
        if (row == nullptr) {
            // The callbacks capture the id by value rather than the Assignment, so they stay right
            // when the assignment's other fields change.
            const QString id = a.id;
            row = new AssignmentRow(m_labels, {.onToggleOpen = [this, id] { toggleOpen(id); },
                                               .onUpdate =
                                                   [this, id](const AssignmentUpdate& update) {
                                                       if (m_callbacks.updateAssignment)
                                                           m_callbacks.updateAssignment(id, update);
                                                   },
                                               .onRemove =
                                                   [this, id] {
                                                       if (m_callbacks.removeAssignment)
                                                           m_callbacks.removeAssignment(id);
                                                   },
                                               .onToggleMember =
                                                   [this, id](const QString& student) {
                                                       if (m_callbacks.toggleAssignmentMember)
                                                           m_callbacks.toggleAssignmentMember(id, student);
                                                   }});
        }
        // The row skips its own work when these inputs equal its last ones and its open state
        // already matches.
        row->setInputs({a, names, held, past, m_inputs.roleTerms.has_value(), m_openId == a.id});
        m_rows->addWidget(row);
        m_rowById.insert(a.id, row);
    }
    // Rows of removed assignments are hidden at once and deleted on a later event-loop pass, so a
    // removal started from that row's own delete button can return before the row is destroyed.
    for (AssignmentRow* gone : std::as_const(kept)) {
        gone->hide();
        gone->deleteLater();
    }
}

void AssignmentEditor::refreshHistory() {
    const bool any = m_inputs.roleTerms && !m_inputs.roleTerms->isEmpty();
    m_pastButton->setVisible(any);
    // Forces the panel closed when there are no terms, so it does not reopen by itself when terms
    // come back.
    m_showPast = m_showPast && any;
    // With 4 recorded terms the closed button shows 4 inside its expand text; the open button
    // shows the fold text.
    m_pastButton->setText(m_showPast ? u"지난 기록 접기"_s
                                     : u"지난 기록 "_s + QString::number(any ? m_inputs.roleTerms->size() : 0) +
                                           u"번 펼치기"_s);
    m_pastButton->setSelected(m_showPast);
    // The panel is emptied on every call and refilled only when shown, so a closed history holds
    // no widgets.
    discardItems(m_past->layout());
    m_past->setVisible(m_showPast);
    if (!m_showPast)
        return;
    auto* terms = new QWidget;
    auto* flow = new FlowLayout(terms, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    QList<RoleTerm> newest = *m_inputs.roleTerms;
    // Newest first by ymd; stable_sort keeps terms of the same day in their stored order.
    std::stable_sort(newest.begin(), newest.end(), [](const RoleTerm& a, const RoleTerm& b) { return a.ymd > b.ymd; });
    for (const RoleTerm& term : newest) {
        auto* chip = new Pill(monthDayLabel(term.ymd) + u" · "_s + QString::number(term.entries.size()) + u"가지"_s +
                              (m_callbacks.removeRoleTerm ? u"  ✕"_s : QString()));
        chip->setObjectName(u"role-term-"_s + term.id);
        // Without removeRoleTerm the chips show no cross and a tap on them does nothing.
        if (m_callbacks.removeRoleTerm) {
            const QString id = term.id;
            connect(chip, &QAbstractButton::clicked, this, [this, id] { m_callbacks.removeRoleTerm(id); });
        }
        flow->addWidget(chip);
    }
    m_past->layout()->addWidget(terms);
    // Then one line per roster name listing its past roles with their dates, or a muted
    // placeholder when it has none.
    const OrderedMap<QString, QList<PastRole>> past = pastRolesByStudent(*m_inputs.roleTerms);
    for (const QString& name : namesOf(m_inputs.students)) {
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        auto* who = new BoardLabel(name, historySize);
        who->setFixedWidth(historyNameWidth);
        row->addWidget(who);
        QStringList roles;
        for (const PastRole& r : past.value(name))
            roles << r.role + u" ("_s + monthDayLabel(r.ymd) + u')';
        auto* what = new BoardLabel(roles.isEmpty() ? u"아직 기록이 없어요"_s : roles.join(u" · "_s), historySize);
        if (roles.isEmpty())
            what->setTone(BoardLabel::Tone::mutedInk);
        // An ignored width lets a long roles line shrink with the editor instead of forcing it
        // wider.
        what->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(what, 1);
        m_past->layout()->addWidget(line);
    }
}

// A blank or whitespace-only name adds nothing; otherwise the name goes out untrimmed with the
// current count and an empty detail. m_nextCount is kept, so several assignments of the same size
// can be added in a row.
void AssignmentEditor::submit() {
    if (m_name->text().trimmed().isEmpty())
        return;
    if (m_callbacks.addAssignment)
        m_callbacks.addAssignment(m_name->text(), m_nextCount, {});
    m_name->clear();
    m_name->setFocus();
}

void AssignmentEditor::toggleOpen(const QString& id) {
    // Tapping the open row closes it; tapping another opens that one and closes the first, because
    // only one id is kept.
    m_openId = m_openId == id ? std::nullopt : std::optional(id);
    refreshRows();
}

void AssignmentEditor::print() {
    // Prints from the current inputs with the clock of the screen services; only a failure is
    // reported, as its error sentence through onSay.
    const Result<QString> printed = printRoles(m_inputs.classLabel, m_inputs.todayLabel, m_inputs.assignments,
                                               m_labels.printTitle, *ScreenServices::of(this).clock);
    if (!printed && m_callbacks.onSay)
        m_callbacks.onSay(printed.error());
}

void AssignmentEditor::mousePressEvent(QMouseEvent* event) {
    // Accepting the left press is what makes Qt deliver the matching release here; presses of
    // other buttons pass on.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void AssignmentEditor::mouseReleaseEvent(QMouseEvent* event) {
    // A tap on the free space of the editor closes the open row.
    if (event->button() == Qt::LeftButton && m_openId) {
        m_openId.reset();
        refreshRows();
    }
}

} // namespace veltro
