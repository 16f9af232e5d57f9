/*
 * Builds one day's notice editor: a toolbar of writing tools with a summary and a saved-state
 * label, the text field in a rounded panel, and a box listing the repeats that hang under that
 * day. The field is filled once in the constructor, and later setInputs calls change only the
 * font, colors, hint, summary and repeats. Typing marks the state unsaved; save runs when the
 * field loses focus or when the page calls it, and passes the text through trimEmptyMarkers to
 * onSave. Each tool goes through the static apply, which works out the new text and caret without
 * touching any widget, so applyTool can swap the whole document in one step.
 */
#include "features/notices/notice_day_editor.h"

#include "core/logic/notices/notice_lists.h"
#include "core/logic/notices/notice_planning.h"
#include "core/theme/app_theme.h"
#include "core/theme/board_label.h"
#include "core/theme/colors.h"
#include "features/common/notice_chip.h"
#include "features/common/rounded_panel.h"
#include "features/common/tap_outside.h"
#include "features/notices/notice_text_edit.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

const QColor savedGreen = QColor::fromRgba(kGoodGreen);
constexpr int toolGap = 8;
constexpr int summaryGap = 16;
constexpr int sectionGap = 8;
constexpr int lineHeightPercent = 150;
constexpr int caretWidth = 2;

} // namespace

// The list is built on the first call and shared after that; each entry's label also names its
// chip's object.
const QList<NoticeDayEditor::Tool>& NoticeDayEditor::tools() {
    static const QList<Tool> all = {
        {u"제목"_s, Tool::Kind::linePrefix, u"## "_s},    {u"목록"_s, Tool::Kind::linePrefix, u"- "_s},
        {u"체크"_s, Tool::Kind::linePrefix, u"- [ ] "_s}, {u"굵게"_s, Tool::Kind::wrap, u"**"_s},
        {u"구분선"_s, Tool::Kind::insert, u"\n---\n"_s},
    };
    return all;
}

NoticeDayEditor::Applied NoticeDayEditor::apply(const Tool& tool, const QString& text, qsizetype start, qsizetype end) {
    // Clamping first keeps every branch in range and never lets end fall below start, so start 5,
    // end 2 on "abc" becomes 3..3.
    start = std::clamp<qsizetype>(start, 0, text.size());
    end = std::clamp<qsizetype>(end, start, text.size());
    switch (tool.kind) {
    case Tool::Kind::insert:
        // Insert goes after the selection and leaves it in place; "ab" with end 1 and the divider
        // marker puts the marker between a and b, with the caret at 1 plus the marker's length.
        return {text.left(end) + tool.value + text.mid(end), end + tool.value.size()};
    case Tool::Kind::wrap: {
        // With no selection a fixed placeholder word is wrapped, so the two markers never sit
        // empty side by side.
        const QString inner = start == end ? u"글자"_s : text.mid(start, end - start);
        // The caret lands after the closing marker: selecting "hi" at 0..2 with "**" gives
        // "**hi**" and a caret of 0 + 4 + 2 = 6.
        return {text.left(start) + tool.value + inner + tool.value + text.mid(end),
                start + 2 * tool.value.size() + inner.size()};
    }
    case Tool::Kind::linePrefix: {
        // The line start is one past the last newline before start, or 0 when there is none
        // because lastIndexOf gives -1. For "a\nbc" with start 3 it is 2, which gives "a\n## bc".
        // Only the line holding start gets the prefix, even when the selection spans several
        // lines.
        const qsizetype lineStart = start == 0 ? 0 : text.lastIndexOf(u'\n', start - 1) + 1;
        return {text.left(lineStart) + tool.value + text.mid(lineStart), end + tool.value.size()};
    }
    }
    // Reached only for a kind outside the three cases; the text then stays as it was.
    return {text, end};
}

