#pragma once

#include "core/model/attendance_entry.h"
#include "core/model/homework.h"
#include "core/model/ordered_map.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLineEdit;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
class CouponEntryRow;
class CouponField;
class CouponCounter;
class CouponGauge;
class ToolShell;

// The class coupons in full: the count against the goal, the coupon's name, the goal and its reward, giving
// and taking single coupons with a reason, and the history of coupons earned by homework and given by hand.
class CouponPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CouponPanel)

public:
    struct Inputs {
        QList<Homework> homework;
        QStringList students;
        OrderedMap<QString, QString> studentJoined;
        QList<AttendanceEntry> attendance;
        QList<CouponTxn> couponTxns;
        QString couponTerm; // as stored, may be empty
        CouponGoal couponGoal;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void(const QString& reason)> grantCoupon;
        std::function<void(const QString& reason)> revokeCoupon;
        std::function<void(const QString& id)> removeCouponTxn;
        std::function<void(const QString& term)> setCouponTerm;
        std::function<void(const CouponGoal& goal)> setCouponGoal;
        std::function<void()> onClose;
    };

    // One line of the history: a homework the whole class finished in time, or a coupon given or taken by hand.
    struct Entry {
        qint64 at = 0;
        qint64 delta = 0;
        QString id;
        bool manual = false;
        QString note;
        QString title;
        bool operator==(const Entry&) const = default;
    };
    // The earned homework and the manual entries in one list, newest first.
    [[nodiscard]] static QList<Entry> historyOf(const QList<Homework>& earned, const QList<CouponTxn>& txns,
                                                const QString& term);

    CouponPanel(Callbacks callbacks, const Inputs& inputs, QWidget* parent = nullptr);
    ~CouponPanel() override;

    void setInputs(const Inputs& inputs);
    // Stores what is typed in the name and reward fields; the board calls this before it takes the panel away.
    void commitFields();
    [[nodiscard]] qint64 count() const { return m_count; }

protected:
    bool event(QEvent* event) override;

private:
    [[nodiscard]] QWidget* makeSummary();
    [[nodiscard]] QWidget* makeHistory();
    void refresh(bool earnedChanged);
    void showHistory();
    void hand(bool give);
    void restyleReason();

    Callbacks m_callbacks;
    Inputs m_inputs;
    QList<Homework> m_earned;
    qint64 m_count = 0;

    ToolShell* m_shell;
    CouponGauge* m_gauge = nullptr;
    BoardLabel* m_earnedLine = nullptr;
    BoardLabel* m_floor = nullptr;
    BoardLabel* m_reward = nullptr;
    BoardLabel* m_rulesTitle = nullptr;
    CouponField* m_term = nullptr;
    CouponCounter* m_goal = nullptr;
    CouponField* m_rewardField = nullptr;
    QLineEdit* m_reason = nullptr;
    BoardLabel* m_empty = nullptr;
    QWidget* m_list = nullptr;
    QWidget* m_scroll = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QHash<QString, CouponEntryRow*> m_rowByKey;
    QStringList m_order;
};

} // namespace veltro
