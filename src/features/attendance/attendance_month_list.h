#pragma once

#include "core/logic/homework/attendance.h"
#include "core/model/attendance_entry.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace veltro {

class AttendanceEntryRow;
class BoardLabel;
class RoundIconButton;

// Every entry touching the shown month, with a button to correct it in the form and one to remove it.
class AttendanceMonthList final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttendanceMonthList)

public:
    struct Callbacks {
        std::function<void(const AttendanceEntry& entry)> onEdit;
        std::function<void(const QString& id)> onRemove;
    };

    explicit AttendanceMonthList(Callbacks callbacks, QWidget* parent = nullptr);

    // The rows are made again only when the month's entries change.
    void setInputs(const QList<AttendanceEntry>& attendance, const QString& month,
                   const std::optional<QString>& editingId);
    [[nodiscard]] QList<AttendanceEntry> entries() const { return m_entries; }

private:
    Callbacks m_callbacks;
    QList<AttendanceEntry> m_entries;
    bool m_built = false;
    BoardLabel* m_title;
    BoardLabel* m_empty;
    QVBoxLayout* m_rows;
    QList<AttendanceEntryRow*> m_rowWidgets;
};

// One line of the month list: the kind's badge, the name, the details and the two buttons.
class AttendanceEntryRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttendanceEntryRow)

public:
    AttendanceEntryRow(const AttendanceEntry& entry, AttendanceMonthList::Callbacks callbacks,
                       QWidget* parent = nullptr);

    void setEditing(bool editing);
    [[nodiscard]] bool isEditing() const { return m_editing; }
    [[nodiscard]] const AttendanceEntry& entry() const { return m_entry; }
    // The details after the name: span, reason, period and note, joined by " · ".
    [[nodiscard]] static QString details(const AttendanceEntry& entry);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AttendanceEntry m_entry;
    bool m_editing = false;
    RoundIconButton* m_edit;
};

// The month's days per kind and away days for each student with something in the month; nothing at
// all (no height) when nobody has.
class AttendanceMonthTotals final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttendanceMonthTotals)

public:
    explicit AttendanceMonthTotals(QWidget* parent = nullptr);

    void setInputs(const QList<AttendanceEntry>& attendance, const QString& month, const QStringList& names);
    [[nodiscard]] const QList<AttendanceCount>& rows() const { return m_rows; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] qreal titleHeight() const;
    [[nodiscard]] qreal rowHeight(bool head) const;

    QList<AttendanceCount> m_rows;
};

} // namespace veltro
