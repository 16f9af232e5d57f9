/*
 * Builds the attendance form widget, which mirrors a draft held by its owner and reports each tap
 * through the callbacks; the only state it edits itself is the note's text. The constructor lays
 * out a title row, name pills, kind pills, a reason section with evidence text and quick phrases,
 * a period section, and the note field with its add button. setDraft then shows or hides sections
 * and marks the selected pills. It rebuilds name pills only when the roster changes, and period
 * pills only when the clamped period count changes. showPhrases rebuilds phrase pills only when
 * the reason's phrase list differs from what is already shown. The event filter turns Enter in the
 * note field into onAdd, after committing any text the input method is still composing.
 */
#include "features/attendance/attendance_form.h"

#include "core/logic/homework/attendance.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/pill.h"
#include "core/theme/scaled_px.h"
#include "features/common/flow_layout.h"
#include "features/common/rounded_panel.h"
#include "features/tools/tool_shell.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace attendance_form_detail {

constexpr qreal kNoRosterSize = 20;
constexpr qreal kTitleSize = 24;
constexpr qreal kLabelSize = 16;
constexpr qreal kEvidenceSize = 15.2;
constexpr qreal kNoteSize = 18;
constexpr qreal kAddSize = 18;
constexpr qreal kAddPaddingH = 24;
constexpr qreal kAddPaddingV = 16;
constexpr int kBoxRadius = 16;
constexpr int kBoxInset = 16;
constexpr int kSectionGap = 12;
constexpr int kLabelGap = 6;
constexpr int kPillGap = 6;
constexpr int kNoteRadius = 12;
// Upper bound on the period pills offered; periodPillCount clamps to it.
constexpr qint64 kMostPeriods = 12;

const QString kNoRoster = u"머리말의 「명단」에서 아이들 이름을 먼저 넣어 주세요."_s;

// Returns an unparented widget with a zero-margin, zero-spacing vertical layout, and hands that
// layout back through the reference so the caller can fill it; the widget gets its owner when the
// caller adds it to a layout.
QWidget* sectionWith(QVBoxLayout*& column) {
    auto* section = new QWidget;
    column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return section;
}

// Same pattern as sectionWith, but with a FlowLayout whose spacing comes from kPillGap, so a row
// of pills wraps in a narrow column.
QWidget* flowOf(FlowLayout*& flow) {
    auto* holder = new QWidget;
    flow = new FlowLayout(holder, kPillGap, kPillGap);
    flow->setContentsMargins(0, 0, 0, 0);
    return holder;
}

} // namespace attendance_form_detail

using namespace attendance_form_detail;

// The table is built once on the first call; an unknown reason returns an empty list through
// QHash::value, so showPhrases then shows no phrase pills.
QStringList AttendanceForm::quickPhrases(const QString& reason) {
    static const QHash<QString, QStringList> phrases = {
        {u"sick"_s, {u"병원 진료"_s, u"투약"_s, u"입원"_s, u"기저질환(미세먼지 민감군)"_s}},
        {u"excused"_s,
         {u"법정 감염병"_s, u"생리통"_s, u"경조사"_s, u"천재지변"_s, u"학교 대표 대회 참가"_s, u"학교장 허가"_s}},
        {u"etc"_s, {u"가족 봉양"_s, u"가사 조력"_s, u"간병"_s, u"부득이한 개인 사정"_s}},
        {u"unexcused"_s, {u"연락 없이 안 옴"_s, u"보호자 미허가"_s}},
    };
    return phrases.value(reason);
}

// Always yields at least one pill and at most kMostPeriods. For example, 0 gives 1, 7 gives 7 and
// 15 gives 12.
qint64 AttendanceForm::periodPillCount(qint64 periodCount) {
    return std::clamp<qint64>(periodCount, 1, kMostPeriods);
}

// A one-day span shows a single date. A longer span adds the size of schoolDaysOfSpan's list, not
// the plain calendar difference.
QString AttendanceForm::spanText(const QString& from, const QString& to) {
    if (from == to)
        return shortDate(from);
    return shortDate(from) + u'~' + shortDate(to) + u" ("_s + QString::number(schoolDaysOfSpan(from, to).size()) +
           u"일)"_s;
}