NoticeDayEditor::NoticeDayEditor(Callbacks callbacks, const Inputs& inputs, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_inputs(inputs), m_field(new NoticeTextEdit),
      m_summary(new BoardLabel), m_status(new BoardLabel) {
    setObjectName(u"notice-day-editor"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(toolGap);
    for (const Tool& tool : tools()) {
        auto* chip = new NoticeChip(tool.label, NoticeChip::Look::chip());
        chip->setObjectName(u"notice-tool-"_s + tool.label);
        connect(chip, &QAbstractButton::clicked, this, [this, tool] { applyTool(tool); });
        toolbar->addWidget(chip);
    }
    toolbar->addStretch(1);
    m_summary->setObjectName(u"notice-editor-summary"_s);
    m_summary->setPixelSize(15.2);
    m_summary->setTone(BoardLabel::Tone::mutedInk);
    toolbar->addWidget(m_summary, 0);
    toolbar->addSpacing(summaryGap - toolGap);
    m_status->setObjectName(u"notice-editor-status"_s);
    m_status->setPixelSize(18);
    toolbar->addWidget(m_status);
    column->addLayout(toolbar);
    column->addSpacing(sectionGap);

    auto* fieldBox = new RoundedPanel(16, QMargins(20, 20, 20, 20));
    m_field->setObjectName(u"notice-editor-field"_s);
    m_field->setCursorWidth(caretWidth);
    m_field->setLineHeightPercent(lineHeightPercent);
    fieldBox->layout()->addWidget(m_field);
    column->addWidget(fieldBox, 1);

    m_repeatsBox = new QWidget;
    auto* repeatsOuter = new QVBoxLayout(m_repeatsBox);
    repeatsOuter->setContentsMargins(0, sectionGap, 0, 0);
    auto* repeatsPanel = new RoundedPanel(16, QMargins(16, 12, 16, 12));
    repeatsOuter->addWidget(repeatsPanel);
    auto* heading = new QHBoxLayout;
    auto* headingLabel = new BoardLabel(u"이 날 아래에 함께 걸려요"_s, 16);
    headingLabel->setTone(BoardLabel::Tone::mutedInk);
    heading->addWidget(headingLabel);
    heading->addStretch(1);
    NoticeChip::Look surfaceChip = NoticeChip::Look::chip();
    surfaceChip.fill = [](const Palette& p) { return p.surface; };
    surfaceChip.inset = QMarginsF(12, 4, 12, 4);
    auto* openRepeats = new NoticeChip(u"되풀이 알림 고치기"_s, surfaceChip);
    openRepeats->setObjectName(u"notice-editor-open-repeats"_s);
    connect(openRepeats, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onOpenRepeats) {
            m_callbacks.onOpenRepeats();
        }
    });
    heading->addWidget(openRepeats);
    repeatsPanel->column()->addLayout(heading);
    m_repeatRows = new QWidget;
    auto* rows = new QVBoxLayout(m_repeatRows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    repeatsPanel->layout()->addWidget(m_repeatRows);
    column->addWidget(m_repeatsBox);

    // The text is read from the inputs only here, so later setInputs calls keep what the teacher
    // typed.
    m_field->setText(seedText(inputs.text));
    connect(m_field, &NoticeTextEdit::edited, this, [this] { setSaved(false); });
    watchFieldFocus(m_field, [this] { save(); });
    // Marked saved before setInputs so the status label starts right. setInputs then fills the
    // rest and, because the repeats layout is still empty, builds the repeat rows.
    setSaved(true);
    setInputs(inputs);
    // Focus waits for the event loop so the field is shown first; a field that is still hidden by
    // then is left alone.
    QTimer::singleShot(0, m_field, [field = m_field] {
        if (field->isVisible()) {
            field->setFocus(Qt::OtherFocusReason);
        }
    });
}

void NoticeDayEditor::setInputs(const Inputs& inputs) {
    const Palette& palette = BoardTheme::of(this).palette;
    m_field->setTextPixelSize(inputs.fontSize);
    m_field->setTextColor(palette.ink, palette.mutedInk);
    m_field->setPlaceholderText(inputs.hint);
    m_summary->setText(inputs.summary);
    m_summary->setVisible(!inputs.summary.isEmpty());
    // An empty rows layout forces a rebuild, which covers the first call from the constructor.
    // With no repeats the check stays true, but the rebuild then only hides the box.
    const bool repeatsChanged = inputs.repeats != m_inputs.repeats || m_repeatRows->layout()->count() == 0;
    m_inputs = inputs;
    if (repeatsChanged) {
        refreshRepeats();
    }
}

void NoticeDayEditor::refreshRepeats() {
    QLayout* rows = m_repeatRows->layout();
    // The rows hold no typing, so they are thrown away and built again rather than matched.
    discardItems(rows);
    m_repeatsBox->setVisible(!m_inputs.repeats.isEmpty());
    for (const NoticeRepeat& repeat : std::as_const(m_inputs.repeats)) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 0);
        line->setSpacing(8);
        auto* days = new BoardLabel(repeatLabel(repeat.weekdays), 13.6);
        days->setColor(BoardTheme::of(this).palette.accent);
        line->addWidget(days);
        line->addWidget(new BoardLabel(plainFirstLine(repeat.text), 18), 1);
        rows->addWidget(row);
    }
}

void NoticeDayEditor::applyTool(const Tool& tool) {
    const QTextCursor cursor = m_field->textCursor();
    const QString text = m_field->text();
    const Applied applied = apply(tool, text, cursor.selectionStart(), cursor.selectionEnd());
    // Replacing the whole document inside one edit block makes each tool a single undo step; the
    // caret is placed once the block closes.
    QTextCursor edit(m_field->document());
    edit.beginEditBlock();
    edit.select(QTextCursor::Document);
    edit.insertText(applied.text);
    edit.endEditBlock();
    edit.setPosition(int(applied.caret));
    m_field->setTextCursor(edit);
    m_field->setFocus(Qt::OtherFocusReason);
    setSaved(false);
}

void NoticeDayEditor::save() {
    if (m_callbacks.onSave) {
        // Empty markers are stripped before the text is stored. The state turns saved even when no
        // onSave is set.
        m_callbacks.onSave(trimEmptyMarkers(m_field->text()));
    }
    setSaved(true);
}

void NoticeDayEditor::setSaved(bool saved) {
    m_saved = saved;
    m_status->setText(saved ? u"저장됨"_s : u"적는 중…"_s);
    if (saved) {
        // Saved uses a fixed green; unsaved clears that color so the muted tone shows.
        m_status->setColor(savedGreen);
    } else {
        m_status->setColor(std::nullopt);
        m_status->setTone(BoardLabel::Tone::mutedInk);
    }
}

} // namespace veltro
