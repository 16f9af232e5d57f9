#pragma once

// What a step of a screen bench shows on the screen. The screen is a real window on the offscreen
// platform: a step's changes are painted into its backing store when the posted update requests are
// delivered, only where something changed, as they are on the board.
#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>

namespace veltro::bench {

// Delivers what a step left pending, the repaint of what it changed included.
inline void settleScreen() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

// Delivers what a step left pending, then runs the event loop until every animation the step started under
// `root` has ended (a drawer's slide, a tile's fade) and paints their last frames: the screen is still. An
// animation that runs for ever (a busy spinner) is not waited for.
inline void settleUntilStill(const QObject& root) {
    settleScreen();
    for (;;) {
        QList<QPointer<QAbstractAnimation>> moving;
        for (QAbstractAnimation* animation : root.findChildren<QAbstractAnimation*>()) {
            if (animation->state() == QAbstractAnimation::Running && animation->loopCount() >= 0)
                moving.append(animation);
        }
        if (moving.isEmpty())
            return;
        const auto stillMoving = [&moving] {
            for (const QPointer<QAbstractAnimation>& animation : moving) {
                if (animation && animation->state() == QAbstractAnimation::Running)
                    return true;
            }
            return false;
        };
        while (stillMoving())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        settleScreen();
    }
}

// Counts the widgets painted while it lives, to show in a bench's counters what a step repainted.
class PaintCounter final : public QObject {
public:
    PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
    [[nodiscard]] qint64 paints() const { return m_paints; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    qint64 m_paints = 0;
};

} // namespace veltro::bench
