/*
 * Declares the group-splitting tool's interface: the owner passes a snapshot of roster, absentees,
 * past pairings and apart rules through Inputs and receives recording, removal and closing through
 * Callbacks. The getters expose the current split, confirmation, left-out names, pick set,
 * subtitle and board so the state can be read without the widgets.
 */
#pragma once

#include "core/logic/classroom/groups.h"
#include "core/model/behaviour_records.h"
#include "core/store/timers.h"
#include "features/tools/draw_source.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace veltro {

class BoardLabel;
class BottomMessage;
class GroupBoard;
class PastPlansPanel;
class ToolPill;
class ToolShell;

// Splitting today's class into groups: the split is drawn here and only reaches the class's history once
// the teacher confirms it, so a redraw costs nothing.
class GroupMaker final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupMaker)

public:
    // Compared as a whole through the defaulted operator==, so setInputs can ignore a snapshot
    // equal to the last one. students holds raw roster lines that parseStudents and namesOf read.
    struct Inputs {
        QStringList students;
        // Turned into names only on the first setInputs, to seed the left-out set.
        QList<qint64> absentNumbers;
        QList<PairingLog> pairings;
        QString classLabel;
        QString todayLabel;
        QList<ApartRule> apartRules;
        bool operator==(const Inputs&) const = default;
    };
    // Any of these may be empty; every call site checks before invoking.
    struct Callbacks {
        std::function<void(const QList<QStringList>& groups)> recordPairing;
        std::function<void(const QString& id)> removePairing;
        std::function<void()> onClose;
    };
    // byGroups fixes the number of groups; bySize fixes the group size and derives the number from
    // the present headcount.
    enum class Split { byGroups, bySize };

    GroupMaker(Callbacks callbacks, QWidget* parent, Timers& timers);
    ~GroupMaker() override;

    void setInputs(const Inputs& inputs);
    // Where draws get their randomness; a new unseeded source per draw unless a test seeds one.
    void setRandom(std::function<RandomSource&()> random) { m_random.set(std::move(random)); }

    [[nodiscard]] const GroupSplit& groups() const { return m_groups; }
    [[nodiscard]] bool confirmed() const { return m_confirmed; }
    [[nodiscard]] QStringList out() const;
    [[nodiscard]] qint64 groupCount() const;
    [[nodiscard]] const QSet<QString>& printPicks() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QString message() const;
    [[nodiscard]] GroupBoard* board() const { return m_board; }

private:
    void draw();
    void confirm();
    void print();
    void restore(const PairingLog& log);
    void deletePast(const PairingLog& log);

    void refresh();
    void refreshSettings();
    void refreshOut();
    void refreshHistory();
    void refreshGroups();
    [[nodiscard]] QList<Student> present() const;
    [[nodiscard]] QList<PairingLog> pastSplits() const;

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_hasInputs = false;
    DrawSource m_random;

    Split m_split = Split::byGroups;
    qint64 m_count = 4;
    qint64 m_size = 4;
    GroupMode m_mode = GroupMode::mixed;
    // Empty until a draw or a restore; an empty split disables confirm and hides the board.
    GroupSplit m_groups;
    bool m_confirmed = false;
    // Once filled it is never reset, so later absence lists never overwrite the teacher's hand
    // edits.
    std::optional<QSet<QString>> m_out; // filled from today's absentees at the first build
    bool m_showOut = false;
    bool m_showHistory = false;
    // Names from a restored log that are not present now; cleared by the next draw.
    QStringList m_missing;

    ToolShell* m_shell;
    ToolPill* m_historyPill;
    ToolPill* m_outPill;
    ToolPill* m_printPill;
    ToolPill* m_confirmPill;
    QVBoxLayout* m_settings;
    QWidget* m_outPanel;
    QVBoxLayout* m_outNames;
    PastPlansPanel* m_historyPanel;
    QVBoxLayout* m_groupsArea;
    BoardLabel* m_empty;
    // Null whenever there are no groups to show.
    GroupBoard* m_board = nullptr;
    // The split the current board was built from, compared against m_groups to skip rebuilding it.
    GroupSplit m_boardShows;
    BottomMessage* m_message;
};

} // namespace veltro
