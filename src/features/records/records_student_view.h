#pragma once

#include "features/records/student_report_view.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace veltro {

class BoardLabel;
class NamePills;

// The records' view of one student: a wrapping row of the roster's names to choose from and, below it, the
// chosen student's report.
class RecordsStudentView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordsStudentView)

public:
    struct Callbacks {
        std::function<void(const QString& name)> onChoose;
        StudentReportView::Callbacks report;
    };

    explicit RecordsStudentView(Callbacks callbacks, QWidget* parent = nullptr);

    // Switching students rebuilds the report so its tab and scroll start fresh; the same student only gets
    // new values. Someone removed from the roster stays readable, with no name pill lit.
    void setInputs(const QStringList& roster, const std::optional<QString>& chosen,
                   const std::optional<StudentReportView::Inputs>& report);
    [[nodiscard]] StudentReportView* report() const { return m_report; }

private:
    Callbacks m_callbacks;
    std::optional<QString> m_chosen;
    bool m_filled = false;
    NamePills* m_names;
    BoardLabel* m_pick;
    QVBoxLayout* m_reportArea;
    QPointer<StudentReportView> m_report;
};

} // namespace veltro
