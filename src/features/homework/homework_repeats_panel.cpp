/*
 * Manages homework repeat rules: a box at the top composes a new rule, and a list below holds one
 * row per stored rule. Both use the same RuleControls. Each control reports a single-field patch,
 * and the owner folds it into the rule it holds. For the box that rule is the panel's draft; for a
 * row it is the rule the row last sent. Rows are kept by rule id across input updates, so a title
 * being typed survives rebuilds. Adds, updates and removals only go out through the callbacks, and
 * new inputs come back through setInputs.
 */
#include "features/homework/homework_repeats_panel.h"

#include "core/logic/calendar/time.h"
#include "core/logic/classroom/roster.h"
#include "core/logic/homework/homework_plan.h"
#include "core/logic/homework/passes.h"
#include "core/logic/notices/notice_planning.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/scaled_px.h"
#include "features/common/bottom_message.h"
#include "features/common/compose_on_enter.h"
#include "features/common/flow_layout.h"
#include "features/common/rounded_panel.h"
#include "features/common/tap_outside.h"
#include "features/common/weekday_picker.h"
#include "features/homework/entry_kind_picker.h"
#include "features/homework/homework_chip.h"
#include "features/homework/pass_type_picker.h"
#include "features/homework/repeat_pickers.h"
#include "features/tools/tool_shell.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace veltro {

namespace repeats_panel_detail {

constexpr qreal noteSize = 18;
constexpr qreal fieldSize = 20;
constexpr qreal addSize = 18;
constexpr qreal rowTextSize = 16;
constexpr int boxRadius = 16;
constexpr int gap = 10;
constexpr int listGap = 12;

const QString kNote = u"고른 요일이 마감인 숙제가 때가 되면 저절로 올라와요. 올라온 숙제는 여느 숙제와 똑같이 고치고 "
                      u"지울 수 있어요."_s;
const QString kNoWeekday = u"되풀이할 마감 요일을 한 개 이상 선택해 주세요."_s;
const QString kNoTarget = u"명단에서 대상 학생을 한 명 이상 추가해 주세요."_s;

// The shared soft-accent box used for both the new-rule box and every row, with the column spacing
// already set.
RoundedPanel* softBox() {
    auto* panel = new RoundedPanel(boxRadius, QMargins(16, 12, 16, 12), RoundedPanel::Fill::softAccent);
    panel->column()->setSpacing(gap);
    return panel;
}

// A one-line title field on the surface colour.
void styleTitleField(QLineEdit* field) {
    const BoardTheme theme = BoardTheme::of(field);
    field->setFont(theme.textFont(scaledPx(fieldSize, theme)));
    field->setStyleSheet(u"QLineEdit { background: %1; color: %2; border: none; border-radius: 12px;"
                         " padding: 6px 12px; }"_s.arg(theme.palette.surface.name(), theme.palette.ink.name()));
}

// The chip look shared by the kind chip, the days pill, the remove chip and the add button. Only
// the colours and the size change between them.
HomeworkChip::Look filledLook(const QColor& fill, const QColor& ink, qreal size) {
    HomeworkChip::Look look;
    look.fill = fill;
    look.ink = ink;
    look.pixelSize = size;
    look.inset = {12, 5, 12, 5};
    return look;
}

// The widget holding a flow of controls, so it can sit in a column and wrap.
QWidget* flowOf(const QList<QWidget*>& widgets) {
    auto* holder = new QWidget;
    auto* flow = new FlowLayout(holder, 8, 8);
    for (QWidget* w : widgets)
        flow->addWidget(w);
    return holder;
}

} // namespace repeats_panel_detail

namespace repeats_look = repeats_panel_detail;

// The six controls of a rule, the same in the new-rule box and in every row. Each reports its change as a
// patch; the owner applies it to the rule it holds, so two reports in a row both take effect.
struct RuleControls {
    using Patch = std::function<void(const HomeworkRepeatPatch&)>;

    EntryKindPicker* kind;
    WeekdayPicker* weekdays;
    LeadPicker* lead;
    TargetPicker* target;
    RepeatUntilPicker* until;
    PassTypePicker* passes;

