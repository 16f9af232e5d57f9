#pragma once

#include "core/logic/records/student_report.h"
#include "core/model/classroom.h"
#include "core/model/ordered_map.h"
#include "core/model/result.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace veltro {

class PartnerChips;
class ToolPill;

// One student's report in the behaviour records for the chosen span: six figures, the span, tab and print
// pills, and one of four tabs (life, work, seats, ties). It changes nothing itself; edits go to its host.
class StudentReportView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StudentReportView)

public:
    enum class Tab { life, work, seats, ties };

    struct Inputs {
        StudentReport report;
        QList<StudentNote> notes; // every note about the student, newest first, not cut to the span
        QList<PairingLog> pairings;
        QStringList roster;
        QString today;
        RecordSpan span = RecordSpan::month;
        QString passTerm;
        OrderedMap<QString, QString> passKindNames; // saved pass kinds, id → name
        QList<SeatApart> seatApart;
        QString classLabel;
        QString todayLabel;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void(RecordSpan span)> onSpan;
        std::function<void(const StudentNote& note)> onEditNote;
        std::function<void(const QString& id)> onRemoveNote;
        std::function<void(const QString& kind)> onComposeKind;
        // Prints the one-page sheet; the board binds it to the print service on its own clock.
        using PrintSheet =
            std::function<Result<QString>(const QString& classLabel, const QString& todayLabel, bool includeBad,
                                          const QString& passTerm, const StudentReport& report)>;
        PrintSheet printSheet;
    };

    explicit StudentReportView(Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);

    [[nodiscard]] Tab tab() const { return m_tab; }
    [[nodiscard]] std::optional<MetHow> meetFilter() const { return m_meetFilter; }
    [[nodiscard]] bool includeBad() const { return m_includeBad; }
    void setTab(Tab tab);
    void print();

private:
    void buildBand();
    void buildPills();
    void refreshPills();
    void buildBody();
    QWidget* lifeTab();
    QWidget* workTab();
    QWidget* seatsTab();
    QWidget* tiesTab();
    void refreshPartners();
    [[nodiscard]] QString spanLabel() const;

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_filled = false;
    Tab m_tab = Tab::life;
    std::optional<MetHow> m_meetFilter;
    bool m_includeBad = false;

    QVBoxLayout* m_layout;
    QVBoxLayout* m_bandRow;
    QPointer<QWidget> m_band;
    QList<ToolPill*> m_spanPills;
    QList<ToolPill*> m_tabPills;
    ToolPill* m_badPill = nullptr;
    QVBoxLayout* m_bodyArea;
    QPointer<QWidget> m_body;
    QPointer<PartnerChips> m_partners;
    QList<ToolPill*> m_meetPills;
};

} // namespace veltro
