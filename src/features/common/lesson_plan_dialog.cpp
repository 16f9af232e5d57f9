/*
 * Builds the lesson-plan dialog for one period and the LessonHooks glue that turns its outcome
 * into LessonChanges for the stored plans. setupFor gathers the period's plan, heading, earlier
 * lessons of the subject and the next period's label. showLessonPlanDialog opens the dialog
 * without blocking and reports result() once, when finished fires. edit chains the two and hands
 * changesFor's map to onChanged. The three buttons end the dialog through finishWith, which stores
 * the edit before accepting or rejecting; closing it any other way leaves result() empty.
 */
#include "features/common/lesson_plan_dialog.h"

#include "core/logic/calendar/time.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// Fixed width of the scrolled column; the dialog is sized 48 wider at the end of the constructor.
constexpr int contentWidth = 520;
constexpr int menuEntryWidth = 420;
constexpr int noteSize = 13;

// Small wrapped hint in noteSize pixels and the placeholder colour, as plain text.
QLabel* mutedNote(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(noteSize);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// Plain text, so a heading or label built from subject names is never read as rich text.
QLabel* plainLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// The fields start from setup.plan when there is one. The past-lesson button, the block-lesson
// checkbox and the delete button appear only when setup supplies past lessons, a next label or a
// plan.
LessonPlanDialog::LessonPlanDialog(const Setup& setup, QWidget* parent)
    : QDialog(parent), m_goal(new QLineEdit), m_activities(new QPlainTextEdit) {
    setObjectName(u"lesson-dialog"_s);
    setWindowTitle(u"🎯 "_s + setup.heading);
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setFixedWidth(contentWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* title = plainLabel(u"🎯 "_s + setup.heading);
    QFont titleFont = title->font();
    // pixelSize() is -1 for a font sized in points, so that case falls back to 20 px; otherwise
    // the title grows by a quarter, e.g. 16 → 20.
    titleFont.setPixelSize(titleFont.pixelSize() > 0 ? titleFont.pixelSize() * 5 / 4 : 20);
    title->setFont(titleFont);
    column->addWidget(title);
    column->addSpacing(12);

    column->addWidget(plainLabel(u"학습 목표"_s));
    m_goal->setObjectName(u"lesson-goal"_s);
    m_goal->setPlaceholderText(u"예: 분수의 덧셈을 할 수 있다"_s);
    m_goal->setText(setup.plan ? setup.plan->goal : QString());
    // Enter in the goal moves on to the activities; it cannot save, because the save button is
    // neither default nor auto-default.
    connect(m_goal, &QLineEdit::returnPressed, m_activities, [this] { m_activities->setFocus(); });
    column->addWidget(m_goal);
    column->addSpacing(16);

    column->addWidget(plainLabel(u"학습 활동"_s));
    m_activities->setObjectName(u"lesson-activities"_s);
    m_activities->setPlaceholderText(u"동기 유발 영상\n모둠 문제 풀기\n정리 퀴즈"_s);
    // One activity per line; on save the text is split back into the list by parseActivities.
    m_activities->setPlainText(setup.plan ? setup.plan->activities.join(u'\n') : QString());
    const int line = m_activities->fontMetrics().lineSpacing();
    // Between 4 and 8 text lines plus 16 px, e.g. a line spacing of 20 gives 96 to 176 px.
    m_activities->setMinimumHeight(4 * line + 16);
    m_activities->setMaximumHeight(8 * line + 16);
    column->addWidget(m_activities);
    column->addWidget(mutedNote(u"한 줄에 하나씩 — 번호는 저절로 붙어요"_s));

    if (!setup.past.isEmpty()) {
        column->addSpacing(12);
        const QString label =
            u"지난 "_s + (setup.subject.isEmpty() ? QString() : setup.subject + u' ') + u"수업 불러오기"_s;
        auto* loadPast = new QPushButton(u"🕘 "_s + label);
        loadPast->setObjectName(u"lesson-load-past"_s);
        auto* menu = new QMenu(loadPast);
        menu->setObjectName(u"lesson-past-menu"_s);
        const QFontMetrics metrics(menu->font());
        for (const PastLesson& past : setup.past) {
            // A past lesson without a goal is named by its first activity, or by nothing when it
            // has no activities either.
            const QString what = past.plan.goal.isEmpty() ? past.plan.activities.value(0) : past.plan.goal;
            const QString text = dateLabel(past.day) + u' ' + QString::number(past.period) + u"교시 · "_s + what;
            QAction* action = menu->addAction(metrics.elidedText(text, Qt::ElideRight, menuEntryWidth));
            // The plan is copied into the lambda so the menu entry does not depend on setup
            // outliving the dialog.
            const LessonPlan plan = past.plan;
            connect(action, &QAction::triggered, this, [this, plan] { load(plan); });
        }
        connect(loadPast, &QPushButton::clicked, menu,
                [loadPast, menu] { menu->popup(loadPast->mapToGlobal(QPoint(0, loadPast->height()))); });
        column->addWidget(loadPast, 0, Qt::AlignLeft);
    }
    // When no next period has a subject, m_alsoNext stays null, which is why the save handler
    // checks it.
    if (setup.nextLabel) {
        column->addSpacing(4);
        m_alsoNext = new QCheckBox(*setup.nextLabel + u"에도 똑같이 (블록 수업)"_s);
        m_alsoNext->setObjectName(u"lesson-also-next"_s);
        column->addWidget(m_alsoNext);
    }
    column->addSpacing(4);
    column->addWidget(mutedNote(u"아이들 화면에는 큰 시계 화면의 「🎯 수업」을 눌러야 보여요."_s));
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* buttons = new QDialogButtonBox;
    if (setup.plan) {
        auto* remove = buttons->addButton(u"지우기"_s, QDialogButtonBox::DestructiveRole);
        remove->setObjectName(u"lesson-delete"_s);
        // Delete ends with an edit whose plan is empty. It still accepts the dialog, and
        // changesFor turns it into removing the period's plan.
        connect(remove, &QPushButton::clicked, this, [this] { finishWith(LessonPlanEdit{std::nullopt, false}); });
    }
    auto* cancel = buttons->addButton(u"그만두기"_s, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"lesson-cancel"_s);
    // Cancel leaves no edit, so finishWith rejects and result() stays empty.
    connect(cancel, &QPushButton::clicked, this, [this] { finishWith(std::nullopt); });
    auto* save = buttons->addButton(u"넣기"_s, QDialogButtonBox::AcceptRole);
    save->setObjectName(u"lesson-save"_s);
    save->setDefault(false);
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, [this] {
        LessonPlan plan;
        // Only the goal is trimmed here; the activities are cleaned up by parseActivities.
        plan.goal = m_goal->text().trimmed();
        plan.activities = parseActivities(m_activities->toPlainText());
        finishWith(LessonPlanEdit{plan, m_alsoNext != nullptr && m_alsoNext->isChecked()});
    });
    outer->addWidget(buttons);
    resize(contentWidth + 48, 560);
    m_goal->setFocus(Qt::OtherFocusReason);
}

// Replaces both fields and leaves the block-lesson checkbox as it is.
void LessonPlanDialog::load(const LessonPlan& plan) {
    m_goal->setText(plan.goal);
    m_activities->setPlainText(plan.activities.join(u'\n'));
}

// The result must be stored before accept() or reject(), because they emit finished and the
// handler in showLessonPlanDialog reads result() then.
void LessonPlanDialog::finishWith(std::optional<LessonPlanEdit> edit) {
    m_result = std::move(edit);
    if (m_result) {
        accept();
    } else {
        reject();
    }
}

// The dialog deletes itself on close. done is moved into the finished handler, so it is called at
// most once per dialog.
void showLessonPlanDialog(QWidget* parent, const LessonPlanDialog::Setup& setup,
                          std::function<void(std::optional<LessonPlanEdit>)> done) {
    auto* dialog = new LessonPlanDialog(setup, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int) {
        if (done) {
            done(dialog->result());
        }
    });
    dialog->open();
}

