#pragma once

#include "core/model/homework.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
class CouponDrawerGauge;
class CouponNameGrid;
class FlowLayout;
class HomeworkChip;
class PillChoice;

// The quick rewards of a lesson, in the coupon side drawer: one personal pass of a chosen kind to a
// student, from a student or to everyone, or one class coupon more or less. It remembers only the segment,
// the kind and the line that confirms the last action.
class CouponDrawer final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CouponDrawer)

public:
    struct Inputs {
        qint64 count = 0; // the class coupons, never below 0
        CouponGoal couponGoal;
        QString couponTerm; // as stored
        QList<CouponTxn> couponTxns;
        QStringList students; // roster lines
        QList<PassTxn> passes;
        QList<PassKind> passKinds; // the built-in kind first
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void()> grantCoupon;
        std::function<void()> revokeCoupon;
        std::function<void(const QStringList& names, const QString& kind)> grantPassToAll;
        std::function<void(const QStringList& names, const QString& kind)> revokePass;
        std::function<void()> onClose;
    };

    CouponDrawer(Callbacks callbacks, const Inputs& inputs, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);

    [[nodiscard]] bool personal() const { return m_personal; }
    [[nodiscard]] const QString& kind() const { return m_kind; }
    [[nodiscard]] const QString& note() const { return m_note; }

protected:
    bool event(QEvent* event) override;

private:
    [[nodiscard]] QWidget* makeClassPart();
    [[nodiscard]] QWidget* makePersonalPart();
    void refresh();
    void showClassPart();
    void showPersonalPart();
    void setNote(const QString& note);
    [[nodiscard]] QString kindName() const;

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_personal = true;
    QString m_kind;
    QString m_note;
    QStringList m_names;

    PillChoice* m_segment;
    QScrollArea* m_classPart = nullptr;
    QWidget* m_personalPart = nullptr;
    BoardLabel* m_noteLine;
    CouponDrawerGauge* m_gauge = nullptr;
    HomeworkChip* m_grant = nullptr;
    HomeworkChip* m_revoke = nullptr;
    QWidget* m_recent = nullptr;
    QList<BoardLabel*> m_recentLines;
    FlowLayout* m_kindPills = nullptr;
    QList<HomeworkChip*> m_kindChips;
    HomeworkChip* m_grantAll = nullptr;
    CouponNameGrid* m_grid = nullptr;
    QScrollArea* m_gridScroll = nullptr;
    BoardLabel* m_noRoster = nullptr;
};

} // namespace veltro
