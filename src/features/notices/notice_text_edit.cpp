/*
 * Notices are edited here as plain text with board-styled looks and list-aware Enter and
 * Backspace. setText and applyLineHeight raise m_settingText while they change the document, so
 * the textChanged hook emits edited() only for other changes. The font and ink go through a style
 * sheet of the field's own, and line spacing is merged into every block after each new text. A
 * plain Enter or Backspace is first offered to enterInList or backspaceInList. When one returns an
 * edit, the whole document is replaced with its text as one undoable step.
 */
#include "features/notices/notice_text_edit.h"

#include "core/logic/notices/notice_lists.h"
#include "core/theme/app_theme.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

constexpr int caretWidth = 4;

} // namespace

NoticeTextEdit::NoticeTextEdit(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setCursorWidth(caretWidth);
    setTabChangesFocus(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setTextPixelSize(BoardTheme::baseEm);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!m_settingText) {
            Q_EMIT edited();
        }
    });
}

void NoticeTextEdit::setLineHeightPercent(int percent) {
    m_lineHeightPercent = percent;
    applyLineHeight();
}

void NoticeTextEdit::setText(const QString& text, qsizetype caret) {
    m_settingText = true;
    // applyLineHeight must follow setPlainText, because the new text arrives as fresh blocks
    // without the proportional spacing.
    setPlainText(text);
    applyLineHeight();
    m_settingText = false;
    QTextCursor cursor = textCursor();
    // A negative caret means the end, and a larger one is clamped: for "abc", -1 and 10 both give
    // 3.
    cursor.setPosition(caret < 0 ? int(text.size()) : int(std::min(caret, text.size())));
    setTextCursor(cursor);
}

void NoticeTextEdit::setTextPixelSize(qreal pixelSize) {
    m_pixelSize = pixelSize;
    applyLook();
}

void NoticeTextEdit::setTextColor(const QColor& ink, const QColor& placeholder) {
    m_ink = ink;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    setPalette(palette);
    applyLook();
}

void NoticeTextEdit::applyLook() {
    // The board's style sheet sets the font and colour of every text field, so the field's own look goes
    // through a style sheet of its own, which wins over it.
    const QFont font = BoardTheme::of(this).textFont(m_pixelSize);
    QString css =
        u"QTextEdit { background: transparent; border: none; font-family: \"%1\"; font-size: %2px;"_s.arg(font.family())
            .arg(qRound(m_pixelSize));
    // Until setTextColor gives a valid ink, no colour is written, so the text colour comes from
    // the board's sheet.
    if (m_ink.isValid()) {
        css += u" color: %1;"_s.arg(m_ink.name(QColor::HexArgb));
    }
    setStyleSheet(css + u" }"_s);
}

void NoticeTextEdit::applyLineHeight() {
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(m_lineHeightPercent, QTextBlockFormat::ProportionalHeight);
    // Set with a new text only (there is no history to keep then); blocks typed later take the spacing of
    // the block they were split from.
    const bool setting = m_settingText;
    m_settingText = true;
    cursor.mergeBlockFormat(format);
    // Clearing the stacks keeps the spacing merge out of undo. Through setLineHeightPercent it
    // also drops any typing history already there.
    document()->clearUndoRedoStacks();
    m_settingText = setting;
}

bool NoticeTextEdit::isComposing() const {
    const QTextLayout* layout = textCursor().block().layout();
    // An input method's unfinished syllable lives as preedit text in the current block's layout.
    return layout != nullptr && !layout->preeditAreaText().isEmpty();
}

void NoticeTextEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       !event->modifiers().testFlag(Qt::ShiftModifier);
    const bool backspace = event->key() == Qt::Key_Backspace;
    // Held-down keys, selections and composing keys go straight to QTextEdit, so only a single
    // plain press can reshape a list.
    if ((enter || backspace) && !event->isAutoRepeat() && !textCursor().hasSelection() && !isComposing()) {
        const QString current = toPlainText();
        const qsizetype caret = textCursor().position();
        const std::optional<ListEdit> edit = enter ? enterInList(current, caret) : backspaceInList(current, caret);
        if (edit) {
            // One step the teacher can undo, like any other typing.
            QTextCursor cursor(document());
            cursor.beginEditBlock();
            cursor.select(QTextCursor::Document);
            // m_settingText is false here, so this replacement emits edited().
            cursor.insertText(edit->text);
            cursor.endEditBlock();
            // The returned caret is clamped to the new text's length before it is placed.
            cursor.setPosition(int(std::min(edit->caret, edit->text.size())));
            setTextCursor(cursor);
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

} // namespace veltro
