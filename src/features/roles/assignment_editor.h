/*
 * Declares AssignmentEditor, the widget for one class's list of roles or clubs, with the state it
 * takes from its host and the calls it makes back. The host fills Inputs and calls setInputs; the
 * editor answers user actions only through Callbacks and never edits the list itself. An empty
 * callback makes its action do nothing, and for confirmRoleTerm and removeRoleTerm it also hides
 * the record pill or the cross on term chips.
 */
#pragma once

#include "core/actions/roles_actions.h"
#include "core/model/roles.h"
#include "features/roles/assignment_rows.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
class ToolPill;

// The list of roles or clubs: a summary with printing, handing out and clearing, one row per assignment,
// the add box and, for roles, the recorded terms.
class AssignmentEditor final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssignmentEditor)

public:
    // Compared whole in setInputs through the defaulted operator==, so every field, including any
    // added later, takes part in the skip test.
    struct Inputs {
        QList<Assignment> assignments;
        QStringList students; // roster lines
        QString classLabel;
        QString todayLabel;
        std::optional<QList<RoleTerm>> roleTerms; // roles only
        // Switches the record pill to its done text and disables it.
        bool alreadyRecorded = false;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Callbacks {
        // count is the add box's current value; this editor always sends an empty detail.
        std::function<void(const QString& name, qint64 count, const QString& detail)> addAssignment;
        std::function<void(const QString& id, const AssignmentUpdate& update)> updateAssignment;
        std::function<void(const QString& id)> removeAssignment;
        std::function<void(const QString& id, const QString& student)> toggleAssignmentMember;
        // Replaces the whole list at once; used by auto-assign and by clearing members.
        std::function<void(const QList<Assignment>& list)> setAssignments;
        std::function<void()> confirmRoleTerm;               // roles only
        std::function<void(const QString& id)> removeRoleTerm; // roles only
        std::function<void(const QString& text)> onSay;       // a sentence for the bottom of the screen
    };

    AssignmentEditor(const EditorLabels& labels, Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }
    [[nodiscard]] std::optional<QString> openId() const { return m_openId; }
    // The count the next added assignment gets; starts at 1 and is kept after each add.
    [[nodiscard]] qint64 nextCount() const { return m_nextCount; }
    [[nodiscard]] QString summaryText() const;
    // Empty while the note is hidden.
    [[nodiscard]] QString noteText() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    void refreshRows();
    void refreshHistory();
    void submit();
    void toggleOpen(const QString& id);
    void print();

    // Held by reference, so the labels object must outlive the editor and the rows, which keep the
    // same reference.
    const EditorLabels& m_labels;
    Callbacks m_callbacks;
    Inputs m_inputs;
    std::optional<QString> m_openId;
    qint64 m_nextCount = 1;
    bool m_showPast = false;
    BoardLabel* m_summary;
    ToolPill* m_print;
    QWidget* m_bulk;
    ToolPill* m_autoAssign;
    ToolPill* m_record;
    ToolPill* m_clear;
    BoardLabel* m_note;
    QVBoxLayout* m_rows;
    // Rows by assignment id, carried across refreshes so an open row keeps the text typed into it.
    QHash<QString, AssignmentRow*> m_rowById;
    QLineEdit* m_name;
    CountBox* m_count;
    ToolPill* m_pastButton;
    QWidget* m_past;
    BoardLabel* m_empty;
};

} // namespace veltro
