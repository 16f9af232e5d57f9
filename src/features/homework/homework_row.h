#pragma once

#include "core/logic/classroom/roster.h"
#include "core/model/attendance_entry.h"
#include "core/model/homework.h"
#include "features/homework/homework_chip.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace veltro {

class HomeworkRowLayout;

// One homework or submission in the week events card: due day, kind, make-up state, title, the students'
// checks or count, the outcome and the buttons that settle or change it. It keeps no state of its own.
class HomeworkRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeworkRow)

public:
    struct Inputs {
        Homework homework;
        QStringList students; // roster lines
        JoinDays studentJoined;
        QList<AttendanceEntry> attendance;
        QString today; // yyyyMMdd
        bool operator==(const Inputs&) const = default;
    };
    struct Callbacks {
        std::function<void()> onOpen;
        std::function<void()> onFinish;
        std::function<void(const QString& name)> onToggleStudent;
        std::function<void()> onEdit;
        std::function<void()> onDelete;
        std::function<void()> onMarkLate;
    };

    // At most this many required students get a check chip each; more are shown as a count.
    static constexpr int maxCheckChips = 4;

    explicit HomeworkRow(Callbacks callbacks, QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }

protected:
    bool event(QEvent* event) override;

private:
    // The pieces carry the palette's colours and the font: another palette or font makes them again, while a
    // new scale only places the columns again.
    struct Facts;
    // A rebuild lays the pieces out in these steps, left to right. Each step updates the piece it made last
    // time in place (so a press or a tooltip in progress survives an unrelated change) and makes only the
    // pieces that are new; pieces no longer wanted go.
    void rebuild();
    // The piece named `name` kept from the last build, or a new one made from `args`; `made` tells which.
    template <typename T, typename... Args> T* piece(const QString& name, bool& made, Args&&... args);
    // A chip that calls `tap` when pressed (none: not tappable), with this text and look.
    HomeworkChip* chipPiece(const QString& name, const QString& text, const HomeworkChip::Look& look,
                            std::function<void()> Callbacks::* tap);
    void addDate(const Facts& f);
    void addKind(const Facts& f);
    void addMakeup(const Facts& f);
    void addTitle(const Facts& f);
    void addStudents(const Facts& f);
    void addOutcome(const Facts& f);
    void addDeadline(const Facts& f);
    void addFinish(const Facts& f);
    void addEditButtons(const Facts& f);
    void placeColumns();

    Callbacks m_callbacks;
    Inputs m_inputs;
    bool m_built = false;
    QString m_look; // the palette and font the pieces were made in
    HomeworkRowLayout* m_layout;
    QHash<QString, QWidget*> m_pieces; // by object name
    QHash<QString, QWidget*> m_unclaimed; // during a rebuild: last build's pieces no step has asked for yet
};

} // namespace veltro