// Callers pass nullptr; the label is adopted when it is added to a layout.
BoardLabel* AttendanceForm::fieldLabel(const QString& text, QWidget* parent) {
    auto* label = new BoardLabel(text, kLabelSize, parent);
    label->setTone(BoardLabel::Tone::mutedInk);
    return label;
}

// The lambdas below read m_callbacks when tapped, not when connected, so each one checks that its
// function is set.
AttendanceForm::AttendanceForm(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)) {
    setObjectName(u"attendance-form"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Shown in place of the box while the roster is empty; setDraft switches between the two.
    m_noRoster = new BoardLabel(kNoRoster, kNoRosterSize);
    m_noRoster->setObjectName(u"attendance-no-roster"_s);
    m_noRoster->setTone(BoardLabel::Tone::mutedInk);
    m_noRoster->setMaxLines(3);
    outer->addWidget(m_noRoster);

    // Holds every field of the form and is hidden while there is no roster.
    auto* box = new RoundedPanel(kBoxRadius, QMargins(kBoxInset, kBoxInset, kBoxInset, kBoxInset));
    m_box = box;
    outer->addWidget(m_box);
    QVBoxLayout* column = box->column();

    // Title row: what the form does, leaving a correction, and the span; it wraps in a narrow column.
    FlowLayout* titleRow = nullptr;
    column->addWidget(flowOf(titleRow));
    // Left empty here; setDraft writes the text, which depends on whether an entry is being
    // edited.
    m_title = new BoardLabel(QString(), kTitleSize);
    m_title->setObjectName(u"attendance-form-title"_s);
    m_stop = new ToolPill(u"그만두기"_s);
    m_stop->setObjectName(u"attendance-stop-editing"_s);
    m_span = new ToolPill(QString());
    m_span->setObjectName(u"attendance-span"_s);
    m_todayMark = new BoardLabel(u"(오늘)"_s, kLabelSize);
    m_todayMark->setObjectName(u"attendance-span-today"_s);
    m_todayMark->setTone(BoardLabel::Tone::mutedInk);
    // The casts give the initializer list a single element type.
    for (QWidget* item : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_stop), static_cast<QWidget*>(m_span),
                          static_cast<QWidget*>(m_todayMark)})
        titleRow->addWidget(item);
    connect(m_stop, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onStop)
            m_callbacks.onStop();
    });
    connect(m_span, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onPickRange)
            m_callbacks.onPickRange();
    });

    // Who.
    column->addSpacing(kSectionGap);
    // The text is set by setDraft, because it changes when an entry is being edited.
    m_whoLabel = fieldLabel(QString(), nullptr);
    column->addWidget(m_whoLabel);
    column->addSpacing(kLabelGap);
    // Filled by buildRoster, since the names only arrive with the first draft.
    m_names = flowOf(m_namesFlow);
    column->addWidget(m_names);

    // What happened.
    column->addSpacing(kSectionGap);
    column->addWidget(fieldLabel(u"무슨 일"_s, nullptr));
    column->addSpacing(kLabelGap);
    FlowLayout* kindsFlow = nullptr;
    column->addWidget(flowOf(kindsFlow));
    // Kind pills are made once, from the fixed kind table, and each reports its id through onKind.
    for (const AttendanceKindInfo& kind : attendanceKinds())
        addChoice(kindsFlow, m_kindPills, u"attendance-kind-"_s, kind.id, kind.label, kind.color, m_callbacks.onKind);

    // The reason of the absence report, its papers and the usual notes.
    QVBoxLayout* reasonColumn = nullptr;
    // The whole section's visibility follows needsReason for the draft's kind.
    m_reasonSection = sectionWith(reasonColumn);
    reasonColumn->addSpacing(kSectionGap);
    reasonColumn->addWidget(fieldLabel(u"결석계 구분"_s, nullptr));
    reasonColumn->addSpacing(kLabelGap);
    FlowLayout* reasonsFlow = nullptr;
    reasonColumn->addWidget(flowOf(reasonsFlow));
    for (const AttendanceReasonInfo& reason : attendanceReasons())
        addChoice(reasonsFlow, m_reasonPills, u"attendance-reason-"_s, reason.id, reason.label, reason.color,
                  m_callbacks.onReason);
    reasonColumn->addSpacing(kLabelGap);
    m_evidence = new BoardLabel(QString(), kEvidenceSize);
    m_evidence->setObjectName(u"attendance-evidence"_s);
    m_evidence->setTone(BoardLabel::Tone::mutedInk);
    m_evidence->setMaxLines(2);
    reasonColumn->addWidget(m_evidence);
    reasonColumn->addSpacing(kLabelGap);
    // Filled and refilled by showPhrases according to the draft's reason.
    m_phrases = flowOf(m_phrasesFlow);
    reasonColumn->addWidget(m_phrases);
    column->addWidget(m_reasonSection);

    // Only the kinds tied to one moment of the day carry a period number.
    QVBoxLayout* periodColumn = nullptr;
    // Hidden by setDraft for kinds whose info is marked away.
    m_periodSection = sectionWith(periodColumn);
    periodColumn->addSpacing(kSectionGap);
    m_periodLabel = fieldLabel(QString(), nullptr);
    periodColumn->addWidget(m_periodLabel);
    periodColumn->addSpacing(kLabelGap);
    m_periods = flowOf(m_periodsFlow);
    periodColumn->addWidget(m_periods);
    column->addWidget(m_periodSection);

    // The note and the button that writes.
    column->addSpacing(kSectionGap);
    auto* noteRow = new QHBoxLayout;
    noteRow->setSpacing(8);
    m_note = new QLineEdit;
    m_note->setObjectName(u"attendance-note"_s);
    m_note->setPlaceholderText(u"까닭 (가족여행·장염 … 안 적어도 됩니다)"_s);
    // The form filters the field's events to follow input-method composition and to catch Enter.
    m_note->installEventFilter(this);
    // Re-running showPhrases on each edit keeps a phrase pill selected exactly while the note
    // equals its text.
    connect(m_note, &QLineEdit::textChanged, this, [this] { showPhrases(); });
    m_addButton = new Pill(QString());
    m_addButton->setObjectName(u"attendance-add"_s);
    // The button is always drawn selected; setDraft decides whether it is enabled.
    m_addButton->setSelected(true);
    m_addButton->setPixelSize(kAddSize);
    m_addButton->setPadding(kAddPaddingH, kAddPaddingV);
    connect(m_addButton, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onAdd)
            m_callbacks.onAdd();
    });
    // Stretch 1 gives the note field all the spare width beside the button.
    noteRow->addWidget(m_note, 1);
    noteRow->addWidget(m_addButton);
    column->addLayout(noteRow);
}

