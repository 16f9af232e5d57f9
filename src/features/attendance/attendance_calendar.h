#pragma once

#include "core/logic/school_day/holidays.h"
#include "core/model/attendance_entry.h"
#include "core/model/board_data.h"
#include "core/model/class_event.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>

namespace veltro {

// The attendance tool's month: whole weeks from Sunday, each weekday cell with the entries, holidays
// and events of its day. A tap on a weekday picks that day; pressing and dragging picks the days
// between the day pressed and the day under the pointer. Weekend cells only show.
class AttendanceCalendar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttendanceCalendar)

public:
    struct Inputs {
        QString month; // yyyyMM
        QList<AttendanceEntry> attendance;
        QList<SchoolEvent> schoolEvents; // of every month the grid shows
        QList<ClassEvent> classEvents;
        QString today;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Callbacks {
        std::function<void(const QString& from, const QString& to)> onSpan;
        std::function<void(const QString& month)> onMonth;
    };

    explicit AttendanceCalendar(Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    // The selected span; only the cells whose selection changes are repainted.
    void setSpan(const QString& from, const QString& to);

    // The weekday shown at a point of this widget, or none (weekend cell, gap, head row, outside).
    [[nodiscard]] std::optional<QString> dayAt(QPointF at) const;
    // Where a day of the grid is drawn; empty for a day the grid does not show.
    [[nodiscard]] QRectF cellRect(const QString& day) const;
    [[nodiscard]] QStringList days() const { return m_days; }
    [[nodiscard]] std::optional<QString> anchor() const { return m_anchor; }
    [[nodiscard]] bool isSelected(const QString& day) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Cell {
        QString day;
        bool outside = false;
        bool weekend = false;
        DayMarks marks;
        QList<AttendanceEntry> entries;
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    void rebuildCells();
    [[nodiscard]] qreal headHeight() const;
    [[nodiscard]] QSizeF cellSize() const;
    [[nodiscard]] QRectF cellRectAt(int index) const;
    // The height of a day's events and chips in a list `listHeight` high.
    [[nodiscard]] qreal contentHeight(const Cell& cell, qreal listHeight) const;
    void paintCell(QPainter& painter, int index) const;

    bool startDrag(QPointF at);
    void extendDrag(QPointF at);
    void endDrag();

    Callbacks m_callbacks;
    Inputs m_inputs;
    QStringList m_days;
    QList<Cell> m_cells;
    QString m_from;
    QString m_to;
    std::optional<QString> m_anchor;
    QHash<QString, qreal> m_cellScroll; // how far a crowded day's list is scrolled
};

} // namespace veltro
