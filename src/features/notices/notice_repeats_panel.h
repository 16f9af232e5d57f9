#pragma once

#include "core/model/notice.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QTextEdit;
class QVBoxLayout;

namespace veltro {

class BoardLabel;
class WeekdayPicker;

// The repeating notices: lines that hang under the notice of every day whose weekday they name. New ones are
// written at the top; each stored one can be rewritten, moved to other weekdays or removed.
class NoticeRepeatsPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoticeRepeatsPanel)

public:
    struct Inputs {
        QList<NoticeRepeat> repeats;
        int weekday = 1; // of the day the notice page shows; read when the panel is made

        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Callbacks {
        std::function<void(const NoticeRepeat&)> onAdd;
        std::function<void(const QString& id, const NoticeRepeat&)> onUpdate;
        std::function<void(const QString& id)> onRemove;
    };

    NoticeRepeatsPanel(Callbacks callbacks, const Inputs& inputs, QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    // Commits every row's typed text; the page calls this before it takes the panel away.
    void commitAll();

    [[nodiscard]] const QList<qint64>& newWeekdays() const { return m_weekdays; }

    class Row;

private:
    void add();
    void reconcileRows();

    Callbacks m_callbacks;
    Inputs m_inputs;
    QList<qint64> m_weekdays;
    QTextEdit* m_newText;
    WeekdayPicker* m_newPicker;
    BoardLabel* m_empty;
    QVBoxLayout* m_rowColumn;
    QHash<QString, QPointer<Row>> m_rows;
};

} // namespace veltro
