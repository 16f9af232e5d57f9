#pragma once

#include "core/actions/records_actions.h"
#include "core/model/behaviour_records.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
class NamePills;
class PillChoice;
class ToolPill;
class ToolShell;

// The form for one behaviour note, new or changed: when, about whom, what kind, a line of text, the
// classmates who were there and, for a quarrel, who was on which side. It hands the result back and
// never changes the document itself. A student and a kind are enough; Enter in the text saves.
class NoteComposer final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteComposer)

public:
    // What the form opens with; it is read once, so later changes of the document never undo typing.
    struct Setup {
        QStringList roster; // names in roster order
        QString today;
        std::optional<QString> student; // preset of a new note
        std::optional<QString> kind;    // preset of a new note
        std::optional<StudentNote> note; // the note being changed
    };
    struct Callbacks {
        std::function<void(const NoteDraft& draft)> onSave;
        std::function<void()> onDelete; // only for a note being changed
        std::function<void()> onCancel;
    };

    NoteComposer(const Setup& setup, Callbacks callbacks, QWidget* parent = nullptr);

    // A changed roster shows new pills; what was entered stays.
    void setRoster(const QStringList& roster);

    [[nodiscard]] QString student() const { return m_student; }
    [[nodiscard]] QString kind() const { return m_kind; }
    [[nodiscard]] QString ymd() const { return m_ymd; }
    [[nodiscard]] QStringList with() const { return m_with; }
    [[nodiscard]] NoteSides sides() const { return m_sides; }

    // Toggles a classmate into one side of the quarrel; whoever is toggled in is also recorded as there.
    void pickSide(const QString& name, NoteSide side);
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickDay();
    void pickStudent(const QString& name);
    void toggleWith(const QString& name);
    void refresh();

    Setup m_setup;
    Callbacks m_callbacks;
    QString m_student;
    QString m_kind;
    QString m_ymd;
    QStringList m_with;
    NoteSides m_sides;
    QString m_preedit; // the syllable the input method is still composing

    ToolShell* m_shell;
    ToolPill* m_save;
    ToolPill* m_dayPill;
    ToolPill* m_todayPill;
    BoardLabel* m_whoHeading;
    NamePills* m_students;
    PillChoice* m_kinds;
    QLineEdit* m_text;
    NamePills* m_withPills;
    QWidget* m_sideBox;
    NamePills* m_harmed;
    NamePills* m_caused;
};

} // namespace veltro