// Returns a copy of the stored plan for that day and period, or nothing.
std::optional<LessonPlan> LessonHooks::at(const QString& ymd, qint64 period) const {
    const LessonPlan* plan = lessonPlanAt(lessonPlans, ymd, period);
    return plan != nullptr ? std::optional<LessonPlan>(*plan) : std::nullopt;
}

// Missing or blank subjects read as empty, e.g. period 3 of 수학 followed by 4 of 체육 gives the
// heading "<date> 3교시 수학" and the next label "4교시(체육)".
LessonPlanDialog::Setup LessonHooks::setupFor(const PeriodSubjects& subjects, qint64 period, const QString& ymd) const {
    const QString subject = subjects.value(period).trimmed();
    const QString nextSubject = subjects.value(period + 1).trimmed();
    LessonPlanDialog::Setup setup;
    setup.plan = at(ymd, period);
    setup.heading =
        dateLabel(ymd) + u' ' + QString::number(period) + u"교시"_s + (subject.isEmpty() ? QString() : u' ' + subject);
    setup.past = pastLessons(lessonPlans, {period, ymd}, subject);
    if (!nextSubject.isEmpty()) {
        setup.nextLabel = QString::number(period + 1) + u"교시("_s + nextSubject + u')';
    }
    setup.subject = subject;
    return setup;
}

