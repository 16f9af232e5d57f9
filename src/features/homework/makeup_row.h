#pragma once

#include "core/model/homework.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace veltro {

class HomeworkRowLayout;

// A homework whose make-up work some students still owe, on a purple band in the week events card.
class MakeupRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MakeupRow)

public:
    struct Inputs {
        Homework homework;
        QStringList owing; // never empty: the card leaves the row out then
        QString today;     // yyyyMMdd
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void()> onOpen;
        std::function<void(const QString& name)> onToggleStudent;
    };

    // Up to this many owing students get a chip each; more are one chip that opens the drawer.
    static constexpr int maxNameChips = 2;

    explicit MakeupRow(Callbacks callbacks, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }
    // The day the row's date shows: the make-up day, else the due day, else today.
    [[nodiscard]] static QString shownDay(const Homework& homework, const QString& today);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The pieces carry the palette's colours and the font: another palette or font makes them again, while a
    // new scale only places the columns again.
    void rebuild();
    void placeColumns();

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_built = false;
    QString m_look; // the palette and font the pieces were made in
    HomeworkRowLayout* m_layout;
};

} // namespace veltro
