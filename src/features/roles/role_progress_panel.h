#pragma once

#include "core/logic/classroom/assignments.h"
#include "core/logic/homework/passes.h"
#include "core/model/board_data.h"
#include "core/model/homework.h"

#include <QWidget>
#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace veltro {

class BoardLabel;

// What the week's panel and the role drawer are given: the roles, their ticks, the school events for the
// week's holidays, today, the pass ledger and the kinds that can let a role off.
struct RoleDayInputs {
    QList<Assignment> roles;
    RoleChecks roleChecks;
    QList<SchoolEvent> events;
    QString today;
    QList<PassTxn> passes;
    QList<PassKind> roleCouponKinds;
    friend bool operator==(const RoleDayInputs&, const RoleDayInputs&) = default;
};

// Asks which member's pass lets the role off today, one choice per member and kind; `onPicked` gets the
// student and the kind's id, and is not called when the teacher stops or closes the dialog.
void pickRoleCoupon(QWidget* context, const Assignment& role, const QList<RoleCouponOption>& options,
                    std::function<void(const QString& student, const QString& kindId)> onPicked);

// The week of the class roles beside the roles editor: the share done, today's roles to tick off (or let
// off with a member's pass) and a bar per role.
class RoleProgressPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoleProgressPanel)

public:
    using Inputs = RoleDayInputs;
    struct Callbacks {
        std::function<void(const QString& day, const QString& roleId)> onToggleCheck;
        // None offers no pass button.
        std::function<void(const QString& day, const QString& roleId, const QString& student, const QString& kindId)>
            onUseRoleCoupon;
    };

    explicit RoleProgressPanel(Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    // What the panel says, for the tests and the pictures.
    [[nodiscard]] QString weekLine() const;
    [[nodiscard]] QString percentText() const;
    [[nodiscard]] QString todayLine() const;

protected:
    bool event(QEvent* event) override;

private:
    class Bar;
    class TodayRow;
    class RoleRow;

    void refresh();
    // Scrolls the list for a new height of its view.
    void placeForView();

    Callbacks m_callbacks;
    Inputs m_inputs;
    BoardLabel* m_week;
    BoardLabel* m_percent;
    BoardLabel* m_count;
    Bar* m_bar;
    BoardLabel* m_today;
    BoardLabel* m_noneToday;
    QVBoxLayout* m_todayRows;
    QVBoxLayout* m_roleRows;
    QScrollArea* m_scroll = nullptr;
    int m_placedFor = -1; // the view's height the list was last scrolled for
    bool m_placingPending = false;
};

} // namespace veltro