// A stored plan takes its subject from the timetable, not from the dialog. It keeps its current
// step only when the activities are unchanged, and a delete inserts an empty plan for the slot.
LessonChanges LessonHooks::changesFor(const LessonPlanEdit& edit, const PeriodSubjects& subjects, qint64 period,
                                      const QString& ymd) const {
    std::optional<LessonPlan> plan = edit.plan;
    const std::optional<LessonPlan> existing = at(ymd, period);
    if (plan) {
        plan->subject = subjects.value(period).trimmed();
        // The class keeps its place only while the list of activities is the same one.
        if (existing && existing->current && existing->activities == plan->activities) {
            plan->current = existing->current;
        }
    }
    LessonChanges changes;
    changes.insert({period, ymd}, plan);
    // A block lesson copies the plan to the next period only when saving; a delete never touches
    // the next period.
    if (edit.alsoNext && plan) {
        LessonPlan next = *plan;
        next.subject = subjects.value(period + 1).trimmed();
        // The next period starts with no current step of its own.
        next.current.reset();
        changes.insert({period + 1, ymd}, next);
    }
    return changes;
}

void LessonHooks::edit(QWidget* parent, const PeriodSubjects& subjects, qint64 period, const QString& ymd,
                       std::function<void(bool)> done) const {
    // The hooks are copied so the callback does not depend on this object still existing when the
    // dialog closes.
    LessonHooks hooks = *this;
    showLessonPlanDialog(parent, setupFor(subjects, period, ymd),
                         [hooks, subjects, period, ymd, done = std::move(done)](std::optional<LessonPlanEdit> edit) {
                             // A delete counts as stored too; only a cancelled or closed dialog
                             // reports false.
                             const bool stored = edit.has_value();
                             if (edit && hooks.onChanged) {
                                 hooks.onChanged(hooks.changesFor(*edit, subjects, period, ymd));
                             }
                             if (done) {
                                 done(stored);
                             }
                         });
}

// Does nothing for a slot without a plan or with no onChanged. Otherwise it re-sends the whole
// plan with only current changed.
void LessonHooks::setStep(const QString& ymd, qint64 period, qint64 step) const {
    std::optional<LessonPlan> plan = at(ymd, period);
    if (!plan || !onChanged) {
        return;
    }
    plan->current = step;
    LessonChanges changes;
    changes.insert({period, ymd}, plan);
    onChanged(changes);
}

} // namespace veltro
