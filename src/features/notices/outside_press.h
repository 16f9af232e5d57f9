#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QEvent;
class QWidget;

namespace veltro {

// Calls back when a press lands outside `field` while it has the keyboard focus, before the press reaches
// its target, so a typed text is committed first and the tapped control then acts on the stored value.
// Presses in pop-ups and dialogs are left alone.
class OutsidePress final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OutsidePress)

public:
    OutsidePress(QWidget* field, std::function<void()> onOutside);
    ~OutsidePress() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_field;
    std::function<void()> m_onOutside;
    const QEvent* m_lastEvent = nullptr;
    quint64 m_lastTimestamp = 0;
};

} // namespace veltro
