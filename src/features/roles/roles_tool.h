#pragma once

#include "features/roles/assignment_editor.h"
#include "features/roles/role_checklist.h"
#include "features/roles/role_progress_panel.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace veltro {

class ToolPill;
class ToolShell;

// The full-screen tool of the class roles or of the clubs: the editor and, for roles, the week's progress
// panel beside it and the checklist below on demand. It writes nothing itself.
class RolesTool final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RolesTool)

public:
    // What only the roles tool is given.
    struct RoleParts {
        RoleChecks roleChecks;
        QList<SchoolEvent> events;
        QString today;
        QList<PassTxn> passes;
        QList<PassKind> roleCouponKinds;
        friend bool operator==(const RoleParts&, const RoleParts&) = default;
    };
    struct Inputs {
        AssignmentEditor::Inputs editor;
        std::optional<RoleParts> roles; // none for the clubs
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Callbacks {
        AssignmentEditor::Callbacks editor;
        std::function<void(const QString& day, const QString& roleId)> toggleRoleCheck;
        std::function<void(const QString& day, const QString& roleId, const QString& student, const QString& kindId)>
            useRoleCoupon;
        std::function<void()> onClose;
    };

    RolesTool(const QString& title, const EditorLabels& labels, Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    [[nodiscard]] bool checklistShown() const { return m_checklist != nullptr; }
    [[nodiscard]] AssignmentEditor* editor() const { return m_editor; }
    [[nodiscard]] RoleProgressPanel* panel() const { return m_panel; }
    [[nodiscard]] RoleChecklist* checklist() const { return m_checklist; }

private:
    void toggleChecklist();
    void refresh();

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_first = true;
    ToolShell* m_shell;
    ToolPill* m_checklistButton = nullptr;
    AssignmentEditor* m_editor;
    RoleProgressPanel* m_panel = nullptr;
    RoleChecklist* m_checklist = nullptr;
    QWidget* m_below;
};

} // namespace veltro
