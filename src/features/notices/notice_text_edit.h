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
    // Distance of lines in percent of the text size.
    void setLineHeightPercent(int percent);

Q_SIGNALS:
    // The text changed by the teacher's typing, a list key or a tool (not by setText).
    void edited();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyLineHeight();
    void applyLook();
    qreal m_pixelSize = 16;
    QColor m_ink;
    int m_lineHeightPercent = 140;
    bool m_settingText = false;
    [[nodiscard]] bool isComposing() const;
};

} // namespace veltro
