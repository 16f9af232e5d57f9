#pragma once

#include "core/store/timers.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;

namespace veltro {

class BoardLabel;
class SoftButton;

// The short message at the bottom of the board: one at a time, a new one replaces the one showing.
// A plain message goes after 4 seconds; one with an action (an undo) can be set to stay until the
// teacher acts on it, closes it or another message replaces it.
class BottomMessage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BottomMessage)

public:
    static constexpr int kDefaultMs = 4000;

    struct Action {
        QString label;
        std::function<void()> run;
    };

    // Lies over the bottom of `host`, following its size; hidden until the first message. A plain
    // message's time runs on `timers`.
    BottomMessage(QWidget* host, Timers& timers);
    ~BottomMessage() override;

    void show(const QString& text, int durationMs = kDefaultMs);
    void show(const QString& text, Action action, int durationMs, bool persist);
    void dismiss();

    // The text shown now, empty when no message is shown.
    [[nodiscard]] QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    void cancelTimer();

    QWidget* m_host;
    BoardLabel* m_text;
    SoftButton* m_action;
    SoftButton* m_close;
    std::function<void()> m_run;
    Timers& m_timers;
    std::optional<Timers::Id> m_timer;
};

// For widgets that do not know which page hosts them: one message bar per page, so a new message
// replaces the old one instead of stacking; a window without a bar gets one on first use.
void sayAtBottom(QWidget* from, const QString& text);

} // namespace veltro
