#pragma once

#include "core/model/homework.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

namespace veltro {

class HomeworkChip;

// The three kinds of entry the teacher can add from the week's card; one picker switches the form.
enum class EntryKind { homework, submit, event };

[[nodiscard]] QString entryKindLabel(EntryKind kind); // "숙제", "제출", "일정"
[[nodiscard]] QString entryKindName(EntryKind kind);  // "homework", "submit", "event"
[[nodiscard]] EntryKind entryKindOf(HomeworkKind kind);

// A segmented pill choosing homework, submission or class event. The host keeps the choice.
class EntryKindPicker final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EntryKindPicker)

public:
    struct Inputs {
        EntryKind selected = EntryKind::homework;
        QList<EntryKind> offered{EntryKind::homework, EntryKind::submit};
        bool onSurface = false; // framed in the surface colour instead of the soft accent (on a soft box)
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void(EntryKind)> onChanged; // also for a tap on the selected segment
    };

    explicit EntryKindPicker(Callbacks callbacks, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }
    // The segment of the kind ("entry-kind-" + its name), or null when not offered.
    [[nodiscard]] HomeworkChip* segment(EntryKind kind) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuild();
    void restyle();

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_built = false;
    QList<HomeworkChip*> m_segments;
};

} // namespace veltro
