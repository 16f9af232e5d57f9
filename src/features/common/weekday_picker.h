#pragma once

#include <QList>
#include <QWidget>
#include <functional>

namespace veltro {

class NoticeChip;

// Round weekday buttons (Monday to Friday, and Sunday or Saturday only while chosen) and "평일 전체". The
// caller owns the chosen days and changes them in its callbacks.
class WeekdayPicker final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WeekdayPicker)

public:
    struct Callbacks {
        std::function<void(int weekday)> onToggle;
        std::function<void()> onAllWeekdays;
    };

    explicit WeekdayPicker(Callbacks callbacks, QWidget* parent = nullptr);

    void setSelected(const QList<qint64>& selected);
    [[nodiscard]] const QList<qint64>& selected() const { return m_selected; }
    // The weekdays that have a button: 1 to 5, then 0 and 6 when chosen.
    [[nodiscard]] static QList<int> shownWeekdays(const QList<qint64>& selected);

    // The chosen weekdays after a tap on `weekday`: removed when present, else added, ascending.
    [[nodiscard]] static QList<qint64> toggled(const QList<qint64>& selected, int weekday);
    [[nodiscard]] static QList<qint64> allWeekdays() { return {1, 2, 3, 4, 5}; }

private:
    void rebuild();

    Callbacks m_callbacks;
    QList<qint64> m_selected{-1}; // nothing shown yet
    QList<NoticeChip*> m_buttons;
};

} // namespace veltro
