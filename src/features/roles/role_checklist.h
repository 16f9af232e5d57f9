#pragma once

#include "core/logic/classroom/assignments.h"
#include "core/model/board_data.h"
#include "core/model/homework.h"

#include <QAbstractButton>
#include <QHash>
#include <QWidget>
#include <functional>

class QGridLayout;
class QScrollArea;

namespace veltro {

class BoardLabel;
class Pill;
struct Palette;

// One cell of the checklist: ticked in the accent, with a ticket instead of the check when a pass paid.
class RoleCheckBox final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoleCheckBox)

public:
    static constexpr int side = 36;

    RoleCheckBox(bool done, bool isToday, bool byCoupon, QWidget* parent = nullptr);
    void setState(bool done, bool byCoupon);
    [[nodiscard]] bool isDone() const { return m_done; }
    [[nodiscard]] bool byCoupon() const { return m_byCoupon; }
    [[nodiscard]] QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_done;
    bool m_isToday;
    bool m_byCoupon;
};

// The weekday holidays of a period as "3/5 삼일절" entries, in date order; weekends are left out.
struct OffDay {
    QString day;
    QString reason;
    friend bool operator==(const OffDay&, const OffDay&) = default;
};
[[nodiscard]] QList<OffDay> offDaysBetween(const QList<SchoolEvent>& events, const QString& from, const QString& to);

// The checklist of the class roles: a row per role and a column per school day of a period, ticked when the
// role was done that day.
class RoleChecklist final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoleChecklist)

public:
    struct Inputs {
        QList<Assignment> roles;
        RoleChecks roleChecks;
        QList<PassTxn> passes;
        QList<SchoolEvent> events;
        QString today;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Callbacks {
        std::function<void(const QString& day, const QString& roleId)> onToggleCheck;
    };

    // The longest period the checklist counts: a chosen end further on is brought back to it.
    static constexpr int longestDays = 120;

    explicit RoleChecklist(Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    // The period; `to` is kept within the longest period from `from`.
    void setPeriod(const QString& from, const QString& to);
    [[nodiscard]] QString from() const { return m_from; }
    [[nodiscard]] QString to() const { return m_to; }
    [[nodiscard]] const QStringList& days() const { return m_days; }

    [[nodiscard]] QString rangeText() const;
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QString offText() const;
    [[nodiscard]] QStringList progressTexts() const;

private:
    void refresh();
    void buildTable(const Palette& palette);
    void updateTable(const Palette& palette);
    void pickRange();

    Callbacks m_callbacks;
    Inputs m_inputs;
    QString m_from;
    QString m_to;
    QStringList m_days;
    QList<PassTxn> m_refsOf;
    QHash<QString, PassTxn> m_openRefs;
    bool m_refsReady = false;
    QStringList m_progress;
    QString m_shape; // what the table's rows and columns were built for
    QHash<QString, RoleCheckBox*> m_boxes;
    QList<BoardLabel*> m_counts;
    Pill* m_range;
    BoardLabel* m_count;
    BoardLabel* m_none;
    QScrollArea* m_scroll;
    BoardLabel* m_off;
};

} // namespace veltro
