#pragma once

#include "core/model/schedule.h"
#include "features/common/slot_editing.h"

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <optional>

namespace veltro {

class SlotSwapBar;
class Timers;

// Today's periods in a column at the focus screen's left edge, editable in place like today's timetable card:
// a long press opens a period's slot dialog, a tap completes a waiting swap. Taps that land on no row or
// button are taken here, so the column never closes the screen.
class FocusTimetableTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusTimetableTab)

public:
    struct Inputs {
        QList<TimeBlock> blocks;
        PeriodSubjects subjects;
        QString ymd;
        qreal width = 272;
        std::optional<qint64> currentPeriod;
        bool locked = false;
        LessonPlans lessonPlans;

        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Callbacks {
        std::function<void()> onFold;
        std::function<void(const LockedDays&)> onLockDays;
        std::function<void(const QString& ymd)> onUnlockDay;
        LessonEdits lessons;
    };

    // How one row is drawn, for tests and pictures.
    struct RowLook {
        qint64 period = 0;
        QString start;
        QString subject; // trimmed, "·" when empty
        bool current = false;
        bool past = false;
        bool swapSource = false;
        bool lessonMark = false;
        friend bool operator==(const RowLook&, const RowLook&) = default;
    };

    // A long press on a row is timed on `timers`.
    FocusTimetableTab(Callbacks callbacks, Timers& timers, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    [[nodiscard]] DaySlotEditing* slotEditing() const { return m_editing; }
    [[nodiscard]] QList<RowLook> rowLooks() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

    class Row;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();
    void layOut();
    [[nodiscard]] int headerHeight() const;
    [[nodiscard]] int rowHeight() const;

    Callbacks m_callbacks;
    Inputs m_inputs;
    DaySlotEditing* m_editing;
    QAbstractButton* m_fold;
    QWidget* m_title;
    QWidget* m_lock;
    SlotSwapBar* m_swapBar;
    QList<Row*> m_rows;
};

// The folded column: a small box reading 시간표 that unfolds it.
class FocusTimetableHandle final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusTimetableHandle)

public:
    explicit FocusTimetableHandle(std::function<void()> onOpen, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

} // namespace veltro
