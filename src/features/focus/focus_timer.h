#pragma once

#include "core/store/clock.h"
#include "core/store/timers.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace veltro {

// The countdown of the focus screen. Lengths are in microseconds; "now" is read from the clock whenever it is
// needed, so a late tick or a board rebuild can never drift the end of a round.
class FocusTimer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusTimer)

public:
    enum class Phase { idle, running, paused, ended };

    static constexpr qint64 second = 1'000'000;
    static constexpr qint64 minute = 60 * second;
    static constexpr qint64 tickMs = 100;
    static constexpr qint64 initialSetTime = minute;
    // The set time stays between 00:10 and 99:59; a running round keeps at least one second.
    static constexpr qint64 minSetTime = 10 * second;
    static constexpr qint64 minLeft = second;
    static constexpr qint64 maxTime = 99 * minute + 59 * second;

    FocusTimer(const Clock& clock, Timers& timers, QObject* parent = nullptr);
    ~FocusTimer() override;

    // Told about every change worth a repaint (ten times a second while running) and once per round at zero.
    std::function<void()> onChanged;
    std::function<void()> onDone;

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] bool busy() const { return phase() != Phase::idle; }
    [[nodiscard]] qint64 setTime() const { return m_setTime; }
    [[nodiscard]] qint64 lastStart() const { return m_lastStart; }
    [[nodiscard]] qint64 roundTotal() const { return m_roundTotal; }
    [[nodiscard]] bool ticking() const { return m_ticker.has_value(); }

    [[nodiscard]] qint64 left() const;
    [[nodiscard]] qreal fraction() const;

    void start(qint64 duration);
    void pauseOrResume();
    void stop();
    void restart();
    void oneMore();
    [[nodiscard]] bool canAdjust(qint64 step) const;
    void adjust(qint64 step);

private:
    [[nodiscard]] qint64 nowUs() const;
    void startTicking();
    void cancelTicker();
    void tick();
    void finishRound();
    void changed();

    const Clock& m_clock;
    Timers& m_timers;
    std::optional<qint64> m_end; // microseconds since the epoch
    std::optional<qint64> m_pausedRest;
    qint64 m_roundTotal = 0;
    bool m_ended = false;
    std::optional<Timers::Id> m_ticker;
    qint64 m_setTime = initialSetTime;
    qint64 m_lastStart = 0;
};

// Whole seconds shown for a time left: started seconds count, so 59.1 s reads 01:00.
[[nodiscard]] qint64 shownSeconds(qint64 left);
// "MM:SS" of a number of seconds.
[[nodiscard]] QString minutesSeconds(qint64 seconds);
// Red when the round has ended or under a minute shows, green otherwise.
[[nodiscard]] QColor timerColor(qint64 seconds, bool ended);

// The big ring with the time left (or the end notice) in its middle.
class FocusTimerClock final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusTimerClock)

public:
    struct Look {
        qint64 left = 0;
        qreal fraction = 0;
        bool paused = false;
        bool ended = false;
        bool operator==(const Look&) const = default;
    };

    explicit FocusTimerClock(QWidget* parent = nullptr);
    void setLook(const Look& look);
    [[nodiscard]] const Look& look() const { return m_look; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
};

// Presets, steppers, the set time and the round buttons: in the timer panel (small) or under the ring (large).
// Every tap on its area is taken, so a missed button never closes the screen.
class FocusTimerControls final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusTimerControls)

public:
    FocusTimerControls(FocusTimer* timer, bool large, QWidget* parent = nullptr);

    // Reads the timer again: which controls show, their texts and which arrows respond.
    void refresh();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Stepper;
    class RoundButton;

    FocusTimer* m_timer;
    bool m_large;
    QWidget* m_title = nullptr;
    QList<QWidget*> m_presets;
    QList<Stepper*> m_steppers;
    QWidget* m_draft = nullptr;
    RoundButton* m_start = nullptr;
    RoundButton* m_pause = nullptr;
    RoundButton* m_stop = nullptr;
    QWidget* m_restart = nullptr;
    QWidget* m_oneMore = nullptr;
};

} // namespace veltro
