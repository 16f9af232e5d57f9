#pragma once

// What a step of a screen bench shows on the screen. The screen is a real window on the offscreen
// platform: a step's changes are painted into its backing store when the posted update requests are
// delivered, only where something changed, as they are on the board.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace veltro::bench {

// Delivers what a step left pending, the repaint of what it changed included.
inline void settleScreen() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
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
