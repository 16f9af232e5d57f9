#pragma once

#include "core/logic/classroom/random_source.h"
#include "core/logic/classroom/seat_history.h"
#include "core/logic/classroom/seats.h"
#include "core/model/classroom.h"
#include "core/model/homework.h"
#include "core/store/timers.h"
#include "features/tools/draw_source.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace veltro {

class BottomMessage;
class PastPlansPanel;
class SeatGrid;
class ToolPill;
class ToolShell;

// Seating planner. A draw stays a draft the teacher can rework (swaps, pins, blocked desks, coupon
// seats) until it is confirmed into the class's history; drafts are not kept once the tool closes.
class SeatMaker final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SeatMaker)

public:
    struct Inputs {
        QStringList students;
        SeatLayout seatLayout;
        QList<SeatApart> seatApart;
        QList<PairingLog> pairings;
        QList<PassTxn> passes;
        QList<PassKind> seatCouponKinds; // the kinds that can be spent on seats, in order
        QString classLabel;
        QString todayLabel;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void()> onClose;
        std::function<void(qint64 cols)> setSeatCols;
        std::function<void(qint64 cols, const QList<qint64>& blocked)> restoreSeatLayout;
        std::function<void(qint64 seat)> toggleBlockedSeat;
        std::function<void(const QList<QStringList>& pairs, const SeatSnapshot& snapshot)> recordSeats;
        std::function<void(const QString& id)> removePairing;
        std::function<void(const QString& student, const QString& kindId)> useSeatCoupon;
    };
    // A seat taken, or about to be taken, with a seat coupon.
    struct CouponChoice {
        QString student;
        QString type; // the pass kind's id
        bool operator==(const CouponChoice&) const = default;
    };
    enum class Seating { pairs, single };

    SeatMaker(Callbacks callbacks, QWidget* parent, Timers& timers);
    ~SeatMaker() override;

    void setInputs(const Inputs& inputs);
    // Where draws get their randomness; a new unseeded source per draw unless a test seeds one.
    void setRandom(std::function<RandomSource&()> random) { m_random.set(std::move(random)); }

    [[nodiscard]] const SeatPlan& plan() const { return m_plan; }
    [[nodiscard]] const SeatSet& pinned() const { return m_pinned; }
    [[nodiscard]] const QList<qint64>& revealOrder() const { return m_revealOrder; }
    [[nodiscard]] qsizetype revealed() const { return m_revealed; }
    [[nodiscard]] bool confirmed() const { return m_confirmed; }
    [[nodiscard]] qint64 rows() const;
    [[nodiscard]] const QSet<QString>& printPicks() const;
    [[nodiscard]] std::optional<qint64> horizon() const { return m_horizon; }
    // How many plans the last draw tried before it chose one.
    [[nodiscard]] qint64 draws() const { return m_draws; }
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QString message() const;
    [[nodiscard]] SeatGrid* grid() const { return m_grid; }

private:
    // The operations behind the buttons.
    void draw(bool oneByOne);
    void revealNext();
    void tapSeat(qint64 seat);
    void longPress(qint64 seat);
    void placeChosen(qint64 seat);
    void resetPlan();
    void confirm();
    void print();
    void restore(const PairingLog& log);
    void deletePast(const PairingLog& log);
    void chooseCoupon(const CouponChoice& choice);
    void dropCouponSeat(qint64 seat);
    void setBlockMode(bool on);

    // What the screen shows, worked out again after every change.
    void refresh();
    void refreshActions();
    void refreshSettings();
    void refreshHistory();
    void refreshGrid();
    [[nodiscard]] QWidget* settingsGroup(const QString& title, const QList<QWidget*>& pills);
    [[nodiscard]] QWidget* historyCheck();
    // Everything the settings panel shows, to tell whether it must be made again.
    [[nodiscard]] QStringList settingsShows() const;
    [[nodiscard]] QWidget* couponSection();

    [[nodiscard]] QList<Student> roster() const;
    [[nodiscard]] SeatSet blocked() const;
    [[nodiscard]] qint64 cols() const { return m_inputs.seatLayout.cols; }
    [[nodiscard]] bool pairMode() const;
    [[nodiscard]] bool isShown(qint64 seat) const;
    [[nodiscard]] std::optional<Student> justShown() const;
    [[nodiscard]] QList<ApartRule> rules() const;
    [[nodiscard]] QList<PairingLog> pastPlans() const;

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_hasInputs = false;
    DrawSource m_random;
    SeatHistory m_history; // worked out once per change of the pairing log

    SeatPlan m_plan;
    SeatSet m_pinned;
    std::optional<qint64> m_selected;
    std::optional<CouponChoice> m_couponHolder;
    OrderedMap<qint64, CouponChoice> m_couponSeats;
    bool m_blockMode = false;
    bool m_showSettings = true;
    SeatPairing m_pairing = SeatPairing::mixed;
    SeatFill m_fill = SeatFill::alternate;
    SeatFrom m_from = SeatFrom::front;
    SeatPath m_path = SeatPath::straight;
    Seating m_seating = Seating::pairs;
    QList<qint64> m_revealOrder;
    qsizetype m_revealed = 0;
    bool m_confirmed = false;
    bool m_showHistory = false;
    std::optional<qint64> m_rowsOverride;
    QStringList m_missing;
    std::optional<qint64> m_horizon;
    qint64 m_draws = 0;

    ToolShell* m_shell;
    ToolPill* m_historyPill;
    ToolPill* m_shapePill;
    ToolPill* m_printPill;
    ToolPill* m_confirmPill;
    ToolPill* m_onePill;
    ToolPill* m_drawPill;
    PastPlansPanel* m_historyPanel;
    QScrollArea* m_settingsScroll;
    QVBoxLayout* m_settings;
    std::optional<QStringList> m_settingsShows;
    QAbstractButton* m_settingsTab;
    SeatGrid* m_grid;
    BottomMessage* m_message;
};

} // namespace veltro
