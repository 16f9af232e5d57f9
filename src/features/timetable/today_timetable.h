#pragma once

#include "core/model/schedule.h"
#include "features/common/slot_editing.h"

#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;

namespace veltro {

class BoardLabel;
class Timers;

// The periods of one school day on the board, normally today's: the one in progress filled, the ones over
// faded, a mark where a lesson is planned. A long press edits a period; the arrows step through about three
// weeks of school days.
class TodayTimetable final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TodayTimetable)

public:
    struct Inputs {
        QList<TimeBlock> blocks; // the shown day's class blocks, in time order
        PeriodSubjects subjects;
        std::optional<qint64> currentPeriod;
        bool locked = false;
        QString shownYmd;
        QString todayYmd;
        bool canPrev = true; // false at the browsing limit
        bool canNext = true;
        LessonPlans lessonPlans;

        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Callbacks {
        std::function<void()> onPrev;
        std::function<void()> onNext;
        std::function<void()> onToday;
        std::function<void()> onOpenWeek;
        std::function<void(const LockedDays&)> onLockDays;
        std::function<void(const QString& ymd)> onUnlockDay;
        LessonEdits lessons;
    };

    static constexpr int rowGap = 6;
    static constexpr int minRow = 34;
    static constexpr int maxRow = 96;
    // Row height for `count` rows in `height` pixels, before the rows start to scroll.
    [[nodiscard]] static int rowHeight(int height, int count);
    // "시간표 (화)", "내일 (수)", "어제 (월)" or the day's date label.
    [[nodiscard]] static QString dayTitle(const QString& shownYmd, const QString& todayYmd);

    // A long press on a row is timed on `timers`; one elsewhere on the card is not the card's.
    TodayTimetable(Callbacks callbacks, Timers& timers, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    [[nodiscard]] DaySlotEditing* slotEditing() const { return m_editing; }
    [[nodiscard]] bool rowsScroll() const;

    // How one period's row is drawn.
    struct RowLook {
        qint64 period = 0;
        QString subject;
        bool inProgress = false;
        bool over = false;
        bool swapSource = false;
        bool lessonMark = false;
        friend bool operator==(const RowLook&, const RowLook&) = default;
    };
    [[nodiscard]] QList<RowLook> rowLooks() const;

    class PeriodRow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildRows();
    void layOutRows();
    void refreshHeader();

    Callbacks m_callbacks;
    Timers& m_timers;
    Inputs m_inputs;
    DaySlotEditing* m_editing;
    QWidget* m_header;
    QWidget* m_prev;
    QWidget* m_next;
    QWidget* m_week;
    class TitleArea;
    TitleArea* m_title;
    SlotSwapBar* m_swapBar;
    QScrollArea* m_scroll;
    QWidget* m_rows;
    QList<PeriodRow*> m_periodRows;
    BoardLabel* m_empty;
    bool m_built = false;
};

} // namespace veltro
