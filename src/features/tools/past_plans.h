#pragma once

#include <QList>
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
// or clears the ticks, and the rows in a scrolling list.
class PastPlansPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PastPlansPanel)

public:
    static constexpr int kHeight = 220;

    // `idleNote` is shown while nothing is ticked; `onPickAll(true)` ticks every listed plan, false clears.
    PastPlansPanel(const QString& idleNote, const QString& keyPrefix, std::function<void(bool)> onPickAll,
                   QWidget* parent = nullptr);

    // Replaces the rows (owned); `picked` of the `rows` are ticked.
    void setRows(const QList<QWidget*>& rows, qsizetype picked);
    [[nodiscard]] QString note() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_idleNote;
    std::function<void(bool)> m_onPickAll;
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