// Unlike the other pills, whose lambdas read m_callbacks at tap time, these copy onTap when
// connected. id is captured by value so each pill reports its own id.
void AttendanceForm::addChoice(FlowLayout* flow, QHash<QString, ToolPill*>& pills, const QString& keyPrefix,
                               const QString& id, const QString& label, quint32 color,
                               const std::function<void(const QString&)>& onTap) {
    auto* pill = new ToolPill(label);
    pill->setObjectName(keyPrefix + id);
    // The table colour is an ARGB value.
    pill->setColor(QColor::fromRgba(color));
    flow->addWidget(pill);
    // Keyed by id so setDraft can select the pill matching draft.kind or draft.reason.
    pills.insert(id, pill);
    connect(pill, &QAbstractButton::clicked, this, [onTap, id] {
        if (onTap)
            onTap(id);
    });
}

QString AttendanceForm::note() const {
    return m_note->text();
}

void AttendanceForm::setNote(const QString& text) {
    m_note->setText(text);
}

// The first call always runs in full. Later calls with an equal draft return at once.
void AttendanceForm::setDraft(const Draft& draft) {
    if (m_shown && draft == m_draft)
        return;
    // Both change flags must be computed before m_draft is overwritten, because they compare
    // against the previous draft.
    const bool rosterChanged = !m_shown || draft.roster != m_draft.roster;
    // Compares the clamped counts. For example, a change from 14 to 20 periods gives 12 pills both
    // times, so nothing is rebuilt.
    const bool periodsChanged = !m_shown || periodPillCount(draft.periodCount) != periodPillCount(m_draft.periodCount);
    m_draft = draft;
    // Styles the note field once on the first draft; after that, theme-change events in event()
    // restyle it.
    if (!m_shown)
        applyNoteLook();
    m_shown = true;

    const bool hasRoster = !draft.roster.isEmpty();
    m_noRoster->setVisible(!hasRoster);
    m_box->setVisible(hasRoster);
    // Also runs for an empty roster, which clears the name pills behind the hidden box.
    if (rosterChanged)
        buildRoster();
    if (periodsChanged)
        buildPeriods();

    const bool editing = draft.editingId.has_value();
    m_title->setText(editing ? u"적어 둔 것 고치기"_s : u"출결 적기"_s);
    m_stop->setVisible(editing);
    // updateGeometry is needed because the pill's width changes with its text.
    m_span->setText(u"📅 "_s + spanText(draft.from, draft.to));
    m_span->updateGeometry();
    // Marked only when the span is exactly one day and that day is today.
    m_todayMark->setVisible(draft.from == draft.today && draft.to == draft.today);
    m_whoLabel->setText(editing ? u"누구"_s : u"누구 (여러 명 고를 수 있어요)"_s);
    // Picked names are matched by text, so a picked name absent from the roster selects nothing.
    for (auto it = m_namePills.begin(); it != m_namePills.end(); ++it)
        it.value()->setSelected(draft.picked.contains(it.key()));
    for (auto it = m_kindPills.begin(); it != m_kindPills.end(); ++it)
        it.value()->setSelected(it.key() == draft.kind);

    // Reason and period sections are decided independently from the kind's info; both, one or
    // neither may show.
    const bool askReason = needsReason(draft.kind);
    const bool needsPeriod = !attendanceKind(draft.kind).away;
    m_reasonSection->setVisible(askReason);
    for (auto it = m_reasonPills.begin(); it != m_reasonPills.end(); ++it)
        it.value()->setSelected(it.key() == draft.reason);
    // Set even while the reason section is hidden, so it is already right when the section
    // appears.
    m_evidence->setText(u"증빙 · "_s + attendanceReason(draft.reason).evidence);
    // Must run after m_draft is replaced, because showPhrases reads m_draft.reason.
    showPhrases();

    m_periodSection->setVisible(needsPeriod);
    // Only the "late" kind gets the first wording; every other kind gets the second.
    m_periodLabel->setText(draft.kind == u"late"_s ? u"몇 교시에 왔나요"_s : u"몇 교시에 갔나요"_s);
    const QColor kindColor = QColor::fromRgba(attendanceKind(draft.kind).color);
    // Pill i stands for period i + 1, so period 3 selects index 2, and a period outside the pills'
    // range selects none. Every pill is recoloured to the current kind's colour.
    for (qsizetype i = 0; i < m_periodPills.size(); ++i) {
        m_periodPills.at(i)->setColor(kindColor);
        m_periodPills.at(i)->setSelected(i + 1 == draft.period);
    }

    m_addButton->setText(editing ? u"고치기"_s : u"＋ 적기"_s);
    // Writing is possible only once at least one student is picked.
    m_addButton->setEnabled(!draft.picked.isEmpty());
    m_addButton->updateGeometry();
}