    // Each picker callback sends a patch that sets just one field. The weekday toggle calls
    // currentWeekdays at tap time rather than copying the days when it is built. So with days
    // {1,3}, tapping 3 sends {1}, and a second quick tap then builds on that result.
    RuleControls(const Patch& patch, const std::function<QList<qint64>()>& currentWeekdays)
        : kind(new EntryKindPicker({[patch](EntryKind k) {
              patch({.kind = k == EntryKind::submit ? HomeworkKind::submit : HomeworkKind::homework});
          }})),
          weekdays(new WeekdayPicker(
              {[patch, currentWeekdays](int day) {
                   patch({.weekdays = WeekdayPicker::toggled(currentWeekdays(), day)});
               },
               [patch] { patch({.weekdays = WeekdayPicker::allWeekdays()}); }})),
          lead(new LeadPicker({[patch](qint64 days) { patch({.leadDays = days}); }})),
          target(new TargetPicker({[patch](const QStringList& excluded) { patch({.excluded = excluded}); },
                                   [patch](bool fromAll) { patch({.targetFromAll = fromAll}); }})),
          until(new RepeatUntilPicker({[patch](const std::optional<QString>& day) {
              // A picked day becomes the patch's until. No day sends clearUntil instead, so the
              // end day is removed rather than left as it was.
              patch(day ? HomeworkRepeatPatch{.until = *day} : HomeworkRepeatPatch{.clearUntil = true});
          }})),
          passes(new PassTypePicker({[patch](const QStringList& ids) { patch({.passTypes = ids}); }})) {
        // Names these pickers so they can be found by object name.
        kind->setObjectName(u"kind-toggle"_s);
        weekdays->setObjectName(u"weekday-picker"_s);
        passes->setObjectName(u"pass-picker"_s);
    }

    // The pickers of the second line, in their order.
    [[nodiscard]] QList<QWidget*> pickers() const { return {weekdays, lead, target, until, passes}; }

    // Pushes a rule into the controls. The lead falls back to kDefaultLeadDays when unset and is
    // clamped to 0..kMaxLeadDays, so a stored 99 shows as kMaxLeadDays. The pass picker is hidden
    // when no pass kinds exist.
    void show(const HomeworkRepeat& rule, const QStringList& passIds, const HomeworkRepeatsPanel::Inputs& inputs) {
        kind->setInputs({.selected = entryKindOf(rule.kind), .offered = {EntryKind::homework, EntryKind::submit},
                         .onSurface = true});
        weekdays->setSelected(rule.weekdays);
        lead->setDays(std::clamp<qint64>(rule.leadDays.value_or(kDefaultLeadDays), 0, kMaxLeadDays));
        target->setInputs({inputs.students, rule.excluded, rule.targetFromAll});
        until->setInputs({rule.until, inputs.today});
        passes->setInputs({inputs.passKinds, passIds});
        passes->setVisible(!inputs.passKinds.isEmpty());
    }
};

