/*
 * Hosts the behaviour records behind a gate. While locked, only LockGate is shown. Once the unlock
 * callback accepts the typed code, the gate is torn down and a ToolShell page is built with view
 * pills, an add pill and one view at a time. setInputs stores each new set of inputs: while locked
 * it only rebuilds the gate when lockSet changes, and while unlocked it pushes them into the
 * current view through applyInputs. The span, the chosen student and the current view live here
 * and are handed to whichever view is shown, so they survive view switches. The note composer
 * takes the page's place while open, and only one exists at a time.
 */
#include "features/records/records_tool.h"

#include "core/logic/classroom/roster.h"
#include "core/logic/records/behaviour.h"
#include "core/logic/records/student_report.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "features/common/rounded_panel.h"
#include "features/records/note_composer.h"
#include "features/records/record_rows.h"
#include "features/records/records_class_table.h"
#include "features/records/records_pairings.h"
#include "features/records/records_student_view.h"
#include "features/tools/tool_shell.h"

#include <QBoxLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace veltro {

namespace records_tool_detail {

const QString kTitle = u"행동 기록"_s;
const QString kWrongCode = u"비밀번호가 맞지 않아요."_s;
constexpr int kGateMaxWidth = 700;
constexpr int kGateRadius = 20;
constexpr int kGateInset = 28;
constexpr int kCodeWidth = 260;
constexpr int kNewCodeWidth = 220;
constexpr qreal kLockPx = 48;
constexpr qreal kQuestionPx = 24;
constexpr qreal kWarningPx = 16;
constexpr qreal kSmallPx = 14;
constexpr qreal kHintPx = 18;

// A field for a code: typed characters show as "•", nothing of it leaves the field but through the callbacks.
QLineEdit* codeField(const QString& key, const QString& hint, int width) {
    auto* field = new QLineEdit;
    field->setObjectName(key);
    field->setPlaceholderText(hint);
    field->setEchoMode(QLineEdit::Password);
    field->setAlignment(Qt::AlignCenter);
    field->setFixedWidth(width);
    // With no context menu the field offers no copy, paste or select-all menu over the masked
    // text.
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setStyleSheet(u"QLineEdit { lineedit-password-character: 8226; }"_s);
    return field;
}

BoardLabel* centred(const QString& text, qreal px, int lines = 1) {
    auto* label = new BoardLabel(text, px);
    label->setAlignment(Qt::AlignCenter);
    label->setMaxLines(lines);
    return label;
}

struct ViewInfo {
    RecordsTool::View view;
    QString key;
    QString label;
};

// The order of this list is the order of m_viewPills; applyInputs matches pill i to viewInfos()[i]
// by position.
const QList<ViewInfo>& viewInfos() {
    static const QList<ViewInfo> infos{{RecordsTool::View::klass, u"klass"_s, u"반별"_s},
                                       {RecordsTool::View::student, u"student"_s, u"개인별"_s},
                                       {RecordsTool::View::pairings, u"pairings"_s, u"자리·모둠 기록"_s},
                                       {RecordsTool::View::apart, u"apart"_s, u"떨어뜨릴 친구"_s}};
    return infos;
}

} // namespace records_tool_detail

namespace rtd = records_tool_detail;

