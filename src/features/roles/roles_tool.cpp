/*
 * RolesTool shows the assignment editor inside a ToolShell. When it is built with a
 * toggleRoleCheck callback, it also adds a weekly progress panel beside the editor and a button
 * that opens a checklist underneath. Callers pass state in through setInputs, and refresh then
 * pushes that state to the editor, the panel and the checklist if it is open. Edits never change
 * state here; they leave only through the Callbacks. The checklist is created when the button
 * opens it and destroyed when it is folded, so it holds no state between openings.
 */
#include "features/roles/roles_tool.h"

#include "features/tools/tool_shell.h"

#include <QBoxLayout>

using namespace Qt::StringLiterals;

namespace veltro {

namespace {

// The same gap is used between the editor and the panel, and between the top row and the checklist
// area.
constexpr int rolesToolGap = 16;
// The editor and panel stretch 3 to 2, so the editor gets 3/5 of the row width and the panel 2/5.
constexpr int editorShare = 3;
constexpr int panelShare = 2;
constexpr int editorLeastHeight = 240;

} // namespace

RolesTool::RolesTool(const QString& title, const EditorLabels& labels, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_shell(new ToolShell(title)),
      m_editor(new AssignmentEditor(labels, m_callbacks.editor)), m_below(new QWidget) {
    // The clubs tool is recognised by comparing print titles with the club labels; any other
    // labels get the roles object name.
    setObjectName(labels.printTitle == kClubLabels.printTitle ? u"clubs-tool"_s : u"roles-tool"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_shell);
    m_shell->setSubtitle(u"이름을 넣고 아이를 붙인 뒤 A4로 뽑으면 교실 뒤에 붙일 표가 됩니다"_s);
    m_shell->setClosable(true);
    // Closing only forwards the request; if onClose is empty the click does nothing.
    connect(m_shell, &ToolShell::closeRequested, this, [this] {
        if (m_callbacks.onClose)
            m_callbacks.onClose();
    });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rolesToolGap);
    auto* top = new QWidget;
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rolesToolGap);
    row->addWidget(m_editor, editorShare);
    // Under the checklist the editor and the panel keep room for a few rows each, scrolling within it,
    // instead of being squeezed to a strip; the checklist scrolls in the rest.
    top->setMinimumHeight(editorLeastHeight);
    // The top row and the checklist area both stretch by 1, so when the checklist is shown they
    // split the height evenly, with the top kept at least editorLeastHeight.
    column->addWidget(top, 1);
    auto* below = new QVBoxLayout(m_below);
    below->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_below, 1);
    // The area stays hidden, taking no height, until toggleChecklist puts a checklist into it.
    m_below->hide();
    m_shell->setBody(body);

    // The role parts: the week's panel beside the editor and the checklist button.
    if (m_callbacks.toggleRoleCheck) {
        // The panel receives only the two role callbacks; the editor callbacks stay with the
        // editor.
        m_panel = new RoleProgressPanel({m_callbacks.toggleRoleCheck, m_callbacks.useRoleCoupon});
        row->addWidget(m_panel, panelShare);
        m_checklistButton = new ToolPill(u"수행 체크표"_s);
        m_checklistButton->setObjectName(u"roles-checklist-toggle"_s);
        connect(m_checklistButton, &QAbstractButton::clicked, this, &RolesTool::toggleChecklist);
        // The checklist button is the shell's only action.
        m_shell->setActions({m_checklistButton});
    }
}

void RolesTool::setInputs(const Inputs& inputs) {
    // The first call always goes through, even when the inputs equal the default-constructed
    // m_inputs, so every child is filled once; after that, identical inputs are skipped.
    if (!m_first && inputs == m_inputs)
        return;
    m_first = false;
    m_inputs = inputs;
    refresh();
}

void RolesTool::refresh() {
    m_editor->setInputs(m_inputs.editor);
    // Role parts appear only when the tool was built with the panel and the inputs carry roles;
    // inputs without roles hide the button.
    const bool roleParts = m_panel != nullptr && m_inputs.roles.has_value();
    if (m_checklistButton)
        m_checklistButton->setVisible(roleParts);
    if (!roleParts)
        return;
    const RoleParts& r = *m_inputs.roles;
    const QList<Assignment>& roles = m_inputs.editor.assignments;
    m_panel->setInputs({roles, r.roleChecks, r.events, r.today, r.passes, r.roleCouponKinds});
    // With no assignments the panel is hidden, but it still receives the inputs.
    m_panel->setVisible(!roles.isEmpty());
    // The checklist is fed only while it exists; a freshly opened one is filled by the refresh in
    // toggleChecklist.
    if (m_checklist)
        m_checklist->setInputs({roles, r.roleChecks, r.passes, r.events, r.today});
}

void RolesTool::toggleChecklist() {
    if (m_checklist) {
        // Folding it away forgets its period: it opens on this week again.
        m_checklist->hide();
        // The checklist is deleted after the current event, while m_checklist is cleared at once
        // so checklistShown reports false immediately.
        m_checklist->deleteLater();
        m_checklist = nullptr;
        m_below->hide();
    } else {
        m_checklist = new RoleChecklist({m_callbacks.toggleRoleCheck});
        m_below->layout()->addWidget(m_checklist);
        m_below->show();
        // Filling the new checklist right away lets it show current data without waiting for the
        // next setInputs; this also refreshes the editor and panel.
        refresh();
    }
    // The button text and selected look follow whether a checklist now exists.
    m_checklistButton->setText(m_checklist ? u"체크표 접기"_s : u"수행 체크표"_s);
    m_checklistButton->setSelected(m_checklist != nullptr);
}

} // namespace veltro
