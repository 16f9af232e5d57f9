/*
 * The form in which the teacher writes a new homework or submission item: kind picker, title
 * field, due-date pill, an "전체" toggle, roster pill, coupon-exclusion pill, pass pill, and submit
 * and cancel buttons. Every tap writes straight into the shared HomeworkDraft and then calls
 * rebuild, which restyles each pill from the draft and the board theme and remakes the roster and
 * pass chips. setInputs brings the roster lines, pass kinds, today and the submit label, and
 * rebuilds only when they change. Submit checks the title and the target count before handing the
 * draft to onSubmit.
 */
#include "features/homework/homework_form.h"

#include "core/logic/calendar/time.h"
#include "core/logic/classroom/roster.h"
#include "core/logic/homework/passes.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/scaled_px.h"
#include "features/common/date_picker.h"
#include "features/common/flow_layout.h"
#include "features/common/rounded_panel.h"
#include "features/homework/entry_kind_picker.h"
#include "features/homework/homework_chip.h"
#include "features/homework/pass_type_picker.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr qreal fieldSize = 18;
constexpr qreal buttonSize = 18;
constexpr qreal pillSize = 16;
constexpr int gap = 8;
constexpr qreal titleFieldLeast = 10; // characters of room the title field needs beside the kind picker
constexpr int pillRadius = 12;
constexpr QMarginsF pillInset{12, 5, 12, 5};

const QString kHomeworkHint = u"숙제 내용을 입력하세요. 예: 일기 쓰기"_s;
const QString kSubmitHint = u"제출할 내용을 입력하세요. 예: 수학 익힘책"_s;
const QString kNoTargets = u"명단에서 대상 학생을 한 명 이상 추가해 주세요."_s;

// A pill of the form: surface-coloured while off (edged so it shows on the card), `on` colour with white
// text while on.
HomeworkChip::Look pillLook(const Palette& palette, bool on, const QColor& onColor, bool inkWhileOff = false) {
    HomeworkChip::Look look;
    look.pixelSize = pillSize;
    look.radius = pillRadius;
    look.inset = pillInset;
    look.fill = on ? onColor : palette.surface;
    look.border = on ? onColor : palette.softAccent;
    // Off pills take muted ink unless `inkWhileOff` is set; the due pill and the pass chips set it
    // so they stay readable while off.
    look.ink = on ? QColor(Qt::white) : (inkWhileOff ? palette.ink : palette.mutedInk);
    return look;
}

// Returns a margin-less host widget and hands its FlowLayout back through `flow`, so the caller
// can keep the layout and refill it on every rebuild.
QWidget* flowBox(FlowLayout*& flow) {
    auto* box = new QWidget;
    flow = new FlowLayout(box, gap, gap);
    flow->setContentsMargins(0, 0, 0, 0);
    return box;
}

} // namespace

