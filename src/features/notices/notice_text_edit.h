#pragma once

#include <QTextEdit>

namespace veltro {

// The field notices are written in: plain text only, lines 1.4 times the text size apart, and list items
// that continue on Enter and lose their marker on Backspace. While the input method is still composing a
// syllable, Enter and Backspace belong to the input method.
class NoticeTextEdit final : public QTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoticeTextEdit)

public:
    explicit NoticeTextEdit(QWidget* parent = nullptr);

    [[nodiscard]] QString text() const { return toPlainText(); }
    // Replaces the text and puts the caret at `caret` (the end when negative).
    void setText(const QString& text, qsizetype caret = -1);
    // Text size in logical pixels (already scaled).
    void setTextPixelSize(qreal pixelSize);
    void setTextColor(const QColor& ink, const QColor& placeholder);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyLineHeight();
    [[nodiscard]] bool isComposing() const;
};

} // namespace veltro
