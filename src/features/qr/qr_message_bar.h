#pragma once

#include "core/store/timers.h"

#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;

namespace veltro {

class BoardLabel;

// The QR tool's feedback line. Only the latest message matters, so it replaces the previous one; an
// undo offer must not vanish before the teacher can reach it, so only plain messages time out.
class QrMessageBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QrMessageBar)

public:
    static constexpr qint64 shownMs = 4000;

    explicit QrMessageBar(QWidget* parent, Timers& timers = Timers::system());
    ~QrMessageBar() override;

    void say(const QString& text);
    void sayWithAction(const QString& text, const QString& actionLabel, std::function<void()> action);
    void dismiss();
    // The text shown now, empty when no message is shown.
    [[nodiscard]] QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showText(const QString& text);
    void place();
    void cancelTimer();

    Timers& m_timers;
    std::optional<Timers::Id> m_timer;
    BoardLabel* m_label;
    QAbstractButton* m_action;
    QAbstractButton* m_close;
    std::function<void()> m_onAction;
};

} // namespace veltro
