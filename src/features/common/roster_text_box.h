#pragma once

#include <QString>
#include <QTextCursor>
#include <functional>

class QMimeData;
class QWidget;

namespace veltro {

// Whether a roster text box holding `boxText` may put `source` in place of the cursor's selection: no when
// the text it would then hold is past what a roster can hold, and `onRefused` then hears the reason.
[[nodiscard]] bool rosterBoxTakes(const QString& boxText, const QTextCursor& cursor, const QMimeData* source,
                                  const std::function<void(const QString&)>& onRefused);

// The roster's text box: the first setup's field (a QPlainTextEdit) and the student manager's text mode (a
// QTextEdit, for its line spacing). A paste or a drop that no roster could hold is refused whole, with the
// roster rule's reason, before the box lays it out: the toolkit takes seconds to lay out one long pasted line,
// and the board stands still meanwhile.
template <class Box> class RosterTextBox final : public Box {
public:
    explicit RosterTextBox(std::function<void(const QString&)> onRefused, QWidget* parent = nullptr)
        : Box(parent), m_onRefused(std::move(onRefused)) {}
    RosterTextBox(const RosterTextBox&) = delete;
    RosterTextBox& operator=(const RosterTextBox&) = delete;
    RosterTextBox(RosterTextBox&&) = delete;
    RosterTextBox& operator=(RosterTextBox&&) = delete;
    ~RosterTextBox() override = default;

protected:
    void insertFromMimeData(const QMimeData* source) override {
        if (rosterBoxTakes(this->toPlainText(), this->textCursor(), source, m_onRefused))
            Box::insertFromMimeData(source);
    }

private:
    std::function<void(const QString&)> m_onRefused;
};

} // namespace veltro
