#pragma once

#include "core/model/behaviour_records.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace veltro {

class BoardLabel;
class ToolPill;

// One confirmed plan of the past in a tool's history list: a tick for printing, the day over a count line,
// what the plan held, "이대로 다시" and a delete button. A tap elsewhere on the row toggles the tick too.
class PastPlanRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PastPlanRow)

public:
    struct Look {
        QString id;
        QString day;       // the plan's date label
        QString counts;    // the muted line under the day
        int columnWidth;   // of the day and the count line
        QString keyPrefix; // "seat" or "group": keys "pick-<prefix>-<id>", "restore-…", "delete-…"
        QString deleteTooltip;
        bool picked = false;
    };
    struct Callbacks {
        std::function<void()> onToggle;
        std::function<void()> onRestore;
        std::function<void()> onDelete;
    };

    // `content` (owned) takes the width between the day column and the buttons.
    PastPlanRow(const Look& look, QWidget* content, Callbacks callbacks, QWidget* parent = nullptr);

    [[nodiscard]] bool picked() const { return m_picked; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_picked;
    Callbacks m_callbacks;
};

// The 220-high panel of confirmed plans above a tool's body: a note, a button that ticks every listed plan
// or clears the ticks, and one row a plan in a scrolling list. It keeps the ticks of the plans chosen for
// printing; the tool reads them with `picks()`.
class PastPlansPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PastPlansPanel)

public:
    static constexpr int kHeight = 220;

    struct Look {
        QString idleNote;  // shown while nothing is ticked
        QString keyPrefix; // "seats" or "groups" for the panel, "seat" or "group" for its rows
        QString rowPrefix;
        QString deleteTooltip;
        int columnWidth; // of a row's day and count line
    };
    struct Callbacks {
        std::function<void()> onPicks; // after a tick changed
        std::function<void(const PairingLog&)> onRestore;
        std::function<void(const PairingLog&)> onDelete;
    };
    // What a row shows of its plan besides the day: the muted count line and what the plan held (owned).
    struct Described {
        QString counts;
        QWidget* content;
    };

    PastPlansPanel(Look look, Callbacks callbacks, QWidget* parent = nullptr);

    // Lists `logs` when `shown` and there are any, and hides otherwise; `describe` fills each row.
    void showPlans(bool shown, const QList<PairingLog>& logs,
                   const std::function<Described(const PairingLog&)>& describe);
    [[nodiscard]] const QSet<QString>& picks() const { return m_picks; }
    // Forgets the tick of a plan that is gone.
    void dropPick(const QString& id) { m_picks.remove(id); }
    [[nodiscard]] QString note() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setRows(const QList<QWidget*>& rows, qsizetype picked);

    Look m_look;
    Callbacks m_callbacks;
    QStringList m_listed; // the ids of the plans the last call listed
    QSet<QString> m_picks;
    bool m_allPicked = false;
    BoardLabel* m_note;
    ToolPill* m_pickAll;
    QVBoxLayout* m_list;
};

// Asks before a confirmed plan leaves the class's history: "<title>", then its day followed by "에 확정한
// <what> 기록입니다." and what deleting it does. `onYes` runs only on "기록 삭제" and while `tool` is still open.
void confirmPastDeletion(QWidget* tool, const QString& title, const QString& day, const QString& what,
                         std::function<void()> onYes);

} // namespace veltro
