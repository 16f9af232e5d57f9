#pragma once

#include "core/actions/records_actions.h"
#include "core/model/attendance_entry.h"
#include "core/model/behaviour_records.h"
#include "core/model/classroom.h"
#include "core/model/homework.h"
#include "core/model/ordered_map.h"
#include "core/model/roles.h"
#include "features/records/student_report_view.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace veltro {

class ApartTab;
class NoteComposer;
class PairingsView;
class RecordsClassTable;
class RecordsStudentView;
class ToolPill;
class ToolShell;

// The behaviour records "행동 기록": notes about single students, the class overview, each student's report,
// the confirmed seat plans and groupings and the pairs kept apart. Shown inside the student manager, behind a
// gate: nothing of the records exists in the widget tree until the gate has been passed in this opening.
//
// The student manager owns the flag: it hands it over when it shows the tool and hears through onUnlock and
// onLock when the gate is passed or the page locked again; the tool follows by itself in between, so the
// view, student and span last while the entry stays shown.
//
// The tool never sees or compares the code. It is told whether a lock is set and hands the typed code to
// its callbacks, which check it against the stored hash.
class RecordsTool final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordsTool)

public:
    enum class View { klass, student, pairings, apart };

    struct Inputs {
        QList<PassKind> passKinds;
        QStringList students; // roster lines
        QList<StudentNote> notes;
        QList<PairingLog> pairings;
        QList<SeatApart> seatApart;
        QString today;
        bool lockSet = false;
        OrderedMap<QString, QString> studentJoined;
        QList<Homework> homework;
        QList<AttendanceEntry> attendance;
        QList<PassTxn> passes;
        QList<Assignment> roles;
        QList<RoleTerm> roleTerms;
        QString passTerm;
        QString classLabel;
        QString todayLabel;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void(const NoteDraft& draft)> onAddNote;
        std::function<void(const QString& id, const StudentNote& note)> onUpdateNote;
        std::function<void(const QString& id)> onRemoveNote;
        std::function<void(const QString& id)> onRemovePairing;
        std::function<void(const QString& a, const QString& b, ApartHow how)> onAddApart;
        std::function<void(const QString& id, ApartHow how)> onSetApartHow;
        std::function<void(const QString& id)> onRemoveApart;
        // True when the code opens the records (or no lock is set).
        std::function<bool(const QString& code)> unlock;
        // Sets or removes the lock; true when the current code was right.
        std::function<bool(const QString& currentCode, const QString& newCode)> setLock;
        // The student manager's flag: set after the gate, cleared by "🔒 잠그기".
        std::function<void()> onUnlock;
        std::function<void()> onLock;
        StudentReportView::Callbacks::PrintSheet printSheet;
    };

    RecordsTool(Callbacks callbacks, bool unlocked, QWidget* parent = nullptr);
    ~RecordsTool() override;

    void setInputs(const Inputs& inputs);
    // Shows the gate or the page. The page's view, student and span stay for the next opening.
    void setUnlocked(bool unlocked);

    [[nodiscard]] bool unlocked() const { return m_unlocked; }
    [[nodiscard]] View view() const { return m_view; }
    [[nodiscard]] std::optional<QString> chosen() const { return m_chosen; }
    [[nodiscard]] RecordSpan span() const { return m_span; }
    // The note form while it is open.
    [[nodiscard]] NoteComposer* composer() const;

private:
    void show(QWidget* part);
    void buildGate();
    void openGate();
    void setWrong(bool wrong);
    void saveLock(const QString& newCode);
    void buildPage();
    void showView();
    void applyInputs();
    void setView(View view);
    void setSpan(RecordSpan span);
    void choose(const QString& name);
    void openComposer(std::optional<StudentNote> editing, std::optional<QString> kind);
    void closeComposer();
    [[nodiscard]] QStringList roster() const;
    [[nodiscard]] StudentReportView::Inputs reportInputs(const QString& name) const;

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_unlocked;
    bool m_wrong = false;
    View m_view = View::klass;
    std::optional<QString> m_chosen;
    RecordSpan m_span = RecordSpan::month;
    std::optional<StudentNote> m_editing;

    QVBoxLayout* m_layout;
    class LockGate;
    QPointer<LockGate> m_gate;
    QPointer<ToolShell> m_page;
    QPointer<ToolPill> m_add;
    QList<QPointer<ToolPill>> m_viewPills;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_viewWidget;
    QPointer<NoteComposer> m_composer;
};

} // namespace veltro
