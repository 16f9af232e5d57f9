#pragma once

#include "features/tools/student_manager.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
class ToolPill;
namespace student_child_detail {
class ChildLedger;
} // namespace student_child_detail

// One student's page in the student manager, opened in front of the class: the student's coupons with give
// and take and their ledger, the homework record and the praise notes. Quarrels and scoldings never show.
class StudentChildPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StudentChildPage)

public:
    explicit StudentChildPage(StudentManager& manager, QWidget* parent = nullptr);

    // Shows roster line `index`; made again only when something it shows changed.
    void refresh(qsizetype index);
    // What each ledger row says after its chip, newest first, for tests.
    [[nodiscard]] QStringList ledgerRows() const;

private:
    void fillCoupons(const QString& name);
    void fillRecord(const QString& name);

    StudentManager& m_manager;
    QHBoxLayout* m_header;
    BoardLabel* m_heading;
    ToolPill* m_renamePill;
    QPointer<QWidget> m_nameField;
    BoardLabel* m_joined;
    QVBoxLayout* m_left;
    QVBoxLayout* m_right;
    student_child_detail::ChildLedger* m_ledger = nullptr;
    QString m_shownKey;
    StudentManager::Inputs m_shownInputs;
};

} // namespace veltro
