/*
 * Builds the one-student page of the records: a scrolling column of roster name pills, a prompt
 * shown while nobody is chosen, and a slot for the chosen student's report. A tap on a name only
 * goes out through onChoose. The owner answers with setInputs, which lights the pill, hides the
 * prompt and, on the first call or when the choice differs from the last one, retires the old
 * report before making a new one.
 */
#include "features/records/records_student_view.h"

#include "core/theme/board_label.h"
#include "features/common/rounded_panel.h"
#include "features/records/name_pills.h"
#include "features/records/record_rows.h"

#include <QBoxLayout>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace veltro {

namespace records_student_view_detail {
constexpr qreal kPickPx = 18;
} // namespace records_student_view_detail

namespace rsvd = records_student_view_detail;

RecordsStudentView::RecordsStudentView(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_names(new NamePills(u"records-student-"_s)),
      m_pick(new BoardLabel(u"위에서 아이를 골라 주세요."_s, rsvd::kPickPx)), m_reportArea(new QVBoxLayout) {
    setObjectName(u"records-student-view"_s);
    // The pill is not lit here; selection follows only from the chosen value of a later setInputs.
    connect(m_names, &NamePills::tapped, this, [this](const QString& name) {
        if (m_callbacks.onChoose)
            m_callbacks.onChoose(name);
    });
    m_pick->setObjectName(u"records-pick-student"_s);
    m_pick->setTone(BoardLabel::Tone::mutedInk);
    // Names, figures and the tab scroll together, so a small board still shows the report's body.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 12, 12);
    column->setSpacing(14);
    column->addWidget(m_names);
    column->addWidget(m_pick);
    m_reportArea->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_reportArea);
    column->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plainScrollArea(content));
}

void RecordsStudentView::setInputs(const QStringList& roster, const std::optional<QString>& chosen,
                                   const std::optional<StudentReportView::Inputs>& report) {
    m_names->setNames(roster);
    m_names->setSelected(chosen ? QSet<QString>{*chosen} : QSet<QString>());
    m_pick->setVisible(!chosen);
    // m_filled forces the first call through even with nothing chosen; later calls rebuild only on
    // a changed choice, so the same student keeps the report's tab and scroll.
    if (!m_filled || chosen != m_chosen) {
        m_filled = true;
        m_chosen = chosen;
        // Another student starts a fresh report: the life tab, every meeting, the print without quarrels.
        retireWidget(m_report);
        if (chosen) {
            m_report = new StudentReportView(m_callbacks.report);
            m_reportArea->addWidget(m_report);
        }
    }
    // A report made for a new choice with no report inputs stays unfilled until a later call
    // brings them.
    if (m_report && report)
        m_report->setInputs(*report);
}

} // namespace veltro
