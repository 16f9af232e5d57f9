#pragma once

#include "core/actions/roles_actions.h"
#include "core/logic/classroom/assignments.h"
#include "core/model/ordered_map.h"
#include "core/model/roles.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace veltro {

class BoardLabel;
class Pill;

// The texts that make the one editor the roles editor or the clubs editor.
struct EditorLabels {
    QString noun;
    QString memberNoun;
    QString nameHint;
    QString detailHint;
    QString printTitle;
};
extern const EditorLabels kRoleLabels;
extern const EditorLabels kClubLabels;

// A one-line field of an assignment row, stored at every committed edit. What the input method is still
// composing is never sent half-made, and a new starting text never overwrites what is being typed.
class InlineField final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InlineField)

public:
    InlineField(const QString& value, const QString& hint, std::function<void(const QString&)> onChanged,
                QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    QString m_look;
};

// Minus, the number in a box 44 wide, plus and "명"; the number stays within 1 to 40.
class CountBox final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CountBox)

public:
    static constexpr qint64 least = 1;
    static constexpr qint64 most = 40;

    CountBox(std::function<void(qint64)> onChanged, QWidget* parent = nullptr);
    void setValue(qint64 value);
    [[nodiscard]] qint64 value() const { return m_value; }

private:
    std::function<void(qint64)> m_onChanged;
    qint64 m_value = 1;
    BoardLabel* m_number;
};

// The weekdays a role works on: "날마다" or any of Monday to Friday.
class DayPicker final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DayPicker)

public:
    DayPicker(std::function<void(const QList<qint64>&)> onChanged, QWidget* parent = nullptr);
    void setDays(const QList<qint64>& days);

private:
    std::function<void(const QList<qint64>&)> m_onChanged;
    QList<qint64> m_days;
    Pill* m_everyDay;
    QList<Pill*> m_weekdays;
    BoardLabel* m_count;
};

// A roster name in an open row: filled when a member, faint when the student holds another assignment.
class MemberChip final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberChip)

public:
    MemberChip(const QString& name, QWidget* parent = nullptr);
    void setMarks(bool member, bool elsewhere, bool hadBefore);
    [[nodiscard]] bool isMember() const { return m_member; }
    [[nodiscard]] bool isElsewhere() const { return m_elsewhere; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    bool m_member = false;
    bool m_elsewhere = false;
    bool m_hadBefore = false;
};

// One role or club: a line that opens it, and when open its fields, count, work days and the roster.
class AssignmentRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssignmentRow)

public:
    struct Inputs {
        Assignment assignment;
        QStringList roster;
        OrderedMap<QString, QStringList> heldRoles;
        OrderedMap<QString, QList<PastRole>> pastRoles;
        bool withDays = false;
        bool open = false;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Callbacks {
        std::function<void()> onToggleOpen;
        std::function<void(const AssignmentUpdate&)> onUpdate;
        std::function<void()> onRemove;
        std::function<void(const QString& student)> onToggleMember;
    };

    AssignmentRow(const EditorLabels& labels, Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }
    // "<members>/<count>" and the line's members text, for the tests.
    [[nodiscard]] QString badgeText() const;
    [[nodiscard]] QString membersText() const;
    [[nodiscard]] QString daysText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Line;

    void openFields();
    void closeFields();
    void refreshChips();

    const EditorLabels& m_labels;
    Callbacks m_callbacks;
    Inputs m_inputs;
    Line* m_line;
    QWidget* m_fields = nullptr;
    CountBox* m_count = nullptr;
    DayPicker* m_days = nullptr;
    QWidget* m_chips = nullptr;
    QVBoxLayout* m_column;
};

} // namespace veltro
