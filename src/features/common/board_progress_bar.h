#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

namespace veltro {

struct Palette;

// Paints a bar with fully rounded ends into `box`: the soft-accent track, filled with the accent up to
// `fraction` of its width. The fraction is clamped to 0 … 1, so a block that has not started or has
// overrun still draws a sensible bar.
void paintProgressBar(QPainter& painter, const QRectF& box, qreal fraction, const Palette& palette);
// The same bar in colours of its own (the role drawer's green).
void paintProgressBar(QPainter& painter, const QRectF& box, qreal fraction, const QColor& track, const QColor& fill);

// How far something has run, as a rounded bar 24 pixels high (the focus screen's bar under its clock).
class BoardProgressBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoardProgressBar)

public:
    static constexpr int barHeight = 24;

    explicit BoardProgressBar(QWidget* parent = nullptr);

    void setValue(qreal value);
    [[nodiscard]] qreal value() const { return m_value; }

    [[nodiscard]] QSize sizeHint() const override { return {barHeight * 8, barHeight}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {barHeight, barHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_value = 0;
};

} // namespace veltro
