#pragma once

#include <QWidget>
#include <functional>

namespace veltro {

class BoardLabel;
class FitToCard;
class NoticeMarkdown;

// Today's notice, fitted as large as the card allows so the back row can read it; with nothing written
// it invites the teacher to write. The title goes straight to writing; the body opens the big view to
// read, or to write when it is still empty.
class NoticeCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoticeCard)

public:
    struct Inputs {
        QString text; // today's own notice followed by the repeats that fall on today

        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Callbacks {
        std::function<void()> onEdit;
        std::function<void()> onOpen;
    };

    explicit NoticeCard(Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }
    // Nothing but blank lines and marks: the card invites the teacher to write.
    [[nodiscard]] bool isBlank() const { return m_blank; }

    static constexpr int fitStart = 45;
    static constexpr int fitMin = 20;
    static constexpr int fitMax = 90;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_blank = true;
    QWidget* m_title;
    BoardLabel* m_editMark = nullptr;
    BoardLabel* m_invitation;
    FitToCard* m_fit;
    NoticeMarkdown* m_notice;
};

} // namespace veltro
