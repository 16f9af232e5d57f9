#pragma once

#include "core/logic/classroom/roster.h"
#include "core/store/timers.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace veltro {

class LongPressFilter;

// What one seat of the classroom grid shows.
struct SeatLook {
    bool blocked = false;
    std::optional<Student> occupant{}; // shown on the seat
    bool hidden = false;               // someone sits here, not revealed yet
    bool pinned = false;
    bool couponSeat = false;
    bool selected = false;
    bool target = false; // a coupon holder may take it
    friend bool operator==(const SeatLook&, const SeatLook&) = default;
};

// One seat, keyed "seat-<index>". A tap and a long press go to the grid's callbacks; a long press is never
// followed by a tap.
class SeatCell final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SeatCell)

public:
    SeatCell(qint64 seat, std::function<void(qint64)> onTap, std::function<void(qint64)> onLongPress, Timers& timers,
             QWidget* parent = nullptr);

    void setLook(const SeatLook& look);
    [[nodiscard]] const SeatLook& look() const { return m_look; }
    // The name, or the student's number when the name is wider than the seat less 8 at the present width.
    [[nodiscard]] QString shownName() const;
    // The border the seat is drawn with now: colour and width (0 for none).
    [[nodiscard]] std::pair<QColor, qreal> border() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qint64 m_seat;
    SeatLook m_look;
    std::function<void(qint64)> m_onTap;
    LongPressFilter* m_longPress;
};

// The classroom seen from the teacher's desk: the blackboard bar, the student revealed last while a plan is
// being revealed, and rows of seats with a wider gap between desks in pair mode.
class SeatGrid final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SeatGrid)

public:
    SeatGrid(std::function<void(qint64)> onTap, std::function<void(qint64)> onLongPress, Timers& timers,
             QWidget* parent = nullptr);

    // Seats row by row; `looks` holds rows × cols entries.
    void setSeats(qint64 rows, qint64 cols, bool pairMode, const QList<SeatLook>& looks);
    // "<no>번 <name>" above the seats while revealing; empty for none.
    void setJustShown(const QString& line);
    [[nodiscard]] QString justShown() const { return m_justShown; }
    [[nodiscard]] SeatCell* cell(qint64 seat) const { return m_cells.value(seat); }
    // The gap before column c (c ≥ 1): wider between desks in pair mode.
    [[nodiscard]] static int gapBefore(qint64 column, bool pairMode);
    // Below this the seats stop shrinking and the grid scrolls.
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    [[nodiscard]] qreal barHeight() const;
    [[nodiscard]] qreal lineHeight() const;

    std::function<void(qint64)> m_onTap;
    std::function<void(qint64)> m_onLongPress;
    Timers& m_timers;
    qint64 m_rows = 0;
    qint64 m_cols = 0;
    bool m_pairMode = false;
    QString m_justShown;
    QList<SeatCell*> m_cells;
};

} // namespace veltro
