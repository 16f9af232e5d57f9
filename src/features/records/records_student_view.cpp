#include "features/records/records_student_view.h"

#include "core/theme/board_label.h"
#include "features/records/name_pills.h"

#include <QBoxLayout>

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
    connect(m_names, &NamePills::tapped, this, [this](const QString& name) {
        if (m_callbacks.onChoose)
            m_callbacks.onChoose(name);
    });
    m_pick->setObjectName(u"records-pick-student"_s);
    m_pick->setTone(BoardLabel::Tone::mutedInk);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(m_names);
    layout->addWidget(m_pick);
    m_reportArea->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_reportArea, 1);
}

void RecordsStudentView::setInputs(const QStringList& roster, const std::optional<QString>& chosen) {
    m_names->setNames(roster);
    m_names->setSelected(chosen ? QSet<QString>{*chosen} : QSet<QString>());
    m_pick->setVisible(!chosen);
    if (m_filled && chosen == m_chosen)
        return;
    m_filled = true;
    m_chosen = chosen;
    if (m_report) {
        m_report->hide();
        m_report->deleteLater();
    }
    if (!chosen)
        return;
    // The report comes next; until then a plain note says what will stand here.
    auto* report = new BoardLabel(*chosen + u"의 기록 보고서 (준비 중)"_s, rsvd::kPickPx);
    report->setObjectName(u"records-report-stand-in"_s);
    report->setAlignment(Qt::AlignCenter);
    m_report = report;
    m_reportArea->addWidget(report, 1);
}

} // namespace veltro
