#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace veltro {

// Calls back on a press anywhere in the watched window outside a group of widgets, before the press
// reaches its target (which still gets it). Presses inside pop-up menus and dialogs are never outside:
// they lie above the window and belong to whatever opened them. A press may land on any widget of the
// window, so the watchers share one application-wide filter that lets everything but presses pass at once.
class TapOutsideWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TapOutsideWatcher)

public:
    // `window` is the page whose presses count; `onOutside` runs for each press outside the group.
    TapOutsideWatcher(QWidget* window, std::function<void()> onOutside);
    ~TapOutsideWatcher() override;

    void setInside(const QList<QWidget*>& group);
    void addInside(QWidget* widget);
    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }

    // A new press first offered to `target`; called by the shared filter.
    void pressed(QWidget* target);

private:
    QWidget* m_window;
    std::function<void()> m_onOutside;
    QList<QPointer<QWidget>> m_inside;
    bool m_active = false;
};

// Commits a field's typing on a press outside it while it has the keyboard focus; owned by the field.
TapOutsideWatcher* watchFieldFocus(QWidget* field, std::function<void()> onOutside);

} // namespace veltro