// One stored rule. Its title field is made once and keeps what is typed across the board's rebuilds; the
// rest always shows the stored rule. Changes build on the rule as this row last sent it, which already
// holds every earlier change even before the board hands the stored rule back.
class HomeworkRepeatsPanel::Row final : public QWidget {
public:
    // The controls send their patches through send(), and the weekday toggle reads m_current. A
    // change made here therefore builds on this row's own latest rule, not on the copy first
    // handed in.
    Row(const HomeworkRepeat& rule, std::function<void(const HomeworkRepeat&)> onChanged,
        const std::function<void()>& onRemove)
        : m_current(rule), m_onChanged(std::move(onChanged)), m_kindChip(new HomeworkChip(QString(), {})),
          m_daysPill(new HomeworkChip(QString(), {})), m_summary(new BoardLabel(QString(), repeats_look::rowTextSize)),
          m_remove(new HomeworkChip(u"지우기"_s, {})), m_title(new QLineEdit(rule.text)),
          m_controls([this](const HomeworkRepeatPatch& patch) { send(patch); },
                     [this] { return m_current.weekdays; }) {
        setObjectName(u"repeat-row-"_s + rule.id);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        RoundedPanel* panel = repeats_look::softBox();
        outer->addWidget(panel);

        auto* top = new QHBoxLayout;
        top->setSpacing(8);
        m_kindChip->setTappable(false);
        m_daysPill->setTappable(false);
        m_summary->setTone(BoardLabel::Tone::mutedInk);
        m_summary->setObjectName(u"repeat-summary"_s);
        m_remove->setObjectName(u"repeat-remove"_s);
        m_remove->setToolTip(u"이 되풀이만 없앱니다 — 이미 올라온 숙제는 그대로 있어요"_s);
        // The remove chip only reports the id upward. The row is deleted later, in reconcileRows,
        // once the rule is gone from the inputs.
        connect(m_remove, &QAbstractButton::clicked, this, onRemove);
        top->addWidget(m_kindChip);
        top->addWidget(m_daysPill);
        top->addWidget(m_summary, 1);
        top->addWidget(m_remove);
        panel->column()->addLayout(top);

        auto* second = new QHBoxLayout;
        second->setSpacing(repeats_look::gap);
        m_title->setObjectName(u"repeat-title"_s);
        second->addWidget(m_controls.kind);
        second->addWidget(m_title, 1);
        panel->column()->addLayout(second);
        panel->column()->addWidget(repeats_look::flowOf(m_controls.pickers()));

        // The title is stored when focus leaves the field, both through watchFieldFocus and
        // through the event filter below. Only the first call sends anything, because commit()
        // then finds the text equal to m_current.text.
        watchFieldFocus(m_title, [this] { commit(); });
        m_title->installEventFilter(this);
    }

    // Replaces the row's current rule with the stored one. Explicit passTypes are shown as they
    // are. Unset passTypes on a homework rule show the kinds tied to the built-in homework pass,
    // and unset passTypes on a submit rule show none picked.
    void showRule(const HomeworkRepeat& rule, const Inputs& inputs) {
        m_current = rule;
        QStringList passIds;
        if (rule.passTypes) {
            passIds = *rule.passTypes;
        } else if (rule.kind == HomeworkKind::homework) {
            for (const PassKind& kind : kindsFor(kHomeworkPassId.toString(), inputs.passKinds))
                passIds << kind.id;
        }
        m_controls.show(rule, passIds, inputs);
        m_kindChip->setText(homeworkKindLabel(rule.kind));
        m_daysPill->setText(repeatLabel(rule.weekdays));
        QStringList summary;
        if (const QString span = repeatSpanLabel(rule.from, rule.until); !span.isEmpty())
            summary << span;
        // The summary reads as an optional span, then either the next due day or a nothing-ahead
        // note, joined by " · ".
        const std::optional<QString> next = nextDueYmd(rule, inputs.today);
        summary << (next ? u"다음 "_s + dateLabel(*next) : u"앞으로 올라올 것 없음"_s);
        m_summary->setText(summary.join(u" · "_s));
        restyle();
    }

    // Stores a typed title that differs from the rule's, as typed.
    void commit() {
        // The text is compared untrimmed, unlike a new rule's title, so spaces the user typed are
        // kept.
        const QString typed = m_title->text();
        if (typed != m_current.text)
            send({.text = typed});
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_title && event->type() == QEvent::FocusOut)
            commit();
        return QWidget::eventFilter(watched, event);
    }

    bool event(QEvent* event) override {
        if (isBoardThemeChange(event))
            restyle();
        return QWidget::event(event);
    }

private:
    // Folds the patch into m_current before reporting. Two patches sent before the board answers
    // therefore both reach the callback, the second carrying the first.
    void send(const HomeworkRepeatPatch& patch) {
        m_current = m_current.copyWith(patch);
        if (m_onChanged)
            m_onChanged(m_current);
    }

    // The days pill is filled with the accent only while the rule has weekdays; a rule without
    // weekdays shows it on the plain surface in muted ink.
    void restyle() {
        const Palette& palette = BoardTheme::of(this).palette;
        const KindColors kind = kindColorsOf(m_current.kind, palette);
        m_kindChip->setLook(repeats_look::filledLook(kind.soft, kind.strong, repeats_look::rowTextSize));
        const bool hasDays = !m_current.weekdays.isEmpty();
        m_daysPill->setLook(hasDays ? repeats_look::filledLook(palette.accent, Qt::white, repeats_look::rowTextSize)
                                    : repeats_look::filledLook(palette.surface, palette.mutedInk, repeats_look::rowTextSize));
        m_remove->setLook(repeats_look::filledLook(palette.surface, palette.mutedInk, repeats_look::rowTextSize));
        repeats_look::styleTitleField(m_title);
    }

    HomeworkRepeat m_current;
    std::function<void(const HomeworkRepeat&)> m_onChanged;
    HomeworkChip* m_kindChip;
    HomeworkChip* m_daysPill;
    BoardLabel* m_summary;
    HomeworkChip* m_remove;
    QLineEdit* m_title;
    RuleControls m_controls;
};

