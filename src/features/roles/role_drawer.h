#pragma once

#include "core/logic/classroom/assignments.h"
#include "core/model/board_data.h"
#include "core/model/homework.h"
#include "core/store/timers.h"
#include "features/roles/role_progress_panel.h"

#include <QColor>
#include <QMap>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace veltro {

class BoardLabel;
class LongPressFilter;

// One of today's roles in the role drawer: its name, who does it (or whose pass let the role off today)
// and a round check. Its colours follow its state: amber when a pass let it off, green when done.
class RoleCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoleCard)

public:
    struct Look {
        QColor fill;
        QColor border;
        friend bool operator==(const Look&, const Look&) = default;
    };
    struct State {
        QString name;
        QString line;         // the members, or the pass that let the role off
        bool done = false;
        bool byCoupon = false; // an open pass use for today
        bool couponPossible = false;
        friend bool operator==(const State&, const State&) = default;
    };

    RoleCard(const QString& roleId, std::function<void()> onTap, std::function<void()> onLongPress, Timers& timers,
             QWidget* parent = nullptr);

    void setState(const State& state);
    [[nodiscard]] const State& state() const { return m_state; }
    // The look the card is heading to (the colours change over 200 ms).
    [[nodiscard]] Look look() const;

    static constexpr int fadeMs = 200;
    static constexpr qreal aspect = 2.6;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] Look lookOf(const State& state) const;

    State m_state;
    std::function<void()> m_onTap;
    Look m_from;
    Look m_to;
    bool m_started = false;
    QVariantAnimation* m_fade;
    LongPressFilter* m_longPress;
};

// The role drawer's content "1인 1역 · 오늘": how many of today's roles are done, the week's share, and one
// card per role of today, tapped when done and long-pressed to let a member off with a pass.
class RoleDrawer final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoleDrawer)

public:
    using Inputs = RoleDayInputs;
    struct Callbacks {
        std::function<void(const QString& day, const QString& roleId)> onToggleCheck;
        std::function<void(const QString& day, const QString& roleId, const QString& student, const QString& kindId)>
            onUseRoleCoupon;
        std::function<void()> onClose;
    };

    RoleDrawer(Callbacks callbacks, Timers& timers, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    [[nodiscard]] QString doneText() const;
    [[nodiscard]] std::optional<QString> restText() const;
    [[nodiscard]] QString weekText() const;
    [[nodiscard]] qreal barValue() const { return m_bar; }
    [[nodiscard]] QList<RoleCard*> cards() const;

private:
    class Grid;
    class Bar;
    class RestTag;

    void refresh();
    void offerCoupon(const QString& roleId);

    Callbacks m_callbacks;
    Timers& m_timers;
    Inputs m_inputs;
    qreal m_bar = 0;
    BoardLabel* m_done;
    BoardLabel* m_of;
    RestTag* m_rest;
    BoardLabel* m_week;
    Bar* m_barView;
    BoardLabel* m_empty;
    Grid* m_grid;
};

} // namespace veltro
