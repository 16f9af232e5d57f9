#pragma once

#include "features/homework/homework_chip.h"

#include <QAbstractButton>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class QDialog;
class QMenu;

namespace veltro {

class TargetPopup;

// How many days before its due day a repeat rule posts the item: a pill with a menu of the usual leads.
class LeadPicker final : public HomeworkChip {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LeadPicker)

public:
    struct Callbacks {
        std::function<void(qint64 days)> onChanged;
    };

    explicit LeadPicker(Callbacks callbacks, QWidget* parent = nullptr);
    void setDays(qint64 days);
    [[nodiscard]] qint64 days() const { return m_days; }

    // The menu's entries, in order: the morning of the due day, one to three days and a week before.
    [[nodiscard]] static QList<qint64> menuDays();
    // Opens the menu under the pill; the menu is also the return value, for tests.
    QMenu* openMenu();

protected:
    bool event(QEvent* event) override;

private:
    void restyle();

    Callbacks m_callbacks;
    qint64 m_days = -1; // nothing shown yet
};

// Which students of the roster a repeat rule leaves out. The pill counts the targets; a tap opens a pop-up
// of name chips that stays open while chips are tapped and reports every change at once.
class TargetPicker final : public HomeworkChip {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TargetPicker)

public:
    struct Inputs {
        QStringList students; // roster lines
        QStringList excluded;
        bool fromAll = true;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void(const QStringList& excluded)> onExcluded;
        std::function<void(bool fromAll)> onFromAll; // always followed by onExcluded
    };

    explicit TargetPicker(Callbacks callbacks, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    // Opens the pop-up under the pill (nothing without names); it is also the return value, for tests.
    QWidget* openPopup();
    [[nodiscard]] QWidget* popup() const;

protected:
    bool event(QEvent* event) override;

private:
    friend class TargetPopup;
    void restyle();

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_shown = false;
    QPointer<TargetPopup> m_popup;
};

// A repeat rule's last day: a pill reading "죽 계속" or the day, with a close mark that removes the day; a
// tap elsewhere on it opens the date picker.
class RepeatUntilPicker final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RepeatUntilPicker)

public:
    struct Inputs {
        std::optional<QString> until;
        QString today;
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void(const std::optional<QString>& until)> onChanged;
    };

    explicit RepeatUntilPicker(Callbacks callbacks, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

    // The rule stopped before today (a last day of today still runs today).
    [[nodiscard]] static bool hasEnded(const std::optional<QString>& until, const QString& today);
    // Opens the date picker; the dialog is also the return value, for tests.
    QDialog* openPicker();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    [[nodiscard]] QFont currentFont() const;
    [[nodiscard]] qreal markSide() const;
    void restyle();
    void placeClear();

    Callbacks m_callbacks;
    Inputs m_inputs;
    HomeworkChip* m_clear;
};

} // namespace veltro
