#pragma once

#include "core/logic/classroom/roster.h"
#include "core/logic/homework/week_events_rows.h"
#include "core/model/attendance_entry.h"
#include "core/model/board_data.h"
#include "core/model/class_event.h"
#include "core/model/homework.h"
#include "core/model/schedule.h"
#include "features/homework/class_event_form.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QHBoxLayout;
class QVBoxLayout;

namespace veltro {

class AttendanceByDay;
class BoardCard;
class BoardLabel;
class Pill;
class RoundIconButton;
class TapOutsideWatcher;
struct HomeworkDraft;

// The board card of one week, Monday to Sunday: the school's events, the
// class's own events, the homework still open and the make-up work still owed,
// in the order of their days, with inline forms to add and edit. It keeps only
// its drafts: everything listed comes in through setInputs, every change goes
// out through a callback, and a draft stays while the card lives, whatever else
// takes its form off the screen.
class MonthEventsCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthEventsCard)

public:
    struct Inputs {
        QList<SchoolEvent> schoolEvents; // the school's events of the months the
                                         // shown week touches
        QList<Homework> homework;
        QList<ClassEvent> classEvents;
        QStringList students; // roster lines
        JoinDays studentJoined;
        QList<AttendanceEntry> attendance;
        QString today; // day text
        ScheduleConfig schedule;
        QString weekStart; // the Monday of the shown week
        int repeatCount = 0;
        QList<PassKind> passKinds;
        bool loading = false; // a regular fetch of the school's data is running
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void(const HomeworkDraft& draft)> onAddHomework;
        std::function<void(const QString& id, const HomeworkDraft& draft)> onUpdateHomework;
        std::function<void(const QString& id)> onRemoveHomework;
        std::function<void(const QString& id)> onToggleHomework;
        std::function<void(const QString& id)> onOpenHomework;
        std::function<void(const QString& id)> onMarkLate;
        std::function<void(const QString& id, const QString& student)> onToggleStudent;
        std::function<void()> onOpenRepeats;
        std::function<void()> onOpenHistory;
        std::function<void(const QString& monday)> onWeek;
        std::function<void(const ClassEventDraft& draft)> onAddClassEvent;
        std::function<void(const QString& id, const ClassEventDraft& draft)> onUpdateClassEvent;
        std::function<void(const QString& id)> onRemoveClassEvent;
    };

    explicit MonthEventsCard(Callbacks callbacks, QWidget* parent = nullptr);
    ~MonthEventsCard() override;

    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    // What the card shows now, for the tests and the pictures.
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] const QList<WeekEventsRow>& rows() const { return m_rows; }
    // The widget of a row, once the list has come down to it (rows are made as the list scrolls).
    [[nodiscard]] QWidget* rowWidget(const QString& identity) const { return m_rowWidgets.value(identity); }
    [[nodiscard]] QWidget* addForm() const { return m_addForm; }
    [[nodiscard]] QWidget* editForm() const { return m_editForm; }

    // Opens the add form as "＋ 숙제·제출·일정" does.
    void startAdding();

    // The factor the card's content is scaled by to fit the rows into the card's width.
    [[nodiscard]] qreal fitFactor() const { return m_fit; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class RowList;
    class WeekTitle;
    class CountLabel;

    void refresh();
    void refreshBar();
    void refreshList();
    void refreshBottom();
    QWidget* makeRow(const WeekEventsRow& row, const AttendanceByDay& attendance);
    [[nodiscard]] int heightInList(QWidget* row) const;
    QWidget* makeEditForm(const WeekEventsRow& row);
    QWidget* makeSchoolRow(const SchoolEvent& event);
    QWidget* makeClassRow(const ClassEvent& event);
    // `attendance`: the entries that may touch the item's day.
    QWidget* makeHomeworkRow(const Homework& homework, const QList<AttendanceEntry>& attendance);
    QWidget* makeMakeupRow(const Homework& homework, const QStringList& owing);
    void retire(QWidget* widget);
    void fitWidth();
    void showMoreWhenNearTheEnd();
    [[nodiscard]] int neededWidth() const;
    void keepTypedTitle();
    void tappedOutside();
    [[nodiscard]] bool onTop() const;

    void startEditingHomework(const Homework& homework);
    void startEditingEvent(const ClassEvent& event);
    void switchToEvent(const QString& text);
    void switchToHomework(HomeworkKind kind, const QString& text);
    void closeAddForm();
    void closeEditForm();

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_haveInputs = false;
    QList<WeekEventsRow> m_rows;

    // The drafts of the open forms; each lives until its form is submitted or
    // cancelled.
    std::shared_ptr<HomeworkDraft> m_addingHomework;
    std::shared_ptr<ClassEventDraft> m_addingEvent;
    std::optional<QString> m_editingHomeworkId;
    std::shared_ptr<HomeworkDraft> m_editingHomework;
    std::optional<QString> m_editingEventId;
    std::shared_ptr<ClassEventDraft> m_editingEvent;

    BoardCard* m_card;
    RoundIconButton* m_prev;
    WeekTitle* m_title;
    RoundIconButton* m_next;
    CountLabel* m_left;
    RowList* m_list;
    QScrollArea* m_scroll;
    BoardLabel* m_empty;
    QWidget* m_buttons;
    Pill* m_add;
    Pill* m_repeats;
    Pill* m_history;
    QWidget* m_bottomBox;
    QVBoxLayout* m_bottom;
    QPointer<QWidget> m_addForm;
    QPointer<QWidget> m_editForm;
    QString m_editFormFor; // the identity of the row the edit form stands in for
    QHash<QString, QWidget*> m_rowWidgets;
    QHash<QString, WeekEventsRow> m_rowShown; // what each row widget was built from
    quint64 m_context = 0;                    // bumped when something every row reads changes
    QString m_look;                           // the palette and font the rows were made in
    qsizetype m_madeRows = 0;                 // rows from the top that have widgets
    bool m_fillView = false;                  // the next rows made stop once they fill the view twice over
    bool m_morePending = false;
    QHash<QString, quint64> m_rowContext;
    TapOutsideWatcher* m_watcher;
    qreal m_fit = 1.0;
    bool m_fitting = false;
};

} // namespace veltro