// Draft patches update m_draft and redraw the box right away; nothing goes out until add().
HomeworkRepeatsPanel::HomeworkRepeatsPanel(Callbacks callbacks, const Inputs& inputs, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_newTitle(new QLineEdit),
      m_newControls(std::make_unique<RuleControls>(
          [this](const HomeworkRepeatPatch& patch) {
              m_draft = m_draft.copyWith(patch);
              showDraft();
          },
          [this] { return m_draft.weekdays; })),
      m_add(new HomeworkChip(u"추가"_s, {})), m_empty(new BoardLabel(u"아직 되풀이 숙제가 없어요."_s, repeats_look::noteSize)) {
    setObjectName(u"homework-repeats-panel"_s);
    // The draft starts with the single weekday 5 and the default lead.
    m_draft.weekdays = {5};
    m_draft.leadDays = kDefaultLeadDays;
    // An empty list rather than an unset value. The box starts with no pass kinds picked, and a
    // rule added without touching the picker stores that choice explicitly, whereas a row with
    // unset passTypes on homework shows the built-in kinds.
    m_draft.passTypes = QStringList();

    auto* shell = new ToolShell(u"되풀이 숙제"_s);
    connect(shell, &ToolShell::closeRequested, this, [this] {
        if (m_callbacks.onClose)
            m_callbacks.onClose();
    });
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(shell);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(repeats_look::listGap);
    auto* note = new BoardLabel(repeats_look::kNote, repeats_look::noteSize);
    note->setTone(BoardLabel::Tone::mutedInk);
    note->setMaxLines(2);
    column->addWidget(note);

    RoundedPanel* box = repeats_look::softBox();
    box->setObjectName(u"repeat-new-box"_s);
    auto* first = new QHBoxLayout;
    first->setSpacing(repeats_look::gap);
    m_newTitle->setObjectName(u"repeat-new-title"_s);
    commitCompositionOnEnter(m_newTitle);
    // Enter in the title field adds the rule, just like the add chip.
    connect(m_newTitle, &QLineEdit::returnPressed, this, &HomeworkRepeatsPanel::add);
    first->addWidget(m_newControls->kind);
    first->addWidget(m_newTitle, 1);
    box->column()->addLayout(first);
    m_add->setObjectName(u"repeat-add"_s);
    connect(m_add, &QAbstractButton::clicked, this, &HomeworkRepeatsPanel::add);
    QList<QWidget*> second = m_newControls->pickers();
    second << m_add;
    box->column()->addWidget(repeats_look::flowOf(second));
    column->addWidget(box);

    m_empty->setTone(BoardLabel::Tone::mutedInk);
    column->addWidget(m_empty);
    auto* list = new QWidget;
    m_rowColumn = new QVBoxLayout(list);
    m_rowColumn->setContentsMargins(0, 0, 0, 0);
    m_rowColumn->setSpacing(repeats_look::listGap);
    // The stretch keeps the rows at the top. reconcileRows inserts rows ahead of it by position.
    m_rowColumn->addStretch(1);
    column->addWidget(plainScrollArea(list), 1);
    shell->setBody(body);

    // Inputs are stored only after every widget exists, because showDraft and reconcileRows read
    // them.
    m_inputs = inputs;
    showDraft();
    reconcileRows();
}

HomeworkRepeatsPanel::~HomeworkRepeatsPanel() = default;

// An unchanged input leaves the draft and the rows untouched, so typing in progress is not
// disturbed.
void HomeworkRepeatsPanel::setInputs(const Inputs& inputs) {
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    showDraft();
    reconcileRows();
}

// Redraws the box from the draft. The placeholder and the add button's colour follow the draft's
// kind, so switching kinds recolours them.
void HomeworkRepeatsPanel::showDraft() {
    m_newControls->show(m_draft, m_draft.passTypes.value_or(QStringList()), m_inputs);
    m_newTitle->setPlaceholderText(m_draft.kind == HomeworkKind::submit ? u"예: 수학 익힘책"_s : u"예: 독서록 쓰기"_s);
    repeats_look::styleTitleField(m_newTitle);
    const KindColors kind = kindColorsOf(m_draft.kind, BoardTheme::of(this).palette);
    HomeworkChip::Look add = repeats_look::filledLook(kind.strong, Qt::white, repeats_look::addSize);
    add.inset = {20, 7, 20, 7};
    m_add->setLook(add);
}

// Keeps one Row per stored rule id, reusing existing rows so their title fields keep what is
// typed. The rows are reordered to match the stored order, and rows whose rules are gone are
// dropped.
void HomeworkRepeatsPanel::reconcileRows() {
    m_empty->setVisible(m_inputs.repeats.isEmpty());
    QSet<QString> kept;
    int position = 0;
    for (const HomeworkRepeat& rule : std::as_const(m_inputs.repeats)) {
        kept.insert(rule.id);
        // operator[] adds an empty QPointer for an id not seen before; that empty pointer is what
        // triggers building a new Row.
        QPointer<Row>& row = m_rows[rule.id];
        if (!row) {
            const QString id = rule.id;
            row = new Row(
                rule,
                [this, id](const HomeworkRepeat& changed) {
                    if (m_callbacks.onUpdate)
                        m_callbacks.onUpdate(id, changed);
                },
                [this, id] {
                    if (m_callbacks.onRemove)
                        m_callbacks.onRemove(id);
                });
        }
        row->showRule(rule, m_inputs);
        // Rows follow the stored order; the stretch stays last.
        m_rowColumn->removeWidget(row);
        m_rowColumn->insertWidget(position++, row);
    }
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        // The QPointer is null if the row was already deleted elsewhere, so it is only erased from
        // the map.
        if (it.value()) {
            it.value()->hide();
            it.value()->deleteLater(); // its own button may be what removed it
        }
        it = m_rows.erase(it);
    }
}

