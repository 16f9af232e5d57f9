#pragma once

#include "core/logic/classroom/presenter.h"
#include "core/model/classroom.h"
#include "features/tools/draw_source.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QScrollArea;

namespace veltro {

class BoardLabel;
class ToolPill;
class ToolShell;

// One roster number on the presenter's number board: picked in this round, absent (struck through), away by
// the attendance records (not changeable here). A tap works only when the board is given one.
class NumberCell final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NumberCell)

public:
    struct Look {
        qint64 no = 0;
        QString name;
        bool picked = false;
        bool absent = false;
        bool away = false;
        bool editing = false;
        bool tappable = false;
        bool operator==(const Look&) const = default;
    };
    NumberCell(const Look& look, std::function<void(qint64)> onTap, QWidget* parent = nullptr);
    void setLook(const Look& look);
    [[nodiscard]] const Look& look() const { return m_look; }
    [[nodiscard]] QString text() const;
    [[nodiscard]] qreal opacity() const { return m_look.absent && !m_look.editing ? 0.35 : 1.0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Look m_look;
    std::function<void(qint64)> m_onTap;
};

// The presenter picker: draws the next presenter among today's present students who have not presented in
// the current round, so nobody presents twice before everyone has once. Picks are stored per day.
class PresenterPicker final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PresenterPicker)

public:
    struct Inputs {
        QStringList students;
        PresenterState presenter;
        QList<qint64> absentNumbers;
        QList<qint64> awayNumbers;
        QString today;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void(qint64 number)> recordPresenterPick;
        std::function<void()> resetPresenterPicks;
        std::function<void(qint64 number)> toggleAbsent;
        std::function<void()> onClose;
    };

    explicit PresenterPicker(Callbacks callbacks, QWidget* parent = nullptr);
    ~PresenterPicker() override;

    void setInputs(const Inputs& inputs);
    // Where picks get their randomness; a new unseeded source per pick unless a test seeds one.
    void setRandom(std::function<RandomSource&()> random) { m_random.set(std::move(random)); }

    [[nodiscard]] std::optional<qint64> shownNumber() const { return m_shown; }
    [[nodiscard]] bool roundDone() const { return m_roundDone; }
    [[nodiscard]] QList<qint64> numbers() const;
    [[nodiscard]] PresenterPool pool() const;
    [[nodiscard]] QList<qint64> round() const;
    [[nodiscard]] QString subtitle() const;
    // The texts of the pick area, top to bottom.
    [[nodiscard]] QStringList pickTexts() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class PickView;
    class PickButton;

    void pick();
    void refresh();
    void refreshRound();
    void refreshBoard();
    void layOutCells();

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_hasInputs = false;
    DrawSource m_random;

    std::optional<qint64> m_shown;
    bool m_roundDone = false;
    bool m_showBoard = false;
    bool m_editAbsent = false;

    ToolShell* m_shell;
    ToolPill* m_boardPill;
    PickView* m_view;
    PickButton* m_button;
    BoardLabel* m_caption;
    QWidget* m_roundPanel;
    QHBoxLayout* m_roundChips;
    QList<std::pair<qint64, bool>> m_roundShows;
    QList<ToolPill*> m_roundPills;
    QWidget* m_boardPanel;
    ToolPill* m_editPill;
    BoardLabel* m_note;
    QWidget* m_cellsHost;
    QScrollArea* m_cellsScroll;
    QList<NumberCell*> m_cells;
};

} // namespace veltro