// The draft must be non-null: it is dereferenced at once for `m_fromAll` and later by every edit,
// and the form changes it in place rather than keeping a copy.
HomeworkForm::HomeworkForm(std::shared_ptr<HomeworkDraft> draft, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_draft(std::move(draft)), m_callbacks(std::move(callbacks)), m_fromAll(m_draft->targetFromAll),
      m_column(new QVBoxLayout(this)) {
    setObjectName(u"homework-form"_s);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(gap);

    // A plain QBoxLayout rather than QHBoxLayout, so resizeEvent can switch it between side by
    // side and stacked.
    auto* first = new QBoxLayout(QBoxLayout::LeftToRight);
    m_firstRow = first;
    first->setSpacing(gap);
    m_kindPicker = new EntryKindPicker({.onChanged = [this](EntryKind kind) { chooseKind(static_cast<int>(kind)); }});
    first->addWidget(m_kindPicker, 0, Qt::AlignLeft);
    m_title = new QLineEdit(m_draft->text);
    m_title->setObjectName(u"homework-form-title"_s);
    // Enter in the title goes through the same checks as the submit button.
    connect(m_title, &QLineEdit::returnPressed, this, &HomeworkForm::submit);
    first->addWidget(m_title, 1);
    m_column->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(gap);
    FlowLayout* pills = nullptr;
    second->addWidget(flowBox(pills), 1);
    // The due, roster, pass and submit texts start empty; the rebuild at the end of the
    // constructor fills them.
    m_due = new HomeworkChip(QString(), {});
    m_due->setObjectName(u"homework-form-due"_s);
    connect(m_due, &QAbstractButton::clicked, this, &HomeworkForm::pickDate);
    pills->addWidget(m_due);
    m_fromAllPill = new HomeworkChip(u"전체"_s, {});
    m_fromAllPill->setObjectName(u"homework-form-all"_s);
    connect(m_fromAllPill, &QAbstractButton::clicked, this, &HomeworkForm::toggleFromAll);
    pills->addWidget(m_fromAllPill);
    m_rosterPill = new HomeworkChip(QString(), {});
    m_rosterPill->setObjectName(u"homework-form-roster"_s);
    // The roster and pass pills only open or close their sections; they leave the draft alone.
    connect(m_rosterPill, &QAbstractButton::clicked, this, [this] {
        m_rosterOpen = !m_rosterOpen;
        rebuild();
    });
    pills->addWidget(m_rosterPill);
    m_couponPill = new HomeworkChip(u"쿠폰 제외"_s, {});
    m_couponPill->setObjectName(u"homework-form-coupon"_s);
    m_couponPill->setToolTip(u"켜면 이 항목을 모두 완료해도 학급 쿠폰이 쌓이지 않습니다"_s);
    connect(m_couponPill, &QAbstractButton::clicked, this, [this] {
        // The flag is kept in the draft; rebuild then colours the pill with the coupon colour
        // while it is on.
        m_draft->couponExcluded = !m_draft->couponExcluded;
        rebuild();
    });
    pills->addWidget(m_couponPill);
    m_passPill = new HomeworkChip(QString(), {});
    m_passPill->setObjectName(u"homework-form-passes"_s);
    m_passPill->setToolTip(u"아이가 이 숙제에 쓸 수 있는 개인 쿠폰을 고릅니다"_s);
    connect(m_passPill, &QAbstractButton::clicked, this, [this] {
        m_passesOpen = !m_passesOpen;
        rebuild();
    });
    pills->addWidget(m_passPill);

    m_submit = new HomeworkChip(QString(), {});
    m_submit->setObjectName(u"homework-form-submit"_s);
    connect(m_submit, &QAbstractButton::clicked, this, &HomeworkForm::submit);
    second->addWidget(m_submit, 0, Qt::AlignTop);
    m_cancel = new HomeworkChip(u"취소"_s, {});
    m_cancel->setObjectName(u"homework-form-cancel"_s);
    // Without an onCancel callback the cancel button does nothing.
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onCancel)
            m_callbacks.onCancel();
    });
    second->addWidget(m_cancel, 0, Qt::AlignTop);
    m_column->addLayout(second);

    m_rosterSection = new QWidget;
    auto* rosterColumn = new QVBoxLayout(m_rosterSection);
    rosterColumn->setContentsMargins(0, 0, 0, 0);
    rosterColumn->setSpacing(gap);
    m_rosterNote = new BoardLabel(QString(), pillSize);
    m_rosterNote->setObjectName(u"homework-form-roster-note"_s);
    m_rosterNote->setTone(BoardLabel::Tone::mutedInk);
    m_rosterNote->setMaxLines(3);
    rosterColumn->addWidget(m_rosterNote);
    rosterColumn->addWidget(flowBox(m_rosterChips));
    m_column->addWidget(m_rosterSection);

    m_passSection = new QWidget;
    auto* passColumn = new QVBoxLayout(m_passSection);
    passColumn->setContentsMargins(0, 0, 0, 0);
    passColumn->setSpacing(gap);
    auto* passNote = new BoardLabel(
        u"이 숙제에 쓸 수 있는 쿠폰을 눌러 고르세요. 아무것도 안 고르면 쿠폰을 쓸 수 없어요."_s, pillSize);
    passNote->setTone(BoardLabel::Tone::mutedInk);
    passNote->setMaxLines(3);
    passColumn->addWidget(passNote);
    passColumn->addWidget(flowBox(m_passChips));
    m_column->addWidget(m_passSection);
    // The stretch keeps the sections packed at the top when the form is given more height.
    m_column->addStretch(1);

    setFocusProxy(m_title);
    // Also sets `m_built`, so a later setInputs with inputs equal to the defaults is skipped.
    rebuild();
}

