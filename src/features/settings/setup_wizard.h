#pragma once

#include "core/logic/classroom/roster.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QPlainTextEdit;
class QScrollArea;

namespace veltro {

class BoardLabel;
class SoftButton;
class Pill;

// The roster step of the first setup: a roster file or typed lines, one student a line, then the class's
// allergies. The field shows the stored roster each time the step is built.
class SetupRosterStep final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SetupRosterStep)

public:
    // `joinedBefore`: the class's join days from before the setup, the only ones a roster given in it keeps.
    SetupRosterStep(QWidget* parent, JoinDays joinedBefore);

    // Stores the typed lines as the roster, numbered anew from 1; lines that name nobody are dropped.
    void applyTyped();
    // Reads a roster file the teacher chose, on a worker; a file it cannot use leaves the roster as it was.
    void applyFile(const QString& path);

    [[nodiscard]] QString status() const;

private:
    void store(const TypedRoster& roster);
    void chooseFile();
    void setStatus(const QString& text);

    JoinDays m_joinedBefore;
    QPlainTextEdit* m_field;
    BoardLabel* m_status;
};

// Shown once over a fresh board. It reuses the settings' sections rather than copies of them, so a step
// stores what the teacher types as the settings would; leaving early therefore loses nothing already given,
// and the buttons need only move between steps.
class SetupWizard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SetupWizard)

public:
    enum class Step { school, classRoom, screen };

    explicit SetupWizard(std::function<void()> onDone, QWidget* parent = nullptr);

    [[nodiscard]] Step step() const { return m_step; }
    void showStep(Step step);
    // Stores what the shown step still holds; runs before the step or the wizard goes.
    void finishBeforeRemoval();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void done();

    std::function<void()> m_onDone;
    JoinDays m_joinedBefore;
    Step m_step = Step::school;
    BoardLabel* m_title;
    BoardLabel* m_description;
    QScrollArea* m_area;
    SoftButton* m_back;
    Pill* m_next;
};

} // namespace veltro