// The gate: a warning, the code when a lock is set, and the control that sets, changes or removes the lock.
class RecordsTool::LockGate final : public QWidget {
public:
    // lockSet decides whether the code field and the wrong-code label exist at all; without them
    // typedCode returns an empty string, and the open pill passes that to the unlock callback.
    LockGate(RecordsTool* owner, bool lockSet) : tool(owner) {
        setObjectName(u"records-gate"_s);
        auto* shell = new ToolShell(rtd::kTitle);
        shell->setEmbedded(true);
        shell->setClosable(false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(shell);

        auto* box = new RoundedPanel(rtd::kGateRadius,
                                     QMargins(rtd::kGateInset, rtd::kGateInset, rtd::kGateInset, rtd::kGateInset));
        box->setMaximumWidth(rtd::kGateMaxWidth);
        QVBoxLayout* column = box->column();
        column->setSpacing(14);
        column->addWidget(rtd::centred(u"🔒"_s, rtd::kLockPx));
        column->addWidget(rtd::centred(u"확인하시겠습니까?"_s, rtd::kQuestionPx));
        column->addWidget(
            rtd::centred(u"아이들의 칭찬·다툼·훈계 기록이 이름과 함께 나옵니다.\n교실 화면에 그대로 비칠 수 있으니 "
                         u"확인하고 여세요."_s,
                         rtd::kWarningPx, 3));
        if (lockSet) {
            code = rtd::codeField(u"records-code"_s, u"비밀번호"_s, rtd::kCodeWidth);
            // Any edit hides the wrong-code message, so it never stands beside a new attempt.
            connect(code, &QLineEdit::textEdited, this, [this] { tool->setWrong(false); });
            // Enter in the field does the same as the open pill.
            connect(code, &QLineEdit::returnPressed, owner, &RecordsTool::openGate);
            column->addWidget(code, 0, Qt::AlignHCenter);
            wrong = rtd::centred(rtd::kWrongCode, rtd::kSmallPx);
            wrong->setObjectName(u"records-wrong"_s);
            wrong->setColor(QColor::fromRgba(kWarningRed));
            // Starts hidden; RecordsTool::setWrong shows it through showWrong.
            wrong->hide();
            column->addWidget(wrong);
        }
        auto* open = new ToolPill(lockSet ? u"열기"_s : u"네, 열겠습니다"_s);
        open->setObjectName(u"records-open"_s);
        open->setSelected(true);
        connect(open, &QAbstractButton::clicked, owner, &RecordsTool::openGate);
        column->addWidget(open, 0, Qt::AlignHCenter);

        // The lock control: folded to one text button until the teacher asks for it.
        auto* toggle = new ToolPill(lockSet ? u"비밀번호 바꾸기·풀기"_s : u"비밀번호 걸기"_s);
        toggle->setObjectName(u"records-lock-toggle"_s);
        column->addWidget(toggle, 0, Qt::AlignHCenter);
        unfolded = new QWidget;
        auto* lockColumn = new QVBoxLayout(unfolded);
        lockColumn->setContentsMargins(0, 0, 0, 0);
        lockColumn->addWidget(rtd::centred(
            u"아이들이 실수로 여는 것을 막는 간이 잠금입니다. 비우고 저장하면 잠금이 풀립니다."_s, rtd::kSmallPx, 2));
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        newCode = rtd::codeField(u"records-new-code"_s, u"새 비밀번호"_s, rtd::kNewCodeWidth);
        row->addWidget(newCode);
        auto* save = new ToolPill(u"저장"_s);
        save->setObjectName(u"records-lock-save"_s);
        save->setSelected(true);
        row->addWidget(save);
        row->addStretch(1);
        lockColumn->addLayout(row);
        unfolded->hide();
        column->addWidget(unfolded);
        connect(toggle, &QAbstractButton::clicked, this, [this, toggle] {
            toggle->hide();
            unfolded->show();
            newCode->setFocus();
        });
        // The new code is read and its field cleared before the panel folds back. saveLock then
        // takes the current code from the upper code field, so with a lock set the current code
        // must be typed there before saving.
        connect(save, &QAbstractButton::clicked, this, [this, toggle] {
            const QString typed = newCode->text();
            newCode->clear();
            unfolded->hide();
            toggle->show();
            tool->saveLock(typed);
        });

        auto* body = new QWidget;
        auto* centring = new QVBoxLayout(body);
        centring->setContentsMargins(0, 0, 0, 0);
        centring->addStretch(1);
        centring->addWidget(box, 0, Qt::AlignHCenter);
        // A stretch of 1 above and 2 below sets the box a third of the free height down instead of
        // centred.
        centring->addStretch(2);
        shell->setBody(body);
        if (code)
            code->setFocus();
    }

    [[nodiscard]] QString typedCode() const { return code ? code->text() : QString(); }
    void clearCode() {
        if (code)
            code->clear();
    }
    void showWrong(bool shown) {
        if (wrong)
            wrong->setVisible(shown);
    }

    RecordsTool* tool = nullptr;
    QLineEdit* code = nullptr;
    BoardLabel* wrong = nullptr;
    QWidget* unfolded = nullptr;
    QLineEdit* newCode = nullptr;
};

// The gate built here uses the inputs held at construction; setInputs rebuilds it if lockSet later
// differs.
RecordsTool::RecordsTool(Callbacks callbacks, bool unlocked, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_unlocked(unlocked), m_layout(new QVBoxLayout(this)) {
    setObjectName(u"records-tool"_s);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (m_unlocked)
        buildPage();
    else
        buildGate();
}

RecordsTool::~RecordsTool() = default;

NoteComposer* RecordsTool::composer() const {
    return m_composer;
}

QStringList RecordsTool::roster() const {
    return namesOf(m_inputs.students);
}

// Every part goes into this one layout; callers retire or hide the previous part so only one is
// visible.
void RecordsTool::show(QWidget* part) {
    m_layout->addWidget(part);
    part->show();
}

// m_wrong is kept apart from the gate so the message state can be restored after setInputs
// rebuilds it.
void RecordsTool::setWrong(bool wrong) {
    m_wrong = wrong;
    if (m_gate)
        m_gate->showWrong(wrong);
}

void RecordsTool::buildGate() {
    // Retiring first means a rebuild never leaves two gates. The new gate starts with the message
    // hidden, hence m_wrong is reset.
    retireWidget(m_gate);
    m_gate = new LockGate(this, m_inputs.lockSet);
    m_wrong = false;
    show(m_gate);
}

void RecordsTool::openGate() {
    // Guards against a return press or click arriving after the gate is gone.
    if (!m_gate || m_unlocked)
        return;
    // A missing unlock callback counts as a wrong code.
    const bool opened = m_callbacks.unlock && m_callbacks.unlock(m_gate->typedCode());
    if (!opened) {
        setWrong(true);
        return;
    }
    // On success the typed code is cleared, onUnlock fires, and setUnlocked retires the gate and
    // builds the page.
    m_gate->clearCode();
    setWrong(false);
    if (m_callbacks.onUnlock)
        m_callbacks.onUnlock();
    setUnlocked(true);
}

void RecordsTool::saveLock(const QString& newCode) {
    if (!m_gate)
        return;
    // The current code is cleared from the field whether or not the save succeeds. A refusal, or
    // no setLock callback, shows the wrong-code message.
    const QString current = m_gate->typedCode();
    m_gate->clearCode();
    const bool saved = m_callbacks.setLock && m_callbacks.setLock(current, newCode);
    setWrong(!saved);
}

void RecordsTool::setUnlocked(bool unlocked) {
    // Repeating the current state is a no-op, so nothing is rebuilt.
    if (unlocked == m_unlocked)
        return;
    m_unlocked = unlocked;
    if (unlocked) {
        retireWidget(m_gate);
        buildPage();
    } else {
        // Nothing of the records stays behind the gate, not even hidden.
        retireWidget(m_composer);
        retireWidget(m_page);
        m_editing.reset();
        buildGate();
    }
}

void RecordsTool::setInputs(const Inputs& inputs) {
    // Equal inputs return early, which keeps the views and their scroll untouched.
    if (inputs == m_inputs)
        return;
    // Compared before m_inputs is overwritten.
    const bool lockChanged = inputs.lockSet != m_inputs.lockSet;
    m_inputs = inputs;
    if (!m_unlocked) {
        if (lockChanged) {
            // buildGate clears m_wrong, so the flag is saved and put back to keep the message
            // across the rebuild.
            const bool wrong = m_wrong;
            buildGate();
            setWrong(wrong);
        }
        // While locked, nothing else in the inputs reaches any widget.
        return;
    }
    // The composer's roster is refreshed even while it hides the page.
    if (m_composer)
        m_composer->setRoster(roster());
    applyInputs();
}

void RecordsTool::buildPage() {
    auto* page = new ToolShell(rtd::kTitle);
    page->setObjectName(u"records-page"_s);
    page->setEmbedded(true);
    page->setCloseLabel(u"🔒 잠그기"_s);
    // The close pill locks: onLock fires first, then setUnlocked(false) retires the page and shows
    // the gate.
    connect(page, &ToolShell::closeRequested, this, [this] {
        if (m_callbacks.onLock)
            m_callbacks.onLock();
        setUnlocked(false);
    });
    QList<QWidget*> actions;
    // The pills of a previous page were retired with it, so the list is refilled in viewInfos
    // order.
    m_viewPills.clear();
    for (const rtd::ViewInfo& info : rtd::viewInfos()) {
        auto* pill = new ToolPill(info.label);
        pill->setObjectName(u"records-view-"_s + info.key);
        connect(pill, &QAbstractButton::clicked, this, [this, view = info.view] { setView(view); });
        m_viewPills.append(pill);
        actions.append(pill);
    }
    m_add = new ToolPill(u"＋ 기록 남기기"_s);
    m_add->setObjectName(u"records-add"_s);
    m_add->setSelected(true);
    connect(m_add, &QAbstractButton::clicked, this, [this] { openComposer(std::nullopt, std::nullopt); });
    actions.append(m_add);
    page->setActions(actions);
    m_body = new QWidget;
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    page->setBody(m_body);
    m_page = page;
    show(page);
    showView();
}

void RecordsTool::showView() {
    if (!m_page)
        return;
    // The old view is always retired, so a switch, even to the same view, starts that view fresh.
    retireWidget(m_viewWidget);
    // An empty roster replaces every view with a hint label, recognised later by its object name.
    const bool empty = roster().isEmpty();
    QWidget* view = nullptr;
    if (empty) {
        auto* hint = new BoardLabel(u"머리말의 「명단」에서 아이들 이름을 먼저 넣어 주세요."_s, rtd::kHintPx);
        hint->setObjectName(u"records-no-roster"_s);
        hint->setTone(BoardLabel::Tone::mutedInk);
        hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        view = hint;
    } else {
        switch (m_view) {
        case View::klass:
            view = new RecordsClassTable({.onSpan = [this](RecordSpan span) { setSpan(span); },
                                          .onChoose =
                                              [this](const QString& name) {
                                                  // Choosing a name in the class table sets the choice
                                                  // directly and opens the student view, which
                                                  // applyInputs then fills with that student.
                                                  m_chosen = name;
                                                  setView(View::student);
                                              }});
            break;
        case View::student:
            view = new RecordsStudentView(
                {.onChoose = [this](const QString& name) { choose(name); },
                 .report = {.onSpan = [this](RecordSpan span) { setSpan(span); },
                            .onEditNote = [this](const StudentNote& note) { openComposer(note, std::nullopt); },
                            .onRemoveNote = m_callbacks.onRemoveNote,
                            .onComposeKind = [this](const QString& kind) { openComposer(std::nullopt, kind); },
                            .printSheet = m_callbacks.printSheet}});
            break;
        case View::pairings:
            // These two views forward their callbacks straight to the owner's, with nothing added
            // here.
            view = new PairingsView({.onRemove = m_callbacks.onRemovePairing});
            break;
        case View::apart:
            view = new ApartTab({.onAdd = m_callbacks.onAddApart,
                                 .onSetHow = m_callbacks.onSetApartHow,
                                 .onRemove = m_callbacks.onRemoveApart});
            break;
        }
    }
    m_viewWidget = view;
    m_body->layout()->addWidget(view);
    applyInputs();
}

void RecordsTool::applyInputs() {
    if (!m_page)
        return;
    // With 5 notes, 2 pairings and no apart pairs this reads "기록 5건 · 확정한 자리·모둠 2회"; the apart
    // part appears only when there are pairs.
    QString subtitle = u"기록 "_s + QString::number(m_inputs.notes.size()) + u"건 · 확정한 자리·모둠 "_s +
                       QString::number(m_inputs.pairings.size()) + u'회';
    if (!m_inputs.seatApart.isEmpty())
        subtitle += u" · 떨어뜨릴 친구 "_s + QString::number(m_inputs.seatApart.size()) + u'쌍';
    m_page->setSubtitle(subtitle);
    const QStringList names = roster();
    // Notes cannot be added while the roster is empty.
    m_add->setEnabled(!names.isEmpty());
    for (qsizetype i = 0; i < m_viewPills.size(); ++i)
        m_viewPills[i]->setSelected(rtd::viewInfos()[i].view == m_view);

    // An empty roster shows its hint in place of every view, and a filled one the view again.
    const bool showsHint = m_viewWidget && m_viewWidget->objectName() == u"records-no-roster"_s;
    // When the hint and the roster disagree, showView rebuilds. It calls back here with a widget
    // that matches, so this does not loop.
    if (showsHint != names.isEmpty()) {
        showView();
        return;
    }
    // The cast picks which inputs to pass; the hint label matches none of them and gets nothing.
    if (auto* table = qobject_cast<RecordsClassTable*>(m_viewWidget.data())) {
        table->setInputs({names, m_inputs.notes, m_inputs.pairings, m_inputs.today, m_span});
    } else if (auto* student = qobject_cast<RecordsStudentView*>(m_viewWidget.data())) {
        // A report is built only for a chosen student; the choice may name someone no longer on
        // the roster.
        student->setInputs(names, m_chosen, m_chosen ? std::optional(reportInputs(*m_chosen)) : std::nullopt);
    } else if (auto* pairings = qobject_cast<PairingsView*>(m_viewWidget.data())) {
        pairings->setPairings(m_inputs.pairings);
    } else if (auto* apart = qobject_cast<ApartTab*>(m_viewWidget.data())) {
        apart->setInputs(names, m_inputs.seatApart);
    }
}

// Gathers every source the report needs and builds it for the current span. Notes are filtered to
// this student, while the pairings and apart rules go in whole.
StudentReportView::Inputs RecordsTool::reportInputs(const QString& name) const {
    const ReportSources sources{.attendance = m_inputs.attendance,
                                .homework = m_inputs.homework,
                                .joined = m_inputs.studentJoined,
                                .notes = m_inputs.notes,
                                .pairings = m_inputs.pairings,
                                .passes = m_inputs.passes,
                                .roleTerms = m_inputs.roleTerms,
                                .roles = m_inputs.roles,
                                .students = m_inputs.students,
                                .today = m_inputs.today};
    StudentReportView::Inputs in;
    in.report = buildStudentReport(sources, m_span, name);
    in.notes = notesOf(m_inputs.notes, name);
    in.pairings = m_inputs.pairings;
    in.roster = roster();
    in.today = m_inputs.today;
    in.span = m_span;
    in.passTerm = m_inputs.passTerm;
    for (const PassKind& kind : m_inputs.passKinds)
        in.passKindNames.insert(kind.id, kind.name);
    in.seatApart = m_inputs.seatApart;
    in.classLabel = m_inputs.classLabel;
    in.todayLabel = m_inputs.todayLabel;
    return in;
}

void RecordsTool::setView(View view) {
    // Always rebuilds through showView, even when the view is unchanged.
    m_view = view;
    showView();
}

void RecordsTool::setSpan(RecordSpan span) {
    // The span is kept here and shared by all views; only values are refreshed, with no rebuild.
    m_span = span;
    applyInputs();
}

void RecordsTool::choose(const QString& name) {
    m_chosen = name;
    applyInputs();
}

void RecordsTool::openComposer(std::optional<StudentNote> editing, std::optional<QString> kind) {
    // Ignored with no page or with a composer already open, so at most one composer exists.
    if (!m_page || m_composer)
        return;
    // m_editing tells onSave whether to update an existing note, under its id, or to add the draft
    // as a new one.
    m_editing = editing;
    NoteComposer::Callbacks callbacks;
    callbacks.onSave = [this](const NoteDraft& draft) {
        if (m_editing) {
            const StudentNote changed = m_editing->copyWith({.student = draft.student,
                                                             .kind = draft.kind,
                                                             .text = draft.text,
                                                             .ymd = draft.ymd,
                                                             .withStudents = draft.withStudents,
                                                             .sides = draft.sides});
            if (m_callbacks.onUpdateNote)
                m_callbacks.onUpdateNote(m_editing->id, changed);
        } else if (m_callbacks.onAddNote) {
            m_callbacks.onAddNote(draft);
        }
    };
    // Only an edited note can be deleted from the composer.
    if (editing) {
        callbacks.onDelete = [this] {
            if (m_editing && m_callbacks.onRemoveNote)
                m_callbacks.onRemoveNote(m_editing->id);
        };
    }
    callbacks.onCancel = [this] { closeComposer(); };
    m_composer = new NoteComposer(
        {.roster = roster(), .today = m_inputs.today, .student = m_chosen, .kind = kind, .note = editing},
        std::move(callbacks));
    // The page is hidden, not retired, so its view and state come back unchanged in closeComposer.
    m_page->hide();
    show(m_composer);
}

void RecordsTool::closeComposer() {
    // Clearing m_editing here keeps a later new note from being saved as an update.
    retireWidget(m_composer);
    m_editing.reset();
    if (m_page)
        m_page->show();
}

} // namespace veltro