void HomeworkForm::setInputs(const Inputs& inputs) {
    if (m_built && inputs == m_inputs)
        return;
    m_inputs = inputs;
    rebuild();
}

QString HomeworkForm::typedTitle() const {
    return m_title->text();
}

QStringList HomeworkForm::names() const {
    return namesOf(m_inputs.students);
}

// Counts roster names not in `excluded`; excluded names no longer on the roster don't lower it.
// E.g. five names, excluded holds two of them plus a departed name: 5 − 2 = 3.
int HomeworkForm::targetCount() const {
    const QStringList all = names();
    return static_cast<int>(
        std::count_if(all.cbegin(), all.cend(), [&](const QString& n) { return !m_draft->excluded.contains(n); }));
}

// An explicit choice wins even when it is an empty list, meaning no pass may be used; only a draft
// that was never edited falls back to the defaults that passKindsForHomework gives for the draft's
// kind.
QStringList HomeworkForm::pickedPassTypes() const {
    if (m_draft->passTypes)
        return *m_draft->passTypes;
    QStringList ids;
    for (const PassKind& kind : passKindsForHomework(Homework{.kind = m_draft->kind}, m_inputs.passKinds))
        ids << kind.id;
    return ids;
}

QString HomeworkForm::passLabel() const {
    return PassTypePicker::labelOf(m_inputs.passKinds, pickedPassTypes());
}

void HomeworkForm::say(const QString& text) const {
    if (m_callbacks.onMessage)
        m_callbacks.onMessage(text);
}

// Takes an int because the picker's callback casts its EntryKind; choosing an event leaves the
// draft and skips rebuild.
void HomeworkForm::chooseKind(int entryKind) {
    switch (static_cast<EntryKind>(entryKind)) {
    case EntryKind::homework:
        m_draft->kind = HomeworkKind::homework;
        break;
    case EntryKind::submit:
        m_draft->kind = HomeworkKind::submit;
        break;
    case EntryKind::event:
        if (m_callbacks.onPickEvent)
            m_callbacks.onPickEvent(typedTitle());
        return; // the host swaps the form; the draft stays as it was
    }
    rebuild();
}

// Turning "전체" on clears every exclusion; turning it off excludes every name, so the teacher adds
// students one by one. E.g. with 20 names, off gives excluded = 20 and the pill reads "명단 0/20".
// The roster opens so the change is visible.
void HomeworkForm::toggleFromAll() {
    m_fromAll = !m_fromAll;
    m_draft->targetFromAll = m_fromAll;
    m_draft->excluded = m_fromAll ? QStringList() : names();
    m_rosterOpen = true;
    rebuild();
}

// removeAll also clears any duplicate entries of the name.
void HomeworkForm::toggleName(const QString& name) {
    if (m_draft->excluded.contains(name))
        m_draft->excluded.removeAll(name);
    else
        m_draft->excluded << name;
    rebuild();
}

void HomeworkForm::togglePass(const QString& id) {
    // Starts from the effective list, so the first tap edits the default kinds rather than an
    // empty set; afterwards the draft holds an explicit list.
    QStringList picked = pickedPassTypes();
    if (picked.contains(id))
        picked.removeAll(id);
    else
        picked << id;
    m_draft->passTypes = picked;
    rebuild();
}