// Clears the flow's old items and the lookup table, then makes one pill per distinct roster name,
// in roster order, parented to the names holder.
void AttendanceForm::buildRoster() {
    discardItems(m_namesFlow);
    m_namePills.clear();
    for (const QString& name : std::as_const(m_draft.roster)) {
        if (m_namePills.contains(name))
            continue; // a name twice on the roster is one student here
        auto* pill = new ToolPill(name, m_names);
        pill->setObjectName(u"attendance-student-"_s + name);
        m_namesFlow->addWidget(pill);
        m_namePills.insert(name, pill);
        // The name is captured by value so each pill reports its own student.
        connect(pill, &QAbstractButton::clicked, this, [this, name] {
            if (m_callbacks.onPick)
                m_callbacks.onPick(name);
        });
    }
}

// Makes pills numbered 1 to the clamped count, then a unit label. The label is a flow item too, so
// the next discardItems removes it with the pills.
void AttendanceForm::buildPeriods() {
    discardItems(m_periodsFlow);
    m_periodPills.clear();
    const qint64 count = periodPillCount(m_draft.periodCount);
    for (qint64 n = 1; n <= count; ++n) {
        auto* pill = new ToolPill(QString::number(n), m_periods);
        pill->setObjectName(u"attendance-period-"_s + QString::number(n));
        m_periodsFlow->addWidget(pill);
        m_periodPills.append(pill);
        connect(pill, &QAbstractButton::clicked, this, [this, n] {
            if (m_callbacks.onPeriod)
                m_callbacks.onPeriod(n);
        });
    }
    auto* unit = new BoardLabel(u"교시"_s, kLabelSize, m_periods);
    unit->setTone(BoardLabel::Tone::mutedInk);
    m_periodsFlow->addWidget(unit);
}

