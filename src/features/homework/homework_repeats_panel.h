#pragma once

#include "core/model/homework.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
class HomeworkChip;
struct RuleControls;

// The repeat rules of homework: each posts an item for every due day on its weekdays, some days ahead, to
// the students it targets. New rules are composed in the box at the top (its choices stay for the next
// rule); every stored rule can be changed in its row or removed. Posting is the board's, on its tick.
class HomeworkRepeatsPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeworkRepeatsPanel)

public:
    struct Inputs {
        QList<HomeworkRepeat> repeats;
        QList<PassKind> passKinds; // every kind, the built-in one first
        QStringList students;      // roster lines
        QString today;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void(const HomeworkRepeat&)> onAdd;
        std::function<void(const QString& id, const HomeworkRepeat&)> onUpdate;
        std::function<void(const QString& id)> onRemove;
        std::function<void()> onClose;
    };

    HomeworkRepeatsPanel(Callbacks callbacks, const Inputs& inputs, QWidget* parent = nullptr);
    ~HomeworkRepeatsPanel() override;

    void setInputs(const Inputs& inputs);
    // Stores every row's typed title; the board calls this before it takes the panel away.
    void commitAll();
    // The rule being composed in the box (its title lives in the field until it is added).
    [[nodiscard]] const HomeworkRepeat& draft() const { return m_draft; }

    class Row;

protected:
    bool event(QEvent* event) override;

private:
    void add();
    void showDraft();
    void reconcileRows();

    Callbacks m_callbacks;
    Inputs m_inputs;
    HomeworkRepeat m_draft;
    QLineEdit* m_newTitle;
    std::unique_ptr<RuleControls> m_newControls;
    HomeworkChip* m_add;
    BoardLabel* m_empty;
    QVBoxLayout* m_rowColumn;
    QHash<QString, QPointer<Row>> m_rows;
};

} // namespace veltro