// The typed title is stored in the draft before checking, so a rejected submit keeps it. The title
// is checked first, then the targets.
void HomeworkForm::submit() {
    m_draft->text = typedTitle();
    if (m_draft->text.trimmed().isEmpty()) {
        say(homeworkKindLabel(m_draft->kind) + u" 제목을 입력해 주세요."_s);
        return;
    }
    if (targetCount() == 0) {
        // Opening the roster on zero targets shows the teacher where to add students.
        m_rosterOpen = true;
        rebuild();
        say(kNoTargets);
        return;
    }
    if (m_callbacks.onSubmit)
        m_callbacks.onSubmit(*m_draft);
}

void HomeworkForm::pickDate() {
    // An unreadable `today` gives an invalid date; an unreadable or unset due falls back to today.
    const QDate today = isDayText(m_inputs.today) ? dateOfYmdDate(m_inputs.today) : QDate();
    const QDate due = isDayText(m_draft->due) ? dateOfYmdDate(m_draft->due) : today;
    const DatePickerRequest request = datePickerAround(today.year(), due, u"마감일 고르기"_s);
    // The picker only answers while this form is still shown, so `this` and its draft are alive then.
    openDatePicker(this, request, [this](const QDate& day) {
        m_draft->due = ymdOf(day);
        rebuild();
    });
}

bool HomeworkForm::event(QEvent* event) {
    // Theme changes rebuild so every look follows the new palette; before the first build there is
    // nothing to restyle.
    if (isBoardThemeChange(event) && m_built)
        rebuild();
    return QWidget::event(event);
}

void HomeworkForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // On a narrow card the title gets a line of its own rather than a sliver beside the kind picker.
    const BoardTheme theme = BoardTheme::of(this);
    const int least = m_kindPicker->sizeHint().width() + gap + qRound(titleFieldLeast * scaledPx(fieldSize, theme));
    const auto direction = width() < least ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Set only on a change, so resizes that keep the direction don't relayout the row.
    if (m_firstRow->direction() != direction)
        m_firstRow->setDirection(direction);
}

void HomeworkForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Focus goes to the title on the first show only; later shows leave focus where it is.
    if (!m_focused) {
        m_focused = true;
        m_title->setFocus(); // the teacher starts typing the title at once
    }
}

