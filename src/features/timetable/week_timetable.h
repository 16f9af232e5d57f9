#pragma once

#include "core/logic/school_day/timetable_days.h"
#include "features/common/lesson_plan_dialog.h"
#include "features/common/slot_editing.h"

#include <QFont>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>

class QGridLayout;

namespace veltro {

class BoardLabel;
class ToolPill;
class RoundedPanel;
class ToolShell;
struct BoardTheme;

// Where a cell of the week draws its subject and its lesson mark: the subject centred, as large as the cell
// allows and never under the mark in the top right corner.
struct WeekCellPlacement {
    QFont subjectFont;
    QRectF room;    // the subject is drawn centred in it
    QRectF subject; // the subject's own box
    QRectF mark;    // empty when the cell has no mark
};
[[nodiscard]] WeekCellPlacement placeWeekCell(const BoardTheme& theme, QSizeF cell, const QString& subject,
                                              bool lessonMark);

// (The stored weekly timetable is the record WeekTimetable; this is its page.)
// One school week as a grid of periods by days, with paging, editing in place (select, swap, write, clear,
// plan), giving days back to the fetched timetable, and taking a whole week from a pasted table.
class WeekTimetablePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WeekTimetablePage)

public:
    struct Inputs {
        FetchedTimetables timetables;
        std::optional<WeekTimetable> savedTimetable; // the saved weekly timetable
        LockedDays timetableDays;
        QString todayYmd;
        qint64 periodCount = 6;
        LessonPlans lessonPlans;

        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Callbacks {
        std::function<void()> onClose;
        std::function<void(const LockedDays&)> onLockDays;
        std::function<void(const QString& ymd)> onUnlockDay;
        LessonEdits lessons;
    };
    using ClipboardReader = std::function<QString()>;
    using SlotDialogOpener = DaySlotEditing::DialogOpener;

    WeekTimetablePage(Callbacks callbacks, const Inputs& inputs, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    void setClipboardReader(ClipboardReader reader) { m_readClipboard = std::move(reader); }
    void setSlotDialogOpener(SlotDialogOpener opener) { m_openSlotDialog = std::move(opener); }

    [[nodiscard]] QString week() const { return m_week; }
    [[nodiscard]] bool isEditing() const { return m_editing; }
    [[nodiscard]] std::optional<Slot> selected() const { return m_selected; }
    [[nodiscard]] int rowCount() const;
    [[nodiscard]] QString subtitle() const;
    // Fixed days this far back are dropped by the store, so older weeks cannot be changed.
    [[nodiscard]] bool canChangeWeek() const;
    [[nodiscard]] PeriodSubjects dayOf(const QString& ymd) const;

    void goTo(const QString& monday);
    void setEditing(bool editing);
    void tapSlot(const Slot& slot);
    void paste();

    struct CellLook {
        QString subject;
        bool changed = false;
        bool today = false;
        bool selected = false;
        bool lessonMark = false;
        bool tappable = false;
        friend bool operator==(const CellLook&, const CellLook&) = default;
    };
    [[nodiscard]] CellLook cellLook(int weekday, qint64 period) const;

private:
    [[nodiscard]] QString ymdOf(int weekday) const;
    [[nodiscard]] PeriodSubjects fetchedOf(const QString& ymd) const;
    [[nodiscard]] QString weekLabel(const QString& monday) const;
    [[nodiscard]] QStringList weekSubjectChoices() const;
    void writeSubject(const Slot& slot);
    void writeLesson(const Slot& slot);
    void clearSelected();
    void refresh();
    void refreshGrid();
    void refreshEditBar();

    Callbacks m_callbacks;
    Inputs m_inputs;
    QString m_week;
    bool m_editing = false;
    std::optional<Slot> m_selected;
    ClipboardReader m_readClipboard;
    SlotDialogOpener m_openSlotDialog;

    ToolShell* m_shell;
    ToolPill* m_thisWeek;
    ToolPill* m_pasteButton;
    ToolPill* m_editToggle;
    QWidget* m_grid;
    QGridLayout* m_gridLayout;
    QList<QWidget*> m_headers;
    QList<QWidget*> m_cells;
    RoundedPanel* m_editBar;
    BoardLabel* m_editText;
    QWidget* m_editButtons;
};

} // namespace veltro
