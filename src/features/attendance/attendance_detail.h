#pragma once

#include "core/actions/attendance_actions.h"
#include "core/model/attendance_entry.h"
#include "core/model/board_data.h"
#include "core/model/class_event.h"
#include "core/store/clock.h"
#include "features/attendance/attendance_form.h"

#include <QList>
#include <QPointF>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace veltro {

class AttendanceCalendar;
class AttendanceMonthList;
class AttendanceMonthTotals;
class ToolPill;

// The attendance tool "출결": a month's calendar on the left, where the teacher picks a span of days by
// a tap or a drag, and on the right the form that writes entries for that span, the month's entries
// and its totals. It writes nothing itself; every change goes out through its callbacks.
class AttendanceDetail final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttendanceDetail)

public:
    using Input = AttendanceActions::AttendanceInput;

    struct Inputs {
        QList<AttendanceEntry> attendance;
        QList<ClassEvent> classEvents;
        QStringList students; // roster lines
        QString today;
        QString classLabel;
        qint64 periodCount = 0;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Callbacks {
        // Asked on each calendar paint, so holidays appear once their month arrives.
        std::function<QList<SchoolEvent>(const QString& month)> eventsOfMonth;
        std::function<void(const QString& month)> onNeedEvents;
        // The picked students' entries, in picking order, to be written in one update.
        std::function<void(const QList<Input>& entries)> onAdd;
        std::function<void(const QString& id, const Input& entry)> onUpdate;
        std::function<void(const QString& id)> onRemove;
        std::function<void()> onClose;
    };

    // The month `delta` months away from a yyyyMM text, the year carried.
    [[nodiscard]] static QString shiftMonth(const QString& month, int delta);
    // "2025년 3월".
    [[nodiscard]] static QString monthLabel(const QString& month);

    AttendanceDetail(Callbacks callbacks, const Inputs& inputs, QWidget* parent, const Clock& clock);

    void setInputs(const Inputs& inputs);

    [[nodiscard]] QString month() const { return m_month; }
    [[nodiscard]] QString from() const { return m_draft.from; }
    [[nodiscard]] QString to() const { return m_draft.to; }
    [[nodiscard]] const AttendanceForm::Draft& draft() const { return m_draft; }
    [[nodiscard]] AttendanceCalendar* calendar() const { return m_calendar; }

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* buildLeft();
    QWidget* buildRight();
    void showMonth(const QString& month);
    void needEvents();
    void setSpan(const QString& from, const QString& to);
    void cancelSpan();
    void pick(const QString& name);
    void add();
    void startEditing(const AttendanceEntry& entry);
    void stopEditing();
    void pickRange();
    void print();
    void refresh();

    Callbacks m_callbacks;
    Inputs m_inputs;
    const Clock& m_clock;
    QString m_month;
    AttendanceForm::Draft m_draft;
    bool m_asked = false;
    std::optional<QPointF> m_pressAt; // a press no control took

    ToolPill* m_monthPill;
    AttendanceCalendar* m_calendar;
    AttendanceForm* m_form;
    AttendanceMonthList* m_list;
    AttendanceMonthTotals* m_totals;
};

} // namespace veltro