// Rebuilds everything from the draft, inputs and theme on every call; the roster and pass chips
// are made anew.
void HomeworkForm::rebuild() {
    m_built = true;
    const BoardTheme theme = BoardTheme::of(this);
    const Palette& palette = theme.palette;
    const KindColors kind = kindColorsOf(m_draft->kind, palette);
    const QStringList all = names();
    const int targets = targetCount();

    // The event kind is offered only when the host can take it through onPickEvent.
    m_kindPicker->setInputs({.selected = entryKindOf(m_draft->kind),
                             .offered = m_callbacks.onPickEvent
                                            ? QList<EntryKind>{EntryKind::homework, EntryKind::submit, EntryKind::event}
                                            : QList<EntryKind>{EntryKind::homework, EntryKind::submit}});
    m_title->setPlaceholderText(m_draft->kind == HomeworkKind::submit ? kSubmitHint : kHomeworkHint);
    m_title->setFont(theme.textFont(scaledPx(fieldSize, theme)));
    m_title->setStyleSheet(u"QLineEdit { background: %1; color: %2; border: none; border-radius: 12px;"
                           " padding: 6px 12px; }"_s.arg(palette.softAccent.name(), palette.ink.name()));

    m_due->setText(u"📅 "_s + (isDayText(m_draft->due) ? dateLabel(m_draft->due) : u"마감일"_s));
    m_due->setLook(pillLook(palette, false, {}, true));
    m_fromAllPill->setLook(pillLook(palette, m_fromAll, kind.strong));
    // E.g. 3 of 5 students targeted reads "명단 3/5".
    m_rosterPill->setText(u"명단 "_s + QString::number(targets) + u'/' + QString::number(all.size()));
    m_rosterPill->setLook(pillLook(palette, m_rosterOpen, palette.accent));
    m_couponPill->setLook(pillLook(palette, m_draft->couponExcluded, homework_colors::coupon));
    m_passPill->setVisible(!m_inputs.passKinds.isEmpty());
    m_passPill->setText(u"🎟 "_s + passLabel());
    m_passPill->setLook(pillLook(palette, m_passesOpen, palette.accent));

    HomeworkChip::Look submitLook;
    submitLook.fill = kind.strong;
    submitLook.ink = Qt::white;
    submitLook.pixelSize = buttonSize;
    submitLook.inset = {16, 6, 16, 6};
    m_submit->setText(m_inputs.submitLabel);
    m_submit->setLook(submitLook);
    HomeworkChip::Look cancelLook;
    cancelLook.ink = palette.mutedInk;
    cancelLook.pixelSize = buttonSize;
    cancelLook.inset = {10, 6, 10, 6};
    m_cancel->setLook(cancelLook);

    // Roster section.
    m_rosterSection->setVisible(m_rosterOpen);
    // Old chips go before new ones are made, so a name is never shown twice.
    discardItems(m_rosterChips);
    if (all.isEmpty()) {
        m_rosterNote->setText(u"설정에서 학급 명단을 먼저 넣어 주세요."_s);
    } else {
        const QString count = u" ("_s + QString::number(targets) + u"명이 합니다)"_s;
        m_rosterNote->setText(m_fromAll ? u"전체가 선택되어 있어요. 명단에서 누른 학생은 빠집니다."_s + count
                                        : u"전체가 해제되어 있어요. 명단에서 대상 학생을 추가해 주세요."_s + count);
        // Chips are only made while the section is open; the note is written either way.
        if (m_rosterOpen) {
            for (const QString& name : all) {
                const bool out = m_draft->excluded.contains(name);
                HomeworkChip::Look look = pillLook(palette, false, {});
                // Four looks: with "전체" on, a left-out name is struck through in the missing
                // colour and a kept name is plain with full ink; with "전체" off, an added name
                // takes the kind colour and the rest stay plain and muted.
                if (m_fromAll && out) {
                    look = pillLook(palette, true, homework_colors::missing);
                    look.struck = true;
                } else if (m_fromAll) {
                    look.ink = palette.ink;
                } else if (!out) {
                    look = pillLook(palette, true, kind.strong);
                }
                auto* chip = new HomeworkChip(name, look);
                chip->setObjectName(u"homework-form-name-"_s + name);
                connect(chip, &QAbstractButton::clicked, this, [this, name] { toggleName(name); });
                m_rosterChips->addWidget(chip);
            }
        }
    }

    // Pass section.
    m_passSection->setVisible(m_passesOpen && !m_inputs.passKinds.isEmpty());
    discardItems(m_passChips);
    // Chips are made whenever the section is open, even if it is hidden for lack of pass kinds, in
    // which case the loop has nothing to add.
    if (m_passesOpen) {
        const QStringList picked = pickedPassTypes();
        for (const PassKind& passKind : m_inputs.passKinds) {
            const bool on = picked.contains(passKind.id);
            HomeworkChip::Look look = pillLook(palette, on, kind.strong, true);
            auto* chip = new HomeworkChip(on ? u"✓ "_s + passKind.name : passKind.name, look);
            chip->setObjectName(u"homework-form-pass-"_s + passKind.id);
            // The id is copied because `passKind` refers into the list the lambda would outlive.
            const QString id = passKind.id;
            connect(chip, &QAbstractButton::clicked, this, [this, id] { togglePass(id); });
            m_passChips->addWidget(chip);
        }
    }
    // Section visibility and pill texts change the size hint, so the host's layout is told to ask
    // again.
    updateGeometry();
}

} // namespace veltro
