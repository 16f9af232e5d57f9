#pragma once

#include "features/settings/settings_section.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace veltro {

class BoardLabel;
class FlowLayout;
class Pill;
class SettingsTile;

// The question asked before and after a move of the board to another display: a title, the text and two
// buttons, over the palette's surface. The answer goes to `onAnswer` once: true only from the confirming
// button. A tap beside the dialog does not answer it. The dialog deletes itself once answered.
class DisplayQuestion : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DisplayQuestion)

public:
    struct Texts {
        QString key; // the dialog's; its text under the title is key + "-text"
        QString noKey;
        QString yesKey;
        QString title;
        QString text;
        QString note;
        QString noLabel;
        QString yesLabel;
    };

    DisplayQuestion(const Texts& texts, std::function<void(bool)> onAnswer, QWidget* window);

protected:
    void setNote(const QString& note);
    void paintEvent(QPaintEvent* event) override;

private:
    void fitHeight();

    BoardLabel* m_note;
};

// "이 화면이 맞나요?" after the board moved: counts down from ten seconds, once a second on the board's
// timers, and answers false when the time runs out.
class KeepDisplayDialog final : public DisplayQuestion {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeepDisplayDialog)

public:
    static constexpr int kSeconds = 10;

    KeepDisplayDialog(const QString& label, Timers& timers, std::function<void(bool)> onAnswer, QWidget* window);
    ~KeepDisplayDialog() override;

    [[nodiscard]] int secondsLeft() const { return m_left; }
    [[nodiscard]] static QString noteFor(int secondsLeft);

private:
    void tick();

    Timers& m_timers;
    Timers::Id m_timer = 0;
    int m_left = kSeconds;
};

// Asks whether to move the board to the display `label`; true only from "옮겨 보기".
void askMoveDisplay(QWidget* window, const QString& label, std::function<void(bool)> onAnswer);
// Shows KeepDisplayDialog over `window`, centred on `area` when given (the display the board moved to).
KeepDisplayDialog* askKeepDisplay(QWidget* window, const QString& label, Timers& timers, std::optional<QRect> area,
                                  std::function<void(bool)> onAnswer);

// "켤 때": the display the board is shown on at every start, tried at once with a way back, and whether
// the board starts when the teacher logs in.
class StartupSection final : public SettingsSection {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartupSection)

public:
    explicit StartupSection(QWidget* parent);

    // Reads the displays and the start-at-login entry again.
    void look();
    // True while a move of the board to another display runs (from this section or another one).
    [[nodiscard]] bool busy() const;
    [[nodiscard]] QList<DisplayInfo> shownDisplays() const { return m_displays; }
    [[nodiscard]] std::optional<bool> startsAtLogin() const { return m_startOn; }

    // The notes, for the tests and pictures.
    [[nodiscard]] static QString headingNote(int displayCount);
    [[nodiscard]] static QString missingNote();

private:
    void rebuildChoices();
    void sync();
    void pickDisplay(const QString& id, const QString& label);
    void toggleAutoStart();

    QList<DisplayInfo> m_displays;
    std::optional<bool> m_startOn;
    BoardLabel* m_headingNote;
    QWidget* m_choices;
    FlowLayout* m_flow;
    QList<Pill*> m_pills; // "윈도우가 두는 대로" first, then one per display
    BoardLabel* m_missing;
    SettingsTile* m_autoStart;
    BoardLabel* m_autoStartError;
};

} // namespace veltro