// Reads the texts of the phrase pills already in the flow, skipping any non-pill item. It
// recreates the pills only when that list differs from the reason's phrases in content or order,
// so typing in the note never recreates them.
void AttendanceForm::showPhrases() {
    const QStringList phrases = quickPhrases(m_draft.reason);
    QStringList shown;
    for (int i = 0; i < m_phrasesFlow->count(); ++i) {
        if (auto* pill = qobject_cast<ToolPill*>(m_phrasesFlow->itemAt(i)->widget()))
            shown << pill->text();
    }
    if (shown != phrases) {
        discardItems(m_phrasesFlow);
        for (qsizetype i = 0; i < phrases.size(); ++i) {
            auto* pill = new ToolPill(phrases.at(i), m_phrases);
            pill->setObjectName(u"attendance-phrase-"_s + QString::number(i));
            m_phrasesFlow->addWidget(pill);
            // The phrase stands for the whole note: what was typed before goes.
            connect(pill, &QAbstractButton::clicked, this, [this, text = phrases.at(i)] { m_note->setText(text); });
        }
    }
    // Always runs. It selects the pill whose text equals the whole note exactly, so a note with
    // extra words selects none.
    for (int i = 0; i < m_phrasesFlow->count(); ++i) {
        if (auto* pill = qobject_cast<ToolPill*>(m_phrasesFlow->itemAt(i)->widget()))
            pill->setSelected(pill->text() == m_note->text());
    }
}

// Only the note field's events are handled here; everything else falls through to QWidget.
bool AttendanceForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_note) {
        if (event->type() == QEvent::InputMethod) {
            // Every input-method event replaces the stored composing text, so it is empty again
            // once composition ends.
            m_preedit = static_cast<QInputMethodEvent*>(event)->preeditString();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Both the main Return key and the keypad Enter key write the entry.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // A syllable still being composed belongs to the note: it is committed before writing.
                if (!m_preedit.isEmpty())
                    QGuiApplication::inputMethod()->commit();
                // The check is repeated because the commit above may deliver an input-method event
                // that empties m_preedit. When it has not, the stored text is sent to the field as
                // a commit, and the input method is reset so that text is not committed a second
                // time.
                if (!m_preedit.isEmpty()) {
                    QInputMethodEvent commit;
                    commit.setCommitString(m_preedit);
                    QCoreApplication::sendEvent(m_note, &commit);
                    QGuiApplication::inputMethod()->reset();
                }
                // Called after the commit, so a callback reading note() sees the finished text.
                if (m_callbacks.onAdd)
                    m_callbacks.onAdd();
                // Consuming the key keeps QLineEdit from handling Enter as well.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Restyles the note field on a board theme change, then lets QWidget process the event as usual.
bool AttendanceForm::event(QEvent* event) {
    if (isBoardThemeChange(event))
        applyNoteLook();
    return QWidget::event(event);
}

// The style sheet is built from the theme's surface colour, the note radius and the scaled font
// size rounded to whole pixels. It is set only when it differs from the current one, so repeated
// theme events do not re-style an unchanged field.
void AttendanceForm::applyNoteLook() {
    // The board's sheet gives every field an outline; this one sits on the form's soft fill without one.
    const BoardTheme theme = BoardTheme::of(this);
    const QString sheet = u"QLineEdit { background: %1; border: none; border-radius: %2px; font-size: %3px; }"_s
                              .arg(theme.palette.surface.name())
                              .arg(kNoteRadius)
                              .arg(qRound(scaledPx(kNoteSize, theme)));
    if (m_note->styleSheet() != sheet)
        m_note->setStyleSheet(sheet);
}

} // namespace veltro
