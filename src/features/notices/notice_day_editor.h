#pragma once

#include "core/model/notice.h"

#include <QWidget>
#include <functional>

namespace veltro {

class BoardLabel;
class NoticeTextEdit;

// One day's notice on the notice page: the field with its five writing tools, whether the text is stored,
// and the repeating notices that will hang under it. The text is stored when the teacher taps elsewhere,
// finishes, or leaves the day, never on each keystroke.
class NoticeDayEditor final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoticeDayEditor)

public:
    struct Inputs {
        QString text;        // read once, when the editor is made
        qreal fontSize = 45; // logical pixels, not scaled
        QString hint;
        QString summary;
        QList<NoticeRepeat> repeats;

        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Callbacks {
        std::function<void()> onOpenRepeats;
        std::function<void(const QString& text)> onSave;
    };

    // A writing tool of the toolbar: a marker put at the start of the line, around the selection, or after it.
    struct Tool {
        enum class Kind { linePrefix, wrap, insert };
        QString label;
        Kind kind;
        QString value;
    };
    [[nodiscard]] static const QList<Tool>& tools();
    // The text and caret after applying `tool` with the selection from `start` to `end`.
    struct Applied {
        QString text;
        qsizetype caret = 0;
        friend bool operator==(const Applied&, const Applied&) = default;
    };
    [[nodiscard]] static Applied apply(const Tool& tool, const QString& text, qsizetype start, qsizetype end);

    NoticeDayEditor(Callbacks callbacks, const Inputs& inputs, QWidget* parent = nullptr);

    // Everything but the text (which stays what the teacher typed).
    void setInputs(const Inputs& inputs);
    // Stores the text; the page calls this before it takes the editor away.
    void save();
    [[nodiscard]] bool isSaved() const { return m_saved; }
    [[nodiscard]] NoticeTextEdit* field() const { return m_field; }

private:
    void applyTool(const Tool& tool);
    void setSaved(bool saved);
    void refreshRepeats();

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_saved = true;
    NoticeTextEdit* m_field;
    BoardLabel* m_summary;
    BoardLabel* m_status;
    QWidget* m_repeatsBox;
    QWidget* m_repeatRows;
};

} // namespace veltro