// Checks run in order: a non-empty trimmed title, at least one weekday, then at least one student
// not excluded. all_of over an empty roster is true, so an empty roster is also refused with the
// no-target message.
void HomeworkRepeatsPanel::add() {
    const QString title = m_newTitle->text().trimmed();
    if (title.isEmpty()) {
        sayAtBottom(this, u"되풀이 "_s + homeworkKindLabel(m_draft.kind) + u" 제목을 입력해 주세요."_s);
        return;
    }
    if (m_draft.weekdays.isEmpty()) {
        sayAtBottom(this, repeats_look::kNoWeekday);
        return;
    }
    const QStringList names = namesOf(m_inputs.students);
    if (std::all_of(names.cbegin(), names.cend(), [this](const QString& n) { return m_draft.excluded.contains(n); })) {
        sayAtBottom(this, repeats_look::kNoTarget);
        return;
    }
    // The rule goes out without an id and with its weekdays sorted, so {5,1,3} is sent as {1,3,5}.
    // Only the title field is cleared afterwards; the draft's other choices stay for the next
    // rule.
    HomeworkRepeat rule = m_draft;
    rule.id.clear();
    rule.text = title;
    std::sort(rule.weekdays.begin(), rule.weekdays.end());
    if (m_callbacks.onAdd)
        m_callbacks.onAdd(rule);
    m_newTitle->clear();
}

// Rows that are already deleted are skipped.
void HomeworkRepeatsPanel::commitAll() {
    for (const QPointer<Row>& row : std::as_const(m_rows)) {
        if (row)
            row->commit();
    }
}

// Only the new-rule box is redrawn here; each Row restyles itself on the same theme change.
bool HomeworkRepeatsPanel::event(QEvent* event) {
    if (isBoardThemeChange(event))
        showDraft();
    return QWidget::event(event);
}

} // namespace veltro
